// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Song notifications and the hold on suspend, on the private session bus this program runs on
// (dbus-run-session with a bus of no services): stand-ins (tests/support/fake_listening_services.py)
// answer as the documented interfaces do; Debian's dunst, a real notification server, where it is
// installed.
#include "e2e/support/xvfb_session.h"
#include "listening/desktop_notifications.h"
#include "listening/suspend_inhibitor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::DesktopNotifications;
using orvo::listening::InhibitService;
using orvo::listening::SongNotice;
using orvo::listening::SuspendInhibitor;

namespace {

constexpr int kAnswerMs = 5000;

// Static because a Qt message handler is a plain function and cannot carry a fixture with it. The
// list outlives each test, so SetUp empties it.
QStringList& warnings()
{
    static QStringList list;
    return list;
}

// Keeps warnings only. Messages of other levels are dropped while this handler is installed, as
// nothing is passed on to the previous one.
void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    if (type == QtWarningMsg) {
        warnings().append(text);
    }
}

class DesktopServicesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // TearDown runs even after a skip. The previous handler is then still null, which makes Qt
        // put back its default handler, and there is no process to stop.
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        }
        warnings().clear();
        m_previousHandler = qInstallMessageHandler(keepWarning);
    }
    void TearDown() override
    {
        qInstallMessageHandler(m_previousHandler);
        stopServices();
    }

    // Starts the stand-ins named (comma-separated); false when its Python modules are missing.
    bool serve(const QString& services, int delayMs = 0)
    {
        m_services = std::make_unique<QProcess>();
        // Standard output stays with the test, which reads the ready line from it; only standard
        // error goes through to the console.
        m_services->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_services->start(QStringLiteral(ORVO_DBUS_PYTHON),
                          {QStringLiteral(ORVO_FAKE_SERVICES), u"--log"_s, logPath(), u"--serve"_s, services,
                           u"--delay-ms"_s, QString::number(delayMs)});
        return m_services->waitForReadyRead(kAnswerMs) && m_services->readLine().trimmed() == "ready";
    }
    void stopServices()
    {
        if (m_services != nullptr) {
            m_services->terminate();
            m_services->waitForFinished(kAnswerMs);
            m_services.reset();
        }
    }

    QString logPath() const { return m_dir.filePath(u"calls.jsonl"_s); }
    // Reads the log afresh on each call, so it can be polled. A missing file gives an empty list,
    // and an empty name gives every entry. A last line that is still being written does not parse
    // and becomes an empty object, which no name matches.
    QList<QJsonObject> calls(const QString& name = {}) const
    {
        QList<QJsonObject> list;
        QFile file(logPath());
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd()) {
                const QJsonObject call = QJsonDocument::fromJson(file.readLine()).object();
                if (name.isEmpty() || call.value(u"call"_s).toString() == name) {
                    list.append(call);
                }
            }
        }
        return list;
    }
    // The wait keeps the event loop running, so pending bus calls and answers are handled
    // meanwhile. It is content with more calls than asked for; a test that needs the exact number
    // compares it afterwards.
    bool waitForCalls(const QString& name, qsizetype count)
    {
        return QTest::qWaitFor([&] { return calls(name).size() >= count; }, kAnswerMs);
    }

    // Each test has a fixture of its own and so a new directory: the log starts out empty.
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_services;
    QtMessageHandler m_previousHandler = nullptr;
};

// The object is built before the test body starts a server, so it must find the server when a
// notice is shown and not when it is constructed.
class NotificationsTest : public DesktopServicesTest {
protected:
    DesktopNotifications notifications{QDBusConnection::sessionBus(), u"OrvoRadio 2"_s,
                                       u"io.github.orvoradio.OrvoRadio2"_s};
};

