// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A radio left on all day, the real program under Xvfb playing from the local test station, on a
// private session bus: the sleep timer chosen from the Playing menu with a number typed, shown in
// the window title and ending in a stop that holds as the user's own stop does; the songs shown
// by Debian's notification server (dunst), one at a time, and kept in the songs heard.
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStandardPaths>

#include <csignal>

#include <QThread>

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

const QString kPlaying = u"Playing: Test Tone \u2014 Orvo Test Station"_s;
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

// A station whose song changes every 12 seconds: long enough for each to count as heard.
TEST_F(ListeningE2E, SongsAreShownOneAtATimeByTheNotificationServerAndKeptInTheLog)
{
    const QString dunst = QStandardPaths::findExecutable(u"dunst"_s);
    const QString dunstctl = QStandardPaths::findExecutable(u"dunstctl"_s);
    if (dunst.isEmpty() || dunstctl.isEmpty() || !QDBusConnection::sessionBus().isConnected()) {
        GTEST_SKIP() << "needs dunst and a private session bus (run by ctest under dbus-run-session)";
    }
    QProcess server;
    QProcessEnvironment serverEnvironment = environment(u"C"_s);
    serverEnvironment.insert(u"XDG_CONFIG_HOME"_s, QDir(m_dir.path()).filePath(u"dunst-config"_s));
    server.setProcessEnvironment(serverEnvironment);
    server.start(dunst, {});
    ASSERT_TRUE(server.waitForStarted(kQuickMs));
    ASSERT_TRUE(waitUntil(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s);
        },
        kQuickMs));
    const auto dunstctlSays = [&](const QStringList& arguments) {
        QProcess control;
        control.setProcessEnvironment(serverEnvironment);
        control.start(dunstctl, arguments);
        control.waitForFinished(kQuickMs);
        return control.readAllStandardOutput();
    };

    const QString address = m_station->url(u"/songs.mp3?every=12"_s);
    launch({address});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    // Two songs: the second replaces the first on the screen.
    ASSERT_TRUE(waitUntil([&] { return mainTitle().contains(u"Song 2"_s); }, kTwoPeriodsMs + 15'000))
        << mainTitle().toStdString() << context();
    ASSERT_TRUE(waitUntil([&] { return dunstctlSays({u"count"_s, u"displayed"_s}).trimmed() == "1"; }, kQuickMs));
    QThread::msleep(2000);
    EXPECT_EQ(dunstctlSays({u"count"_s, u"displayed"_s}).trimmed(), "1");
    dunstctlSays({u"close-all"_s});
    // The history holds what was shown and then went (a notice that timed out before the next
    // song came), never two notices of one song.
    const QJsonArray history =
        QJsonDocument::fromJson(dunstctlSays({u"history"_s})).object().value(u"data"_s).toArray().at(0).toArray();
    ASSERT_FALSE(history.isEmpty());
    QStringList bodies;
    for (const QJsonValue& entry : history) {
        const QJsonObject shown = entry.toObject();
        bodies.append(shown.value(u"body"_s).toObject().value(u"data"_s).toString());
        EXPECT_TRUE(bodies.constLast().startsWith(u"Artist "_s)) << bodies.constLast().toStdString();
        // Chosen by its address alone, the station goes by the name it gives itself.
        EXPECT_EQ(shown.value(u"summary"_s).toObject().value(u"data"_s).toString(), u"Orvo Test Station"_s);
        EXPECT_EQ(shown.value(u"appname"_s).toObject().value(u"data"_s).toString(), u"OrvoRadio 2"_s);
    }
    EXPECT_EQ(bodies.removeDuplicates(), 0) << bodies.join(u", "_s).toStdString();

    // The log is written as songs are heard; after the end of the program it holds them.
    ASSERT_EQ(::kill(static_cast<pid_t>(pid()), SIGTERM), 0);
    ASSERT_TRUE(m_app->waitForExit(kQuickMs)) << context();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"e2e"_s);
        db.setDatabaseName(QDir(m_data).filePath(u"SongsHeard.sqlite"_s));
        ASSERT_TRUE(db.open());
        QSqlQuery query(db);
        ASSERT_TRUE(query.exec(u"SELECT title, address FROM songs ORDER BY id"_s));
        ASSERT_TRUE(query.next());
        EXPECT_EQ(query.value(0).toString(), u"Artist 1 - Song 1"_s);
        EXPECT_EQ(query.value(1).toString(), address);
    }
    QSqlDatabase::removeDatabase(u"e2e"_s);
    server.terminate();
    server.waitForFinished(kQuickMs);
}

} // namespace
