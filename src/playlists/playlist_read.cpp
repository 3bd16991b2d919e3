// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/playlist_read.h"

#include "document/plain_line.h"
#include "playlists/list_text.h"
#include "playlists/station_address.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QRegularExpression>
#include <QStringList>
#include <QUuid>
#include <QXmlStreamReader>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playlists {
namespace {

// The directives of an extended M3U list that we read; others are passed over.
constexpr QLatin1StringView kExtInf{"#EXTINF:"};
constexpr QLatin1StringView kRadioBrowserUuid{"#RADIOBROWSERUUID:"};
constexpr QLatin1StringView kExtEnc{"#EXTENC:"};
// Column names of a CSV header, compared without case: the first column that matches wins.
constexpr std::array kCsvNameColumns{"name", "title", "station", "station name"};
constexpr std::array kCsvAddressColumns{"url", "address", "stream", "stream url", "url_resolved", "location", "link"};
constexpr std::array kCsvUuidColumns{"stationuuid", "uuid", "radiobrowseruuid"};
constexpr std::array kCsvDelimiters{u',', u';', u'\t'};
// Format marks are looked for near the start only: a list says what it is at once.
constexpr qsizetype kSniffLength = 4096;

// The directory's identity as the files keep it (lower case, no braces); empty when `text`
// is none. XSPF writes it as a URN.
QString uuidOf(QStringView text)
{
    QStringView trimmed = text.trimmed();
    if (trimmed.startsWith(u"urn:uuid:"_s, Qt::CaseInsensitive)) {
        trimmed = trimmed.sliced(9);
    }
    const QUuid uuid = QUuid::fromString(trimmed);
    return uuid.isNull() ? QString() : uuid.toString(QUuid::WithoutBraces);
}

// Binary data is no list: its bytes decode to control characters that no text file holds.
bool looksBinary(const QString& text)
{
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        // Form feeds and the DOS end-of-file mark turn up in old text files.
        return u < 0x20 ? u != u'\t' && u != u'\n' && u != u'\r' && u != u'\f' && u != 0x1A : u == 0x7F;
    });
}

// Gathers the entries of a list in order, within the bounds.
class Entries {
public:
    Entries(ReadList& list, const ReadOptions& options)
        : m_list(list), m_origin(options.origin),
          m_originKey(options.origin.isEmpty() ? QString() : addressKey(options.origin.toString()))
    {
    }

    // False once the list is full: the caller stops reading.
    bool full()
    {
        if (m_count >= kMaxListEntries) {
            m_list.cut = true;
            return true;
        }
        return false;
    }

    // One entry; `name` null when the list gives it none.
    void add(QStringView address, const QString& name, const QString& uuid)
    {
        if (full()) {
            return;
        }
        ++m_count;
        const std::optional<QString> accepted = acceptedStationAddress(address.toString(), m_origin);
        // A list that names itself would play itself without end.
        if (!accepted || (!m_originKey.isEmpty() && addressKey(*accepted) == m_originKey)) {
            ++m_list.withoutAddress;
            return;
        }
        QString shown = name.isNull() ? QString() : document::plainLine(name, kMaxNameLength);
        if (name.isNull()) {
            shown = document::plainLine(*accepted, kMaxNameLength);
        }
        m_list.stations.append(Station{std::move(shown), *accepted, uuidOf(uuid)});
    }

    void addUnusable()
    {
        if (!full()) {
            ++m_count;
            ++m_list.withoutAddress;
        }
    }

    int count() const { return m_count; }

private:
    ReadList& m_list;
    QUrl m_origin;
    QString m_originKey;
    int m_count = 0;
};

// Calls `line` with each line of `text` (CR LF, LF or CR ends one), trimmed, and whether it
// is within the line bound.
template <typename Line> void forEachLine(QStringView text, const Line& line)
{
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != u'\n' && text[end] != u'\r') {
            ++end;
        }
        const QStringView piece = text.sliced(start, end - start);
        if (!line(piece.trimmed(), piece.size() <= kMaxLineLength)) {
            return;
        }
        start = end + 1;
        if (end + 1 < text.size() && text[end] == u'\r' && text[end + 1] == u'\n') {
            ++start;
        }
    }
}

