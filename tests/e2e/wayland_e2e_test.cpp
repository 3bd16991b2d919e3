// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program as a native Wayland client under weston's headless compositor, against the local
// test station, on a private session bus that starts no services (dbus-run-session with
// tests/support/private-session-bus.conf): its window and a dialog, playing, the hotkeys through
// the desktop portal and the tray through a StatusNotifierItem host (stand-ins that answer as the
// documented interfaces do, tests/support/fake_*.py), the end. An X
// "server" that only listens stands by under DISPLAY: the program must never knock.
//
// The cases named RealPortal* need the desktop's own stack (xdg-desktop-portal with its KDE
// backend and kglobalaccel) and skip without it; CTest runs them as a test of their own.
#include "e2e/support/app_process.h"
#include "e2e/support/test_station.h"
#include "e2e/support/wait.h"
#include "e2e/support/weston_session.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QDBusVariant>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::AppProcess;
using orvo::e2e::holds;
using orvo::e2e::TestStation;
using orvo::e2e::waitUntil;
using orvo::e2e::WestonSession;

namespace {

constexpr int kStartupMs = 20000;
constexpr int kQuickMs = 10000;
constexpr int kHoldMs = 2500;
const QString kStream = u"/stream.mp3"_s;
const QString kNoHotkeys = u"no global hotkeys"_s;
// weston's panel, whose clock changes by itself.
constexpr int kPanelHeight = 32;

// Where two screenshots differ, below the panel: the windows that came.
QRect changedArea(const QImage& before, const QImage& after)
{
    if (before.size() != after.size()) {
        return {};
    }
    const QImage a = before.convertToFormat(QImage::Format_RGB32);
    const QImage b = after.convertToFormat(QImage::Format_RGB32);
    QRect area;
    for (int y = kPanelHeight; y < a.height(); ++y) {
        const auto* rowA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* rowB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        for (int x = 0; x < a.width(); ++x) {
            if (rowA[x] != rowB[x]) {
                area |= QRect(x, y, 1, 1);
            }
        }
    }
    return area;
}

// Listens where an X client would connect for display :N (Linux's abstract socket, which
// libxcb tries first) and counts who does.
class XKnockCounter {
public:
    XKnockCounter()
    {
        m_server.setSocketOptions(QLocalServer::AbstractNamespaceOption);
        for (int display = 4000 + static_cast<int>(QCoreApplication::applicationPid() % 1000); display < 6000;
             ++display) {
            if (m_server.listen(u"/tmp/.X11-unix/X%1"_s.arg(display))) {
                m_display = u":%1"_s.arg(display);
                break;
            }
        }
    }
    QString display() const { return m_display; }
    int knocks()
    {
        QCoreApplication::processEvents();
        while (m_server.hasPendingConnections()) {
            const std::unique_ptr<QLocalSocket> knock(m_server.nextPendingConnection());
            ++m_knocks;
        }
        return m_knocks;
    }

private:
    QLocalServer m_server;
    QString m_display;
    int m_knocks = 0;
};

class WaylandE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(u"weston"_s).isEmpty()) {
            GTEST_SKIP() << "weston is not installed";
        }
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "needs a private session bus (dbus-run-session)";
        }
        ASSERT_TRUE(m_dir.isValid());
        m_data = m_dir.filePath(u"data"_s);
        QDir().mkpath(m_data);
        QDir().mkpath(m_dir.filePath(u"home"_s));
        ASSERT_TRUE(m_weston.start()) << m_weston.errorString().toStdString();
        m_station = std::make_unique<TestStation>(m_dir.path());
        ASSERT_TRUE(m_station->start()) << m_station->errorString().toStdString();
    }

    void TearDown() override
    {
        if (m_app != nullptr) {
            m_app->stop();
        }
        for (auto& process : m_helpers) {
            process->terminate();
            if (!process->waitForFinished(kQuickMs)) {
                process->kill();
                process->waitForFinished(kQuickMs);
            }
        }
        m_helpers.clear();
    }

    void writeGeneral(const QString& children)
    {
        QFile file(QDir(m_data).filePath(u"Config.xml"_s));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write((u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio><General>"_s + children +
                    u"</General></OrvoRadio>\n"_s)
                       .toUtf8());
    }

    QProcessEnvironment environment(const QString& language) const
    {
        QProcessEnvironment env = m_weston.environment();
        for (const QString& name : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANGUAGE"_s}) {
            env.remove(name);
        }
        env.insert(u"LANG"_s, language);
        env.insert(u"HOME"_s, m_dir.filePath(u"home"_s));
        env.insert(u"NO_AT_BRIDGE"_s, u"1"_s);
        if (!m_knocks.display().isEmpty()) {
            env.insert(u"DISPLAY"_s, m_knocks.display());
        }
        return env;
    }

    void launch(const QString& language = u"C"_s)
    {
        m_app = std::make_unique<AppProcess>(QStringLiteral(ORVO_APP_PROGRAM), m_dir.filePath(u"orvoradio2.log"_s));
        ASSERT_TRUE(m_app->start(environment(language),
                                 {u"--data-dir="_s + m_data, u"--audio-output=null"_s, m_station->url(kStream)},
                                 m_dir.path()))
            << m_app->errorString().toStdString();
    }

    bool waitForPlaying() const
    {
        return waitUntil([&] { return m_station->playingConnection(kStream).has_value(); }, kStartupMs);
    }

    // Starts a stand-in of the desktop's (a Python script of tests/support); true once it is on
    // the bus.
    bool startStandIn(const QString& script, const QStringList& arguments)
    {
        auto process = std::make_unique<QProcess>();
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QStringLiteral(ORVO_DBUS_PYTHON), QStringList{script} + arguments);
        const bool ready = process->waitForReadyRead(kQuickMs) && process->readLine().trimmed() == "ready";
        m_helpers.push_back(std::move(process));
        return ready;
    }

    // The stand-in portal with `mode`; its log of calls is portal.jsonl.
    bool startFakePortal(const QString& mode)
    {
        return startStandIn(QStringLiteral(ORVO_FAKE_PORTAL),
                            {u"--log"_s, m_dir.filePath(u"portal.jsonl"_s), u"--mode"_s, mode});
    }

    QList<QJsonObject> portalCalls(const QString& name) const
    {
        QList<QJsonObject> calls;
        QFile file(m_dir.filePath(u"portal.jsonl"_s));
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd()) {
                const QJsonObject call = QJsonDocument::fromJson(file.readLine()).object();
                if (call.value(u"call"_s).toString() == name) {
                    calls.append(call);
                }
            }
        }
        return calls;
    }

    static void pressThroughFakePortal(const QString& shortcutId)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            u"org.freedesktop.portal.Desktop"_s, u"/org/orvo/FakePortal"_s, u"org.orvo.FakePortal"_s, u"Activate"_s);
        call << shortcutId;
        QDBusConnection::sessionBus().call(call);
    }

    static std::optional<double> mprisVolume()
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(u"org.mpris.MediaPlayer2.orvoradio2"_s, u"/org/mpris/MediaPlayer2"_s,
                                           u"org.freedesktop.DBus.Properties"_s, u"Get"_s);
        call << u"org.mpris.MediaPlayer2.Player"_s << u"Volume"_s;
        const QDBusReply<QDBusVariant> reply = QDBusConnection::sessionBus().call(call);
        if (!reply.isValid()) {
            return std::nullopt;
        }
        return reply.value().variant().toDouble();
    }

    // Ends the program as a desktop's media controls would (MPRIS Quit): it must return from
    // main with 0.
    void quitAndExpectCleanEnd()
    {
        QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(u"org.mpris.MediaPlayer2.orvoradio2"_s,
                                                                          u"/org/mpris/MediaPlayer2"_s,
                                                                          u"org.mpris.MediaPlayer2"_s, u"Quit"_s));
        ASSERT_TRUE(m_app->waitForExit(kQuickMs)) << output();
        EXPECT_TRUE(m_app->exitedCleanly()) << output();
    }

    std::string output() const { return m_app != nullptr ? m_app->output().toStdString() : std::string(); }

    void saveScreenshot(const QImage& image, const QString& name) const
    {
        QDir().mkpath(QStringLiteral(ORVO_E2E_SCREENSHOT_DIR));
        image.save(QDir(QStringLiteral(ORVO_E2E_SCREENSHOT_DIR)).filePath(name));
    }

    // The desktop once weston's shell has drawn it and nothing changes any more; a null image
    // where weston takes no screenshots.
    QImage settledDesktop() const
    {
        QImage shot = m_weston.screenshot();
        QImage previous;
        waitUntil(
            [&] {
                previous = shot;
                shot = m_weston.screenshot();
                return shot.isNull() || (!previous.isNull() && changedArea(previous, shot).isEmpty());
            },
            kQuickMs);
        return shot;
    }

    // Waits until the screen shows something new below the panel and has stopped changing.
    QRect waitForSettledChange(const QImage& empty, QImage& shot) const
    {
        QRect area;
        QRect previous;
        waitUntil(
            [&] {
                shot = m_weston.screenshot();
                previous = area;
                area = changedArea(empty, shot);
                return !area.isEmpty() && area == previous;
            },
            kStartupMs);
        return area;
    }

    QTemporaryDir m_dir;
    QString m_data;
    XKnockCounter m_knocks;
    WestonSession m_weston;
    std::unique_ptr<TestStation> m_station;
    std::unique_ptr<AppProcess> m_app;
    std::vector<std::unique_ptr<QProcess>> m_helpers;
};

