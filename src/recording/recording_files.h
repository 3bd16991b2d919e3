// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/piece_cutter.h"
#include "recording/stream_kind.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

namespace orvo::recording {

inline constexpr char kIncompleteFolder[] = "incomplete";
// An incomplete piece with less audio than this (a few frames: a drop or a stop just after a
// change of song) is not kept: players cannot even tell its format from so little. A complete
// song is always kept.
inline constexpr qint64 kMinPieceBytes = 2048;

// The folder recordings go to: `configured` (the RecordingFolder of Config.xml) when it is not
// empty, a leading "~/" meaning the home folder; else `unconfigured`.
QString recordingFolder(const std::optional<QString>& configured, const QString& unconfigured);
// Where recordings go when Config.xml names no folder: "OrvoRadio2" in the user's music folder.
QString defaultRecordingFolder();

// What stops a recording on the file side.
enum class WriteError {
    None,
    DiskFull,         // no space, or over a size limit (quota, RLIMIT_FSIZE)
    FolderUnwritable, // the folder or its "incomplete" subfolder cannot be made or written
    FolderNotPrivate, // another user may write or replace the folder or its "incomplete" subfolder
    Failed,           // any other input/output error
};

struct WriteFailure {
    WriteError error = WriteError::None;
    QString path; // where it happened
};

// Makes `path` and its missing parents, each made one 0700; a folder that is there is left as it
// is. The failure names the folder that could not be made.
std::optional<WriteFailure> makeFolder(const QString& path);

// The ID3v2 tag of a recorded song: title and artist split at the first " - ", the station's
// name (as the radio station name and the album, so players group a station's songs) and the
// date. Rendered by TagLib.
QByteArray id3Tag(const QString& streamTitle, const QString& station, const QDate& date);

// Writes the pieces of a recording as files. Each piece is written as it comes into a hidden
// temporary file in `incomplete/` and, when it ends, gets its name (station, title, the number
// that keeps it from overwriting anything) and goes to the folder when it is a complete song,
// to `incomplete/` when it is not. An MP3 or AAC piece begins with room for its ID3v2 tag, which
// is written into it at the end (the title is known only then). Files are the user's alone (0600).
// While a piece is written its temporary file is locked and a note beside it (`.info`) names
// the station, the kind, the start and the title, so that the piece of a copy that was killed
// can be named at the next start (recoverOrphanedPieces()).
class PieceWriter final : public PieceSink {
public:
    using Clock = std::function<QDateTime()>;
    PieceWriter(QString folder, QString station, StreamKind kind, Clock clock = &QDateTime::currentDateTime);
    ~PieceWriter() override;
    PieceWriter(const PieceWriter&) = delete;
    PieceWriter& operator=(const PieceWriter&) = delete;

    // Makes the folders; the first failure stops everything after it.
    std::optional<WriteFailure> prepare();

    void beginPiece() override;
    void writePiece(QByteArrayView bytes, bool header) override;
    void titlePiece(const QString& title) override;
    void endPiece(bool complete) override;

    // Takes over a piece that a killed copy left: `fd` is its temporary file (held locked),
    // made by a writer of this kind. The piece is then ended as a cut one: named into
    // `incomplete/`, or removed (its note too) when it holds too little audio.
    void endOrphan(int fd, const QString& temporary, const QString& title, const QDateTime& startedAt);

    const WriteFailure& failure() const { return m_failure; }
    // The files made so far, in order.
    const QStringList& files() const { return m_files; }

private:
    void fail(int errorNumber, const QString& path);
    bool flush();
    void discardTemporary();
    void writeNote();
    QString finalPath(const QString& folder, int number) const;

    QString m_folder;
    QString m_station;
    StreamKind m_kind;
    Clock m_clock;
    WriteFailure m_failure;
    QStringList m_files;
    int m_fd = -1;
    QString m_temporary;
    QString m_title;
    QDateTime m_startedAt;
    qint64 m_audioBytes = 0;
    QByteArray m_pending; // written in blocks: one system call every few seconds, not every frame
};

} // namespace orvo::recording
