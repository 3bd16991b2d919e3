// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/save_result.h"
#include "listening/alarm.h"

#include <QString>

namespace orvo::listening {

// The settings of the listening functions live in a file of their own in the data folder, so
// that Config.xml keeps its one writer (the settings dialog) and its eight switches.
inline constexpr char kListeningFileName[] = "Listening.json";
// "%s" stands for the title, percent-encoded.
inline constexpr char kDefaultWebSearch[] = "https://duckduckgo.com/?q=%s";

struct ListeningSettings {
    bool notifications = true;
    QString webSearch = QString::fromLatin1(kDefaultWebSearch);
    AlarmSettings alarm;
    bool operator==(const ListeningSettings&) const = default;
};

// The settings in `file`; a missing or unreadable file, or a field missing or of the wrong
// kind, gives the default of that field.
ListeningSettings readListeningSettings(const QString& file);
// Whether `file` exists but is not a settings file of ours (not a JSON object, or too large): a
// save would lose what it holds, so it is copied aside first.
bool isForeignListeningFile(const QString& file);
// Writes them at once (temporary file, rename), 0600; a link is refused.
document::SaveResult saveListeningSettings(const QString& file, const ListeningSettings& settings);

// The address that searches the web for `title`: the setting's "%s" replaced by the title,
// percent-encoded. A setting that is not an http(s) address, or has no "%s", gives the
// default's address.
QString webSearchAddress(const QString& setting, const QString& title);

} // namespace orvo::listening
