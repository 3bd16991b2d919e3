// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/private_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document {
namespace {

constexpr mode_t kOthersAny = S_IRWXG | S_IRWXO;
constexpr size_t kCopyBlock = 64 * 1024;
// Random temporary names tried before a save gives up (each taken one means another writer).
constexpr int kNameAttempts = 16;

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

QString folderOf(const QString& path)
{
    return QFileInfo(path).absolutePath();
}

bool writeAll(int fd, const char* data, qsizetype size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

SaveResult failed(int errorNumber, const QString& path)
{
    return {false, writeFailureReason(errorNumber, path)};
}

QString notYoursText(const QString& folder)
{
    return u"%1 belongs to another user, so it is not used: choose a folder of your own / "
           u"%1 属于其他用户，不予使用：请选择您自己的文件夹"_s.arg(folder);
}

QString writableByOthersText(const QString& folder)
{
    return u"%1 can be written by other users, so it is not used: make it yours alone (chmod 700 \"%1\") or choose "
           u"another folder / 其他用户可以写入 %1，不予使用：请将其设为仅您可用（chmod 700 \"%1\"）或选择其他文件夹"_s
               .arg(folder);
}

QString replaceableText(const QString& folder, const QString& parent)
{
    return u"%1 lies in %2, where other users can replace it, so it is not used: choose a folder outside %2 / "
           u"%1 位于 %2 中，其他用户可以替换它，不予使用：请选择 %2 以外的文件夹"_s.arg(folder, parent);
}

QString notAFolderText(const QString& folder)
{
    return u"%1 is not a folder / %1 不是文件夹"_s.arg(folder);
}

// Where each user has a group of their own (Debian's user private groups, with umask 002 in
// some setups), a folder the group may write is still the user's alone: the group is the
// user's own when it bears the user's name and has no other members.
bool isTheUsersOwnGroup(gid_t group)
{
    const passwd* user = ::getpwuid(::geteuid());
    const struct group* entry = ::getgrgid(group);
    return user != nullptr && entry != nullptr && user->pw_gid == group && user->pw_name != nullptr &&
           entry->gr_name != nullptr && std::strcmp(user->pw_name, entry->gr_name) == 0 &&
           (entry->gr_mem == nullptr || entry->gr_mem[0] == nullptr ||
            (std::strcmp(entry->gr_mem[0], user->pw_name) == 0 && entry->gr_mem[1] == nullptr));
}

// Whether another user may write the folder `info` describes.
bool othersMayWrite(const struct stat& info)
{
    return (info.st_mode & S_IWOTH) != 0 || ((info.st_mode & S_IWGRP) != 0 && !isTheUsersOwnGroup(info.st_gid));
}

// A folder above ours lets another user put something else in our folder's place when they
// may write it and it has no sticky bit (which keeps /tmp's entries their owners'), or when it
// is theirs. The system's own (root's) folders are trusted.
bool othersMayReplaceEntries(const struct stat& info)
{
    const bool othersOwn = info.st_uid != ::geteuid() && info.st_uid != 0;
    return othersOwn || (othersMayWrite(info) && (info.st_mode & S_ISVTX) == 0);
}

// Where the file system makes no unnamed files: a temporary name from the start.
SaveResult writeThroughNamedTemporary(const QByteArray& targetName, const QByteArray& bytes)
{
    const QString target = QFile::decodeName(targetName);
    QByteArray temporary = targetName + ".XXXXXX";
    // mkostemp makes the file 0600 and never opens one that is there (nor a link).
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failed(errno, target);
    }
    int errorNumber = 0;
    if (!writeAll(fd, bytes.constData(), bytes.size()) || ::fsync(fd) != 0) {
        errorNumber = errno;
    }
    if (::close(fd) != 0 && errorNumber == 0) {
        errorNumber = errno;
    }
    if (errorNumber == 0 && ::rename(temporary.constData(), targetName.constData()) != 0) {
        errorNumber = errno;
    }
    if (errorNumber != 0) {
        ::unlink(temporary.constData());
        return failed(errorNumber, target);
    }
    return {true, {}};
}

} // namespace

QString writeFailureReason(int errorNumber, const QString& path)
{
    const QString folder = QDir::toNativeSeparators(folderOf(path));
    switch (errorNumber) {
    case ENOSPC:
    case EDQUOT:
    case EFBIG:
        return u"The disk is full: there is no room left for %1 in %2 / 磁盘已满：%2 中没有空间保存 %1"_s.arg(
            QFileInfo(path).fileName(), folder);
    case EROFS:
        return u"%1 is on a read-only disk / %1 位于只读磁盘上"_s.arg(folder);
    case EACCES:
    case EPERM:
        return u"The folder %1 cannot be written (no permission) / 无法写入文件夹 %1（没有权限）"_s.arg(folder);
    case ELOOP:
        return u"%1 is a link; it is not followed / %1 是链接，不予跟随"_s.arg(path);
    case EINVAL:
    case EISDIR:
        return u"%1 is not a plain file / %1 不是普通文件"_s.arg(path);
    case ENOENT:
    case ENOTDIR:
        return u"The folder %1 does not exist / 文件夹 %1 不存在"_s.arg(folder);
    case EIO:
        return u"The disk reported an error while %1 was written / 写入 %1 时磁盘出错"_s.arg(path);
    default:
        return u"%1: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(errorNumber)));
    }
}

