// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/support/xvfb_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QThread>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace orvo::e2e {
namespace {

// Brings up an X server and, if asked, the jwm window manager, and takes both down again. start
// clears any earlier run, learns the display number from the server's output and builds jwm's
// environment from it; every failure on the way sets m_error and goes through stop. Whether the
// tray is up is found by polling the X server itself, not by watching jwm's output.
constexpr int kStartTimeoutMs = 15000;
constexpr int kStopTimeoutMs = 5000;
constexpr int kPollMs = 50;

// Asks first and kills only after the timeout, so it can take about 10 s at worst. The pointer is
// null afterwards, and a null one is accepted, so stop can run at any time.
void endProcess(std::unique_ptr<QProcess>& process)
{
    if (process == nullptr) {
        return;
    }
    if (process->state() != QProcess::NotRunning) {
        process->terminate();
        if (!process->waitForFinished(kStopTimeoutMs)) {
            process->kill();
            process->waitForFinished(kStopTimeoutMs);
        }
    }
    process.reset();
}

// True once some client owns the tray selection of screen 0.
bool trayOwned(const QByteArray& display)
{
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        // A connection that failed still has to be released.
        xcb_disconnect(connection);
        return false;
    }
    constexpr const char* kTraySelection = "_NET_SYSTEM_TRAY_S0";
    bool owned = false;
    xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(kTraySelection)), kTraySelection),
        nullptr);
    if (atom != nullptr) {
        xcb_get_selection_owner_reply_t* owner =
            xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
        if (owner != nullptr) {
            owned = owner->owner != XCB_WINDOW_NONE;
            std::free(owner);
        }
        std::free(atom);
    }
    xcb_disconnect(connection);
    return owned;
}

} // namespace

XvfbSession::XvfbSession() = default;

XvfbSession::~XvfbSession()
{
    stop();
}

bool XvfbSession::start(bool withWindowManager, QSize screen)
{
    stop();
    m_server = std::make_unique<QProcess>();
    // Only the error channel is forwarded; standard output stays a pipe, as the display number is
    // read from it.
    m_server->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -displayfd 1: the server picks a free display and writes its number to our pipe.
    m_server->start(u"Xvfb"_s,
                    {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s,
                     u"%1x%2x24"_s.arg(screen.width()).arg(screen.height()), u"-nolisten"_s, u"tcp"_s, u"-noreset"_s});
    if (!m_server->waitForStarted(kStartTimeoutMs)) {
        // The message is put together before stop, which deletes the process it comes from.
        m_error = u"Xvfb did not start: "_s + m_server->errorString();
        stop();
        return false;
    }
    QByteArray number;
    const QDeadlineTimer deadline(kStartTimeoutMs);
    // The number may arrive in pieces: without waiting for the line's end, "1" followed by "2\n"
    // could be taken for display 1 instead of 12.
    while (!number.contains('\n')) {
        if (deadline.hasExpired() || m_server->state() != QProcess::Running) {
            m_error = u"Xvfb gave no display number"_s;
            stop();
            return false;
        }
        m_server->waitForReadyRead(kPollMs);
        number += m_server->readAllStandardOutput();
    }
    m_display = u":"_s + QString::fromLatin1(number.trimmed());

    if (!withWindowManager) {
        return true;
    }

    // jwm reads ~/.jwmrc first: a private, empty home makes it use the system's
    // configuration, which has a tray.
    m_home = QDir::temp().filePath(u"orvo-jwm-home-"_s + m_display.mid(1));
    // For display :12 the folder ends in 12, as mid(1) drops the colon; stop deletes it.
    QDir().mkpath(m_home);
    // Needs m_display set, or jwm would get the caller's DISPLAY.
    QProcessEnvironment env = environment();
    env.insert(u"HOME"_s, m_home);
    m_windowManager = std::make_unique<QProcess>();
    m_windowManager->setProcessEnvironment(env);
    m_windowManager->setStandardOutputFile(QProcess::nullDevice());
    m_windowManager->setStandardErrorFile(QProcess::nullDevice());
    m_windowManager->start(u"jwm"_s, {});
    if (!m_windowManager->waitForStarted(kStartTimeoutMs)) {
        m_error = u"jwm did not start: "_s + m_windowManager->errorString();
        stop();
        return false;
    }
    // A started jwm has not necessarily set up its tray yet.
    if (!waitForTray(kStartTimeoutMs)) {
        m_error = u"no tray appeared on "_s + m_display;
        stop();
        return false;
    }
    return true;
}

// Needs m_windowManager to be set, as its state is read to give up early when jwm ends.
bool XvfbSession::waitForTray(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    const QByteArray display = m_display.toLatin1();
    while (!trayOwned(display)) {
        if (deadline.hasExpired() || m_windowManager->state() != QProcess::Running) {
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return true;
}

void XvfbSession::stop()
{
    // The window manager goes first, while its server is still there.
    endProcess(m_windowManager);
    endProcess(m_server);
    // The check matters: a QDir of an empty path is the working directory, which would then be
    // deleted.
    if (!m_home.isEmpty()) {
        QDir(m_home).removeRecursively();
        m_home.clear();
    }
    m_display.clear();
}

QProcessEnvironment XvfbSession::environment() const
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!m_display.isEmpty()) {
        env.insert(u"DISPLAY"_s, m_display);
    }
    return env;
}

// Call it after a successful start, since m_display is written even when empty. stop does not undo
// it.
void XvfbSession::exportDisplay() const
{
    qputenv("DISPLAY", m_display.toLatin1());
}

} // namespace orvo::e2e
