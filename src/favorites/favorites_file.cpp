// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/favorites_file.h"

#include "document/file_lock.h"
#include "document/foreign_file.h"
#include "document/markup.h"
#include "document/private_files.h"
#include "document/program_files.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvo::favorites {

namespace {

using document::kNewFileDeclaration;
using document::kRootTag;
using document::Markup;

const QString kVersionAttr = u"version"_s;
const QString kVersionText = u"Orvo Radio Favorites 2.0"_s;
const QString kStationTag = u"Station"_s;
const QString kTitleAttr = u"title"_s;
const QString kUrlAttr = u"url"_s;
const QString kSourceTag = u"Source"_s;
// The directory's identity of the station, only where it is known: after `url`, so a station
// without one is written exactly as before, and every reader that walks the elements or takes
// `title` passes it over.
const QString kUuidAttr = u"stationuuid"_s;

// Shown the same in every system language.
const QString kLoadFailedText = u"Favorite Configura fail to load!"_s;
const QString kRebuildWithBackupText = u"Rebuilding Favorites Configura! Old file will backup!"_s;
const QString kRebuildNewText = u"Rebuilding Favorites File!"_s;

SaveResult succeeded()
{
    return SaveResult{true, {}};
}

// Copies the file aside rather than moving it: should writing the new file fail, the user
// still finds the old one where it was.
SaveResult keepBackup(const QString& fileName)
{
    const QString backupName = Markup::backupFileName(fileName);
    if (SaveResult copied = document::copyPrivately(fileName, backupName); !copied) {
        return SaveResult{
            false, u"could not keep a backup copy as %1: %2"_s.arg(QFileInfo(backupName).fileName(), copied.error)};
    }
    return succeeded();
}

// A new file's document: the declaration and the empty root with its version.
void startNewFile(Markup& doc)
{
    doc.setDoc(kNewFileDeclaration);
    doc.addElem(kRootTag);
    doc.setAttrib(kVersionAttr, kVersionText);
    doc.resetPos();
}

// The rebuild's messages and backup, leaving `doc` as a new file's document with the empty
// root. Saving is left to the caller so that a station of the same call can go in first.
SaveResult rebuildInto(Markup& doc, const Notify& notify, const QString& fileName)
{
    notify(kLoadFailedText);
    if (QFileInfo::exists(fileName)) {
        notify(kRebuildWithBackupText);
        if (SaveResult backup = keepBackup(fileName); !backup) {
            return backup;
        }
    } else {
        notify(kRebuildNewText);
    }
    startNewFile(doc);
    return succeeded();
}

// Loads `fileName` into `doc`, rebuilding it when it does not load. The rebuilt document is a
// new one: the failed one would have Markup keep a second copy of the same original on save.
SaveResult loadOrRebuild(std::unique_ptr<Markup>& doc, const Notify& notify, const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    doc = std::make_unique<Markup>();
    if (doc->load(file)) {
        return succeeded();
    }
    doc = std::make_unique<Markup>();
    return rebuildInto(*doc, notify, fileName);
}

// Leaves the `OrvoRadio` root of `doc` current. A loaded file whose root is another one is
// another program's: what the user confirmed has no place in it, so it is copied aside (its
// copy's path in `backupName`) and `doc` becomes a new file's document.
SaveResult startOverIfForeign(std::unique_ptr<Markup>& doc, const QString& fileName, QString* backupName)
{
    if (doc->findElem(kRootTag)) {
        return succeeded();
    }
    document::BackupCopy backup = document::keepBackupCopy(fileName);
    if (!backup.result) {
        return backup.result;
    }
    *backupName = backup.name;
    doc = std::make_unique<Markup>();
    startNewFile(*doc);
    doc->findElem(kRootTag);
    return succeeded();
}

// Inside the root: makes its last child current, so the next added element goes to the end
// even when other children follow the stations.
void goToLastChild(Markup& doc)
{
    doc.resetPos();
    while (doc.findElem()) {
    }
}

void addStation(Markup& doc, const Station& station)
{
    doc.addElem(kStationTag);
    doc.setAttrib(kTitleAttr, station.name);
    doc.setAttrib(kUrlAttr, QString());
    if (!station.stationUuid.isEmpty()) {
        doc.setAttrib(kUuidAttr, station.stationUuid);
    }
    doc.addChildElem(kSourceTag, station.address);
}

// True when the current `Station` element is exactly what addStation() writes for `station`,
// as the editor's rows read it back.
bool isWrittenAs(Markup& doc, const Station& station)
{
    if (doc.attrib(kTitleAttr) != station.name || doc.attrib(kUuidAttr) != station.stationUuid) {
        return false;
    }
    return doc.findChildElem(kSourceTag) ? doc.childData() == station.address : station.address.isEmpty();
}

} // namespace

QList<Station> ReadFavorites(const document::DocumentFile& file)
{
    Markup doc;
    // A file that does not load still walks as whatever could be parsed.
    doc.load(file);
    QList<Station> stations;
    if (!doc.findElem(kRootTag)) {
        return stations;
    }
    doc.intoElem();
    while (doc.findElem(kStationTag)) {
        Station station;
        station.name = doc.attrib(kTitleAttr);
        station.stationUuid = doc.attrib(kUuidAttr);
        if (doc.findChildElem(kSourceTag)) {
            station.address = doc.childData();
        }
        stations.append(station);
    }
    return stations;
}

