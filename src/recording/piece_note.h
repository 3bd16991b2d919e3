// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/stream_kind.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <optional>

namespace orvo::recording {

// What a piece under way will be named after, kept beside its temporary file: a copy that is
// killed (kill -9, a power cut) cannot end its piece, and the next start names it from this.
struct PieceNote {
    StreamKind kind = StreamKind::Unknown;
    QString station;
    QDateTime startedAt;
    QString title;

    QByteArray toBytes() const;
    // Nullopt for a note that is not one (cut short, another program's file).
    static std::optional<PieceNote> fromBytes(const QByteArray& bytes);
};

// The note of the temporary file `temporary` (".recording-XXXXXX.part" → ".recording-XXXXXX.info").
QString pieceNoteName(const QString& temporary);

// A note is a few lines; anything larger is not one.
inline constexpr qint64 kMaxPieceNoteBytes = 4096;

} // namespace orvo::recording
