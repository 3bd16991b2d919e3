// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/directory_test_server.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>

using namespace Qt::Literals::StringLiterals;

namespace orvo::test {
namespace {

// Runs the directory script as a child process, reads back the requests it logged, and loads
// fixture files for the parser tests. start() has to succeed before url() is of use, because the
// port comes from the "port N" line the script prints. The log file is the only other channel
// back, and it is parsed afresh on each call.
constexpr int kStartTimeoutMs = 15000;

} // namespace

DirectoryTestServer::DirectoryTestServer(QString workDir, Options options)
    : m_dir(std::move(workDir)), m_options(std::move(options))
{
}

// The process is null if start() was never called. Waiting after the kill lets the child end
// before its QProcess is destroyed.
DirectoryTestServer::~DirectoryTestServer()
{
    if (m_process) {
        m_process->kill();
        m_process->waitForFinished(5000);
    }
}

// The object's own address in the name keeps the logs of two servers sharing a folder apart.
QString DirectoryTestServer::logPath() const
{
    return QDir(m_dir).filePath(u"directory-%1.jsonl"_s.arg(reinterpret_cast<quintptr>(this)));
}

bool DirectoryTestServer::start()
{
    m_process = std::make_unique<QProcess>();
    // Script errors show up in the test output, while standard output stays free for the port
    // line.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QStringList arguments{QStringLiteral(ORVO_DIRECTORY_SERVER_SCRIPT),
                          u"--station"_s,
                          m_options.station,
                          u"--log"_s,
                          logPath(),
                          u"--slow"_s,
                          QString::number(m_options.slowSeconds),
                          u"--lifetime"_s,
                          u"900"_s};
    if (m_options.fail) {
        arguments.append(u"--fail"_s);
    }
    for (const auto& [uuid, address] : m_options.moved) {
        arguments << u"--moved"_s << uuid + u'=' + address;
    }
    m_process->start(QStringLiteral(ORVO_PYTHON), arguments);
    // One deadline covers all the reads together. Output may arrive in pieces, so reading goes on
    // until the newline: "port 80" followed by "00\n" must give 8000, not 80.
    const QDeadlineTimer deadline(kStartTimeoutMs);
    QByteArray line;
    while (!deadline.hasExpired() && !line.endsWith('\n')) {
        if (!m_process->waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
        line += m_process->readLine();
    }
    const QList<QByteArray> words = line.trimmed().split(' ');
    // No output at all splits into a single empty word, so it ends up here as well.
    if (words.size() != 2 || words.first() != "port") {
        m_error = u"the directory server did not start: %1"_s.arg(QString::fromUtf8(line));
        return false;
    }
    // toInt() gives 0 for a word that is no number, and start() then returns false.
    m_port = words.last().toInt();
    return m_port > 0;
}

QUrl DirectoryTestServer::url() const
{
    return QUrl(u"http://127.0.0.1:%1"_s.arg(m_port));
}

QList<QJsonObject> DirectoryTestServer::requests() const
{
    QList<QJsonObject> entries;
    QFile file(logPath());
    if (!file.open(QIODevice::ReadOnly)) {
        return entries;
    }
    while (!file.atEnd()) {
        const QJsonDocument line = QJsonDocument::fromJson(file.readLine());
        // A line that does not parse as an object is skipped.
        if (line.isObject()) {
            entries.append(line.object());
        }
    }
    return entries;
}

QList<QJsonObject> DirectoryTestServer::requestsFor(const QString& path) const
{
    QList<QJsonObject> found;
    for (const QJsonObject& entry : requests()) {
        if (entry.value(u"path"_s).toString() == path) {
            found.append(entry);
        }
    }
    return found;
}

QByteArray directoryFixture(const QString& name, const QString& station, const QString& server)
{
    QFile file(QStringLiteral(ORVO_DIRECTORY_FIXTURES) + u'/' + name);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(u"{station}"_s, station);
    text.replace(u"{station_host}"_s, QUrl(station).authority());
    text.replace(u"{server}"_s, server);
    return text.toUtf8();
}

} // namespace orvo::test
