// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "station/station.h"

#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace orvo::directory {

// One station of the community directory, as far as we trust it: every text is plain text
// without control characters, `station.address` has a scheme the player plays, and the
// counts are never negative. `station` is what the favorites and OverTime files receive.
struct DirectoryStation {
    station::Station station; // name, and the address to play (the directory's url_resolved)
    // The directory's stationuuid: the click is counted by it. Held as 16 bytes, not as text:
    // a result list holds thousands of stations.
    QUuid uuid;
    QString favicon; // http/https only, else empty
    QString tags;    // comma-separated, as the directory sends them
    QString country;
    QString countryCode;
    QString language;
    QString codec;
    int bitrate = 0; // kbit/s
    qint64 votes = 0;
    qint64 clicks = 0;
};

// An entry of a filter list (country, language, tag, codec) with the number of stations that
// carry it: the lists are shown most used first.
struct FacetEntry {
    QString name;
    qint64 stationCount = 0;
};

enum class Facet { Countries, Languages, Tags, Codecs };

// The orders the directory sorts its results in (the columns of the results' table).
enum class SearchOrder { Votes, Name, Country, Tags, Bitrate, Clicks };

// What the user asked for. Empty texts and a zero bitrate filter nothing. The directory sorts
// the whole result in `order` before it gives a page: sorting the rows already loaded would
// sort only the first hundred.
struct SearchQuery {
    QString name;
    QString country;
    QString language;
    QString tag;
    QString codec;
    int bitrateMin = 0;
    SearchOrder order = SearchOrder::Votes;
    bool descending = true;
    friend bool operator==(const SearchQuery&, const SearchQuery&) = default;
};

// Why a request gave nothing. The dialog words it for the user; `detail` is the system's own
// reason (a network error, an HTTP status), shown after it.
enum class DirectoryErrorKind {
    NoServer,    // discovery found no server of the directory
    Unreachable, // every server failed (refused, timed out, HTTP error)
    TooLarge,    // the response exceeded the bound
    Malformed,   // the response was not what the directory sends
};

struct DirectoryError {
    DirectoryErrorKind kind;
    QString detail;
};

// A page of search results, or why there is none.
struct StationPage {
    QList<DirectoryStation> stations;
    bool maybeMore = false; // the page was full: "more" may find further stations
    std::optional<DirectoryError> error;
};

struct FacetList {
    QList<FacetEntry> entries;
    std::optional<DirectoryError> error;
};

} // namespace orvo::directory
