// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a private X server with a window manager and a tray, playing from the
// local test station. Each test reads what a user would see or hear: the window title, the
// window's state on the desktop, the tray, and what the station was asked for.
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"
#include "e2e/support/wav_level.h"

#include <QDir>
#include <QFile>
#include <QSize>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <cstdint>
#include <optional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::holds;
using orvo::e2e::kFileMenuTitle;
using orvo::e2e::kHoldMs;
using orvo::e2e::kOnePeriodMs;
using orvo::e2e::kPastACheckMs;
using orvo::e2e::kQuickMs;
using orvo::e2e::kStartupMs;
using orvo::e2e::kTwoPeriodsMs;
using orvo::e2e::StationLogEntry;
using orvo::e2e::waitUntil;
using orvo::e2e::WindowKind;
using orvo::e2e::XWindow;

namespace {

constexpr int kBadAccess = 10;
constexpr std::uint32_t kKeysymS = 's';
constexpr std::uint32_t kOpacity234 = 0xEAEAEAEA;
constexpr int kWmStateNormal = 1;
constexpr int kWmStateIconic = 3;
constexpr QSize kTopmostOuterSize{389, 97};

const QString kStationTitle = u"Test Tone"_s;
const QString kPlayingPrefix = u"Playing: "_s;
// The station names itself (icy-name); the title shows it after the song.
const QString kStationSuffix = u" \u2014 Orvo Test Station"_s;
const QString kApplicationName = u"OrvoRadio2"_s;

// Where the player bar's controls sit: the menu bar runs along the top of the client area and
// the bar is centred in the rest. Buttons are 24 pixels square, 2 apart, from x = 2: play,
// stop, mute. The menu bar's height depends on the font; a guess within the button's half
// height is enough.
constexpr int kMenuBarHeightGuess = 20;
constexpr int kPlayButtonX = 14;
constexpr int kStopButtonX = 40;

class AppE2E : public orvo::e2e::AppFixture {};

} // namespace

// ----------------------------------------------------------------------------------------
// Start-up settings

// Topmost at start must also give the fixed outer size, frame included, as the Always On Top
// command does: the window manager's frame counts.
TEST_F(AppE2E, AlwaysOnTopKeepsTheWindowAboveOthersAtTheFixedOuterSize)
{
    writeConfig({{u"AlwaysOnTop"_s, u"true"_s}});
    launch();
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();

    EXPECT_TRUE(waitUntil([&] { return m_desktop->netWmState(window).contains(u"_NET_WM_STATE_ABOVE"_s); }, kQuickMs))
        << m_desktop->netWmState(window).join(u' ').toStdString();
    EXPECT_TRUE(waitUntil([&] { return m_desktop->frameGeometry(window).size() == kTopmostOuterSize; }, kQuickMs))
        << "outer " << m_desktop->frameGeometry(window).width() << "x" << m_desktop->frameGeometry(window).height()
        << ", window " << m_desktop->geometry(window).width() << "x" << m_desktop->geometry(window).height();
}

TEST_F(AppE2E, WithoutAlwaysOnTopTheWindowIsNotAbove)
{
    writeConfig({{u"AlwaysOnTop"_s, u"false"_s}});
    launch();
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    EXPECT_TRUE(holds([&] { return !m_desktop->netWmState(window).contains(u"_NET_WM_STATE_ABOVE"_s); }, kHoldMs));
}

struct TransparencyCase {
    const char* value;
    std::optional<std::uint32_t> opacity;
};

void PrintTo(const TransparencyCase& c, std::ostream* os)
{
    *os << "EnableTransparent " << c.value;
}

class AppTransparency : public AppE2E, public ::testing::WithParamInterface<TransparencyCase> {};

// Only the exact text "true" turns a setting on.
TEST_P(AppTransparency, WindowOpacityFollowsEnableTransparent)
{
    writeConfig({{u"EnableTransparent"_s, QString::fromUtf8(GetParam().value)}});
    launch();
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    if (GetParam().opacity) {
        EXPECT_TRUE(waitUntil(
            [&] { return m_desktop->cardinal(window, "_NET_WM_WINDOW_OPACITY") == GetParam().opacity; }, kQuickMs));
    } else {
        EXPECT_TRUE(holds([&] { return !m_desktop->cardinal(window, "_NET_WM_WINDOW_OPACITY").has_value(); }, kHoldMs));
    }
}

