// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The real program under a private X server with a window manager and a tray, playing from the
// local test station. Each test reads what a user would see or hear: the window title, the
// window's state on the desktop, the tray, and what the station was asked for.
#include "e2e/support/app_process.h"
#include "e2e/support/test_station.h"
#include "e2e/support/wav_level.h"
#include "e2e/support/x_desktop.h"
#include "e2e/support/xvfb_session.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::AppProcess;
using orvo::e2e::StationLogEntry;
using orvo::e2e::TestStation;
using orvo::e2e::WindowKind;
using orvo::e2e::XDesktop;
using orvo::e2e::XvfbSession;
using orvo::e2e::XWindow;

namespace {

// Deadlines only bound a hung test; nothing here measures time. The program checks its player
// every 7 s, so "within one period" allows a period plus generous slack.
constexpr int kStartupMs = 20000;
constexpr int kOnePeriodMs = 15000;
constexpr int kTwoPeriodsMs = 25000;
constexpr int kQuickMs = 10000;
constexpr int kPollMs = 50;
// How long a state must hold to count as kept (a window staying hidden, a stream staying open).
constexpr int kHoldMs = 2500;

constexpr int kBadAccess = 10;
constexpr std::uint32_t kKeysymS = 's';
constexpr std::uint32_t kOpacity234 = 0xEAEAEAEA;
constexpr int kWmStateNormal = 1;
constexpr int kWmStateIconic = 3;
constexpr QSize kTopmostOuterSize{389, 97};

const QString kStationTitle = u"Test Tone"_s;
const QString kPlayingPrefix = u"Playing: "_s;
const QString kApplicationName = u"OrvoRadio2"_s;

// Where the player bar's controls sit: the menu bar runs along the top of the client area and
// the bar is centred in the rest. Buttons are 24 pixels square, 2 apart, from x = 2: play,
// stop, mute. The menu bar's height depends on the font; a guess within the button's half
// height is enough.
constexpr int kMenuBarHeightGuess = 20;
constexpr int kStopButtonX = 40;
// "File" is the first title of the menu bar.
constexpr QPoint kFileMenuTitle{14, 9};

bool waitUntil(const std::function<bool()>& condition, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return true;
}

// True when `condition` holds throughout `ms`.
bool holds(const std::function<bool()>& condition, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (!condition()) {
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return condition();
}

QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

bool toolsPresent()
{
    for (const QString& tool : {u"Xvfb"_s, u"jwm"_s, u"xdotool"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            return false;
        }
    }
    return true;
}

class AppE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!toolsPresent()) {
            GTEST_SKIP() << "Xvfb, jwm or xdotool not installed";
        }
        ASSERT_TRUE(m_dir.isValid());
        const QDir dir(m_dir.path());
        ASSERT_TRUE(dir.mkpath(u"data"_s) && dir.mkpath(u"home"_s) && dir.mkpath(u"runtime"_s));
        QFile::setPermissions(dir.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_data = dir.filePath(u"data"_s);

        ASSERT_TRUE(m_session.start()) << m_session.errorString().toStdString();
        m_desktop = std::make_unique<XDesktop>(m_session.display());
        ASSERT_TRUE(m_desktop->isConnected());
        m_station = std::make_unique<TestStation>(m_dir.path());
        ASSERT_TRUE(m_station->start()) << m_station->errorString().toStdString();

        // The program seeds missing files from its defaults, which name stations on the
        // internet: every test brings its own.
        writeConfig({});
        writeFile(u"Favorites.xml"_s, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                      "<OrvoRadio version=\"Orvo Radio Favorites 2.0\">\n</OrvoRadio>\n"_s);
        writePlaylist({});
    }

    void TearDown() override
    {
        if (m_app != nullptr) {
            m_app->stop();
        }
        if (m_station != nullptr) {
            m_station->stop();
        }
        m_session.stop();
    }

