// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The Recording menu of the main window, recording from the local test station.
#include "app/main_menu.h"
#include "app/main_window_fixture.h"
#include "e2e/support/test_station.h"
#include "player/player.h"
#include "recording/recorder.h"
#include "resources/resource_ids.h"

#include <QAction>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <QUrl>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::test {
namespace {

// Starts the main window, sends it menu commands and checks the recorder, the menu actions, the
// title, the tray tip and the messages. The tests set the player's status themselves, while the
// recorder opens its own connection to the station. Connections and files come about as events are
// handled, so the tests wait with runUntil(), which handles events until a condition holds or the
// time is up. It looks at the condition before the deadline, so one that already holds gives true
// even with a timeout of 0.
bool runUntil(const std::function<bool()>& condition, int timeoutMs = 20000)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        // processEvents() returns at once when nothing is pending; the sleep keeps the wait from
        // spinning.
        QThread::msleep(10);
    }
    return true;
}

class RecordingMenu : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ASSERT_TRUE(m_work.isValid());
        m_station = std::make_unique<e2e::TestStation>(m_work.path());
        ASSERT_TRUE(m_station->start());
        // Written before any test calls start(), so the window finds the setting in place. The
        // folder lies inside m_work and is removed with it.
        writeGeneral("<RecordingFolder>" + QFile::encodeName(folder()) + "</RecordingFolder>\n");
    }
    void TearDown() override
    {
        MainWindowTest::TearDown();
        m_station->stop();
    }
    QString folder() const { return m_work.filePath(u"Recordings"_s); }
    // Needs a window, so call it only after start().
    bool enabled(int command) { return window->commands().action(command)->isEnabled(); }
    // The player plays `path` of the station, as the real one reports it.
    void play(const QString& path)
    {
        playAddress(m_station->url(path));
        player.setStationName(u"Orvo Test Station"_s);
        player.changeStatus(player::kPlaying, u"Playing: Orvo Test Station"_s);
    }

    // Declared before the station, which is given its path, so the directory is destroyed after
    // it.
    QTemporaryDir m_work;
    std::unique_ptr<e2e::TestStation> m_station;
};

// Begin and Stop say which is possible; while recording, the title and the tray tip say so.
TEST_F(RecordingMenu, BeginAndStopShowWhatIsPossibleAndTheWindowSaysItRecords)
{
    auto& w = start();
    // Begin is enabled although nothing plays yet; choosing it then gives a message, as the test
    // of the problems checks.
    EXPECT_TRUE(enabled(resources::ID_RECORDING_BEGIN));
    EXPECT_FALSE(enabled(resources::ID_RECORDING_STOP));

    // The query belongs to the address played, but openCount() below is asked for the bare path.
    play(u"/songs.mp3?every=1"_s);
    w.onMenuCommand(resources::ID_RECORDING_BEGIN);
    EXPECT_TRUE(w.recorder().isRecording());
    EXPECT_FALSE(enabled(resources::ID_RECORDING_BEGIN));
    EXPECT_TRUE(enabled(resources::ID_RECORDING_STOP));
    EXPECT_TRUE(tray.tip.startsWith(u"\u25CF REC Now Playing.."_s)) << tray.tip.toStdString();
    // The mark goes before the player's status text; after Stop the title must be that text alone
    // again.
    EXPECT_EQ(w.windowTitle(), u"\u25CF REC Playing: Orvo Test Station"_s);
    // The station sees one more connection, the recorder's, and the player is left alone.
    EXPECT_TRUE(runUntil([&] { return m_station->openCount(u"/songs.mp3"_s) == 1; }));
    EXPECT_EQ(player.urls().size(), 1);

    // Stop waits for a first file, because front() below needs a list that is not empty.
    ASSERT_TRUE(runUntil([&] { return !w.recorder().files().isEmpty(); }));
    w.onMenuCommand(resources::ID_RECORDING_STOP);
    EXPECT_FALSE(w.recorder().isRecording());
    EXPECT_TRUE(enabled(resources::ID_RECORDING_BEGIN));
    EXPECT_FALSE(enabled(resources::ID_RECORDING_STOP));
    EXPECT_FALSE(tray.tip.contains(u"REC"_s));
    EXPECT_EQ(w.windowTitle(), u"Playing: Orvo Test Station"_s);
    EXPECT_TRUE(runUntil([&] { return m_station->openCount(u"/songs.mp3"_s) == 0; }));
    EXPECT_TRUE(QFile::exists(w.recorder().files().front()));
    // The slash matters: a sibling such as "Recordings2/a.mp3" would also start with the bare
    // folder name.
    EXPECT_TRUE(w.recorder().files().front().startsWith(folder() + u'/'));
    EXPECT_TRUE(fakes.messages.texts().isEmpty());
}

