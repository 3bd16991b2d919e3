// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "favorites/favorites_file.h"
#include "platform/live_fields_dialog.h"

#include <functional>

namespace orvo::favorites {

// "Add current Station": takes a name and an address and appends them to the favorites file
// at once. It offers the current address in every language, with the station's name when the
// station gave one, else a hint in the name edit (in the user's language) that goes away when
// the user enters that edit.
//
// A station without an address or a name is refused with a message, and a save that fails is
// reported: the dialog stays open either way, so nothing typed is lost.
class AddToFavoriteDlg final : public platform::LiveFieldsDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddToFavoriteDlg)
public:
    // `currentAddress` gives the main window's current address (empty when none was chosen);
    // `currentName` the name that station gave or was chosen by (empty when it has none).
    AddToFavoriteDlg(platform::Services& services, std::function<QString()> currentAddress, QWidget* parent,
                     document::DocumentFile file, std::function<QString()> currentName = {});
    ~AddToFavoriteDlg() override;

    const QString& name() const { return m_name; }
    const QString& address() const { return m_address; }

    // The name edit's hint on a Chinese system: the address is filled in, only a name is needed.
    static const QString kHintText;
    // The same hint on every other system.
    static const QString kEnglishHintText;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString hint() const;

    std::function<QString()> m_currentAddress;
    std::function<QString()> m_currentName;
    document::DocumentFile m_file;
    QString m_name;
    QString m_address;
};

} // namespace orvo::favorites