// The window as the user meets it: drawn by Qt with its own frame (weston leaves decorations to
// clients), so the outer size the program keeps is exactly what the screen shows.
TEST_F(WaylandE2E, ShowsItsWindowAtTheOuterSizePlaysAndEndsCleanlyWithoutX11)
{
    ASSERT_FALSE(m_knocks.display().isEmpty());
    const QImage empty = settledDesktop();
    if (empty.isNull()) {
        GTEST_SKIP() << "weston takes no screenshots here";
    }
    writeGeneral(u"<AlwaysOnTop>true</AlwaysOnTop><EnableTransparent>false</EnableTransparent>"_s);
    launch();
    ASSERT_TRUE(waitForPlaying()) << output();
    QImage shot;
    const QRect window = waitForSettledChange(empty, shot);
    saveScreenshot(shot, u"wayland-main.png"_s);
    EXPECT_EQ(window.size(), QSize(389, 97)) << output();
    EXPECT_EQ(m_knocks.knocks(), 0);
    quitAndExpectCleanEnd();
    EXPECT_EQ(m_knocks.knocks(), 0);
    EXPECT_FALSE(m_app->output().contains(u"xcb"_s, Qt::CaseInsensitive)) << output();
}

// Enable Transparent: the window's own background is drawn with alpha, and the compositor lets
// the desktop's pattern show through it; without the setting that strip is one flat colour.
TEST_F(WaylandE2E, EnableTransparentLetsTheDesktopShowThroughTheWindow)
{
    const QImage empty = settledDesktop();
    if (empty.isNull()) {
        GTEST_SKIP() << "weston takes no screenshots here";
    }
    // The window's lowest rows, below the player's controls: only its background is there.
    const auto coloursAtTheBottom = [&](const QImage& shot, const QRect& window) {
        QSet<QRgb> colours;
        for (int y = window.bottom() - 6; y <= window.bottom() - 2; ++y) {
            for (int x = window.left() + 10; x <= window.right() - 10; ++x) {
                colours.insert(shot.pixel(x, y));
            }
        }
        return colours.size();
    };
    for (const bool transparent : {false, true}) {
        SCOPED_TRACE(transparent ? "EnableTransparent true" : "EnableTransparent false");
        writeGeneral(u"<AlwaysOnTop>true</AlwaysOnTop><EnableTransparent>%1</EnableTransparent>"_s.arg(
            transparent ? u"true"_s : u"false"_s));
        launch();
        QImage shot;
        const QRect window = waitForSettledChange(empty, shot);
        ASSERT_EQ(window.size(), QSize(389, 97)) << output();
        if (transparent) {
            saveScreenshot(shot, u"wayland-transparent.png"_s);
            EXPECT_GT(coloursAtTheBottom(shot, window), 4);
        } else {
            EXPECT_EQ(coloursAtTheBottom(shot, window), 1);
        }
        quitAndExpectCleanEnd();
    }
}

