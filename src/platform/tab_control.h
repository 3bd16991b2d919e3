// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QTabBar>

namespace orvo::platform {

// The tab control of the templates: a row of tabs above a framed pane. The tabs switch
// nothing, so there are no pages: the controls drawn on the pane are the dialog's own, and the
// dialog keeps the tab control beneath them. The pane is only a frame, so the dialog's
// background shows through it.
class TabControl final : public QTabBar {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TabControl)
public:
    explicit TabControl(QWidget* parent = nullptr);
    ~TabControl() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace orvo::platform
