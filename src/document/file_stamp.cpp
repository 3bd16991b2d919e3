// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/file_stamp.h"

#include <QFile>

#include <sys/stat.h>

#include <ctime>
#include <utility>

namespace orvo::document {
namespace {

// Two writes closer together than the file system's clock can tell apart leave the same
// modification time; a file modified more recently than this is not trusted to be unchanged.
constexpr std::int64_t kSettleNs = 2'000'000'000;

std::int64_t nanoseconds(const timespec& time)
{
    return std::int64_t{time.tv_sec} * 1'000'000'000 + time.tv_nsec;
}

std::int64_t nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

} // namespace

FileChangeCheck::FileChangeCheck(QString fileName)
    : m_fileName(std::move(fileName)), m_encodedName(QFile::encodeName(m_fileName))
{
}

FileChangeCheck::Stamp FileChangeCheck::stampNow() const
{
    struct stat info {};
    if (::stat(m_encodedName.constData(), &info) != 0) {
        return {};
    }
    return {true,
            static_cast<std::uint64_t>(info.st_dev),
            static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::int64_t>(info.st_size),
            nanoseconds(info.st_mtim),
            nanoseconds(info.st_ctim)};
}

bool FileChangeCheck::needsReading()
{
    const Stamp stamp = stampNow();
    if (m_known && m_settled && stamp == m_stamp) {
        return false;
    }
    m_stamp = stamp;
    m_settled = !stamp.exists || nowNs() - stamp.mtimeNs > kSettleNs;
    m_known = true;
    return true;
}

} // namespace orvo::document