// On a US English system the program greets with a message box at start: a dialog of its own
// over the main window, placed by the compositor.
TEST_F(WaylandE2E, ShowsADialogOverItsWindow)
{
    const QImage empty = settledDesktop();
    if (empty.isNull()) {
        GTEST_SKIP() << "weston takes no screenshots here";
    }
    launch(u"en_US.UTF-8"_s);
    QImage shot;
    const QRect both = waitForSettledChange(empty, shot);
    saveScreenshot(shot, u"wayland-dialog.png"_s);
    // The message box comes before the main window (it is asked at initialisation), where the
    // compositor puts it, and stays there: nothing jumps.
    ASSERT_FALSE(both.isEmpty());
    EXPECT_NE(both.size(), QSize(389, 97));
    EXPECT_TRUE(holds([&] { return changedArea(empty, m_weston.screenshot()) == both; }, kHoldMs));
    EXPECT_TRUE(waitForPlaying()) << output();
    EXPECT_EQ(m_knocks.knocks(), 0);
}

TEST_F(WaylandE2E, HotkeysComeThroughThePortalAndAct)
{
    ASSERT_TRUE(startFakePortal(u"bind"_s)) << "the stand-in portal needs python3-dbus and python3-gi";
    writeGeneral(u"<EnableHotKey>true</EnableHotKey>"_s);
    launch();
    ASSERT_TRUE(waitForPlaying()) << output();
    ASSERT_TRUE(waitUntil([&] { return !portalCalls(u"BindShortcuts"_s).isEmpty(); }, kQuickMs)) << output();
    const QList<QJsonObject> binds = portalCalls(u"BindShortcuts"_s);
    ASSERT_EQ(binds.size(), 1);
    QStringList triggers;
    for (const QJsonValue& entry : binds.first().value(u"shortcuts"_s).toArray()) {
        triggers.append(entry.toArray().at(1).toObject().value(u"preferred_trigger"_s).toString());
    }
    triggers.sort();
    EXPECT_EQ(triggers, (QStringList{u"ALT+a"_s, u"ALT+c"_s, u"ALT+s"_s, u"ALT+w"_s, u"ALT+x"_s, u"ALT+z"_s}));

    // Alt+X: the volume goes down by 5.
    ASSERT_TRUE(waitUntil([] { return mprisVolume().has_value(); }, kQuickMs));
    const double before = *mprisVolume();
    pressThroughFakePortal(u"1127"_s);
    EXPECT_TRUE(waitUntil([&] { return mprisVolume().value_or(before) < before - 0.04; }, kQuickMs))
        << before << " -> " << mprisVolume().value_or(-1);

    // Alt+S: the player stops, and the station sees its listener go.
    const int playing = *m_station->playingConnection(kStream);
    pressThroughFakePortal(u"1128"_s);
    EXPECT_TRUE(waitUntil([&] { return m_station->closingOf(playing).has_value(); }, kQuickMs))
        << m_station->logTail(10).toStdString();
    EXPECT_FALSE(m_app->output().contains(kNoHotkeys)) << output();
    quitAndExpectCleanEnd();
}

