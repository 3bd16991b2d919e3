// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tab_control.h"

#include <QStyleOptionFrame>
#include <QStylePainter>

namespace orvo::platform {

TabControl::TabControl(QWidget* parent) : QTabBar(parent)
{
    setExpanding(false);
    setDrawBase(false); // QTabBar draws its base line at its own bottom edge; the pane frame replaces it
    setUsesScrollButtons(true);
}

TabControl::~TabControl() = default;

void TabControl::paintEvent(QPaintEvent*)
{
    // Without tabs the pane still leaves room for one row of them, as the platform's control does.
    const int rowHeight =
        count() > 0 ? tabRect(0).height()
                    : fontMetrics().height() + style()->pixelMetric(QStyle::PM_TabBarTabVSpace, nullptr, this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    frame.rect = rect().adjusted(0, rowHeight - 1, 0, 0);
    frame.lineWidth = 1;
    frame.midLineWidth = 0;
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_Frame, frame);

    // The tabs are drawn here rather than by QTabBar, which lets the selected tab's face run on
    // down the whole height of this tall bar; clipped to the row it joins the pane's top line.
    painter.setClipRect(QRect(0, 0, width(), rowHeight));
    const auto drawTab = [&](int index) {
        QStyleOptionTab tab;
        initStyleOption(&tab, index);
        painter.drawControl(QStyle::CE_TabBarTab, tab);
    };
    for (int index = 0; index < count(); ++index) {
        if (index != currentIndex()) {
            drawTab(index);
        }
    }
    if (currentIndex() >= 0) {
        drawTab(currentIndex()); // last, so it lies on its neighbours
    }
}

} // namespace orvo::platform
