// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Which folders the program writes in, and how it writes files there: never through a link,
// always the user's alone.
#include "document/private_files.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document {
namespace {

// Uses lstat, so for a link this gives the mode of the link itself, not of its target. The mask
// keeps the sticky bit along with the permissions. A path that cannot be looked at gives 0, which
// no caller here expects.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// The mode mkpath gives depends on the umask, so chmod sets the exact one afterwards. A failed
// ASSERT leaves only this helper: the calling test carries on, marked as failed.
void makeFolder(const QString& path, mode_t mode)
{
    ASSERT_TRUE(QDir().mkpath(path)) << path.toStdString();
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
}

// One row of the table: `make` builds the situation, and the other fields say what the check must
// answer. An empty path from `make` means the situation could not be set up, and the test is
// skipped.
struct FolderCase {
    const char* label;
    // Makes what the case is about under `root` and gives the folder to judge.
    std::function<QString(const QString& root)> make;
    // True when unsafeFolderProblem must return a text, false when it must return nullopt.
    bool refused;
    mode_t modeAfterTighten; // 0: not looked at
};

// GoogleTest finds this overload through the argument's namespace and prints the label instead of
// the raw bytes of the struct.
void PrintTo(const FolderCase& c, std::ostream* os)
{
    *os << c.label;
}

class FolderOwnership : public ::testing::TestWithParam<FolderCase> {};

TEST_P(FolderOwnership, DecidesWhereTheProgramWrites)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = GetParam().make(dir.path());
    if (folder.isEmpty()) {
        GTEST_SKIP() << "needs root to give the folder to another group";
    }
    // This call may change the folder as well as judge it: a folder at 0755 passes and is 0700
    // afterwards. The mode is therefore read only after it.
    const std::optional<QString> problem = unsafeFolderProblem(folder, OthersMayRead::Tighten);
    EXPECT_EQ(problem.has_value(), GetParam().refused) << problem.value_or(QString()).toStdString();
    if (problem) {
        EXPECT_TRUE(problem->contains(QDir::cleanPath(folder))) << "names the folder";
        EXPECT_TRUE(problem->contains(u" / "_s)) << "in both languages";
    }
    // Where a folder is refused and a mode is given, as with 0777, this also shows that the
    // refusal left the mode alone.
    if (GetParam().modeAfterTighten != 0) {
        EXPECT_EQ(modeOf(folder), GetParam().modeAfterTighten);
    }
}

// The labels become part of the test names, so each must be unique and hold only letters, digits
// or underscores. In the short lambdas the comma operator runs makeFolder first and then yields
// the path.
INSTANTIATE_TEST_SUITE_P(
    Cases, FolderOwnership,
    ::testing::Values(
        FolderCase{"Private", [](const QString& r) { return makeFolder(r + u"/a"_s, 0700), r + u"/a"_s; }, false, 0700},
        FolderCase{"ReadableByOthersIsTightened",
                   [](const QString& r) { return makeFolder(r + u"/a"_s, 0755), r + u"/a"_s; }, false, 0700},
        FolderCase{"WritableByOthers", [](const QString& r) { return makeFolder(r + u"/a"_s, 0777), r + u"/a"_s; },
                   true, 0777},
        FolderCase{"WritableByAGroupOfOthers",
                   [](const QString& r) {
                       makeFolder(r + u"/a"_s, 0770);
                       // Only root may give a folder to a group it is not in: otherwise skipped.
                       const struct group* users = ::getgrnam("users");
                       // The owner stays the current user, so the group's write permission is the
                       // only thing left to refuse.
                       const bool given = users != nullptr && ::chown(QFile::encodeName(r + u"/a"_s).constData(),
                                                                      ::geteuid(), users->gr_gid) == 0;
                       return given ? r + u"/a"_s : QString();
                   },
                   true, 0},
        FolderCase{"InsideAFolderOthersCanWrite",
                   [](const QString& r) {
                       makeFolder(r + u"/shared"_s, 0777);
                       // The folder itself is private, so the refusal has to come from its parent:
                       // at 0777 without the sticky bit, anyone could rename this folder and put
                       // another in its place.
                       makeFolder(r + u"/shared/mine"_s, 0700);
                       return r + u"/shared/mine"_s;
                   },
                   true, 0},
        FolderCase{"InsideAStickyFolderLikeTmp",
                   [](const QString& r) {
                       // The leading 1 is the sticky bit: others may create entries here but not
                       // rename or remove those of the user. That is the one difference from the
                       // refused case above.
                       makeFolder(r + u"/tmp"_s, 01777);
                       makeFolder(r + u"/tmp/mine"_s, 0700);
                       return r + u"/tmp/mine"_s;
                   },
                   false, 0700},
        FolderCase{"ALinkOfTheUsersOwnToAPrivateFolder",
                   [](const QString& r) {
                       makeFolder(r + u"/real"_s, 0700);
                       // The first argument is the target, the second the new link. The mode is
                       // not checked for this case because modeOf would report the link's own
                       // mode, not the 0700 of the folder behind it.
                       QFile::link(r + u"/real"_s, r + u"/link"_s);
                       return r + u"/link"_s;
                   },
                   false, 0},
        FolderCase{"AFileInTheFoldersPlace",
                   [](const QString& r) {
                       // The file is closed when the lambda returns, so it is already in place
                       // when the path is judged.
                       QFile file(r + u"/a"_s);
                       EXPECT_TRUE(file.open(QIODevice::WriteOnly));
                       return r + u"/a"_s;
                   },
                   true, 0},
        FolderCase{"MissingIsMadeByTheCaller", [](const QString& r) { return r + u"/none"_s; }, false, 0}),
    [](const ::testing::TestParamInfo<FolderCase>& tested) { return std::string(tested.param.label); });

