// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overtime/overtime_file.h"

#include "settings/markup.h"
#include "settings/program_files.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace orvo::overtime {

namespace {

using settings::kNewFileDeclaration;
using settings::kRootTag;
using settings::Markup;

const QString kListTag = u"Playlist1"_s;
const QString kStationTag = u"Station"_s;
const QString kNameAttr = u"Name"_s;
const QString kIconAttr = u"Icon"_s;
const QString kDetailAttr = u"Detail"_s;

// The writers' document. A missing file starts as the empty list, so the first save of the
// editor has somewhere to put its rows; any existing file is walked as it loaded.
void loadForWriting(Markup& doc, const QString& fileName)
{
    if (doc.load(fileName) || QFileInfo::exists(fileName)) {
        return;
    }
    doc.setDoc(kNewFileDeclaration);
    doc.addElem(kRootTag);
    doc.intoElem();
    doc.addElem(kListTag);
    doc.outOfElem();
    doc.resetPos();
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

void removeStations(Markup& doc)
{
    while (doc.findElem(kStationTag)) {
        doc.removeElem();
    }
}

} // namespace

OverTimeAddresses ReadOverTimeAddresses(const QString& fileName)
{
    Markup doc;
    // A file that does not load still walks as whatever could be parsed.
    doc.load(fileName);
    OverTimeAddresses found;
    while (doc.findElem(kRootTag)) {
        doc.intoElem();
        while (doc.findElem()) {
            ++found.listElementCount;
            while (doc.findChildElem()) {
                found.addresses.append(doc.childData());
            }
        }
        doc.outOfElem();
    }
    return found;
}

QList<Station> ReadOverTimeStations(const QString& fileName)
{
    Markup doc;
    doc.load(fileName);
    QList<Station> stations;
    while (doc.findElem(kRootTag)) {
        doc.intoElem();
        while (doc.findElem()) {
            while (doc.findChildElem(kStationTag)) {
                stations.append(Station{doc.childAttrib(kNameAttr), doc.childData()});
            }
        }
        doc.outOfElem();
    }
    return stations;
}

SaveResult ClearOverTimeStations(const QString& fileName)
{
    Markup doc;
    loadForWriting(doc, fileName);
    forEachWritableList(doc, [&doc] { removeStations(doc); });
    return doc.save(fileName);
}

// One pass rather than a clear followed by a second load: the file is written once, so a
// failed save leaves it exactly as it was.
SaveResult ReplaceOverTimeStations(const QList<Station>& stations, const QString& fileName)
{
    Markup doc;
    loadForWriting(doc, fileName);
    forEachWritableList(doc, [&doc, &stations] {
        removeStations(doc);
        // New stations go after the list element's last child, other children included.
        doc.resetPos();
        while (doc.findElem()) {
        }
        for (const Station& station : stations) {
            doc.addElem(kStationTag, station.address);
            doc.setAttrib(kNameAttr, station.name);
            doc.setAttrib(kIconAttr, QString());
            doc.setAttrib(kDetailAttr, QString());
        }
    });
    return doc.save(fileName);
}

} // namespace orvo::overtime
