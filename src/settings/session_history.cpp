// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/session_history.h"

#include "document/file_lock.h"
#include "document/markup.h"
#include "document/program_files.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {

using document::FileLock;
using document::Markup;
using document::SaveResult;

namespace {

// Keeps the played stations as `Session` elements, newest first. Recording reads the old entries,
// removes their elements and writes the merged list back where the first one stood, all under the
// file's lock. SessionHistory queues that work on a single background thread, and its destructor
// waits for the queue to empty.
const QString kSessionTag = u"Session"_s;
const QString kTitleAttr = u"title"_s;
const QString kAddressAttr = u"address"_s;

// Addresses decide only when both entries have one; otherwise an old entry with a title alone
// matches a new one of the same title.
bool isSameStation(const SessionEntry& a, const SessionEntry& b)
{
    if (!a.address.isEmpty() && !b.address.isEmpty()) {
        return a.address == b.address;
    }
    return a.title == b.title;
}

} // namespace

QList<SessionEntry> readSessions(const document::DocumentFile& file)
{
    Markup doc;
    if (!doc.load(file) || !doc.findElem()) {
        return {};
    }
    doc.intoElem();
    QList<SessionEntry> entries;
    while (doc.findElem(kSessionTag)) {
        entries.append({doc.attrib(kTitleAttr), doc.attrib(kAddressAttr)});
    }
    return entries;
}

SaveResult recordSession(const document::DocumentFile& file, const SessionEntry& entry)
{
    const FileLock lock(file.path);
    if (!lock.mayWrite()) {
        return lock.refusal();
    }
    Markup doc;
    if (!doc.load(file)) {
        const QFileInfo info(file.path);
        // Loading also fails for a missing or empty file; only those two go on to be built anew.
        if (info.exists() && info.size() > 0) {
            return {false, u"the file does not read whole; History leaves it as it is"_s};
        }
        if (!info.exists()) {
            // Made the user's alone before anything is in it; the save keeps the mode it finds.
            QFile made(file.path);
            // NewOnly fails if the file has appeared since the check above, so its content is not
            // overwritten.
            if (!made.open(QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
                return {false, made.errorString()};
            }
        }
        doc.setDoc(document::kNewFileDeclaration);
        doc.resetPos();
        doc.addElem(document::kRootTag);
        doc.resetPos();
    }
    if (!doc.findElem()) {
        return {false, u"the file has no root element"_s};
    }
    doc.intoElem();

    // Where the entries stand: after the elements that came before the first of them.
    QList<SessionEntry> entries{entry};
    // For children General, Session, Other, Session this ends at 1, as Other follows the first
    // Session. Without a Session it counts every child, and the entry goes last.
    int before = 0;
    bool sessionSeen = false;
    while (doc.findElem()) {
        if (doc.tagName() != kSessionTag) {
            before += sessionSeen ? 0 : 1;
            continue;
        }
        sessionSeen = true;
        const SessionEntry old{doc.attrib(kTitleAttr), doc.attrib(kAddressAttr)};
        // The new entry already fills one place, so at most 29 old ones are kept.
        if (!isSameStation(old, entry) && entries.size() < kHistoryLength) {
            entries.append(old);
        }
    }
    doc.resetPos();
    while (doc.findElem(kSessionTag)) {
        doc.removeElem();
    }
    doc.resetPos();
    // The counted elements all stood before the first Session, so the removal has not shifted
    // them.
    for (int i = 0; i < before; ++i) {
        doc.findElem();
    }
    for (const SessionEntry& kept : entries) {
        doc.addElem(kSessionTag);
        doc.setAttrib(kTitleAttr, kept.title);
        if (!kept.address.isEmpty()) {
            doc.setAttrib(kAddressAttr, kept.address);
        }
    }
    return doc.save(file.path);
}

SessionHistory::SessionHistory(document::DocumentFile file) : m_file(std::move(file))
{
    // One save after the other, in the order the stations were played.
    m_saver.setMaxThreadCount(1);
}

SessionHistory::~SessionHistory()
{
    waitForSaves();
}

void SessionHistory::record(const SessionEntry& entry)
{
    // An address of blanks alone counts as empty; others are stored untrimmed.
    if (entry.address.trimmed().isEmpty()) {
        return;
    }
    // The job holds its own copies of the file and entry, so the caller's entry may go away.
    // record() has returned by the time a save fails, so the error is only logged.
    m_saver.start([file = m_file, entry] {
        if (const SaveResult saved = recordSession(file, entry); !saved) {
            qWarning("History: %s", qUtf8Printable(saved.error));
        }
    });
}

void SessionHistory::waitForSaves()
{
    m_saver.waitForDone();
}

} // namespace orvo::settings
