// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/file_lock.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QThread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document {

namespace {

constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;
// While the window's thread waits for a lock, it handles its events this often.
constexpr int kEventSliceMs = 10;

bool onTheWindowsThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application != nullptr && QThread::currentThread() == application->thread();
}

// A lock file of ours that others may read or write: any of them could hold it.
void tighten(int fd, const struct stat& info)
{
    if (info.st_uid == ::geteuid() && (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        ::fchmod(fd, kPrivateFile);
    }
}

} // namespace

QString lockBusyText(const QString& fileName)
{
    return u"%1 is in use by another program / %1 正被另一个程序使用"_s.arg(fileName);
}

QString lockRefusedText(const QString& lockName)
{
    return u"%1 is a link or not a plain file; it is not followed / %1 是链接或不是普通文件，不予跟随"_s.arg(lockName);
}

int openLockFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // O_NONBLOCK: a FIFO put in the lock's place must not stall the open; flock() ignores it.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, kPrivateFile);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    tighten(fd, info);
    return fd;
}

LockOutcome lockWithin(int fd, int waitMs)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        return LockOutcome::Locked;
    }
    if (errno != EWOULDBLOCK && errno != EINTR) {
        return LockOutcome::Failed;
    }
    if (waitMs <= 0) {
        return LockOutcome::Busy;
    }
    // The wait itself is a blocking flock() on a thread of its own: the kernel hands the lock to
    // waiters in turn, where retrying now and then would lose every time to a writer that takes
    // it again at once. The thread holds a duplicate of `fd` (the same open file description, so
    // the lock it takes is the caller's) and closes it when flock() returns; once the caller has
    // given up and closed `fd`, that close lets go of a lock taken too late.
    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        std::optional<bool> locked;
    };
    const auto wait = std::make_shared<Wait>();
    const int waitFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (waitFd < 0) {
        return LockOutcome::Busy;
    }
    try {
        std::thread([wait, waitFd] {
            int rc = 0;
            do {
                rc = ::flock(waitFd, LOCK_EX);
            } while (rc != 0 && errno == EINTR);
            ::close(waitFd);
            const std::lock_guard<std::mutex> guard(wait->mutex);
            wait->locked = rc == 0;
            wait->done.notify_all();
        }).detach();
    } catch (const std::system_error&) {
        ::close(waitFd);
        return LockOutcome::Busy;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    const auto ended = [&wait] { return wait->locked.has_value(); };
    std::unique_lock<std::mutex> guard(wait->mutex);
    if (onTheWindowsThread()) {
        // Saves run on the window's thread: while another program holds the lock, the window
        // goes on painting and answering (MPRIS, timers, a later start's hand-over) rather than
        // freezing for the whole wait. What the user types or clicks waits until the save is
        // over, so the dialog that saves is not used meanwhile.
        while (!ended() && std::chrono::steady_clock::now() < deadline) {
            guard.unlock();
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, kEventSliceMs);
            guard.lock();
            wait->done.wait_for(guard, std::chrono::milliseconds(kEventSliceMs), ended);
        }
    } else {
        wait->done.wait_until(guard, deadline, ended);
    }
    if (!ended()) {
        return LockOutcome::Busy;
    }
    return *wait->locked ? LockOutcome::Locked : LockOutcome::Failed;
}

void tightenLockFile(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return;
    }
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        tighten(fd, info);
    }
    ::close(fd);
}

QString FileLock::lockFileName(const QString& fileName)
{
    return fileName + u".lock"_s;
}

FileLock::FileLock(const QString& fileName, int waitMs)
{
    const QString lockName = lockFileName(fileName);
    // flock() belongs to the open file description, so two opens in one process exclude each
    // other as two processes do.
    m_fd = openLockFile(lockName);
    if (m_fd < 0) {
        if (errno == ELOOP || errno == EINVAL) {
            // Whoever put it there wants the open to land elsewhere.
            m_refusal = {false, lockRefusedText(lockName)};
        }
        return;
    }
    const LockOutcome outcome = lockWithin(m_fd, waitMs);
    if (outcome != LockOutcome::Locked) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (outcome == LockOutcome::Busy) {
        m_refusal = {false, lockBusyText(fileName)};
    }
}

FileLock::~FileLock()
{
    if (m_fd >= 0) {
        ::close(m_fd); // releases the lock
    }
}

} // namespace orvo::document