TEST_F(WaylandE2E, EnableHotKeyOffAsksThePortalForNothing)
{
    ASSERT_TRUE(startFakePortal(u"bind"_s));
    writeGeneral(u"<EnableHotKey>false</EnableHotKey>"_s);
    launch();
    ASSERT_TRUE(waitForPlaying()) << output();
    EXPECT_TRUE(holds([&] { return portalCalls(u"CreateSession"_s).isEmpty(); }, kHoldMs));
    EXPECT_FALSE(m_app->output().contains(kNoHotkeys)) << output();
}

// No portal on the bus, and no tray host either (plain weston): the program plays on without
// hotkeys, and says once for each why; StartHidden leaves the window in reach.
TEST_F(WaylandE2E, WithoutPortalAndTrayItRunsAndSaysWhyOnce)
{
    writeGeneral(u"<EnableHotKey>true</EnableHotKey><StartHidden>true</StartHidden>"_s);
    launch();
    ASSERT_TRUE(waitForPlaying()) << output();
    ASSERT_TRUE(waitUntil([&] { return m_app->output().contains(kNoHotkeys); }, kQuickMs)) << output();
    EXPECT_EQ(m_app->output().count(kNoHotkeys), 1) << output();
    EXPECT_EQ(m_app->output().count(u"no tray icons"_s), 1) << output();
    EXPECT_TRUE(m_app->isRunning());
    quitAndExpectCleanEnd();
}