INSTANTIATE_TEST_SUITE_P(Values, AppTransparency,
                         ::testing::Values(TransparencyCase{"true", kOpacity234}, TransparencyCase{"false", {}},
                                           TransparencyCase{"True", {}}),
                         [](const auto& p) { return std::string("value_") + p.param.value; });

TEST_F(AppE2E, StartHiddenShowsOnlyTheTrayIcon)
{
    writeConfig({{u"StartHidden"_s, u"true"_s}});
    launch();
    ASSERT_NE(waitForViewable(WindowKind::TrayIcon, kStartupMs), 0u) << context();
    EXPECT_TRUE(holds([&] { return !viewable(WindowKind::Main).has_value(); }, kHoldMs)) << context();
    EXPECT_TRUE(m_app->isRunning());
}

// The start-up stream plays at once, the title follows the player's status with the stream's
// own title, and sound really comes out.
TEST_F(AppE2E, AutoPlayOnStartPlaysTheStartupStreamWithItsTitleAndSound)
{
    writeConfig({{u"AutoPlayOnStart"_s, u"true"_s}});
    const QString wav = QDir(m_dir.path()).filePath(u"out.wav"_s);
    launch({u"--audio-output=wav:"_s + wav, u"--startup-stream="_s + m_station->url(u"/stream.mp3?startup=1"_s)});

    EXPECT_TRUE(waitForRequest(0, u"/stream.mp3"_s, kStartupMs, u"startup=1"_s)) << context();
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    EXPECT_TRUE(waitForTitle(kPlayingPrefix + kStationTitle + kStationSuffix))
        << mainTitle().toStdString() << context();

    ASSERT_TRUE(waitUntil([&] { return QFile(wav).size() > 64000; }, kOnePeriodMs)) << context();
    // The station sends a sine at half scale, about 0.35 RMS; silence would be about 0.
    EXPECT_GT(orvo::e2e::wavLevel(wav), 0.1);
}

// ----------------------------------------------------------------------------------------
// Playlist addresses on the command line

class AppPlaylistAddress : public AppE2E, public ::testing::WithParamInterface<const char*> {};

TEST_P(AppPlaylistAddress, ReachesTheStreamItNames)
{
    const QString list = QString::fromUtf8(GetParam());
    launch({m_station->url(list)});
    EXPECT_TRUE(waitForRequest(0, list, kStartupMs)) << context();
    EXPECT_TRUE(waitForRequest(0, u"/stream.mp3"_s, kOnePeriodMs)) << context();
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    EXPECT_TRUE(waitUntil([&] { return mainTitle().startsWith(kPlayingPrefix); }, kOnePeriodMs))
        << mainTitle().toStdString() << context();
    // Asked for once, or twice when it was read again as a list: a start that failed on the way
    // (the window and the toolkit are built while it runs) would have been asked for anew by
    // the 7 s check.
    EXPECT_LE(m_station->requestCount(list), 2) << context();
}

