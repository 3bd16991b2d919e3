// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The rules for what the directory sends: plain text, accepted addresses, bounded numbers,
// malformed answers as errors.
#include "directory/directory_parse.h"
#include "directory/directory_test_server.h"

#include <gtest/gtest.h>

#include <limits>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

struct TextCase {
    const char* name;
    QString in;
    QString out;
};

// GoogleTest accepts only letters, digits and underscores in a generated name, and each must be
// unique within the suite. Only spaces are replaced here, "nul removed" becoming "nul_removed", so
// a new case name must avoid other punctuation.
std::string caseName(const ::testing::TestParamInfo<TextCase>& param)
{
    return QString::fromLatin1(param.param.name).replace(u' ', u'_').toStdString();
}

class PlainTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(PlainTextTest, ShowsOneLineWithoutHiddenCharacters)
{
    EXPECT_EQ(plainText(GetParam().in), GetParam().out);
}

// Removal works on characters, not on escape sequences: BEL and ESC vanish, but the printable
// "[31m" after them stays. CR, LF and tab in a row give one space, not three. The length 8 counts
// the embedded NUL, since a QStringView made from the bare array would end after "Ger". The last
// case cuts anything only while kMaxTextLength is below 1000.
INSTANTIATE_TEST_SUITE_P(
    Cases, PlainTextTest,
    ::testing::Values(TextCase{"plain", u"Radio One"_s, u"Radio One"_s},
                      TextCase{"markup stays characters", u"<b>Bold</b>"_s, u"<b>Bold</b>"_s},
                      TextCase{"controls removed", u"Bell\u0007\u001b[31m"_s, u"Bell[31m"_s},
                      TextCase{"line breaks become a space", u"One\r\n\tTwo"_s, u"One Two"_s},
                      TextCase{"bidi override and zero width removed", u"A\u202eB\u200bC"_s, u"ABC"_s},
                      TextCase{"nul removed", QStringView(u"Ger\0many", 8).toString(), u"Germany"_s},
                      TextCase{"trimmed", u"  padded  "_s, u"padded"_s},
                      TextCase{"chinese kept", u"北京音乐广播"_s, u"北京音乐广播"_s},
                      TextCase{"cut to the bound", QString(1000, u'x'), QString(kMaxTextLength, u'x')}),
    caseName);

// The two flags are separate expectations for the same address, because a scheme may be playable
// as a stream and still be refused as a web page.
struct AddressCase {
    QString address;
    bool stream;
    bool web;
};

class AddressTest : public ::testing::TestWithParam<AddressCase> {};

TEST_P(AddressTest, AcceptsOnlyTheSchemesThePlayerPlays)
{
    const AddressCase& c = GetParam();
    // These cases have no names of their own, so the address is printed to tell which one failed.
    EXPECT_EQ(acceptedStreamAddress(c.address).has_value(), c.stream) << c.address.toStdString();
    EXPECT_EQ(acceptedWebAddress(c.address).has_value(), c.web) << c.address.toStdString();
}

// The http and https rows pass both checks, upper-case scheme included; mms, mmsh and rtsp pass
// only as streams. A good scheme is not enough: an empty host, a raw space or a control character
// is refused rather than repaired. The long row has 19 + 3000 = 3019 characters and fails on
// length alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, AddressTest,
    ::testing::Values(
        AddressCase{u"http://example.org/stream"_s, true, true},
        AddressCase{u"HTTPS://example.org:8443/a.mp3"_s, true, true},
        AddressCase{u"mms://example.org/live"_s, true, false}, AddressCase{u"mmsh://example.org/live"_s, true, false},
        AddressCase{u"rtsp://example.org/live"_s, true, false}, AddressCase{u"javascript:alert(1)"_s, false, false},
        AddressCase{u"file:///etc/passwd"_s, false, false}, AddressCase{u"data:audio/mpeg;base64,AAAA"_s, false, false},
        AddressCase{u"ftp://example.org/a.mp3"_s, false, false}, AddressCase{u"/stream.mp3"_s, false, false},
        AddressCase{u"http:///no-host"_s, false, false}, AddressCase{u"http://example.org/a b"_s, false, false},
        AddressCase{u"http://example.org/\u0007"_s, false, false},
        AddressCase{u"http://example.org/"_s + QString(3000, u'a'), false, false}, AddressCase{u""_s, false, false}));

