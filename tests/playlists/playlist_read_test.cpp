// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Lists as other programs write them, and lists written to do harm.
#include "playlists/list_merge.h"
#include "playlists/list_text.h"
#include "playlists/playlist_read.h"
#include "playlists/station_address.h"
#include "support/printers.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playlists::test {
namespace {

using Stations = QList<Station>;

// One list and what the reader must make of it. The members with defaults come last, so a row
// stops after its expected stations unless it needs more; a row that sets options has to spell out
// the 0 for withoutAddress before them.
struct Download {
    const char* shape;
    QByteArray bytes;
    Stations expected;
    // Entries the reader met but could give no station for. They are counted rather than lost
    // silently, so a row with a dropped entry fails if the reader merely skips it.
    int withoutAddress = 0;
    // What is known about the list apart from its bytes: its own address, the encoding the server
    // named, and the encoding to fall back on. The Chinese row needs the last one: B1 B1 BE A9 is
    // not valid UTF-8 and nothing in the file names an encoding, so only the option turns it into
    // 北京.
    ReadOptions options = {};
};

// Written in lower case on purpose: one row gives the same identity in upper case and still
// expects this value, so the reader has to normalise the case.
const QString kUuid = u"96202f73-0601-11e8-ae97-52543be04c81"_s;

// Gives the text as UTF-16 bytes, low byte first, whatever the byte order of the machine. It adds
// no byte-order mark of its own, so the caller's text has to begin with U+FEFF, which comes out as
// FF FE.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        // Each step handles one UTF-16 code unit, so a character outside the basic plane comes out
        // as its two surrogates in order. For 北, U+5317, this line appends 17 and the next one 53.
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

// Fixtures of the shapes other programs write, from their documented formats.
QList<Download> downloads()
{
    // Several expectations hold rules of their own. PLS entries come in the order of their
    // numbers, not of their lines, so File1 leads although File2 stands first. In the JSON an
    // empty url_resolved falls back to url, while the javascript address and the bare 7 make the
    // count of 2. An ASX entry gives one station, from its first Ref. An entry without a name is
    // named by its address. In the last row only one of eight entries is kept, which leaves 7; its
    // /home/me/song.mp3 has no list address to resolve against, unlike /live/aac in the row
    // before.
    return {
        {"VLC extended M3U (options between name and address)",
         "#EXTM3U\n#EXTINF:-1,Radio One\n#EXTVLCOPT:network-caching=1000\nhttp://127.0.0.1/one\n"
         "#EXTINF:0,Radio Two\nhttp://127.0.0.1/two\n",
         {{u"Radio One"_s, u"http://127.0.0.1/one"_s}, {u"Radio Two"_s, u"http://127.0.0.1/two"_s}}},
        {"VLC XSPF (its extensions, a playlist title)",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
         "<playlist xmlns=\"http://xspf.org/ns/0/\" xmlns:vlc=\"http://www.videolan.org/vlc/playlist/ns/0/\" "
         "version=\"1\">\n\t<title>Wiedergabeliste</title>\n\t<trackList>\n\t\t<track>\n"
         "\t\t\t<location>http://127.0.0.1/one?a=1&amp;b=2</location>\n\t\t\t<title>Radio One</title>\n"
         "\t\t\t<extension application=\"http://www.videolan.org/vlc/playlist/0\">\n"
         "\t\t\t\t<vlc:id>0</vlc:id>\n\t\t\t\t<vlc:option>network-caching=1000</vlc:option>\n"
         "\t\t\t</extension>\n\t\t</track>\n\t</trackList>\n"
         "\t<extension application=\"http://www.videolan.org/vlc/playlist/0\">\n\t\t<vlc:item tid=\"0\"/>\n"
         "\t</extension>\n</playlist>\n",
         {{u"Radio One"_s, u"http://127.0.0.1/one?a=1&b=2"_s}}},
        {"Strawberry XSPF (creator, album, image)",
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">\n"
         "    <trackList>\n        <track>\n            <location>https://127.0.0.1/jazz.aac</location>\n"
         "            <title>Jazz Radio</title>\n            <creator>Jazz</creator>\n            <album/>\n"
         "            <image>https://127.0.0.1/logo.png</image>\n        </track>\n"
         "        <track>\n            <title>no location</title>\n        </track>\n    </trackList>\n"
         "</playlist>\n",
         {{u"Jazz Radio"_s, u"https://127.0.0.1/jazz.aac"_s}},
         1},
        {"XSPF without its namespace, a DOS end-of-file mark after it",
         "<playlist version=\"1\"><trackList><track><location>http://127.0.0.1/n</location>"
         "<title>No namespace</title></track></trackList></playlist>\r\n\x1A",
         {{u"No namespace"_s, u"http://127.0.0.1/n"_s}}},
        {"Strawberry PLS",
         "[playlist]\nFile1=http://127.0.0.1/one\nTitle1=Radio One\nLength1=-1\nNumberOfEntries=1\nVersion=2\n",
         {{u"Radio One"_s, u"http://127.0.0.1/one"_s}}},
        {"Winamp PLS (any case, CR LF, numbers out of order)",
         "[Playlist]\r\nNumberOfEntries=2\r\nFILE2=http://127.0.0.1:8000/b\r\nTitle2=(#2 - 3/500) B\r\n"
         "File1=http://127.0.0.1:8000/a\r\ntitle1=(#1 - 1/500) A\r\nLength1=-1\r\nVersion=2\r\n",
         {{u"(#1 - 1/500) A"_s, u"http://127.0.0.1:8000/a"_s}, {u"(#2 - 3/500) B"_s, u"http://127.0.0.1:8000/b"_s}}},
        {"RadioDroid-style M3U (#RADIOBROWSERUUID before #EXTINF)",
         "#EXTM3U\n#RADIOBROWSERUUID:96202f73-0601-11e8-ae97-52543be04c81\n#EXTINF:-1,Radio Bob\n"
         "http://127.0.0.1/bob\n",
         {{u"Radio Bob"_s, u"http://127.0.0.1/bob"_s, kUuid}}},
        {"fooyin-style M3U (#RADIOBROWSERUUID after #EXTINF, upper-case identity)",
         "#EXTM3U\r\n#EXTINF:-1,Radio Bob\r\n#RADIOBROWSERUUID:96202F73-0601-11E8-AE97-52543BE04C81\r\n"
         "http://127.0.0.1/bob\r\n",
         {{u"Radio Bob"_s, u"http://127.0.0.1/bob"_s, kUuid}}},
        {"Shortwave-style M3U (quoted attributes holding commas)",
         "#EXTM3U\n#EXTINF:-1 tvg-logo=\"http://127.0.0.1/a,b.png\" group-title=\"News, World\",BBC World Service\n"
         "http://127.0.0.1/bbc\n",
         {{u"BBC World Service"_s, u"http://127.0.0.1/bbc"_s}}},
        {"plain list of addresses (no header, comments, blank lines)",
         "http://127.0.0.1/one\n\n# a comment\nhttps://127.0.0.1/two\n",
         {{u"http://127.0.0.1/one"_s, u"http://127.0.0.1/one"_s},
          {u"https://127.0.0.1/two"_s, u"https://127.0.0.1/two"_s}}},
        {"the directory's JSON (url_resolved preferred, entries without an address counted)",
         R"json([{"changeuuid":"x","stationuuid":"96202f73-0601-11e8-ae97-52543be04c81","name":"Radio Bob",
             "url":"http://127.0.0.1/bob.pls","url_resolved":"http://127.0.0.1/bob.mp3","tags":"rock","votes":12},
            {"stationuuid":"b2c1a7d4-7f3c-4e6a-8d19-0c2f5e8a1b03","name":"北京音乐广播",
             "url":"http://127.0.0.1/bj","url_resolved":""},
            {"stationuuid":"","name":"broken","url":"javascript:alert(1)","url_resolved":""}, 7])json",
         {{u"Radio Bob"_s, u"http://127.0.0.1/bob.mp3"_s, kUuid},
          {u"北京音乐广播"_s, u"http://127.0.0.1/bj"_s, u"b2c1a7d4-7f3c-4e6a-8d19-0c2f5e8a1b03"_s}},
         2},
        {"Windows Media ASX (any case, bare &, several refs, entryref)",
         "<ASX version=\"3.0\">\n<Title>List</Title>\n<Entry><Title>Radio Love HD</Title>"
         "<Ref href=\"mms://127.0.0.1/love\"/><REF HREF=\"http://127.0.0.1/love2\" /></Entry>\n"
         "<ENTRY><TITLE>A &amp; B</TITLE><REF HREF = \"http://127.0.0.1/x?a=1&b=2\"/></ENTRY>\n"
         "<EntryRef href='http://127.0.0.1/more.asx'/>\n<entry><title>none</title></entry></ASX>\n",
         {{u"Radio Love HD"_s, u"mms://127.0.0.1/love"_s},
          {u"A & B"_s, u"http://127.0.0.1/x?a=1&b=2"_s},
          {u"http://127.0.0.1/more.asx"_s, u"http://127.0.0.1/more.asx"_s}},
         1},
        {"spreadsheet CSV (semicolons, quotes, a line break in a name, columns in any order)",
         "Country;URL;Name\nDE;http://127.0.0.1/one;\"Radio \"\"One\"\"\"\nFR;http://127.0.0.1/two;\"Deux\nlignes\"\n"
         "IT;;Senza\n",
         {{u"Radio \"One\""_s, u"http://127.0.0.1/one"_s}, {u"Deux lignes"_s, u"http://127.0.0.1/two"_s}},
         1},
        {"CSV with the directory's column names",
         "name,url,stationuuid\nRadio Bob,http://127.0.0.1/bob,96202f73-0601-11e8-ae97-52543be04c81\n",
         {{u"Radio Bob"_s, u"http://127.0.0.1/bob"_s, kUuid}}},
        {"M3U with a byte-order mark",
         "\xEF\xBB\xBF#EXTM3U\n#EXTINF:-1,Радио\nhttp://127.0.0.1/r\n",
         {{u"Радио"_s, u"http://127.0.0.1/r"_s}}},
        {"M3U in UTF-16 with its mark",
         utf16le(u"\uFEFF#EXTM3U\n#EXTINF:-1,北京\nhttp://127.0.0.1/b\n"_s),
         {{u"北京"_s, u"http://127.0.0.1/b"_s}}},
        {"an old Chinese M3U in GB18030, naming no encoding",
         "#EXTM3U\n#EXTINF:-1,\xB1\xB1\xBE\xA9\nhttp://127.0.0.1/b\n",
         {{u"北京"_s, u"http://127.0.0.1/b"_s}},
         0,
         ReadOptions{{}, {}, "GB18030"}},
        {"an old PLS in windows-1252",
         "[playlist]\nFile1=http://127.0.0.1/c\nTitle1=Caf\xE9 \x80uro\n",
         {{u"Café €uro"_s, u"http://127.0.0.1/c"_s}}},
        {"XSPF declaring ISO-8859-1",
         "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">"
         "<trackList><track><location>http://127.0.0.1/c</location><title>Caf\xE9</title></track></trackList>"
         "</playlist>",
         {{u"Café"_s, u"http://127.0.0.1/c"_s}}},
        {"M3U whose server names windows-1251",
         "#EXTM3U\n#EXTINF:-1,\xD0\xE0\xE4\xE8\xEE\nhttp://127.0.0.1/r\n",
         {{u"Радио"_s, u"http://127.0.0.1/r"_s}},
         0,
         ReadOptions{QUrl(u"http://127.0.0.1/list.m3u"_s), "windows-1251"}},
        {"M3U declaring its encoding with #EXTENC",
         "#EXTM3U\n#EXTENC: windows-1251\n#EXTINF:-1,\xD0\xE0\xE4\xE8\xEE\nhttp://127.0.0.1/r\n",
         {{u"Радио"_s, u"http://127.0.0.1/r"_s}}},
        {"relative entries of a fetched list resolve against its address",
         "#EXTM3U\n#EXTINF:-1,Near\nstream.mp3\n#EXTINF:-1,Root\n/live/aac\n",
         {{u"Near"_s, u"http://127.0.0.1:8000/lists/stream.mp3"_s}, {u"Root"_s, u"http://127.0.0.1:8000/live/aac"_s}},
         0,
         ReadOptions{QUrl(u"http://127.0.0.1:8000/lists/all.m3u"_s)}},
        {"entries the player must not be given",
         "#EXTM3U\njavascript:alert(1)\nfile:///etc/passwd\ndata:audio/mp3;base64,AAAA\n/home/me/song.mp3\n"
         "C:\\Music\\song.mp3\nhttp://\nhttp://127.0.0.1/ok\nhttp://127.0.0.1/a b\n",
         {{u"http://127.0.0.1/ok"_s, u"http://127.0.0.1/ok"_s}},
         7},
    };
}