// The title of `#EXTINF:<length> [attributes],<title>`: after the first comma outside the
// attributes' quotes.
QString extInfTitle(QStringView rest)
{
    bool quoted = false;
    for (qsizetype i = 0; i < rest.size(); ++i) {
        if (rest[i] == u'"') {
            quoted = !quoted;
        } else if (rest[i] == u',' && !quoted) {
            return rest.sliced(i + 1).trimmed().toString();
        }
    }
    return u""_s;
}

void readM3u(const QString& text, ReadList& list, const ReadOptions& options, bool extended)
{
    Entries entries(list, options);
    QString name;
    QString uuid;
    int lines = 0;
    forEachLine(text, [&](QStringView line, bool withinBound) {
        if (line.isEmpty()) {
            return true;
        }
        ++lines;
        if (!withinBound) {
            if (!line.startsWith(u'#')) {
                entries.addUnusable();
            }
            return !list.cut;
        }
        if (line.startsWith(kExtInf, Qt::CaseInsensitive)) {
            name = extInfTitle(line.sliced(kExtInf.size()));
        } else if (line.startsWith(kRadioBrowserUuid, Qt::CaseInsensitive)) {
            uuid = line.sliced(kRadioBrowserUuid.size()).toString();
        } else if (!line.startsWith(u'#')) {
            entries.add(line, name, uuid);
            name = QString();
            uuid.clear();
        }
        return !list.cut;
    });
    // Without its header a text is an M3U list only if some line of it is an address.
    if (!extended && list.stations.isEmpty() && lines > 0) {
        list.error = ReadError::NotAList;
    }
}

void readPls(const QString& text, ReadList& list, const ReadOptions& options)
{
    struct PlsEntry {
        QString file;
        QString title; // null: none given
        QString uuid;
        bool unusable = false;
    };
    QMap<int, PlsEntry> byNumber;
    static const QRegularExpression key(uR"(^(file|title|radiobrowseruuid)(\d{1,9})\s*=)"_s,
                                        QRegularExpression::CaseInsensitiveOption);
    forEachLine(text, [&](QStringView line, bool withinBound) {
        const QRegularExpressionMatch match = key.match(line.first(std::min<qsizetype>(line.size(), 64)));
        if (!match.hasMatch()) {
            return true;
        }
        const QString field = match.captured(1).toLower();
        const int number = match.captured(2).toInt();
        if (!byNumber.contains(number) && byNumber.size() >= kMaxListEntries) {
            list.cut = true;
            return field != u"file"_s;
        }
        PlsEntry& entry = byNumber[number];
        const QString value = withinBound ? line.sliced(match.capturedLength()).trimmed().toString() : QString();
        if (field == u"file"_s) {
            entry.file = value;
            entry.unusable = !withinBound;
        } else if (field == u"title"_s) {
            entry.title = value.isNull() ? u""_s : value;
        } else {
            entry.uuid = value;
        }
        return true;
    });
    Entries entries(list, options);
    for (const PlsEntry& entry : std::as_const(byNumber)) {
        if (entry.unusable || entry.file.isEmpty()) {
            entries.addUnusable();
        } else {
            entries.add(entry.file, entry.title, entry.uuid);
        }
    }
}

// The text of the current element and all inside it, as XSPF's elements hold plain text.
QString elementText(QXmlStreamReader& xml)
{
    return xml.readElementText(QXmlStreamReader::IncludeChildElements);
}

void readXspf(const QString& text, ReadList& list, const ReadOptions& options)
{
    QXmlStreamReader xml(text);
    Entries entries(list, options);
    bool inTrack = false;
    QString location;
    QString title;
    QString identifier;
    while (!xml.atEnd() && !list.cut) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            if (name == u"track"_s) {
                inTrack = true;
                location.clear();
                title = QString();
                identifier.clear();
            } else if (inTrack && name == u"location"_s) {
                const QString found = elementText(xml);
                if (location.isEmpty()) {
                    location = found;
                }
            } else if (inTrack && name == u"title"_s) {
                title = elementText(xml);
                if (title.isNull()) {
                    title = u""_s;
                }
            } else if (inTrack && name == u"identifier"_s) {
                const QString found = elementText(xml);
                if (identifier.isEmpty() && !uuidOf(found).isEmpty()) {
                    identifier = found;
                }
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"track"_s && inTrack) {
            inTrack = false;
            if (location.trimmed().isEmpty()) {
                entries.addUnusable();
            } else {
                entries.add(location, title, identifier);
            }
        }
    }
    // A list cut short by a fault keeps the tracks before it; one with none is no list.
    if (xml.hasError() && entries.count() == 0) {
        list.error = ReadError::NotAList;
    }
}

