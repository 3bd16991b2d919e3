// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The player's MMSH reader against sockets of the test's own on 127.0.0.1: what it says when a
// station refuses it, and that a cancel ends its waits on a station that never answers (the
// engine's stop, on the window's thread, waits for them).
#include "player/mmsh_source.h"

#include <QByteArray>
#include <QList>
#include <QUrl>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <mutex>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;
using orvo::player::MmshSource;

namespace {

// A socket listening on 127.0.0.1 that takes connections and never answers them.
class SilentServer {
public:
    SilentServer()
    {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        if (::bind(m_fd, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(m_fd, 4) == 0 &&
            ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
            m_port = ntohs(address.sin_port);
        }
    }
    ~SilentServer() { ::close(m_fd); }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return m_port; }

private:
    int m_fd = -1;
    int m_port = 0;
};

struct Reports {
    std::mutex lock;
    QList<QByteArray> lines;
    MmshSource::ErrorSink sink()
    {
        return [this](const QByteArray& line) {
            const std::lock_guard<std::mutex> hold(lock);
            lines.append(line);
        };
    }
};

TEST(MmshSource, ARefusedConnectionIsReportedInTheEnginesWords)
{
    int port = 0;
    {
        const SilentServer closedAgain; // a port that was free a moment ago
        port = closedAgain.port();
    }
    ASSERT_NE(port, 0);
    Reports reports;
    MmshSource source(QUrl(u"mmsh://127.0.0.1:%1/live"_s.arg(port)), reports.sink());
    EXPECT_FALSE(source.open());
    EXPECT_EQ(reports.lines, QList<QByteArray>{"connection failed: Connection refused"});
}

TEST(MmshSource, ACancelEndsTheWaitForAStationThatNeverAnswers)
{
    const SilentServer server;
    ASSERT_NE(server.port(), 0);
    Reports reports;
    MmshSource source(QUrl(u"mms://127.0.0.1:%1/"_s.arg(server.port())), reports.sink());
    std::future<bool> opened = std::async(std::launch::async, [&source] { return source.open(); });
    // Still waiting for the header after a moment: the station took the connection.
    EXPECT_EQ(opened.wait_for(std::chrono::milliseconds(300)), std::future_status::timeout);
    source.cancel();
    ASSERT_EQ(opened.wait_for(std::chrono::seconds(2)), std::future_status::ready)
        << "the reader kept waiting after the cancel";
    EXPECT_FALSE(opened.get());
    // A cancelled read is no failure of the station's: nothing is reported.
    EXPECT_TRUE(reports.lines.isEmpty());
    unsigned char byte = 0;
    EXPECT_EQ(source.read(&byte, 1), -1);
}

} // namespace