// Recording follows the chosen station (the keeper's rule, tests/playback): the window's Stop
// and a station chosen from its menu end it.
TEST_F(RecordingMenu, AStationFromTheMenuOrStopEndsTheRecording)
{
    // Written before start(). The "?other" makes this address differ from the one play() uses, so
    // Next Station really changes the station.
    writeFile(u"Playlist.xml"_s, "<OrvoRadio><Playlist1><Station Name=\"a\">" +
                                     m_station->url(u"/stream.mp3?other"_s).toUtf8() +
                                     "</Station></Playlist1></OrvoRadio>");
    auto& w = start();
    const std::pair<const char*, std::function<void()>> endings[] = {
        {"Playing > Next Station", [&] { w.onMenuCommand(resources::ID_PLAYING_NEXTSTATION); }},
        {"Playing > Stop", [&] { w.onMenuCommand(resources::ID_PLAYING_STOP); }},
    };
    for (const auto& [name, end] : endings) {
        SCOPED_TRACE(name);
        play(u"/stream.mp3"_s);
        w.onMenuCommand(resources::ID_RECORDING_BEGIN);
        ASSERT_TRUE(w.recorder().isRecording());
        // Playing the same address again must not count as a change of station.
        keeper->playCurrent(); // the same station again
        EXPECT_TRUE(w.recorder().isRecording());
        end();
        EXPECT_FALSE(w.recorder().isRecording());
    }
}

TEST_F(RecordingMenu, ProblemsAreToldInTheLanguageOfTheSystemAndPlaybackGoesOn)
{
    // A null path means nothing is played before Begin. The other rows play an address that cannot
    // be recorded, and the message names the cause: the HTTP status or the content type.
    const struct {
        int language;
        const char* path;
        QString expected;
    } cases[] = {
        {resources::kLocaleInvariant, nullptr, u"Nothing is playing: choose a station first, then Begin Recording."_s},
        {resources::kLocaleZhCn, nullptr, u"当前没有播放：请先选择电台，再开始录制。"_s},
        {resources::kLocaleInvariant, "/missing",
         u"Recording stopped: the station could not be reached (HTTP 404). "
         "Playback goes on."_s},
        {resources::kLocaleZhCn, "/list.asx", u"无法录制此电台（video/x-ms-asf）。播放继续。"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        auto& w = start(c.language);
        // Drops what earlier rows or the start left, since the whole list is compared with one
        // text.
        fakes.messages.clear();
        if (c.path != nullptr) {
            play(QString::fromLatin1(c.path));
        }
        // play() itself gives the player an address, so the calls are cleared after it; an address
        // seen later would come from the recording.
        player.clearCalls();
        w.onMenuCommand(resources::ID_RECORDING_BEGIN);
        // Where nothing plays this holds at once; otherwise it waits for the station's answer. The
        // message must be out by the time isRecording() turns false.
        ASSERT_TRUE(runUntil([&] { return !w.recorder().isRecording(); }));
        EXPECT_EQ(fakes.messages.texts(), QStringList{c.expected});
        EXPECT_TRUE(player.urls().isEmpty()) << "the player is left as it is";
        // Each row starts a window in its own language, so this one goes first.
        window.reset();
    }
}

TEST_F(RecordingMenu, OpenRecordingFolderMakesTheFolderAndOpensIt)
{
    auto& w = start();
    w.onMenuCommand(resources::ID_RECORDING_OPENFOLDER);
    EXPECT_EQ(fakes.shell.opened, QStringList{QUrl::fromLocalFile(folder()).toString()});
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(folder()).constData(), &info), 0);
    // Only the owner may enter: the mask keeps the permission bits, and a folder made with the
    // common default of 0755 would fail here.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

} // namespace
} // namespace orvo::test