INSTANTIATE_TEST_SUITE_P(Formats, AppPlaylistAddress,
                         ::testing::Values("/list.pls", "/list.m3u", "/list.asx", "/list.xspf", "/kinds/extended.m3u8",
                                           "/kinds/mirrors-refused.pls"),
                         [](const auto& p) {
                             const std::string address = p.param;
                             std::string name = address.starts_with("/list.") ? address.substr(6) : address.substr(1);
                             for (char& c : name) {
                                 c = std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

// ----------------------------------------------------------------------------------------
// Language

struct LanguageCase {
    const char* name;
    const char* lang;
    bool askFirst; // a message box comes before the window
    const char* title;
};

void PrintTo(const LanguageCase& c, std::ostream* os)
{
    *os << "LANG=" << c.lang;
}

class AppLanguage : public AppE2E, public ::testing::WithParamInterface<LanguageCase> {};

// The locale decides the title and whether a message box greets the user; the window does
// not wait for that box to be answered. Leaves a picture of each for a look by eye.
TEST_P(AppLanguage, TitleAndGreetingFollowTheLocale)
{
    const LanguageCase& c = GetParam();
    launch({}, QString::fromUtf8(c.lang));
    if (c.askFirst) {
        const XWindow box = waitForViewable(WindowKind::Dialog, kStartupMs);
        ASSERT_NE(box, 0u) << context();
        EXPECT_EQ(m_desktop->title(box), kApplicationName);
        // The box waits for the user, the program does not: its window is up behind the box.
        EXPECT_NE(waitForMainWindow(kQuickMs), 0u) << context();
        EXPECT_TRUE(m_desktop->isViewable(box));
        screenshot(u"greeting-%1.png"_s.arg(QString::fromUtf8(c.name)));
        ASSERT_TRUE(xdo({u"windowactivate"_s, u"--sync"_s, QString::number(box)}));
        ASSERT_TRUE(key(u"Return"_s));
    }
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    EXPECT_TRUE(waitForTitle(QString::fromUtf8(c.title), kQuickMs)) << mainTitle().toStdString();

    // A picture with the File menu open shows the menu texts too.
    if (click(window, kFileMenuTitle) && waitForViewable(WindowKind::PopupMenu) != 0) {
        screenshot(u"main-%1.png"_s.arg(QString::fromUtf8(c.name)));
        key(u"Escape"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, AppLanguage,
                         ::testing::Values(LanguageCase{"other", "C", false, "OrvoRadio 2"},
                                           LanguageCase{"zh", "zh_CN.UTF-8", false, "洛塔收音机 2.1"},
                                           LanguageCase{"en", "en_US.UTF-8", true, "OrvoRadio 2"},
                                           LanguageCase{"tw", "zh_TW.UTF-8", true, "OrvoRadio 2"}),
                         [](const auto& p) { return std::string(p.param.name); });

// ----------------------------------------------------------------------------------------
// Global hotkeys

struct HotkeyCase {
    const char* value;
    int grabError; // what another program gets when it grabs Alt+S
};

void PrintTo(const HotkeyCase& c, std::ostream* os)
{
    *os << "EnableHotKey " << c.value;
}

class AppHotkeyGrab : public AppE2E, public ::testing::WithParamInterface<HotkeyCase> {};

TEST_P(AppHotkeyGrab, AltSIsHeldOnlyWhenHotkeysAreEnabled)
{
    writeConfig({{u"EnableHotKey"_s, QString::fromUtf8(GetParam().value)}});
    launch();
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    EXPECT_EQ(m_desktop->tryGrabAltKey(kKeysymS), GetParam().grabError);
}

INSTANTIATE_TEST_SUITE_P(Values, AppHotkeyGrab,
                         ::testing::Values(HotkeyCase{"true", kBadAccess}, HotkeyCase{"false", 0}),
                         [](const auto& p) { return std::string("value_") + p.param.value; });

// ----------------------------------------------------------------------------------------
// Open URL

TEST_F(AppE2E, OpenUrlPlaysTheTypedAddressAndShowsItsTitle)
{
    launch();
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(m_station->setTitle(u"Typed In"_s));

    const XWindow dialog = openUrlDialog(window);
    ASSERT_NE(dialog, 0u) << context();
    ASSERT_TRUE(focusUrlEdit(dialog));
    ASSERT_TRUE(xdo({u"type"_s, u"--delay"_s, u"15"_s, m_station->url(u"/stream.mp3?typed=1"_s)}));
    ASSERT_TRUE(key(u"Return"_s));

    EXPECT_TRUE(waitUntil([&] { return !viewable(WindowKind::Dialog).has_value(); }, kQuickMs));
    EXPECT_TRUE(waitForRequest(0, u"/stream.mp3"_s, kQuickMs, u"typed=1"_s)) << context();
    EXPECT_TRUE(waitForTitle(kPlayingPrefix + u"Typed In"_s + kStationSuffix))
        << mainTitle().toStdString() << context();
}

// Cancel forgets what was typed but restarts the station that was chosen before.
TEST_F(AppE2E, OpenUrlCancelRestartsTheCurrentStream)
{
    launch({m_station->url(u"/stream.mp3?current=1"_s)});
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kQuickMs)) << context();

    const XWindow dialog = openUrlDialog(window);
    ASSERT_NE(dialog, 0u) << context();
    ASSERT_TRUE(focusUrlEdit(dialog));
    ASSERT_TRUE(xdo({u"type"_s, u"--delay"_s, u"15"_s, m_station->url(u"/stream.mp3?typed=2"_s)}));
    const qsizetype before = logSize();
    ASSERT_TRUE(key(u"Escape"_s));

    EXPECT_TRUE(waitUntil([&] { return !viewable(WindowKind::Dialog).has_value(); }, kQuickMs));
    EXPECT_TRUE(waitForRequest(before, u"/stream.mp3"_s, kQuickMs, u"current=1"_s)) << context();
    for (const StationLogEntry& request : requestsSince(0, u"/stream.mp3"_s)) {
        EXPECT_NE(request.query, u"typed=2"_s);
    }
    EXPECT_TRUE(m_app->isRunning());
}

// ----------------------------------------------------------------------------------------
// Favorites

// On a Chinese system "Add current Station" offers the playing address and only asks for a
// name; the new favorite is in the Favorites menu at its next opening and plays from there.
TEST_F(AppE2E, AddCurrentStationStoresThePlayingAddressAndTheMenuPlaysIt)
{
    writeFile(u"Favorites.xml"_s,
              u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio version=\"Orvo Radio Favorites 2.0\"/>\n"_s);
    const QString address = m_station->url(u"/stream.mp3?fav=1"_s);
    launch({address}, u"zh_CN.UTF-8"_s);
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(waitForRequest(0, u"/stream.mp3"_s, kQuickMs, u"fav=1"_s)) << context();
    // Playing, the station has told its name (icy-name), which the dialog offers.
    ASSERT_TRUE(waitUntil([&] { return mainTitle().startsWith(u"正在播放"_s); }, kOnePeriodMs)) << context();

    // File, then the next menu (Favorites) with the keyboard; its first item is the add command.
    ASSERT_TRUE(click(window, kFileMenuTitle) && waitForViewable(WindowKind::PopupMenu) != 0) << context();
    ASSERT_TRUE(key(u"Right"_s) && key(u"Return"_s));
    XWindow dialog = waitForViewable(WindowKind::Dialog, 2000);
    if (dialog == 0) { // the menu opened with no item active
        ASSERT_TRUE(key(u"Down"_s) && key(u"Return"_s));
        dialog = waitForViewable(WindowKind::Dialog);
    }
    ASSERT_NE(dialog, 0u) << context();
    ASSERT_TRUE(key(u"Return"_s)); // OK has the focus: the station's own name is its title
    // The added station's title comes in a message box of its own, over the add dialog.
    const XWindow box = waitForFocusedDialogBesides(dialog);
    ASSERT_NE(box, 0u) << context();
    ASSERT_TRUE(key(u"Return"_s));

    QFile file(QDir(m_data).filePath(u"Favorites.xml"_s));
    QByteArray stored;
    ASSERT_TRUE(waitUntil(
        [&] {
            stored = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
            file.close();
            return stored.contains("fav=1");
        },
        kQuickMs))
        << context();
    EXPECT_TRUE(stored.contains("title=\"Orvo Test Station\"")) << stored.toStdString();

    // The favorite is the last item of the Favorites menu now: Up from the top wraps to it.
    ASSERT_TRUE(waitUntil([&] { return !viewable(WindowKind::Dialog).has_value(); }, kQuickMs)) << context();
    const qsizetype before = logSize();
    // The pointer still rests on File, and xdotool waits forever for a move to where it is.
    ASSERT_TRUE(xdo({u"mousemove"_s, u"0"_s, u"0"_s}));
    ASSERT_TRUE(click(window, kFileMenuTitle) && waitForViewable(WindowKind::PopupMenu) != 0) << context();
    ASSERT_TRUE(key(u"Right"_s) && key(u"Up"_s) && key(u"Return"_s));
    EXPECT_TRUE(waitForRequest(before, u"/stream.mp3"_s, kQuickMs, u"fav=1"_s)) << context();
    // Saved in the data folder by its full path, nothing in the folder the program started in.
    EXPECT_TRUE(QDir(startFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
}

// ----------------------------------------------------------------------------------------
// Keeping the station going

// The player bar's own stop button stops the stream until its play button asks for it again:
// the reconnect check leaves a stop the user asked for alone.
TEST_F(AppE2E, PlayerBarStopHoldsUntilItsPlayButton)
{
    launch({m_station->url(u"/stream.mp3"_s)});
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(waitForTitle(kPlayingPrefix + kStationTitle + kStationSuffix))
        << mainTitle().toStdString() << context();
    const std::optional<int> playing = playingConnection(u"/stream.mp3"_s);
    ASSERT_TRUE(playing.has_value()) << context();

    const int barY = (m_desktop->geometry(window).height() + kMenuBarHeightGuess) / 2;
    ASSERT_TRUE(click(window, QPoint(kStopButtonX, barY)));
    EXPECT_TRUE(waitUntil([&] { return closingOf(*playing).has_value(); }, kQuickMs)) << context();
    const qsizetype stopped = logSize();
    EXPECT_TRUE(holds([&] { return requestsSince(stopped, u"/stream.mp3"_s).isEmpty(); }, kPastACheckMs)) << context();

    ASSERT_TRUE(click(window, QPoint(kPlayButtonX, barY)));
    EXPECT_TRUE(waitForRequest(stopped, u"/stream.mp3"_s, kQuickMs)) << context();
    EXPECT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kQuickMs)) << context();
}

// An outage of the station: once it is back, the next check finds it and playback resumes.
TEST_F(AppE2E, PlaybackResumesWhenTheStationComesBack)
{
    launch({m_station->url(u"/stream.mp3"_s)});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    ASSERT_TRUE(waitForTitle(kPlayingPrefix + kStationTitle + kStationSuffix))
        << mainTitle().toStdString() << context();

    m_station->stop();
    // Long enough for the player to run dry and meet a refused connection or two.
    QThread::msleep(3000);
    ASSERT_TRUE(m_station->restart()) << m_station->errorString().toStdString();
    const qsizetype back = logSize();
    ASSERT_TRUE(m_station->setTitle(u"Back On Air"_s));

    EXPECT_TRUE(waitForRequest(back, u"/stream.mp3"_s, kOnePeriodMs)) << context();
    EXPECT_TRUE(waitForTitle(kPlayingPrefix + u"Back On Air"_s + kStationSuffix))
        << mainTitle().toStdString() << context();
}

// A station that never answers never plays: once an attempt has waited its stall period for a
// first byte, the next check opens it anew (an attempt still within it is left to answer).
TEST_F(AppE2E, SilentStationIsOpenedAnewAtEveryCheck)
{
    launch({m_station->url(u"/silent"_s)});
    ASSERT_TRUE(waitForRequest(0, u"/silent"_s, kStartupMs)) << context();
    const qsizetype first = m_station->requestCount(u"/silent"_s);
    EXPECT_TRUE(
        waitUntil([&] { return m_station->requestCount(u"/silent"_s) >= first + 2; }, kTwoPeriodsMs + kOnePeriodMs))
        << context();
}

// ----------------------------------------------------------------------------------------
// OverTime rotation

TEST_F(AppE2E, AltCWalksTheOverTimeListAndWrapsAround)
{
    writeConfig({{u"EnableHotKey"_s, u"true"_s}});
    writePlaylist({m_station->url(u"/stream.mp3?n=1"_s), m_station->url(u"/stream.mp3?n=2"_s),
                   m_station->url(u"/stream.mp3?n=3"_s)});
    launch({m_station->url(u"/stream.mp3?current=1"_s)});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    ASSERT_TRUE(waitForRequest(0, u"/stream.mp3"_s, kQuickMs, u"current=1"_s)) << context();

    for (const QString& expected : {u"n=1"_s, u"n=2"_s, u"n=3"_s, u"n=1"_s}) {
        SCOPED_TRACE(expected.toStdString());
        const qsizetype before = logSize();
        ASSERT_TRUE(key(u"alt+c"_s));
        std::optional<QString> first;
        waitUntil(
            [&] {
                for (const StationLogEntry& request : requestsSince(before, u"/stream.mp3"_s)) {
                    if (request.query.startsWith(u"n="_s)) {
                        first = request.query;
                        return true;
                    }
                }
                return false;
            },
            kQuickMs);
        ASSERT_TRUE(first.has_value()) << context();
        EXPECT_EQ(first->toStdString(), expected.toStdString()) << context();
        // The player opens an address twice, a probe and then the connection that plays: this
        // step reaches its second before the next step begins.
        ASSERT_TRUE(waitUntil(
            [&] {
                const QList<StationLogEntry> requests = requestsSince(before, u"/stream.mp3"_s);
                return std::any_of(requests.begin(), requests.end(),
                                   [&](const StationLogEntry& e) { return e.icy && e.query == expected; });
            },
            kQuickMs))
            << context();
    }
}

// An OverTime station plays only while it lasts: when it drops, the next check goes back to the
// station chosen before, not to the list.
TEST_F(AppE2E, DroppedOverTimeStationGivesWayToTheCurrentAddress)
{
    writeConfig({{u"EnableHotKey"_s, u"true"_s}});
    writePlaylist({m_station->url(u"/drop.mp3?after=2&n=1"_s)});
    launch({m_station->url(u"/stream.mp3?current=1"_s)});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    ASSERT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kQuickMs)) << context();

    ASSERT_TRUE(key(u"alt+c"_s));
    ASSERT_TRUE(waitForRequest(0, u"/drop.mp3"_s, kQuickMs)) << context();
    std::optional<qsizetype> dropped;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<StationLogEntry> log = m_station->log();
            for (qsizetype i = 0; i < log.size(); ++i) {
                if (log.at(i).event == u"closed"_s && log.at(i).path == u"/drop.mp3"_s &&
                    log.at(i).reason == u"dropped"_s) {
                    dropped = i;
                    return true;
                }
            }
            return false;
        },
        kQuickMs))
        << context();

    EXPECT_TRUE(waitForRequest(*dropped, u"/stream.mp3"_s, kOnePeriodMs, u"current=1"_s)) << context();
    EXPECT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kQuickMs)) << context();
    // libVLC may already have asked for the dropped address again before the player ended it;
    // what counts is that nothing of it plays on.
    EXPECT_TRUE(waitUntil([&] { return m_station->openCount(u"/drop.mp3"_s) == 0; }, kQuickMs)) << context();
}

