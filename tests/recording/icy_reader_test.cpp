// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The reader against canned replies of a local server: what real stations answer that the test
// station does not (the old "ICY 200 OK", redirect loops, endless headers).
#include "recording/icy_reader.h"
#include "resources/build_settings.h"
#include "support/printers.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::recording {
namespace {

// Answers every connection with `reply` (where "{port}" is its own port) and closes it.
class CannedServer {
public:
    explicit CannedServer(QByteArray reply) : m_reply(std::move(reply))
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                ++connections;
                QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                    const QByteArray asked = socket->readAll();
                    requests += asked;
                    if (asked.contains("\r\n\r\n")) {
                        socket->write(QByteArray(m_reply).replace("{port}", QByteArray::number(m_server.serverPort())));
                        socket->disconnectFromHost();
                    }
                });
                QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            }
        });
    }
    QString url(const char* path = "/") const
    {
        return u"http://127.0.0.1:%1%2"_s.arg(m_server.serverPort()).arg(QString::fromLatin1(path));
    }
    int connections = 0;
    QByteArray requests; // all that the connections sent, one after another

private:
    QByteArray m_reply;
    QTcpServer m_server;
};

struct Heard {
    // Stays empty unless the reader emitted started, which tells a rejected reply from an accepted
    // stream.
    std::optional<StreamKind> kind;
    QString station;
    QStringList titles;
    QByteArray audio;
    QString ended;
    QString unrecordable;
};

Heard listen(const QString& address, ReaderLimits limits = {})
{
    Heard heard;
    IcyReader reader(limits);
    QObject::connect(&reader, &IcyReader::started, [&](StreamKind kind, const QString& name) {
        heard.kind = kind;
        heard.station = name;
    });
    QObject::connect(&reader, &IcyReader::title, [&](const QString& title) { heard.titles.append(title); });
    QObject::connect(&reader, &IcyReader::audio, [&](const QByteArray& bytes) { heard.audio += bytes; });
    QObject::connect(&reader, &IcyReader::ended, [&](const QString& reason) { heard.ended = reason; });
    QObject::connect(&reader, &IcyReader::unrecordable, [&](const QString& what) { heard.unrecordable = what; });
    reader.open(address);
    const QDeadlineTimer deadline(10000);
    while (heard.ended.isEmpty() && heard.unrecordable.isEmpty() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(5);
    }
    return heard;
}

// Each frame is 4 header bytes and 204 filler bytes holding its index, so a lost or swapped frame
// changes the joined bytes.
QByteArray mp3Frames(int count)
{
    QByteArray frames;
    for (int i = 0; i < count; ++i) {
        frames += QByteArray("\xFF\xF3\x80\xC4", 4) + QByteArray(204, static_cast<char>(i));
    }
    return frames;
}

// The old SHOUTcast servers answer "ICY 200 OK"; the metadata comes out, the audio stays whole.
TEST(IcyReader, ReadsAnIcyReplyAndTakesTheTitlesOutOfTheAudio)
{
    const QByteArray audio = mp3Frames(40); // 8320 bytes
    QByteArray body;
    // The first byte counts units of 16: 2 * 16 = 32 bytes follow, 20 of text and 12 of zero
    // padding.
    const QByteArray block = "\x02StreamTitle='A - B';" + QByteArray(12, '\0'); // two blocks of 16
    ASSERT_EQ(block.size(), 33);
    for (qsizetype pos = 0; pos < audio.size(); pos += 4096) {
        body += audio.mid(pos, 4096);
        // A block follows each full 4096 bytes: after 4096 and 8192, but not after the last 128,
        // hence two titles below.
        if (pos + 4096 <= audio.size()) {
            body += block;
        }
    }
    CannedServer server(
        "ICY 200 OK\r\nicy-name: Old\x01 Radio\r\nicy-metaint: 4096\r\ncontent-type: audio/mpeg\r\n\r\n" + body);
    const Heard heard = listen(server.url());
    EXPECT_EQ(heard.kind, StreamKind::Mp3);
    // The control byte in icy-name is gone from the reported name.
    EXPECT_EQ(heard.station, u"Old Radio"_s);
    // The reader reports every block, even a repeated title.
    EXPECT_EQ(heard.titles, (QStringList{u"A - B"_s, u"A - B"_s}));
    EXPECT_EQ(heard.audio, audio);
    EXPECT_EQ(heard.ended, u"end of stream"_s);
}

// A station (and the test station) tells the recorder from the player by its agent, which
// names the program and its version as the player's does.
TEST(IcyReader, AsksAsTheProgramMarkedAsItsRecorder)
{
    CannedServer server("HTTP/1.0 404 Not Found\r\n\r\n");
    listen(server.url());
    EXPECT_TRUE(server.requests.contains("\r\nUser-Agent: OrvoRadio2/" + QByteArray(resources::build::kVersion) +
                                         " (recording)\r\n"))
        << server.requests.toStdString();
}

