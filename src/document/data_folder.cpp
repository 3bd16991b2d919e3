// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/data_folder.h"

#include <QDir>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document {

namespace {

// Hidden, so a file manager showing the data folder shows the user's files only.
const QString kLockFileName = u".orvoradio2.lock"_s;
const QString kSocketFileName = u".orvoradio2.socket"_s;
const QString kFaviconFolderName = u"favicons"_s;

QString absoluteFolder(const QString& folder)
{
    // canonicalFilePath() resolves links and ".." but gives an empty string for a path that does
    // not exist, so a folder not yet created falls back to its absolute path, cleaned by text
    // alone: "x/../data" started in /home becomes /home/data.
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

} // namespace

// Relative arguments are resolved against the working folder here, once, so a later change of it
// moves none of the three. Links are resolved for the data folder only.
DataFolder::DataFolder(const QString& folder, const QString& cacheFolder, const QString& recordingFolder,
                       int ansiLanguageId)
    : m_path(absoluteFolder(folder)), m_cacheFolder(QDir::cleanPath(QDir(cacheFolder).absolutePath())),
      m_recordingFolder(QDir::cleanPath(QDir(recordingFolder).absolutePath())), m_ansiLanguageId(ansiLanguageId)
{
}

QString DataFolder::filePath(const QString& name) const
{
    // QDir returns an absolute `name` unchanged, and does not check that the file exists.
    return QDir(m_path).filePath(name);
}

DocumentFile DataFolder::file(const QString& name) const
{
    return {filePath(name), m_ansiLanguageId};
}

QString DataFolder::lockFile() const
{
    return filePath(kLockFileName);
}

QString DataFolder::socketFile() const
{
    return filePath(kSocketFileName);
}

QString DataFolder::faviconFolder() const
{
    return QDir(m_cacheFolder).filePath(kFaviconFolderName);
}

} // namespace orvo::document
