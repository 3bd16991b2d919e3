// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/config_theme.h"

#include "resources/resource_ids.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {
namespace {

using platform::CtlColor;

constexpr std::uint8_t kindBit(CtlColor kind)
{
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(kind));
}

constexpr std::uint8_t kindRange(CtlColor first, CtlColor last)
{
    std::uint8_t bits = 0;
    for (int kind = static_cast<int>(first); kind <= static_cast<int>(last); ++kind) {
        bits |= kindBit(static_cast<CtlColor>(kind));
    }
    return bits;
}

// Everything from edit boxes to labels: the About box and the add-to-OverTime dialog.
constexpr std::uint8_t kEditToStatic = kindRange(CtlColor::Edit, CtlColor::Static);
// The small dialogs with yellow text leave their labels, tick boxes and group boxes on the
// system background.
constexpr std::uint8_t kEditToScrollBar = kindRange(CtlColor::Edit, CtlColor::ScrollBar);
// The list editors keep the system colours in their edit boxes and labels.
constexpr std::uint8_t kListToScrollBar = kindRange(CtlColor::ListBox, CtlColor::ScrollBar);

constexpr std::array kThemedDialogs{
    ThemedDialog{resources::IDD_ABOUTBOX, false, resources::IDB_STRAWBERRY, kEditToStatic, false},
    ThemedDialog{resources::IDD_OPENURL, true, resources::IDB_RAYS, kEditToScrollBar, true},
    ThemedDialog{resources::IDD_ADDTOFAVORITE, true, resources::IDB_RAYS, kEditToScrollBar, true},
    ThemedDialog{resources::IDD_SETTING, true, resources::IDB_RAYS, kEditToScrollBar, true},
    ThemedDialog{resources::IDD_UPDATE, true, resources::IDB_RAYS, kEditToScrollBar, true},
    ThemedDialog{resources::IDD_PLAYLIST, true, resources::IDB_STRAWBERRY, kListToScrollBar, false},
    ThemedDialog{resources::IDD_ADDPLAYLIST, true, resources::IDB_STRAWBERRY, kEditToStatic, false},
    ThemedDialog{resources::IDD_FAVORITEEDIT, true, resources::IDB_STRAWBERRY, kListToScrollBar, false},
    // Web Presets is a list of stations too: it looks like the list editors.
    ThemedDialog{resources::IDD_DIRECTORY, true, resources::IDB_STRAWBERRY, kListToScrollBar, false},
};

const QColor kYellowText(255, 255, 0);

const ThemedDialog* findDialog(int templateId)
{
    const auto* found =
        std::find_if(kThemedDialogs.begin(), kThemedDialogs.end(),
                     [templateId](const ThemedDialog& dialog) { return dialog.templateId == templateId; });
    return found != kThemedDialogs.end() ? found : nullptr;
}

// Stands in for a picture the resources do not hold, so that text stays readable on it.
QColor fallbackColour(int pictureId)
{
    return pictureId == resources::IDB_RAYS ? QColor(0x15, 0x53, 0xb0) : QColor(0xa9, 0xd1, 0xf5);
}

} // namespace

std::span<const ThemedDialog> themedDialogs()
{
    return kThemedDialogs;
}

QSize themePictureSize(int pictureId)
{
    return pictureId == resources::IDB_RAYS ? QSize(422, 306) : QSize(579, 325);
}

ConfigTheme::ConfigTheme(document::DocumentFile configFile)
    : m_fileCheck(std::move(configFile.path)), m_ansiLanguageId(configFile.ansiLanguageId)
{
}

ConfigTheme::~ConfigTheme() = default;

std::optional<platform::ColourAnswer> ConfigTheme::answer(int templateId, platform::CtlColor kind)
{
    const ThemedDialog* dialog = findDialog(templateId);
    if (dialog == nullptr) {
        return std::nullopt;
    }
    if (dialog->followsSwitch) {
        check();
        if (!m_switchOn) {
            return std::nullopt;
        }
    }
    if ((dialog->kinds & kindBit(kind)) == 0) {
        return std::nullopt;
    }
    platform::ColourAnswer result{pictureBrush(dialog->pictureId), std::nullopt};
    if (dialog->yellowText) {
        result.text = kYellowText;
    }
    return result;
}

quint64 ConfigTheme::generation()
{
    check();
    return m_generation;
}

void ConfigTheme::check()
{
    if (!m_fileCheck.needsReading()) {
        return;
    }
    const bool on = anyOn({m_fileCheck.fileName(), m_ansiLanguageId}, ConfigKey::Enabletheme);
    ++m_parses;
    if (on != m_switchOn) {
        m_switchOn = on;
        ++m_generation;
    }
}

const QBrush& ConfigTheme::pictureBrush(int pictureId)
{
    // Rendered once per picture at the screen's pixel density, so that it stays sharp on a
    // scaled screen while covering the same logical size; the brush tiles it.
    const qreal ratio = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    if (ratio != m_brushRatio) {
        m_brushes.clear();
        m_brushRatio = ratio;
    }
    auto found = m_brushes.find(pictureId);
    if (found != m_brushes.end()) {
        return found.value();
    }
    const QSize size = themePictureSize(pictureId);
    QSvgRenderer renderer(u":/pictures/%1.svg"_s.arg(pictureId));
    QBrush brush(fallbackColour(pictureId));
    if (renderer.isValid()) {
        QPixmap picture(size * ratio);
        picture.setDevicePixelRatio(ratio);
        picture.fill(fallbackColour(pictureId));
        QPainter painter(&picture);
        renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
        painter.end();
        brush = QBrush(picture);
    }
    return m_brushes.insert(pictureId, brush).value();
}

} // namespace orvo::settings
