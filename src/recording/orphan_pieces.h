// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

namespace orvo::recording {

// A copy of the program that was killed while recording (kill -9, a power cut, a crash) left
// the song under way as a hidden `incomplete/.recording-*.part`. Each such file of `folder`
// that no running copy holds and that was last written before `before` (a recording that
// begins now is left alone) becomes a visible piece in `incomplete/`, named as any cut piece
// from its note (station, title, start; the time it was last written where an older version
// left no note), with its ID3 room filled or trimmed; one that holds no audio is removed.
// Nothing is done in a folder another user may write. Returns the pieces made.
QStringList recoverOrphanedPieces(const QString& folder, const QDateTime& before);

} // namespace orvo::recording
