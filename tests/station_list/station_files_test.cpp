// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The writers of the three program files, side by side: what they store in files of odd
// shapes, and that two writers never lose each other's changes.
#include "document/data_folder.h"
#include "document/file_lock.h"
#include "document/foreign_file.h"
#include "document/markup.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "settings/config_file.h"
#include "support/printers.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo::station_list::test {
namespace {

using station::Station;
using Stations = QList<Station>;

const Stations kRows{{u"Kept & one"_s, u"http://one.example/"_s}, {u"Two"_s, u"http://two.example/"_s}};
constexpr settings::GeneralStates kStates{true, false, true, false, true, false, true, false};

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// The writer a dialog's OK (or All Delete) runs, and what it must have stored.
enum class Writer { FavoritesOk, FavoritesAdd, OverTimeOk, OverTimeAllDelete, SettingsOk };

// What Add current Station stores.
const Station kAdded{u"Added"_s, u"http://added.example/"_s};

QString fileNameOf(Writer writer)
{
    switch (writer) {
    case Writer::FavoritesOk:
    case Writer::FavoritesAdd:
        return u"Favorites.xml"_s;
    case Writer::OverTimeOk:
    case Writer::OverTimeAllDelete:
        return u"Playlist.xml"_s;
    case Writer::SettingsOk:
        return u"Config.xml"_s;
    }
    return {};
}

document::SaveResult run(Writer writer, const QString& path, const document::Notify& notify)
{
    switch (writer) {
    case Writer::FavoritesOk:
        return favorites::ReplaceFavorites(notify, kRows, path);
    case Writer::FavoritesAdd:
        return favorites::AppendFavorite(notify, kAdded, path);
    case Writer::OverTimeOk:
        return overtime::ReplaceOverTimeStations(notify, kRows, path);
    case Writer::OverTimeAllDelete:
        return overtime::ClearOverTimeStations(notify, path);
    case Writer::SettingsOk:
        return settings::writeGeneral(path, kStates, notify);
    }
    return {};
}

void expectStored(Writer writer, const QString& path)
{
    switch (writer) {
    case Writer::FavoritesOk:
        EXPECT_EQ(favorites::ReadFavorites(path), kRows);
        break;
    case Writer::FavoritesAdd:
        ASSERT_FALSE(favorites::ReadFavorites(path).isEmpty());
        EXPECT_EQ(favorites::ReadFavorites(path).last(), kAdded);
        break;
    case Writer::OverTimeOk:
        EXPECT_EQ(overtime::ReadOverTimeStations(path), kRows);
        break;
    case Writer::OverTimeAllDelete: {
        // An empty list the editor's next OK can fill.
        const overtime::OverTimeAddresses found = overtime::ReadOverTimeAddresses(path);
        EXPECT_EQ(found.listElementCount, 1);
        EXPECT_TRUE(found.addresses.isEmpty());
        EXPECT_TRUE(overtime::ReplaceOverTimeStations({}, kRows, path));
        EXPECT_EQ(overtime::ReadOverTimeStations(path), kRows);
        break;
    }
    case Writer::SettingsOk: {
        settings::GeneralValues expected;
        for (std::size_t i = 0; i < kStates.size(); ++i) {
            expected.at(i) = kStates.at(i);
        }
        EXPECT_EQ(settings::readGeneral(path), expected);
        break;
    }
    }
}

constexpr const char* kZeroBytes = "";
constexpr const char* kBareRoot = "<OrvoRadio/>";
constexpr const char* kForeignRoot =
    "<?xml version=\"1.0\"?>\r\n<Radio>\r\n<Station title=\"Theirs\"/>\r\n</Radio>\r\n";
// Ill-formed files the writers repair: one cut short, as a full disk or a crash leaves it, and
// one with a byte that is no UTF-8 under a UTF-8 declaration.
constexpr const char* kCutShort = "<?xml version=\"1.0\"?>\r\n<OrvoRadio>\r\n<General>\r\n<AlwaysOnTop>tr";
constexpr const char* kCutShortList =
    "<?xml version=\"1.0\"?>\r\n<OrvoRadio>\r\n<Playlist1>\r\n<Station Name=\"Old\">http://old.example/</Sta";
constexpr const char* kBadByte =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<OrvoRadio><General>\xFF</General></OrvoRadio>";

struct OddFileCase {
    const char* label;
    Writer writer;
    const char* original;
    bool earlierBackup;     // a `.bak` of an earlier rescue is already there
    const char* backupName; // where the old file must be kept; nullptr: no copy is needed
    bool toldWhere;         // a message names that copy
};

void PrintTo(const OddFileCase& c, std::ostream* os)
{
    *os << c.label;
}

class OddFileTest : public ::testing::TestWithParam<OddFileCase> {
protected:
    QTemporaryDir m_dir;
};

// Never a success that stored nothing: whatever the shape of the file, once the writer says
// it saved, the file holds what the user confirmed, and an old file that had to go is kept
// where the user is told.
TEST_P(OddFileTest, WhatTheUserConfirmedIsStoredAndTheOldFileKept)
{
    const OddFileCase& c = GetParam();
    ASSERT_TRUE(m_dir.isValid());
    const QString path = m_dir.filePath(fileNameOf(c.writer));
    writeBytes(path, c.original);
    const QByteArray earlier = "an earlier rescue";
    if (c.earlierBackup) {
        writeBytes(path + u".bak"_s, earlier);
    }
    QStringList told;
    const document::SaveResult saved = run(c.writer, path, [&told](const QString& text) { told.append(text); });

    ASSERT_TRUE(saved) << saved.error.toStdString();
    document::Markup reloaded;
    EXPECT_TRUE(reloaded.load(path)) << readBytes(path).toStdString();
    expectStored(c.writer, path);
    if (c.earlierBackup) {
        EXPECT_EQ(readBytes(path + u".bak"_s), earlier);
    }
    if (c.backupName == nullptr) {
        EXPECT_FALSE(QFileInfo::exists(path + u".bak"_s) && !c.earlierBackup);
        return;
    }
    const QString backup = m_dir.filePath(QString::fromUtf8(c.backupName));
    EXPECT_EQ(readBytes(backup), QByteArray(c.original));
    const QString backupFile = QFileInfo(backup).fileName();
    const bool named = std::any_of(told.begin(), told.end(), [&](const QString& t) { return t.contains(backupFile); });
    EXPECT_EQ(named, c.toldWhere) << told.join(u" | "_s).toStdString();
    if (c.toldWhere) {
        EXPECT_TRUE(told.contains(document::foreignFileKeptText(path, backup))) << told.join(u" | "_s).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, OddFileTest,
    ::testing::Values(
        // An unloadable favorites file goes through the rebuild, whose own messages tell of it.
        OddFileCase{"FavoritesZeroBytes", Writer::FavoritesOk, kZeroBytes, false, "Favorites.xml.bak", false},
        OddFileCase{"FavoritesBareRoot", Writer::FavoritesOk, kBareRoot, false, nullptr, false},
        OddFileCase{"FavoritesForeignRoot", Writer::FavoritesOk, kForeignRoot, false, "Favorites.xml.bak", true},
        OddFileCase{"FavoritesForeignRootAfterABackup", Writer::FavoritesOk, kForeignRoot, true, "Favorites.xml.bak1",
                    true},
        // Add current Station as the editor's OK: the station goes into a new file.
        OddFileCase{"AddFavoriteZeroBytes", Writer::FavoritesAdd, kZeroBytes, false, "Favorites.xml.bak", false},
        OddFileCase{"AddFavoriteBareRoot", Writer::FavoritesAdd, kBareRoot, false, nullptr, false},
        OddFileCase{"AddFavoriteForeignRoot", Writer::FavoritesAdd, kForeignRoot, false, "Favorites.xml.bak", true},
        OddFileCase{"AddFavoriteForeignRootAfterABackup", Writer::FavoritesAdd, kForeignRoot, true,
                    "Favorites.xml.bak1", true},
        OddFileCase{"OverTimeZeroBytes", Writer::OverTimeOk, kZeroBytes, false, nullptr, false},
        OddFileCase{"OverTimeBareRoot", Writer::OverTimeOk, kBareRoot, false, nullptr, false},
        OddFileCase{"OverTimeForeignRoot", Writer::OverTimeOk, kForeignRoot, false, "Playlist.xml.bak", true},
        OddFileCase{"OverTimeForeignRootAfterABackup", Writer::OverTimeOk, kForeignRoot, true, "Playlist.xml.bak1",
                    true},
        // What could be read of an ill-formed file is kept and written back; the old file is
        // copied aside, and the user told where, as for a foreign one.
        OddFileCase{"OverTimeCutShort", Writer::OverTimeOk, kCutShortList, false, "Playlist.xml.bak", true},
        OddFileCase{"OverTimeCutShortAfterABackup", Writer::OverTimeOk, kCutShortList, true, "Playlist.xml.bak1", true},
        OddFileCase{"OverTimeBadByte", Writer::OverTimeOk, kBadByte, false, "Playlist.xml.bak", true},
        OddFileCase{"AllDeleteCutShort", Writer::OverTimeAllDelete, kCutShortList, false, "Playlist.xml.bak", true},
        OddFileCase{"AllDeleteZeroBytes", Writer::OverTimeAllDelete, kZeroBytes, false, nullptr, false},
        OddFileCase{"AllDeleteBareRoot", Writer::OverTimeAllDelete, kBareRoot, false, nullptr, false},
        OddFileCase{"AllDeleteForeignRoot", Writer::OverTimeAllDelete, kForeignRoot, false, "Playlist.xml.bak", true},
        OddFileCase{"SettingsZeroBytes", Writer::SettingsOk, kZeroBytes, false, nullptr, false},
        OddFileCase{"SettingsBareRoot", Writer::SettingsOk, kBareRoot, false, nullptr, false},
        OddFileCase{"SettingsForeignRoot", Writer::SettingsOk, kForeignRoot, false, "Config.xml.bak", true},
        OddFileCase{"SettingsForeignRootAfterABackup", Writer::SettingsOk, kForeignRoot, true, "Config.xml.bak1", true},
        OddFileCase{"SettingsCutShort", Writer::SettingsOk, kCutShort, false, "Config.xml.bak", true},
        OddFileCase{"SettingsCutShortAfterABackup", Writer::SettingsOk, kCutShort, true, "Config.xml.bak1", true},
        OddFileCase{"SettingsBadByte", Writer::SettingsOk, kBadByte, false, "Config.xml.bak", true}),
    [](const ::testing::TestParamInfo<OddFileCase>& param) { return std::string(param.param.label); });

// A list file declared GB2312 keeps only GB2312 bytes through the writers: a station typed
// with characters GB2312 lacks (镕 is GBK's E9 46, € GB18030's A2 E3) goes in as references, the
// reference of a station nobody changed stays one, and strict readers of GB2312 take the file.
TEST(Gb2312Files, TypedStationsKeepTheFileInsideItsLabel)
{
    const QByteArray declaration = "<?xml version=\"1.0\" encoding=\"GB2312\"?>\r\n";
    const QByteArray favorites = declaration + "<OrvoRadio version=\"Orvo Radio Favorites 2.0\">\r\n"
                                               "<Station title=\"&#x9555;\xD6\xD0\" url=\"\">"
                                               "<Source>http://old.example/</Source></Station>\r\n</OrvoRadio>\r\n";
    const QByteArray playlist = declaration + "<OrvoRadio>\r\n<Playlist1>\r\n"
                                              "<Station Name=\"&#x9555;\xD6\xD0\" Icon=\"\" Detail=\"\">"
                                              "http://old.example/</Station>\r\n</Playlist1>\r\n</OrvoRadio>\r\n";
    const Station old{u"镕中"_s, u"http://old.example/"_s};
    const Station typed{u"镕€ Test"_s, u"http://new.example/"_s};
    const auto ignore = [](const QString&) {};
    struct Case {
        const char* label;
        QString file;
        QByteArray original;
        std::function<document::SaveResult(const QString&)> write;
        std::function<Stations(const QString&)> read;
    };
    const Case cases[] = {
        {"favorites editor", u"Favorites.xml"_s, favorites,
         [&](const QString& path) {
             return favorites::ReplaceFavorites(ignore, {old, typed}, path);
         },
         [](const QString& path) { return favorites::ReadFavorites(path); }},
        {"add current station", u"Favorites.xml"_s, favorites,
         [&](const QString& path) { return favorites::AppendFavorite(ignore, typed, path); },
         [](const QString& path) { return favorites::ReadFavorites(path); }},
        {"OverTime editor", u"Playlist.xml"_s, playlist,
         [&](const QString& path) {
             return overtime::ReplaceOverTimeStations({}, {old, typed}, path);
         },
         [](const QString& path) { return overtime::ReadOverTimeStations(path); }},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const QString path = dir.filePath(c.file);
        writeBytes(path, c.original);
        ASSERT_EQ(c.read(path), Stations({old}));

        ASSERT_TRUE(c.write(path));

        const QByteArray saved = readBytes(path);
        EXPECT_FALSE(saved.contains("\xE9\x46")) << saved.toStdString();
        EXPECT_FALSE(saved.contains("\xA2\xE3")) << saved.toStdString();
        EXPECT_TRUE(saved.contains("=\"&#x9555;\xD6\xD0\"")) << saved.toStdString();
        EXPECT_EQ(c.read(path), Stations({old, typed}));
        for (const QStringList& reader : {QStringList{u"iconv"_s, u"-f"_s, u"GB2312"_s, u"-t"_s, u"UTF-8"_s, path},
                                          QStringList{u"xmllint"_s, u"--noout"_s, path}}) {
            SCOPED_TRACE(reader.first().toStdString());
            QProcess process;
            process.start(reader.first(), reader.mid(1));
            ASSERT_TRUE(process.waitForFinished(10000)) << process.errorString().toStdString();
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        }
    }
}

// Files an old Windows version wrote in the system's code page, with no declaration, read as
// that system reads them: the data folder gives its language with each of its files, so on a
// Chinese system the stations keep their names, and an edit keeps their bytes.
TEST(LegacyFiles, TheDataFoldersLanguageReadsThemAndTheWritersKeepThem)
{
    const QByteArray gbk = "\xD6\xD0\xCE\xC4\xB5\xE7\xCC\xA8";
    const QString name = u"中文电台"_s;
    const Station old{name, u"http://old.example/"_s};
    const QByteArray favorites = "\r\n<OrvoRadio>\r\n<Station title=\"" + gbk +
                                 "\" url=\"\"><Source>http://old.example/</Source></Station>\r\n</OrvoRadio>\r\n";
    const QByteArray playlist =
        "\r\n<OrvoRadio>\r\n<Playlist1>\r\n<Station Name=\"" + gbk +
        "\" Icon=\"\" Detail=\"\">http://old.example/</Station>\r\n</Playlist1>\r\n</OrvoRadio>\r\n";
    const QByteArray config = "\r\n<OrvoRadio>\r\n<Session title=\"" + gbk + "\"/>\r\n</OrvoRadio>\r\n";
    const auto ignore = [](const QString&) {};

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const document::DataFolder folder(dir.path(), dir.filePath(u"cache"_s), dir.filePath(u"music"_s), 2052);
    writeBytes(folder.filePath(u"Favorites.xml"_s), favorites);
    writeBytes(folder.filePath(u"Playlist.xml"_s), playlist);
    writeBytes(folder.filePath(u"Config.xml"_s), config);
    const document::DocumentFile favoritesFile = folder.file(u"Favorites.xml"_s);
    const document::DocumentFile playlistFile = folder.file(u"Playlist.xml"_s);
    const document::DocumentFile configFile = folder.file(u"Config.xml"_s);

    EXPECT_EQ(favorites::ReadFavorites(favoritesFile), Stations({old}));
    EXPECT_EQ(favorites::ReadFavoriteTitles(favoritesFile), QStringList{name});
    EXPECT_EQ(overtime::ReadOverTimeStations(playlistFile), Stations({old}));
    EXPECT_EQ(settings::readSessionTitles(configFile), QStringList{name});

    ASSERT_TRUE(favorites::AppendFavorite(ignore, kAdded, favoritesFile));
    ASSERT_TRUE(overtime::AppendOverTimeStation(ignore, kAdded, playlistFile));
    ASSERT_TRUE(settings::writeGeneral(configFile, kStates));
    EXPECT_EQ(favorites::ReadFavorites(favoritesFile), Stations({old, kAdded}));
    EXPECT_EQ(overtime::ReadOverTimeStations(playlistFile), Stations({old, kAdded}));
    EXPECT_EQ(settings::readSessionTitles(configFile), QStringList{name});
    for (const QString& file : {u"Favorites.xml"_s, u"Playlist.xml"_s, u"Config.xml"_s}) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_TRUE(readBytes(folder.filePath(file)).contains(gbk));
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(file) + u".bak"_s)) << "the file was held exactly";
    }
}

