// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The helpers other end-to-end tests stand on: when they misbehave, every test above them
// fails for the wrong reason.
#include "e2e/support/test_station.h"
#include "e2e/support/xvfb_session.h"

#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::TestStation;
using orvo::e2e::XvfbSession;

namespace {

// The most one eventually() call may wait, in milliseconds; a condition that already holds uses
// none of it.
constexpr int kWaitMs = 15000;

// Tests the condition before the clock, so it runs at least once, and once more after the last
// sleep even if the deadline passed during that sleep.
bool eventually(const std::function<bool()>& condition)
{
    const QDeadlineTimer deadline(kWaitMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(20);
    }
    return true;
}

// A raw client: connects, sends a GET, returns the socket (or -1 when refused).
int openGet(int port, const char* path)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<quint16>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // A refused connect closes the socket here, so a caller that gets -1 has nothing to close; any
    // other result is the caller's to close.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    // The empty line ends the request. MSG_NOSIGNAL turns a send to a peer that has gone into an
    // error return, where SIGPIPE would end the whole test program.
    const QByteArray request = QByteArray("GET ") + path + " HTTP/1.0\r\n\r\n";
    ::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL);
    return fd;
}

// Gives more than `atLeast` when the last recv brings extra, and less when the peer closes or the
// read fails. Ask only for what the station will send: recv blocks while the connection stays open
// and silent.
QByteArray readSome(int fd, qsizetype atLeast)
{
    QByteArray data;
    char buffer[4096];
    while (data.size() < atLeast) {
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            break;
        }
        data.append(buffer, static_cast<qsizetype>(n));
    }
    return data;
}

} // namespace

TEST(TestStation, StreamsAudioAndLogsOpenAndClose)
{
    QTemporaryDir dir;
    TestStation station(dir.path());
    ASSERT_TRUE(station.start()) << station.errorString().toStdString();

    const int fd = openGet(station.port(), "/stream.mp3");
    ASSERT_GE(fd, 0);
    const QByteArray head = readSome(fd, 2000);
    EXPECT_TRUE(head.startsWith("HTTP/1.0 200")) << head.left(40).toStdString();
    EXPECT_TRUE(head.contains("audio/mpeg"));
    EXPECT_TRUE(eventually([&] { return station.openCount(u"/stream.mp3"_s) == 1; }));
    ::close(fd);
    // The station can notice the closed socket only after the fact, so the count is polled.
    EXPECT_TRUE(eventually([&] { return station.openCount(u"/stream.mp3"_s) == 0; }));
    // Requests are counted for good: the closed connection still counts here, though openCount()
    // is back to 0.
    EXPECT_EQ(station.requestCount(u"/stream.mp3"_s), 1);
}

TEST(TestStation, RestartsOnTheSamePortAndReportsARefusedOne)
{
    QTemporaryDir dir;
    TestStation station(dir.path());
    ASSERT_TRUE(station.start()) << station.errorString().toStdString();
    const int port = station.port();

    EXPECT_EQ(openGet(station.refusedPort(), "/"), -1);

    station.stop();
    // The port must refuse while the station is down, or the answer below would not prove that
    // restart() brought it back.
    EXPECT_EQ(openGet(port, "/"), -1);
    ASSERT_TRUE(station.restart()) << station.errorString().toStdString();
    EXPECT_EQ(station.port(), port);
    const int fd = openGet(port, "/missing");
    ASSERT_GE(fd, 0);
    // Twelve bytes are exactly "HTTP/1.0 404": the restarted station must answer, not merely
    // accept.
    EXPECT_TRUE(readSome(fd, 12).startsWith("HTTP/1.0 404"));
    ::close(fd);
}

TEST(TestStation, DropClosesOpenStreams)
{
    QTemporaryDir dir;
    TestStation station(dir.path());
    ASSERT_TRUE(station.start()) << station.errorString().toStdString();
    const int fd = openGet(station.port(), "/stream.mp3");
    ASSERT_GE(fd, 0);
    // Waiting for data first makes sure the stream is running when dropStreams() is called.
    readSome(fd, 1000);
    ASSERT_TRUE(station.dropStreams());
    // The client's socket is still open here, so only the station's own close can bring the count
    // to 0.
    EXPECT_TRUE(eventually([&] { return station.openCount(u"/stream.mp3"_s) == 0; }));
    ::close(fd);
}

TEST(XvfbSession, GivesADisplayWithATray)
{
    if (QStandardPaths::findExecutable(u"Xvfb"_s).isEmpty() || QStandardPaths::findExecutable(u"jwm"_s).isEmpty()) {
        GTEST_SKIP() << "Xvfb or jwm not installed";
    }
    XvfbSession session;
    ASSERT_TRUE(session.start()) << session.errorString().toStdString();
    EXPECT_TRUE(session.display().startsWith(u':'));
    EXPECT_EQ(session.environment().value(u"DISPLAY"_s), session.display());
    session.stop();
    // The name must go with the server, so that no later program is pointed at a display that has
    // ended.
    EXPECT_TRUE(session.display().isEmpty());
}
