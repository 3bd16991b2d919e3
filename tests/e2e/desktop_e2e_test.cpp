// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program on the desktop: the real MPRIS client playerctl drives it over the session bus,
// a second start hands its address to the running copy, and the command line answers without
// a display. The whole program runs inside dbus-run-session, which gives it a private session
// bus that every program the tests start shares.
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"
#include "resources/build_settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::AppProcess;
using orvo::e2e::holds;
using orvo::e2e::kHoldMs;
using orvo::e2e::kOnePeriodMs;
using orvo::e2e::kPastACheckMs;
using orvo::e2e::kQuickMs;
using orvo::e2e::kStartupMs;
using orvo::e2e::waitUntil;
using orvo::e2e::WindowKind;
using orvo::e2e::XWindow;

namespace {

const QString kStationTitle = u"Test Tone"_s;
const QString kPlayer = u"orvoradio2"_s;
const QString kBusName = u"org.mpris.MediaPlayer2.orvoradio2"_s;
constexpr int kToolMs = 10000;

struct ToolResult {
    int exitCode = -1;
    QString out;
    QString err;
};

ToolResult runTool(const QProcessEnvironment& environment, const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    ToolResult result;
    if (!process.waitForFinished(kToolMs)) {
        process.kill();
        process.waitForFinished();
        return result;
    }
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.out = QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    result.err = QString::fromUtf8(process.readAllStandardError()).trimmed();
    return result;
}

class DesktopE2E : public orvo::e2e::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (IsSkipped()) {
            return;
        }
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") ||
            QStandardPaths::findExecutable(u"playerctl"_s).isEmpty()) {
            GTEST_SKIP() << "needs a session bus (dbus-run-session) and playerctl";
        }
    }

    // playerctl for this test's program: what it printed, empty when it failed.
    QString playerctl(const QStringList& arguments) const
    {
        const ToolResult result =
            runTool(environment(u"C"_s), u"playerctl"_s, QStringList{u"-p"_s, kPlayer} + arguments);
        return result.exitCode == 0 ? result.out : QString();
    }

    // A playerctl command that prints nothing: true when it succeeded.
    bool command(const QStringList& arguments) const
    {
        return runTool(environment(u"C"_s), u"playerctl"_s, QStringList{u"-p"_s, kPlayer} + arguments).exitCode == 0;
    }

    // playerctl prints an object path quoted.
    QString trackId() const { return playerctl({u"metadata"_s, u"mpris:trackid"_s}).remove(u'\''); }

    bool waitForPlayerctl(const QStringList& arguments, const QString& expected, int timeoutMs = kStartupMs) const
    {
        return waitUntil([&] { return playerctl(arguments) == expected; }, timeoutMs);
    }

    // A method of the root interface, which playerctl does not call.
    bool callRoot(const QString& method) const
    {
        return runTool(environment(u"C"_s), u"dbus-send"_s,
                       {u"--session"_s, u"--print-reply"_s, u"--dest="_s + kBusName, u"/org/mpris/MediaPlayer2"_s,
                        u"org.mpris.MediaPlayer2."_s + method})
                   .exitCode == 0;
    }

    // Starts the program as it is playing the station's stream, and waits until playerctl
    // sees it play.
    void launchPlaying(const QString& path = u"/stream.mp3"_s)
    {
        launch({m_station->url(path)});
        ASSERT_TRUE(waitForPlayerctl({u"status"_s}, u"Playing"_s))
            << playerctl({u"status"_s}).toStdString() << context();
    }

    // The running station connection of the program: requested with titles, not yet closed.
    bool streamOpen(const QString& path = u"/stream.mp3"_s) const { return playingConnection(path).has_value(); }
};

