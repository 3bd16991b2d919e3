// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProcessEnvironment>
#include <QSize>
#include <QString>

#include <memory>

class QProcess;

namespace orvo::e2e {

// A private X display for end-to-end tests: Xvfb on a display it picks itself, and the jwm
// window manager, whose tray hosts notification-area icons. Ends only the processes it
// started.
class XvfbSession final {
public:
    XvfbSession();
    ~XvfbSession();
    XvfbSession(const XvfbSession&) = delete;
    XvfbSession& operator=(const XvfbSession&) = delete;

    // Starts the server (and the window manager), and waits until the tray is up.
    bool start(bool withWindowManager = true, QSize screen = {1280, 800});
    void stop();

    // ":N", empty when not running.
    QString display() const { return m_display; }
    // The calling process's environment with DISPLAY pointing here, for child processes.
    QProcessEnvironment environment() const;
    // Points this process's own DISPLAY here (before the QApplication is made).
    void exportDisplay() const;
    QString errorString() const { return m_error; }

private:
    bool waitForTray(int timeoutMs);

    std::unique_ptr<QProcess> m_server;
    std::unique_ptr<QProcess> m_windowManager;
    QString m_display;
    QString m_home;
    QString m_error;
};

} // namespace orvo::e2e