std::optional<QString> unsafeFolderProblem(const QString& folder, OthersMayRead othersMayRead)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    struct stat info {};
    if (::lstat(local(path).constData(), &info) != 0) {
        return std::nullopt;
    }
    if (S_ISLNK(info.st_mode)) {
        // A link the user made (a data folder kept on another disk) stands for its target;
        // one another user made is theirs to point anywhere.
        if (info.st_uid != ::geteuid()) {
            return notYoursText(path);
        }
        if (::stat(local(path).constData(), &info) != 0) {
            return std::nullopt;
        }
    }
    if (!S_ISDIR(info.st_mode)) {
        return notAFolderText(path);
    }
    if (info.st_uid != ::geteuid()) {
        return notYoursText(path);
    }
    if (othersMayWrite(info)) {
        return writableByOthersText(path);
    }
    for (QString parent = path; parent != u"/"_s;) {
        parent = QFileInfo(parent).path();
        struct stat above {};
        if (::stat(local(parent).constData(), &above) == 0 && othersMayReplaceEntries(above)) {
            return replaceableText(path, parent);
        }
    }
    if ((info.st_mode & kOthersAny) != 0 && othersMayRead == OthersMayRead::Tighten) {
        ::chmod(local(path).constData(), kPrivateFolderMode);
    }
    return std::nullopt;
}

int openPlainFileForReading(const QString& fileName)
{
    // O_NONBLOCK: a FIFO in a file's place must not stall the open.
    const int fd = ::open(local(fileName).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return -1;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

SaveResult writePrivateFile(const QString& fileName, const QByteArray& bytes)
{
    const QString target = QFileInfo(fileName).absoluteFilePath();
    const QByteArray targetName = local(target);
    struct stat info {};
    const bool exists = ::lstat(targetName.constData(), &info) == 0;
    if (exists && S_ISLNK(info.st_mode)) {
        return failed(ELOOP, target);
    }
    if (exists && !S_ISREG(info.st_mode)) {
        return failed(EINVAL, target);
    }
    // An unnamed file in the folder, named once it is whole: a new file gets its name at once
    // (link() never replaces anything, a link put there meanwhile included), one that replaces
    // another first a temporary name beside it, then rename(), which replaces a link put there
    // meanwhile rather than what it points to.
    const int fd = ::open(local(folderOf(target)).constData(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                          static_cast<mode_t>(kPrivateFileMode));
    if (fd < 0 && (errno == EOPNOTSUPP || errno == EISDIR)) {
        return writeThroughNamedTemporary(targetName, bytes);
    }
    if (fd < 0) {
        return failed(errno, target);
    }
    if (!writeAll(fd, bytes.constData(), bytes.size()) || ::fsync(fd) != 0) {
        const int errorNumber = errno;
        ::close(fd);
        return failed(errorNumber, target);
    }
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    const auto name = [&self](const QByteArray& path) {
        return ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, path.constData(), AT_SYMLINK_FOLLOW) == 0;
    };
    if (!exists && name(targetName)) {
        ::close(fd);
        return {true, {}};
    }
    QByteArray temporary;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        temporary = targetName + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36);
        if (name(temporary)) {
            break;
        }
        if (errno != EEXIST) {
            const int errorNumber = errno;
            ::close(fd);
            return failed(errorNumber, target);
        }
        temporary.clear();
    }
    ::close(fd);
    if (temporary.isEmpty()) {
        return failed(EEXIST, target);
    }
    if (::rename(temporary.constData(), targetName.constData()) != 0) {
        const int errorNumber = errno;
        ::unlink(temporary.constData());
        return failed(errorNumber, target);
    }
    return {true, {}};
}

SaveResult copyPrivately(const QString& from, const QString& to)
{
    const int in = openPlainFileForReading(from);
    if (in < 0) {
        return failed(errno, from);
    }
    const int out = ::open(local(to).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                           static_cast<mode_t>(kPrivateFileMode));
    if (out < 0) {
        const int errorNumber = errno;
        ::close(in);
        return failed(errorNumber, to);
    }
    char buffer[kCopyBlock];
    int errorNumber = 0;
    while (true) {
        const ssize_t got = ::read(in, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            errorNumber = errno;
            break;
        }
        if (got == 0) {
            break;
        }
        if (!writeAll(out, buffer, got)) {
            errorNumber = errno;
            break;
        }
    }
    ::close(in);
    if (errorNumber == 0 && ::fsync(out) != 0) {
        errorNumber = errno;
    }
    if (::close(out) != 0 && errorNumber == 0) {
        errorNumber = errno;
    }
    if (errorNumber != 0) {
        ::unlink(local(to).constData());
        return failed(errorNumber, to);
    }
    return {true, {}};
}

} // namespace orvo::document
