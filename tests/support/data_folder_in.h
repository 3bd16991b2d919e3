// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/data_folder.h"

#include <QDir>
#include <QString>

namespace orvo::test {

// The places of a test's files, all inside `folder` (a test's temporary folder), so that no test
// reaches the user's cache or music folder. Old files read as on an English system.
inline document::DataFolder dataFolderIn(const QString& folder)
{
    return document::DataFolder(folder, QDir(folder).filePath(QStringLiteral("cache")),
                                QDir(folder).filePath(QStringLiteral("recordings")), 0);
}

} // namespace orvo::test
