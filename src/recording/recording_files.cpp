// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/recording_files.h"

#include "recording/file_names.h"

#include "document/private_files.h"
#include "recording/piece_note.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <taglib/id3v2tag.h>
#include <taglib/textidentificationframe.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace orvo::recording {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr mode_t kFolderMode = 0700;
constexpr mode_t kFileMode = 0600;
constexpr int kMaxNumber = 10000; // " (2)" … beyond this something is wrong with the folder
// Small enough that a full disk shows within seconds, large enough for few system calls.
constexpr qsizetype kWriteBlock = 16 * 1024;
// Left at the start of an MP3 or AAC piece for its tag; a song's title, artist and station fit
// many times over. A larger tag is written before a copy of the audio instead.
constexpr qsizetype kTagRoom = 2048;
constexpr qsizetype kId3HeaderSize = 10;

// A missing folder counts as unwritable: if it is removed during a recording, naming the piece
// fails with ENOENT and the user is pointed to the folder.
WriteError errorKind(int errorNumber)
{
    switch (errorNumber) {
    case ENOSPC:
    case EFBIG:
    case EDQUOT:
        return WriteError::DiskFull;
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOENT:
    case ENOTDIR:
        return WriteError::FolderUnwritable;
    default:
        return WriteError::Failed;
    }
}

// The result must be used within the same expression when its constData() is taken, since the
// temporary array dies at the end of it.
QByteArray local(const QString& path)
{
    return QFile::encodeName(path);
}

// write() may take less than it was given: of 16384 bytes it may store 10000, and the loop then
// offers the other 6384. An interrupted call is repeated. On failure a part of the data may
// already be in the file, and errorNumber is set in that case alone.
bool writeAll(int fd, const char* data, qsizetype size, int& errorNumber)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, static_cast<size_t>(size));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            errorNumber = errno;
            return false;
        }
        data += written;
        size -= written;
    }
    return true;
}

// A rendered ID3v2 tag made exactly `room` bytes long: its frames, then zeros, which ID3v2
// reads as padding. False when the frames do not fit.
bool fitTag(QByteArray& tag, qsizetype room)
{
    constexpr char kFooterFlag = 0x10;
    if (tag.size() < kId3HeaderSize || !tag.startsWith("ID3") || (tag[5] & kFooterFlag) != 0) {
        return false;
    }
    qsizetype used = tag.size();
    while (used > kId3HeaderSize && tag[used - 1] == '\0') {
        --used; // TagLib's own padding
    }
    if (used > room) {
        return false;
    }
    tag.truncate(used);
    tag.append(room - used, '\0');
    const auto size = static_cast<quint32>(room - kId3HeaderSize);
    for (int i = 0; i < 4; ++i) {
        tag[6 + i] = static_cast<char>((size >> (7 * (3 - i))) & 0x7F); // "synchsafe": 7 bits a byte
    }
    return true;
}

// The encoding is named because TagLib otherwise reads a std::string as Latin-1, which would
// garble non-ASCII titles.
TagLib::String tagText(const QString& text)
{
    return TagLib::String(text.toStdString(), TagLib::String::UTF8);
}

void addTextFrame(TagLib::ID3v2::Tag& tag, const char* id, const QString& text)
{
    auto* frame = new TagLib::ID3v2::TextIdentificationFrame(TagLib::ByteVector(id), TagLib::String::UTF8);
    frame->setText(tagText(text));
    tag.addFrame(frame); // the tag owns its frames
}

} // namespace

QString recordingFolder(const std::optional<QString>& configured, const QString& unconfigured)
{
    if (configured && !configured->trimmed().isEmpty()) {
        QString path = configured->trimmed();
        if (path == u"~"_s || path.startsWith(u"~/"_s)) {
            path = QDir::homePath() + path.sliced(1);
        } else if (QDir::isRelativePath(path)) {
            path = QDir::homePath() + u'/' + path;
        }
        return QDir::cleanPath(path);
    }
    return unconfigured;
}

QString defaultRecordingFolder()
{
    return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::MusicLocation) + u"/OrvoRadio2"_s);
}