// ----------------------------------------------------------------------------------------
// Hotkeys and tray while the window is hidden

TEST_F(AppE2E, StopAndPlayHotkeysActWhileHidden)
{
    writeConfig({{u"StartHidden"_s, u"true"_s}, {u"EnableHotKey"_s, u"true"_s}});
    launch({m_station->url(u"/stream.mp3"_s)});
    ASSERT_NE(waitForViewable(WindowKind::TrayIcon, kStartupMs), 0u) << context();
    std::optional<int> playing;
    ASSERT_TRUE(waitUntil(
        [&] {
            playing = playingConnection(u"/stream.mp3"_s);
            return playing.has_value();
        },
        kQuickMs))
        << context();

    // Alt+S stops, and the reconnect check leaves the stop alone; Alt+A plays again.
    ASSERT_TRUE(key(u"alt+s"_s));
    ASSERT_TRUE(waitUntil([&] { return closingOf(*playing).has_value(); }, kQuickMs)) << context();
    const qsizetype stopped = logSize();
    EXPECT_TRUE(holds([&] { return requestsSince(stopped, u"/stream.mp3"_s).isEmpty(); }, kPastACheckMs)) << context();
    ASSERT_TRUE(key(u"alt+a"_s));
    EXPECT_TRUE(waitForRequest(stopped, u"/stream.mp3"_s, kQuickMs)) << context();
    EXPECT_FALSE(viewable(WindowKind::Main).has_value());
}

