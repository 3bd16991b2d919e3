// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pictures of the songs heard window and the alarm dialog, in English and in Chinese, for people
// to look at (the first argument names the folder).
#include "listening/alarm_dialog.h"
#include "listening/fake_clock.h"
#include "listening/song_log.h"
#include "listening/song_log_window.h"
#include "listening/song_table_model.h"
#include "support/fake_services.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Where the pictures go: the first argument.
QString g_folder; // NOLINT: set once by main()

constexpr int kWaitMs = 5000;

TEST(ListeningScreenshots, SongsHeardAndAlarmInEnglishAndChinese)
{
    using namespace orvo::listening;
    QTemporaryDir dir;
    ASSERT_TRUE(QDir().mkpath(g_folder));
    {
        SongLog log(dir.filePath(u"SongsHeard.sqlite"_s));
        const QDateTime start(QDate(2027, 1, 4), QTime(7, 2));
        const QList<SongRecord> songs{
            {0, start, u"Miles Davis - So What"_s, u"Jazz FM"_s, u"http://127.0.0.1:8000/jazz.mp3"_s, true},
            {0, start.addSecs(560), u"Nina Simone - Feeling Good"_s, u"Jazz FM"_s, u"http://127.0.0.1:8000/jazz.mp3"_s,
             false},
            {0, start.addSecs(830), u"周杰伦 - 稻香"_s, u"Hit FM 989"_s, u"http://127.0.0.1:8000/hit.mp3"_s, true},
            {0, start.addSecs(1070), u"王菲 - 红豆"_s, u"Hit FM 989"_s, u"http://127.0.0.1:8000/hit.mp3"_s, false},
            {0, start.addSecs(1300), u"Daft Punk - Get Lucky (Radio Edit)"_s, u"Radio Paradise"_s,
             u"http://127.0.0.1:8000/rp.ogg"_s, false},
            {0, start.addSecs(1560), u"邓丽君 - 月亮代表我的心"_s, u"Hit FM 989"_s, u"http://127.0.0.1:8000/hit.mp3"_s,
             false},
            {0, start.addSecs(1800), u"Fleetwood Mac - Dreams"_s, u"Radio Paradise"_s,
             u"http://127.0.0.1:8000/rp.ogg"_s, false},
        };
        QSignalSpy added(&log, &SongLog::added);
        for (const SongRecord& song : songs) {
            log.add(song);
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return added.size() == songs.size(); }, kWaitMs));
        for (const auto& [locale, name] : {std::pair{orvo::resources::kLocaleEnUs, "songs-heard-en.png"},
                                           std::pair{orvo::resources::kLocaleZhCn, "songs-heard-zh.png"}}) {
            orvo::test::FakeServices fakes(locale);
            SongLogWindow window(SongLogWindowParts{log, fakes.services(), fakes.locale.language(), {}, {}});
            QSignalSpy shown(&window, &SongLogWindow::songsShown);
            window.show();
            ASSERT_TRUE(shown.wait(kWaitMs));
            window.table().selectRow(2);
            QTest::qWait(100);
            const QString file = QDir(g_folder).filePath(QString::fromLatin1(name));
            EXPECT_TRUE(window.grab().save(file)) << file.toStdString();
        }
    }
    for (const auto& [language, name] : {std::pair{orvo::resources::Language::English, "alarm-en.png"},
                                         std::pair{orvo::resources::Language::Chinese, "alarm-zh.png"}}) {
        AlarmSettings alarm;
        alarm.enabled = true;
        alarm.time = QTime(6, 45);
        alarm.address = u"http://127.0.0.1:8000/jazz.mp3"_s;
        alarm.volume = 40;
        orvo::test::FakeClock clock;
        AlarmDialog dialog(alarm, {u"Jazz FM"_s, u"http://127.0.0.1:8000/jazz.mp3"_s},
                           {{u"Hit FM 989"_s, u"http://127.0.0.1:8000/hit.mp3"_s}}, clock, language, {});
        dialog.show();
        QTest::qWait(100);
        const QString file = QDir(g_folder).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(dialog.grab().save(file)) << file.toStdString();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
