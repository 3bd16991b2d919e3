// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <memory>
#include <utility>

class QProcess;

namespace orvo::test {

// The local copy of the station directory (tests/directory/directory_server.py) as a child
// process on 127.0.0.1, with its request log.
class DirectoryTestServer final {
public:
    struct Options {
        QString station = QStringLiteral("http://127.0.0.1:9"); // the test station's base address
        bool fail = false;                                      // every request answered 503
        double slowSeconds = 0;                                 // how long a search for "slow" waits
        // Stations that byuuid answers with another address: (stationuuid, address), the
        // address's "{station}" filled with `station`.
        QList<std::pair<QString, QString>> moved = {};
    };

    // `workDir` holds the log: a test's temporary folder.
    DirectoryTestServer(QString workDir, Options options);
    ~DirectoryTestServer();
    DirectoryTestServer(const DirectoryTestServer&) = delete;
    DirectoryTestServer& operator=(const DirectoryTestServer&) = delete;

    // Starts the server and waits until it listens.
    bool start();
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT"
    QUrl url() const;
    QString errorString() const { return m_error; }

    // The requests so far: path, query (an object of its items) and user_agent.
    QList<QJsonObject> requests() const;
    QList<QJsonObject> requestsFor(const QString& path) const;
    QString logPath() const;

private:
    QString m_dir;
    Options m_options;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_error;
};

// The text of a fixture of tests/data/directory with its placeholders filled in.
QByteArray directoryFixture(const QString& name, const QString& station = QStringLiteral("http://127.0.0.1:9"),
                            const QString& server = QStringLiteral("http://127.0.0.1:8"));

} // namespace orvo::test