// Runs each row through the same entry point without telling it the format, so recognising M3U,
// PLS, XSPF, JSON, ASX or CSV from the bytes is tested along with the parsing.
TEST(PlaylistRead, ReadsListsAsOtherProgramsWriteThem)
{
    for (const Download& download : downloads()) {
        SCOPED_TRACE(download.shape);
        const ReadList read = readPlaylist(download.bytes, download.options);
        // Stops the whole test at the first list refused, as the checks below would say nothing
        // useful then. The error is dereferenced only when the assertion fails, which is when it
        // holds a value.
        ASSERT_FALSE(read.error) << static_cast<int>(*read.error);
        // Compares the whole list, so a wrong order, an extra station or a missing one fails as
        // well as a wrong name or address.
        EXPECT_EQ(read.stations, download.expected);
        EXPECT_EQ(read.withoutAddress, download.withoutAddress);
        // These lists are all far below the entry bound; a set flag would tell the user of missing
        // entries where there are none.
        EXPECT_FALSE(read.cut);
    }
}

// Builds an M3U of exactly the given number of named entries, counted from 0: the last one of
// m3uOf(3) is Station 2. Each address differs, so no entry could be taken for a repeat of another.
QByteArray m3uOf(int entries)
{
    QByteArray out = "#EXTM3U\n";
    for (int i = 0; i < entries; ++i) {
        out += "#EXTINF:-1,Station " + QByteArray::number(i) + "\nhttp://127.0.0.1/" + QByteArray::number(i) + '\n';
    }
    return out;
}

