// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/long_menu.h"

#include <QMenu>
#include <QProxyStyle>

namespace orvo::app {
namespace {

// The application's style, with menus that scroll.
class ScrollingMenuStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == QStyle::SH_Menu_Scrollable) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

} // namespace

void scrollWhenLong(QMenu& menu)
{
    auto* style = new ScrollingMenuStyle;
    // A widget does not own the style it is given: the menu's child goes with the menu.
    style->setParent(&menu);
    menu.setStyle(style);
}

} // namespace orvo::app
