// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/stop_watchdog.h"

#include <QDir>
#include <QString>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

namespace orvo::player {
namespace {

constexpr std::chrono::milliseconds kRecutInterval{50};

// Connections that are the desktop's, not a station's, and must stay: an X display reached over
// TCP (ssh -X forwards displays 10 and up as ports 6010…) and a sound server over TCP. Cut,
// the first would end the program.
constexpr quint16 kFirstX11Port = 6000;
constexpr quint16 kLastX11Port = 6063;
constexpr quint16 kPulseAudioPort = 4713;

quint16 peerPort(const sockaddr_storage& peer)
{
    if (peer.ss_family == AF_INET) {
        return ntohs(reinterpret_cast<const sockaddr_in&>(peer).sin_port);
    }
    return ntohs(reinterpret_cast<const sockaddr_in6&>(peer).sin6_port);
}

bool isTheDesktops(const sockaddr_storage& peer)
{
    const quint16 port = peerPort(peer);
    return (port >= kFirstX11Port && port <= kLastX11Port) || port == kPulseAudioPort;
}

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
            (peer.ss_family != AF_INET && peer.ss_family != AF_INET6) || isTheDesktops(peer)) {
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
