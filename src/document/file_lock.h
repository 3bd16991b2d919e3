// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvo::settings {

// Holds an advisory lock on `<file>.lock` beside a file for as long as it lives, so that a
// read-modify-save of that file in this or another copy of the program never interleaves with
// another: each waits until the one before has saved. The lock file stays behind (removing it
// would let two writers lock two different files of the same name). Where no lock file can be
// made (a read-only folder), the writer goes on unlocked: its save fails there anyway.
class FileLock final {
public:
    explicit FileLock(const QString& fileName);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool locked() const { return m_fd >= 0; }
    static QString lockFileName(const QString& fileName);

private:
    int m_fd = -1;
};

} // namespace orvo::settings