std::optional<WriteFailure> makeFolder(const QString& path)
{
    const QString clean = QDir::cleanPath(QDir(path).absolutePath());
    QString built;
    for (const QString& part : clean.split(u'/', Qt::SkipEmptyParts)) {
        built += u'/' + part;
        // EEXIST is also what a plain file of that name gives. In the middle of the path the next
        // mkdir() then fails; at its end the isDir() check below catches it.
        if (::mkdir(local(built).constData(), kFolderMode) == 0 || errno == EEXIST) {
            continue;
        }
        // Anything but a full disk is reported as an unwritable folder, including errors
        // errorKind() would call Failed, such as a name that is too long.
        return WriteFailure{
            errorKind(errno) == WriteError::DiskFull ? WriteError::DiskFull : WriteError::FolderUnwritable, built};
    }
    if (!QFileInfo(clean).isDir()) {
        return WriteFailure{WriteError::FolderUnwritable, clean};
    }
    return std::nullopt;
}

// Empty parts and an invalid date add no frame, so players see a missing field and not a blank
// one.
QByteArray id3Tag(const QString& streamTitle, const QString& station, const QDate& date)
{
    TagLib::ID3v2::Tag tag;
    const ArtistAndTitle parts = splitArtistAndTitle(streamTitle);
    if (!parts.title.isEmpty()) {
        tag.setTitle(tagText(parts.title));
    }
    if (!parts.artist.isEmpty()) {
        tag.setArtist(tagText(parts.artist));
    }
    if (!station.isEmpty()) {
        tag.setAlbum(tagText(station));
        addTextFrame(tag, "TRSN", station);
    }
    if (date.isValid()) {
        addTextFrame(tag, "TDRC", date.toString(Qt::ISODate));
    }
    // The bytes are copied out, as the rendered vector ends with this function.
    const TagLib::ByteVector rendered = tag.render();
    return QByteArray(rendered.data(), static_cast<qsizetype>(rendered.size()));
}

PieceWriter::PieceWriter(QString folder, QString station, StreamKind kind, Clock clock)
    : m_folder(std::move(folder)), m_station(std::move(station)), m_kind(kind), m_clock(std::move(clock))
{
}

// A piece that was not ended is lost here, so the owner has to call endPiece() first.
PieceWriter::~PieceWriter()
{
    discardTemporary();
}

std::optional<WriteFailure> PieceWriter::prepare()
{
    for (const QString& path : {m_folder, m_folder + u'/' + QString::fromLatin1(kIncompleteFolder)}) {
        if (auto failure = makeFolder(path)) {
            m_failure = *failure;
            return failure;
        }
        if (::access(local(path).constData(), W_OK | X_OK) != 0) {
            m_failure = {WriteError::FolderUnwritable, path};
            return m_failure;
        }
        // Another user who may write or replace the folder could have the pieces written
        // into a folder of the user's through a link.
        if (document::unsafeFolderProblem(path, document::OthersMayRead::Leave)) {
            m_failure = {WriteError::FolderNotPrivate, path};
            return m_failure;
        }
    }
    return std::nullopt;
}

void PieceWriter::fail(int errorNumber, const QString& path)
{
    // The path has to be stored before discardTemporary() runs: flush() passes m_temporary itself
    // by reference, and that is cleared there. A later error does not replace the first.
    if (m_failure.error == WriteError::None) {
        m_failure = {errorKind(errorNumber), path};
    }
    discardTemporary();
}

void PieceWriter::discardTemporary()
{
    m_pending.clear();
    if (!m_temporary.isEmpty()) {
        ::unlink(local(m_temporary).constData());
        ::unlink(local(pieceNoteName(m_temporary)).constData());
        m_temporary.clear();
    }
    if (m_fd >= 0) {
        ::close(m_fd); // and with it the lock, once the names are gone
        m_fd = -1;
    }
}

void PieceWriter::writeNote()
{
    const PieceNote note{m_kind, m_station, m_startedAt, m_title};
    document::writePrivateFile(pieceNoteName(m_temporary), note.toBytes());
}

void PieceWriter::endOrphan(int fd, const QString& temporary, const QString& title, const QDateTime& startedAt)
{
    discardTemporary();
    struct stat info {};
    const qint64 size = ::fstat(fd, &info) == 0 ? info.st_size : 0;
    m_fd = fd;
    m_temporary = temporary;
    m_title = plainTitle(title);
    m_startedAt = startedAt;
    // What an Ogg piece repeats of the stream's header pages is counted as audio here: the
    // note does not say how long they were, and a piece of headers alone is a few kilobytes.
    m_audioBytes = std::max<qint64>(0, size - (takesId3Tags(m_kind) ? kTagRoom : 0));
    endPiece(false);
    discardTemporary();
}

