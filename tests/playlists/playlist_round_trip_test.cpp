// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What Upload writes, Download reads back exactly: every format, names in many scripts, with
// and without the directory's identity.
#include "playlists/playlist_read.h"
#include "playlists/playlist_write.h"
#include "support/printers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playlists::test {
namespace {

// Runs station lists through writePlaylist and readPlaylist in memory and compares the result with
// the input, then checks what savePlaylistFile does on disk. The table of names and the table of
// formats are crossed in nested loops, with stationsNamed building the list for each combination.
// A round trip alone would miss a mistake that writer and reader share, so another test compares
// the output with literal text. The file tests work inside a temporary directory that their
// fixture owns.
struct Names {
    const char* script;
    const char* name; // UTF-8
};

// Names as users keep them, and the characters each format has to escape.
constexpr Names kNames[] = {
    {"Latin", "Radio Paradise, main mix \"FLAC\""},
    {"Chinese", "北京音乐广播 FM97.4"},
    {"Japanese", "ＮＨＫラジオ第1・東京"},
    {"Cyrillic", "Радио Маяк"},
    {"Arabic", "إذاعة القرآن الكريم"},
    {"Hebrew mixed", "כאן 88 - Kan 88"},
    {"Devanagari", "आकाशवाणी विविध भारती"},
    {"Emoji", "Lo-fi 🎧 beats"},
    {"Markup", "Rock & Roll <Live> 'n' \"more\" [1]=x;#"},
    {"Empty", ""},
};

constexpr WriteFormat kFormats[] = {WriteFormat::M3u, WriteFormat::Pls, WriteFormat::Xspf};

// Builds three stations whose addresses hold an ampersand, a semicolon, an IPv6 host and percent
// escapes, so that addresses as well as names need escaping. For the empty name the first station
// has no name at all, and trimmed() turns " 2" into "2", so no name begins with a space.
QList<Station> stationsNamed(const char* name, bool withIdentity)
{
    const QString text = QString::fromUtf8(name);
    QList<Station> stations{
        {text, u"http://127.0.0.1:8000/stream.mp3"_s},
        {(text + u" 2"_s).trimmed(), u"https://radio.example/live?format=aac&bitrate=64;type=.mp3"_s},
        {u"plain"_s, u"http://[::1]:8080/%E4%B8%AD.mp3"_s},
    };
    // The third station never gets an identity, so even this list is mixed: an identity that
    // slipped to a neighbouring entry would show in the comparison.
    if (withIdentity) {
        stations[0].stationUuid = u"9617a958-0601-11e8-ae97-52543be04c81"_s;
        stations[1].stationUuid = u"b2c1a7d4-7f3c-4e6a-8d19-0c2f5e8a1b03"_s;
    }
    return stations;
}

TEST(PlaylistRoundTrip, DownloadReadsBackExactlyWhatUploadWrote)
{
    // 3 formats, 10 names and 2 identity settings make 60 round trips; the trace below tells which
    // of them failed.
    for (const WriteFormat format : kFormats) {
        for (const Names& names : kNames) {
            for (const bool withIdentity : {false, true}) {
                SCOPED_TRACE(extensionOf(format).toStdString() + " / " + names.script +
                             (withIdentity ? " / identity" : " / no identity"));
                const QList<Station> written = stationsNamed(names.name, withIdentity);
                const ReadList read = readPlaylist(writePlaylist(written, format));
                // A failed ASSERT leaves the whole test, so the remaining combinations are not
                // tried; the EXPECTs below let the loops go on.
                ASSERT_FALSE(read.error);
                EXPECT_EQ(read.stations, written);
                EXPECT_EQ(read.withoutAddress, 0);
            }
        }
    }
}

// A name that holds a line break would end its line early and turn the rest of it into an
// address; it is written as one line.
TEST(PlaylistRoundTrip, NamesWithLineBreaksStayOneLine)
{
    for (const WriteFormat format : kFormats) {
        SCOPED_TRACE(extensionOf(format).toStdString());
        // Each run of breaks and control characters comes back as one space: "\r\t" gives one, and
        // so does "\x01" with the space after it. That space also ends the hex escape in the
        // literal.
        const QList<Station> written{{u"Two\nlines\r\tand\x01 more"_s, u"http://127.0.0.1/a"_s}};
        const ReadList read = readPlaylist(writePlaylist(written, format));
        // Must hold before stations[0] is used below.
        ASSERT_EQ(read.stations.size(), 1);
        EXPECT_EQ(read.stations[0].name, u"Two lines and more"_s);
        EXPECT_EQ(read.stations[0].address, u"http://127.0.0.1/a"_s);
    }
}

TEST(PlaylistRoundTrip, AnEmptyListReadsBackEmpty)
{
    for (const WriteFormat format : kFormats) {
        SCOPED_TRACE(extensionOf(format).toStdString());
        const ReadList read = readPlaylist(writePlaylist({}, format));
        EXPECT_FALSE(read.error);
        EXPECT_TRUE(read.stations.isEmpty());
    }
}

// The shapes the players expect, line by line.
TEST(PlaylistWrite, WritesTheShapeOtherPlayersRead)
{
    // Only the first station has an identity, so the expected texts also show that no identity
    // line is written for the second.
    const QList<Station> stations{{u"Eins"_s, u"http://h/1"_s, u"9617a958-0601-11e8-ae97-52543be04c81"_s},
                                  {u"Zwei"_s, u"http://h/2"_s}};
    EXPECT_EQ(writePlaylist(stations, WriteFormat::M3u),
              "#EXTM3U\n#RADIOBROWSERUUID:9617a958-0601-11e8-ae97-52543be04c81\n#EXTINF:-1,Eins\nhttp://h/1\n"
              "#EXTINF:-1,Zwei\nhttp://h/2\n");
    // Keys are numbered from 1, and the identity shares its station's number.
    EXPECT_EQ(writePlaylist(stations, WriteFormat::Pls),
              "[playlist]\nFile1=http://h/1\nTitle1=Eins\nLength1=-1\n"
              "RadioBrowserUuid1=9617a958-0601-11e8-ae97-52543be04c81\n"
              "File2=http://h/2\nTitle2=Zwei\nLength2=-1\nNumberOfEntries=2\nVersion=2\n");
    // XSPF is checked by fragments, which leaves the layout between elements free.
    const QByteArray xspf = writePlaylist(stations, WriteFormat::Xspf);
    EXPECT_TRUE(xspf.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>")) << xspf.toStdString();
    EXPECT_TRUE(xspf.contains("<playlist version=\"1\" xmlns=\"http://xspf.org/ns/0/\">")) << xspf.toStdString();
    EXPECT_TRUE(xspf.contains("<identifier>urn:uuid:9617a958-0601-11e8-ae97-52543be04c81</identifier>"));
}

class PlaylistFileTest : public ::testing::Test {
protected:
    QTemporaryDir m_dir;
    QString path(const QString& name) const { return m_dir.filePath(name); }
};

TEST_F(PlaylistFileTest, SavesAFileForTheUserAlone)
{
    const QString file = path(u"list.m3u"_s);
    const QList<Station> stations{{u"北京"_s, u"http://h/1"_s}};
    ASSERT_TRUE(savePlaylistFile(file, stations, WriteFormat::M3u));
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &info), 0);
    // The mask drops the file type bits; 0600 is read and write for the owner only.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    QFile read(file);
    ASSERT_TRUE(read.open(QIODevice::ReadOnly));
    EXPECT_EQ(read.readAll(), writePlaylist(stations, WriteFormat::M3u));
    // Nothing is left beside it.
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 1);
}