// gdbus, as a tray host's D-Bus calls; its printed answer.
QString gdbus(const QStringList& arguments)
{
    QProcess process;
    process.start(u"gdbus"_s, QStringList{u"call"_s, u"--session"_s} + arguments);
    process.waitForFinished(kQuickMs);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A desktop with a StatusNotifierItem host (Plasma, GNOME with its extension): the window hides
// to the tray at start, a click on the icon (the host's Activate) brings it back, and the menu
// the host draws from the program's D-Bus menu ends the program with Exit.
TEST_F(WaylandE2E, TrayIconThroughStatusNotifierShowsTheWindowAndItsMenuEnds)
{
    const QString items = m_dir.filePath(u"tray-items.txt"_s);
    ASSERT_TRUE(startStandIn(QStringLiteral(ORVO_FAKE_WATCHER), {u"--log"_s, items}));
    const QImage empty = settledDesktop();
    if (empty.isNull()) {
        GTEST_SKIP() << "weston takes no screenshots here";
    }
    writeGeneral(u"<StartHidden>true</StartHidden><AlwaysOnTop>true</AlwaysOnTop>"_s);
    launch();
    ASSERT_TRUE(waitForPlaying()) << output();
    QString service;
    ASSERT_TRUE(waitUntil(
        [&] {
            QFile file(items);
            service =
                file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readLine()).section(u' ', 0, 0) : QString();
            return !service.isEmpty();
        },
        kQuickMs))
        << output();
    EXPECT_TRUE(holds([&] { return changedArea(empty, m_weston.screenshot()).isEmpty(); }, kHoldMs));
    EXPECT_FALSE(m_app->output().contains(u"no tray icons"_s)) << output();

    gdbus({u"-d"_s, service, u"-o"_s, u"/StatusNotifierItem"_s, u"-m"_s, u"org.kde.StatusNotifierItem.Activate"_s,
           u"0"_s, u"0"_s});
    QImage shot;
    EXPECT_EQ(waitForSettledChange(empty, shot).size(), QSize(389, 97));
    saveScreenshot(shot, u"wayland-from-tray.png"_s);

    const QString menuPath =
        gdbus({u"-d"_s, service, u"-o"_s, u"/StatusNotifierItem"_s, u"-m"_s, u"org.freedesktop.DBus.Properties.Get"_s,
               u"org.kde.StatusNotifierItem"_s, u"Menu"_s})
            .section(u'\'', 1, 1);
    ASSERT_FALSE(menuPath.isEmpty()) << "the item offers no menu";
    const QString layout = gdbus({u"-d"_s, service, u"-o"_s, menuPath, u"-m"_s, u"com.canonical.dbusmenu.GetLayout"_s,
                                  u"0"_s, u"int32 -1"_s, u"@as []"_s});
    const QRegularExpressionMatch exit = QRegularExpression(u"<\\((\\d+), \\{[^}]*'label': <'Exit'>"_s).match(layout);
    ASSERT_TRUE(exit.hasMatch()) << menuPath.toStdString() << ": " << layout.toStdString();
    for (const QString& item : {u"Show Window"_s, u"Stop"_s, u"Mute"_s, u"Favorite"_s}) {
        EXPECT_TRUE(layout.contains(u"'label': <'"_s + item + u"'>"_s)) << item.toStdString();
    }
    gdbus({u"-d"_s, service, u"-o"_s, menuPath, u"-m"_s, u"com.canonical.dbusmenu.Event"_s, exit.captured(1),
           u"clicked"_s, u"<0>"_s, u"0"_s});
    ASSERT_TRUE(m_app->waitForExit(kQuickMs)) << output();
    EXPECT_TRUE(m_app->exitedCleanly()) << output();
}