TEST_F(DesktopE2E, PlayerctlSeesTheStationItsTitleAndItsAddress)
{
    launchPlaying();
    // The station names itself first; its title comes with the stream's first metadata.
    EXPECT_TRUE(waitForPlayerctl({u"metadata"_s, u"title"_s}, kStationTitle, kQuickMs))
        << playerctl({u"metadata"_s, u"title"_s}).toStdString() << context();
    EXPECT_EQ(playerctl({u"metadata"_s, u"xesam:url"_s}), m_station->url(u"/stream.mp3"_s));
    EXPECT_TRUE(trackId().startsWith(u"/io/github/orvoradio/OrvoRadio2/"_s));

    // A new title from the station reaches the shell.
    ASSERT_TRUE(m_station->setTitle(u"Second <Song> & more"_s));
    EXPECT_TRUE(waitForPlayerctl({u"metadata"_s, u"title"_s}, u"Second <Song> & more"_s, kOnePeriodMs))
        << playerctl({u"metadata"_s, u"title"_s}).toStdString();

    // Direction marks would reorder what the shell and the window title show.
    ASSERT_TRUE(m_station->setTitle(u"Song\u202E3pm.exe\u2066\u200F"_s));
    EXPECT_TRUE(waitForPlayerctl({u"metadata"_s, u"title"_s}, u"Song3pm.exe"_s, kOnePeriodMs))
        << playerctl({u"metadata"_s, u"title"_s}).toStdString();
    EXPECT_TRUE(waitForTitle(u"Playing: Song3pm.exe \u2014 Orvo Test Station"_s))
        << mainTitle().toStdString() << context();
}

// A station that sends no name and no title: the shell and the window title show the address
// as the user gave it, in both languages, never the engine's spelling of it.
TEST_F(DesktopE2E, AStationThatNamesNothingIsShownByItsAddress)
{
    const QString address = m_station->url(u"/kinds/nameless.mp3"_s);
    const struct {
        QString language;
        QString prefix;
    } cases[] = {{u"C"_s, u"Playing: "_s}, {u"zh_CN.UTF-8"_s, u"正在播放: "_s}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        launch({address}, c.language);
        EXPECT_TRUE(waitForPlayerctl({u"metadata"_s, u"title"_s}, address))
            << playerctl({u"metadata"_s, u"title"_s}).toStdString() << context();
        EXPECT_TRUE(waitForTitle(c.prefix + address)) << mainTitle().toStdString() << context();
        m_app->stop();
    }
}

// The station's own name (icy-name) and its song apart: the shell shows the song's title and
// artist, split at the first " - ", with the station as the album; the window title shows the
// song with the station as soon as the station sends it.
TEST_F(DesktopE2E, PlayerctlSeesTheSongSplitAndTheStationAsAlbum)
{
    launchPlaying();
    ASSERT_TRUE(m_station->setTitle(u"周杰伦 - 晴天"_s));
    EXPECT_TRUE(waitForPlayerctl({u"metadata"_s, u"xesam:title"_s}, u"晴天"_s, kOnePeriodMs))
        << playerctl({u"metadata"_s, u"xesam:title"_s}).toStdString() << context();
    EXPECT_EQ(playerctl({u"metadata"_s, u"xesam:artist"_s}), u"周杰伦"_s);
    EXPECT_EQ(playerctl({u"metadata"_s, u"xesam:album"_s}), u"Orvo Test Station"_s);
    EXPECT_TRUE(waitForTitle(u"Playing: 周杰伦 - 晴天 \u2014 Orvo Test Station"_s, kQuickMs))
        << mainTitle().toStdString() << context();
}

// The window title never says "Playing" unless the player plays: after a stop it says
// stopped, and a station that fails shows its own error with its address, not the song of the
// one before, in both languages; the shell drops that song too.
TEST_F(DesktopE2E, TheTitleSaysStoppedAfterAStopAndAFailedStationsOwnError)
{
    const QString dead = u"http://127.0.0.1:1/dead.mp3"_s;
    const struct {
        QString language;
        QString playing;
        QString stopped;
        QString error;
    } cases[] = {
        {u"C"_s, u"Playing: Test Tone"_s, u"Stopped"_s, u"Error: "_s},
        {u"zh_CN.UTF-8"_s, u"正在播放: Test Tone"_s, u"已停止"_s, u"错误: "_s},
    };
    const QString suffix = u" \u2014 Orvo Test Station"_s;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language.toStdString());
        launch({m_station->url(u"/stream.mp3"_s)}, c.language);
        ASSERT_TRUE(waitForTitle(c.playing + suffix)) << mainTitle().toStdString() << context();
        ASSERT_TRUE(command({u"stop"_s}));
        EXPECT_TRUE(waitForTitle(c.stopped + suffix, kQuickMs)) << mainTitle().toStdString() << context();
        EXPECT_TRUE(holds([&] { return mainTitle() == c.stopped + suffix; }, kPastACheckMs))
            << mainTitle().toStdString();

        ASSERT_TRUE(command({u"open"_s, dead}));
        const QString separator = u" \u2014 "_s;
        EXPECT_TRUE(waitUntil([&] { return mainTitle().startsWith(c.error) && mainTitle().endsWith(separator + dead); },
                              kOnePeriodMs))
            << mainTitle().toStdString() << context();
        EXPECT_FALSE(mainTitle().contains(u"Test Tone"_s));
        EXPECT_EQ(playerctl({u"metadata"_s, u"xesam:title"_s}), dead);
        m_app->stop();
    }
}