TEST_F(AppE2E, DoubleClickOnTheTrayIconShowsTheWindow)
{
    writeConfig({{u"StartHidden"_s, u"true"_s}});
    launch();
    const XWindow icon = waitForViewable(WindowKind::TrayIcon, kStartupMs);
    ASSERT_NE(icon, 0u) << context();
    ASSERT_FALSE(viewable(WindowKind::Main).has_value());

    ASSERT_TRUE(clickAt(m_desktop->geometry(icon).center(), 1, 2));
    EXPECT_NE(waitForMainWindow(kQuickMs), 0u) << context();
    // Showing the window leaves the icon in place.
    EXPECT_TRUE(viewable(WindowKind::TrayIcon).has_value());
}

TEST_F(AppE2E, TrayMenuExitEndsTheProgramAndTakesTheIconAway)
{
    writeConfig({{u"StartHidden"_s, u"true"_s}});
    launch();
    const XWindow icon = waitForViewable(WindowKind::TrayIcon, kStartupMs);
    ASSERT_NE(icon, 0u) << context();

    ASSERT_TRUE(clickAt(m_desktop->geometry(icon).center(), 3));
    const XWindow menu = waitForViewable(WindowKind::PopupMenu);
    ASSERT_NE(menu, 0u) << context();
    // Exit is the last of the tray menu's own items; the sleep timer follows them. From the
    // keyboard: Up comes in at the last item, Up again is Exit.
    ASSERT_TRUE(key(u"Up"_s) && key(u"Up"_s) && key(u"Return"_s));

    ASSERT_TRUE(m_app->waitForExit(kQuickMs)) << context();
    EXPECT_TRUE(m_app->exitedCleanly()) << context();
    EXPECT_TRUE(m_desktop->windowsOf(pid()).isEmpty()) << context();
}