void PieceWriter::beginPiece()
{
    if (m_failure.error != WriteError::None) {
        return;
    }
    discardTemporary();
    const QString folder = m_folder + u'/' + QString::fromLatin1(kIncompleteFolder);
    QByteArray pattern = local(folder + u"/.recording-XXXXXX.part"_s);
    // mkostemps makes the file 0600 and never opens one that is there.
    m_fd = ::mkostemps(pattern.data(), 5, O_CLOEXEC);
    if (m_fd < 0) {
        fail(errno, folder);
        return;
    }
    m_temporary = QFile::decodeName(pattern);
    // Held while the piece is written: a later start takes over only a piece nobody holds.
    ::flock(m_fd, LOCK_EX | LOCK_NB);
    m_title.clear();
    m_startedAt = m_clock();
    m_audioBytes = 0;
    if (takesId3Tags(m_kind)) {
        m_pending = QByteArray(kTagRoom, '\0'); // the tag's room, filled in when the song ends
    }
    writeNote();
}

void PieceWriter::writePiece(QByteArrayView bytes, bool header)
{
    if (m_fd < 0) {
        return;
    }
    m_pending.append(bytes);
    // Ogg headers are stored but not counted, so a piece of headers alone is still empty to
    // endPiece().
    if (!header) {
        m_audioBytes += bytes.size();
    }
    // With MP3 frames of 417 bytes, 39 frames make 16263 bytes and wait; the 40th brings 16680 and
    // the block is written.
    if (m_pending.size() >= kWriteBlock) {
        flush();
    }
}

bool PieceWriter::flush()
{
    int errorNumber = 0;
    if (!writeAll(m_fd, m_pending.constData(), m_pending.size(), errorNumber)) {
        fail(errorNumber, m_temporary);
        return false;
    }
    m_pending.clear();
    return true;
}

void PieceWriter::titlePiece(const QString& title)
{
    m_title = plainTitle(title);
    if (m_fd >= 0) {
        writeNote();
    }
}

QString PieceWriter::finalPath(const QString& folder, int number) const
{
    return folder + u'/' + fileName(fileStem(m_station, m_title, m_startedAt), number, fileExtension(m_kind));
}

void PieceWriter::endPiece(bool complete)
{
    if (m_fd < 0) {
        return;
    }
    if (m_audioBytes == 0 || (!complete && m_audioBytes < kMinPieceBytes)) {
        discardTemporary();
        return;
    }
    if (!flush()) {
        return;
    }
    const QString folder = complete ? m_folder : m_folder + u'/' + QString::fromLatin1(kIncompleteFolder);
    QByteArray tag = takesId3Tags(m_kind) ? id3Tag(m_title, m_station, m_startedAt.date()) : QByteArray();
    if (!tag.isEmpty() && fitTag(tag, kTagRoom)) {
        // In its room: the file is then named as it is, with no copy of the song.
        int errorNumber = 0;
        if (::lseek(m_fd, 0, SEEK_SET) != 0 || !writeAll(m_fd, tag.constData(), tag.size(), errorNumber)) {
            fail(errorNumber != 0 ? errorNumber : errno, m_temporary);
            return;
        }
        tag.clear();
    }
    for (int number = 1; number <= kMaxNumber; ++number) {
        const QString path = finalPath(folder, number);
        if (tag.isEmpty()) {
            // link() never replaces a file that is there.
            if (::link(local(m_temporary).constData(), local(path).constData()) == 0) {
                m_files.append(path);
                discardTemporary();
                return;
            }
            if (errno == EEXIST) {
                continue;
            }
            fail(errno, path);
            return;
        }
        const int out = ::open(local(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kFileMode);
        if (out < 0) {
            if (errno == EEXIST) {
                continue;
            }
            fail(errno, path);
            return;
        }
        // The tag goes first: the audio follows it, copied from the temporary file past the room.
        int errorNumber = 0;
        bool ok =
            writeAll(out, tag.constData(), tag.size(), errorNumber) && ::lseek(m_fd, kTagRoom, SEEK_SET) == kTagRoom;
        char buffer[64 * 1024];
        while (ok) {
            const ssize_t got = ::read(m_fd, buffer, sizeof buffer);
            if (got < 0 && errno == EINTR) {
                continue;
            }
            if (got <= 0) {
                ok = got == 0;
                errorNumber = got < 0 ? errno : 0;
                break;
            }
            ok = writeAll(out, buffer, got, errorNumber);
        }
        ok = ::close(out) == 0 && ok;
        if (!ok) {
            errorNumber = errorNumber != 0 ? errorNumber : errno;
            ::unlink(local(path).constData()); // half a song is no song
            fail(errorNumber, path);
            return;
        }
        m_files.append(path);
        discardTemporary();
        return;
    }
    fail(EEXIST, folder);
}

} // namespace orvo::recording
