// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/config_file.h"

#include "document/file_lock.h"
#include "document/foreign_file.h"
#include "document/program_files.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {

using document::BackupCopy;
using document::FileLock;
using document::Markup;

namespace {

// In the order of ConfigKey, which is also the order a new file lists them in.
constexpr std::array<QLatin1StringView, kConfigKeyCount> kKeyNames = {
    "AlwaysOnTop"_L1,    "AutoPlayOnStart"_L1, "StartHidden"_L1,  "TrayOnClose"_L1,
    "TrayOnMinimize"_L1, "Enabletheme"_L1,     "EnableHotKey"_L1, "EnableTransparent"_L1,
};

const QString kGeneralTag = u"General"_s;
const QString kSessionTag = u"Session"_s;
const QString kTitleAttr = u"title"_s;
const QString kOnText = u"true"_s;
const QString kOffText = u"false"_s;

size_t indexOf(ConfigKey key)
{
    return static_cast<size_t>(key);
}

// Runs `inGroup` inside every General group of every OrvoRadio root, in document order, until
// it returns false.
template <typename InGroup> void forEachGeneral(Markup& doc, const InGroup& inGroup)
{
    doc.resetPos();
    while (doc.findElem(document::kRootTag)) {
        doc.intoElem();
        while (doc.findElem(kGeneralTag)) {
            doc.intoElem();
            const bool goOn = inGroup();
            doc.outOfElem();
            if (!goOn) {
                return;
            }
        }
        doc.outOfElem();
    }
}

// Leaves `doc` inside the first General group, with the next added element going to its end.
// What is missing of declaration, root and group is made, after whatever the file holds.
void enterFirstGeneral(Markup& doc)
{
    doc.resetPos();
    while (doc.findElem(document::kRootTag)) {
        doc.intoElem();
        if (doc.findElem(kGeneralTag)) {
            doc.intoElem();
            return;
        }
        doc.outOfElem();
    }
    doc.resetPos();
    if (!doc.findElem(document::kRootTag)) {
        if (doc.doc().isEmpty()) {
            doc.setDoc(document::kNewFileDeclaration);
        }
        doc.resetPos();
        doc.addElem(document::kRootTag);
    }
    doc.intoElem();
    doc.resetPos();
    doc.addElem(kGeneralTag);
    doc.intoElem();
}

void addMissingKeys(Markup& doc, const GeneralStates& states, const std::array<bool, kConfigKeyCount>& stored)
{
    enterFirstGeneral(doc);
    for (size_t i = 0; i < stored.size(); ++i) {
        if (!stored[i]) {
            doc.addElem(QString(kKeyNames[i]), states[i] ? kOnText : kOffText);
        }
    }
}

} // namespace

QString configKeyName(ConfigKey key)
{
    return QString(kKeyNames[indexOf(key)]);
}

std::optional<ConfigKey> configKeyFromTag(const QString& tag)
{
    const auto* it = std::find(kKeyNames.begin(), kKeyNames.end(), tag);
    if (it == kKeyNames.end()) {
        return std::nullopt;
    }
    return static_cast<ConfigKey>(it - kKeyNames.begin());
}

bool isOnValue(const QString& text)
{
    return text == kOnText;
}

void walkGeneral(const document::DocumentFile& file, const GeneralVisitor& visit)
{
    Markup doc;
    doc.load(file); // a missing or ill-formed file walks as whatever could be read of it
    forEachGeneral(doc, [&doc, &visit] {
        while (doc.findElem()) {
            const std::optional<ConfigKey> key = configKeyFromTag(doc.tagName());
            if (key && !visit(*key, isOnValue(doc.data()))) {
                return false;
            }
        }
        return true;
    });
}

GeneralValues readGeneral(const document::DocumentFile& file)
{
    GeneralValues values;
    walkGeneral(file, [&values](ConfigKey key, bool on) {
        values[indexOf(key)] = on;
        return true;
    });
    return values;
}

bool anyOn(const document::DocumentFile& file, ConfigKey key)
{
    bool on = false;
    walkGeneral(file, [key, &on](ConfigKey met, bool metOn) {
        on = met == key && metOn;
        return !on;
    });
    return on;
}

QStringList readSessionTitles(const document::DocumentFile& file)
{
    Markup doc;
    if (!doc.load(file) || !doc.findElem()) {
        return {};
    }
    doc.intoElem();
    QStringList titles;
    while (doc.findElem(kSessionTag)) {
        titles.append(doc.attrib(kTitleAttr));
    }
    return titles;
}

std::optional<QString> readRecordingFolder(const document::DocumentFile& file)
{
    Markup doc;
    if (!doc.load(file)) {
        return std::nullopt;
    }
    std::optional<QString> folder;
    forEachGeneral(doc, [&doc, &folder] {
        if (doc.findElem(u"RecordingFolder"_s)) {
            folder = doc.data();
        }
        return !folder.has_value();
    });
    return folder;
}

SaveResult writeGeneral(const document::DocumentFile& file, const GeneralStates& states, const Notify& notify)
{
    const QString& fileName = file.path;
    const FileLock lock(fileName);
    if (!lock.mayWrite()) {
        return lock.refusal();
    }
    Markup doc;
    doc.load(file); // what could be read is kept and written back; save copies an ill-formed file aside
    std::array<bool, kConfigKeyCount> stored{};
    forEachGeneral(doc, [&doc, &states, &stored] {
        while (doc.findElem()) {
            if (const std::optional<ConfigKey> key = configKeyFromTag(doc.tagName())) {
                const size_t i = indexOf(*key);
                // An element holding other elements takes no text; it then gets a sibling
                // that does, so the value still reaches the readers.
                stored[i] = doc.setData(states[i] ? kOnText : kOffText) || stored[i];
            }
        }
        return true;
    });
    if (std::all_of(stored.begin(), stored.end(), [](bool done) { return done; })) {
        return saveTellingBackup(doc, fileName, notify);
    }
    doc.resetPos();
    const bool hasRoot = doc.findElem(document::kRootTag);
    doc.resetPos();
    if (!hasRoot && doc.findElem()) {
        // A well-formed file has a single top-level element, so an OrvoRadio root cannot join
        // a foreign one: the file is kept as a backup copy and a new one takes its place.
        const BackupCopy backup = document::keepBackupCopy(fileName);
        if (!backup.result) {
            return backup.result;
        }
        Markup fresh;
        addMissingKeys(fresh, states, stored);
        SaveResult saved = fresh.save(fileName);
        if (saved && notify) {
            notify(document::foreignFileKeptText(fileName, backup.name));
        }
        return saved;
    }
    addMissingKeys(doc, states, stored);
    return saveTellingBackup(doc, fileName, notify);
}

} // namespace orvo::settings