TEST(ParseStationsTest, ReadsTheDirectorysFields)
{
    const StationPage page = parseStations(test::directoryFixture(u"stations.json"_s, u"http://127.0.0.1:9"_s));
    // Both checks are ASSERTs because first() and at(4) below need the list to hold that many
    // stations.
    ASSERT_FALSE(page.error);
    ASSERT_EQ(page.stations.size(), 5);
    const DirectoryStation& first = page.stations.first();
    EXPECT_EQ(first.station.name, u"Test Station One"_s);
    EXPECT_EQ(first.station.address, u"http://127.0.0.1:9/stream.mp3"_s);
    EXPECT_EQ(first.uuid, QUuid(u"9617a958-0601-11e8-ae97-52543be04c81"_s));
    EXPECT_EQ(first.tags, u"jazz,smooth jazz"_s);
    EXPECT_EQ(first.country, u"Germany"_s);
    EXPECT_EQ(first.countryCode, u"DE"_s);
    EXPECT_EQ(first.codec, u"MP3"_s);
    EXPECT_EQ(first.bitrate, 128);
    EXPECT_EQ(first.votes, 1520);
    EXPECT_EQ(first.clicks, 310);
    // url_resolved is played, not the playlist behind url.
    EXPECT_EQ(page.stations.at(1).station.address, u"http://127.0.0.1:9/stream.mp3"_s);
    // A favicon that is a script is no favicon.
    EXPECT_TRUE(page.stations.at(4).favicon.isEmpty());
    EXPECT_EQ(page.stations.at(4).station.address, u"mms://127.0.0.1:9/news"_s);
    // Five stations must not suggest a further page; searchQuery asks for 100 at a time.
    EXPECT_FALSE(page.maybeMore);
}

// A hostile or broken directory server must not reach the player, the files or the screen.
TEST(ParseStationsTest, TamesHostileFields)
{
    const StationPage page = parseStations(test::directoryFixture(u"hostile.json"_s, u"http://127.0.0.1:9"_s));
    ASSERT_FALSE(page.error);
    QStringList names;
    for (const DirectoryStation& station : page.stations) {
        names.append(station.station.name);
    }
    // Script, file, data and relative addresses are left out, and so are stations without a
    // name or an identifier.
    EXPECT_EQ(names, (QStringList{u"<b>Bold</b> <img src=x onerror=alert(1)> Radio[31m Second line"_s,
                                  u"Only Url Field"_s, u"Bare Minimum"_s}));
    const DirectoryStation& hostile = page.stations.at(0);
    EXPECT_TRUE(hostile.favicon.isEmpty());
    EXPECT_EQ(hostile.country, u"Germany"_s);
    EXPECT_FALSE(hostile.tags.contains(QChar(0)));
    EXPECT_GE(hostile.votes, 0);
    // Two counts below half the qint64 maximum can still be added without overflow.
    EXPECT_LT(hostile.votes, std::numeric_limits<qint64>::max() / 2);
    // With the next check this holds the bitrate to 1 to 100000, whatever number the fixture
    // carries.
    EXPECT_GT(hostile.bitrate, 0);
    EXPECT_LE(hostile.bitrate, 100000);
    EXPECT_EQ(hostile.clicks, 0);
    // Numbers in strings are read; a word is none; a missing address field falls back to url.
    const DirectoryStation& urlOnly = page.stations.at(1);
    EXPECT_EQ(urlOnly.station.address, u"http://127.0.0.1:9/stream.mp3"_s);
    EXPECT_EQ(urlOnly.votes, 42);
    EXPECT_EQ(urlOnly.bitrate, 128);
    EXPECT_EQ(urlOnly.clicks, 0);
    EXPECT_EQ(page.stations.at(2).station.address, u"rtsp://127.0.0.1:1/live"_s);
    EXPECT_TRUE(page.stations.at(2).codec.isEmpty());
}

TEST(ParseStationsTest, MalformedAnswersAreErrors)
{
    // The bodies fail at different depths: "[1, 2]" is valid JSON and even a list, but its
    // elements are not objects. An empty body counts as malformed too, not as a search without
    // results.
    for (const QByteArray& body :
         {test::directoryFixture(u"malformed.json"_s), test::directoryFixture(u"not_a_list.json"_s),
          QByteArray("[1, 2]"), QByteArray(), QByteArray("\xff\xfe garbage")}) {
        const StationPage page = parseStations(body);
        // An ASSERT, since the next line dereferences the error. Only the first 40 bytes of the
        // body go into the message.
        ASSERT_TRUE(page.error) << body.left(40).toStdString();
        EXPECT_EQ(page.error->kind, DirectoryErrorKind::Malformed);
        EXPECT_TRUE(page.stations.isEmpty());
    }
}

