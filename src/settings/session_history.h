// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/document_file.h"
#include "document/save_result.h"

#include <QList>
#include <QString>
#include <QThreadPool>

namespace orvo::settings {

// How many stations the History submenu keeps.
inline constexpr int kHistoryLength = 30;

// One `Session` entry of Config.xml: the title the History submenu shows and, in an attribute
// of its own, the address it plays. Older files hold entries with a title alone.
struct SessionEntry {
    QString title;
    QString address; // empty: an entry without one
    friend bool operator==(const SessionEntry&, const SessionEntry&) = default;
};

// The `Session` children of the first top-level element, in document order; none when the
// file does not load.
QList<SessionEntry> readSessions(const document::DocumentFile& file);

// `entry` becomes the first `Session` entry: an entry of the same address (or, for one
// without an address, of the same title) goes from where it was, and the oldest beyond
// kHistoryLength go. Everything else in the file stays as it was (the General switches are the
// settings dialog's). A missing or empty file is made with an `OrvoRadio` root; a file that
// does not load whole is left alone (its backup is the settings dialog's business, and a
// station played is not worth a copy of the user's file). Holds the file's lock from reading
// to saving.
document::SaveResult recordSession(const document::DocumentFile& file, const SessionEntry& entry);

// Records each station played in the History of `file`, one save after the other, on a thread
// of its own: a large Config.xml never holds up the window.
class SessionHistory final {
public:
    explicit SessionHistory(document::DocumentFile file);
    // Waits for the saves under way.
    ~SessionHistory();
    SessionHistory(const SessionHistory&) = delete;
    SessionHistory& operator=(const SessionHistory&) = delete;

    // An entry with an empty address is not recorded.
    void record(const SessionEntry& entry);
    // Until every record() so far is saved (tests, and the end of the program).
    void waitForSaves();

private:
    document::DocumentFile m_file;
    QThreadPool m_saver;
};

} // namespace orvo::settings
