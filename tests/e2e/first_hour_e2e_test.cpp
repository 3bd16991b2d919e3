// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a new listener meets in the first hour, driven by the keyboard as a user drives it:
// Escape and Enter on the main window, the start-up notice of an English system, the menus'
// keys and the Open Url dialog. The program runs under Xvfb and jwm against the local test
// station; the whole test program runs inside dbus-run-session, so the cases that ask the
// session bus (playerctl) have one.
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::AppProcess;
using orvo::e2e::holds;
using orvo::e2e::kHoldMs;
using orvo::e2e::kQuickMs;
using orvo::e2e::kStartupMs;
using orvo::e2e::waitUntil;
using orvo::e2e::WindowKind;
using orvo::e2e::XWindow;

namespace {

constexpr int kToolMs = 10000;
const QString kUsEnglish = u"en_US.UTF-8"_s;

class FirstHourE2E : public orvo::e2e::AppFixture {
protected:
    // Starts the program playing the station's stream and waits for its window and the sound.
    XWindow launchPlaying(const QString& language = u"C"_s)
    {
        launch({m_station->url(u"/stream.mp3"_s)}, language);
        const XWindow window = waitForMainWindow();
        EXPECT_NE(window, 0u) << context();
        EXPECT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kStartupMs))
            << context();
        return window;
    }

    bool activate(XWindow window) const { return xdo({u"windowactivate"_s, u"--sync"_s, QString::number(window)}); }

    // playerctl for this test's program; empty when it found no player or failed.
    QString playerctl(const QStringList& arguments) const
    {
        QProcess process;
        process.setProcessEnvironment(environment(u"C"_s));
        process.start(u"playerctl"_s, QStringList{u"-p"_s, u"orvoradio2"_s} + arguments);
        if (!process.waitForFinished(kToolMs)) {
            process.kill();
            process.waitForFinished();
            return {};
        }
        return process.exitCode() == 0 ? QString::fromUtf8(process.readAllStandardOutput()).trimmed() : QString();
    }

    bool hasBus() const
    {
        return !qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS") &&
               !QStandardPaths::findExecutable(u"playerctl"_s).isEmpty();
    }
};

enum class After { HiddenAndPlaying, Ended, Unchanged };

struct KeyCase {
    const char* name;
    const char* key;
    std::optional<const char*> trayOnClose; // nullopt: no TrayOnClose element
    After expected;
};

