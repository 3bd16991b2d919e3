// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/save_result.h"

#include <QString>

#include <functional>

namespace orvo::document {

// Receives a message for the user as it arises; the dialogs show it in a message box.
using Notify = std::function<void(const QString& text)>;

// A well-formed file has one top-level element, so a file whose top-level element is not
// `OrvoRadio` cannot take the program's root beside it. Its writers copy it aside and write a
// new file holding what the user confirmed; once that is saved, the user is told where the old
// file went, with foreignFileKeptText().
struct BackupCopy {
    SaveResult result;
    QString name; // the copy's path, when result is ok
};
BackupCopy keepBackupCopy(const QString& fileName);

// Shown the same in every system language, so it carries both.
QString foreignFileKeptText(const QString& fileName, const QString& backupName);

class Markup;

// Saves `doc` to `fileName`. A file that did not load cleanly (cut short, bytes that do not
// decode) is copied aside by the save before it is written over (SaveResult::backup); the user
// is then told where the old file went, with the same text as for a foreign one.
SaveResult saveTellingBackup(const Markup& doc, const QString& fileName, const Notify& notify);

} // namespace orvo::document
