// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "directory/directory_station.h"

#include <QByteArray>
#include <QUrl>
#include <QUrlQuery>

#include <optional>

// The pure rules of the directory's answers: what we ask, what we accept, what we show. Every
// byte a server sends is untrusted.
namespace orvo::directory {

// Results are asked for a page at a time; "more" asks for the next page.
inline constexpr int kPageSize = 100;
// The most results a search keeps, however often More is chosen (then the user is asked to
// narrow the search): a directory that ignored the page size could otherwise fill the memory.
inline constexpr int kMaxResults = 10000;
// The filter lists hold the most used entries only: the directory knows thousands of tags.
inline constexpr int kFacetLimit = 300;
// Texts longer than this are cut: a name is a line in a table, not a document.
inline constexpr int kMaxTextLength = 300;
inline constexpr int kMaxAddressLength = 2048;

// `text` as one line of plain text (document::plainLine), cut to `maxLength`.
QString plainText(const QString& text, int maxLength = kMaxTextLength);

// `address` when it is an absolute address of a scheme the player plays (http, https, mms,
// mmsh, rtsp) with a host; nullopt otherwise (javascript:, file:, data:, relative, garbage).
std::optional<QString> acceptedStreamAddress(const QString& address);
// The same for pages and pictures: http and https only.
std::optional<QString> acceptedWebAddress(const QString& address);

// The stations of a /json/stations/search answer, at most `limit` of them (what was asked for:
// a page larger than that is cut). Entries without a name, a valid identifier or an accepted
// address are left out; a body that is not a JSON array of objects is Malformed.
StationPage parseStations(const QByteArray& body, int limit = kPageSize);
// The entries of a /json/countries, /json/languages, /json/tags or /json/codecs answer, most
// used first, without empty names.
FacetList parseFacets(const QByteArray& body);

// The directory's name of a search order (its `order` parameter).
QString orderName(SearchOrder order);
// The path and query of a search for `query` from result `offset` on, in the query's order.
QString searchPath();
QUrlQuery searchQuery(const SearchQuery& query, int offset, int limit = kPageSize);
// The path and query of a filter list.
QString facetPath(Facet facet);
QUrlQuery facetQuery();
// The path that counts a click on the station `uuid` (and gives its address).
QString clickPath(const QUuid& uuid);

} // namespace orvo::directory
