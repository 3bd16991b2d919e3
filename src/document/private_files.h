// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/save_result.h"

#include <QByteArray>
#include <QString>

#include <optional>

// The program's files live in folders of the user's alone, and nothing it writes goes through a
// link: another local user who can put a link or a file in one of its folders could otherwise
// have the program write the user's own files over (`Favorites.xml` a link to `~/.bashrc`), or
// read what it writes.
namespace orvo::document {

inline constexpr unsigned kPrivateFileMode = 0600;
inline constexpr unsigned kPrivateFolderMode = 0700;

// What to do with a folder of the user's own that others may read (an older version made the
// data folder 0755): tighten it to 0700, or leave it readable (a music folder the user shares).
enum class OthersMayRead { Tighten, Leave };

// Nullopt when `folder` (an existing folder, or a link of the user's own to one) is the user's,
// no other user can write it, and none of the folders above it lets another user replace it
// (writable by others without the sticky bit, or another user's). Otherwise the bilingual text
// that names the folder and what to do. A missing folder passes: the caller makes it 0700.
std::optional<QString> unsafeFolderProblem(const QString& folder, OthersMayRead othersMayRead);

// Writes `bytes` to `fileName` atomically (a temporary file beside it, then a rename), mode
// 0600. A link or anything but a plain file in its place is refused, never followed. A failure
// says why in both languages (writeFailureReason()).
SaveResult writePrivateFile(const QString& fileName, const QByteArray& bytes);

// Copies the plain file `from` (not followed when it is a link) to the new file `to`, mode 0600;
// `to` is never replaced.
SaveResult copyPrivately(const QString& from, const QString& to);

// Opens the plain file `fileName` for reading without following a link: -1 with errno set
// otherwise (ELOOP for a link, EINVAL for a FIFO, a device or a folder).
int openPlainFileForReading(const QString& fileName);

// Why writing `path` failed, as the user needs to hear it: a full disk says so and where, a
// read-only disk says so, a link says it was not followed. Both languages, one line.
QString writeFailureReason(int errorNumber, const QString& path);

} // namespace orvo::document
