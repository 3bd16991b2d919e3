// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <memory>
#include <optional>

class QProcess;

namespace orvo::e2e {

// One line of the station's request log.
struct StationLogEntry {
    QString event; // "request", "closed", "start", "stop"
    int id = 0;    // pairs a "closed" line with its "request"
    QString path;  // "/stream.mp3" ...
    QString query;
    QString reason; // for "closed": "client", "dropped", "stopped"
    bool icy = false;
    double time = 0; // seconds since the epoch
};

// The local radio station (tests/station/station.py) run as a child process on 127.0.0.1.
// Its addresses, its request log and its controls, for end-to-end tests and benchmarks.
class TestStation final {
public:
    struct Options {
        QString title = QStringLiteral("Test Tone");
        QString name = QStringLiteral("Orvo Test Station");
        double dropAfterSeconds = 3;
        int lifetimeSeconds = 600; // the station ends by itself even if a test crashes
        // Makes every kind of station under /kinds/ (HLS, M4A, Ogg...) before it listens,
        // rather than at the first request for each (some seconds of ffmpeg).
        bool makeKinds = false;
        // Serves the tone over MMSH too, through cvlc where VLC is installed (see mmshPort).
        bool serveMmsh = false;
        // Where the /songs.* streams write each song's audio bytes (none when empty).
        QString songsDir = {};
    };

    // `workDir` holds the port file and the log; a test's temporary folder.
    explicit TestStation(QString workDir);
    TestStation(QString workDir, Options options);
    ~TestStation();
    TestStation(const TestStation&) = delete;
    TestStation& operator=(const TestStation&) = delete;

    // Starts the station and waits until it listens. `port` 0 takes a free port.
    bool start(int port = 0);
    // Ends the station (SIGTERM, then SIGKILL); its port stops answering.
    void stop();
    // Starts it again on the same port, as a station coming back after an outage.
    bool restart();
    bool isRunning() const;

    int port() const { return m_port; }
    // A port on 127.0.0.1 where nothing listens.
    int refusedPort() const { return m_refusedPort; }
    // Where the MMSH stream listens ("mmsh://127.0.0.1:PORT"); 0 when it is not served.
    int mmshPort() const { return m_mmshPort; }
    // "http://127.0.0.1:PORT" + path, path starting with "/".
    QString url(const QString& path) const;
    QString refusedUrl(const QString& path = QStringLiteral("/stream.mp3")) const;
    QString logPath() const;
    QString errorString() const { return m_error; }

    QList<StationLogEntry> log() const;
    // Requests for `path` logged so far.
    int requestCount(const QString& path) const;
    // Of those, the ones that asked for ICY metadata. libVLC tries each HTTP address with its
    // newer module first and hands a stream that answers with ICY headers over to the older
    // one, which asks for metadata: that second request is the one that plays.
    int icyRequestCount(const QString& path) const;
    // Connections to `path` that are still open (requested and not yet closed).
    int openCount(const QString& path) const;
    // The requests for `path` logged from `index` on (an earlier log().size()).
    QList<StationLogEntry> requestsSince(qsizetype index, const QString& path) const;
    // The open connection that plays `path` (the one that asked for ICY titles), if any.
    std::optional<int> playingConnection(const QString& path) const;
    // The "closed" line of connection `id`, once it closed.
    std::optional<StationLogEntry> closingOf(int id) const;
    // The last `lines` lines of the log, one per text line, for failure messages.
    QString logTail(qsizetype lines) const;

    // Changes the ICY title of every stream, at once.
    bool setTitle(const QString& text);
    // Closes every open stream connection, as a dropped network would.
    bool dropStreams();

private:
    bool control(const QString& pathAndQuery);

    QString m_dir;
    Options m_options;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    int m_refusedPort = 0;
    int m_mmshPort = 0;
    QString m_error;
};

} // namespace orvo::e2e