TEST(ParseFacetsTest, MostUsedFirstWithoutEmptyNames)
{
    const FacetList countries = parseFacets(test::directoryFixture(u"countries.json"_s));
    ASSERT_FALSE(countries.error);
    QStringList names;
    for (const FacetEntry& entry : countries.entries) {
        names.append(entry.name);
    }
    EXPECT_EQ(names, (QStringList{u"United States Of America"_s, u"Germany"_s, u"China"_s, u"Austria"_s}));
    const FacetList tags = parseFacets(test::directoryFixture(u"tags.json"_s));
    EXPECT_EQ(tags.entries.last().name, u"<i>markup</i>"_s);
    // An object where a list is expected is an error, not an empty list.
    EXPECT_TRUE(parseFacets("{}").error);
}

TEST(SearchQueryTest, AsksForWorkingStationsMostVotedFirstAPageAtATime)
{
    SearchQuery query;
    // The outer spaces must be trimmed, and the ampersand must stay inside the value instead of
    // starting a new query item.
    query.name = u" jazz & blues "_s;
    query.country = u"Germany"_s;
    query.tag = u"jazz"_s;
    query.bitrateMin = 128;
    // The offset counts stations, not pages: 200 with a limit of 100 asks for the third page,
    // entries 200 to 299. The order and direction checked below are the defaults of SearchQuery,
    // as this test sets neither.
    const QUrlQuery items = searchQuery(query, 200);
    // FullyDecoded is needed to compare with a plain "&"; the default decoding leaves that
    // delimiter percent-encoded.
    EXPECT_EQ(items.queryItemValue(u"name"_s, QUrl::FullyDecoded), u"jazz & blues"_s);
    EXPECT_EQ(items.queryItemValue(u"country"_s), u"Germany"_s);
    EXPECT_EQ(items.queryItemValue(u"countryExact"_s), u"true"_s);
    EXPECT_EQ(items.queryItemValue(u"tag"_s), u"jazz"_s);
    EXPECT_EQ(items.queryItemValue(u"bitrateMin"_s), u"128"_s);
    EXPECT_EQ(items.queryItemValue(u"hidebroken"_s), u"true"_s);
    EXPECT_EQ(items.queryItemValue(u"order"_s), u"votes"_s);
    EXPECT_EQ(items.queryItemValue(u"reverse"_s), u"true"_s);
    EXPECT_EQ(items.queryItemValue(u"offset"_s), u"200"_s);
    EXPECT_EQ(items.queryItemValue(u"limit"_s), u"100"_s);
    // Filters left unset must be missing altogether, not sent with an empty value.
    EXPECT_FALSE(items.hasQueryItem(u"language"_s));
    EXPECT_FALSE(items.hasQueryItem(u"codec"_s));
    // QUuid's default text form has braces; the path must carry the identifier without them.
    EXPECT_EQ(clickPath(QUuid(u"{9617a958-0601-11e8-ae97-52543be04c81}"_s)),
              u"/json/url/9617a958-0601-11e8-ae97-52543be04c81"_s);
}

// Each column of the table asks the directory for its own order, either way.
TEST(SearchQueryTest, AsksForTheOrderOfTheColumnChosen)
{
    // The directory's names need not match the enumerators: Clicks is sent as "clickcount".
    // `descending` maps straight to "reverse" for text and number columns alike, so Name ascending
    // gives "false" and Country descending gives "true".
    const struct {
        SearchOrder order;
        bool descending;
        const char* name;
        const char* reverse;
    } cases[] = {{SearchOrder::Name, false, "name", "false"},       {SearchOrder::Country, true, "country", "true"},
                 {SearchOrder::Tags, false, "tags", "false"},       {SearchOrder::Bitrate, true, "bitrate", "true"},
                 {SearchOrder::Clicks, true, "clickcount", "true"}, {SearchOrder::Votes, false, "votes", "false"}};
    for (const auto& c : cases) {
        SearchQuery query;
        query.order = c.order;
        query.descending = c.descending;
        const QUrlQuery items = searchQuery(query, 0);
        EXPECT_EQ(items.queryItemValue(u"order"_s), QString::fromLatin1(c.name));
        EXPECT_EQ(items.queryItemValue(u"reverse"_s), QString::fromLatin1(c.reverse));
    }
}

} // namespace
} // namespace orvo::directory