TEST(PlaylistRead, ReadsTenThousandEntriesAndNoMore)
{
    // A list exactly at the bound is complete and must not be reported as cut. The next list, one
    // entry longer, is the smallest that must be.
    const ReadList whole = readPlaylist(m3uOf(kMaxListEntries));
    EXPECT_EQ(whole.stations.size(), kMaxListEntries);
    EXPECT_FALSE(whole.cut);

    const ReadList longer = readPlaylist(m3uOf(kMaxListEntries + 1));
    EXPECT_EQ(longer.stations.size(), kMaxListEntries);
    EXPECT_TRUE(longer.cut);
    // The entries kept are the first ones: counting starts at 0, so the ten thousandth is Station
    // 9999 and the one dropped is Station 10000.
    EXPECT_EQ(longer.stations.last().name, u"Station 9999"_s);

    // PLS numbers its entries: a file of sparse numbers is held to the same count.
    QByteArray pls = "[playlist]\n";
    // The numbers run 7, 1007, 2007 and so on up to 10004007, for only 10005 entries. The bound
    // must therefore count the entries found and not look at their numbers, which here pass 10000
    // from the eleventh entry on.
    for (int i = 0; i < kMaxListEntries + 5; ++i) {
        pls += "File" + QByteArray::number(i * 1000 + 7) + "=http://127.0.0.1/" + QByteArray::number(i) + '\n';
    }
    const ReadList numbered = readPlaylist(pls);
    EXPECT_EQ(numbered.stations.size(), kMaxListEntries);
    EXPECT_TRUE(numbered.cut);
}

