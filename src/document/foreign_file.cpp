// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/foreign_file.h"

#include "document/markup.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document {

BackupCopy keepBackupCopy(const QString& fileName)
{
    // Named before copying: Markup::keepBackup picks the same first free name. The writers
    // hold the file's lock, so no other copy of the program takes that name meanwhile.
    const QString name = Markup::backupFileName(fileName);
    SaveResult kept = Markup::keepBackup(fileName);
    if (!kept) {
        return {kept, {}};
    }
    return {kept, name};
}

QString foreignFileKeptText(const QString& fileName, const QString& backupName)
{
    const QString file = QFileInfo(fileName).fileName();
    const QString backup = QFileInfo(backupName).fileName();
    return u"%1 did not hold this program's data: it was kept as %2, and a new %1 holds what you confirmed.\n"
           u"%1 不是本程序的数据文件：原文件已保存为 %2，新的 %1 保存了您确认的内容。"_s.arg(file, backup);
}

SaveResult saveTellingBackup(const Markup& doc, const QString& fileName, const Notify& notify)
{
    SaveResult saved = doc.save(fileName);
    if (saved && !saved.backup.isEmpty() && notify) {
        notify(foreignFileKeptText(fileName, saved.backup));
    }
    return saved;
}

} // namespace orvo::document