TEST_F(NotificationsTest, EachNoticeReplacesTheLastAndCarriesStationSongAndIcon)
{
    ASSERT_TRUE(serve(u"notifications"_s));
    QSignalSpy answered(&notifications, &DesktopNotifications::answered);
    notifications.show({u"Jazz FM"_s, u"First <b>song</b> & more"_s, u"/tmp/jazz.png"_s});
    // The server's answer carries the id that the second notice has to name, so the second is
    // shown only after it.
    ASSERT_TRUE(answered.wait(kAnswerMs));
    notifications.show({u"Jazz FM"_s, u"Second"_s, u"io.github.orvoradio.OrvoRadio2"_s});
    ASSERT_TRUE(answered.wait(kAnswerMs));

    const QList<QJsonObject> notify = calls(u"Notify"_s);
    ASSERT_EQ(notify.size(), 2);
    // 0 means that the notice replaces none.
    EXPECT_EQ(notify[0].value(u"replaces_id"_s).toInt(), 0);
    EXPECT_EQ(notify[0].value(u"summary"_s).toString(), u"Jazz FM"_s);
    // A server that reads markup shows the title as it came, not in bold.
    EXPECT_EQ(notify[0].value(u"body"_s).toString(), u"First &lt;b&gt;song&lt;/b&gt; &amp; more"_s);
    EXPECT_EQ(notify[0].value(u"app_icon"_s).toString(), u"/tmp/jazz.png"_s);
    EXPECT_EQ(notify[0].value(u"app_name"_s).toString(), u"OrvoRadio 2"_s);
    EXPECT_EQ(notify[0].value(u"hints"_s).toObject().value(u"desktop-entry"_s).toString(),
              u"io.github.orvoradio.OrvoRadio2"_s);
    // The second call names the first notice, and the server answers with the same id: one notice
    // on the screen, with new contents.
    EXPECT_EQ(notify[1].value(u"replaces_id"_s).toInt(), notify[0].value(u"id"_s).toInt());
    EXPECT_EQ(notify[1].value(u"id"_s).toInt(), notify[0].value(u"id"_s).toInt());
    EXPECT_TRUE(warnings().isEmpty());
}

// A notice that comes before the server has answered the last waits for that answer, so that
// it can name the notice it replaces; of several that wait, only the newest is sent.
TEST_F(NotificationsTest, NoticesThatComeBeforeTheAnswerWaitAndOnlyTheNewestIsSent)
{
    ASSERT_TRUE(serve(u"notifications"_s));
    QSignalSpy answered(&notifications, &DesktopNotifications::answered);
    notifications.show({u"S"_s, u"One"_s, {}});
    notifications.show({u"S"_s, u"Two"_s, {}});
    notifications.show({u"S"_s, u"Three"_s, {}});
    // "One" goes out at once, "Two" waits and is pushed out by "Three". That makes two calls and
    // two answers for three notices.
    ASSERT_TRUE(QTest::qWaitFor([&] { return answered.size() >= 2; }, kAnswerMs));
    // Gives a third call, if one were sent, time to reach the log before the count is taken.
    QTest::qWait(100);
    const QList<QJsonObject> notify = calls(u"Notify"_s);
    ASSERT_EQ(notify.size(), 2);
    EXPECT_EQ(notify[0].value(u"body"_s).toString(), u"One"_s);
    EXPECT_EQ(notify[1].value(u"body"_s).toString(), u"Three"_s);
    EXPECT_EQ(notify[1].value(u"replaces_id"_s).toInt(), notify[0].value(u"id"_s).toInt());
}

TEST_F(NotificationsTest, NoServerIsOneLineOnStandardErrorAndNothingElse)
{
    QSignalSpy answered(&notifications, &DesktopNotifications::answered);
    for (int i = 0; i < 3; ++i) {
        // Each attempt fails and reports false through the signal, but only the first may write a
        // warning.
        notifications.show({u"S"_s, u"Song %1"_s.arg(i), {}});
        ASSERT_TRUE(answered.wait(kAnswerMs));
        EXPECT_FALSE(answered.last().at(0).toBool());
    }
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings().first().contains(u"no desktop notification server answers"_s))
        << warnings().first().toStdString();
    // A server that starts later is used.
    ASSERT_TRUE(serve(u"notifications"_s));
    notifications.show({u"S"_s, u"Later"_s, {}});
    ASSERT_TRUE(answered.wait(kAnswerMs));
    EXPECT_TRUE(answered.last().at(0).toBool());
    // The count is still the one from the failures: a notice that is delivered adds no warning.
    EXPECT_EQ(warnings().size(), 1);
}