    void writeFile(const QString& name, const QString& text)
    {
        QFile file(QDir(m_data).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    }

    // The General group of Config.xml, one element per pair, in this order.
    void writeConfig(const QList<std::pair<QString, QString>>& general)
    {
        QString text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio>\n    <General>\n"_s;
        for (const auto& [key, value] : general) {
            text += u"        <%1>%2</%1>\n"_s.arg(key, xmlEscaped(value));
        }
        text += u"    </General>\n</OrvoRadio>\n"_s;
        writeFile(u"Config.xml"_s, text);
    }

    void writePlaylist(const QStringList& addresses)
    {
        QString text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio>\n<Playlist1>\n"_s;
        int number = 0;
        for (const QString& address : addresses) {
            ++number;
            text += u"<Station Name=\"Entry %1\" Icon=\"\" Detail=\"\">%2</Station>\n"_s.arg(number).arg(
                xmlEscaped(address));
        }
        text += u"</Playlist1>\n</OrvoRadio>\n"_s;
        writeFile(u"Playlist.xml"_s, text);
    }

    QProcessEnvironment environment(const QString& language) const
    {
        QProcessEnvironment env = m_session.environment();
        // The language follows the locale variables; only LANG is set here.
        for (const QString& name : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANGUAGE"_s, u"QT_QPA_PLATFORM"_s}) {
            env.remove(name);
        }
        env.insert(u"LANG"_s, language);
        env.insert(u"HOME"_s, QDir(m_dir.path()).filePath(u"home"_s));
        env.insert(u"XDG_RUNTIME_DIR"_s, QDir(m_dir.path()).filePath(u"runtime"_s));
        env.insert(u"NO_AT_BRIDGE"_s, u"1"_s);
        return env;
    }

    // Starts the program with this test's data folder; `arguments` come after it.
    void launch(const QStringList& arguments = {}, const QString& language = u"C"_s)
    {
        QStringList all{u"--data-dir="_s + m_data};
        const bool audioGiven = std::any_of(arguments.begin(), arguments.end(),
                                            [](const QString& a) { return a.startsWith(u"--audio-output"_s); });
        if (!audioGiven) {
            all.append(u"--audio-output=null"_s);
        }
        all += arguments;
        m_app = std::make_unique<AppProcess>(QStringLiteral(ORVO_APP_PROGRAM),
                                             QDir(m_dir.path()).filePath(u"orvoradio2.log"_s));
        ASSERT_TRUE(m_app->start(environment(language), all)) << m_app->errorString().toStdString();
    }

    qint64 pid() const { return m_app->pid(); }

    std::optional<XWindow> viewable(WindowKind kind) const { return m_desktop->viewableWindow(pid(), kind); }

    // Waits for the main window to be shown; 0 when it is not.
    XWindow waitForMainWindow(int timeoutMs = kStartupMs) const
    {
        std::optional<XWindow> window;
        waitUntil(
            [&] {
                window = viewable(WindowKind::Main);
                return window.has_value();
            },
            timeoutMs);
        return window.value_or(0);
    }

    XWindow waitForViewable(WindowKind kind, int timeoutMs = kQuickMs) const
    {
        std::optional<XWindow> window;
        waitUntil(
            [&] {
                window = viewable(kind);
                return window.has_value();
            },
            timeoutMs);
        return window.value_or(0);
    }

    QString mainTitle() const
    {
        const std::optional<XWindow> window = m_desktop->mainWindow(pid());
        return window ? m_desktop->title(*window) : QString();
    }

    bool waitForTitle(const QString& title, int timeoutMs = kOnePeriodMs) const
    {
        return waitUntil([&] { return mainTitle() == title; }, timeoutMs);
    }

    // The program's display for xdotool.
    bool xdo(const QStringList& arguments) const { return orvo::e2e::xdotool(m_session.environment(), arguments); }

    bool key(const QString& keys) const { return xdo({u"key"_s, keys}); }

    // Clicks at `pos` in the client area of `window` (button 1 left, 3 right).
    bool click(XWindow window, QPoint pos, int button = 1, int repeat = 1) const
    {
        const QPoint at = m_desktop->geometry(window).topLeft() + pos;
        return clickAt(at, button, repeat);
    }

    bool clickAt(QPoint screen, int button = 1, int repeat = 1) const
    {
        return xdo({u"mousemove"_s, u"--sync"_s, QString::number(screen.x()), QString::number(screen.y())}) &&
               xdo({u"click"_s, u"--repeat"_s, QString::number(repeat), u"--delay"_s, u"120"_s,
                    QString::number(button)});
    }

    // File > Open Url, by the mouse on the menu bar and the keyboard in the menu: the first
    // item of File. Gives the dialog, 0 when none came up.
    XWindow openUrlDialog(XWindow mainWindow) const
    {
        if (!click(mainWindow, kFileMenuTitle) || waitForViewable(WindowKind::PopupMenu) == 0) {
            return 0;
        }
        if (!key(u"Down"_s) || !key(u"Return"_s)) {
            return 0;
        }
        return waitForViewable(WindowKind::Dialog);
    }

    // Gives the edit box of the Open URL dialog the focus: the dialog starts with it on OK.
    // The edit fills the right part of the dialog's upper half in every language.
    bool focusUrlEdit(XWindow dialog) const
    {
        const QRect area = m_desktop->geometry(dialog);
        return click(dialog, QPoint(area.width() * 6 / 10, area.height() / 4));
    }

    void screenshot(const QString& name) const
    {
        const QString folder = QStringLiteral(ORVO_E2E_SCREENSHOT_DIR);
        QDir().mkpath(folder);
        QProcess process;
        process.setProcessEnvironment(m_session.environment());
        process.start(u"import"_s, {u"-window"_s, u"root"_s, QDir(folder).filePath(name)});
        if (!process.waitForFinished(kQuickMs)) {
            process.kill();
        }
    }

    // --- the station's side ---

    qsizetype logSize() const { return m_station->log().size(); }

    QList<StationLogEntry> requestsSince(qsizetype index, const QString& path) const
    {
        QList<StationLogEntry> found;
        const QList<StationLogEntry> log = m_station->log();
        for (qsizetype i = index; i < log.size(); ++i) {
            if (log.at(i).event == u"request"_s && log.at(i).path == path) {
                found.append(log.at(i));
            }
        }
        return found;
    }

    bool waitForRequest(qsizetype since, const QString& path, int timeoutMs,
                        const std::optional<QString>& query = std::nullopt) const
    {
        return waitUntil(
            [&] {
                const QList<StationLogEntry> requests = requestsSince(since, path);
                return std::any_of(requests.begin(), requests.end(),
                                   [&](const StationLogEntry& e) { return !query || e.query == *query; });
            },
            timeoutMs);
    }

    // The open connection that plays `path` (the one that asked for titles), if any.
    std::optional<int> playingConnection(const QString& path) const
    {
        std::optional<int> id;
        for (const StationLogEntry& entry : m_station->log()) {
            if (entry.path != path) {
                continue;
            }
            if (entry.event == u"request"_s && entry.icy) {
                id = entry.id;
            } else if (entry.event == u"closed"_s && id == entry.id) {
                id.reset();
            }
        }
        return id;
    }

    std::optional<StationLogEntry> closingOf(int id) const
    {
        for (const StationLogEntry& entry : m_station->log()) {
            if (entry.event == u"closed"_s && entry.id == id) {
                return entry;
            }
        }
        return std::nullopt;
    }

    // What to print when a check fails: the program's output, the station's last lines and
    // the program's windows.
    std::string context() const
    {
        QString text = u"\n--- program output ---\n"_s + (m_app ? m_app->output() : QString());
        text += u"--- station log (last lines) ---\n"_s;
        const QList<StationLogEntry> log = m_station ? m_station->log() : QList<StationLogEntry>{};
        for (qsizetype i = std::max<qsizetype>(0, log.size() - 16); i < log.size(); ++i) {
            const StationLogEntry& e = log.at(i);
            text += u"%1 #%2 %3?%4 icy=%5 %6\n"_s.arg(e.event)
                        .arg(e.id)
                        .arg(e.path, e.query)
                        .arg(e.icy ? 1 : 0)
                        .arg(e.reason);
        }
        if (m_app) {
            text += u"--- windows ---\n"_s;
            for (const auto& record : m_desktop->windowsOf(pid())) {
                const std::optional<int> wmState = m_desktop->wmState(record.id);
                text += u"0x%1 kind=%2 viewable=%3 WM_STATE=%4 [%5] title=\"%6\"\n"_s.arg(record.id, 0, 16)
                            .arg(static_cast<int>(record.kind))
                            .arg(record.viewable ? 1 : 0)
                            .arg(wmState ? QString::number(*wmState) : u"none"_s)
                            .arg(m_desktop->netWmState(record.id).join(u' '))
                            .arg(m_desktop->title(record.id));
            }
        }
        return text.toStdString();
    }

    QTemporaryDir m_dir;
    QString m_data;
    XvfbSession m_session;
    std::unique_ptr<XDesktop> m_desktop;
    std::unique_ptr<TestStation> m_station;
    std::unique_ptr<AppProcess> m_app;
};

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
    EXPECT_TRUE(waitForTitle(kPlayingPrefix + kStationTitle)) << mainTitle().toStdString() << context();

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
}

