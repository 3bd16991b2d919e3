// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/piece_note.h"

#include <QList>

using namespace Qt::Literals::StringLiterals;

namespace orvo::recording {
namespace {

// Writes a piece's note as a few lines of text and reads it back, for recovering a recording whose
// program was killed. The magic line comes first, then kind, start, station and title, and both
// directions rely on this order.
constexpr QByteArrayView kMagic = "OrvoRadio2 piece 1";
constexpr int kLines = 5;

// A line break inside a name would push the later lines out of place, so it becomes a space.
QByteArray oneLine(const QString& text)
{
    QString line = text;
    line.replace(u'\n', u' ').replace(u'\r', u' ');
    return line.toUtf8();
}

} // namespace

QByteArray PieceNote::toBytes() const
{
    QByteArray bytes = kMagic.toByteArray() + '\n';
    bytes += QByteArray::number(static_cast<int>(kind)) + '\n';
    bytes += startedAt.toString(Qt::ISODateWithMs).toLatin1() + '\n';
    bytes += oneLine(station) + '\n';
    bytes += oneLine(title) + '\n';
    // The title is last, so an overlong note loses the title's end first.
    return bytes.left(kMaxPieceNoteBytes);
}

std::optional<PieceNote> PieceNote::fromBytes(const QByteArray& bytes)
{
    const QList<QByteArray> lines = bytes.split('\n');
    if (lines.size() < kLines || lines.at(0) != kMagic) {
        return std::nullopt;
    }
    bool ok = false;
    const int kind = lines.at(1).toInt(&ok);
    if (!ok || kind <= static_cast<int>(StreamKind::Unknown) || kind > static_cast<int>(StreamKind::OggOther)) {
        return std::nullopt;
    }
    PieceNote note;
    note.kind = static_cast<StreamKind>(kind);
    // A date that cannot be parsed does not reject the note; recoverOrphanedPieces() then uses its
    // own `before` time.
    note.startedAt = QDateTime::fromString(QString::fromLatin1(lines.at(2)), Qt::ISODateWithMs);
    note.station = QString::fromUtf8(lines.at(3));
    note.title = QString::fromUtf8(lines.at(4));
    return note;
}

QString pieceNoteName(const QString& temporary)
{
    return (temporary.endsWith(u".part"_s) ? temporary.chopped(5) : temporary) + u".info"_s;
}

} // namespace orvo::recording