// Debian's dunst: what it keeps in its history is what a user saw.
TEST_F(NotificationsTest, RealServerShowsOneNoticeThatTheNextReplaces)
{
    const QString dunst = QStandardPaths::findExecutable(u"dunst"_s);
    const QString dunstctl = QStandardPaths::findExecutable(u"dunstctl"_s);
    if (dunst.isEmpty() || dunstctl.isEmpty()) {
        GTEST_SKIP() << "dunst is not installed";
    }
    // dunst draws on an X display, so it is given a virtual one.
    orvo::e2e::XvfbSession x;
    if (!x.start(false)) {
        GTEST_SKIP() << "no Xvfb: " << x.errorString().toStdString();
    }
    QProcess server;
    QProcessEnvironment environment = x.environment();
    // Home and configuration point into the temporary directory, so a user's own dunst settings
    // cannot change the result.
    environment.insert(u"HOME"_s, m_dir.path());
    environment.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
    server.setProcessEnvironment(environment);
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server.start(dunst, {});
    ASSERT_TRUE(server.waitForStarted(kAnswerMs));
    // A started process need not have its bus name yet. A notice sent before the name is
    // registered would find no server.
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(u"org.freedesktop.Notifications"_s);
        },
        kAnswerMs));

    QSignalSpy answered(&notifications, &DesktopNotifications::answered);
    notifications.show({u"Jazz FM"_s, u"First song"_s, {}});
    ASSERT_TRUE(answered.wait(kAnswerMs));
    const uint firstId = notifications.lastId();
    notifications.show({u"Jazz FM"_s, u"Second song"_s, {}});
    ASSERT_TRUE(answered.wait(kAnswerMs));
    // The same id after the second notice shows that the server replaced the first one.
    EXPECT_EQ(notifications.lastId(), firstId);

    // Shown notices go to the history once closed: close them all, then read it.
    QProcess::execute(dunstctl, {u"close-all"_s});
    QProcess history;
    history.start(dunstctl, {u"history"_s});
    ASSERT_TRUE(history.waitForFinished(kAnswerMs));
    const QJsonObject root = QJsonDocument::fromJson(history.readAllStandardOutput()).object();
    // The entries are in the first array inside "data", and each field of an entry is an object
    // that holds its value under a "data" of its own.
    const QJsonArray entries = root.value(u"data"_s).toArray().at(0).toArray();
    QStringList bodies;
    for (const QJsonValue& entry : entries) {
        bodies.append(entry.toObject().value(u"body"_s).toObject().value(u"data"_s).toString());
        EXPECT_EQ(entry.toObject().value(u"summary"_s).toObject().value(u"data"_s).toString(), u"Jazz FM"_s);
    }
    // Exactly one body: had the second notice come up beside the first, both would be in the
    // history.
    EXPECT_EQ(bodies, QStringList{u"Second song"_s});
    server.terminate();
    server.waitForFinished(kAnswerMs);
}

class InhibitTest : public DesktopServicesTest {
protected:
    SuspendInhibitor inhibitor{QDBusConnection::sessionBus(), u"io.github.orvoradio.OrvoRadio2"_s,
                               u"Playing the radio"_s};
};

TEST_F(InhibitTest, PortalIsAskedToHoldSuspendOnlyAndItsRequestIsClosedWhenPlaybackEnds)
{
    // All three services are on offer, so the test also shows the order: the portal is taken, and
    // the single Inhibit call means that the others were not asked.
    ASSERT_TRUE(serve(u"portal,gnome,power"_s));
    QSignalSpy holding(&inhibitor, &SuspendInhibitor::holdingChanged);
    inhibitor.onPlayingChanged(true);
    ASSERT_TRUE(holding.wait(kAnswerMs));
    EXPECT_EQ(inhibitor.holder(), InhibitService::Portal);
    const QList<QJsonObject> inhibit = calls(u"Inhibit"_s);
    ASSERT_EQ(inhibit.size(), 1);
    // The value is compared whole, so a further flag, such as the one for idle, would fail here.
    EXPECT_EQ(inhibit[0].value(u"flags"_s).toInt(), 4);
    EXPECT_EQ(inhibit[0].value(u"window"_s).toString(), QString());
    EXPECT_EQ(inhibit[0].value(u"options"_s).toObject().value(u"reason"_s).toString(), u"Playing the radio"_s);

    inhibitor.onPlayingChanged(false);
    // The holder is gone as soon as the call returns, while the Close is still on its way to the
    // portal; only the Close needs a wait.
    EXPECT_FALSE(inhibitor.holder().has_value());
    ASSERT_TRUE(waitForCalls(u"Close"_s, 1));
    // The request closed must be the one that Inhibit handed out.
    EXPECT_EQ(calls(u"Close"_s)[0].value(u"handle"_s), inhibit[0].value(u"handle"_s));

    // Playing again asks again; the same start twice asks once.
    inhibitor.onPlayingChanged(true);
    // Comes before the first call has been answered, so a request under way must count as already
    // asked.
    inhibitor.onPlayingChanged(true);
    ASSERT_TRUE(waitForCalls(u"Inhibit"_s, 2));
    QTest::qWait(100);
    // One call from the first playback and one from this one; the log is never cleared within a
    // test.
    EXPECT_EQ(calls(u"Inhibit"_s).size(), 2);
}