// Open Last Url: the station that played and the volume the user set come back at the next
// start, from the data folder's state file, which is the user's alone.
TEST_F(DesktopE2E, OpenLastUrlBringsBackTheLastStationAndTheVolume)
{
    writeConfig({{u"OpenLastUrl"_s, u"true"_s}});
    launchPlaying();
    ASSERT_TRUE(command({u"volume"_s, u"0.3"_s}));
    const QString state = QDir(m_data).filePath(u"LastStation.json"_s);
    const auto stateText = [&] {
        QFile file(state);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    };
    ASSERT_TRUE(waitUntil([&] { return stateText().contains(u"\"volume\": 30"_s); }, kQuickMs))
        << stateText().toStdString() << context();
    EXPECT_TRUE(stateText().contains(m_station->url(u"/stream.mp3"_s))) << stateText().toStdString();
    EXPECT_EQ(QFileInfo(state).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup),
              QFileDevice::Permissions());
    m_app->stop();

    launch();
    EXPECT_TRUE(waitForPlayerctl({u"status"_s}, u"Playing"_s)) << context();
    EXPECT_EQ(playerctl({u"metadata"_s, u"xesam:url"_s}), m_station->url(u"/stream.mp3"_s));
    EXPECT_NEAR(playerctl({u"volume"_s}).toDouble(), 0.3, 1e-9);
}

// playerctl --follow prints a property each time PropertiesChanged tells it: the signals, not
// polling, carry the status to the shell. A headset's pause button is a stop the user asked
// for: it holds past the reconnect check until play-pause asks for sound again.
TEST_F(DesktopE2E, StatusChangesAreSignalledAndAPauseHoldsUntilPlayPause)
{
    launchPlaying();
    QProcess follow;
    follow.setProcessEnvironment(environment(u"C"_s));
    follow.start(u"playerctl"_s, {u"-p"_s, kPlayer, u"--follow"_s, u"status"_s});
    ASSERT_TRUE(follow.waitForStarted());
    QString seen;
    auto followed = [&] {
        follow.waitForReadyRead(50);
        seen += QString::fromUtf8(follow.readAllStandardOutput());
        return seen.split(u'\n', Qt::SkipEmptyParts);
    };
    ASSERT_TRUE(waitUntil([&] { return followed().value(0) == u"Playing"_s; }, kQuickMs)) << seen.toStdString();

    const std::optional<int> connection = playingConnection(u"/stream.mp3"_s);
    ASSERT_TRUE(connection.has_value()) << context();
    ASSERT_TRUE(command({u"pause"_s}));
    EXPECT_TRUE(waitUntil([&] { return followed().contains(u"Stopped"_s); }, kQuickMs)) << seen.toStdString();
    EXPECT_TRUE(waitUntil([&] { return closingOf(*connection).has_value(); }, kQuickMs)) << context();
    const qsizetype stopped = logSize();
    EXPECT_TRUE(holds(
        [&] { return followed().constLast() == u"Stopped"_s && requestsSince(stopped, u"/stream.mp3"_s).isEmpty(); },
        kPastACheckMs))
        << seen.toStdString() << context();
    EXPECT_EQ(playerctl({u"status"_s}), u"Stopped"_s);

    ASSERT_TRUE(command({u"play-pause"_s}));
    EXPECT_TRUE(waitUntil([&] { return followed().constLast() == u"Playing"_s; }, kStartupMs)) << seen.toStdString();
    follow.kill();
    follow.waitForFinished();
}

