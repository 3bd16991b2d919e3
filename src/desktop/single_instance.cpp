// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/single_instance.h"

#include "document/data_folder.h"
#include "station/address_bound.h"

#include "document/file_lock.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

namespace orvo::desktop {

using namespace Qt::Literals::StringLiterals;

namespace {

// One request is one line: the address, percent-encoded so that no byte of it ends the line.
// The running copy answers with one line too.
constexpr char kEndOfLine = '\n';
const QByteArray kAcknowledgement = QByteArrayLiteral("ok\n");
// Longer requests are not ours; the connection is dropped.
constexpr qint64 kMaxRequestBytes = 64 * 1024;
constexpr qint64 kMaxLockContentBytes = 4096;
constexpr int kPollMs = 50;
constexpr int kServeTimeoutMs = 5000;
constexpr int kBacklog = 16;
// The first round may find a stale lock and replace its file; the second decides.
constexpr int kClaimRounds = 2;

// A folder of this user that no one else may add to, remove from or rename in: whatever lies
// in it was put there by this user (or the superuser).
bool isPrivateFolder(const QString& path)
{
    struct stat info {};
    const QByteArray name = QFile::encodeName(path);
    return ::lstat(name.constData(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() &&
           (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

bool peerIsThisUser(int fd)
{
    struct ucred peer {};
    socklen_t size = sizeof(peer);
    return ::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0 && peer.uid == ::geteuid();
}

std::optional<sockaddr_un> addressOf(const QString& path)
{
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (name.size() >= static_cast<qsizetype>(sizeof(address.sun_path))) {
        return std::nullopt;
    }
    std::memcpy(address.sun_path, name.constData(), static_cast<size_t>(name.size()));
    return address;
}

// Connects to the socket at `path` only where this user alone can have made it, and only to a
// process of this user: nobody else learns the address handed over. -1 when not.
int connectToCopy(const QString& path)
{
    const std::optional<sockaddr_un> address = addressOf(path);
    if (!address || !QFileInfo(path).isAbsolute() || !isPrivateFolder(QFileInfo(path).path())) {
        return -1;
    }
    struct stat info {};
    if (::lstat(address->sun_path, &info) != 0 || !S_ISSOCK(info.st_mode) || info.st_uid != ::geteuid()) {
        return -1;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        return -1;
    }
    // A listening socket takes the connection into its queue at once, even while its program
    // is still starting; a full queue (EAGAIN) is tried again by the caller.
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) != 0 || !peerIsThisUser(fd)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The lock file's content: the process id, then the socket's path (empty when later starts
// cannot reach the copy), each on a line of its own.
struct LockContent {
    QString pid;
    QString socketPath;
};

std::optional<LockContent> readLockContent(int fd)
{
    QByteArray bytes(kMaxLockContentBytes, '\0');
    const ssize_t size = ::pread(fd, bytes.data(), static_cast<size_t>(bytes.size()), 0);
    if (size <= 0) {
        return std::nullopt;
    }
    bytes.truncate(size);
    const QList<QByteArray> lines = bytes.split(kEndOfLine);
    // Two whole lines: a copy that is still writing them, or a file another program wrote, is
    // not read.
    if (lines.size() != 3 || !lines.at(2).isEmpty() || lines.at(0).isEmpty()) {
        return std::nullopt;
    }
    return LockContent{QString::fromLatin1(lines.at(0)), QFile::decodeName(lines.at(1))};
}

void writeLockContent(int fd, const QString& socketPath)
{
    const QByteArray bytes = QByteArray::number(::getpid()) + kEndOfLine + QFile::encodeName(socketPath) + kEndOfLine;
    if (::ftruncate(fd, 0) == 0) {
        [[maybe_unused]] const ssize_t written = ::pwrite(fd, bytes.constData(), static_cast<size_t>(bytes.size()), 0);
    }
}

bool sameFile(int fd, const QString& path)
{
    struct stat held {};
    struct stat named {};
    const QByteArray name = QFile::encodeName(path);
    return ::fstat(fd, &held) == 0 && ::lstat(name.constData(), &named) == 0 && held.st_dev == named.st_dev &&
           held.st_ino == named.st_ino;
}

} // namespace

SingleInstance::SingleInstance(const document::DataFolder& dataFolder, QObject* parent)
    : QObject(parent), m_folder(dataFolder.path()), m_lockPath(dataFolder.lockFile()),
      m_socketPath(dataFolder.socketFile())
{
}

SingleInstance::~SingleInstance()
{
    if (m_server) {
        m_server->close();
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
    }
    if (m_lockFd >= 0) {
        // Before the lock goes: the next copy makes its own socket once it holds the lock.
        if (m_socketMade) {
            ::unlink(QFile::encodeName(m_socketPath).constData());
        }
        [[maybe_unused]] const int emptied = ::ftruncate(m_lockFd, 0);
        ::close(m_lockFd);
    }
    if (m_runningFd >= 0) {
        ::close(m_runningFd);
    }
}

SingleInstance::Claim SingleInstance::claim()
{
    m_problem.clear();
    m_folderPrivate = isPrivateFolder(m_folder);
    for (int round = 0; round < kClaimRounds; ++round) {
        const int fd = document::openLockFile(m_lockPath);
        if (fd < 0) {
            if (errno == ELOOP || errno == EINVAL) {
                m_problem = document::lockRefusedText(m_lockPath);
                return Claim::Refused;
            }
            m_problem = u"no lock file can be made in %1: %2 / 无法在 %1 中建立锁文件"_s.arg(
                m_folder, QString::fromLocal8Bit(std::strerror(errno)));
            return Claim::Unavailable;
        }
        const QDeadlineTimer deadline(kClaimWaitMs);
        for (;;) {
            const document::LockOutcome outcome = document::lockWithin(fd, 0);
            if (outcome == document::LockOutcome::Locked) {
                if (holdLock(fd)) {
                    return Claim::Ours;
                }
                break; // the file was replaced under its name meanwhile: lock the new one
            }
            if (outcome == document::LockOutcome::Failed) {
                ::close(fd);
                m_problem = u"%1 takes no locks / %1 不支持文件锁"_s.arg(m_folder);
                return Claim::Unavailable;
            }
            const Found found = findRunningCopy(fd);
            if (found != Found::Nobody) {
                ::close(fd);
                return found == Found::Running ? Claim::Taken : Claim::Refused;
            }
            if (deadline.hasExpired()) {
                if (const std::optional<LockContent> content = readLockContent(fd);
                    content && ::kill(static_cast<pid_t>(content->pid.toLongLong()), 0) == 0) {
                    // A copy of ours still runs but its socket is gone (removed by hand):
                    // taking over would make two copies.
                    ::close(fd);
                    m_problem = u"another copy (process %1) runs for %2 but does not answer / 另一个副本（进程 "
                                u"%1）正在使用 %2，但没有应答"_s.arg(content->pid, m_folder);
                    return Claim::Refused;
                }
                // No copy of ours holds it (one would answer by now). Only the lock file that
                // is still the one we waited on is removed: a start that replaced it first wins.
                if (round + 1 < kClaimRounds && sameFile(fd, m_lockPath)) {
                    ::unlink(QFile::encodeName(m_lockPath).constData());
                }
                break;
            }
            QThread::msleep(kPollMs);
        }
        ::close(fd);
    }
    m_problem = document::lockBusyText(m_lockPath) + u"; no running copy answers / 且没有正在运行的副本应答"_s;
    return Claim::Refused;
}

SingleInstance::Found SingleInstance::findRunningCopy(int lockFd)
{
    if (!m_folderPrivate) {
        // Its lock file could have been written by anybody.
        m_problem = u"%1 is taken and can be written by other users, so this start cannot safely reach the copy "
                    u"that runs for it / %1 已被占用且其他用户可以写入，无法安全地联系正在运行的副本"_s.arg(m_folder);
        return Found::Unreachable;
    }
    const std::optional<LockContent> content = readLockContent(lockFd);
    if (!content) {
        return Found::Nobody;
    }
    if (content->socketPath.isEmpty()) {
        m_problem = u"another copy (process %1) runs for %2 but cannot be reached / 另一个副本（进程 %1）正在使用 "
                    u"%2，但无法与之联系"_s.arg(content->pid, m_folder);
        return Found::Unreachable;
    }
    const int fd = connectToCopy(content->socketPath);
    if (fd < 0) {
        return Found::Nobody;
    }
    if (m_runningFd >= 0) {
        ::close(m_runningFd);
    }
    m_runningFd = fd;
    return Found::Running;
}

bool SingleInstance::holdLock(int fd)
{
    if (!sameFile(fd, m_lockPath)) {
        return false;
    }
    m_lockFd = fd;
    startListening();
    return true;
}

// Right after the lock is taken, before anything slow: from here on a later start that finds
// the lock taken also finds this copy answering, which is what tells a stale lock apart.
void SingleInstance::startListening()
{
    const QByteArray name = QFile::encodeName(m_socketPath);
    const std::optional<sockaddr_un> address = addressOf(m_socketPath);
    struct stat info {};
    if (!m_folderPrivate) {
        m_problem = u"%1 can be written by other users, so later starts cannot reach this copy / 其他用户可以写入 "
                    u"%1，以后的启动无法与此副本联系"_s.arg(m_folder);
    } else if (!address) {
        m_problem =
            u"the path %1 is too long for a local socket / 路径 %1 太长，无法建立本地套接字"_s.arg(m_socketPath);
    } else if (::lstat(name.constData(), &info) == 0 && !S_ISSOCK(info.st_mode)) {
        m_problem = u"%1 is in the socket's place / %1 占用了套接字的位置"_s.arg(m_socketPath);
    } else {
        // A socket file here was left by a copy that crashed: the lock we hold says nobody
        // listens there.
        ::unlink(name.constData());
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        // The mode given to the socket before bind() is the mode its file is made with: no
        // moment in which anyone else may connect.
        const bool made = fd >= 0 && ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 &&
                          ::bind(fd, reinterpret_cast<const sockaddr*>(&*address), sizeof(*address)) == 0;
        m_socketMade = made;
        if (made && ::chmod(name.constData(), S_IRUSR | S_IWUSR) == 0 && ::listen(fd, kBacklog) == 0) {
            m_listenFd = fd;
            writeLockContent(m_lockFd, m_socketPath);
            return;
        }
        m_problem = u"no socket can be made at %1: %2 / 无法在 %1 建立套接字"_s.arg(
            m_socketPath, QString::fromLocal8Bit(std::strerror(errno)));
        if (fd >= 0) {
            ::close(fd);
        }
    }
    writeLockContent(m_lockFd, QString());
}

bool SingleInstance::handOver(const QString& address, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    int fd = std::exchange(m_runningFd, -1);
    if (fd < 0) {
        fd = connectToCopy(m_socketPath);
    }
    if (fd < 0) {
        return false;
    }
    QLocalSocket socket;
    if (!socket.setSocketDescriptor(fd)) {
        ::close(fd);
        return false;
    }
    const auto remaining = [&deadline] { return static_cast<int>(std::max<qint64>(deadline.remainingTime(), 0)); };
    socket.write(QUrl::toPercentEncoding(address) + kEndOfLine);
    if (!socket.waitForBytesWritten(remaining())) {
        return false;
    }
    QByteArray answer;
    while (!answer.endsWith(kEndOfLine)) {
        if (!socket.waitForReadyRead(remaining())) {
            return false;
        }
        answer += socket.readAll();
    }
    return answer == kAcknowledgement;
}

bool SingleInstance::listen()
{
    if (m_listenFd < 0) {
        return false;
    }
    m_server = std::make_unique<QLocalServer>();
    if (!m_server->listen(m_listenFd)) {
        m_server.reset();
        return false;
    }
    m_listenFd = -1; // the server closes it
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
    if (!peerIsThisUser(static_cast<int>(socket->socketDescriptor()))) {
        socket->abort();
        return;
    }
    // A client that never finishes its line is dropped.
    QTimer::singleShot(kServeTimeoutMs, socket, [socket] { socket->abort(); });
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kMaxRequestBytes) {
                socket->abort();
            }
            return;
        }
        QString address = QUrl::fromPercentEncoding(socket->readLine(kMaxRequestBytes).trimmed());
        if (!station::withinAddressBound(address)) {
            address.clear(); // the window still comes to the front; nothing is played
        }
        socket->write(kAcknowledgement);
        socket->flush();
        socket->disconnectFromServer();
        emit requested(address);
    });
}

} // namespace orvo::desktop