// The desktop's own stack: xdg-desktop-portal with the KDE backend on kglobalaccel. The shortcut
// is pressed through kglobalaccel's D-Bus interface, as the key itself would.
TEST_F(WaylandE2E, RealPortalKglobalaccelShortcutStopsThePlayer)
{
    const QString portal = u"/usr/libexec/xdg-desktop-portal"_s;
    const QString backend = u"/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"_s;
    const QString daemon = QStandardPaths::findExecutable(u"kglobalaccel5"_s);
    if (!QFile::exists(portal) || !QFile::exists(backend) || daemon.isEmpty()) {
        GTEST_SKIP() << "xdg-desktop-portal, xdg-desktop-portal-kde and kglobalaccel5 are needed";
    }
    QProcessEnvironment env = environment(u"C"_s);
    env.insert(u"XDG_CURRENT_DESKTOP"_s, u"KDE"_s);
    auto startHelper = [&](const QString& program, const QProcessEnvironment& helperEnv) {
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(helperEnv);
        process->setStandardOutputFile(m_dir.filePath(QFileInfo(program).fileName() + u".log"_s));
        process->setStandardErrorFile(m_dir.filePath(QFileInfo(program).fileName() + u".log"_s), QIODevice::Append);
        process->start(program, {});
        m_helpers.push_back(std::move(process));
    };
    // kglobalaccel5 of KDE Frameworks 5 grabs keys through X11 only; on a Plasma Wayland session
    // KWin hosts it. Here it gets an X server of its own.
    auto xvfb = std::make_unique<QProcess>();
    xvfb->start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-nolisten"_s, u"tcp"_s});
    ASSERT_TRUE(xvfb->waitForReadyRead(kQuickMs));
    QProcessEnvironment x11 = env;
    x11.insert(u"DISPLAY"_s, u":"_s + QString::fromLatin1(xvfb->readAllStandardOutput().trimmed()));
    m_helpers.push_back(std::move(xvfb));
    startHelper(daemon, x11);
    // The KDE backend is a Qt 5 program: on the same X server, as its Qt has no Wayland here.
    x11.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    startHelper(backend, x11);
    ASSERT_TRUE(waitUntil(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(
                u"org.freedesktop.impl.portal.desktop.kde"_s);
        },
        kQuickMs));
    startHelper(portal, env);
    ASSERT_TRUE(waitUntil(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(u"org.freedesktop.portal.Desktop"_s);
        },
        kQuickMs));

    writeGeneral(u"<EnableHotKey>true</EnableHotKey>"_s);
    launch();
    ASSERT_TRUE(waitForPlaying()) << output();
    // The component kglobalaccel keeps for our session, holding Alt+S's id.
    QString component;
    const bool registered = waitUntil(
        [&] {
            const QDBusReply<QList<QDBusObjectPath>> components =
                QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(
                    u"org.kde.kglobalaccel"_s, u"/kglobalaccel"_s, u"org.kde.KGlobalAccel"_s, u"allComponents"_s));
            for (const QDBusObjectPath& path : components.value()) {
                const QDBusReply<QStringList> names = QDBusConnection::sessionBus().call(
                    QDBusMessage::createMethodCall(u"org.kde.kglobalaccel"_s, path.path(),
                                                   u"org.kde.kglobalaccel.Component"_s, u"shortcutNames"_s)
                    << u"default"_s);
                if (names.value().contains(u"1128"_s)) {
                    component = path.path();
                    return true;
                }
            }
            return false;
        },
        kQuickMs);
    ASSERT_TRUE(registered) << "kglobalaccel holds no shortcut of ours; program: " << output();
    const int playing = *m_station->playingConnection(kStream);
    QDBusConnection::sessionBus().call(QDBusMessage::createMethodCall(u"org.kde.kglobalaccel"_s, component,
                                                                      u"org.kde.kglobalaccel.Component"_s,
                                                                      u"invokeShortcut"_s)
                                       << u"1128"_s << u"default"_s);
    EXPECT_TRUE(waitUntil([&] { return m_station->closingOf(playing).has_value(); }, kQuickMs));
    EXPECT_FALSE(m_app->output().contains(kNoHotkeys)) << output();
}

} // namespace
