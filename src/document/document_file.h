// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <utility>

namespace orvo::document {

// A file the XML document reads, with the legacy code page for its bytes that name no encoding
// and are not valid UTF-8, as old files made on Windows are: that of the system language
// `ansiLanguageId` (2052 GB18030, which reads GBK; 1028 Big5; otherwise windows-1252).
// Start-up reads the system language once and the data folder hands it out with each of its
// files (DataFolder::file); a plain path reads as on an English system.
struct DocumentFile {
    DocumentFile() = default;
    DocumentFile(QString filePath, int languageId = 0) : path(std::move(filePath)), ansiLanguageId(languageId) {}

    QString path;
    int ansiLanguageId = 0;
};

} // namespace orvo::document