// A link planted where the user saves would have the list written through it, over a file
// the link points to.
TEST_F(PlaylistFileTest, ReplacesALinkRatherThanWritingThroughIt)
{
    const QString victim = path(u"victim"_s);
    QFile original(victim);
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write("keep me");
    // Closing flushes the text to disk before the save, and lets the same object be reopened for
    // reading below.
    original.close();
    const QString file = path(u"list.pls"_s);
    ASSERT_EQ(::symlink(QFile::encodeName(victim).constData(), QFile::encodeName(file).constData()), 0);
    ASSERT_TRUE(savePlaylistFile(file, {{u"a"_s, u"http://h/1"_s}}, WriteFormat::Pls));
    EXPECT_FALSE(QFileInfo(file).isSymLink());
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    EXPECT_EQ(original.readAll(), "keep me");
}

TEST_F(PlaylistFileTest, AFolderThatIsNotThereIsAnErrorAndWritesNothing)
{
    const document::SaveResult saved =
        savePlaylistFile(path(u"missing/list.xspf"_s), {{u"a"_s, u"http://h/1"_s}}, WriteFormat::Xspf);
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.error.contains(u"missing/list.xspf"_s)) << saved.error.toStdString();
    // Hidden files are listed too, so a leftover temporary file with a leading dot would be
    // noticed.
    EXPECT_TRUE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

} // namespace
} // namespace orvo::playlists::test
