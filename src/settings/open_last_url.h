// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/document_file.h"
#include "document/save_result.h"

#include <QString>

namespace orvo::settings {

// The settings dialog's "Open Last Url" box: an element of its own in the General group of
// Config.xml, beside the eight switches but not one of them (their readers pass over it), with
// the same value rule ("true" alone is on) and the same single writer, the dialog's OK.
inline const QString kOpenLastUrlKey = QStringLiteral("OpenLastUrl");

// On when the last `OpenLastUrl` element of a General group says exactly "true".
bool readOpenLastUrl(const document::DocumentFile& file);
// Writes "true"/"false" into every `OpenLastUrl` element of every General group, adding one
// ("true") to the first group when there is none; off without an element leaves the file alone. Run after writeGeneral,
// which has made the group. Holds the file's lock from reading to saving.
document::SaveResult writeOpenLastUrl(const document::DocumentFile& file, bool on);

} // namespace orvo::settings
