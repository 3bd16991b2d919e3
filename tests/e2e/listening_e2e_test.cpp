// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sleep timer of the real program under Xvfb, playing from the local test station: chosen
// from the Playing menu with a number typed, shown in the window title, and ending in a stop
// that holds as the user's own stop does.
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::holds;
using orvo::e2e::kFileMenuTitle;
using orvo::e2e::kOnePeriodMs;
using orvo::e2e::kPastACheckMs;
using orvo::e2e::kQuickMs;
using orvo::e2e::kTwoPeriodsMs;
using orvo::e2e::waitUntil;
using orvo::e2e::WindowKind;
using orvo::e2e::XWindow;

namespace {

const QString kPlaying = u"Playing: Test Tone"_s;
// The shortest timer that can be typed: a minute, the last 30 s of it fading.
constexpr int kOneMinuteAndSlackMs = 60'000 + 20'000;

class ListeningE2E : public orvo::e2e::AppFixture {};

TEST_F(ListeningE2E, TypedSleepTimerShowsItsMinutesThenStopsAndTheStopHolds)
{
    launch({m_station->url(u"/stream.mp3"_s)});
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(waitForTitle(kPlaying)) << mainTitle().toStdString() << context();
    const std::optional<int> playing = playingConnection(u"/stream.mp3"_s);
    ASSERT_TRUE(playing.has_value()) << context();

    // Playing is the third title; its last items are Sleep Timer and Alarm. In the submenu,
    // Other... is the last item.
    ASSERT_TRUE(click(window, kFileMenuTitle) && waitForViewable(WindowKind::PopupMenu) != 0) << context();
    ASSERT_TRUE(key(u"Right"_s) && key(u"Right"_s) && key(u"Up"_s) && key(u"Up"_s) && key(u"Right"_s));
    ASSERT_TRUE(key(u"Up"_s) && key(u"Return"_s));
    const XWindow dialog = waitForViewable(WindowKind::Dialog);
    ASSERT_NE(dialog, 0u) << context();
    ASSERT_TRUE(key(u"ctrl+a"_s) && xdo({u"type"_s, u"1"_s}) && key(u"Return"_s));

    EXPECT_TRUE(waitUntil([&] { return mainTitle().startsWith(u"\u23FE 1 min "_s); }, kTwoPeriodsMs))
        << mainTitle().toStdString() << context();
    EXPECT_TRUE(mainTitle().endsWith(kPlaying)) << mainTitle().toStdString();

    // The end: the stream is closed, and the reconnect check leaves it closed.
    ASSERT_TRUE(waitUntil([&] { return closingOf(*playing).has_value(); }, kOneMinuteAndSlackMs)) << context();
    const qsizetype stopped = logSize();
    EXPECT_TRUE(holds([&] { return requestsSince(stopped, u"/stream.mp3"_s).isEmpty(); }, kPastACheckMs)) << context();
    // The songs heard are kept in the data folder, the user's alone.
    const QFileInfo log(QDir(m_data).filePath(u"SongsHeard.sqlite"_s));
    EXPECT_TRUE(log.exists());
    EXPECT_EQ(log.permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
              QFile::Permissions());
}

} // namespace
