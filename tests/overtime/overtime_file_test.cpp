// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overtime/overtime_file.h"
#include "overtime/overtime_test_util.h"

#include "document/markup.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {

using orvo::overtime::test::fixture;
using orvo::overtime::test::readBytes;
using orvo::overtime::test::writeBytes;
using orvo::station::Station;
using Stations = QList<Station>;

// Tag names of the children of the `index`-th child of the root, in order.
QStringList listChildTags(const QString& path, int index)
{
    orvo::document::Markup doc;
    doc.load(path);
    QStringList tags;
    if (!doc.findElem() || !doc.intoElem()) {
        return tags;
    }
    for (int i = 0; i <= index; ++i) {
        if (!doc.findElem()) {
            return tags;
        }
    }
    while (doc.findChildElem()) {
        tags.append(doc.childTagName());
    }
    return tags;
}

QStringList rootChildTags(const QString& path)
{
    orvo::document::Markup doc;
    doc.load(path);
    QStringList tags;
    if (doc.findElem()) {
        while (doc.findChildElem()) {
            tags.append(doc.childTagName());
        }
    }
    return tags;
}

// True when every Station start tag carries exactly Name, then Icon and Detail empty.
bool stationsHaveEmptyIconAndDetail(const QString& path)
{
    // Works on the raw text, because the readers return only names and addresses and would not
    // show Icon, Detail or the order of the attributes.
    const QString text = QString::fromUtf8(readBytes(path));
    const auto all = text.count(QRegularExpression(u"<Station\\b"_s));
    // The pattern fixes the order and the spacing of the attributes. With five stations of which
    // one has a filled Icon, the counts are 5 and 4, and the result is false.
    const auto rewritten = text.count(QRegularExpression(uR"(<Station Name="[^"]*" Icon="" Detail="">)"_s));
    // Without the first condition a file with no station at all would pass as 0 == 0.
    return all > 0 && all == rewritten;
}

// googletest builds a new fixture object for each test, so every test has its own temporary
// folder, and the folder goes away with the object.
class OverTimeFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Tests work on a copy, so the writers never change the fixture itself.
    void useFixture(const char* name) { writeBytes(m_path, readBytes(fixture(name))); }

    QTemporaryDir m_dir;
    // Initialised from m_dir, so it must stay declared after it: members are built in the order of
    // their declaration.
    QString m_path = m_dir.filePath(u"Playlist.xml"_s);
};

TEST_F(OverTimeFileTest, ReadersWalkEveryListElement)
{
    struct Case {
        const char* fixture; // nullptr: no file
        QStringList addresses;
        int listElements;
        Stations stations;
    };
    // Each file goes through both readers, and their results may differ in length: odd_entries.xml
    // gives four addresses but three stations, as the comment.example entry is no row. QString()
    // stands for an empty text, since Qt compares a null string equal to an empty one.
    const Case cases[] = {
        {"three_stations.xml",
         {u"http://1.example/"_s, u"http://2.example/"_s, u"http://3.example/"_s},
         1,
         {{u"First"_s, u"http://1.example/"_s},
          {u"Second"_s, u"http://2.example/"_s},
          {u"Third"_s, u"http://3.example/"_s}}},
        // Entries of both list elements, in document order, for the rotation and the editor.
        {"two_lists.xml",
         {u"http://1.example/"_s, u"http://2.example/"_s, u"http://other.example/"_s},
         2,
         {{u"First"_s, u"http://1.example/"_s},
          {u"Second"_s, u"http://2.example/"_s},
          {u"Other list"_s, u"http://other.example/"_s}}},
        // A third-level element of another name is an entry for the rotation but no row;
        // a missing Name or an empty text reads as empty.
        {"odd_entries.xml",
         {u"http://named.example/"_s, u"http://comment.example/"_s, u"http://nameless.example/"_s, QString()},
         1,
         {{u"Named"_s, u"http://named.example/"_s},
          {QString(), u"http://nameless.example/"_s},
          {u"No address"_s, QString()}}},
        {"skeleton.xml", {}, 1, {}},
        {"foreign_root.xml", {}, 0, {}},
        {nullptr, {}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture ? c.fixture : "missing file");
        // Clears away the copy of the case before; otherwise the case without a file would read
        // the previous fixture.
        QFile::remove(m_path);
        if (c.fixture) {
            useFixture(c.fixture);
        }
        const auto found = orvo::overtime::ReadOverTimeAddresses(m_path);
        EXPECT_EQ(found.addresses, c.addresses);
        EXPECT_EQ(found.listElementCount, c.listElements);
        EXPECT_EQ(orvo::overtime::ReadOverTimeStations(m_path), c.stations);
    }
}

TEST_F(OverTimeFileTest, ShippedDefaultFileHoldsStations)
{
    // The folder comes from a macro that the build must define. The file is read in place and
    // never written here.
    const QString path = QDir(QStringLiteral(ORVO_DEFAULTS_DIR)).filePath(u"Playlist.xml"_s);
    const Stations stations = orvo::overtime::ReadOverTimeStations(path);
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(stations.isEmpty());
    for (const Station& station : stations) {
        EXPECT_FALSE(station.name.isEmpty());
        EXPECT_TRUE(station.address.startsWith(u"http://"_s)) << station.address.toStdString();
    }
    EXPECT_EQ(orvo::overtime::ReadOverTimeAddresses(path).listElementCount, 1);
    // As many children as stations means that the first child of the root holds nothing but
    // entries the editor shows as rows.
    EXPECT_EQ(listChildTags(path, 0).size(), stations.size());
}

TEST_F(OverTimeFileTest, ReplaceLeavesExactlyTheRowsAndKeepsOtherChildren)
{
    const Stations rows{
        {u"A"_s, u"http://a.example/"_s}, {u"B"_s, u"http://b.example/"_s}, {u"C"_s, u"http://c.example/"_s}};
    struct Case {
        const char* name;
        Stations rows;
        QStringList listTags;
    };
    const Case cases[] = {
        {"three rows", rows, {u"Note"_s, u"Station"_s, u"Station"_s, u"Station"_s}},
        {"no rows", {}, {u"Note"_s}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useFixture("five_with_others.xml");
        EXPECT_TRUE(orvo::overtime::ReplaceOverTimeStations({}, c.rows, m_path));
        EXPECT_EQ(orvo::overtime::ReadOverTimeStations(m_path), c.rows);
        EXPECT_EQ(rootChildTags(m_path), QStringList({u"Settings"_s, u"Playlist1"_s}));
        EXPECT_EQ(listChildTags(m_path, 1), c.listTags);
    }
}

TEST_F(OverTimeFileTest, RewriteDropsHandMadeIconAndDetail)
{
    useFixture("hand_made.xml");
    const Stations rows = orvo::overtime::ReadOverTimeStations(m_path);
    EXPECT_TRUE(orvo::overtime::ReplaceOverTimeStations({}, rows, m_path));
    EXPECT_EQ(orvo::overtime::ReadOverTimeStations(m_path), rows);
    EXPECT_TRUE(stationsHaveEmptyIconAndDetail(m_path)) << readBytes(m_path).toStdString();
}

TEST_F(OverTimeFileTest, SpecialCharactersSurviveARewrite)
{
    const Stations rows{
        {uR"(Rock & Roll <live> "best" 'ever' 电台)"_s, uR"(http://x.example/?a=1&b=<2>&c="3"&d='4')"_s},
        {QString(), QString()}};
    useFixture("skeleton.xml");
    EXPECT_TRUE(orvo::overtime::ReplaceOverTimeStations({}, rows, m_path));
    EXPECT_EQ(orvo::overtime::ReadOverTimeStations(m_path), rows);
    orvo::document::Markup doc;
    EXPECT_TRUE(doc.load(m_path)) << "the written file must stay well-formed";
}

// The editor's rows all go under Playlist1; a list element of another name keeps its own.
TEST_F(OverTimeFileTest, RewriteOfTwoListsTouchesOnlyPlaylist1)
{
    useFixture("two_lists.xml");
    const Stations rows = orvo::overtime::ReadOverTimeStations(m_path);
    ASSERT_EQ(rows.size(), 3);
    EXPECT_TRUE(orvo::overtime::ReplaceOverTimeStations({}, rows, m_path));

    Stations expected = rows;
    expected.append({u"Other list"_s, u"http://other.example/"_s});
    EXPECT_EQ(orvo::overtime::ReadOverTimeStations(m_path), expected);
}

TEST_F(OverTimeFileTest, EveryPlaylist1ReceivesTheWholeList)
{
    useFixture("two_playlist1.xml");
    const Stations rows{{u"A"_s, u"http://a.example/"_s}, {u"B"_s, u"http://b.example/"_s}};
    EXPECT_TRUE(orvo::overtime::ReplaceOverTimeStations({}, rows, m_path));
    EXPECT_EQ(orvo::overtime::ReadOverTimeStations(m_path), rows + rows);

    EXPECT_TRUE(orvo::overtime::ClearOverTimeStations({}, m_path));
    EXPECT_TRUE(orvo::overtime::ReadOverTimeStations(m_path).isEmpty());
    EXPECT_EQ(orvo::overtime::ReadOverTimeAddresses(m_path).listElementCount, 2);
}

TEST_F(OverTimeFileTest, ClearKeepsOtherChildren)
{
    useFixture("five_with_others.xml");
    EXPECT_TRUE(orvo::overtime::ClearOverTimeStations({}, m_path));
    EXPECT_TRUE(orvo::overtime::ReadOverTimeStations(m_path).isEmpty());
    EXPECT_EQ(listChildTags(m_path, 1), QStringList({u"Note"_s}));
    EXPECT_EQ(rootChildTags(m_path), QStringList({u"Settings"_s, u"Playlist1"_s}));
}

// Without this the editor's first OK on a new installation would store nothing.
TEST_F(OverTimeFileTest, WritersCreateTheEmptyListWhenTheFileIsMissing)
{
    const Stations rows{{u"A"_s, u"http://a.example/"_s}};
    struct Case {
        const char* name;
        bool replace;
        Stations expected;
    };
    const Case cases[] = {{"clear", false, {}}, {"replace", true, rows}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(m_path);
        const auto result = c.replace ? orvo::overtime::ReplaceOverTimeStations({}, rows, m_path)
                                      : orvo::overtime::ClearOverTimeStations({}, m_path);
        EXPECT_TRUE(result) << result.error.toStdString();
        EXPECT_TRUE(readBytes(m_path).startsWith(R"(<?xml version="1.0" encoding="UTF-8"?>)"));
        EXPECT_EQ(rootChildTags(m_path), QStringList({u"Playlist1"_s}));
        EXPECT_EQ(orvo::overtime::ReadOverTimeStations(m_path), c.expected);
        EXPECT_EQ(orvo::overtime::ReadOverTimeAddresses(m_path).listElementCount, 1);
    }
}

// A station from the directory joins the list without touching what the user made by hand.
TEST_F(OverTimeFileTest, AppendKeepsEverythingAndAddsToEachPlaylist1)
{
    const Station added{u"Web & <Radio>"_s, u"http://web.example/?a=1&b=2"_s};
    struct Case {
        const char* fixtureName; // nullptr: no file yet
        int copies;              // Playlist1 elements that receive it
    };
    for (const Case& c : {Case{"hand_made.xml", 1}, Case{"two_playlist1.xml", 2}, Case{nullptr, 1}}) {
        SCOPED_TRACE(c.fixtureName ? c.fixtureName : "missing");
        QFile::remove(m_path);
        if (c.fixtureName != nullptr) {
            useFixture(c.fixtureName);
        }
        const QByteArray before = c.fixtureName ? readBytes(m_path) : QByteArray();
        const Stations old = orvo::overtime::ReadOverTimeStations(m_path);
        EXPECT_TRUE(orvo::overtime::AppendOverTimeStation({}, added, m_path));
        const Stations now = orvo::overtime::ReadOverTimeStations(m_path);
        EXPECT_EQ(now.size(), old.size() + c.copies);
        EXPECT_EQ(now.count(added), c.copies);
        if (c.fixtureName != nullptr && std::string(c.fixtureName) == "hand_made.xml") {
            // Hand-made Icon and Detail of the stations already there stay.
            EXPECT_FALSE(stationsHaveEmptyIconAndDetail(m_path));
            EXPECT_TRUE(readBytes(m_path).contains(before.mid(before.indexOf("<Station"), 40)));
        }
    }
}

// What parsed of a broken file is rewritten; the file as it was stays beside it.
TEST_F(OverTimeFileTest, RewriteOfABrokenFileKeepsTheOriginalAsBackup)
{
    useFixture("ill_formed.xml");
    const QByteArray original = readBytes(m_path);
    EXPECT_TRUE(orvo::overtime::ReplaceOverTimeStations({}, {{u"A"_s, u"http://a.example/"_s}}, m_path));
    EXPECT_EQ(readBytes(m_dir.filePath(u"Playlist.xml.bak"_s)), original);
}

// A foreign root, a bare root and a 0-byte file: tests/station_list/station_files_test.cpp.

// Root ignores permissions: a folder that is a regular file fails for everyone, and so does a
// name one character short of the limit, which leaves no room to name the temporary file.
TEST_F(OverTimeFileTest, WritersReportAFailedSave)
{
    writeBytes(m_dir.filePath(u"plain"_s), "a file, not a folder");
    const QString throughFile = m_dir.filePath(u"plain/Playlist.xml"_s);
    const QString longName = m_dir.filePath(QString(251, u'P') + u".xml"_s);
    writeBytes(longName, readBytes(fixture("three_stations.xml")));
    const QByteArray original = readBytes(longName);

    for (const QString& path : {throughFile, longName}) {
        SCOPED_TRACE(path.toStdString());
        const orvo::overtime::SaveResult results[] = {
            orvo::overtime::ClearOverTimeStations({}, path),
            orvo::overtime::ReplaceOverTimeStations({}, {{u"A"_s, u"http://a.example/"_s}}, path),
        };
        for (const auto& result : results) {
            EXPECT_FALSE(result);
            EXPECT_FALSE(result.error.isEmpty());
        }
    }
    EXPECT_FALSE(QFileInfo::exists(throughFile));
    EXPECT_EQ(readBytes(longName), original);
}

} // namespace