INSTANTIATE_TEST_SUITE_P(Formats, AppPlaylistAddress,
                         ::testing::Values("/list.pls", "/list.m3u", "/list.asx", "/list.xspf"),
                         [](const auto& p) { return std::string(p.param).substr(6); });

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

// The locale decides the title and whether a message box greets the user first; the window
// itself waits until that box is answered. Leaves a picture of each for a look by eye.
TEST_P(AppLanguage, TitleAndGreetingFollowTheLocale)
{
    const LanguageCase& c = GetParam();
    launch({}, QString::fromUtf8(c.lang));
    if (c.askFirst) {
        const XWindow box = waitForViewable(WindowKind::Dialog, kStartupMs);
        ASSERT_NE(box, 0u) << context();
        EXPECT_EQ(m_desktop->title(box), kApplicationName);
        EXPECT_FALSE(viewable(WindowKind::Main).has_value()) << "the window showed before the box was answered";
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
    EXPECT_TRUE(waitForTitle(kPlayingPrefix + u"Typed In"_s)) << mainTitle().toStdString() << context();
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

    // File, then the next menu (Favorites) with the keyboard; its first item is the add command.
    ASSERT_TRUE(click(window, kFileMenuTitle) && waitForViewable(WindowKind::PopupMenu) != 0) << context();
    ASSERT_TRUE(key(u"Right"_s) && key(u"Return"_s));
    XWindow dialog = waitForViewable(WindowKind::Dialog, 2000);
    if (dialog == 0) { // the menu opened with no item active
        ASSERT_TRUE(key(u"Down"_s) && key(u"Return"_s));
        dialog = waitForViewable(WindowKind::Dialog);
    }
    ASSERT_NE(dialog, 0u) << context();
    ASSERT_TRUE(key(u"Return"_s)); // OK has the focus: the hint stays as the name
    // The added station's title comes in a message box of its own, over the add dialog.
    XWindow box = 0;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (const auto& record : m_desktop->windowsOf(pid())) {
                if (record.kind == WindowKind::Dialog && record.viewable && record.id != dialog) {
                    box = record.id;
                }
            }
            return box != 0 && m_desktop->netWmState(box).contains(u"_NET_WM_STATE_FOCUSED"_s);
        },
        kQuickMs))
        << context();
    ASSERT_TRUE(key(u"Return"_s));

    QFile file(QDir(m_data).filePath(u"Favorites.xml"_s));
    ASSERT_TRUE(waitUntil([&] { return file.open(QIODevice::ReadOnly) && file.readAll().contains("fav=1"); }, kQuickMs))
        << context();
    file.close();

    // The favorite is the last item of the Favorites menu now: Up from the top wraps to it.
    ASSERT_TRUE(waitUntil([&] { return !viewable(WindowKind::Dialog).has_value(); }, kQuickMs)) << context();
    const qsizetype before = logSize();
    // The pointer still rests on File, and xdotool waits forever for a move to where it is.
    ASSERT_TRUE(xdo({u"mousemove"_s, u"0"_s, u"0"_s}));
    ASSERT_TRUE(click(window, kFileMenuTitle) && waitForViewable(WindowKind::PopupMenu) != 0) << context();
    ASSERT_TRUE(key(u"Right"_s) && key(u"Up"_s) && key(u"Return"_s));
    EXPECT_TRUE(waitForRequest(before, u"/stream.mp3"_s, kQuickMs, u"fav=1"_s)) << context();
}

