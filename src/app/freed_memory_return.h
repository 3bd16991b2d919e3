// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

namespace orvo::app {

// A radio stays on for days, mostly idle after its first seconds. Building the window, the
// menus, the fonts and the engine leaves holes in the heap that malloc keeps for later use,
// and Qt keeps the window and tray icons it drew once, at every size the desktop asked for;
// neither is needed again. This hands both back to the system once start-up has settled,
// and again now and then while the engine's buffers come and go.
class FreedMemoryReturn final : public QObject {
    Q_OBJECT

public:
    explicit FreedMemoryReturn(QObject* parent = nullptr);

    // The first return once start-up has settled, then one at every interval.
    void start();

    // Empties Qt's pixmap cache and gives the heap's free pages back; never on a hot path.
    static void returnNow();

private:
    QTimer m_timer;
};

} // namespace orvo::app