TEST_F(DesktopE2E, NextWalksTheOverTimeListWhileTheCurrentStationStays)
{
    writePlaylist({m_station->url(u"/stream.mp3?entry=1"_s), m_station->url(u"/stream.mp3?entry=2"_s)});
    launchPlaying(u"/stream.mp3?current=1"_s);
    const QString firstTrack = trackId();

    qsizetype since = logSize();
    ASSERT_TRUE(command({u"next"_s}));
    EXPECT_TRUE(waitForRequest(since, u"/stream.mp3"_s, kQuickMs, u"entry=1"_s)) << context();
    EXPECT_TRUE(waitForPlayerctl({u"metadata"_s, u"xesam:url"_s}, m_station->url(u"/stream.mp3?entry=1"_s), kQuickMs));
    EXPECT_NE(trackId(), firstTrack) << "a new station is a new track";

    since = logSize();
    ASSERT_TRUE(command({u"next"_s}));
    EXPECT_TRUE(waitForRequest(since, u"/stream.mp3"_s, kQuickMs, u"entry=2"_s)) << context();
    EXPECT_TRUE(requestsSince(since, u"/stream.mp3"_s).size() >= 1);
    for (const auto& request : requestsSince(since, u"/stream.mp3"_s)) {
        EXPECT_NE(request.query, u"current=1"_s) << "next plays the list, not the current station";
    }
}

TEST_F(DesktopE2E, VolumeIsReadAndSetOnTheControlsScale)
{
    launchPlaying();
    EXPECT_EQ(playerctl({u"volume"_s}).toDouble(), 1.0);
    ASSERT_TRUE(command({u"volume"_s, u"0.4"_s}));
    EXPECT_TRUE(waitUntil([&] { return std::abs(playerctl({u"volume"_s}).toDouble() - 0.4) < 1e-9; }, kQuickMs))
        << playerctl({u"volume"_s}).toStdString();
    // Beyond the top is the top.
    ASSERT_TRUE(command({u"volume"_s, u"1.5"_s}));
    EXPECT_TRUE(waitUntil([&] { return playerctl({u"volume"_s}).toDouble() == 1.0; }, kQuickMs));
}

// Open is Open URL's OK: the address becomes the station that the reconnect check keeps, and it
// ends a stop the user asked for.
TEST_F(DesktopE2E, OpenPlaysTheAddressAsTheCurrentStation)
{
    launchPlaying(u"/stream.mp3?before=1"_s);
    ASSERT_TRUE(command({u"stop"_s}));
    ASSERT_TRUE(waitForPlayerctl({u"status"_s}, u"Stopped"_s, kQuickMs)) << context();
    qsizetype since = logSize();
    ASSERT_TRUE(command({u"open"_s, m_station->url(u"/list.pls"_s)}));
    EXPECT_TRUE(waitForRequest(since, u"/list.pls"_s, kQuickMs)) << context();
    EXPECT_TRUE(waitForPlayerctl({u"metadata"_s, u"xesam:url"_s}, m_station->url(u"/list.pls"_s), kQuickMs));
    EXPECT_TRUE(waitForPlayerctl({u"status"_s}, u"Playing"_s)) << context();

    // A drop after it is asked again at the next check.
    since = logSize();
    ASSERT_TRUE(m_station->dropStreams());
    EXPECT_TRUE(waitForRequest(since, u"/list.pls"_s, kOnePeriodMs + kQuickMs)) << context();
}