// ----------------------------------------------------------------------------------------
// Keeping the station going

// The player bar's own stop button stops the stream, but only until the next check.
TEST_F(AppE2E, PlayerBarStopLastsUntilTheNextReconnect)
{
    launch({m_station->url(u"/stream.mp3"_s)});
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(waitForTitle(kPlayingPrefix + kStationTitle)) << mainTitle().toStdString() << context();
    const std::optional<int> playing = playingConnection(u"/stream.mp3"_s);
    ASSERT_TRUE(playing.has_value()) << context();

    const int clientHeight = m_desktop->geometry(window).height();
    const qsizetype before = logSize();
    ASSERT_TRUE(click(window, QPoint(kStopButtonX, (clientHeight + kMenuBarHeightGuess) / 2)));

    EXPECT_TRUE(waitUntil([&] { return closingOf(*playing).has_value(); }, kQuickMs)) << context();
    EXPECT_TRUE(waitForRequest(before, u"/stream.mp3"_s, kOnePeriodMs)) << context();
    EXPECT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kQuickMs)) << context();
}

// An outage of the station: once it is back, the next check finds it and playback resumes.
TEST_F(AppE2E, PlaybackResumesWhenTheStationComesBack)
{
    launch({m_station->url(u"/stream.mp3"_s)});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    ASSERT_TRUE(waitForTitle(kPlayingPrefix + kStationTitle)) << mainTitle().toStdString() << context();

    m_station->stop();
    // Long enough for the player to run dry and meet a refused connection or two.
    QThread::msleep(3000);
    ASSERT_TRUE(m_station->restart()) << m_station->errorString().toStdString();
    const qsizetype back = logSize();
    ASSERT_TRUE(m_station->setTitle(u"Back On Air"_s));

    EXPECT_TRUE(waitForRequest(back, u"/stream.mp3"_s, kOnePeriodMs)) << context();
    EXPECT_TRUE(waitForTitle(kPlayingPrefix + u"Back On Air"_s)) << mainTitle().toStdString() << context();
}

