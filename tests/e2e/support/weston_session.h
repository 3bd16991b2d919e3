// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QProcessEnvironment>
#include <QSize>
#include <QString>
#include <QTemporaryDir>

#include <memory>

class QProcess;

namespace orvo::e2e {

// A private Wayland desktop for end-to-end tests: weston's headless backend on a socket of its
// own in a runtime folder of its own (0700), drawn in memory so that it can take screenshots.
// Ends only the processes it started.
class WestonSession final {
public:
    WestonSession();
    ~WestonSession();
    WestonSession(const WestonSession&) = delete;
    WestonSession& operator=(const WestonSession&) = delete;

    // False (with errorString) where weston is missing or does not come up.
    bool start(QSize screen = {1024, 768});
    void stop();

    // The calling process's environment made a Wayland session's: WAYLAND_DISPLAY and
    // XDG_RUNTIME_DIR point here, XDG_SESSION_TYPE says wayland, and DISPLAY is gone, so that
    // nothing can reach an X server.
    QProcessEnvironment environment() const;
    QString socketName() const { return m_socket; }
    // What the compositor shows now; a null image when it cannot say.
    QImage screenshot() const;
    QString errorString() const { return m_error; }

private:
    std::unique_ptr<QTemporaryDir> m_runtime;
    std::unique_ptr<QProcess> m_compositor;
    QString m_socket;
    QString m_error;
};

} // namespace orvo::e2e
