// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/directory_parse.h"

#include "document/plain_line.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

#include <algorithm>
#include <array>
#include <cmath>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

// An address is matched against these by its scheme alone; the web list below is the shorter one,
// so a favicon given as rtsp is refused although a stream may have it.
constexpr std::array kStreamSchemes{"http", "https", "mms", "mmsh", "rtsp"};
constexpr std::array kWebSchemes{"http", "https"};
// Counts above this are nonsense from a broken or hostile server; they still sort as large.
constexpr double kMaxCount = 1e15;
// Upper bound for a bitrate before it is cast to int: converting a double that int cannot hold is
// undefined behaviour, so the bound must stay within int's range.
constexpr double kMaxBitrate = 100000;

// Judges one UTF-16 unit. A character outside the basic plane arrives as two surrogates and so
// counts as hidden, and zero-width and direction marks fall under Other_Format.
bool isHidden(QChar c)
{
    switch (c.category()) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Other_Surrogate:
    case QChar::Other_PrivateUse:
    case QChar::Other_NotAssigned:
        return true;
    default:
        return false;
    }
}

// Shared by the stream and web checks; N lets the scheme lists differ in length. The result is the
// trimmed text as it was received, not QUrl's normalised form of it.
template <std::size_t N>
std::optional<QString> acceptedAddress(const QString& address, const std::array<const char*, N>& schemes)
{
    const QString text = address.trimmed();
    // A hidden character or a space inside the address refuses it whole; nothing is cut out to
    // repair it. The length is checked before QUrl has to parse the text.
    if (text.isEmpty() || text.size() > kMaxAddressLength ||
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isHidden(c) || c.isSpace(); })) {
        return std::nullopt;
    }
    const QUrl url(text, QUrl::StrictMode);
    // The host check already stops forms such as javascript: or data:, which name no host, before
    // their scheme is compared.
    if (!url.isValid() || url.isRelative() || url.host().isEmpty()) {
        return std::nullopt;
    }
    const QString scheme = url.scheme().toLower();
    const bool known =
        std::any_of(schemes.begin(), schemes.end(), [&](const char* s) { return scheme == QLatin1String(s); });
    return known ? std::optional(text) : std::nullopt;
}

// A missing key or a value that is not a string reads as empty text, so callers need no check of
// their own for it.
QString textOf(const QJsonObject& object, const QString& key, int maxLength = kMaxTextLength)
{
    return plainText(object.value(key).toString(), maxLength);
}

// A count as the directory sends it (a number, or a number in a string), held within sense.
double numberOf(const QJsonValue& value, double upper)
{
    // Anything that is neither a number nor a numeric string keeps this 0: null, true, a list, a
    // missing key.
    double number = 0;
    if (value.isDouble()) {
        number = value.toDouble();
    } else if (value.isString()) {
        bool ok = false;
        number = value.toString().trimmed().toDouble(&ok);
        if (!ok) {
            number = 0;
        }
    }
    if (!std::isfinite(number) || number < 0) {
        return 0;
    }
    // With the bitrate bound, 250000 becomes 100000. Callers cast the result to an integer, which
    // is defined only because of this limit.
    return std::min(number, upper);
}

// Returns the optional itself, so that it can be assigned straight to an error field or
// out-parameter.
std::optional<DirectoryError> malformed(const QString& detail)
{
    return DirectoryError{DirectoryErrorKind::Malformed, detail};
}

// Sets `error` exactly when it returns nullopt and leaves it alone otherwise. An empty list is a
// valid answer: the callers then return no entries and no error.
std::optional<QJsonArray> arrayOf(const QByteArray& body, std::optional<DirectoryError>& error)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(body, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        error = malformed(parseError.errorString());
        return std::nullopt;
    }
    if (!document.isArray()) {
        error = malformed(u"not a list"_s);
        return std::nullopt;
    }
    return document.array();
}

} // namespace

QString plainText(const QString& text, int maxLength)
{
    return document::plainLine(text, maxLength);
}

std::optional<QString> acceptedStreamAddress(const QString& address)
{
    return acceptedAddress(address, kStreamSchemes);
}

std::optional<QString> acceptedWebAddress(const QString& address)
{
    return acceptedAddress(address, kWebSchemes);
}

// Two kinds of bad entry are treated differently: one that is not an object spoils the whole page,
// while an object with unusable fields is only skipped.
StationPage parseStations(const QByteArray& body, int limit)
{
    StationPage page;
    const std::optional<QJsonArray> entries = arrayOf(body, page.error);
    if (!entries) {
        return page;
    }
    // `limit` bounds the reservation too, so a huge list does not make the page allocate for all
    // its entries.
    page.stations.reserve(std::min<qsizetype>(entries->size(), limit));
    for (const QJsonValue& entry : *entries) {
        // Counts the stations accepted, not the entries read, so skipped entries do not use up the
        // limit.
        if (page.stations.size() >= limit) {
            break;
        }
        if (!entry.isObject()) {
            page.error = malformed(u"a station is not an object"_s);
            page.stations.clear();
            return page;
        }
        const QJsonObject object = entry.toObject();
        DirectoryStation station;
        station.station.name = textOf(object, u"name"_s);
        // Text that is not a UUID gives a null one, which the check below leaves out.
        station.uuid = QUuid::fromString(object.value(u"stationuuid"_s).toString().trimmed());
        // url_resolved is what the directory's checker found playing; url may be a playlist
        // that the checker already followed.
        std::optional<QString> address = acceptedStreamAddress(object.value(u"url_resolved"_s).toString());
        if (!address) {
            address = acceptedStreamAddress(object.value(u"url"_s).toString());
        }
        if (station.station.name.isEmpty() || station.uuid.isNull() || !address) {
            continue;
        }
        station.station.address = *address;
        // A refused favicon only leaves the field empty; the station itself stays.
        station.favicon = acceptedWebAddress(object.value(u"favicon"_s).toString()).value_or(QString());
        station.tags = textOf(object, u"tags"_s);
        station.country = textOf(object, u"country"_s);
        station.countryCode = textOf(object, u"countrycode"_s, 8);
        station.language = textOf(object, u"language"_s);
        station.codec = textOf(object, u"codec"_s, 32);
        station.bitrate = static_cast<int>(numberOf(object.value(u"bitrate"_s), kMaxBitrate));
        station.votes = static_cast<qint64>(numberOf(object.value(u"votes"_s), kMaxCount));
        station.clicks = static_cast<qint64>(numberOf(object.value(u"clickcount"_s), kMaxCount));
        page.stations.append(std::move(station));
    }
    // Counts the entries received, not those kept: 100 entries of which 3 were skipped still make
    // a full page, and stopping at 97 would hide the pages after it.
    page.maybeMore = entries->size() >= kPageSize;
    return page;
}

