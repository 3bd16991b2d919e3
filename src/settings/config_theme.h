// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/file_stamp.h"
#include "platform/services.h"
#include "settings/config_file.h"

#include <QBrush>
#include <QHash>
#include <QString>

#include <cstdint>
#include <span>

namespace orvo::settings {

// How one dialog paints itself with the theme. Dialogs missing from the table (the main
// window, the add-to-favorites-list dialog) always keep the system colours.
struct ThemedDialog {
    int templateId;
    bool followsSwitch; // false: themed whatever Enabletheme says (the About box)
    int pictureId;
    std::uint8_t kinds; // bit (1 << kind) for each colour request kind painted with the picture
    bool yellowText;
};

std::span<const ThemedDialog> themedDialogs();

// Pixel size of each theme picture (":/pictures/<id>.svg").
QSize themePictureSize(int pictureId);

// The theme as the program runs it: picture backgrounds for the dialogs of the table while
// Config.xml holds Enabletheme "true".
//
// A repaint asks for the colours of every control, so reading Config.xml at each request would
// parse the file many times a second for an answer that almost never changes. The file is read
// again only when its identity, size or times changed since the last read; a file changed in
// the last moments is read at every check until it has settled, as its time stamp may not yet
// tell two quick writes apart. When the switch changes, generation() moves on and every open
// dialog applies the new colours at its next repaint, as if it had read the file itself.
class ConfigTheme final : public platform::DialogTheme {
public:
    explicit ConfigTheme(document::DocumentFile configFile);
    ~ConfigTheme() override;
    ConfigTheme(const ConfigTheme&) = delete;
    ConfigTheme& operator=(const ConfigTheme&) = delete;

    std::optional<platform::ColourAnswer> answer(int templateId, platform::CtlColor kind) override;
    quint64 generation() override;

    // Forgets what is known of the file, so the next check reads it whatever its stamp says.
    void forget() { m_fileCheck.forget(); }
    // How many times Config.xml was parsed so far.
    int parseCount() const { return m_parses; }

private:
    // Re-reads the switch when the file changed; bumps the generation when its value did.
    void check();
    const QBrush& pictureBrush(int pictureId);

    document::FileChangeCheck m_fileCheck;
    int m_ansiLanguageId;
    bool m_switchOn = false;
    quint64 m_generation = 1;
    int m_parses = 0;
    QHash<int, QBrush> m_brushes;
    qreal m_brushRatio = 0;
};

} // namespace orvo::settings