QString unescapeXml(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'&') {
            out.append(text[i]);
            continue;
        }
        const qsizetype end = text.indexOf(u';', i);
        if (end < 0 || end - i > 12) {
            out.append(text[i]);
            continue;
        }
        const QStringView entity = text.sliced(i + 1, end - i - 1);
        char32_t code = 0;
        bool ok = true;
        if (entity == u"amp"_s) {
            code = u'&';
        } else if (entity == u"lt"_s) {
            code = u'<';
        } else if (entity == u"gt"_s) {
            code = u'>';
        } else if (entity == u"quot"_s) {
            code = u'"';
        } else if (entity == u"apos"_s) {
            code = u'\'';
        } else if (entity.startsWith(u"#x"_s, Qt::CaseInsensitive)) {
            code = entity.sliced(2).toUInt(&ok, 16);
        } else if (entity.startsWith(u'#')) {
            code = entity.sliced(1).toUInt(&ok, 10);
        } else {
            ok = false;
        }
        if (!ok || code == 0 || code > 0x10FFFF) {
            out.append(text[i]);
            continue;
        }
        out.append(QString::fromUcs4(&code, 1));
        i = end;
    }
    return out;
}

// The value of the `href` attribute in the text of a start tag; null when it has none.
QString hrefOf(QStringView tag)
{
    static const QRegularExpression href(uR"re(\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>"']+)))re"_s,
                                         QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = href.match(tag);
    if (!match.hasMatch()) {
        return {};
    }
    for (int group = 1; group <= 3; ++group) {
        if (match.capturedStart(group) >= 0) {
            return unescapeXml(match.capturedView(group));
        }
    }
    return {};
}

// ASX is XML in name only: its writers use any case and leave `&` bare, so it is scanned for
// its entries rather than parsed. Each `<entry>` gives its first `<ref href>` and its
// `<title>`; an `<entryref href>` is an entry of its own.
void readAsx(const QString& text, ReadList& list, const ReadOptions& options)
{
    Entries entries(list, options);
    qsizetype pos = 0;
    while (!list.cut) {
        const qsizetype start = text.indexOf(u"<entry"_s, pos, Qt::CaseInsensitive);
        if (start < 0) {
            break;
        }
        const qsizetype tagEnd = text.indexOf(u'>', start);
        if (tagEnd < 0) {
            break;
        }
        const QStringView tag = QStringView(text).sliced(start, tagEnd - start);
        if (tag.startsWith(u"<entryref"_s, Qt::CaseInsensitive)) {
            pos = tagEnd + 1;
            const QString href = hrefOf(tag);
            href.isEmpty() ? entries.addUnusable() : entries.add(href, QString(), {});
            continue;
        }
        if (tag.size() > 6 && tag[6].isLetterOrNumber()) {
            pos = tagEnd + 1; // another element whose name begins so
            continue;
        }
        qsizetype end = text.indexOf(u"</entry"_s, tagEnd, Qt::CaseInsensitive);
        if (end < 0) {
            end = text.indexOf(u"<entry"_s, tagEnd, Qt::CaseInsensitive);
        }
        if (end < 0) {
            end = text.size();
        }
        const QStringView body = QStringView(text).sliced(tagEnd + 1, end - tagEnd - 1);
        pos = end;
        QString href;
        for (qsizetype ref = body.indexOf(u"<ref"_s, 0, Qt::CaseInsensitive); ref >= 0 && href.isEmpty();
             ref = body.indexOf(u"<ref"_s, ref + 4, Qt::CaseInsensitive)) {
            const qsizetype refEnd = body.indexOf(u'>', ref);
            href = hrefOf(body.sliced(ref, (refEnd < 0 ? body.size() : refEnd) - ref));
        }
        QString title;
        if (const qsizetype t = body.indexOf(u"<title"_s, 0, Qt::CaseInsensitive); t >= 0) {
            const qsizetype open = body.indexOf(u'>', t);
            const qsizetype close = body.indexOf(u"</title"_s, t, Qt::CaseInsensitive);
            if (open >= 0 && close > open) {
                title = unescapeXml(body.sliced(open + 1, close - open - 1));
            }
        }
        if (href.trimmed().isEmpty()) {
            entries.addUnusable();
        } else {
            entries.add(href, title, {});
        }
    }
}

void readDirectoryJson(const QString& text, ReadList& list, const ReadOptions& options)
{
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        list.error = ReadError::NotAList;
        return;
    }
    QJsonArray stations;
    if (document.isArray()) {
        stations = document.array();
    } else if (document.isObject()) {
        stations.append(document.object()); // one station, as /json/url answers
    }
    Entries entries(list, options);
    for (const QJsonValue& value : std::as_const(stations)) {
        if (entries.full()) {
            break;
        }
        const QJsonObject station = value.toObject();
        // url_resolved is what the directory's checker found playing; url may be a playlist.
        QString address = station.value(u"url_resolved"_s).toString();
        if (!acceptedStationAddress(address)) {
            address = station.value(u"url"_s).toString();
        }
        if (!value.isObject() || address.trimmed().isEmpty()) {
            entries.addUnusable();
            continue;
        }
        const QJsonValue name = station.value(u"name"_s);
        entries.add(address, name.isString() ? name.toString() : QString(), station.value(u"stationuuid"_s).toString());
    }
}

