// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The whole program against what a hostile station, another local user or a fault can do to it,
// each case with its bound: read as a user would see it (the window, the files, the exit).
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"

#include <QDir>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::holds;
using orvo::e2e::kFileMenuTitle;
using orvo::e2e::kOnePeriodMs;
using orvo::e2e::kQuickMs;
using orvo::e2e::kStartupMs;
using orvo::e2e::kTwoPeriodsMs;
using orvo::e2e::waitUntil;
using orvo::e2e::WindowKind;
using orvo::e2e::XWindow;

namespace {

const QString kPlayingPrefix = u"Playing: "_s;

class HostileE2E : public orvo::e2e::AppFixture {
protected:
    // Recording › Begin Recording: the fifth title of the menu bar, its first item.
    void beginRecording(XWindow window)
    {
        ASSERT_TRUE(click(window, kFileMenuTitle));
        ASSERT_NE(waitForViewable(WindowKind::PopupMenu), 0u) << context();
        for (int i = 0; i < 4; ++i) {
            ASSERT_TRUE(key(u"Right"_s));
        }
        ASSERT_TRUE(key(u"Return"_s));
    }

    static QStringList files(const QDir& dir, const QStringList& patterns)
    {
        return dir.entryList(patterns, QDir::Files | QDir::Hidden, QDir::Name);
    }
};

// ---- Stations ----

qint64 residentMbOf(qint64 pid)
{
    QFile status(u"/proc/%1/status"_s.arg(pid));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.simplified().split(' ').value(1).toLongLong() / 1024;
        }
    }
    return 0;
}

// An HLS segment that never ends grew the program by a gigabyte a second until the machine ran
// out of memory. Bound: the station is stopped at the play's bound (256 MB, and what the loopback
// pours in within a probe), the program runs on, and the reconnect check leaves it stopped.
TEST_F(HostileE2E, AnHlsSegmentThatNeverEndsIsStoppedAndNotAskedAgain)
{
    const QString path = u"/kinds/hls/endless.m3u8"_s;
    launch({m_station->url(path)});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    // Its segment comes: three seconds of it in real time, then the flood.
    ASSERT_TRUE(waitForRequest(0, u"/kinds/hls/endless.ts"_s, kOnePeriodMs)) << context();
    qint64 peak = 0;
    // Stopped: no segment open and nothing asked for a while (the engine, while it stops, may
    // ask again for what was cut).
    const auto sample = [&] { peak = std::max(peak, residentMbOf(pid())); };
    ASSERT_TRUE(waitUntil(
        [&] {
            sample();
            const qsizetype at = logSize();
            return m_station->openCount(u"/kinds/hls/endless.ts"_s) == 0 &&
                   holds([&] { return sample(), logSize() == at; }, 3000);
        },
        kTwoPeriodsMs + kOnePeriodMs))
        << context();
    EXPECT_LT(peak, 1024) << "MB";
    EXPECT_TRUE(m_app->isRunning()) << context();
    const qsizetype since = logSize();
    EXPECT_TRUE(holds([&] { return requestsSince(since, path).isEmpty(); }, orvo::e2e::kPastACheckMs))
        << "asked again: " << context();
    EXPECT_LT(residentMbOf(pid()), 512) << "MB once stopped";
}

// ---- Faults ----

// Bound: the song under way when the program was killed is a visible piece after the next
// start, not a hidden file kept forever.
TEST_F(HostileE2E, KillNineWhileRecordingThenAStartKeepsTheSongAsAPiece)
{
    const QString folder = QDir(m_dir.path()).filePath(u"recordings"_s);
    writeConfig({{u"AutoPlayOnStart"_s, u"false"_s}, {u"RecordingFolder"_s, folder}});
    const QString stream = m_station->url(u"/songs.mp3?every=30"_s);
    launch({stream});
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(waitUntil([&] { return mainTitle().startsWith(kPlayingPrefix); }, kOnePeriodMs)) << context();
    beginRecording(window);
    const QDir pieces(QDir(folder).filePath(u"incomplete"_s));
    // The first block (16 KB) reaches the disk within a few seconds of 64 kbit/s.
    ASSERT_TRUE(waitUntil(
        [&] {
            const QStringList parts = files(pieces, {u".recording-*.part"_s});
            return !parts.isEmpty() && QFileInfo(pieces.filePath(parts.first())).size() > 8 * 1024;
        },
        kTwoPeriodsMs))
        << files(pieces, {u"*"_s}).join(u", "_s).toStdString() << context();

    ASSERT_EQ(::kill(static_cast<pid_t>(pid()), SIGKILL), 0);
    ASSERT_TRUE(m_app->waitForExit(kQuickMs)) << context();
    ASSERT_EQ(files(pieces, {u".recording-*.part"_s}).size(), 1);

    launch({});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    EXPECT_TRUE(waitUntil([&] { return files(pieces, {u".recording-*"_s}).isEmpty(); }, kQuickMs))
        << files(pieces, {u"*"_s}).join(u", "_s).toStdString() << context();
    const QStringList kept = files(pieces, {u"*.mp3"_s});
    ASSERT_EQ(kept.size(), 1) << files(pieces, {u"*"_s}).join(u", "_s).toStdString();
    EXPECT_TRUE(kept.first().endsWith(u" 1.mp3"_s)) << kept.first().toStdString() << ": named after its song";
    EXPECT_GT(QFileInfo(pieces.filePath(kept.first())).size(), 8 * 1024);
}

// ---- Another user ----

// Bound: the program writes nothing there and ends at once, saying which folder and what to do.
TEST_F(HostileE2E, ADataFolderOthersCanWriteIsRefusedAtStart)
{
    ASSERT_EQ(::chmod(QFile::encodeName(m_data).constData(), 0777), 0);
    const QStringList before = QDir(m_data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    launch({});
    ASSERT_TRUE(m_app->waitForExit(kStartupMs)) << context();
    EXPECT_FALSE(m_app->exitedCleanly());
    EXPECT_TRUE(m_app->output().contains(m_data)) << context();
    EXPECT_TRUE(m_app->output().contains(u"chmod 700"_s)) << context();
    EXPECT_EQ(QDir(m_data).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

} // namespace
