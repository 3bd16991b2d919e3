// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/foreign_file.h"
#include "document/markup.h"
#include "favorites/favorites_file.h"
#include "support/printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace {

using orvo::station::Station;
using Stations = QList<Station>;

// The three notice texts are compared word for word, so a change of wording or spelling in the
// favorites code has to be made here too. A load failure gives this text first, followed by one of
// the two rebuild texts.
const QString kLoadFailed = u"Favorite Configura fail to load!"_s;
// Expected when a file exists but cannot be loaded, such as the empty or ill-formed fixture; a
// missing file gives kRebuildNew instead, as there is nothing to keep.
const QString kRebuildWithBackup = u"Rebuilding Favorites Configura! Old file will backup!"_s;
const QString kRebuildNew = u"Rebuilding Favorites File!"_s;
// Checked with startsWith on the raw bytes, so a byte-order mark or a blank before the declaration
// would fail the tests that use it.
const QByteArray kDeclaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";

// The folder is a string literal that the build must define as a macro; QStringLiteral needs a
// literal, so a runtime value would not compile here.
QString fixture(const char* name)
{
    return QDir(QStringLiteral(ORVO_FAVORITES_TEST_DATA)).filePath(QString::fromUtf8(name));
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // Marks the test as failed but lets it run on, because a fatal assertion cannot be used in
        // a function that returns a value. The caller then gets empty bytes.
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

// The assertions are fatal, which is why the function returns void. They leave only this function:
// a calling test goes on with its next line, though it is already marked as failed.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Truncate matters when a test writes the same path twice, since a shorter second text would
    // otherwise keep the tail of the first.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Tag names of the root's children, in order.
QStringList rootChildTags(const QString& path)
{
    orvo::document::Markup doc;
    doc.load(path);
    QStringList tags;
    // The result of the load is not looked at: with no root to find, the list stays empty and the
    // caller's comparison shows the difference.
    if (doc.findElem()) {
        // Steps from the root down to its children. Without it the loop would search beside the
        // root instead of below it.
        doc.intoElem();
        while (doc.findElem()) {
            tags.append(doc.tagName());
        }
    }
    return tags;
}

QString rootVersion(const QString& path)
{
    orvo::document::Markup doc;
    EXPECT_TRUE(doc.load(path));
    // Looks for the root by name, so a file with another root fails here and not only through its
    // version text.
    EXPECT_TRUE(doc.findElem(u"OrvoRadio"_s));
    return doc.attrib(u"version"_s);
}

// GoogleTest builds a new object for each test, so each one starts with its own temporary folder,
// no favorites file and no recorded notices. Tests that loop over cases share one object and must
// clean up between the cases themselves.
class FavoritesFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Copies the bytes to m_path, so the writers under test change the copy and the fixture in the
    // source tree stays as it is.
    void useFixture(const char* name) { writeBytes(m_path, readBytes(fixture(name))); }
    QStringList backups() const
    {
        // The pattern matches Favorites.xml.bak as well as the numbered Favorites.xml.bak1 and
        // later, so an unexpected second backup shows up in the list too. Sorting by name gives
        // the comparisons a fixed order.
        return QDir(m_dir.path()).entryList({u"Favorites.xml.bak*"_s}, QDir::Files, QDir::Name);
    }

    // Must stay declared before m_path, whose initializer calls it; members are initialized in the
    // order of their declaration. Its destructor removes the folder with the files in it.
    QTemporaryDir m_dir;
    QString m_path = m_dir.filePath(u"Favorites.xml"_s);
    // What the dialogs would show, in order.
    QStringList m_notices;
    // Captures this, so it may be called only while the fixture lives. It stands in for the
    // message boxes and records the texts in the order of the calls.
    const orvo::favorites::Notify m_notify = [this](const QString& text) { m_notices.append(text); };
};

// --- Reading -------------------------------------------------------------------------------

