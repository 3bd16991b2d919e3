// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/support/test_station.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <algorithm>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::e2e {
namespace {

// Runs the station script as a child process and answers questions about it from two files in the
// work folder. start() hands the child both paths, waits for the port file to appear and reads the
// ports from it; url(), refusedUrl() and control() then build on those numbers. The log questions
// all go through log(), which parses the whole file again at each call, so every answer is a
// snapshot that a test can poll. stop() drops the process but leaves the ports as they were, which
// restart() depends on.
constexpr int kStartTimeoutMs = 15000;
constexpr int kStopTimeoutMs = 5000;
constexpr int kPollMs = 20;
constexpr auto kPortFile = "station-port.json"_L1;
constexpr auto kLogFile = "station-log.jsonl"_L1;

// One GET on 127.0.0.1 with plain sockets; true on a 200 answer.
bool httpGet(int port, const QByteArray& pathAndQuery)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<quint16>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Bounds the recv below: a station that takes the connection but never answers costs five
    // seconds, then counts as a failure.
    timeval timeout{5, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    bool ok = false;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        const QByteArray request = "GET " + pathAndQuery + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        // MSG_NOSIGNAL turns a connection closed by the station into an error return; without it
        // SIGPIPE would end the whole test process. A partly sent request counts as failed.
        if (::send(fd, request.constData(), static_cast<size_t>(request.size()), MSG_NOSIGNAL) == request.size()) {
            char reply[64] = {};
            const ssize_t n = ::recv(fd, reply, sizeof reply - 1, 0);
            // The status line comes first in a reply, so the first bytes are enough and the rest
            // is left unread. The spaces on both sides keep a 200 inside a longer number from
            // matching.
            ok = n > 0 && QByteArray(reply, static_cast<qsizetype>(n)).contains(" 200 ");
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

TestStation::TestStation(QString workDir) : TestStation(std::move(workDir), Options{}) {}

TestStation::TestStation(QString workDir, Options options) : m_dir(std::move(workDir)), m_options(std::move(options)) {}

// Can block for two stop timeouts, 10 s in all, when the child ignores SIGTERM.
TestStation::~TestStation()
{
    stop();
}

QString TestStation::logPath() const
{
    return QDir(m_dir).filePath(kLogFile);
}

bool TestStation::start(int port)
{
    // A station already running is replaced; it has to be gone first, or its successor could not
    // listen on the same port.
    stop();
    const QString portFile = QDir(m_dir).filePath(kPortFile);
    // A port file left by an earlier run would end the wait below at once and give the old ports.
    QFile::remove(portFile);

    m_process = std::make_unique<QProcess>();
    // The script's error output appears among the test's own; its standard output is thrown away.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->setStandardOutputFile(QProcess::nullDevice());
    QStringList arguments{QStringLiteral(ORVO_STATION_SCRIPT),
                          u"--port"_s,
                          QString::number(port),
                          u"--port-file"_s,
                          portFile,
                          u"--log"_s,
                          logPath(),
                          u"--lifetime"_s,
                          QString::number(m_options.lifetimeSeconds),
                          u"--title"_s,
                          m_options.title,
                          u"--name"_s,
                          m_options.name,
                          u"--drop-after"_s,
                          QString::number(m_options.dropAfterSeconds)};
    if (m_options.makeKinds) {
        arguments.append(u"--kinds"_s);
    }
    if (m_options.serveMmsh) {
        arguments.append(u"--mmsh"_s);
    }
    if (!m_options.songsDir.isEmpty()) {
        arguments << u"--songs-dir"_s << m_options.songsDir;
    }
    m_process->start(QStringLiteral(ORVO_PYTHON), arguments);
    // This only shows that the interpreter was launched, not that the station listens; the port
    // file tells that.
    if (!m_process->waitForStarted(kStartTimeoutMs)) {
        m_error = u"station did not start: "_s + m_process->errorString();
        m_process.reset();
        return false;
    }
    // Making the kinds of station takes ffmpeg some seconds more.
    const QDeadlineTimer deadline(m_options.makeKinds ? 4 * kStartTimeoutMs : kStartTimeoutMs);
    while (!QFile::exists(portFile)) {
        if (m_process->state() != QProcess::Running || deadline.hasExpired()) {
            m_error = u"station did not come up (port %1 busy?)"_s.arg(port);
            stop();
            return false;
        }
        QThread::msleep(kPollMs);
    }
    QFile file(portFile);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = u"cannot read "_s + portFile;
        stop();
        return false;
    }
    const QJsonObject info = QJsonDocument::fromJson(file.readAll()).object();
    // A key that is absent reads as 0. Only the main port decides the result, since the MMSH port
    // is rightly 0 when that stream is not served.
    m_port = info.value("port"_L1).toInt();
    m_refusedPort = info.value("refused_port"_L1).toInt();
    m_mmshPort = info.value("mmsh_port"_L1).toInt();
    return m_port != 0;
}

// Does nothing when no process is held, so start(), its failure paths and the destructor can all
// call it freely.
void TestStation::stop()
{
    if (m_process == nullptr) {
        return;
    }
    if (m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(kStopTimeoutMs)) {
            m_process->kill();
            m_process->waitForFinished(kStopTimeoutMs);
        }
    }
    m_process.reset();
}

// After start(0) was given port 40123, say, this passes 40123 again, so addresses a player already
// holds stay valid.
bool TestStation::restart()
{
    const int port = m_port;
    return start(port);
}

bool TestStation::isRunning() const
{
    return m_process != nullptr && m_process->state() == QProcess::Running;
}

QString TestStation::url(const QString& path) const
{
    // The path goes in last, so a percent escape in it, as in "/a%20b", is not taken for a place
    // marker.
    return u"http://127.0.0.1:%1%2"_s.arg(m_port).arg(path);
}

QString TestStation::refusedUrl(const QString& path) const
{
    return u"http://127.0.0.1:%1%2"_s.arg(m_refusedPort).arg(path);
}

// Entries keep the file's order, which lets an earlier size serve as a mark for requestsSince(). A
// log that cannot be opened gives an empty list, the same as one with no lines yet.
QList<StationLogEntry> TestStation::log() const
{
    QList<StationLogEntry> entries;
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return entries;
    }
    while (!file.atEnd()) {
        const QByteArray line = file.readLine().trimmed();
        // A line still being written has no closing brace yet; the next read gets it.
        if (line.isEmpty() || !line.endsWith('}')) {
            continue;
        }
        const QJsonObject o = QJsonDocument::fromJson(line).object();
        StationLogEntry entry;
        entry.event = o.value("event"_L1).toString();
        entry.id = o.value("id"_L1).toInt();
        entry.path = o.value("path"_L1).toString();
        entry.query = o.value("query"_L1).toString();
        entry.reason = o.value("reason"_L1).toString();
        entry.icy = o.value("icy"_L1).toBool();
        entry.time = o.value("time"_L1).toDouble();
        entries.append(entry);
    }
    return entries;
}

