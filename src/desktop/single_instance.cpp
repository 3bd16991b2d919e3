// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <algorithm>

namespace orvo::desktop {

using namespace Qt::Literals::StringLiterals;

namespace {

const QString kLockFileName = u".orvoradio2.lock"_s;
// One request is one line: the address, percent-encoded so that no byte of it ends the line.
// The running copy answers with one line too.
constexpr char kEndOfLine = '\n';
const QByteArray kAcknowledgement = QByteArrayLiteral("ok\n");
// Longer requests are not ours; the connection is dropped.
constexpr qint64 kMaxRequestBytes = 64 * 1024;
constexpr int kRetryMs = 100;
constexpr int kServeTimeoutMs = 5000;

QString socketFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

// Named after the folder's canonical path, so that every spelling of the folder meets the
// same copy. A hash keeps the name short: socket paths are limited to about 100 bytes.
QString socketPathFor(const QString& folder)
{
    const QByteArray key = QFileInfo(folder).canonicalFilePath().toUtf8();
    const QByteArray hash = QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16);
    return QDir(socketFolder()).filePath(u"orvoradio2-"_s + QString::fromLatin1(hash));
}

} // namespace

SingleInstance::SingleInstance(const QString& dataFolder, QObject* parent)
    : QObject(parent), m_folder(dataFolder), m_socketPath(socketPathFor(dataFolder))
{
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        m_server->close();
    }
}

SingleInstance::Claim SingleInstance::claim()
{
    m_lock = std::make_unique<QLockFile>(QDir(m_folder).filePath(kLockFileName));
    // The copy holding the lock may run for days: only a lock whose process is gone is stale,
    // never one that is merely old.
    m_lock->setStaleLockTime(0);
    if (m_lock->tryLock(0)) {
        return Claim::Ours;
    }
    const QLockFile::LockError error = m_lock->error();
    m_lock.reset();
    return error == QLockFile::LockFailedError ? Claim::Taken : Claim::Unavailable;
}

bool SingleInstance::handOver(const QString& address, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    // The running copy may have taken the lock and not be listening yet.
    for (;;) {
        socket.connectToServer(m_socketPath);
        if (socket.waitForConnected(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
            break;
        }
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kRetryMs);
    }
    socket.write(QUrl::toPercentEncoding(address) + kEndOfLine);
    if (!socket.waitForBytesWritten(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
        return false;
    }
    QByteArray answer;
    while (!answer.endsWith(kEndOfLine)) {
        if (!socket.waitForReadyRead(static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)))) {
            return false;
        }
        answer += socket.readAll();
    }
    return answer == kAcknowledgement;
}

bool SingleInstance::listen()
{
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A socket file left by a copy that crashed: the lock we hold says nobody listens there.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath)) {
        m_server.reset();
        return false;
    }
    connect(m_server.get(), &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            serve(socket);
        }
    });
    return true;
}

void SingleInstance::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    // A client that never finishes its line is dropped.
    QTimer::singleShot(kServeTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxRequestBytes) {
                socket->abort();
            }
            return;
        }
        const QString address = QUrl::fromPercentEncoding(socket->readLine(kMaxRequestBytes).trimmed());
        socket->write(kAcknowledgement);
        socket->flush();
        socket->disconnectFromServer();
        emit requested(address);
    });
}

} // namespace orvo::desktop