struct FallbackCase {
    const char* services;
    InhibitService holder;
    const char* release;
};

// InhibitTest is already a test class, so the parameter comes in through the interface alone;
// TestWithParam would add a second test base.
class InhibitFallbackTest : public InhibitTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(InhibitFallbackTest, DesktopWithoutThePortalIsAskedThroughItsSessionManager)
{
    ASSERT_TRUE(serve(QString::fromLatin1(GetParam().services)));
    inhibitor.onPlayingChanged(true);
    // Waits for the expected holder and not for the first signal, as a portal that denies hands
    // out a request before it refuses.
    ASSERT_TRUE(QTest::qWaitFor([&] { return inhibitor.holder() == GetParam().holder; }, kAnswerMs));
    QTest::qWait(100); // nothing changes its mind later
    EXPECT_EQ(inhibitor.holder(), GetParam().holder);
    // The last call is the one that took hold; earlier entries may belong to a portal that turned
    // the request down.
    const QJsonObject asked = calls(u"Inhibit"_s).constLast();
    if (GetParam().holder == InhibitService::GnomeSession) {
        EXPECT_EQ(asked.value(u"flags"_s).toInt(), 4); // suspend, not idle
    }
    inhibitor.onPlayingChanged(false);
    ASSERT_TRUE(waitForCalls(QString::fromLatin1(GetParam().release), 1));
    // The release must carry the cookie that this Inhibit call was given, or the service could not
    // tell which hold to drop.
    EXPECT_EQ(calls(QString::fromLatin1(GetParam().release))[0].value(u"cookie"_s), asked.value(u"cookie"_s));
    EXPECT_TRUE(warnings().isEmpty());
}

// The first case offers two services, which shows that the GNOME session manager goes before power
// management. The two middle ones have a portal that fails in different ways.
INSTANTIATE_TEST_SUITE_P(Desktops, InhibitFallbackTest,
                         ::testing::Values(FallbackCase{"gnome,power", InhibitService::GnomeSession, "Uninhibit"},
                                           FallbackCase{"portal-refuse,gnome", InhibitService::GnomeSession,
                                                        "Uninhibit"},
                                           // The portal gives a request, then the desktop refuses it.
                                           FallbackCase{"portal-deny,gnome", InhibitService::GnomeSession, "Uninhibit"},
                                           FallbackCase{"power", InhibitService::PowerManagement, "UnInhibit"}));

TEST_F(InhibitTest, NothingAnswersIsOneLineOnStandardErrorEvenOverManyPlays)
{
    QSignalSpy unanswered(&inhibitor, &SuspendInhibitor::unanswered);
    for (int i = 0; i < 3; ++i) {
        inhibitor.onPlayingChanged(true);
        ASSERT_TRUE(unanswered.wait(kAnswerMs));
        // Without this stop the next start would count as a repeat and ask nobody, and the wait
        // for the signal would run out.
        inhibitor.onPlayingChanged(false);
    }
    EXPECT_FALSE(inhibitor.holder().has_value());
    // Three failed attempts, each with its signal, but one warning in all.
    ASSERT_EQ(warnings().size(), 1);
    EXPECT_TRUE(warnings().first().contains(u"may suspend while the radio plays"_s))
        << warnings().first().toStdString();
}

