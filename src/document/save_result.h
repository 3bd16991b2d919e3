// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/language.h"

#include <QString>

namespace orvo::document {

// Outcome of writing a file. Callers that can tell the user show saveFailureText().
struct SaveResult {
    bool ok = false;
    QString error; // empty when ok
    // The copy a save kept of an ill-formed file before writing over it (Markup::save); empty
    // when none was made. The writers tell the user where it went, with foreignFileKeptText().
    QString backup{};
    explicit operator bool() const { return ok; }
};

// What the user is told when a save of `fileName` failed; the dialog then stays open so that
// nothing is lost. Shown the same in every system language, so it carries both: "Could not
// save <file> / 无法保存 <file>", then the reason on a line of its own when there is one.
QString saveFailureText(const SaveResult& result, const QString& fileName);

// The settings dialog's own wording of the same failure, in the system's language, with the
// file's absolute path and the reason. Users of the settings dialog know this text, so it
// stays apart from the one above.
QString settingsSaveFailureText(const SaveResult& result, const QString& fileName, resources::Language language);

} // namespace orvo::document