// What OpenUri refuses leaves the player as it was: the station plays on, the address stays.
TEST_F(DesktopE2E, OpenUriRefusesHostileAddressesAndChangesNothing)
{
    launchPlaying();
    const QString url = m_station->url(u"/stream.mp3"_s);
    const qsizetype since = logSize();
    // The longest argument the system passes on (128 KB) stands for any address above 8 KB.
    const QString overLong = u"http://127.0.0.1/"_s + QString(100 * 1024, u'x');
    for (const QString& hostile :
         {QString(), u"javascript:alert(1)"_s, u"not a uri at all"_s, u"ftp://127.0.0.1/"_s, overLong}) {
        const ToolResult result =
            runTool(environment(u"C"_s), u"dbus-send"_s,
                    {u"--session"_s, u"--print-reply"_s, u"--dest="_s + kBusName, u"/org/mpris/MediaPlayer2"_s,
                     u"org.mpris.MediaPlayer2.Player.OpenUri"_s, u"string:"_s + hostile});
        EXPECT_NE(result.exitCode, 0) << hostile.toStdString();
        EXPECT_TRUE(result.err.contains(u"org.freedesktop.DBus.Error.InvalidArgs"_s))
            << hostile.toStdString() << ": " << result.err.toStdString();
    }
    EXPECT_EQ(playerctl({u"metadata"_s, u"xesam:url"_s}), url);
    EXPECT_EQ(playerctl({u"status"_s}), u"Playing"_s);
    EXPECT_TRUE(holds([&] { return streamOpen() && requestsSince(since, u"/stream.mp3"_s).isEmpty(); }, kHoldMs))
        << context();
}

// True while a process waits for a flock() on `path` (a "->" line of /proc/locks names its inode).
bool someoneWaitsForTheLock(const QString& path)
{
    QFile locks(u"/proc/locks"_s);
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return false;
    }
    const QByteArray inode = ':' + QByteArray::number(static_cast<qulonglong>(info.st_ino)) + ' ';
    if (!locks.open(QIODevice::ReadOnly)) {
        return false;
    }
    for (const QByteArray& line : locks.readAll().split('\n')) {
        if (line.contains("-> FLOCK") && line.contains(inode)) {
            return true;
        }
    }
    return false;
}

// Another program holds the lock of Favorites.xml while a station is added: the save waits for
// it on the window's thread, which used to freeze for the whole wait. Bound: MPRIS answers while
// the save waits, so the holder, which lets go once it has its answer, lets the save through.
TEST_F(DesktopE2E, MprisAnswersWhileASaveWaitsForALockHeldElsewhere)
{
    writeFile(u"Favorites.xml"_s,
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio version=\"Orvo Radio Favorites 2.0\"/>\n"_s);
    const QString lock = QDir(m_data).filePath(u"Favorites.xml.lock"_s);
    launch({m_station->url(u"/stream.mp3?fav=1"_s)}, u"zh_CN.UTF-8"_s);
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(waitForPlayerctl({u"status"_s}, u"Playing"_s)) << context();

    QProcess holder;
    // --no-fork: the holder is the one process, so that killing it lets go of the lock.
    holder.start(u"flock"_s, {u"--exclusive"_s, u"--no-fork"_s, lock, u"sleep"_s, u"60"_s});
    ASSERT_TRUE(holder.waitForStarted());
    ASSERT_TRUE(waitUntil([&] { return QProcess::execute(u"flock"_s, {u"-n"_s, lock, u"true"_s}) != 0; }, kQuickMs));

    // Favorites › Add current Station, then OK: the save waits for the lock.
    ASSERT_TRUE(click(window, orvo::e2e::kFileMenuTitle) && waitForViewable(WindowKind::PopupMenu) != 0) << context();
    ASSERT_TRUE(key(u"Right"_s) && key(u"Return"_s));
    XWindow dialog = waitForViewable(WindowKind::Dialog, 2000);
    if (dialog == 0) { // the menu opened with no item active
        ASSERT_TRUE(key(u"Down"_s) && key(u"Return"_s));
        dialog = waitForViewable(WindowKind::Dialog);
    }
    ASSERT_NE(dialog, 0u) << context();
    ASSERT_TRUE(key(u"Return"_s));
    ASSERT_TRUE(waitUntil([&] { return someoneWaitsForTheLock(lock); }, kQuickMs)) << context();

    EXPECT_EQ(playerctl({u"status"_s}), u"Playing"_s);
    holder.kill();
    holder.waitForFinished();
    // The added station's title comes in a message box of its own: the save went through.
    const XWindow box = waitForFocusedDialogBesides(dialog);
    ASSERT_NE(box, 0u) << context();
    ASSERT_TRUE(key(u"Return"_s));
    QFile file(QDir(m_data).filePath(u"Favorites.xml"_s));
    EXPECT_TRUE(waitUntil([&] { return file.open(QIODevice::ReadOnly) && file.readAll().contains("fav=1"); }, kQuickMs))
        << context();
}