FacetList parseFacets(const QByteArray& body)
{
    FacetList list;
    const std::optional<QJsonArray> entries = arrayOf(body, list.error);
    if (!entries) {
        return list;
    }
    for (const QJsonValue& entry : *entries) {
        // An entry that is not an object converts to an empty one, so its name is empty and it is
        // skipped below, where parseStations would reject the body.
        const QJsonObject object = entry.toObject();
        FacetEntry facet{textOf(object, u"name"_s),
                         static_cast<qint64>(numberOf(object.value(u"stationcount"_s), kMaxCount))};
        if (!facet.name.isEmpty()) {
            list.entries.append(std::move(facet));
        }
    }
    // Sorted here whatever order the server sent. Being stable, the sort leaves entries with equal
    // counts in the server's order.
    std::stable_sort(list.entries.begin(), list.entries.end(),
                     [](const FacetEntry& a, const FacetEntry& b) { return a.stationCount > b.stationCount; });
    // Cut only after sorting, so the entries dropped are the least used ones.
    if (list.entries.size() > kFacetLimit) {
        list.entries.resize(kFacetLimit);
    }
    return list;
}

QString orderName(SearchOrder order)
{
    switch (order) {
    case SearchOrder::Votes:
        return u"votes"_s;
    case SearchOrder::Name:
        return u"name"_s;
    case SearchOrder::Country:
        return u"country"_s;
    case SearchOrder::Tags:
        return u"tags"_s;
    case SearchOrder::Bitrate:
        return u"bitrate"_s;
    case SearchOrder::Clicks:
        return u"clickcount"_s;
    }
    // Reached only by a value outside the enum.
    return u"votes"_s;
}

QString searchPath()
{
    return u"/json/stations/search"_s;
}

QUrlQuery searchQuery(const SearchQuery& query, int offset, int limit)
{
    QUrlQuery items;
    // Leaves out empty values, so an unset filter is absent from the request rather than sent as
    // an empty one.
    const auto add = [&items](const QString& key, const QString& value) {
        if (!value.isEmpty()) {
            items.addQueryItem(key, value);
        }
    };
    add(u"name"_s, query.name.trimmed());
    // The lists offer the directory's own names: they are matched exactly.
    if (!query.country.isEmpty()) {
        add(u"country"_s, query.country);
        add(u"countryExact"_s, u"true"_s);
    }
    if (!query.language.isEmpty()) {
        add(u"language"_s, query.language);
        add(u"languageExact"_s, u"true"_s);
    }
    if (!query.tag.isEmpty()) {
        add(u"tag"_s, query.tag);
        add(u"tagExact"_s, u"true"_s);
    }
    add(u"codec"_s, query.codec);
    if (query.bitrateMin > 0) {
        add(u"bitrateMin"_s, QString::number(query.bitrateMin));
    }
    add(u"order"_s, orderName(query.order));
    // `reverse` is sent in both cases; "true" stands for descending order.
    add(u"reverse"_s, query.descending ? u"true"_s : u"false"_s);
    // A negative offset is sent as 0, the first page.
    add(u"offset"_s, QString::number(std::max(0, offset)));
    add(u"limit"_s, QString::number(limit));
    add(u"hidebroken"_s, u"true"_s);
    return items;
}

QString facetPath(Facet facet)
{
    switch (facet) {
    case Facet::Countries:
        return u"/json/countries"_s;
    case Facet::Languages:
        return u"/json/languages"_s;
    case Facet::Tags:
        return u"/json/tags"_s;
    case Facet::Codecs:
        return u"/json/codecs"_s;
    }
    return {};
}

QUrlQuery facetQuery()
{
    QUrlQuery items;
    // Ordered by count and reversed, so that the limit below cuts off the least used entries on
    // the server's side as well.
    items.addQueryItem(u"order"_s, u"stationcount"_s);
    items.addQueryItem(u"reverse"_s, u"true"_s);
    items.addQueryItem(u"hidebroken"_s, u"true"_s);
    items.addQueryItem(u"limit"_s, QString::number(kFacetLimit));
    return items;
}

QString clickPath(const QUuid& uuid)
{
    // QUuid writes braces by default, which would become part of the path.
    return u"/json/url/"_s + uuid.toString(QUuid::WithoutBraces);
}

} // namespace orvo::directory