// Two copies of the program appending at once: each read-modify-save holds the lock, so no
// append is written over by the other's.
TEST(TwoWriters, TwoProcessesAppendingLoseNoStation)
{
    constexpr int kPerWriter = 300;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"Favorites.xml"_s);
    ASSERT_TRUE(favorites::RebuildFavoritesFile([](const QString&) {}, path));

    QList<pid_t> children;
    for (const char* writer : {"A", "B"}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            bool ok = true;
            for (int i = 0; i < kPerWriter && ok; ++i) {
                const Station station{u"%1%2"_s.arg(QLatin1StringView(writer)).arg(i), u"http://s.example/"_s};
                ok = bool(favorites::AppendFavorite([](const QString&) {}, station, path));
            }
            // No test teardown in the child: it only reports how its appends went.
            ::_exit(ok ? 0 : 1);
        }
        children.append(child);
    }
    for (const pid_t child : children) {
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }

    QSet<QString> names;
    for (const Station& station : favorites::ReadFavorites(path)) {
        names.insert(station.name);
    }
    EXPECT_EQ(names.size(), 2 * kPerWriter);
    EXPECT_TRUE(names.contains(u"A299"_s) && names.contains(u"B0"_s));
}

// flock() belongs to an open file description, so a second lock in the same process waits
// as another process would; the lock is free again once its holder is gone.
TEST(TwoWriters, ASecondLockOnTheSameFileWaitsForTheFirst)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(u"Config.xml"_s);
    const QByteArray lockName = QFile::encodeName(document::FileLock::lockFileName(path));
    {
        const document::FileLock lock(path);
        ASSERT_TRUE(lock.locked());
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Tries without waiting: the parent holds the lock.
            const int fd = ::open(lockName.constData(), O_RDWR);
            ::_exit(fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the lock was not held";
    }
    const document::FileLock again(path);
    EXPECT_TRUE(again.locked());
}

} // namespace
} // namespace orvo::station_list::test