// Playback that ends before the desktop has answered lets go the moment the answer comes.
TEST_F(InhibitTest, EndBeforeTheAnswerReleasesAsSoonAsItComes)
{
    // The answer is held back for 300 ms, so the stop below is sure to come first.
    ASSERT_TRUE(serve(u"slow-portal"_s, 300));
    inhibitor.onPlayingChanged(true);
    inhibitor.onPlayingChanged(false);
    // The Close needs the handle from the delayed answer, so it can only follow once that has
    // arrived.
    ASSERT_TRUE(waitForCalls(u"Close"_s, 1));
    EXPECT_FALSE(inhibitor.holder().has_value());
    EXPECT_EQ(calls(u"Inhibit"_s).size(), 1);
}

// The desktop's own portal (xdg-desktop-portal with its KDE backend on an Xvfb of its own, on
// this private bus). Where the desktop's power daemon runs it grants the hold and takes the
// request's Close; without one (as in a bare test machine) it gives a request and then refuses
// it, and the program must not take the request for a hold.
TEST_F(InhibitTest, RealPortalIsTakenAtItsWord)
{
    const QString portal = u"/usr/libexec/xdg-desktop-portal"_s;
    const QString backend = u"/usr/lib/x86_64-linux-gnu/libexec/xdg-desktop-portal-kde"_s;
    if (!QFileInfo::exists(portal) || !QFileInfo::exists(backend)) {
        GTEST_SKIP() << "xdg-desktop-portal and xdg-desktop-portal-kde are needed (bash scripts/deps.sh portal)";
    }
    orvo::e2e::XvfbSession x;
    if (!x.start(false)) {
        GTEST_SKIP() << "no Xvfb: " << x.errorString().toStdString();
    }
    QProcessEnvironment environment = x.environment();
    // The portal picks its backend by the name of the current desktop.
    environment.insert(u"XDG_CURRENT_DESKTOP"_s, u"KDE"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"xcb"_s);
    environment.insert(u"HOME"_s, m_dir.path());
    QProcess kde;
    QProcess desktopPortal;
    // The backend is started first, ahead of the portal that makes use of it.
    for (auto [process, program] : {std::pair{&kde, backend}, std::pair{&desktopPortal, portal}}) {
        process->setProcessEnvironment(environment);
        // The output of both programs is captured and left unread, which keeps it out of the
        // test's own.
        process->setProcessChannelMode(QProcess::MergedChannels);
        process->start(program, {});
        ASSERT_TRUE(process->waitForStarted(kAnswerMs));
    }
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return QDBusConnection::sessionBus().interface()->isServiceRegistered(u"org.freedesktop.portal.Desktop"_s);
        },
        kAnswerMs));

    QSignalSpy unanswered(&inhibitor, &SuspendInhibitor::unanswered);
    inhibitor.onPlayingChanged(true);
    // The refusal comes a moment after the request's handle: give it time to.
    QTest::qWait(1000);
    // Whether the hold can be granted depends on the machine, so the test looks for the power
    // daemon and expects the matching outcome.
    const bool powerDaemon =
        QDBusConnection::sessionBus().interface()->isServiceRegistered(u"org.kde.Solid.PowerManagement"_s);
    if (powerDaemon) {
        EXPECT_EQ(inhibitor.holder(), InhibitService::Portal);
        EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
    } else {
        // The signal may already have come during the pause above. The spy's own wait would only
        // see a new one, so its record is checked instead.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !unanswered.isEmpty(); }, kAnswerMs));
        EXPECT_FALSE(inhibitor.holder().has_value());
        ASSERT_EQ(warnings().size(), 1) << warnings().join(u'\n').toStdString();
        EXPECT_TRUE(warnings().first().contains(u"may suspend while the radio plays"_s));
    }
    // Lets go while the portal is still running; both programs are stopped only after that.
    inhibitor.onPlayingChanged(false);
    EXPECT_FALSE(inhibitor.holder().has_value());
    for (QProcess* process : {&desktopPortal, &kde}) {
        process->terminate();
        process->waitForFinished(kAnswerMs);
    }
}

} // namespace
