// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/stop_watchdog.h"

#include <QDir>
#include <QString>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace orvo::player {
namespace {

constexpr std::chrono::milliseconds kRecutInterval{50};

} // namespace

int cutTcpConnections()
{
    int cut = 0;
    const QStringList descriptors = QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::Files | QDir::System);
    for (const QString& name : descriptors) {
        bool ok = false;
        const int fd = name.toInt(&ok);
        struct stat info {};
        if (!ok || ::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) {
            continue;
        }
        int type = 0;
        socklen_t typeSize = sizeof type;
        sockaddr_storage peer{};
        socklen_t peerSize = sizeof peer;
        if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &typeSize) != 0 || type != SOCK_STREAM ||
            ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0 ||
            (peer.ss_family != AF_INET && peer.ss_family != AF_INET6)) {
            continue;
        }
        if (::shutdown(fd, SHUT_RDWR) == 0) {
            ++cut;
        }
    }
    return cut;
}

StopWatchdog::StopWatchdog(std::chrono::milliseconds patience)
{
    try {
        m_thread = std::thread([this, patience] {
            std::unique_lock<std::mutex> lock(m_mutex);
            // The input asks again for what was cut (HLS does, for a segment): cut until the
            // stop is over.
            for (auto wait = patience; !m_done.wait_for(lock, wait, [this] { return m_stopped; });
                 wait = kRecutInterval) {
                cutTcpConnections();
            }
        });
    } catch (const std::system_error&) {
        // No thread: the stop goes on unwatched, as it always did.
    }
}

StopWatchdog::~StopWatchdog()
{
    {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_stopped = true;
    }
    m_done.notify_all();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

} // namespace orvo::player