TEST_F(FavoritesFileTest, ReadFavoritesGivesStationsOfTheOrvoRadioRoot)
{
    const Stations twoStations{{u"Groove"_s, u"http://one.example/groove"_s},
                               {u"Drone"_s, u"http://two.example/drone"_s}};
    struct Case {
        const char* fixture; // nullptr: no file
        Stations expected;
    };
    const Case cases[] = {
        {"two_stations.xml", twoStations},
        // The version attribute is never looked at.
        {"no_version.xml", twoStations},
        // A station without Source or title reads as empty; other root children are passed
        // over; duplicate addresses are all kept.
        {"irregular.xml",
         {{u"With source"_s, u"http://one.example/stream"_s},
          {u"No source"_s, QString()},
          {QString(), u"http://untitled.example/"_s},
          {u"Dup A"_s, u"http://dup.example/"_s},
          {u"Dup B"_s, u"http://dup.example/"_s}}},
        {"foreign_root.xml", {}},
        {"empty.xml", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture ? c.fixture : "missing file");
        // Removes the file of the previous case, so the nullptr case really runs without a file.
        // The result is ignored because in the first round there is nothing to remove.
        QFile::remove(m_path);
        if (c.fixture) {
            useFixture(c.fixture);
        }
        EXPECT_EQ(orvo::favorites::ReadFavorites(m_path), c.expected);
    }
    EXPECT_TRUE(m_notices.isEmpty());
}

TEST_F(FavoritesFileTest, ShippedDefaultFileHoldsStations)
{
    const Stations stations =
        orvo::favorites::ReadFavorites(QDir(QStringLiteral(ORVO_DEFAULTS_DIR)).filePath(u"Favorites.xml"_s));
    // Fatal, because an empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(stations.isEmpty());
    for (const Station& station : stations) {
        EXPECT_FALSE(station.name.isEmpty());
        EXPECT_TRUE(station.address.startsWith(u"http://"_s)) << station.address.toStdString();
    }
}

// --- Appending -----------------------------------------------------------------------------

