// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playlists/playlist_read.h"
#include "resources/language.h"

#include <QList>
#include <QString>

namespace orvo::playlists {

// What a downloaded list brings to a list the user already has.
struct MergedList {
    QList<Station> added;   // new stations, in the downloaded list's order
    int alreadyThere = 0;   // stations whose address (addressKey) the list has, or had earlier in the download
    int withoutAddress = 0; // entries skipped for want of a usable address
    bool cut = false;       // the downloaded list had more entries than are read
};

MergedList mergeInto(const QList<Station>& existing, const ReadList& downloaded);

// "12 stations added, 3 already in the list, 1 without an address", in English or Chinese;
// the parts after the first only when they count something, and a note when the list was cut.
QString mergeSummary(const MergedList& merged, resources::Language language);

// Why a list gave no stations, in English or Chinese.
QString readErrorText(ReadError error, resources::Language language);

} // namespace orvo::playlists
