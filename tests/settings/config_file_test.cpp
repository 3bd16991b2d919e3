// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document_test_util.h"
#include "settings/config_file.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {
namespace {

using document::test::copyFixture;
using document::test::fixturePath;
using document::test::readBytes;
using document::test::writeBytes;

using K = ConfigKey;

// Checks how the settings file is read and how checked boxes are written back into it. The reading
// tests run on fixtures and on the shipped default file; the writing tests work on Config.xml in a
// temporary folder, call writeGeneral(), and compare the result with the expected bytes or read it
// back. Two ways of reading must be kept apart: the General walk keeps what it met before a fault
// in the XML, while the session titles need a file that loads as a whole. Writing changes values
// in place, adds missing keys to the first General group, and sets the old file aside as .bak in
// the cases where it cannot be kept.
const QString kDefaultConfig = QStringLiteral(ORVO_DEFAULTS_DIR "/Config.xml");

QString configFixture(const char* name)
{
    return fixturePath(u"config/"_s + QString::fromUtf8(name));
}

// Builds an expected result from the keys a file should give. A key that is not listed keeps the
// default of GeneralValues, the same as in the result for a file without any key, written {} in
// the tables.
GeneralValues values(std::initializer_list<std::pair<ConfigKey, bool>> set)
{
    GeneralValues result;
    for (const auto& [key, on] : set) {
        result[static_cast<size_t>(key)] = on;
    }
    return result;
}

// ---- Keys and the value rule ----

TEST(ConfigKeys, TagsMatchTheKeyNamesExactly)
{
    // The index is cast straight to a key, so the keys have to be numbered from 0 without gaps.
    // Each one must survive the way to its name and back.
    for (int i = 0; i < kConfigKeyCount; ++i) {
        const auto key = static_cast<ConfigKey>(i);
        EXPECT_EQ(configKeyFromTag(configKeyName(key)), key);
    }
    // The lower-case t is part of the name, and the lookup minds case: "EnableTheme" is a
    // different, unknown element. "Session" does occur in the file but is no General key.
    EXPECT_EQ(configKeyName(K::Enabletheme), u"Enabletheme"_s);
    EXPECT_EQ(configKeyFromTag(u"EnableTheme"_s), std::nullopt);
    EXPECT_EQ(configKeyFromTag(u"alwaysontop"_s), std::nullopt);
    EXPECT_EQ(configKeyFromTag(u"Session"_s), std::nullopt);
}

TEST(ConfigKeys, OnlyTheExactTextTrueIsOn)
{
    EXPECT_TRUE(isOnValue(u"true"_s));
    // The text is neither trimmed nor compared without regard to case, so one extra space is
    // enough to turn a value off.
    for (const QString& text : {u"True"_s, u"TRUE"_s, u"true "_s, u" true"_s, u"1"_s, u"yes"_s, QString()}) {
        EXPECT_FALSE(isOnValue(text)) << text.toStdString();
    }
}

// ---- General walk ----

struct ReadCase {
    const char* file;
    // Compared as a whole, so a key that was found but not expected fails the test as well.
    GeneralValues expected;
};

TEST(ConfigGeneralWalk, ReadsTheLastValueOfEachKeyFromEveryGeneralGroup)
{
    // Where a key occurs twice the later value stands: two_general.xml holds false and then true
    // for Enabletheme and reads as true, and its counterpart with true first reads as false.
    // Several General groups and even several OrvoRadio roots are read as one sequence. A missing
    // file gives no values and is not an error.
    const ReadCase cases[] = {
        {"capital_t.xml", values({{K::AlwaysOnTop, false}})},
        {"value_spellings.xml", values({{K::AlwaysOnTop, false},
                                        {K::AutoPlayOnStart, false},
                                        {K::StartHidden, false},
                                        {K::TrayOnClose, false},
                                        {K::TrayOnMinimize, false},
                                        {K::Enabletheme, false},
                                        {K::EnableHotKey, true},
                                        {K::EnableTransparent, false}})},
        {"two_general.xml", values({{K::Enabletheme, true}})},
        {"two_general_true_first.xml", values({{K::TrayOnClose, false}})},
        // Only children of General inside OrvoRadio count.
        {"keys_outside_general.xml", values({{K::TrayOnClose, true}})},
        {"foreign_root.xml", {}},
        {"two_roots.xml", values({{K::AlwaysOnTop, true}, {K::StartHidden, true}})},
        {"no_general.xml", {}},
        // The part before the fault is read; the rest is lost to the readers.
        {"ill_formed.xml", values({{K::AlwaysOnTop, true}, {K::StartHidden, true}})},
        {"does_not_exist.xml", {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(readGeneral(configFixture(c.file)), c.expected);
    }
}

TEST(ConfigGeneralWalk, TheShippedFileHoldsEveryKey)
{
    // All eight keys are present with a value of their own. Other tests lean on this file, so a
    // changed default has to be followed here and in the write test that lists the differences.
    EXPECT_EQ(readGeneral(kDefaultConfig), values({{K::AlwaysOnTop, false},
                                                   {K::AutoPlayOnStart, false},
                                                   {K::StartHidden, false},
                                                   {K::TrayOnClose, true},
                                                   {K::TrayOnMinimize, true},
                                                   {K::Enabletheme, true},
                                                   {K::EnableHotKey, true},
                                                   {K::EnableTransparent, false}}));
    EXPECT_EQ(readSessionTitles(kDefaultConfig), QStringList());
}

// A true value is acted on as soon as the walk meets it, whatever follows.
TEST(ConfigGeneralWalk, AnyOnIsTrueAsSoonAsOneElementIsTrue)
{
    EXPECT_TRUE(anyOn(configFixture("two_general.xml"), K::Enabletheme));
    // The same file reads as false through readGeneral(), where the last value counts. The two
    // functions may therefore give different answers for one file, and a caller cannot swap one
    // for the other.
    EXPECT_TRUE(anyOn(configFixture("two_general_true_first.xml"), K::TrayOnClose));
    EXPECT_FALSE(anyOn(configFixture("capital_t.xml"), K::Enabletheme));
    EXPECT_FALSE(anyOn(configFixture("value_spellings.xml"), K::AlwaysOnTop));
    EXPECT_FALSE(anyOn(configFixture("keys_outside_general.xml"), K::AlwaysOnTop));
    EXPECT_FALSE(anyOn(configFixture("does_not_exist.xml"), K::TrayOnClose));
}

TEST(ConfigGeneralWalk, VisitsEveryKeyElementInDocumentOrderUntilTheVisitorStops)
{
    std::vector<std::pair<ConfigKey, bool>> met;
    // The visitor's result tells the walk whether to go on. Returning true throughout shows that a
    // repeated key is reported each time and not merged.
    walkGeneral(configFixture("two_general.xml"), [&met](ConfigKey key, bool on) {
        met.emplace_back(key, on);
        return true;
    });
    EXPECT_EQ(met, (std::vector<std::pair<ConfigKey, bool>>{{K::Enabletheme, false}, {K::Enabletheme, true}}));

    met.clear();
    // The visitor stores the key before it answers, so StartHidden, at which it stops, is the last
    // entry and TrayOnClose is not reached.
    walkGeneral(kDefaultConfig, [&met](ConfigKey key, bool on) {
        met.emplace_back(key, on);
        return key != K::StartHidden;
    });
    EXPECT_EQ(met, (std::vector<std::pair<ConfigKey, bool>>{
                       {K::AlwaysOnTop, false}, {K::AutoPlayOnStart, false}, {K::StartHidden, false}}));
}

// ---- Session walk ----

TEST(ConfigSessionWalk, TakesTheTitlesOfTheFirstTopLevelElementsSessions)
{
    // Titles come back in file order with entities resolved, and an empty title keeps its place in
    // the list. The contrast with the General walk shows in ill_formed.xml: two values are read
    // from it there, but no title here.
    const std::pair<const char*, QStringList> cases[] = {
        // A Session inside General is not one of the root's.
        {"sessions.xml", {u"First & best"_s, QString(), u"三"_s}},
        {"sessions_other_root.xml", {u"a"_s, u"b"_s}},
        // Two top-level elements are not well-formed: the file does not load.
        {"two_roots.xml", {}},
        {"missing_start_hidden.xml", {u"Radio One"_s}},
        {"two_general.xml", {}},
        // A file that does not load has no titles, not even the ones before the fault.
        {"ill_formed.xml", {}},
        {"does_not_exist.xml", {}},
    };
    for (const auto& [file, titles] : cases) {
        SCOPED_TRACE(file);
        EXPECT_EQ(readSessionTitles(configFixture(file)), titles);
    }
}

// ---- Write walk ----

// Every box checked except AutoPlayOnStart and EnableTransparent.
constexpr GeneralStates kStates = {true, false, true, true, true, true, true, false};

// The same states in the form readGeneral() returns, with a value for each key. A comparison with
// it fails if one key did not reach the file.
GeneralValues statesAsValues()
{
    GeneralValues result;
    for (size_t i = 0; i < kStates.size(); ++i) {
        result[i] = kStates[i];
    }
    return result;
}

// The lines the write walk adds for kStates, in key order, leaving out the keys `present`.
QByteArray addedLines(std::initializer_list<ConfigKey> present = {})
{
    QByteArray lines;
    for (int i = 0; i < kConfigKeyCount; ++i) {
        const auto key = static_cast<ConfigKey>(i);
        // A key already in the file is changed where it stands, so it must not turn up among the
        // added lines.
        if (std::find(present.begin(), present.end(), key) != present.end()) {
            continue;
        }
        const QByteArray name = configKeyName(key).toUtf8();
        // Added lines end in CRLF whatever the file around them uses, for example
        // "<StartHidden>true</StartHidden>\r\n". Expected texts for files with plain LF therefore
        // mix both endings.
        lines += "<" + name + ">" + (kStates[static_cast<size_t>(i)] ? "true" : "false") + "</" + name + ">\r\n";
    }
    return lines;
}

// Heads the files that writeGeneral() makes from nothing.
const QByteArray kDeclarationCrLf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n";
// Heads the fixtures with plain LF, whose declaration a write leaves untouched.
const QByteArray kDeclarationLf = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";

// Gives each test a temporary folder of its own, empty at the start. copy() puts a fixture there
// under the name Config.xml, so that a write changes the copy and not the fixture, and a .bak file
// lands beside it.
class ConfigWriteWalk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // An empty name gives the folder itself.
    QString path(const QString& name = u"Config.xml"_s) const { return m_dir.filePath(name); }
    QString copy(const char* fixture) const { return copyFixture(u"config/"_s + QString::fromUtf8(fixture), path()); }

private:
    QTemporaryDir m_dir;
};

// Where recordings go: the first RecordingFolder of a General group, absent when none is given.
TEST_F(ConfigWriteWalk, ReadsTheRecordingFolderOfTheFirstGeneralGroupThatNamesOne)
{
    // A General group without the element is passed over, and of two in one group the first
    // counts, unlike the General keys, where the last one does. The text is returned as written,
    // "~" included. An element cut off before its end gives no value.
    const std::pair<QByteArray, std::optional<QString>> cases[] = {
        {"<OrvoRadio><General><AlwaysOnTop>true</AlwaysOnTop></General></OrvoRadio>", std::nullopt},
        {"<OrvoRadio><General><RecordingFolder>/srv/rec</RecordingFolder></General></OrvoRadio>", u"/srv/rec"_s},
        {"<OrvoRadio><General/><General><RecordingFolder>~/Radio</RecordingFolder>"
         "<RecordingFolder>/b</RecordingFolder></General></OrvoRadio>",
         u"~/Radio"_s},
        // Outside a General group it is not the setting.
        {"<OrvoRadio><RecordingFolder>/x</RecordingFolder></OrvoRadio>", std::nullopt},
        {"<OrvoRadio><General><RecordingFolder>", std::nullopt},
    };
    for (const auto& [text, folder] : cases) {
        SCOPED_TRACE(text.toStdString());
        writeBytes(path(), text);
        EXPECT_EQ(readRecordingFolder(path()), folder);
    }
    // A missing file looks the same to the caller as a file without the setting.
    EXPECT_EQ(readRecordingFolder(path(u"missing.xml"_s)), std::nullopt);
}

TEST_F(ConfigWriteWalk, ChangesOnlyTheValuesOfTheShippedFile)
{
    writeBytes(path(), readBytes(kDefaultConfig));
    ASSERT_TRUE(writeGeneral(path(), kStates));
    QByteArray expected = readBytes(kDefaultConfig);
    // Of the eight states in kStates just these two differ from the shipped values. The opening
    // tag is part of the search text so that the other values of false stay as they are.
    expected.replace("<AlwaysOnTop>false", "<AlwaysOnTop>true").replace("<StartHidden>false", "<StartHidden>true");
    EXPECT_EQ(readBytes(path()).toStdString(), expected.toStdString());
}

// A checked box must reach the file even when its element was missing.
TEST_F(ConfigWriteWalk, AddsAMissingKeyToTheEndOfTheFirstGeneralGroup)
{
    copy("missing_start_hidden.xml");
    ASSERT_TRUE(writeGeneral(path(), kStates));
    // StartHidden is third in key order but was missing, so it lands after EnableTransparent, just
    // before the group closes. The Session behind the group keeps its place.
    EXPECT_EQ(readBytes(path()).toStdString(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                                                          "<OrvoRadio>\r\n"
                                                          "<General>\r\n"
                                                          "<AlwaysOnTop>true</AlwaysOnTop>\r\n"
                                                          "<AutoPlayOnStart>false</AutoPlayOnStart>\r\n"
                                                          "<TrayOnClose>true</TrayOnClose>\r\n"
                                                          "<TrayOnMinimize>true</TrayOnMinimize>\r\n"
                                                          "<Enabletheme>true</Enabletheme>\r\n"
                                                          "<EnableHotKey>true</EnableHotKey>\r\n"
                                                          "<EnableTransparent>false</EnableTransparent>\r\n"
                                                          "<StartHidden>true</StartHidden>\r\n"
                                                          "</General>\r\n"
                                                          "<Session title=\"Radio One\"/>\r\n"
                                                          "</OrvoRadio>\r\n")
                                                   .toStdString());
    EXPECT_TRUE(anyOn(path(), K::StartHidden));
}

TEST_F(ConfigWriteWalk, MakesTheWholeFileWhenThereIsNothingToWriteInto)
{
    // With nothing to keep, the file consists of the declaration, one root and one General group
    // with the keys in order, with CRLF throughout.
    const QByteArray fresh =
        kDeclarationCrLf + "<OrvoRadio>\r\n<General>\r\n" + addedLines() + "</General>\r\n</OrvoRadio>\r\n";
    ASSERT_TRUE(writeGeneral(path(), kStates));
    EXPECT_EQ(readBytes(path()).toStdString(), fresh.toStdString());

    // A file that exists but is empty is treated like one that is missing.
    writeBytes(path(), {});
    ASSERT_TRUE(writeGeneral(path(), kStates));
    EXPECT_EQ(readBytes(path()).toStdString(), fresh.toStdString());
}

TEST_F(ConfigWriteWalk, WritesEveryElementOfAKeyAndLeavesTheRestAsItWas)
{
    struct Case {
        const char* fixture;
        QByteArray expected;
    };
    // Missing keys are added once, to the first General group, even when a later group or root
    // follows. An element that merely looks like a setting does not stand in for it: in
    // keys_outside_general.xml the nested StartHidden stays and a real one is still added. Text
    // that was there keeps its own line ends.
    const Case cases[] = {
        // Both Enabletheme elements take the box's state.
        {"two_general.xml", kDeclarationLf + "<OrvoRadio>\n<General>\n<Enabletheme>true</Enabletheme>\n" +
                                addedLines({K::Enabletheme}) +
                                "</General>\n<General>\n<Enabletheme>true</Enabletheme>\n</General>\n</OrvoRadio>\n"},
        // The element with a capital T is not the key and stays; the key is added.
        {"capital_t.xml",
         kDeclarationLf + "<OrvoRadio>\n<General>\n<AlwaysOnTop>true</AlwaysOnTop>\n<EnableTheme>true</EnableTheme>\n" +
             addedLines({K::AlwaysOnTop}) + "</General>\n</OrvoRadio>\n"},
        // Keys outside General or nested deeper are left alone.
        {"keys_outside_general.xml",
         kDeclarationLf +
             "<OrvoRadio>\n<AlwaysOnTop>true</AlwaysOnTop>\n<General>\n<Extra>\n"
             "<StartHidden>true</StartHidden>\n</Extra>\n<TrayOnClose>true</TrayOnClose>\n" +
             addedLines({K::TrayOnClose}) + "</General>\n</OrvoRadio>\n"},
        // A root without General gets one at its end; the Session stays.
        {"no_general.xml", kDeclarationLf + "<OrvoRadio>\n<Session title=\"x\"/>\n<General>\r\n" + addedLines() +
                               "</General>\r\n</OrvoRadio>\n"},
        // Every root is written; missing keys go to the first General. The file stays as
        // ill-formed as it was, but nothing of it is lost.
        {"two_roots.xml", "<OrvoRadio>\n<General>\n<AlwaysOnTop>true</AlwaysOnTop>\n" +
                              addedLines({K::AlwaysOnTop, K::StartHidden}) +
                              "</General>\n</OrvoRadio>\n<OrvoRadio>\n<General>\n<StartHidden>true</StartHidden>\n"
                              "</General>\n</OrvoRadio>\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fixture);
        // Each case starts from a new copy, since the write before has changed the file.
        copy(c.fixture);
        ASSERT_TRUE(writeGeneral(path(), kStates));
        EXPECT_EQ(readBytes(path()).toStdString(), c.expected.toStdString());
        // The written text must also mean the right thing: reading it back gives the state of each
        // box, even where the keys are spread over two roots.
        EXPECT_EQ(readGeneral(path()), statesAsValues());
    }
}

// An OrvoRadio root beside the foreign one would make the file ill-formed.
TEST_F(ConfigWriteWalk, ReplacesAFileWithAForeignRootAndKeepsItAsBak)
{
    copy("foreign_root.xml");
    ASSERT_TRUE(writeGeneral(path(), kStates));
    // The copy must match the old file byte for byte, because nothing from the foreign root is
    // carried over into the new one.
    EXPECT_EQ(readBytes(path(u"Config.xml.bak"_s)), readBytes(configFixture("foreign_root.xml")));
    EXPECT_EQ(readBytes(path()).toStdString(),
              (kDeclarationCrLf + "<OrvoRadio>\r\n<General>\r\n" + addedLines() + "</General>\r\n</OrvoRadio>\r\n")
                  .toStdString());
}

TEST_F(ConfigWriteWalk, KeepsAnIllFormedFileAsBakAndWritesWhatParsed)
{
    copy("ill_formed.xml");
    ASSERT_TRUE(writeGeneral(path(), kStates));
    // The rewritten file holds what could be parsed, so the .bak file is where the rest of the old
    // text survives.
    EXPECT_EQ(readBytes(path(u"Config.xml.bak"_s)), readBytes(configFixture("ill_formed.xml")));
    // The ill-formed file gave values for two keys; after the write all eight are there.
    EXPECT_EQ(readGeneral(path()), statesAsValues());
}

TEST_F(ConfigWriteWalk, ReportsAFileThatCannotBeWritten)
{
    // A folder under the file's own name cannot be opened for writing, whatever rights the user
    // running the test has.
    QDir(path({})).mkdir(u"Config.xml"_s);
    const SaveResult result = writeGeneral(path(), kStates);
    // A failed save converts to false and carries a text for the user; both are checked, since a
    // failure without a reason could not be explained.
    EXPECT_FALSE(result);
    EXPECT_FALSE(result.error.isEmpty());
    // The obstacle is left where it was and is not removed to make way for the file.
    EXPECT_TRUE(QFileInfo(path()).isDir());
}

} // namespace
} // namespace orvo::settings