TEST_F(FavoritesFileTest, AppendToFreshFileAddsStationsInOrderAndShowsEachTitle)
{
    // Starts without a file, so the rebuild reports a failed load and then a new file, and makes
    // no backup.
    ASSERT_TRUE(orvo::favorites::RebuildFavoritesFile(m_notify, m_path));
    EXPECT_EQ(m_notices, QStringList({kLoadFailed, kRebuildNew}));
    EXPECT_TRUE(readBytes(m_path).startsWith(kDeclaration));
    EXPECT_EQ(rootVersion(m_path), u"Orvo Radio Favorites 2.0"_s);
    EXPECT_TRUE(orvo::favorites::ReadFavorites(m_path).isEmpty());
    // Drops the two rebuild notices, so that the later comparison sees just the titles of the two
    // appended stations.
    m_notices.clear();

    const Station first{u"First"_s, u"http://first.example/"_s};
    const Station second{u"Second"_s, u"http://second.example/"_s};
    EXPECT_TRUE(orvo::favorites::AppendFavorite(m_notify, first, m_path));
    EXPECT_TRUE(orvo::favorites::AppendFavorite(m_notify, second, m_path));

    EXPECT_EQ(orvo::favorites::ReadFavorites(m_path), Stations({first, second}));
    EXPECT_EQ(m_notices, QStringList({u"First"_s, u"Second"_s}));
    EXPECT_EQ(rootVersion(m_path), u"Orvo Radio Favorites 2.0"_s);
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(FavoritesFileTest, AppendGoesAfterTheLastChildOfTheRoot)
{
    useFixture("five_with_others.xml");
    const Station added{u"Six"_s, u"http://6.example/"_s};
    EXPECT_TRUE(orvo::favorites::AppendFavorite(m_notify, added, m_path));
    // The fixture has seven children below the root, five of them stations. The new one comes
    // eighth, after Extra, and not directly behind the last station.
    EXPECT_EQ(rootChildTags(m_path), QStringList({u"Station"_s, u"Station"_s, u"Folder"_s, u"Station"_s, u"Station"_s,
                                                  u"Station"_s, u"Extra"_s, u"Station"_s}));
    EXPECT_EQ(orvo::favorites::ReadFavorites(m_path).constLast(), added);
}

TEST_F(FavoritesFileTest, AppendWithEmptyValuesWritesEmptyAttributesAndEmptySource)
{
    useFixture("two_stations.xml");
    EXPECT_TRUE(orvo::favorites::AppendFavorite(m_notify, {}, m_path));

    // Reading back cannot tell a missing attribute from an empty one, as both give an empty
    // string. The raw text is therefore matched below.
    EXPECT_EQ(orvo::favorites::ReadFavorites(m_path).constLast(), Station{});
    const QString text = QString::fromUtf8(readBytes(m_path));
    // Accepts both spellings of an empty element and any white space before it, so the test does
    // not depend on the indentation of the writer.
    EXPECT_TRUE(text.contains(QRegularExpression(uR"(<Station title="" url="">\s*(<Source\s*/>|<Source></Source>))"_s)))
        << text.toStdString();
    // One notice with an empty text, not an empty list: the title is shown even when there is
    // nothing in it.
    EXPECT_EQ(m_notices, QStringList({QString()}));
}

// Names and addresses are free text: whatever the user typed must come back unchanged.
TEST_F(FavoritesFileTest, SpecialCharactersSurviveAppendAndReplace)
{
    // Holds the five characters that XML has escapes for, plus letters outside ASCII. The address
    // repeats the five, so both the attributes and the element text are exercised.
    const Station tricky{uR"(Rock & Roll <live> "best" 'ever' 电台)"_s,
                         uR"(http://x.example/?a=1&b=<2>&c="3"&d='4')"_s};
    const Station plain{u"Plain"_s, u"http://plain.example/"_s};

    useFixture("two_stations.xml");
    EXPECT_TRUE(orvo::favorites::AppendFavorite(m_notify, tricky, m_path));
    EXPECT_EQ(orvo::favorites::ReadFavorites(m_path).constLast(), tricky);
    EXPECT_EQ(m_notices, QStringList({tricky.name}));

    EXPECT_TRUE(orvo::favorites::ReplaceFavorites(m_notify, {plain, tricky}, m_path));
    EXPECT_EQ(orvo::favorites::ReadFavorites(m_path), Stations({plain, tricky}));
    EXPECT_EQ(orvo::favorites::ReadFavoriteTitles(m_path), QStringList({plain.name, tricky.name}));
    // Positions count from 1, so 2 is the tricky station in the list just written. The return
    // value is an optional, and one without a value would not compare equal.
    EXPECT_EQ(orvo::favorites::FavoriteAddressAt(2, m_path), tricky.address);
    orvo::document::Markup doc;
    EXPECT_TRUE(doc.load(m_path)) << "the written file must stay well-formed";
}

// --- Replacing -----------------------------------------------------------------------------

TEST_F(FavoritesFileTest, ReplaceLeavesExactlyTheRowsAfterTheOtherChildren)
{
    // The fixture's order is Station, Station, Folder, Station, Station, Station, Extra. Taking
    // out the five stations leaves Folder and Extra, and the three rows follow them, which gives
    // the five tags of the first case.
    const Stations rows{
        {u"A"_s, u"http://a.example/"_s}, {u"B"_s, u"http://b.example/"_s}, {u"C"_s, u"http://c.example/"_s}};
    struct Case {
        const char* name;
        Stations rows;
        QStringList tags;
    };
    const Case cases[] = {
        {"three rows", rows, {u"Folder"_s, u"Extra"_s, u"Station"_s, u"Station"_s, u"Station"_s}},
        {"no rows", {}, {u"Folder"_s, u"Extra"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useFixture("five_with_others.xml");
        EXPECT_TRUE(orvo::favorites::ReplaceFavorites(m_notify, c.rows, m_path));
        EXPECT_EQ(orvo::favorites::ReadFavorites(m_path), c.rows);
        EXPECT_EQ(rootChildTags(m_path), c.tags);
        EXPECT_EQ(rootVersion(m_path), u"Orvo Radio Favorites 2.0"_s);
    }
    // Replacing stations in a file that loads shows nothing, unlike appending, which shows the
    // title.
    EXPECT_TRUE(m_notices.isEmpty());
}

// The description's two passes would lose the editor's rows on a missing file; they are
// written into the new file instead.
TEST_F(FavoritesFileTest, ReplaceOnMissingFileCreatesItWithTheRows)
{
    const Stations rows{{u"A"_s, u"http://a.example/"_s}, {u"B"_s, u"http://b.example/"_s}};
    EXPECT_TRUE(orvo::favorites::ReplaceFavorites(m_notify, rows, m_path));

    // Only the rebuild is announced; the titles of the rows are not shown, in contrast to an
    // append on a missing file.
    EXPECT_EQ(m_notices, QStringList({kLoadFailed, kRebuildNew}));
    EXPECT_EQ(orvo::favorites::ReadFavorites(m_path), rows);
    EXPECT_TRUE(readBytes(m_path).startsWith(kDeclaration));
    EXPECT_EQ(rootVersion(m_path), u"Orvo Radio Favorites 2.0"_s);
    EXPECT_TRUE(backups().isEmpty());
}

TEST_F(FavoritesFileTest, AppendOnMissingFileRebuildsItAndAddsTheStation)
{
    const Station station{u"Found"_s, u"http://found.example/"_s};
    EXPECT_TRUE(orvo::favorites::AppendFavorite(m_notify, station, m_path));

    // The title comes last, after the rebuild has been announced, since it confirms that the
    // station was stored.
    EXPECT_EQ(m_notices, QStringList({kLoadFailed, kRebuildNew, station.name}));
    EXPECT_EQ(orvo::favorites::ReadFavorites(m_path), Stations({station}));
    EXPECT_TRUE(readBytes(m_path).startsWith(kDeclaration));
    EXPECT_TRUE(backups().isEmpty());
}

// An unloadable file is kept as a backup, and what the user asked for is still written.
TEST_F(FavoritesFileTest, UnloadableFileIsBackedUpAndTheCallsStationsAreWritten)
{
    const Station station{u"Kept"_s, u"http://kept.example/"_s};
    enum class Operation { Append, Replace };
    struct Case {
        const char* fixture;
        Operation operation;
    };
    const Case cases[] = {
        {"empty.xml", Operation::Append},
        {"ill_formed.xml", Operation::Append},
        {"empty.xml", Operation::Replace},
        {"ill_formed.xml", Operation::Replace},
    };
    for (const Case& c : cases) {
        const bool append = c.operation == Operation::Append;
        SCOPED_TRACE(std::string(c.fixture) + (append ? " append" : " replace"));
        // A backup left by the previous case would push the next one to Favorites.xml.bak1, and
        // the checks for a single Favorites.xml.bak with this case's bytes would fail.
        for (const QString& name : backups()) {
            QFile::remove(m_dir.filePath(name));
        }
        m_notices.clear();
        useFixture(c.fixture);
        // Read before the call, because afterwards m_path holds the new file and these bytes
        // should be found only in the backup.
        const QByteArray original = readBytes(m_path);

        const auto result = append ? orvo::favorites::AppendFavorite(m_notify, station, m_path)
                                   : orvo::favorites::ReplaceFavorites(m_notify, {station}, m_path);
        // The result converts to bool, and on failure its error text goes into the test output.
        EXPECT_TRUE(result) << result.error.toStdString();

        QStringList expectedTexts{kLoadFailed, kRebuildWithBackup};
        if (append) {
            expectedTexts.append(station.name);
        }
        EXPECT_EQ(m_notices, expectedTexts);
        EXPECT_EQ(backups(), QStringList({u"Favorites.xml.bak"_s}));
        EXPECT_EQ(readBytes(m_dir.filePath(u"Favorites.xml.bak"_s)), original);
        EXPECT_EQ(orvo::favorites::ReadFavorites(m_path), Stations({station}));
        EXPECT_EQ(rootVersion(m_path), u"Orvo Radio Favorites 2.0"_s);
    }
}

// Not well-formed XML, so it takes the same path as any other unloadable file: appending to
// the first root would leave the file as broken as it was.
TEST_F(FavoritesFileTest, FileWithTwoTopLevelElementsIsUnloadable)
{
    useFixture("two_roots.xml");
    const QByteArray original = readBytes(m_path);
    const Station station{u"Kept"_s, u"http://kept.example/"_s};
    EXPECT_TRUE(orvo::favorites::AppendFavorite(m_notify, station, m_path));

    EXPECT_EQ(m_notices, QStringList({kLoadFailed, kRebuildWithBackup, station.name}));
    EXPECT_EQ(backups(), QStringList({u"Favorites.xml.bak"_s}));
    EXPECT_EQ(orvo::favorites::ReadFavorites(m_path), Stations({station}));
    // Just one child: nothing from either of the two old roots is carried over into the new file.
    EXPECT_EQ(rootChildTags(m_path), QStringList({u"Station"_s}));
}

// Add current Station on another program's file does what the editor's OK does: the file is
// kept as a backup, a new file holds the station, and the user is told both.
TEST_F(FavoritesFileTest, AppendToAForeignRootKeepsItAsABackupAndStoresTheStation)
{
    const Station station{u"Kept"_s, u"http://kept.example/"_s};
    useFixture("foreign_root.xml");
    const QByteArray original = readBytes(m_path);

    EXPECT_TRUE(orvo::favorites::AppendFavorite(m_notify, station, m_path));

    const QString backup = m_dir.filePath(u"Favorites.xml.bak"_s);
    EXPECT_EQ(readBytes(backup), original);
    EXPECT_EQ(orvo::favorites::ReadFavorites(m_path), Stations({station}));
    EXPECT_EQ(rootVersion(m_path), u"Orvo Radio Favorites 2.0"_s);
    // The order differs from that of an unloadable file: the title comes first, then the text
    // about the kept file. No load failure is reported, because the XML itself is well-formed and
    // only the root's name is wrong.
    EXPECT_EQ(m_notices, QStringList({station.name, orvo::document::foreignFileKeptText(m_path, backup)}));
}

// --- Rebuilding and backups ----------------------------------------------------------------

TEST_F(FavoritesFileTest, RebuildNeverOverwritesAnEarlierBackup)
{
    // With .bak and .bak1 taken, the two rebuilds below have to use .bak2 and .bak3.
    writeBytes(m_dir.filePath(u"Favorites.xml.bak"_s), "first backup");
    writeBytes(m_dir.filePath(u"Favorites.xml.bak1"_s), "second backup");

    writeBytes(m_path, "<not xml");
    EXPECT_TRUE(orvo::favorites::RebuildFavoritesFile(m_notify, m_path));
    // The first rebuild left a loadable file at m_path, so it is broken again with a different
    // text. The differing texts show which backup came from which rebuild.
    writeBytes(m_path, "<still not xml");
    EXPECT_TRUE(orvo::favorites::RebuildFavoritesFile(m_notify, m_path));

    EXPECT_EQ(readBytes(m_dir.filePath(u"Favorites.xml.bak"_s)), "first backup");
    EXPECT_EQ(readBytes(m_dir.filePath(u"Favorites.xml.bak1"_s)), "second backup");
    EXPECT_EQ(readBytes(m_dir.filePath(u"Favorites.xml.bak2"_s)), "<not xml");
    EXPECT_EQ(readBytes(m_dir.filePath(u"Favorites.xml.bak3"_s)), "<still not xml");
    EXPECT_EQ(m_notices, QStringList({kLoadFailed, kRebuildWithBackup, kLoadFailed, kRebuildWithBackup}));
    EXPECT_TRUE(orvo::favorites::ReadFavorites(m_path).isEmpty());
    EXPECT_EQ(rootVersion(m_path), u"Orvo Radio Favorites 2.0"_s);
}

// --- Failed saves --------------------------------------------------------------------------

// Root ignores permissions, so the failures come from paths no one can write: a folder that
// is a regular file, and names one character short of the file-name limit, where the
// temporary file and the backup beside them cannot be named at all.
class FavoritesSaveFailureTest : public FavoritesFileTest {
protected:
    // The returned path treats the regular file "plain" as a folder, so neither opening nor
    // creating anything below it can succeed, whatever the user's rights.
    QString throughRegularFile()
    {
        writeBytes(m_dir.filePath(u"plain"_s), "a file, not a folder");
        return m_dir.filePath(u"plain/Favorites.xml"_s);
    }
    // 251 letters and the four characters of .xml make 255, the longest name that common Linux
    // file systems accept. The file itself can exist, but adding .bak would make 259 characters,
    // which is refused.
    QString longName() const { return m_dir.filePath(QString(251, u'F') + u".xml"_s); }
};

TEST_F(FavoritesSaveFailureTest, EveryWriterReportsAFolderItCannotWriteTo)
{
    const QString path = throughRegularFile();
    const Station station{u"A"_s, u"http://a.example/"_s};
    // The three writers run in the order listed, as a braced list is evaluated from left to right.
    // Each has to report its own failure with a text.
    const orvo::favorites::SaveResult results[] = {
        orvo::favorites::AppendFavorite(m_notify, station, path),
        orvo::favorites::ReplaceFavorites(m_notify, {station}, path),
        orvo::favorites::RebuildFavoritesFile(m_notify, path),
    };
    for (const auto& result : results) {
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST_F(FavoritesSaveFailureTest, FailedSaveOfALoadableFileIsReportedAndLeavesItUnchanged)
{
    const QString path = longName();
    // The long name is written directly here, without a temporary file beside it, so the setup
    // succeeds where the save under test fails.
    writeBytes(path, readBytes(fixture("two_stations.xml")));
    const QByteArray original = readBytes(path);

    const auto replaced = orvo::favorites::ReplaceFavorites(m_notify, {{u"A"_s, u"http://a.example/"_s}}, path);
    EXPECT_FALSE(replaced);
    EXPECT_FALSE(replaced.error.isEmpty());
    const auto appended = orvo::favorites::AppendFavorite(m_notify, {u"B"_s, u"http://b.example/"_s}, path);
    EXPECT_FALSE(appended);
    // Compared after both failed calls, so neither may have truncated or partly written the file.
    EXPECT_EQ(readBytes(path), original);
    // The file loaded (no rebuild) and the title, which confirms a stored station, stayed away.
    EXPECT_TRUE(m_notices.isEmpty());
}

// Without a backup the old file would be thrown away, so nothing is written at all.
TEST_F(FavoritesSaveFailureTest, NoNewFileWhenTheBackupCannotBeMade)
{
    const QString path = longName();
    writeBytes(path, "<not xml");

    const auto result = orvo::favorites::AppendFavorite(m_notify, {u"A"_s, u"http://a.example/"_s}, path);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.error.contains(u"backup"_s)) << result.error.toStdString();
    // The rebuild is announced before the backup is tried, so both texts appear although it fails.
    // The station's title is absent because nothing was stored.
    EXPECT_EQ(m_notices, QStringList({kLoadFailed, kRebuildWithBackup}));
    EXPECT_EQ(readBytes(path), "<not xml");
}

// --- The main window's readers -------------------------------------------------------------

TEST_F(FavoritesFileTest, MenuTitlesComeFromAnyRootName)
{
    struct Case {
        const char* fixture; // nullptr: no file
        QStringList titles;
    };
    const Case cases[] = {
        {"two_stations.xml", {u"Groove"_s, u"Drone"_s}},
        {"foreign_root.xml", {u"Elsewhere"_s}},
        {"irregular.xml", {u"With source"_s, u"No source"_s, QString(), u"Dup A"_s, u"Dup B"_s}},
        {"ill_formed.xml", {}},
        {"empty.xml", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture ? c.fixture : "missing file");
        QFile::remove(m_path);
        if (c.fixture) {
            useFixture(c.fixture);
        }
        EXPECT_EQ(orvo::favorites::ReadFavoriteTitles(m_path), c.titles);
    }
}

// Two kinds of "nothing" are told apart here. No value is expected for a missing or empty file, a
// foreign root or a fresh file without stations; an empty string is expected when there are
// favorites but k lies past the last address.
TEST_F(FavoritesFileTest, FavoriteAddressCountsElementsTwoLevelsBelowOrvoRadio)
{
    struct Case {
        const char* fixture; // nullptr: no file
        int k;
        std::optional<QString> address;
    };
    const Case cases[] = {
        {nullptr, 1, std::nullopt},
        {"foreign_root.xml", 1, std::nullopt},
        {"empty.xml", 1, std::nullopt},
        {"two_stations.xml", 1, u"http://one.example/groove"_s},
        {"two_stations.xml", 2, u"http://two.example/drone"_s},
        {"two_stations.xml", 3, QString()},
        // The walk counts address elements, not stations: a station without one shifts the
        // later favorites by one.
        {"irregular.xml", 2, u"http://untitled.example/"_s},
        {"irregular.xml", 4, u"http://dup.example/"_s},
        {"irregular.xml", 5, QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fixture ? c.fixture : "missing file") + " k=" + std::to_string(c.k));
        QFile::remove(m_path);
        if (c.fixture) {
            useFixture(c.fixture);
        }
        // In irregular.xml the second station has no address, so k=2 gives the third station's
        // address and k=4 that of the fifth and last. For k=5 the four addresses are used up and
        // the result is an empty string.
        EXPECT_EQ(orvo::favorites::FavoriteAddressAt(c.k, m_path), c.address);
    }
}

TEST_F(FavoritesFileTest, FavoriteAddressOfAFreshFileIsNone)
{
    ASSERT_TRUE(orvo::favorites::RebuildFavoritesFile(m_notify, m_path));
    // The root has the right name here but no children, and the result is no value, not the empty
    // string that a position past the end gives in a filled file.
    EXPECT_EQ(orvo::favorites::FavoriteAddressAt(1, m_path), std::nullopt);
    EXPECT_TRUE(orvo::favorites::ReadFavoriteTitles(m_path).isEmpty());
}

} // namespace
