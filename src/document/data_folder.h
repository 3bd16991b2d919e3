// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/document_file.h"

#include <QString>

namespace orvo::document {

// Where the program's files live: the data folder (Config.xml, Favorites.xml, Playlist.xml,
// WebPresets.ini, the lock and the socket of the one running copy), the cache (station icons)
// and the folder recordings go to when Config.xml names none.
//
// Start-up makes it once and hands it to whoever opens a file, which then opens full paths.
// The working folder stays the one the user started in (a relative file named on the command
// line is found there), and no file is opened by a bare name against whatever folder happens
// to be current.
class DataFolder final {
public:
    // `folder`: the data folder, relative to the working folder or absolute; an existing one is
    // named by its canonical path, so that two spellings of it share one running copy.
    // `cacheFolder` and `recordingFolder` likewise become absolute. `ansiLanguageId`: the system
    // language, whose legacy code page reads old files (DocumentFile).
    DataFolder(const QString& folder, const QString& cacheFolder, const QString& recordingFolder, int ansiLanguageId);

    // The data folder's absolute path.
    const QString& path() const { return m_path; }
    // The file `name` (Config.xml, say) in the data folder.
    QString filePath(const QString& name) const;
    // The same, to be read by the XML document in the system's legacy code page.
    DocumentFile file(const QString& name) const;

    // The lock file the running copy holds, and the local socket it listens on.
    QString lockFile() const;
    QString socketFile() const;

    // The station icons' cache: files that may go at any time.
    const QString& cacheFolder() const { return m_cacheFolder; }
    QString faviconFolder() const;

    // Where recordings go when Config.xml names no RecordingFolder.
    const QString& recordingFolder() const { return m_recordingFolder; }

private:
    QString m_path;
    QString m_cacheFolder;
    QString m_recordingFolder;
    int m_ansiLanguageId;
};

} // namespace orvo::document