// A file that cannot be opened and an empty one both give an empty array, so only a comparison
// with non-empty content proves that something was read.
QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(PrivateFiles, AreWrittenWholeAndTheUsersAloneAndNeverThroughALink)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Favorites.xml"_s);
    ASSERT_TRUE(writePrivateFile(file, "first"));
    EXPECT_EQ(modeOf(file), 0600u);
    // Loosens the mode on purpose, so that the second write has to bring back 0600 and not just
    // keep it.
    ASSERT_EQ(::chmod(QFile::encodeName(file).constData(), 0644), 0);
    ASSERT_TRUE(writePrivateFile(file, "second"));
    EXPECT_EQ(readBytes(file), "second");
    EXPECT_EQ(modeOf(file), 0600u) << "a file another version left readable is the user's again";

    const QString victim = dir.filePath(u"bashrc"_s);
    ASSERT_TRUE(writePrivateFile(victim, "precious"));
    const QString link = dir.filePath(u"Playlist.xml"_s);
    ASSERT_TRUE(QFile::link(victim, link));
    const SaveResult written = writePrivateFile(link, "<OrvoRadio/>");
    EXPECT_FALSE(written);
    EXPECT_TRUE(written.error.contains(u"is a link"_s)) << written.error.toStdString();
    // The refusal alone is not enough: the target must still hold its old bytes, which a write
    // through the link would have replaced.
    EXPECT_EQ(readBytes(victim), "precious");
    EXPECT_EQ(openPlainFileForReading(link), -1);
    // errno has to be checked right after the failed open, before another call can overwrite it.
    EXPECT_EQ(errno, ELOOP);

    // A copy never replaces a file, nor follows a link at either end.
    EXPECT_FALSE(copyPrivately(file, victim));
    // The destination does not exist yet, so only the link at the source can be the cause of this
    // failure.
    EXPECT_FALSE(copyPrivately(link, dir.filePath(u"copy"_s)));
    ASSERT_TRUE(copyPrivately(file, dir.filePath(u"Favorites.xml.bak"_s)));
    EXPECT_EQ(readBytes(dir.filePath(u"Favorites.xml.bak"_s)), "second");
    EXPECT_EQ(modeOf(dir.filePath(u"Favorites.xml.bak"_s)), 0600u);
    // The four are Favorites.xml, bashrc, the link Playlist.xml and Favorites.xml.bak. The link
    // counts because it leads to a file, and Hidden brings in names that start with a dot. A new
    // file in this test changes the number.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System).size(), 4) << "no temporary left";
}

TEST(WriteFailureReason, SaysWhyAndWhereInBothLanguages)
{
    // The texts are fragments, not whole messages, so the wording around them may change. A full
    // disk and a used-up quota must read the same.
    const struct {
        int error;
        const char* english;
        const char* chinese;
    } cases[] = {
        {ENOSPC, "The disk is full", "磁盘已满"},
        {EDQUOT, "The disk is full", "磁盘已满"},
        {EROFS, "read-only disk", "只读"},
        {EACCES, "no permission", "没有权限"},
        {ELOOP, "is a link", "链接"},
    };
    for (const auto& c : cases) {
        const QString text = writeFailureReason(c.error, u"/media/disk/Favorites.xml"_s);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.english))) << text.toStdString();
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.chinese))) << text.toStdString();
        // Only the folder part is looked for, so the message may name either the folder or the
        // whole path.
        EXPECT_TRUE(text.contains(u"/media/disk"_s)) << text.toStdString();
    }
}

} // namespace
} // namespace orvo::document
