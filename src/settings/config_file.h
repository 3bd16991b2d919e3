// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/foreign_file.h"
#include "document/markup.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace orvo::settings {

using document::Notify;
using document::SaveResult;

inline const QString kConfigFileName = QStringLiteral("Config.xml");

// The eight switches of the General group. Tag names are compared exactly, case included.
enum class ConfigKey {
    AlwaysOnTop,
    AutoPlayOnStart,
    StartHidden,
    TrayOnClose,
    TrayOnMinimize,
    Enabletheme,
    EnableHotKey,
    EnableTransparent,
};
inline constexpr int kConfigKeyCount = 8;

QString configKeyName(ConfigKey key);
std::optional<ConfigKey> configKeyFromTag(const QString& tag);

// A setting is on only when its element's text is exactly "true".
bool isOnValue(const QString& text);

// Visits every key element of every General group of every OrvoRadio root, in document
// order; a key met twice is visited twice. The visitor returns false to stop the walk.
using GeneralVisitor = std::function<bool(ConfigKey key, bool on)>;
void walkGeneral(const document::DocumentFile& file, const GeneralVisitor& visit);

// The last value met per key (nullopt: the file holds no element for it).
using GeneralValues = std::array<std::optional<bool>, kConfigKeyCount>;
GeneralValues readGeneral(const document::DocumentFile& file);

// True as soon as the walk meets `key` with the text "true".
bool anyOn(const document::DocumentFile& file, ConfigKey key);

// `title` of each `Session` child of the first top-level element; none when the file does
// not load.
QStringList readSessionTitles(const document::DocumentFile& file);

// The text of the first `RecordingFolder` element of a General group: where recordings go.
// nullopt when the file holds none (or does not load). Not one of the eight switches: the
// settings dialog neither shows nor writes it.
std::optional<QString> readRecordingFolder(const document::DocumentFile& file);

// Writes "true"/"false" into every element of every key; a key without an element is added
// to the first General group, and a missing OrvoRadio/General is created, so a checked box
// is never silently dropped. Everything else in the file stays as it was, except that a file
// whose top-level element is not OrvoRadio, which could not take a second one and stay
// well-formed, is kept as a backup copy (Markup::keepBackup) and replaced by a new file; once
// that is saved, `notify` tells which copy holds the old file; so it does for the copy the save
// keeps of an ill-formed file (saveTellingBackup). Holds the file's lock (FileLock) from reading
// to saving, and fails when another program holds it longer than kLockWaitMs.
using GeneralStates = std::array<bool, kConfigKeyCount>;
SaveResult writeGeneral(const document::DocumentFile& file, const GeneralStates& states, const Notify& notify = {});

} // namespace orvo::settings