// The fields of one CSV record from `pos` on (RFC 4180: quotes around fields, "" for a quote
// inside them, line breaks inside quotes); `pos` ends after the record. Null when the record
// is longer than a line may be.
std::optional<QStringList> csvRecord(QStringView text, qsizetype& pos, QChar delimiter)
{
    QStringList fields;
    QString field;
    bool quoted = false;
    const qsizetype start = pos;
    bool tooLong = false;
    while (pos < text.size()) {
        const QChar c = text[pos++];
        if (pos - start > kMaxLineLength) {
            tooLong = true;
        }
        if (quoted) {
            if (c == u'"' && pos < text.size() && text[pos] == u'"') {
                field.append(u'"');
                ++pos;
            } else if (c == u'"') {
                quoted = false;
            } else if (!tooLong) {
                field.append(c);
            }
        } else if (c == u'"' && field.trimmed().isEmpty()) {
            field.clear();
            quoted = true;
        } else if (c == delimiter) {
            fields.append(field);
            field.clear();
        } else if (c == u'\n' || c == u'\r') {
            if (c == u'\r' && pos < text.size() && text[pos] == u'\n') {
                ++pos;
            }
            break;
        } else if (!tooLong) {
            field.append(c);
        }
    }
    fields.append(field);
    if (tooLong) {
        return std::nullopt;
    }
    return fields;
}

template <std::size_t N> int columnOf(const QStringList& header, const std::array<const char*, N>& names)
{
    for (const char* name : names) {
        for (int column = 0; column < header.size(); ++column) {
            if (header.at(column).trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0) {
                return column;
            }
        }
    }
    return -1;
}

// The delimiter of a CSV text whose first line names an address or a name column; nullopt
// when the first line is no such header.
std::optional<QChar> csvDelimiter(QStringView text)
{
    for (const QChar delimiter : kCsvDelimiters) {
        qsizetype pos = 0;
        const std::optional<QStringList> header = csvRecord(text, pos, delimiter);
        if (header && header->size() > 1 &&
            (columnOf(*header, kCsvAddressColumns) >= 0 || columnOf(*header, kCsvNameColumns) >= 0)) {
            return delimiter;
        }
    }
    return std::nullopt;
}

void readCsv(const QString& text, QChar delimiter, ReadList& list, const ReadOptions& options)
{
    qsizetype pos = 0;
    const QStringList header = csvRecord(text, pos, delimiter).value_or(QStringList());
    const int addressColumn = columnOf(header, kCsvAddressColumns);
    const int nameColumn = columnOf(header, kCsvNameColumns);
    const int uuidColumn = columnOf(header, kCsvUuidColumns);
    if (addressColumn < 0) {
        list.error = ReadError::NoAddressColumn;
        return;
    }
    Entries entries(list, options);
    while (pos < text.size() && !entries.full()) {
        const std::optional<QStringList> record = csvRecord(text, pos, delimiter);
        if (!record) {
            entries.addUnusable();
            continue;
        }
        if (record->size() == 1 && record->first().trimmed().isEmpty()) {
            continue; // an empty line
        }
        const QString address = record->value(addressColumn);
        if (address.trimmed().isEmpty()) {
            entries.addUnusable();
            continue;
        }
        entries.add(address, nameColumn >= 0 ? record->value(nameColumn) : QString(),
                    uuidColumn >= 0 ? record->value(uuidColumn) : QString());
    }
}

