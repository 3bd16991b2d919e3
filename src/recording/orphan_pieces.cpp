// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/orphan_pieces.h"

#include "document/private_files.h"
#include "recording/piece_note.h"
#include "recording/recording_files.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace orvo::recording {
namespace {

// Enough of a piece's start to tell its kind by, past the room an MP3 or AAC piece keeps for
// its tag.
constexpr qint64 kHeadBytes = 8192;
constexpr qsizetype kTagRoomOfOlderParts = 2048;

QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

std::optional<PieceNote> readNote(const QString& part)
{
    const int fd = document::openPlainFileForReading(pieceNoteName(part));
    if (fd < 0) {
        return std::nullopt;
    }
    QByteArray bytes(kMaxPieceNoteBytes, '\0');
    const ssize_t got = ::read(fd, bytes.data(), static_cast<size_t>(bytes.size()));
    ::close(fd);
    if (got <= 0) {
        return std::nullopt;
    }
    bytes.truncate(got);
    return PieceNote::fromBytes(bytes);
}

// An older version left no note: the kind is told by the bytes, the start by the file's time.
PieceNote guessedNote(int fd, const struct stat& info)
{
    PieceNote note;
    note.startedAt = QDateTime::fromSecsSinceEpoch(info.st_mtim.tv_sec);
    QByteArray head(kHeadBytes, '\0');
    const ssize_t got = ::pread(fd, head.data(), static_cast<size_t>(head.size()), 0);
    head.truncate(std::max<ssize_t>(got, 0));
    const bool room =
        head.size() > kTagRoomOfOlderParts && head.first(kTagRoomOfOlderParts).count('\0') == kTagRoomOfOlderParts;
    note.kind = detectStreamKind({}, room ? QByteArrayView(head).sliced(kTagRoomOfOlderParts) : QByteArrayView(head));
    if (room != takesId3Tags(note.kind)) {
        note.kind = StreamKind::Unknown;
    }
    return note;
}

} // namespace

QStringList recoverOrphanedPieces(const QString& folder, const QDateTime& before)
{
    const QString incomplete = folder + u'/' + QString::fromLatin1(kIncompleteFolder);
    if (!QFileInfo(incomplete).isDir() ||
        document::unsafeFolderProblem(folder, document::OthersMayRead::Leave).has_value() ||
        document::unsafeFolderProblem(incomplete, document::OthersMayRead::Leave).has_value()) {
        return {};
    }
    QStringList made;
    const QStringList parts =
        QDir(incomplete).entryList({u".recording-*.part"_s}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : parts) {
        const QString part = incomplete + u'/' + name;
        const int fd = ::open(local(part).constData(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        struct stat held {};
        struct stat named {};
        // A running copy holds its piece locked; the name must still be this file once the
        // lock is ours (another start may have taken it over meanwhile).
        const bool orphan = ::fstat(fd, &held) == 0 && S_ISREG(held.st_mode) && held.st_uid == ::geteuid() &&
                            QDateTime::fromSecsSinceEpoch(held.st_mtim.tv_sec) < before &&
                            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::lstat(local(part).constData(), &named) == 0 &&
                            named.st_ino == held.st_ino && named.st_dev == held.st_dev;
        if (!orphan) {
            ::close(fd);
            continue;
        }
        const PieceNote note = readNote(part).value_or(guessedNote(fd, held));
        if (!isRecordable(note.kind)) {
            ::close(fd);
            continue;
        }
        PieceWriter writer(folder, note.station, note.kind);
        writer.endOrphan(fd, part, note.title, note.startedAt.isValid() ? note.startedAt : before);
        made += writer.files();
    }
    return made;
}

} // namespace orvo::recording
