// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_notifier.h"

#include "listening/fake_clock.h"

#include <QList>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::kNoticeGapMs;
using orvo::listening::NoticeSink;
using orvo::listening::SongNotice;
using orvo::listening::SongNotifier;

namespace {

const QString kAddress = u"http://127.0.0.1:8000/jazz.mp3"_s;
const QString kProgramIcon = u"io.github.orvoradio.OrvoRadio2"_s;

class RecordingSink final : public NoticeSink {
public:
    void show(const SongNotice& notice) override { shown.append(notice); }
    QList<SongNotice> shown;
};

class SongNotifierTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        notifier.onStationChosen(kAddress, u"Jazz FM"_s);
        notifier.onPlayingChanged(true);
    }
    QStringList bodies() const
    {
        QStringList list;
        for (const SongNotice& notice : sink.shown) {
            list.append(notice.body);
        }
        return list;
    }

    orvo::test::FakeClock clock;
    RecordingSink sink;
    SongNotifier notifier{clock, sink, kProgramIcon};
};

TEST_F(SongNotifierTest, NewTitleIsAnnouncedAtOnceWithTheStationAsSummary)
{
    notifier.onTitleChanged(u"Artist - Song"_s);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0], (SongNotice{u"Jazz FM"_s, u"Artist - Song"_s, kProgramIcon}));
}

// The station's picture is fetched after the station is chosen: the notice after it came shows it.
TEST_F(SongNotifierTest, StationIconIsUsedOnceThereIsOne)
{
    QString fetched;
    notifier.setStationIcons([&fetched] { return fetched; });
    notifier.onTitleChanged(u"Artist - Song"_s);
    fetched = u"/tmp/favicon.png"_s;
    clock.advanceMs(kNoticeGapMs);
    notifier.onTitleChanged(u"Artist - Next"_s);
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[0].icon, kProgramIcon);
    EXPECT_EQ(sink.shown[1].icon, u"/tmp/favicon.png"_s);
}

TEST_F(SongNotifierTest, StationWithoutNameIsSummarisedByItsAddressWithoutPassword)
{
    notifier.onStationChosen(u"http://me:secret@127.0.0.1:8000/a.mp3"_s, {});
    notifier.onTitleChanged(u"Song"_s);
    ASSERT_EQ(sink.shown.size(), 1);
    EXPECT_EQ(sink.shown[0].summary, u"http://me@127.0.0.1:8000/a.mp3"_s);
}

// A station chosen by its address alone goes by the name it gives itself once it gives one; a
// station chosen by name keeps that name.
TEST_F(SongNotifierTest, StationChosenWithoutNameIsSummarisedByTheNameItGivesItself)
{
    notifier.onStationChosen(u"http://127.0.0.1:8000/a.mp3"_s, {});
    notifier.onStationNamed(u"Radio Own Name"_s);
    notifier.onTitleChanged(u"Song"_s);
    notifier.onStationChosen(kAddress, u"Jazz FM"_s);
    notifier.onStationNamed(u"Radio Own Name"_s);
    clock.advanceMs(60'000);
    notifier.onTitleChanged(u"Other Song"_s);
    ASSERT_EQ(sink.shown.size(), 2);
    EXPECT_EQ(sink.shown[0].summary, u"Radio Own Name"_s);
    EXPECT_EQ(sink.shown[1].summary, u"Jazz FM"_s);
}

TEST_F(SongNotifierTest, WhatIsNotASongIsNeverAnnounced)
{
    for (const QString& title : {QString(), kAddress, u"Jazz FM"_s, u"Connecting..."_s, u"  \t "_s}) {
        notifier.onTitleChanged(title);
    }
    EXPECT_TRUE(sink.shown.isEmpty());
}

TEST_F(SongNotifierTest, SameTitleAgainIsNotAnnouncedAgain)
{
    notifier.onTitleChanged(u"Song"_s);
    clock.advanceMs(kNoticeGapMs * 3);
    notifier.onPlayingChanged(false); // a reconnect in the middle of the song
    notifier.onPlayingChanged(true);
    notifier.onTitleChanged(u"Song"_s);
    EXPECT_EQ(bodies(), QStringList{u"Song"_s});
}

// A ticker station changes its title every second: one notice per gap, the newest title.
TEST_F(SongNotifierTest, TitleChangingEverySecondIsCoalescedToTheNewest)
{
    for (int second = 0; second < 25; ++second) {
        notifier.onTitleChanged(u"Ticker %1"_s.arg(second));
        clock.advanceMs(1000);
        notifier.tick();
    }
    EXPECT_EQ(bodies(), (QStringList{u"Ticker 0"_s, u"Ticker 9"_s, u"Ticker 19"_s}));
    clock.advanceMs(kNoticeGapMs);
    notifier.tick();
    EXPECT_EQ(bodies().last(), u"Ticker 24"_s);
    EXPECT_EQ(sink.shown.size(), 4);
}

TEST_F(SongNotifierTest, WaitingTitleIsDroppedWhenPlaybackEndsOrAnotherStationIsChosen)
{
    notifier.onTitleChanged(u"One"_s);
    notifier.onTitleChanged(u"Two"_s); // waits for the gap
    notifier.onPlayingChanged(false);
    clock.advanceMs(kNoticeGapMs);
    notifier.tick();
    notifier.onPlayingChanged(true);
    notifier.onTitleChanged(u"Three"_s);
    clock.advanceMs(1000);
    notifier.onStationChosen(u"http://127.0.0.1:8000/other.mp3"_s, u"Other"_s);
    clock.advanceMs(kNoticeGapMs);
    notifier.tick();
    EXPECT_EQ(bodies(), (QStringList{u"One"_s, u"Three"_s}));
}

TEST_F(SongNotifierTest, SwitchedOffAnnouncesNothingAndDoesNotCatchUpWhenSwitchedOn)
{
    notifier.onTitleChanged(u"One"_s);
    notifier.onTitleChanged(u"Two"_s);
    notifier.setEnabled(false);
    clock.advanceMs(kNoticeGapMs);
    notifier.tick();
    notifier.onTitleChanged(u"Three"_s);
    notifier.setEnabled(true);
    clock.advanceMs(kNoticeGapMs);
    notifier.tick();
    EXPECT_EQ(bodies(), QStringList{u"One"_s});
    notifier.onTitleChanged(u"Four"_s);
    EXPECT_EQ(bodies(), (QStringList{u"One"_s, u"Four"_s}));
}

} // namespace