TEST_F(DesktopE2E, RaiseShowsTheWindowAndQuitEndsTheProgram)
{
    writeConfig({{u"StartHidden"_s, u"true"_s}});
    launch();
    ASSERT_TRUE(waitUntil([&] { return !playerctl({u"status"_s}).isEmpty(); }, kStartupMs)) << context();
    ASSERT_FALSE(viewable(WindowKind::Main).has_value());

    ASSERT_TRUE(callRoot(u"Raise"_s));
    EXPECT_NE(waitForMainWindow(kQuickMs), 0u) << context();

    ASSERT_TRUE(callRoot(u"Quit"_s));
    EXPECT_TRUE(m_app->waitForExit(kQuickMs)) << context();
    EXPECT_TRUE(m_app->exitedCleanly()) << context();
}

// Shells match windows to desktop files by the window's class.
TEST_F(DesktopE2E, TheWindowClassIsTheDesktopFilesStartupWMClass)
{
    launch();
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    const ToolResult xprop =
        runTool(environment(u"C"_s), u"xprop"_s, {u"-id"_s, QString::number(window), u"WM_CLASS"_s});
    EXPECT_TRUE(xprop.out.endsWith(u", \"OrvoRadio2\""_s)) << xprop.out.toStdString();
    QFile desktopFile(QStringLiteral(ORVO_DESKTOP_FILE));
    ASSERT_TRUE(desktopFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(desktopFile.readAll().contains("\nStartupWMClass=OrvoRadio2\n"));
    EXPECT_EQ(runTool(environment(u"C"_s), u"dbus-send"_s,
                      {u"--session"_s, u"--print-reply"_s, u"--dest="_s + kBusName, u"/org/mpris/MediaPlayer2"_s,
                       u"org.freedesktop.DBus.Properties.Get"_s, u"string:org.mpris.MediaPlayer2"_s,
                       u"string:DesktopEntry"_s})
                  .out.section(u'"', 1, 1),
              QFileInfo(desktopFile).completeBaseName());
}

// ----------------------------------------------------------------------------------------
// One running copy per data folder

class SingleCopyE2E : public orvo::e2e::AppFixture {
protected:
    // A later start of the program, as a file manager or a shell would make it.
    std::unique_ptr<AppProcess> startAgain(const QStringList& arguments, const QString& logName)
    {
        auto process =
            std::make_unique<AppProcess>(QStringLiteral(ORVO_APP_PROGRAM), QDir(m_dir.path()).filePath(logName));
        if (!process->start(environment(u"C"_s), arguments, startFolder())) {
            ADD_FAILURE() << process->errorString().toStdString();
        }
        return process;
    }

    // A playlist file on disk that names the station's stream.
    QString writeLocalPlaylist(const QString& name, const QString& streamPath)
    {
        const QString path = QDir(m_dir.path()).filePath(name);
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(u"[playlist]\nNumberOfEntries=1\nFile1=%1\nTitle1=Local\nLength1=-1\nVersion=2\n"_s
                           .arg(m_station->url(streamPath))
                           .toUtf8());
        }
        return path;
    }
};

TEST_F(SingleCopyE2E, ALocalPlaylistFileOnTheCommandLinePlays)
{
    const QString playlist = writeLocalPlaylist(u"list.pls"_s, u"/stream.mp3?from=file"_s);
    launch({playlist});
    EXPECT_TRUE(waitForRequest(0, u"/stream.mp3"_s, kStartupMs, u"from=file"_s)) << context();
}