// An M3U list may name its encoding (#EXTENC: UTF-8); one named `.m3u8` is UTF-8.
QByteArray m3uDeclaredEncoding(QByteArrayView bytes, const QUrl& origin)
{
    const QByteArrayView start = bytes.first(std::min<qsizetype>(bytes.size(), kSniffLength));
    if (const qsizetype at = start.indexOf(QByteArrayView(kExtEnc.data(), kExtEnc.size())); at >= 0) {
        qsizetype end = at + kExtEnc.size();
        while (end < start.size() && start[end] != '\n' && start[end] != '\r') {
            ++end;
        }
        const QByteArray name = start.sliced(at + kExtEnc.size(), end - at - kExtEnc.size()).trimmed().toByteArray();
        if (!name.isEmpty()) {
            return name;
        }
    }
    if (origin.path().endsWith(u".m3u8"_s, Qt::CaseInsensitive)) {
        return "UTF-8";
    }
    return {};
}

} // namespace

ReadList readPlaylist(QByteArrayView bytes, const ReadOptions& options)
{
    ReadList list;
    if (bytes.size() > kMaxListBytes) {
        list.error = ReadError::TooLarge;
        return list;
    }
    QByteArray declared = options.declaredEncoding;
    if (declared.isEmpty()) {
        declared = xmlDeclaredEncoding(bytes);
    }
    if (declared.isEmpty()) {
        declared = m3uDeclaredEncoding(bytes, options.origin);
    }
    const QString text = decodeListText(bytes, declared, options.legacyEncoding).text;
    if (looksBinary(text)) {
        list.error = ReadError::NotAList;
        return list;
    }
    qsizetype first = 0;
    while (first < text.size() && text[first].isSpace()) {
        ++first;
    }
    const QStringView start = QStringView(text).sliced(first, std::min<qsizetype>(text.size() - first, kSniffLength));
    if (start.startsWith(u"[playlist]"_s, Qt::CaseInsensitive)) {
        list.format = ListFormat::Pls;
        readPls(text, list, options);
    } else if (start.startsWith(u'[') || start.startsWith(u'{')) {
        list.format = ListFormat::DirectoryJson;
        readDirectoryJson(text, list, options);
    } else if (start.startsWith(u'<')) {
        // Some writers leave out XSPF's namespace; its track list still names it.
        if (start.contains(u"<playlist"_s, Qt::CaseInsensitive) &&
            (start.contains(u"xspf"_s, Qt::CaseInsensitive) || start.contains(u"<trackList"_s))) {
            list.format = ListFormat::Xspf;
            QString body = text;
            // The text is decoded already: the declaration's encoding no longer applies.
            if (body.startsWith(u"<?xml"_s)) {
                const qsizetype end = body.indexOf(u"?>"_s);
                body.remove(0, end < 0 ? body.size() : end + 2);
            }
            readXspf(body, list, options);
        } else if (start.contains(u"<asx"_s, Qt::CaseInsensitive)) {
            list.format = ListFormat::Asx;
            readAsx(text, list, options);
        } else {
            list.error = ReadError::NotAList; // a web page, or XML of another kind
        }
    } else if (start.startsWith(u'#')) {
        list.format = ListFormat::M3u;
        readM3u(text, list, options, true);
    } else if (const std::optional<QChar> delimiter = csvDelimiter(start)) {
        list.format = ListFormat::Csv;
        readCsv(text, *delimiter, list, options);
    } else {
        list.format = ListFormat::M3u;
        readM3u(text, list, options, false);
    }
    if (list.error) {
        list.stations.clear();
        list.withoutAddress = 0;
        list.cut = false;
    }
    return list;
}

} // namespace orvo::playlists