// A station that never answers never plays: every check opens it anew.
TEST_F(AppE2E, SilentStationIsOpenedAnewAtEveryCheck)
{
    launch({m_station->url(u"/silent"_s)});
    ASSERT_TRUE(waitForRequest(0, u"/silent"_s, kStartupMs)) << context();
    const qsizetype first = m_station->requestCount(u"/silent"_s);
    EXPECT_TRUE(waitUntil([&] { return m_station->requestCount(u"/silent"_s) >= first + 2; }, kTwoPeriodsMs))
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

    // Alt+S stops; the next check starts the station again.
    qsizetype before = logSize();
    ASSERT_TRUE(key(u"alt+s"_s));
    EXPECT_TRUE(waitUntil([&] { return closingOf(*playing).has_value(); }, kQuickMs)) << context();
    EXPECT_TRUE(waitForRequest(before, u"/stream.mp3"_s, kOnePeriodMs)) << context();
    ASSERT_TRUE(waitUntil(
        [&] {
            playing = playingConnection(u"/stream.mp3"_s);
            return playing.has_value();
        },
        kQuickMs))
        << context();

    // Alt+A after Alt+S plays again without waiting for the check.
    ASSERT_TRUE(key(u"alt+s"_s));
    ASSERT_TRUE(waitUntil([&] { return closingOf(*playing).has_value(); }, kQuickMs)) << context();
    before = logSize();
    ASSERT_TRUE(key(u"alt+a"_s));
    EXPECT_TRUE(waitForRequest(before, u"/stream.mp3"_s, kQuickMs)) << context();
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
    // Exit is the last item of the tray menu.
    const QRect area = m_desktop->geometry(menu);
    ASSERT_TRUE(clickAt(QPoint(area.center().x(), area.bottom() - 10)));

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