TEST_F(SingleCopyE2E, ASecondStartPlaysItsPlaylistFileInTheFirstCopyAndEnds)
{
    writeConfig({{u"StartHidden"_s, u"true"_s}});
    launch({m_station->url(u"/stream.mp3?first=1"_s)});
    ASSERT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kStartupMs)) << context();
    ASSERT_FALSE(viewable(WindowKind::Main).has_value());

    const QString playlist = writeLocalPlaylist(u"my list.pls"_s, u"/stream.mp3?from=file"_s);
    const qsizetype since = logSize();
    // By its path, relative to the folder it is started in, as a shell gives it.
    QProcess later;
    later.setProcessEnvironment(environment(u"C"_s));
    later.setWorkingDirectory(m_dir.path());
    later.start(QStringLiteral(ORVO_APP_PROGRAM), {u"--data-dir="_s + m_data, QFileInfo(playlist).fileName()});
    ASSERT_TRUE(later.waitForFinished(kQuickMs + kStartupMs)) << context();
    EXPECT_EQ(later.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(later.exitCode(), 0) << later.readAllStandardError().toStdString();

    EXPECT_TRUE(waitForRequest(since, u"/stream.mp3"_s, kQuickMs, u"from=file"_s)) << context();
    EXPECT_NE(waitForMainWindow(kQuickMs), 0u) << "the running copy shows its window" << context();
    EXPECT_TRUE(m_app->isRunning());

    // The playlist is now the current station: a drop brings it back, not the first address.
    const qsizetype beforeDrop = logSize();
    ASSERT_TRUE(m_station->dropStreams());
    EXPECT_TRUE(waitForRequest(beforeDrop, u"/stream.mp3"_s, kOnePeriodMs + kQuickMs, u"from=file"_s)) << context();
}

TEST_F(SingleCopyE2E, ASecondStartWithoutAnAddressOnlyShowsTheWindow)
{
    writeConfig({{u"StartHidden"_s, u"true"_s}});
    launch({m_station->url(u"/stream.mp3?first=1"_s)});
    ASSERT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kStartupMs)) << context();
    const qsizetype since = logSize();

    auto second = startAgain({u"--data-dir="_s + m_data, u"--audio-output=null"_s}, u"second.log"_s);
    ASSERT_TRUE(second->waitForExit(kQuickMs + kStartupMs)) << second->output().toStdString();
    EXPECT_TRUE(second->exitedCleanly()) << second->output().toStdString();
    EXPECT_NE(waitForMainWindow(kQuickMs), 0u) << context();
    EXPECT_TRUE(holds([&] { return requestsSince(since, u"/stream.mp3"_s).isEmpty(); }, kHoldMs))
        << "the station plays on untouched" << context();
}

// su, cron and ssh give a later start another runtime folder, or none at all: the data folder
// alone leads it to the running copy.
TEST_F(SingleCopyE2E, ASecondStartFindsTheRunningCopyWhateverItsRuntimeFolder)
{
    writeConfig({{u"StartHidden"_s, u"true"_s}});
    launch({m_station->url(u"/stream.mp3?first=1"_s)});
    ASSERT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kStartupMs)) << context();
    const QString otherRuntime = QDir(m_dir.path()).filePath(u"other-runtime"_s);
    ASSERT_TRUE(QDir().mkpath(otherRuntime));
    QFile::setPermissions(otherRuntime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    for (const std::optional<QString>& runtime : {std::optional<QString>(otherRuntime), std::optional<QString>()}) {
        const QString mark = runtime ? u"later=other"_s : u"later=none"_s;
        QProcessEnvironment env = environment(u"C"_s);
        if (runtime) {
            env.insert(u"XDG_RUNTIME_DIR"_s, *runtime);
        } else {
            env.remove(u"XDG_RUNTIME_DIR"_s);
        }
        const qsizetype since = logSize();
        QProcess later;
        later.setProcessEnvironment(env);
        later.start(QStringLiteral(ORVO_APP_PROGRAM),
                    {u"--data-dir="_s + m_data, m_station->url(u"/stream.mp3?"_s + mark)});
        ASSERT_TRUE(later.waitForFinished(kQuickMs + kStartupMs)) << context();
        EXPECT_EQ(later.exitCode(), 0) << mark.toStdString() << later.readAllStandardError().toStdString();
        EXPECT_TRUE(waitForRequest(since, u"/stream.mp3"_s, kQuickMs, mark)) << context();
    }
    EXPECT_TRUE(m_app->isRunning());
}