// ----------------------------------------------------------------------------------------
// Close box and minimize

enum class AfterClose { HiddenAndPlaying, Ended, Unchanged };

struct CloseCase {
    const char* name;
    std::optional<const char*> trayOnClose; // nullopt: no TrayOnClose element
    AfterClose expected;
};

void PrintTo(const CloseCase& c, std::ostream* os)
{
    *os << "TrayOnClose " << c.name;
}

class AppCloseBox : public AppE2E, public ::testing::WithParamInterface<CloseCase> {};

// The close box (here Alt+F4, which the window manager turns into a close request) hides to the
// tray, ends the program, or does nothing, as TrayOnClose says at that moment.
TEST_P(AppCloseBox, FollowsTrayOnClose)
{
    const CloseCase& c = GetParam();
    if (c.trayOnClose) {
        writeConfig({{u"TrayOnClose"_s, QString::fromUtf8(*c.trayOnClose)}});
    }
    launch({m_station->url(u"/stream.mp3"_s)});
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    std::optional<int> playing;
    ASSERT_TRUE(waitUntil(
        [&] {
            playing = playingConnection(u"/stream.mp3"_s);
            return playing.has_value();
        },
        kQuickMs))
        << context();

    ASSERT_TRUE(xdo({u"windowactivate"_s, u"--sync"_s, QString::number(window)}));
    ASSERT_TRUE(key(u"alt+F4"_s));

    switch (c.expected) {
    case AfterClose::HiddenAndPlaying:
        EXPECT_TRUE(waitUntil([&] { return !m_desktop->isViewable(window); }, kQuickMs)) << context();
        EXPECT_NE(waitForViewable(WindowKind::TrayIcon), 0u) << context();
        // The music goes on: the connection that played stays open.
        EXPECT_TRUE(holds([&] { return !closingOf(*playing).has_value(); }, kHoldMs)) << context();
        EXPECT_TRUE(m_app->isRunning());
        break;
    case AfterClose::Ended:
        ASSERT_TRUE(m_app->waitForExit(kQuickMs)) << context();
        EXPECT_TRUE(m_app->exitedCleanly()) << context();
        break;
    case AfterClose::Unchanged:
        EXPECT_TRUE(holds([&] { return m_desktop->isViewable(window) && m_app->isRunning(); }, kHoldMs)) << context();
        EXPECT_FALSE(viewable(WindowKind::TrayIcon).has_value());
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(Settings, AppCloseBox,
                         ::testing::Values(CloseCase{"true", "true", AfterClose::HiddenAndPlaying},
                                           CloseCase{"false", "false", AfterClose::Ended},
                                           CloseCase{"missing", std::nullopt, AfterClose::Unchanged}),
                         [](const auto& p) { return std::string(p.param.name); });

struct MinimizeCase {
    const char* value;
    bool toTray;
};

void PrintTo(const MinimizeCase& c, std::ostream* os)
{
    *os << "TrayOnMinimize " << c.value;
}

class AppMinimize : public AppE2E, public ::testing::WithParamInterface<MinimizeCase> {};

TEST_P(AppMinimize, FollowsTrayOnMinimize)
{
    writeConfig({{u"TrayOnMinimize"_s, QString::fromUtf8(GetParam().value)}});
    launch();
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();

    ASSERT_TRUE(xdo({u"windowminimize"_s, u"--sync"_s, QString::number(window)}));
    if (GetParam().toTray) {
        EXPECT_TRUE(waitUntil([&] { return !m_desktop->isViewable(window); }, kQuickMs)) << context();
        const XWindow icon = waitForViewable(WindowKind::TrayIcon);
        ASSERT_NE(icon, 0u) << context();
        // Back from the tray the window is restored, not minimized.
        ASSERT_TRUE(clickAt(m_desktop->geometry(icon).center(), 1, 2));
        EXPECT_TRUE(waitUntil(
            [&] { return m_desktop->isViewable(window) && m_desktop->wmState(window) == kWmStateNormal; }, kQuickMs))
            << context();
    } else {
        EXPECT_TRUE(waitUntil(
            [&] {
                return m_desktop->wmState(window) == kWmStateIconic ||
                       m_desktop->netWmState(window).contains(u"_NET_WM_STATE_HIDDEN"_s);
            },
            kQuickMs))
            << context();
        EXPECT_TRUE(holds([&] { return !viewable(WindowKind::TrayIcon).has_value(); }, kHoldMs)) << context();
    }
    EXPECT_TRUE(m_app->isRunning());
}

INSTANTIATE_TEST_SUITE_P(Values, AppMinimize,
                         ::testing::Values(MinimizeCase{"false", false}, MinimizeCase{"true", true}),
                         [](const auto& p) { return std::string("value_") + p.param.value; });

// ----------------------------------------------------------------------------------------
// Recording, and the end a logout asks for

// A logout or shutdown sends SIGTERM: the program ends as File › Exit ends it, and the song it
// was recording is kept among the pieces, not left as a hidden temporary file.
TEST_F(AppE2E, ARecordingSurvivesTheEndALogoutAsksFor)
{
    const QString folder = QDir(m_dir.path()).filePath(u"recordings"_s);
    writeConfig({{u"AutoPlayOnStart"_s, u"false"_s}, {u"RecordingFolder"_s, folder}});
    launch({m_station->url(u"/songs.mp3?every=4"_s)});
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(waitUntil([&] { return mainTitle().startsWith(kPlayingPrefix); }, kOnePeriodMs)) << context();
    // Recording › Begin Recording: the fifth title of the menu bar, its first item.
    ASSERT_TRUE(click(window, kFileMenuTitle));
    ASSERT_NE(waitForViewable(WindowKind::PopupMenu), 0u) << context();
    for (int i = 0; i < 4; ++i) {
        ASSERT_TRUE(key(u"Right"_s));
    }
    ASSERT_TRUE(key(u"Return"_s));
    const QDir whole(folder);
    ASSERT_TRUE(waitUntil([&] { return !whole.entryList({u"*.mp3"_s}, QDir::Files).isEmpty(); }, kTwoPeriodsMs))
        << context();

    // The song after it is on its way: a second and a half of a four-second song, more than a
    // piece too short to keep (the recorder writes in blocks, so the file does not show it).
    constexpr int kWellBegunMs = 1500;
    QThread::msleep(kWellBegunMs);

    ASSERT_EQ(::kill(static_cast<pid_t>(pid()), SIGTERM), 0);
    ASSERT_TRUE(m_app->waitForExit(kQuickMs)) << context();
    EXPECT_TRUE(m_app->exitedCleanly()) << context();
    const QDir pieces(QDir(folder).filePath(u"incomplete"_s));
    EXPECT_TRUE(pieces.entryList({u".*.part"_s}, QDir::Files | QDir::Hidden).isEmpty())
        << pieces.entryList(QDir::Files | QDir::Hidden).join(u", "_s).toStdString();
    // The first piece and the one the end cut.
    EXPECT_GE(pieces.entryList({u"*.mp3"_s}, QDir::Files).size(), 2)
        << pieces.entryList(QDir::Files | QDir::Hidden).join(u", "_s).toStdString() << " | "
        << whole.entryList(QDir::Files | QDir::Hidden).join(u", "_s).toStdString();
}