// A line that is too long costs only what stood on it; the entries after it must still be read,
// and the list as a whole is no error.
TEST(PlaylistRead, ALineOfAMegabyteIsSkippedAndCounted)
{
    const QByteArray huge(1024 * 1024, 'a');
    // Both the name and the first address are too long. The address counts as one entry without an
    // address, and the skipped name must not pass to the next entry, which is why the station
    // expected below is named by its own address. With two such lines the list exceeds 2 MB and
    // still has to fit within the size bound.
    const ReadList m3u = readPlaylist("#EXTM3U\n#EXTINF:-1," + huge + "\nhttp://" + huge + "\nhttp://127.0.0.1/ok\n");
    ASSERT_FALSE(m3u.error);
    EXPECT_EQ(m3u.stations, (Stations{{u"http://127.0.0.1/ok"_s, u"http://127.0.0.1/ok"_s}}));
    EXPECT_EQ(m3u.withoutAddress, 1);

    // In a PLS the number ties the lines together: File1 is lost and counted, while File2 stays
    // although its title is too long. An overlong name never costs a station its place.
    const ReadList pls =
        readPlaylist("[playlist]\nFile1=http://" + huge + "\nFile2=http://127.0.0.1/ok\nTitle2=" + huge + "\n");
    ASSERT_FALSE(pls.error);
    // Asserted, not just expected, because the next line reads the first element, which an empty
    // list does not have.
    ASSERT_EQ(pls.stations.size(), 1);
    EXPECT_EQ(pls.stations[0].address, u"http://127.0.0.1/ok"_s);
    EXPECT_EQ(pls.withoutAddress, 1);

    // A name just within the line bound is still cut to a name's length.
    const ReadList named = readPlaylist("#EXTM3U\n#EXTINF:-1," + QByteArray(5000, 'n') + "\nhttp://127.0.0.1/ok\n");
    ASSERT_EQ(named.stations.size(), 1);
    // An exact length, not an upper limit: had the line been skipped, the name would be the 19
    // characters of the address, and a looser check would let that pass.
    EXPECT_EQ(named.stations[0].name.size(), kMaxNameLength);
}