TEST(IcyReader, EndsWhatNoStationWouldSendWithinItsBounds)
{
    const struct {
        const char* name;
        QByteArray reply;
        QString ended;
        QString unrecordable;
        int connections;
    } cases[] = {
        {"a redirect to itself",
         "HTTP/1.1 302 Found\r\nLocation: http://127.0.0.1:{port}/\r\n\r\n",
         u"too many redirects"_s,
         {},
         6},
        {"endless headers", "HTTP/1.0 200 OK\r\nX: " + QByteArray(20000, 'x'), u"headers too long"_s, {}, 1},
        {"not HTTP", "SSH-2.0-OpenSSH\r\n\r\n", u"not HTTP"_s, {}, 1},
        {"a refusal", "HTTP/1.0 403 Forbidden\r\n\r\n", u"HTTP 403"_s, {}, 1},
        {"an unbelievable metadata interval",
         "HTTP/1.0 200 OK\r\nicy-metaint: 99999999999\r\n\r\n",
         {},
         u"icy-metaint"_s,
         1},
        {"HLS",
         "HTTP/1.0 200 OK\r\nContent-Type: application/vnd.apple.mpegurl\r\n\r\n#EXTM3U\n#EXT-X-VERSION:3\n",
         {},
         u"HLS"_s,
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new server for each case, so its connection count starts at zero.
        CannedServer server(c.reply);
        const Heard heard = listen(server.url());
        EXPECT_EQ(heard.ended, c.ended);
        EXPECT_EQ(heard.unrecordable, c.unrecordable);
        EXPECT_FALSE(heard.kind.has_value());
        // Six for the redirect loop: the first request and five redirects followed, the sixth
        // reply ending it. One elsewhere: no retry after a refusal or a malformed reply.
        EXPECT_EQ(server.connections, c.connections);
    }
}

// Sends a reply's headers, then one piece of audio every `everyMs`, then closes the connection
// or, with `holdOpen`, keeps it open and sends nothing more.
class TrickleServer {
public:
    TrickleServer(QByteArray headers, QList<QByteArray> pieces, int everyMs, bool holdOpen)
        : m_headers(std::move(headers)), m_pieces(std::move(pieces)), m_holdOpen(holdOpen)
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        m_timer.setInterval(everyMs);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { sendNext(); });
        QObject::connect(&m_server, &QTcpServer::newConnection, [this] {
            m_socket = m_server.nextPendingConnection();
            QObject::connect(m_socket, &QTcpSocket::readyRead, m_socket, [this] {
                if (m_socket->readAll().contains("\r\n\r\n")) {
                    m_socket->write(m_headers);
                    m_timer.start();
                }
            });
        });
    }
    QString url() const { return u"http://127.0.0.1:%1/"_s.arg(m_server.serverPort()); }

private:
    void sendNext()
    {
        if (m_sent < m_pieces.size()) {
            m_socket->write(m_pieces[m_sent++]);
            return;
        }
        m_timer.stop();
        if (!m_holdOpen) {
            m_socket->disconnectFromHost();
        }
    }

    QByteArray m_headers;
    QList<QByteArray> m_pieces;
    bool m_holdOpen;
    qsizetype m_sent = 0;
    QTimer m_timer;
    QTcpServer m_server;
    QTcpSocket* m_socket = nullptr; // the server's child
};

// The reader reads on a timer, not when bytes arrive, so the silence that ends a connection is
// counted from the last bytes a poll found: a station that sends slowly for longer than that
// bound is read to its end, one that falls silent is let go.
TEST(IcyReader, EndsAConnectionThatFallsSilentButNotOneThatTrickles)
{
    const QByteArray headers = "HTTP/1.0 200 OK\r\nContent-Type: audio/mpeg\r\n\r\n";
    ReaderLimits limits;
    limits.stallTimeoutMs = 400;
    limits.pollIntervalMs = 50;
    const struct {
        const char* name;
        int pieces;
        bool holdOpen;
        QString ended;
    } cases[] = {
        {"audio every 100 ms for 1.2 s, then the end", 12, false, u"end of stream"_s},
        {"audio, then silence with the connection open", 3, true, u"timed out"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QList<QByteArray> pieces;
        QByteArray audio;
        for (int i = 0; i < c.pieces; ++i) {
            pieces.append(mp3Frames(10)); // 2080 bytes: the kind is told after two pieces
            audio += pieces.last();
        }
        TrickleServer server(headers, pieces, 100, c.holdOpen);
        const Heard heard = listen(server.url(), limits);
        EXPECT_EQ(heard.ended, c.ended);
        EXPECT_EQ(heard.kind, StreamKind::Mp3);
        EXPECT_EQ(heard.audio.size(), audio.size());
        EXPECT_TRUE(heard.audio == audio); // every byte, and in order
    }
}

} // namespace
} // namespace orvo::recording
