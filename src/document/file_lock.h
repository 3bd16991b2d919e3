// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/save_result.h"

#include <QString>

namespace orvo::document {

// How long a save waits for a lock that another program holds before it gives up. The saves run
// on the window's thread, which goes on handling its events (painting, MPRIS) while it waits, but
// not what the user types; what the user entered stays in the open dialog and can be saved again.
inline constexpr int kLockWaitMs = 2000;

// Holds an advisory lock on `<file>.lock` beside a file for as long as it lives, so that a
// read-modify-save of that file in this or another copy of the program never interleaves with
// another: each waits until the one before has saved, but never longer than `waitMs`. The lock
// file stays behind (removing it would let two writers lock two different files of the same
// name). Where no lock file can be made (a read-only folder), the writer goes on unlocked: its
// save fails there anyway. A lock file that is a link or not a plain file is never followed and
// the save is refused, as it is when the lock stays taken.
class FileLock final {
public:
    explicit FileLock(const QString& fileName, int waitMs = kLockWaitMs);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_fd >= 0; }
    // False when the lock is held elsewhere or refused: the caller must not write, and returns
    // refusal() (its bilingual text names the file) through its SaveResult.
    bool mayWrite() const { return m_refusal.ok; }
    const SaveResult& refusal() const { return m_refusal; }

    static QString lockFileName(const QString& fileName);

private:
    int m_fd = -1;
    SaveResult m_refusal{true, {}};
};

// Opens (creating it 0600 when missing) the lock file `path` for reading and writing without
// following a link, and tightens a lock file of this user that others may read to 0600. -1
// with errno set when it cannot: ELOOP for a link, EINVAL for something other than a plain file.
int openLockFile(const QString& path);

// Waits up to `waitMs` for an exclusive flock() on `fd`, so that a holder that never lets go
// cannot stall the caller; with `waitMs` 0 it only tries. Failed: the file system takes no
// locks at all. After Busy the caller must close `fd` (a lock taken too late then goes too).
enum class LockOutcome { Locked, Busy, Failed };
LockOutcome lockWithin(int fd, int waitMs);

// Gives an existing lock file of this user mode 0600 (older versions made them readable by
// everyone, which let any local user hold them). Nothing happens to a missing file, a link or
// another user's file.
void tightenLockFile(const QString& path);

// "<file> is in use by another program / <file> 正被另一个程序使用".
QString lockBusyText(const QString& fileName);
// Why the lock file `lockName` was not opened when openLockFile() gave ELOOP or EINVAL.
QString lockRefusedText(const QString& lockName);

} // namespace orvo::document
