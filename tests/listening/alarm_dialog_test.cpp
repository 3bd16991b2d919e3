// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/alarm_dialog.h"

#include "listening/fake_clock.h"

#include <QCheckBox>
#include <QComboBox>
#include <QTimeEdit>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::AlarmDialog;
using orvo::listening::AlarmSettings;
using orvo::listening::AlarmStation;

namespace {

// Drives the alarm dialog through its widgets and checks both the sentence about the next ring and
// the settings that come back. The fixture builds a dialog on a fake clock, with one current
// station and two favorites, and collects confirmed settings in a list through a callback. Tests
// set or read widgets, then look at the dialog's texts or, after accept(), at that list.
const AlarmStation kCurrent{u"Jazz FM"_s, u"http://127.0.0.1:8000/jazz.mp3"_s};
const QList<AlarmStation> kFavorites{{u"News"_s, u"http://127.0.0.1:8000/news.mp3"_s},
                                     {u"早安"_s, u"http://127.0.0.1:8000/zao.mp3"_s}};

class AlarmDialogTest : public ::testing::Test {
protected:
    // The callback captures the fixture, so the dialog must not outlive the test body that holds
    // it.
    std::unique_ptr<AlarmDialog> open(const AlarmSettings& alarm,
                                      orvo::resources::Language language = orvo::resources::Language::English)
    {
        return std::make_unique<AlarmDialog>(alarm, kCurrent, kFavorites, clock, language,
                                             [this](const AlarmSettings& a) { accepted.append(a); });
    }
    // Monday 06:00.
    orvo::test::FakeClock clock;
    QList<AlarmSettings> accepted;
};

TEST_F(AlarmDialogTest, ChoicesBecomeTheAlarmAndTheDialogSaysWhenItRings)
{
    auto dialog = open(AlarmSettings{});
    EXPECT_EQ(dialog->nextRingText(), u"Does not ring"_s);
    dialog->enabledBox().setChecked(true);
    dialog->timeEdit().setTime(QTime(6, 30));
    // Index 0 is the current station, so the favorites start at index 1.
    dialog->stationBox().setCurrentIndex(2); // the second favorite
    EXPECT_EQ(dialog->nextRingText(), u"Rings next Monday 06:30"_s);
    // Days count from Monday as 0, so this clears Monday to Friday. Saturday is not touched: the
    // bare 1 << 6 expected below holds only if it starts unchecked.
    for (int day = 0; day < 5; ++day) {
        dialog->dayBox(day).setChecked(false);
    }
    dialog->dayBox(6).setChecked(true);
    EXPECT_EQ(dialog->nextRingText(), u"Rings next Sunday 06:30"_s);
    dialog->accept();
    ASSERT_EQ(accepted.size(), 1);
    EXPECT_TRUE(accepted[0].enabled);
    EXPECT_EQ(accepted[0].time, QTime(6, 30));
    EXPECT_EQ(accepted[0].days, 1 << 6);
    EXPECT_EQ(accepted[0].address, u"http://127.0.0.1:8000/zao.mp3"_s);
    EXPECT_EQ(accepted[0].name, u"早安"_s);
}

// Opening and confirming the dialog never changes the station of an alarm, even one that is
// neither the current station nor a favorite any more.
TEST_F(AlarmDialogTest, StationNoLongerListedIsKept)
{
    AlarmSettings alarm;
    alarm.enabled = true;
    alarm.address = u"http://127.0.0.1:8000/gone.mp3"_s;
    alarm.name = u"Gone"_s;
    auto dialog = open(alarm);
    EXPECT_EQ(dialog->stationBox().currentText(), u"Gone"_s);
    // One current station, two favorites and the alarm's own station, which matches none of them:
    // 1 + 2 + 1.
    EXPECT_EQ(dialog->stationBox().count(), 4);
    dialog->accept();
    // The whole struct is compared, so the time, days and volume must come through unchanged too.
    EXPECT_EQ(accepted.at(0), alarm);
}

TEST_F(AlarmDialogTest, ChineseDialogSaysItInChinese)
{
    AlarmSettings alarm;
    alarm.enabled = true;
    alarm.address = kCurrent.address;
    auto dialog = open(alarm, orvo::resources::Language::Chinese);
    EXPECT_EQ(dialog->windowTitle(), u"闹钟"_s);
    EXPECT_EQ(dialog->stationBox().itemText(0), u"当前电台: Jazz FM"_s);
    // Only the start is compared; the day and time after it are left open.
    EXPECT_TRUE(dialog->nextRingText().startsWith(u"下次响铃: "_s)) << dialog->nextRingText().toStdString();
}

} // namespace
