// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

class QSocketNotifier;

namespace orvo::desktop {

// Ends the event loop, as File › Exit does, when the program is asked to end by a signal:
// SIGTERM (a logout, a shutdown, `kill`), SIGINT (Ctrl+C in a terminal) or SIGHUP (its
// terminal closed). Without it the program dies where it stands, and what it was writing (the
// song being recorded) is lost. The handler only writes a byte to a pipe; the loop reads it.
// One per process; the default handlers come back with the first signal taken, or when it is
// destroyed.
class QuitOnSignal final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(QuitOnSignal)
public:
    explicit QuitOnSignal(QObject* parent = nullptr);
    ~QuitOnSignal() override;

    // False when the pipe or the handlers could not be set up (the signals then end the
    // program as before).
    bool isWatching() const { return m_notifier != nullptr; }

signals:
    // The signal's number, just before the event loop is asked to end.
    void received(int signalNumber);

private:
    void readSignals();

    std::unique_ptr<QSocketNotifier> m_notifier;
};

} // namespace orvo::desktop
