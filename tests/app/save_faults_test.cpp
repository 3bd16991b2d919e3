// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every save of every file on a disk that is full or read-only: the old file stays whole and the
// user is told why, in both languages, and where. The disk is a small tmpfs (root mounts it);
// without root the cases are skipped.
#include "document/save_result.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "settings/config_file.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <unistd.h>

#include <functional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo {
namespace {

// Runs each save function of a table on a 64 KB tmpfs that first has room and is then made full or
// read-only. SetUp mounts the disk, saves once through the case's own function and keeps the
// file's bytes. The test then spoils the disk, calls the same function again and checks that it
// fails, that the error names the reason in English and Chinese, and that the bytes are still
// those kept. TearDown unmounts the disk before the temporary directory under it is removed.
const station::Station kStation{u"Jazz"_s, u"http://127.0.0.1:8000/jazz"_s};
const settings::GeneralStates kStates = {true, false, true, true, true, true, true, false};

struct SaveCase {
    const char* label;
    const char* fileName;
    std::function<document::SaveResult(const QString& file)> save;
};

// GoogleTest finds this overload by the argument's type and prints the label in failure messages,
// where it would otherwise dump the raw bytes of the struct.
void PrintTo(const SaveCase& c, std::ostream* os)
{
    *os << c.label;
}

// The content is fixed inside each lambda, so only the path varies. No file exists at that path at
// the first save, so each function here must also be able to create one.
const SaveCase kSaves[] = {
    {"AppendFavorite", "Favorites.xml",
     [](const QString& file) { return favorites::AppendFavorite([](const QString&) {}, kStation, file); }},
    {"ReplaceFavorites", "Favorites.xml",
     [](const QString& file) { return favorites::ReplaceFavorites([](const QString&) {}, {kStation}, file); }},
    {"ReplaceOverTimeStations", "Playlist.xml",
     [](const QString& file) {
         return overtime::ReplaceOverTimeStations({}, {kStation, kStation}, file);
     }},
    {"WriteGeneral", "Config.xml", [](const QString& file) { return settings::writeGeneral(file, kStates); }},
};

// True only if the program ended by itself within ten seconds with exit code 0. A program that
// cannot be started gives false too, since waitForFinished() then fails.
bool run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class SaveFaults : public ::testing::TestWithParam<SaveCase> {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to mount a small disk (tmpfs)";
        }
        ASSERT_TRUE(m_dir.isValid());
        m_disk = m_dir.filePath(u"disk"_s);
        ASSERT_TRUE(QDir().mkpath(m_disk));
        ASSERT_TRUE(run(u"mount"_s, {u"-t"_s, u"tmpfs"_s, u"-o"_s, u"size=64k,mode=0700"_s, u"tmpfs"_s, m_disk}));
        // Set only once the mount succeeded: GoogleTest calls TearDown() even after a skipped or
        // failed SetUp(), and that must not unmount a disk that was never there.
        m_mounted = true;
        m_file = QDir(m_disk).filePath(QString::fromLatin1(GetParam().fileName));
        // A file of the user's, saved once while there was room.
        ASSERT_TRUE(GetParam().save(m_file)) << "the first save, with room";
        m_before = readBytes(m_file);
    }

    void TearDown() override
    {
        if (m_mounted) {
            // The lazy unmount detaches the disk even while something still holds it, so that
            // m_dir can delete its directory afterwards.
            run(u"umount"_s, {u"-l"_s, m_disk});
        }
    }

    void fill()
    {
        QFile filler(QDir(m_disk).filePath(u"filler"_s));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
        const QByteArray block(4096, 'x');
        // write() may only reach QFile's own buffer; flush() hands the block to the disk, where
        // the lack of room shows. At 4096 bytes a block, 64 KB ends the loop after sixteen blocks
        // at the latest.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }

    QTemporaryDir m_dir;
    QString m_disk;
    QString m_file;
    QByteArray m_before;
    bool m_mounted = false;
};

TEST_P(SaveFaults, AFullDiskSaysTheDiskIsFullAndWhere)
{
    fill();
    const document::SaveResult result = GetParam().save(m_file);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error.contains(u"The disk is full"_s)) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(u"磁盘已满"_s)) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(m_disk)) << result.error.toStdString();
    EXPECT_EQ(readBytes(m_file), m_before);
    const QString name = QString::fromLatin1(GetParam().fileName);
    // Hidden files are listed as well, so a leftover temporary file with a leading dot would be
    // seen. The lock file is expected to stay beside the saved one.
    EXPECT_EQ(QDir(m_disk).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              (QStringList{name, name + u".lock"_s, u"filler"_s}))
        << "no temporary file is left";
}

TEST_P(SaveFaults, AReadOnlyDiskSaysItIsReadOnly)
{
    // A remount changes the mounted disk in place, so the file saved in SetUp() is still there to
    // compare.
    ASSERT_TRUE(run(u"mount"_s, {u"-o"_s, u"remount,ro"_s, m_disk}));
    const document::SaveResult result = GetParam().save(m_file);
    ASSERT_FALSE(result);
    EXPECT_TRUE(result.error.contains(u"read-only"_s)) << result.error.toStdString();
    EXPECT_TRUE(result.error.contains(u"只读"_s)) << result.error.toStdString();
    EXPECT_EQ(readBytes(m_file), m_before);
}

INSTANTIATE_TEST_SUITE_P(Saves, SaveFaults, ::testing::ValuesIn(kSaves),
                         [](const ::testing::TestParamInfo<SaveCase>& tested) {
                             return std::string(tested.param.label);
                         });

} // namespace
} // namespace orvo