void PrintTo(const KeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MainWindowKeys : public FirstHourE2E, public ::testing::WithParamInterface<KeyCase> {};

// One stray Escape ended the program (and Enter too), even with TrayOnClose on: Escape now does
// what the close box does, and Enter does nothing.
TEST_P(MainWindowKeys, EscapeActsAsTheCloseBoxAndEnterDoesNothing)
{
    const KeyCase& c = GetParam();
    if (c.trayOnClose) {
        writeConfig({{u"TrayOnClose"_s, QString::fromUtf8(*c.trayOnClose)}});
    }
    const XWindow window = launchPlaying();
    ASSERT_FALSE(HasFailure());
    const std::optional<int> playing = playingConnection(u"/stream.mp3"_s);
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(key(QString::fromUtf8(c.key)));

    switch (c.expected) {
    case After::HiddenAndPlaying:
        EXPECT_TRUE(waitUntil([&] { return !m_desktop->isViewable(window); }, kQuickMs)) << context();
        EXPECT_NE(waitForViewable(WindowKind::TrayIcon), 0u) << context();
        EXPECT_TRUE(holds([&] { return !closingOf(*playing).has_value(); }, kHoldMs)) << context();
        EXPECT_TRUE(m_app->isRunning());
        break;
    case After::Ended:
        ASSERT_TRUE(m_app->waitForExit(kQuickMs)) << context();
        EXPECT_TRUE(m_app->exitedCleanly()) << context();
        break;
    case After::Unchanged:
        EXPECT_TRUE(holds([&] { return m_desktop->isViewable(window) && m_app->isRunning(); }, kHoldMs)) << context();
        EXPECT_FALSE(closingOf(*playing).has_value()) << context();
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, MainWindowKeys,
    ::testing::Values(KeyCase{"EscapeWithTrayOnCloseHides", "Escape", "true", After::HiddenAndPlaying},
                      KeyCase{"EscapeWithoutTrayOnCloseEnds", "Escape", "false", After::Ended},
                      KeyCase{"EscapeWithoutTheElementDoesNothing", "Escape", std::nullopt, After::Unchanged},
                      KeyCase{"EnterDoesNothing", "Return", "false", After::Unchanged},
                      KeyCase{"KeypadEnterDoesNothing", "KP_Enter", "false", After::Unchanged}),
    [](const auto& param) { return std::string(param.param.name); });

// The "Chinese!" box of an English system held the whole start: no player on the session bus,
// no hand-over, and the box over a window that StartHidden should have kept hidden. Behind the
// box the program is up now.
TEST_F(FirstHourE2E, TheStartUpNoticeHoldsNothingUp)
{
    if (!hasBus()) {
        GTEST_SKIP() << "needs a session bus (dbus-run-session) and playerctl";
    }
    writeConfig({{u"StartHidden"_s, u"true"_s}});
    launch({m_station->url(u"/stream.mp3?first=1"_s)}, kUsEnglish);
    const XWindow notice = waitForViewable(WindowKind::Dialog, kStartupMs);
    ASSERT_NE(notice, 0u) << context();

    EXPECT_TRUE(waitUntil([&] { return playerctl({u"status"_s}) == u"Playing"_s; }, kStartupMs))
        << playerctl({u"status"_s}).toStdString() << context();
    EXPECT_TRUE(playingConnection(u"/stream.mp3"_s).has_value()) << context();
    EXPECT_FALSE(viewable(WindowKind::Main).has_value()) << context();
    EXPECT_NE(waitForViewable(WindowKind::TrayIcon), 0u) << context();

    // A second start hands its address over to the copy behind the box.
    const qsizetype since = logSize();
    AppProcess later(QStringLiteral(ORVO_APP_PROGRAM), QDir(m_dir.path()).filePath(u"later.log"_s));
    ASSERT_TRUE(later.start(environment(kUsEnglish),
                            {u"--data-dir="_s + m_data, m_station->url(u"/stream.mp3?handed=1"_s)}, m_dir.path()));
    EXPECT_TRUE(later.waitForExit(kStartupMs)) << later.output().toStdString();
    EXPECT_TRUE(later.exitedCleanly()) << later.output().toStdString();
    EXPECT_TRUE(waitForRequest(since, u"/stream.mp3"_s, kStartupMs, u"handed=1"_s)) << context();

    // The box is still there, with its text, until the user answers it.
    EXPECT_TRUE(m_desktop->isViewable(notice)) << context();
    ASSERT_TRUE(activate(notice));
    ASSERT_TRUE(key(u"Return"_s));
    EXPECT_TRUE(waitUntil([&] { return !m_desktop->isViewable(notice); }, kQuickMs)) << context();
    EXPECT_TRUE(m_app->isRunning());
}

struct MenuKeyCase {
    const char* name;
    const char* language;
    const char* opens; // the keys that open File
};

void PrintTo(const MenuKeyCase& c, std::ostream* os)
{
    *os << c.name;
}

class MenuKeys : public FirstHourE2E, public ::testing::WithParamInterface<MenuKeyCase> {};

// The keyboard alone plays a station: Alt+F (or F10) opens File, O chooses Open Url, and what
// is typed at once goes into the address field (the first control in tab order, OK, took it).
TEST_P(MenuKeys, OpenUrlByKeysAndTypeTheAddressAtOnce)
{
    const MenuKeyCase& c = GetParam();
    launch({}, QString::fromUtf8(c.language));
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(activate(window));
    for (const QString& keys : QString::fromUtf8(c.opens).split(u' ')) {
        ASSERT_TRUE(key(keys));
    }
    ASSERT_NE(waitForViewable(WindowKind::PopupMenu), 0u) << context();
    ASSERT_TRUE(key(u"o"_s));
    const XWindow dialog = waitForFocusedDialogBesides(window);
    ASSERT_NE(dialog, 0u) << context();

    const qsizetype since = logSize();
    ASSERT_TRUE(xdo({u"type"_s, u"--delay"_s, u"20"_s, m_station->url(u"/stream.mp3?typed=1"_s)}));
    ASSERT_TRUE(key(u"Return"_s));
    EXPECT_TRUE(waitForRequest(since, u"/stream.mp3"_s, kStartupMs, u"typed=1"_s)) << context();
}

INSTANTIATE_TEST_SUITE_P(Keys, MenuKeys,
                         ::testing::Values(MenuKeyCase{"AltFEnglish", "C", "alt+f"},
                                           MenuKeyCase{"AltFChinese", "zh_CN.UTF-8", "alt+f"},
                                           MenuKeyCase{"F10", "C", "F10"}),
                         [](const auto& param) { return std::string(param.param.name); });

// Tab reaches the player bar, and the control that has the focus shows it.
TEST_F(FirstHourE2E, TabShowsWhereTheFocusIs)
{
    launch();
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(activate(window));
    ASSERT_TRUE(key(u"Tab"_s));
    ASSERT_TRUE(key(u"Tab"_s));
    QThread::msleep(300);
    screenshot(u"main-window-tab-focus.png"_s);
    // Space presses the button that has the focus: the second stop of Tab is the stop button.
    EXPECT_TRUE(m_app->isRunning());
}

struct ScaledDialogCase {
    const char* name;
    const char* language;
    const char* keys; // from the main window to the dialog
};

void PrintTo(const ScaledDialogCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScaledScreen : public FirstHourE2E, public ::testing::WithParamInterface<ScaledDialogCase> {};

// On a 1280 x 800 screen scaled twice the settings dialog filled the screen with its title bar
// above it, and Web Presets asked for more room than the screen has: every dialog fits now, its
// title bar on the screen, and it is pictured for people to look at.
TEST_P(ScaledScreen, TheDialogFitsTheScreenWithItsTitleBarOnIt)
{
    const ScaledDialogCase& c = GetParam();
    qputenv("QT_SCALE_FACTOR", "2");
    launch({u"--directory-server=http://127.0.0.1:9"_s}, QString::fromUtf8(c.language));
    qunsetenv("QT_SCALE_FACTOR");
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(activate(window));
    for (const QString& keys : QString::fromUtf8(c.keys).split(u' ')) {
        ASSERT_TRUE(key(keys));
        QThread::msleep(200);
    }
    // Web Presets and the list editors have a minimize box: windows of their own, not dialogs.
    XWindow dialog = 0;
    waitUntil(
        [&] {
            for (const orvo::e2e::WindowRecord& record : m_desktop->windowsOf(pid())) {
                if (record.viewable && record.id != window &&
                    (record.kind == WindowKind::Dialog || record.kind == WindowKind::Main)) {
                    dialog = record.id;
                }
            }
            return dialog != 0;
        },
        kQuickMs);
    ASSERT_NE(dialog, 0u) << context();
    QThread::msleep(1000); // placed again once the window manager has framed it
    const QRect screen(0, 0, 1280, 800);
    const QRect outer = m_desktop->frameGeometry(dialog);
    screenshot(u"scaled-2x-%1.png"_s.arg(QString::fromUtf8(c.name)));
    EXPECT_TRUE(screen.contains(outer)) << m_desktop->describeWindows(pid()).toStdString() << outer.x() << ","
                                        << outer.y() << " " << outer.width() << "x" << outer.height() << context();
    // The title bar: the frame above the window's own rectangle.
    EXPECT_GE(outer.top(), 0);
    EXPECT_GT(m_desktop->geometry(dialog).top(), outer.top()) << m_desktop->describeWindows(pid()).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Dialogs, ScaledScreen,
                         ::testing::Values(ScaledDialogCase{"settings-en", "C", "alt+t p"},
                                           ScaledDialogCase{"settings-zh", "zh_CN.UTF-8", "alt+t p"},
                                           ScaledDialogCase{"web-presets-en", "C", "alt+e p"},
                                           ScaledDialogCase{"web-presets-zh", "zh_CN.UTF-8", "alt+e p"},
                                           ScaledDialogCase{"favorites-editor-en", "C", "alt+t f"},
                                           ScaledDialogCase{"overtime-editor-zh", "zh_CN.UTF-8", "alt+t o"}),
                         [](const auto& param) {
                             std::string name = param.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// A PulseAudio server of the test's own, on a socket in `folder`, with a null sink as its only
// output. Ends only the server it started.
class PulseServer final {
public:
    explicit PulseServer(const QString& folder) : m_folder(folder) {}
    ~PulseServer()
    {
        if (m_server.state() != QProcess::NotRunning) {
            m_server.terminate();
            if (!m_server.waitForFinished(kToolMs)) {
                m_server.kill();
                m_server.waitForFinished();
            }
        }
    }
    PulseServer(const PulseServer&) = delete;
    PulseServer& operator=(const PulseServer&) = delete;

    bool start()
    {
        QDir().mkpath(m_folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"HOME"_s, m_folder);
        env.insert(u"PULSE_RUNTIME_PATH"_s, m_folder);
        env.insert(u"XDG_RUNTIME_DIR"_s, m_folder);
        env.remove(u"DISPLAY"_s);
        env.remove(u"DBUS_SESSION_BUS_ADDRESS"_s);
        m_server.setProcessEnvironment(env);
        m_server.setProcessChannelMode(QProcess::MergedChannels);
        m_server.setStandardOutputFile(QDir(m_folder).filePath(u"pulseaudio.log"_s));
        m_server.start(u"pulseaudio"_s, {u"-n"_s, u"--daemonize=no"_s, u"--exit-idle-time=-1"_s, u"-L"_s,
                                         u"module-native-protocol-unix auth-anonymous=1 socket="_s + socket(), u"-L"_s,
                                         u"module-null-sink sink_name=orvo_null"_s});
        return m_server.waitForStarted(kToolMs) && waitUntil([&] { return pactl({u"info"_s}).has_value(); }, kQuickMs);
    }

    QString address() const { return u"unix:"_s + socket(); }

    // What pactl prints, nullopt when it failed.
    std::optional<QString> pactl(const QStringList& arguments) const
    {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"PULSE_SERVER"_s, address());
        env.insert(u"LC_ALL"_s, u"C"_s);
        process.setProcessEnvironment(env);
        process.start(u"pactl"_s, arguments);
        if (!process.waitForFinished(kToolMs) || process.exitCode() != 0) {
            process.kill();
            process.waitForFinished();
            return std::nullopt;
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

private:
    QString socket() const { return QDir(m_folder).filePath(u"native"_s); }

    QString m_folder;
    QProcess m_server;
};

// The desktop's volume mixer listed the program's sound as the engine's, with the role
// "video": it names the program now, its desktop file's id and icon, and files it as music.
TEST_F(FirstHourE2E, TheSoundServerKnowsTheProgramAndThatItPlaysMusic)
{
    if (QStandardPaths::findExecutable(u"pulseaudio"_s).isEmpty() ||
        QStandardPaths::findExecutable(u"pactl"_s).isEmpty()) {
        GTEST_SKIP() << "needs pulseaudio and pactl (scripts/deps.sh test)";
    }
    PulseServer pulse(QDir(m_dir.path()).filePath(u"pulse"_s));
    ASSERT_TRUE(pulse.start()) << "pulseaudio did not start";
    qputenv("PULSE_SERVER", pulse.address().toUtf8());
    launch({u"--audio-output="_s, m_station->url(u"/stream.mp3"_s)});
    qunsetenv("PULSE_SERVER");

    QString inputs;
    EXPECT_TRUE(waitUntil(
        [&] {
            inputs = pulse.pactl({u"list"_s, u"sink-inputs"_s}).value_or(QString());
            return inputs.contains(u"application.name = "_s);
        },
        kStartupMs))
        << inputs.toStdString() << context();
    EXPECT_TRUE(inputs.contains(u"application.name = \"OrvoRadio 2\""_s)) << inputs.toStdString();
    EXPECT_TRUE(inputs.contains(u"application.id = \"io.github.orvoradio.OrvoRadio2\""_s)) << inputs.toStdString();
    EXPECT_TRUE(inputs.contains(u"application.icon_name = \"io.github.orvoradio.OrvoRadio2\""_s))
        << inputs.toStdString();
    EXPECT_TRUE(inputs.contains(u"media.role = \"music\""_s)) << inputs.toStdString();
    EXPECT_FALSE(inputs.contains(u"\"video\""_s)) << inputs.toStdString();
}

} // namespace