// A refused list must give the right reason, no stations at all, and a text to show in both
// languages.
TEST(PlaylistRead, ListsThatAreNoListsSayWhy)
{
    QByteArray garbage(64 * 1024, '\0');
    // The fixed seed makes the garbage the same in every run, so a failure can be repeated.
    QRandomGenerator random(32);
    for (char& byte : garbage) {
        // The upper limit is exclusive, so this covers every byte value from 0 to 255, control
        // characters and invalid UTF-8 included.
        byte = static_cast<char>(random.bounded(256));
    }
    struct Case {
        const char* what;
        QByteArray bytes;
        ReadError error;
    };
    // Several rows guard against being too generous. A valid M3U header does not make a list of
    // the garbage after it, and the complete first entry of the cut-off JSON is not rescued. The
    // CSV is recognised as a table, so it gets the more helpful reason that its address column is
    // missing. The last row is a single byte over the bound.
    const Case cases[] = {
        {"binary garbage", garbage, ReadError::NotAList},
        {"binary garbage after an M3U header", "#EXTM3U\n" + garbage, ReadError::NotAList},
        {"a web page", "<!DOCTYPE html><html><body>Not found</body></html>", ReadError::NotAList},
        {"a text of no addresses", "Dear listener,\nthanks for tuning in.\n", ReadError::NotAList},
        {"cut-off JSON", R"([{"name":"a","url":"http://127.0.0.1/a"},{"na)", ReadError::NotAList},
        {"XSPF that is not XML", "<playlist xmlns=\"http://xspf.org/ns/0/\"><trackList><track><location>",
         ReadError::NotAList},
        {"CSV without an address column", "name,country\nRadio,DE\n", ReadError::NoAddressColumn},
        {"a list over the size bound", QByteArray(kMaxListBytes + 1, '#'), ReadError::TooLarge},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ReadList read = readPlaylist(c.bytes);
        // Has to end the test when there is no error, since the next line dereferences it.
        ASSERT_TRUE(read.error);
        EXPECT_EQ(*read.error, c.error);
        // Nothing read before the fault may leak out, or a caller could add half a list along with
        // an error message.
        EXPECT_TRUE(read.stations.isEmpty());
        EXPECT_FALSE(readErrorText(*read.error, resources::Language::English).isEmpty());
        EXPECT_FALSE(readErrorText(*read.error, resources::Language::Chinese).isEmpty());
    }
}

// The entries are never fetched, so a list naming itself cannot loop; it adds no station that
// would play the list again.
TEST(PlaylistRead, AListThatIncludesItselfGivesNoStationForItself)
{
    // The list's own address serves twice here: relative entries resolve against it, and entries
    // are compared with it to find the list itself.
    const ReadOptions fetched{QUrl(u"http://127.0.0.1:8000/self.m3u"_s)};
    // The list names itself in three ways: literally, with an upper-case scheme and a fragment,
    // and as a relative name that becomes the same address once resolved. A plain comparison of
    // the text would catch only the first.
    const ReadList read =
        readPlaylist("#EXTM3U\nhttp://127.0.0.1:8000/self.m3u\nHTTP://127.0.0.1:8000/self.m3u#again\nself.m3u\n"
                     "http://127.0.0.1:8000/stream.mp3\n",
                     fetched);
    EXPECT_EQ(read.stations,
              (Stations{{u"http://127.0.0.1:8000/stream.mp3"_s, u"http://127.0.0.1:8000/stream.mp3"_s}}));
    // The three references to itself are counted as entries without an address, so the user's
    // summary still accounts for every entry of the list.
    EXPECT_EQ(read.withoutAddress, 3);
}

// An XML bomb expands entities: the reader stops at its bound instead of filling memory.
TEST(PlaylistRead, AnEntityBombIsNoList)
{
    // The base entity, on which nine further levels are built. Each level names the one below ten
    // times, so &lol9; in the title stands for a billion copies of this text, out of a file of
    // less than two kilobytes.
    QByteArray bomb = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lollollollollollollollollol\">\n";
    for (int level = 1; level < 10; ++level) {
        bomb += "<!ENTITY lol" + QByteArray::number(level) + " \"";
        for (int i = 0; i < 10; ++i) {
            // The first level has to name the base entity, as there is no lol0; the second then
            // uses &lol1; and so on. A wrong name would leave an undefined entity, and the list
            // would be refused for that instead of for its expansion.
            bomb += level == 1 ? "&lol;" : "&lol" + QByteArray::number(level - 1) + ';';
        }
        bomb += "\">\n";
    }
    bomb += "]>\n<playlist xmlns=\"http://xspf.org/ns/0/\"><trackList><track><location>http://127.0.0.1/a</location>"
            "<title>&lol9;</title></track></trackList></playlist>";
    const ReadList read = readPlaylist(bomb);
    // Two outcomes are accepted: the list is refused, or it gives its one station with a name kept
    // to the usual length. The size is checked before the element is read, so an empty list fails
    // the test instead of reading past the end.
    EXPECT_TRUE(read.error || (read.stations.size() == 1 && read.stations[0].name.size() <= kMaxNameLength));
}

// Two addresses are the same station when their keys are equal. A key that is too strict adds
// duplicates to the user's list; one that is too loose drops a different station as already there.
TEST(StationAddress, AddressesOfTheSameStationShareAKey)
{
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    // The rows that match differ only in ways that lead to the same resource: case of scheme or
    // host, a default port, dot segments, a fragment, spaces around the address. The others must
    // stay apart: the path is case-sensitive, and the query, a port such as 8000 and the scheme
    // can each select another stream.
    const Case cases[] = {
        {"http://Example.COM/stream", "http://example.com/stream", true},
        {"HTTP://example.com/stream", "http://example.com/stream", true},
        {"http://example.com:80/stream", "http://example.com/stream", true},
        {"https://example.com:443/", "https://example.com", true},
        {"http://example.com/a/../stream", "http://example.com/stream", true},
        {"http://example.com/stream#frag", "http://example.com/stream", true},
        {"  http://example.com/stream ", "http://example.com/stream", true},
        {"http://example.com/Stream", "http://example.com/stream", false},
        {"http://example.com/stream?b=1", "http://example.com/stream?b=2", false},
        {"http://example.com:8000/stream", "http://example.com/stream", false},
        {"https://example.com/stream", "http://example.com/stream", false},
    };
    for (const Case& c : cases) {
        // The first part is made a std::string because two plain character pointers cannot be
        // joined with a plus sign.
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // Only whether the keys agree is tested, not how they look, so the form of the key can
        // change without touching this table.
        EXPECT_EQ(addressKey(QString::fromUtf8(c.a)) == addressKey(QString::fromUtf8(c.b)), c.same);
    }
}

// Duplicates are sought both against the user's list and within the download itself. A again
// matches Mine once case and the default port are levelled, and B again matches the B just before
// it, which makes 2 already there; B and C remain.
TEST(ListMerge, StationsAlreadyInTheListAreNotAddedTwice)
{
    const Stations existing{{u"Mine"_s, u"http://example.com/a"_s}};
    ReadList downloaded;
    downloaded.stations = {{u"A again"_s, u"HTTP://EXAMPLE.com:80/a"_s},
                           {u"B"_s, u"http://example.com/b"_s},
                           {u"B again"_s, u"http://example.com/b#x"_s},
                           {u"C"_s, u"http://example.com/c"_s, kUuid}};
    downloaded.withoutAddress = 1;
    const MergedList merged = mergeInto(existing, downloaded);
    // Holds only the new stations, in the order of the download and without Mine. Of two entries
    // with the same key the first one wins, so the name is B and not B again.
    EXPECT_EQ(merged.added,
              (Stations{{u"B"_s, u"http://example.com/b"_s}, {u"C"_s, u"http://example.com/c"_s, kUuid}}));
    EXPECT_EQ(merged.alreadyThere, 2);
    // Carried over from the reader unchanged, so that one summary can report on both steps.
    EXPECT_EQ(merged.withoutAddress, 1);
}

TEST(ListMerge, TheSummarySaysWhatCameInTheUsersLanguage)
{
    struct Case {
        int added;
        int already;
        int without;
        bool cut;
        const char* english;
        const char* chinese;
    };
    // The number added is always stated, even when it is 0, while the other parts appear only when
    // they have something to say. English needs the singular for 1 station; the Chinese wording is
    // the same for any number.
    const Case cases[] = {
        {12, 3, 1, false, "12 stations added, 3 already in the list, 1 without an address",
         "已添加 12 个电台，3 个已在列表中，1 个没有地址"},
        {1, 0, 0, false, "1 station added", "已添加 1 个电台"},
        {0, 5, 0, false, "0 stations added, 5 already in the list", "已添加 0 个电台，5 个已在列表中"},
        {0, 0, 2, false, "0 stations added, 2 without an address", "已添加 0 个电台，2 个没有地址"},
        {10000, 0, 0, true, "10000 stations added, only the first 10000 entries of the list were read",
         "已添加 10000 个电台，只读取了列表的前 10000 个条目"},
    };
    for (const Case& c : cases) {
        MergedList merged;
        for (int i = 0; i < c.added; ++i) {
            // Empty stations are enough, since the summary depends on how many there are and not
            // on what they hold.
            merged.added.append(Station{});
        }
        merged.alreadyThere = c.already;
        merged.withoutAddress = c.without;
        merged.cut = c.cut;
        EXPECT_EQ(mergeSummary(merged, resources::Language::English), QString::fromUtf8(c.english));
        EXPECT_EQ(mergeSummary(merged, resources::Language::Chinese), QString::fromUtf8(c.chinese));
    }
}

// Old lists name no encoding, so the reader's last resort is the code page usual for the user's
// language. The number passed in selects it.
TEST(ListText, TheLegacyCodePageFollowsTheSystemLanguage)
{
    EXPECT_EQ(legacyEncodingFor(2052), "GB18030");
    EXPECT_EQ(legacyEncodingFor(1028), "Big5");
    EXPECT_EQ(legacyEncodingFor(1033), "windows-1252");
    // Follows the choice through to the text: A4 cannot begin a UTF-8 character, so the bytes fall
    // to the legacy encoding, where Big5 reads A4 A4 as 中 and A4 E5 as 文.
    EXPECT_EQ(decodeListText("\xA4\xA4\xA4\xE5", {}, legacyEncodingFor(1028)).text, u"中文"_s);
}

} // namespace
} // namespace orvo::playlists::test
