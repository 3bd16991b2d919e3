// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overtime/overtime_file.h"

#include "document/file_lock.h"
#include "document/foreign_file.h"
#include "document/markup.h"
#include "document/program_files.h"

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvo::overtime {

namespace {

using document::kNewFileDeclaration;
using document::kRootTag;
using document::Markup;

const QString kListTag = u"Playlist1"_s;
const QString kStationTag = u"Station"_s;
const QString kNameAttr = u"Name"_s;
const QString kIconAttr = u"Icon"_s;
const QString kDetailAttr = u"Detail"_s;
// The directory's identity of the station, only where it is known: after `Detail`, so a
// station without one is written exactly as before; the readers take `Name` and the text.
const QString kUuidAttr = u"StationUuid"_s;

// The writers' document, ready for the rows: a missing or 0-byte file starts as the skeleton
// (declaration, `OrvoRadio`, an empty `Playlist1`); a root without a list element gets one;
// a file whose top-level element is another is copied aside and replaced by the skeleton.
// Anything else in the file is walked as it loaded.
struct WritableList {
    std::unique_ptr<Markup> doc = std::make_unique<Markup>();
    QString backupName; // the copy of a foreign file, told once the new file is saved
};

void startSkeleton(Markup& doc)
{
    if (doc.doc().isEmpty()) {
        doc.setDoc(kNewFileDeclaration);
    }
    doc.resetPos();
    doc.addElem(kRootTag);
    doc.resetPos();
}

bool hasListElement(Markup& doc)
{
    bool found = false;
    doc.resetPos();
    while (!found && doc.findElem(kRootTag)) {
        doc.intoElem();
        found = doc.findElem(kListTag);
        doc.outOfElem();
    }
    doc.resetPos();
    return found;
}

// Inside the first root, after its last child.
void addListElement(Markup& doc)
{
    doc.resetPos();
    doc.findElem(kRootTag);
    doc.intoElem();
    while (doc.findElem()) {
    }
    doc.addElem(kListTag);
    doc.outOfElem();
    doc.resetPos();
}

SaveResult openForWriting(WritableList& list, const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    Markup& loaded = *list.doc;
    loaded.load(file);
    loaded.resetPos();
    const bool anyElement = loaded.findElem();
    loaded.resetPos();
    const bool hasRoot = loaded.findElem(kRootTag);
    loaded.resetPos();
    if (anyElement && !hasRoot) {
        document::BackupCopy backup = document::keepBackupCopy(fileName);
        if (!backup.result) {
            return backup.result;
        }
        list.backupName = backup.name;
        // A new document: the loaded one may still owe a copy of an ill-formed original.
        list.doc = std::make_unique<Markup>();
    }
    Markup& doc = *list.doc;
    if (!hasRoot) {
        startSkeleton(doc);
    }
    if (!hasListElement(doc)) {
        addListElement(doc);
    }
    return SaveResult{true, {}};
}

SaveResult saveAndTell(const WritableList& list, const QString& fileName, const Notify& notify)
{
    // An ill-formed file is copied aside by the save itself, and the user told of it too.
    SaveResult saved = document::saveTellingBackup(*list.doc, fileName, notify);
    if (saved && !list.backupName.isEmpty() && notify) {
        notify(document::foreignFileKeptText(fileName, list.backupName));
    }
    return saved;
}

// Calls `edit` inside every `Playlist1` of every `OrvoRadio` root.
template <typename Edit> void forEachWritableList(Markup& doc, const Edit& edit)
{
    while (doc.findElem(kRootTag)) {
        doc.intoElem();
        while (doc.findElem(kListTag)) {
            doc.intoElem();
            edit();
            doc.outOfElem();
        }
        doc.outOfElem();
    }
}

// True when the current `Station` holds what ReplaceOverTimeStations() writes for `station`.
bool isWrittenAs(Markup& doc, const Station& station)
{
    return doc.attrib(kNameAttr) == station.name && doc.data() == station.address && doc.attrib(kIconAttr).isEmpty() &&
           doc.attrib(kDetailAttr).isEmpty() && doc.attrib(kUuidAttr) == station.stationUuid;
}

// A new `Station` after the current element, as every writer here makes it.
void addStation(Markup& doc, const Station& station)
{
    doc.addElem(kStationTag, station.address);
    doc.setAttrib(kNameAttr, station.name);
    doc.setAttrib(kIconAttr, QString());
    doc.setAttrib(kDetailAttr, QString());
    if (!station.stationUuid.isEmpty()) {
        doc.setAttrib(kUuidAttr, station.stationUuid);
    }
}

// Removes the `Station` elements after the current element.
void removeStations(Markup& doc)
{
    while (doc.findElem(kStationTag)) {
        doc.removeElem();
    }
}

} // namespace

OverTimeAddresses ReadOverTimeAddresses(const document::DocumentFile& file)
{
    Markup doc;
    // A file that does not load still walks as whatever could be parsed.
    doc.load(file);
    OverTimeAddresses found;
    while (doc.findElem(kRootTag)) {
        doc.intoElem();
        while (doc.findElem()) {
            ++found.listElementCount;
            while (doc.findChildElem()) {
                found.addresses.append(doc.childData());
                found.names.append(doc.childAttrib(kNameAttr));
            }
        }
        doc.outOfElem();
    }
    return found;
}

QList<Station> ReadOverTimeStations(const document::DocumentFile& file)
{
    Markup doc;
    doc.load(file);
    QList<Station> stations;
    while (doc.findElem(kRootTag)) {
        doc.intoElem();
        while (doc.findElem()) {
            while (doc.findChildElem(kStationTag)) {
                stations.append(Station{doc.childAttrib(kNameAttr), doc.childData(), doc.childAttrib(kUuidAttr)});
            }
        }
        doc.outOfElem();
    }
    return stations;
}

SaveResult ClearOverTimeStations(const Notify& notify, const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    const document::FileLock lock(fileName);
    if (!lock.mayWrite()) {
        return lock.refusal();
    }
    WritableList list;
    if (SaveResult ready = openForWriting(list, file); !ready) {
        return ready;
    }
    Markup& doc = *list.doc;
    forEachWritableList(doc, [&doc] { removeStations(doc); });
    return saveAndTell(list, fileName, notify);
}

// One pass rather than a clear followed by a second load: the file is written once, so a
// failed save leaves it exactly as it was.
SaveResult ReplaceOverTimeStations(const Notify& notify, const QList<Station>& stations,
                                   const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    const document::FileLock lock(fileName);
    if (!lock.mayWrite()) {
        return lock.refusal();
    }
    WritableList list;
    if (SaveResult ready = openForWriting(list, file); !ready) {
        return ready;
    }
    Markup& doc = *list.doc;
    forEachWritableList(doc, [&doc, &stations] {
        // The stations that begin the list unchanged stay as they are written, character
        // references and all; from the first change on, the rows are written anew.
        qsizetype kept = 0;
        while (kept < stations.size() && doc.findElem(kStationTag) && isWrittenAs(doc, stations[kept])) {
            ++kept;
        }
        doc.resetPos();
        for (qsizetype skipped = 0; skipped < kept && doc.findElem(kStationTag); ++skipped) {
        }
        removeStations(doc);
        // New stations go after the list element's last child, other children included.
        doc.resetPos();
        while (doc.findElem()) {
        }
        for (const Station& station : stations.mid(kept)) {
            addStation(doc, station);
        }
    });
    return saveAndTell(list, fileName, notify);
}

SaveResult AppendOverTimeStation(const Notify& notify, const Station& station, const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    const document::FileLock lock(fileName);
    WritableList list;
    if (SaveResult ready = openForWriting(list, file); !ready) {
        return ready;
    }
    Markup& doc = *list.doc;
    forEachWritableList(doc, [&doc, &station] {
        // After the last child of the list element, whatever it is.
        doc.resetPos();
        while (doc.findElem()) {
        }
        addStation(doc, station);
    });
    return saveAndTell(list, fileName, notify);
}

AddressUpdate UpdateOverTimeAddress(const QString& stationUuid, const QString& address,
                                    const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    AddressUpdate update{SaveResult{true, {}}, 0};
    if (stationUuid.isEmpty()) {
        return update;
    }
    const document::FileLock lock(fileName);
    if (!lock.mayWrite()) {
        update.saved = lock.refusal();
        return update;
    }
    Markup doc;
    if (!doc.load(file)) {
        return update;
    }
    while (doc.findElem(kRootTag)) {
        doc.intoElem();
        while (doc.findElem()) {
            doc.intoElem();
            while (doc.findElem(kStationTag)) {
                if (doc.attrib(kUuidAttr) == stationUuid && doc.data() != address) {
                    doc.setData(address);
                    ++update.changed;
                }
            }
            doc.outOfElem();
        }
        doc.outOfElem();
    }
    if (update.changed > 0) {
        update.saved = doc.save(fileName);
    }
    return update;
}

} // namespace orvo::overtime
