// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/support/weston_session.h"

#include "e2e/support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace orvo::e2e {
namespace {

// Runs a headless weston in a private temporary runtime folder, hands out the environment that
// leads clients to it, and takes pictures of its screen with weston-screenshooter. start() makes
// the folder, launches the compositor and waits for its socket; environment() and screenshot()
// build on that folder and socket name. The log and the pictures live in the same folder, so
// stop() deletes them too.
constexpr int kStartTimeoutMs = 15000;
constexpr int kStopTimeoutMs = 5000;
constexpr int kScreenshotTimeoutMs = 10000;

} // namespace

WestonSession::WestonSession() = default;

WestonSession::~WestonSession()
{
    stop();
}

bool WestonSession::start(QSize screen)
{
    stop();
    m_runtime = std::make_unique<QTemporaryDir>(QDir::temp().filePath(u"orvo-wayland-XXXXXX"_s));
    // Wayland clients refuse a runtime folder that others may read.
    if (!m_runtime->isValid() ||
        !QFile::setPermissions(m_runtime->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
        m_error = u"no private runtime folder"_s;
        return false;
    }
    // The process id keeps the names of test programs running side by side apart: process 4321
    // uses "orvo-wayland-4321".
    m_socket = u"orvo-wayland-%1"_s.arg(QCoreApplication::applicationPid());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime->path());
    env.remove(u"WAYLAND_DISPLAY"_s);
    env.remove(u"DISPLAY"_s);
    m_compositor = std::make_unique<QProcess>();
    m_compositor->setProcessEnvironment(env);
    m_compositor->setStandardOutputFile(m_runtime->filePath(u"weston.log"_s));
    m_compositor->setStandardErrorFile(m_runtime->filePath(u"weston.log"_s), QIODevice::Append);
    // Pixman draws into memory, which screenshots can read; --debug lets a client other than
    // weston's own take them (weston-screenshooter).
    m_compositor->start(u"weston"_s, {u"--backend=headless-backend.so"_s, u"--use-pixman"_s, u"--debug"_s,
                                      u"--idle-time=0"_s, u"--socket="_s + m_socket,
                                      u"--width=%1"_s.arg(screen.width()), u"--height=%1"_s.arg(screen.height())});
    if (!m_compositor->waitForStarted(kStartTimeoutMs)) {
        m_error = u"weston did not start: "_s + m_compositor->errorString();
        stop();
        return false;
    }
    const QString socketPath = m_runtime->filePath(m_socket);
    // The socket file shows that the compositor is ready for clients. Either condition ends the
    // wait, so the state is asked once more to tell them apart.
    if (!waitUntil([&] { return QFileInfo::exists(socketPath) || m_compositor->state() != QProcess::Running; },
                   kStartTimeoutMs) ||
        m_compositor->state() != QProcess::Running) {
        // Has to be read before stop(), which deletes the folder with the log in it.
        QFile log(m_runtime->filePath(u"weston.log"_s));
        log.open(QIODevice::ReadOnly);
        m_error = u"weston gave no socket: "_s + QString::fromUtf8(log.readAll().right(2000));
        stop();
        return false;
    }
    return true;
}

void WestonSession::stop()
{
    if (m_compositor != nullptr && m_compositor->state() != QProcess::NotRunning) {
        m_compositor->terminate();
        if (!m_compositor->waitForFinished(kStopTimeoutMs)) {
            m_compositor->kill();
            m_compositor->waitForFinished(kStopTimeoutMs);
        }
    }
    // The compositor goes before the folder, because its socket and log are inside. Both resets do
    // nothing on null, so this also cleans up after a start that failed halfway.
    m_compositor.reset();
    m_runtime.reset();
    m_socket.clear();
}

QProcessEnvironment WestonSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(u"DISPLAY"_s);
    // A platform forced on the test program, such as "offscreen", would otherwise pass to a Qt
    // client and keep it off this compositor.
    env.remove(u"QT_QPA_PLATFORM"_s);
    if (m_runtime != nullptr) {
        env.insert(u"XDG_RUNTIME_DIR"_s, m_runtime->path());
        env.insert(u"WAYLAND_DISPLAY"_s, m_socket);
        env.insert(u"XDG_SESSION_TYPE"_s, u"wayland"_s);
    }
    return env;
}

QImage WestonSession::screenshot() const
{
    if (m_runtime == nullptr) {
        return {};
    }
    // weston-screenshooter writes wayland-screenshot-<time>.png into its working folder.
    QDir folder(m_runtime->filePath(u"shots"_s));
    // Emptying the folder first leaves the new picture as the only one, so taking the first name
    // below is enough. The folder itself is removed as well and has to be made again, since it
    // becomes the working folder.
    folder.removeRecursively();
    folder.mkpath(u"."_s);
    QProcess shooter;
    shooter.setProcessEnvironment(environment());
    shooter.setWorkingDirectory(folder.path());
    shooter.start(u"weston-screenshooter"_s, {});
    // A tool that could not start, ran out of time or returned an error gives a null image, so
    // callers check isNull().
    if (!shooter.waitForFinished(kScreenshotTimeoutMs) || shooter.exitCode() != 0) {
        shooter.kill();
        shooter.waitForFinished();
        return {};
    }
    const QStringList shots = folder.entryList({u"*.png"_s}, QDir::Files);
    return shots.isEmpty() ? QImage() : QImage(folder.filePath(shots.first()));
}

} // namespace orvo::e2e