int TestStation::requestCount(const QString& path) const
{
    int count = 0;
    for (const StationLogEntry& entry : log()) {
        if (entry.event == "request"_L1 && entry.path == path) {
            ++count;
        }
    }
    return count;
}

// A player that connects twice, asking for metadata only the second time, gives 1 here and 2 from
// requestCount().
int TestStation::icyRequestCount(const QString& path) const
{
    int count = 0;
    for (const StationLogEntry& entry : log()) {
        if (entry.event == "request"_L1 && entry.path == path && entry.icy) {
            ++count;
        }
    }
    return count;
}

// Adds one per request and takes one off per close: two requests and one close leave 1. This
// relies on "closed" lines carrying the path of their request.
int TestStation::openCount(const QString& path) const
{
    int open = 0;
    for (const StationLogEntry& entry : log()) {
        if (entry.path != path) {
            continue;
        }
        if (entry.event == "request"_L1) {
            ++open;
        } else if (entry.event == "closed"_L1) {
            --open;
        }
    }
    return open;
}

QList<StationLogEntry> TestStation::requestsSince(qsizetype index, const QString& path) const
{
    QList<StationLogEntry> found;
    // Read once, so that the size and the entries belong to the same snapshot. An index at or past
    // the end gives an empty list.
    const QList<StationLogEntry> entries = log();
    for (qsizetype i = index; i < entries.size(); ++i) {
        if (entries.at(i).event == "request"_L1 && entries.at(i).path == path) {
            found.append(entries.at(i));
        }
    }
    return found;
}

// Replays the log and keeps the latest metadata request. With #4 and then #5 requested, the close
// of #4 changes nothing, while the close of #5 gives nullopt, even if #4 were still open.
std::optional<int> TestStation::playingConnection(const QString& path) const
{
    std::optional<int> id;
    for (const StationLogEntry& entry : log()) {
        if (entry.path != path) {
            continue;
        }
        if (entry.event == "request"_L1 && entry.icy) {
            id = entry.id;
        } else if (entry.event == "closed"_L1 && id == entry.id) {
            id.reset();
        }
    }
    return id;
}

// Gives nullopt while the connection is open, so tests can poll it until the close is logged.
std::optional<StationLogEntry> TestStation::closingOf(int id) const
{
    for (const StationLogEntry& entry : log()) {
        if (entry.event == "closed"_L1 && entry.id == id) {
            return entry;
        }
    }
    return std::nullopt;
}

QString TestStation::logTail(qsizetype lines) const
{
    QString text;
    const QList<StationLogEntry> entries = log();
    // The lower bound matters for a short log: 10 lines asked of 3 entries would otherwise start
    // at -7.
    for (qsizetype i = std::max<qsizetype>(0, entries.size() - lines); i < entries.size(); ++i) {
        const StationLogEntry& e = entries.at(i);
        text +=
            u"%1 #%2 %3?%4 icy=%5 %6\n"_s.arg(e.event).arg(e.id).arg(e.path, e.query).arg(e.icy ? 1 : 0).arg(e.reason);
    }
    return text;
}

bool TestStation::setTitle(const QString& text)
{
    // Encoding keeps spaces and "&" from breaking the request: "A & B" travels as "A%20%26%20B".
    // The result is plain ASCII, so the Latin-1 conversions lose nothing.
    return control(u"/control/title?text="_s + QString::fromLatin1(QUrl::toPercentEncoding(text)));
}

bool TestStation::dropStreams()
{
    return control(u"/control/drop"_s);
}

// Before a start has given a port no request is made. After stop() the old port is still tried,
// and a refused connection gives false.
bool TestStation::control(const QString& pathAndQuery)
{
    return m_port != 0 && httpGet(m_port, pathAndQuery.toLatin1());
}

} // namespace orvo::e2e
