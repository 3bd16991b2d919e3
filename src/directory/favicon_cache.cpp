// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/favicon_cache.h"

#include "directory/directory_client.h"
#include "directory/directory_parse.h"
#include "document/private_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

constexpr QFile::Permissions kUserFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

} // namespace

FaviconCache::FaviconCache(DirectoryClient& client, QString folder, QObject* parent)
    : QObject(parent), m_client(client), m_folder(std::move(folder))
{
}

FaviconCache::~FaviconCache() = default;

// The hash gives 64 hexadecimal digits, so slashes or great length in an address never reach the
// file name.
QString FaviconCache::fileOf(const QString& address) const
{
    const QByteArray hash = QCryptographicHash::hash(address.toUtf8(), QCryptographicHash::Sha256).toHex();
    return QDir(m_folder).filePath(QString::fromLatin1(hash));
}

std::optional<QByteArray> FaviconCache::picture(const QString& address)
{
    if (const auto known = m_memory.constFind(address); known != m_memory.cend()) {
        return *known;
    }
    if (!acceptedWebAddress(address)) {
        return std::nullopt;
    }
    // A small local file: read at once. An empty file marks an address that gave no picture.
    // Not through a link: a picture is a file of ours or nothing.
    const int fd = document::openPlainFileForReading(fileOf(address));
    QFile file;
    if (fd >= 0 && file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle) &&
        file.size() <= kMaxFaviconBytes) {
        QByteArray bytes = file.readAll();
        m_memory.insert(address, bytes);
        return bytes;
    }
    if (!m_asked.contains(address)) {
        m_asked.insert(address);
        m_queue.append(address);
        fetchNext();
    }
    return std::nullopt;
}

void FaviconCache::fetchNext()
{
    while (m_running < kFaviconFetches && !m_queue.isEmpty()) {
        // Newest first: rows just painted go before those already scrolled past.
        const QString address = m_queue.takeLast();
        ++m_running;
        m_client.fetch(QUrl(address), kMaxFaviconBytes, this, [this, address](const Body& body) {
            --m_running;
            const QByteArray bytes = body.error ? QByteArray() : body.bytes;
            store(address, bytes);
            // Remembered before the signal, so a listener calling picture() finds it.
            m_memory.insert(address, bytes);
            if (!bytes.isEmpty()) {
                emit fetched(address, bytes);
            }
            fetchNext();
        });
    }
}

void FaviconCache::store(const QString& address, const QByteArray& bytes)
{
    QDir dir(m_folder);
    if (!dir.mkpath(u"."_s)) {
        return;
    }
    QFile::setPermissions(m_folder, kUserFolder);
    // A cache folder that another user may write is left alone: the pictures are only extras.
    if (document::unsafeFolderProblem(m_folder, document::OthersMayRead::Tighten)) {
        return;
    }
    document::writePrivateFile(fileOf(address), bytes);
}

} // namespace orvo::directory