// A running copy that could not make its socket leaves word in its lock file: a later start
// says so and ends with an error instead of waiting for an answer that cannot come.
TEST_F(SingleCopyE2E, ASecondStartThatCannotReachTheRunningCopySaysSo)
{
    writeFile(u".orvoradio2.socket"_s, u"in the socket's place"_s);
    launch({m_station->url(u"/stream.mp3?first=1"_s)});
    ASSERT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kStartupMs)) << context();

    QProcess later;
    later.setProcessEnvironment(environment(u"C"_s));
    later.start(QStringLiteral(ORVO_APP_PROGRAM),
                {u"--data-dir="_s + m_data, m_station->url(u"/stream.mp3?later=1"_s)});
    ASSERT_TRUE(later.waitForFinished(kQuickMs + kStartupMs)) << context();
    EXPECT_EQ(later.exitCode(), 1);
    EXPECT_TRUE(later.readAllStandardError().contains("cannot be reached"));
    EXPECT_TRUE(m_app->isRunning());
}

// Tests run side by side, each with a data folder of its own: so may users.
TEST_F(SingleCopyE2E, CopiesForDifferentDataFoldersStayIndependent)
{
    launch({m_station->url(u"/stream.mp3?copy=1"_s)});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    const QString otherData = QDir(m_dir.path()).filePath(u"other-data"_s);
    ASSERT_TRUE(QDir().mkpath(otherData));
    QFile::copy(QDir(m_data).filePath(u"Config.xml"_s), QDir(otherData).filePath(u"Config.xml"_s));
    QFile::copy(QDir(m_data).filePath(u"Favorites.xml"_s), QDir(otherData).filePath(u"Favorites.xml"_s));
    QFile::copy(QDir(m_data).filePath(u"Playlist.xml"_s), QDir(otherData).filePath(u"Playlist.xml"_s));

    const qsizetype since = logSize();
    auto other =
        startAgain({u"--data-dir="_s + otherData, u"--audio-output=null"_s, m_station->url(u"/stream.mp3?copy=2"_s)},
                   u"other.log"_s);
    EXPECT_TRUE(waitForRequest(since, u"/stream.mp3"_s, kStartupMs, u"copy=2"_s)) << other->output().toStdString();
    EXPECT_TRUE(holds([&] { return other->isRunning() && m_app->isRunning(); }, kHoldMs))
        << other->output().toStdString();
    EXPECT_NE(m_desktop->viewableWindow(other->pid(), WindowKind::Main), std::nullopt);

    // Both reach the session bus, under names of their own.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
        !QStandardPaths::findExecutable(u"playerctl"_s).isEmpty()) {
        EXPECT_TRUE(waitUntil(
            [&] {
                const QStringList players =
                    runTool(environment(u"C"_s), u"playerctl"_s, {u"-l"_s}).out.split(u'\n', Qt::SkipEmptyParts);
                return players.size() == 2;
            },
            kQuickMs));
    }
    other->stop();
}

// ----------------------------------------------------------------------------------------
// The command line, on a text console

class CommandLineE2E : public ::testing::Test {
protected:
    // The program with no display at all and no platform chosen.
    static ToolResult run(const QStringList& arguments)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s}) {
            environment.remove(name);
        }
        return runTool(environment, QStringLiteral(ORVO_APP_PROGRAM), arguments);
    }
};

TEST_F(CommandLineE2E, HelpAndVersionAnswerWithoutADisplay)
{
    const ToolResult help = run({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0) << help.err.toStdString();
    EXPECT_TRUE(help.out.contains(u"--data-dir"_s)) << help.out.toStdString();
    EXPECT_TRUE(help.err.isEmpty()) << help.err.toStdString();

    const ToolResult version = run({u"--version"_s});
    EXPECT_EQ(version.exitCode, 0) << version.err.toStdString();
    EXPECT_EQ(version.out, u"orvoradio2 %1"_s.arg(QString::fromLatin1(orvo::resources::build::kVersion)));
}

TEST_F(CommandLineE2E, AMistakeSaysWhatIsWrongWithoutADisplay)
{
    for (const QStringList& arguments : {QStringList{u"--bogus"_s}, QStringList{u"--audio-output=speaker"_s}}) {
        const ToolResult result = run(arguments);
        EXPECT_NE(result.exitCode, 0) << arguments.join(u' ').toStdString();
        EXPECT_NE(result.exitCode, -1) << "ended by itself, no crash";
        EXPECT_TRUE(result.err.contains(arguments.first().section(u'=', -1).remove(u"--"_s)))
            << result.err.toStdString();
        EXPECT_FALSE(result.err.contains(u"display"_s)) << result.err.toStdString();
    }
}

} // namespace
