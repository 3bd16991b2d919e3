// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstdint>

namespace orvo::document {

// Tells whether a file may have changed since it was last read, by its stamp: identity
// (device, inode), size, modification and change times. For files read on a hot path (a
// repaint, a menu opening) whose content almost never changes.
//
// A file modified in the last moments is read at every check until it has settled, as its
// time stamp may not yet tell two quick writes apart.
class FileChangeCheck final {
public:
    explicit FileChangeCheck(QString fileName);

    // True when the file is to be read (again): at the first call, after forget(), when its
    // stamp differs from the one of the last call that said true, or while it has not settled.
    // The stamp is taken here, before the caller reads: a write that lands during the read
    // changes the stamp again and is read at the next check.
    bool needsReading();
    // True when the file's stamp now differs from the one the last needsReading() took, however
    // recently it was modified: for asking before overwriting a file that someone else may
    // have written since it was read. Every save of ours renames a new file into place, so
    // even two saves within one clock tick differ in identity.
    bool differsFromLastRead() const { return !m_known || stampNow() != m_stamp; }
    // Forgets the stamp, so the next check says the file is to be read.
    void forget() { m_known = false; }
    const QString& fileName() const { return m_fileName; }

private:
    struct Stamp {
        bool exists = false;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t mtimeNs = 0;
        std::int64_t ctimeNs = 0;
        bool operator==(const Stamp&) const = default;
    };
    Stamp stampNow() const;

    QString m_fileName;
    QByteArray m_encodedName;
    Stamp m_stamp;
    bool m_known = false;   // m_stamp describes the file as last read
    bool m_settled = false; // modified long enough ago that a next write changes the stamp
};

} // namespace orvo::document
