// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// One running copy per data folder: the claim, the hand-over of a later start, and what a
// crashed copy leaves behind.
#include "desktop/single_instance.h"
#include "support/data_folder_in.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvo::desktop {
namespace {

constexpr int kWaitMs = 5000;
using Claim = SingleInstance::Claim;

class SingleInstanceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath(u"a"_s) && QDir(m_dir.path()).mkpath(u"b"_s));
    }
    QString folder(const QString& name) const { return QDir(m_dir.path()).filePath(name); }

    // A later start hands over from a thread of its own (it blocks until answered) while this
    // thread's event loop lets the running copy answer.
    bool handOverFromAnotherStart(const QString& folderPath, const QString& address, int timeoutMs = kWaitMs)
    {
        std::atomic<int> result{-1};
        std::unique_ptr<QThread> thread(QThread::create([&] {
            SingleInstance later(test::dataFolderIn(folderPath));
            result = later.handOver(address, timeoutMs) ? 1 : 0;
        }));
        thread->start();
        const bool finished = QTest::qWaitFor([&] { return thread->isFinished(); }, timeoutMs + kWaitMs);
        thread->wait();
        return finished && result == 1;
    }

private:
    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceTest, TheFirstStartHoldsTheFolderUntilItEnds)
{
    auto first = std::make_unique<SingleInstance>(test::dataFolderIn(folder(u"a"_s)));
    ASSERT_EQ(first->claim(), Claim::Ours);
    EXPECT_EQ(SingleInstance(test::dataFolderIn(folder(u"a"_s))).claim(), Claim::Taken);
    // Another spelling of the same folder is the same folder.
    EXPECT_EQ(SingleInstance(test::dataFolderIn(folder(u"a/../a/"_s))).claim(), Claim::Taken);
    EXPECT_EQ(SingleInstance(test::dataFolderIn(folder(u"b"_s))).claim(), Claim::Ours)
        << "other folders stay independent";
    first.reset();
    EXPECT_EQ(SingleInstance(test::dataFolderIn(folder(u"a"_s))).claim(), Claim::Ours);
}

TEST_F(SingleInstanceTest, FoldersHaveSocketsOfTheirOwn)
{
    EXPECT_EQ(SingleInstance(test::dataFolderIn(folder(u"a"_s))).socketPath(),
              SingleInstance(test::dataFolderIn(folder(u"a/."_s))).socketPath());
    EXPECT_NE(SingleInstance(test::dataFolderIn(folder(u"a"_s))).socketPath(),
              SingleInstance(test::dataFolderIn(folder(u"b"_s))).socketPath());
}

// The address travels as it was given, whatever bytes it holds.
TEST_F(SingleInstanceTest, ALaterStartHandsItsAddressToTheRunningCopy)
{
    SingleInstance running(test::dataFolderIn(folder(u"a"_s)));
    ASSERT_EQ(running.claim(), Claim::Ours);
    ASSERT_TRUE(running.listen());
    QSignalSpy requests(&running, &SingleInstance::requested);

    for (const QString& address : {u"file:///tmp/My%20List.pls"_s, u"http://127.0.0.1:8000/s?a=1&b=%0A"_s,
                                   u"http://127.0.0.1/电台\nsecond line "_s, QString()}) {
        requests.clear();
        ASSERT_TRUE(handOverFromAnotherStart(folder(u"a"_s), address)) << address.toStdString();
        ASSERT_TRUE(requests.count() == 1 || requests.wait(kWaitMs));
        EXPECT_EQ(requests.takeFirst().at(0).toString(), address);
    }
    // Longer than any station's address: the window comes up, nothing plays.
    requests.clear();
    ASSERT_TRUE(handOverFromAnotherStart(folder(u"a"_s), u"http://127.0.0.1/"_s + QString(9 * 1024, u'x')));
    ASSERT_TRUE(requests.count() == 1 || requests.wait(kWaitMs));
    EXPECT_EQ(requests.takeFirst().at(0).toString(), QString());
}

TEST_F(SingleInstanceTest, AHandOverThatNobodyTakesFails)
{
    SingleInstance running(test::dataFolderIn(folder(u"a"_s)));
    ASSERT_EQ(running.claim(), Claim::Ours); // holds the folder but never listens
    EXPECT_FALSE(handOverFromAnotherStart(folder(u"a"_s), u"http://127.0.0.1/x"_s, 300));
}

// A copy that crashed leaves its lock file and its socket file: the next start takes over.
TEST_F(SingleInstanceTest, ACrashedCopyLeavesNothingThatBlocksTheNextStart)
{
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SingleInstance crashing(test::dataFolderIn(folder(u"a"_s)));
        const bool claimed = crashing.claim() == Claim::Ours;           // makes the socket file at once
        _exit(claimed && QFile::exists(crashing.socketPath()) ? 0 : 1); // no destructor runs: as a crash
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_TRUE(QFile::exists(QDir(folder(u"a"_s)).filePath(u".orvoradio2.lock"_s)));

    SingleInstance next(test::dataFolderIn(folder(u"a"_s)));
    ASSERT_EQ(next.claim(), Claim::Ours);
    ASSERT_TRUE(next.listen());
    QSignalSpy requests(&next, &SingleInstance::requested);
    EXPECT_TRUE(handOverFromAnotherStart(folder(u"a"_s), u"http://127.0.0.1/x"_s));
}

TEST_F(SingleInstanceTest, AFolderWithoutRightsRunsAsACopyOfItsOwn)
{
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write anywhere";
    }
    QFile::setPermissions(folder(u"b"_s), QFile::ReadOwner | QFile::ExeOwner);
    EXPECT_EQ(SingleInstance(test::dataFolderIn(folder(u"b"_s))).claim(), Claim::Unavailable);
    QFile::setPermissions(folder(u"b"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
} // namespace orvo::desktop
