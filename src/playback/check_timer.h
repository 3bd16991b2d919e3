// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QTimer>

namespace orvo::playback {

// One of the keeper's periodic checks. The program runs it on a QTimer; tests tick it by hand,
// so that no test waits for a period to pass.
class CheckTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~CheckTimer() override = default;

    // Starts the check, or starts its period anew: the next tick comes a whole period from now.
    virtual void start(int periodMs) = 0;

signals:
    void ticked();
};

// The check of the running program.
class QtCheckTimer final : public CheckTimer {
    Q_OBJECT
public:
    explicit QtCheckTimer(QObject* parent = nullptr);
    void start(int periodMs) override;

private:
    QTimer m_timer;
};

} // namespace orvo::playback