SaveResult AppendFavorite(const Notify& notify, const Station& station, const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    const document::FileLock lock(fileName);
    if (!lock.mayWrite()) {
        return lock.refusal();
    }
    std::unique_ptr<Markup> loaded;
    if (SaveResult ready = loadOrRebuild(loaded, notify, file); !ready) {
        return ready;
    }
    QString backupName;
    if (SaveResult ready = startOverIfForeign(loaded, fileName, &backupName); !ready) {
        return ready;
    }
    Markup& doc = *loaded;
    doc.intoElem();
    goToLastChild(doc);
    addStation(doc, station);
    // The name confirms the station was stored, so it waits for the save; a failed save is
    // reported by the caller instead.
    SaveResult saved = doc.save(fileName);
    if (saved) {
        notify(station.name);
        if (!backupName.isEmpty()) {
            notify(document::foreignFileKeptText(fileName, backupName));
        }
    }
    return saved;
}

SaveResult ReplaceFavorites(const Notify& notify, const QList<Station>& stations, const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    const document::FileLock lock(fileName);
    if (!lock.mayWrite()) {
        return lock.refusal();
    }
    std::unique_ptr<Markup> loaded;
    if (SaveResult ready = loadOrRebuild(loaded, notify, file); !ready) {
        return ready;
    }
    QString backupName;
    if (SaveResult ready = startOverIfForeign(loaded, fileName, &backupName); !ready) {
        return ready;
    }
    Markup& doc = *loaded;
    doc.intoElem();
    // The stations that begin the list unchanged stay as they are written, character
    // references and all; from the first change on, the rows are written anew.
    qsizetype kept = 0;
    while (kept < stations.size() && doc.findElem(kStationTag) && isWrittenAs(doc, stations[kept])) {
        ++kept;
    }
    doc.resetPos();
    for (qsizetype skipped = 0; skipped < kept && doc.findElem(kStationTag); ++skipped) {
    }
    while (doc.findElem(kStationTag)) {
        doc.removeElem();
    }
    goToLastChild(doc);
    for (const Station& station : stations.mid(kept)) {
        addStation(doc, station);
    }
    SaveResult saved = doc.save(fileName);
    if (saved && !backupName.isEmpty()) {
        notify(document::foreignFileKeptText(fileName, backupName));
    }
    return saved;
}

SaveResult RebuildFavoritesFile(const Notify& notify, const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    const document::FileLock lock(fileName);
    if (!lock.mayWrite()) {
        return lock.refusal();
    }
    Markup doc;
    if (SaveResult ready = rebuildInto(doc, notify, fileName); !ready) {
        return ready;
    }
    return doc.save(fileName);
}

EmptiedFavorites EmptyFavorites(const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    EmptiedFavorites emptied{succeeded()};
    const document::FileLock lock(fileName);
    if (!lock.mayWrite()) {
        emptied.saved = lock.refusal();
        return emptied;
    }
    if (!QFileInfo::exists(fileName)) {
        emptied.alreadyEmpty = true;
        return emptied;
    }
    auto doc = std::make_unique<Markup>();
    const bool usable = doc->load(file) && doc->findElem(kRootTag);
    if (usable) {
        doc->intoElem();
        if (!doc->findElem(kStationTag)) {
            emptied.alreadyEmpty = true;
            return emptied;
        }
    }
    const document::BackupCopy backup = document::keepBackupCopy(fileName);
    if (!backup.result) {
        emptied.saved = backup.result;
        return emptied;
    }
    emptied.backupName = backup.name;
    if (usable) {
        doc->resetPos();
        while (doc->findElem(kStationTag)) {
            doc->removeElem();
        }
    } else {
        // A new document: the copy of what the old one held is made already.
        doc = std::make_unique<Markup>();
        startNewFile(*doc);
    }
    emptied.saved = doc->save(fileName);
    return emptied;
}

AddressUpdate UpdateFavoriteAddress(const QString& stationUuid, const QString& address,
                                    const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    AddressUpdate update{succeeded(), 0};
    if (stationUuid.isEmpty()) {
        return update;
    }
    const document::FileLock lock(fileName);
    if (!lock.mayWrite()) {
        update.saved = lock.refusal();
        return update;
    }
    Markup doc;
    if (!doc.load(file) || !doc.findElem(kRootTag)) {
        return update;
    }
    doc.intoElem();
    while (doc.findElem(kStationTag)) {
        if (doc.attrib(kUuidAttr) != stationUuid) {
            continue;
        }
        doc.intoElem();
        if (doc.findElem(kSourceTag) && doc.data() != address) {
            doc.setData(address);
            ++update.changed;
        }
        doc.outOfElem();
    }
    if (update.changed > 0) {
        update.saved = doc.save(fileName);
    }
    return update;
}

QStringList ReadFavoriteTitles(const document::DocumentFile& file)
{
    Markup doc;
    QStringList titles;
    if (!doc.load(file) || !doc.findElem()) {
        return titles;
    }
    while (doc.findChildElem(kStationTag)) {
        titles.append(doc.childAttrib(kTitleAttr));
    }
    return titles;
}

std::optional<QString> FavoriteAddressAt(int k, const document::DocumentFile& file)
{
    Markup doc;
    doc.load(file);
    int count = 0;
    std::optional<QString> address;
    while (doc.findElem(kRootTag)) {
        doc.intoElem();
        while (doc.findElem()) {
            while (doc.findChildElem()) {
                if (++count == k) {
                    address = doc.childData();
                }
            }
        }
        doc.outOfElem();
    }
    if (count == 0) {
        return std::nullopt;
    }
    return address.value_or(QString());
}

} // namespace orvo::favorites
