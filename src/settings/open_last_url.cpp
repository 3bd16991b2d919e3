// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/open_last_url.h"

#include "document/file_lock.h"
#include "document/markup.h"
#include "document/program_files.h"
#include "settings/config_file.h"

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {

using document::FileLock;
using document::Markup;

namespace {

// Reads and writes one on/off element in the General groups of Config.xml. Both directions use the
// same walk over roots and groups, so they agree on which elements count. The writer inserts a new
// element only when that walk stored nothing and the value is on.
const QString kGeneralTag = u"General"_s;

// Runs `inGroup` inside every General group of every OrvoRadio root, as the switches' walk does.
template <typename InGroup> void forEachGeneral(Markup& doc, const InGroup& inGroup)
{
    doc.resetPos();
    while (doc.findElem(document::kRootTag)) {
        doc.intoElem();
        while (doc.findElem(kGeneralTag)) {
            doc.intoElem();
            inGroup();
            doc.outOfElem();
        }
        doc.outOfElem();
    }
}

} // namespace

bool readOpenLastUrl(const document::DocumentFile& file)
{
    Markup doc;
    doc.load(file);
    bool on = false;
    forEachGeneral(doc, [&] {
        while (doc.findElem(kOpenLastUrlKey)) {
            // Each match overwrites the one before: "true" followed by "false" reads as off.
            on = isOnValue(doc.data());
        }
    });
    return on;
}

document::SaveResult writeOpenLastUrl(const document::DocumentFile& file, bool on)
{
    const FileLock lock(file.path);
    if (!lock.mayWrite()) {
        return lock.refusal();
    }
    Markup doc;
    doc.load(file);
    const QString value = on ? u"true"_s : u"false"_s;
    bool stored = false;
    forEachGeneral(doc, [&] {
        while (doc.findElem(kOpenLastUrlKey)) {
            // setData stands left of the || so that it runs for every element; the other way
            // round, the first success would skip the rest.
            stored = doc.setData(value) || stored;
        }
    });
    if (!stored && !on) {
        return {true, {}}; // no element reads as off already: the file stays as it was
    }
    if (!stored) {
        // The walk has moved the position, so the search starts over from the top.
        doc.resetPos();
        if (!doc.findElem(document::kRootTag)) {
            return {false, u"Config.xml has no OrvoRadio root"_s};
        }
        doc.intoElem();
        if (!doc.findElem(kGeneralTag)) {
            return {false, u"Config.xml has no General group"_s};
        }
        doc.intoElem();
        // After the group's last element.
        int count = 0;
        // Counting first lets the second pass stop on the last element: with three elements, three
        // calls end on the third, where a fourth would find nothing.
        while (doc.findElem()) {
            ++count;
        }
        doc.resetPos();
        for (int i = 0; i < count; ++i) {
            doc.findElem();
        }
        doc.addElem(kOpenLastUrlKey, value);
    }
    return doc.save(file.path);
}

} // namespace orvo::settings
