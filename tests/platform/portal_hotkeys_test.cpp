// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The hotkeys of a Wayland session, through the desktop portal's GlobalShortcuts interface, on
// the private session bus this program runs on (dbus-run-session with a bus of no services):
// a stand-in portal (tests/support/fake_portal.py) answers as the documented interface does.
#include "platform/hotkeys_portal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using orvo::platform::PortalHotkeys;
using orvo::platform::portalTrigger;

namespace {

// Upper limit for a wait on the portal process or its answers. The waits end as soon as the
// awaited thing happens, so a passing run does not spend this time.
constexpr int kAnswerMs = 5000;

struct TriggerCase {
    Qt::KeyboardModifiers modifiers;
    Qt::Key key;
    const char* trigger;
};

class PortalTriggerTest : public ::testing::TestWithParam<TriggerCase> {};

TEST_P(PortalTriggerTest, CombinationIsWrittenInTheShortcutsFormat)
{
    EXPECT_EQ(portalTrigger(GetParam().modifiers, GetParam().key), QString::fromLatin1(GetParam().trigger));
}

// Letters are expected in lower case, function keys as F5, and modifiers in a fixed order: Meta
// with Alt gives ALT+LOGO. For Alt+Space the expected trigger is the empty string.
INSTANTIATE_TEST_SUITE_P(Combinations, PortalTriggerTest,
                         ::testing::Values(TriggerCase{Qt::AltModifier, Qt::Key_A, "ALT+a"},
                                           TriggerCase{Qt::AltModifier, Qt::Key_Z, "ALT+z"},
                                           TriggerCase{Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_F5,
                                                       "CTRL+SHIFT+F5"},
                                           TriggerCase{Qt::MetaModifier | Qt::AltModifier, Qt::Key_7, "ALT+LOGO+7"},
                                           TriggerCase{Qt::AltModifier, Qt::Key_Space, ""}));

// Warnings of the code under test, kept for a look.
QStringList& warnings()
{
    // A Qt message handler is a plain function without context, so the list has to be reachable
    // from outside the fixture. It outlives each test, which is why SetUp clears it.
    static QStringList list;
    return list;
}

void keepWarning(QtMsgType type, const QMessageLogContext&, const QString& text)
{
    // Nothing is passed on to the previous handler, so Qt's messages stay out of the output while
    // a test runs. The checks print the kept warnings themselves when they fail.
    if (type == QtWarningMsg) {
        warnings().append(text);
    }
}

class PortalHotkeysTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A skip leaves SetUp before the handler is installed, yet gtest still runs TearDown. The
        // null defaults of m_portal and m_previousHandler allow for that.
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no session bus (run under dbus-run-session)";
        }
        warnings().clear();
        m_previousHandler = qInstallMessageHandler(keepWarning);
    }

    void TearDown() override
    {
        // After a skipped SetUp this passes null, which puts Qt's default handler back.
        qInstallMessageHandler(m_previousHandler);
        if (m_portal != nullptr) {
            m_portal->terminate();
            // The tests share one bus, so the old portal must be gone before the next test begins;
            // the case without a portal depends on finding none there.
            m_portal->waitForFinished(kAnswerMs);
        }
    }

    // Starts the stand-in portal; false when its Python modules are missing.
    bool startPortal(const QString& mode)
    {
        m_portal = std::make_unique<QProcess>();
        // The portal's error output goes straight to the test's own, while its standard output
        // stays readable for the "ready" line.
        m_portal->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_portal->start(QStringLiteral(ORVO_DBUS_PYTHON),
                        {QStringLiteral(ORVO_FAKE_PORTAL), u"--log"_s, logPath(), u"--mode"_s, mode});
        // Waits for the portal to report itself, so that no test talks to the bus before it is
        // there. A process that ends or stays silent gives false, as does a first line other than
        // "ready".
        return m_portal->waitForReadyRead(kAnswerMs) && m_portal->readLine().trimmed() == "ready";
    }

    // The directory belongs to the fixture, which gtest creates anew for each test, so no log
    // carries over.
    QString logPath() const { return m_dir.filePath(u"portal.jsonl"_s); }

    // The calls the portal received, one object each.
    QList<QJsonObject> calls() const
    {
        // The file is read afresh at each call because the portal goes on writing to it. A log
        // that cannot be opened gives an empty list, and a line that is not complete JSON gives an
        // empty object, which callsNamed() then passes over.
        QList<QJsonObject> list;
        QFile file(logPath());
        if (file.open(QIODevice::ReadOnly)) {
            while (!file.atEnd()) {
                list.append(QJsonDocument::fromJson(file.readLine()).object());
            }
        }
        return list;
    }

    QList<QJsonObject> callsNamed(const QString& name) const
    {
        QList<QJsonObject> list;
        for (const QJsonObject& call : calls()) {
            if (call.value(u"call"_s).toString() == name) {
                list.append(call);
            }
        }
        return list;
    }

    void control(const QString& method, const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.portal.Desktop"_s,
                                                           u"/org/orvo/FakePortal"_s, u"org.orvo.FakePortal"_s, method);
        call.setArguments(arguments);
        // Blocks for the reply without running the event loop. A signal the portal sends meanwhile
        // is delivered later, when the test waits on its spy.
        QDBusConnection::sessionBus().call(call);
    }

    // The six hotkeys of the main window, described, in one turn of the event loop.
    static void registerSix(PortalHotkeys& hotkeys)
    {
        const std::pair<int, Qt::Key> keys[] = {{1129, Qt::Key_A}, {1128, Qt::Key_S}, {1124, Qt::Key_W},
                                                {1125, Qt::Key_C}, {1126, Qt::Key_Z}, {1127, Qt::Key_X}};
        for (const auto& [id, key] : keys) {
            hotkeys.describeHotkey(id, u"action %1"_s.arg(id));
            // True means accepted, not bound: the portal has not answered yet at this point.
            // PortalMissingTest goes through here as well and expects true although no hotkey will
            // work.
            EXPECT_TRUE(hotkeys.registerHotkey(id, Qt::AltModifier, key));
        }
    }

    // Declared before m_portal and so destroyed after it: the process is gone before the directory
    // holding its log is removed.
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_portal;
    QtMessageHandler m_previousHandler = nullptr;
};

TEST_F(PortalHotkeysTest, SixHotkeysAreBoundInOneRequestWithTriggersAndDescriptions)
{
    ASSERT_TRUE(startPortal(u"bind"_s)) << "the stand-in portal needs python3-dbus and python3-gi";
    PortalHotkeys hotkeys(QDBusConnection::sessionBus());
    // The spy is in place before the first registration, so the answer cannot slip past it.
    QSignalSpy answered(&hotkeys, &PortalHotkeys::bindingAnswered);
    registerSix(hotkeys);
    ASSERT_TRUE(answered.wait(kAnswerMs));
    EXPECT_EQ(answered.takeFirst().at(0).toInt(), 6);

    const QList<QJsonObject> sessions = callsNamed(u"CreateSession"_s);
    ASSERT_EQ(sessions.size(), 1);
    const QJsonObject options = sessions.first().value(u"options"_s).toObject();
    EXPECT_FALSE(options.value(u"handle_token"_s).toString().isEmpty());
    EXPECT_FALSE(options.value(u"session_handle_token"_s).toString().isEmpty());
    // Plasma 5.27's portal binds only what comes with the session.
    EXPECT_EQ(options.value(u"shortcuts"_s).toArray().size(), 6);

    const QList<QJsonObject> binds = callsNamed(u"BindShortcuts"_s);
    // Six registrations in one turn must end in a single request, not one for each hotkey.
    ASSERT_EQ(binds.size(), 1);
    // Each entry is a pair of id and options. Keyed by id, the entries can be compared whatever
    // order the request lists them in, and comparing the keys first catches a missing or an extra
    // id.
    QMap<QString, QJsonObject> byId;
    for (const QJsonValue& entry : binds.first().value(u"shortcuts"_s).toArray()) {
        byId.insert(entry.toArray().at(0).toString(), entry.toArray().at(1).toObject());
    }
    const QMap<QString, QString> expected{{u"1129"_s, u"ALT+a"_s}, {u"1128"_s, u"ALT+s"_s}, {u"1124"_s, u"ALT+w"_s},
                                          {u"1125"_s, u"ALT+c"_s}, {u"1126"_s, u"ALT+z"_s}, {u"1127"_s, u"ALT+x"_s}};
    ASSERT_EQ(byId.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        EXPECT_EQ(byId.value(it.key()).value(u"preferred_trigger"_s).toString(), it.value()) << it.key().toStdString();
        EXPECT_EQ(byId.value(it.key()).value(u"description"_s).toString(), u"action "_s + it.key());
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join(u'\n').toStdString();
}

// Plasma 5.27 binds what comes with the session and opens its shortcut settings at every
// BindShortcuts: a session that came back with every shortcut bound is not asked again.
TEST_F(PortalHotkeysTest, ShortcutsBoundWithTheSessionAreNotBoundAgain)
{
    ASSERT_TRUE(startPortal(u"bind-at-session"_s));
    PortalHotkeys hotkeys(QDBusConnection::sessionBus());
    QSignalSpy answered(&hotkeys, &PortalHotkeys::bindingAnswered);
    registerSix(hotkeys);
    ASSERT_TRUE(answered.wait(kAnswerMs));
    EXPECT_EQ(answered.takeFirst().at(0).toInt(), 6);
    // That a call does not come can be judged only after giving it time; read at once, the log
    // would be empty of it either way.
    QTest::qWait(200);
    EXPECT_TRUE(callsNamed(u"BindShortcuts"_s).isEmpty());

    // The hotkeys must work without a BindShortcuts call, so one is set off through the portal.
    QSignalSpy activated(&hotkeys, &orvo::platform::GlobalHotkeys::activated);
    control(u"Activate"_s, {u"1129"_s});
    ASSERT_TRUE(activated.wait(kAnswerMs));
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), 1129);
}

TEST_F(PortalHotkeysTest, ActivatedShortcutOfOurSessionArrivesAsItsId)
{
    ASSERT_TRUE(startPortal(u"bind"_s));
    PortalHotkeys hotkeys(QDBusConnection::sessionBus());
    QSignalSpy answered(&hotkeys, &PortalHotkeys::bindingAnswered);
    registerSix(hotkeys);
    ASSERT_TRUE(answered.wait(kAnswerMs));
    // value(0) gives an empty object if no bind was logged, so the session comes out empty and the
    // last check fails instead of an index running out of range.
    const QString session = callsNamed(u"BindShortcuts"_s).value(0).value(u"session"_s).toString();

    QSignalSpy activated(&hotkeys, &orvo::platform::GlobalHotkeys::activated);
    // Another program's session, and an id we never bound: neither is ours to act on.
    control(u"ActivateFor"_s,
            {QVariant::fromValue(QDBusObjectPath(u"/org/freedesktop/portal/desktop/session/1_99/other"_s)), u"1128"_s});
    control(u"Activate"_s, {u"9999"_s});
    // The one activation that counts is sent last. Signals of one sender arrive in order, so by
    // the time 1127 is here the two before it have been handled, and a single entry in the spy
    // shows that both were ignored.
    control(u"Activate"_s, {u"1127"_s});
    ASSERT_TRUE(activated.wait(kAnswerMs));
    ASSERT_EQ(activated.size(), 1);
    EXPECT_EQ(activated.takeFirst().at(0).toInt(), 1127);
    EXPECT_FALSE(session.isEmpty());
}

TEST_F(PortalHotkeysTest, UnregisteringEveryHotkeyClosesTheSession)
{
    ASSERT_TRUE(startPortal(u"bind"_s));
    PortalHotkeys hotkeys(QDBusConnection::sessionBus());
    QSignalSpy answered(&hotkeys, &PortalHotkeys::bindingAnswered);
    ASSERT_TRUE(hotkeys.registerHotkey(1128, Qt::AltModifier, Qt::Key_S));
    ASSERT_TRUE(answered.wait(kAnswerMs));
    hotkeys.unregisterHotkey(1128);
    QTest::qWait(0);
    // Another process writes the log, so the test polls it until the call turns up.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !callsNamed(u"Close"_s).isEmpty(); }, kAnswerMs));
    // The session closed must be the very one the shortcut was bound in.
    EXPECT_EQ(callsNamed(u"Close"_s).first().value(u"session"_s).toString(),
              callsNamed(u"BindShortcuts"_s).first().value(u"session"_s).toString());
}

// Where the desktop has no global shortcuts the program runs on without them: it says so once,
// on standard error, and later registrations fail at once.
struct MissingCase {
    const char* name;
    const char* mode; // nullptr: no portal on the bus at all
};

// PortalHotkeysTest already derives from ::testing::Test, so only the parameter interface is
// added; TestWithParam would bring in a second Test base.
class PortalMissingTest : public PortalHotkeysTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(PortalMissingTest, SaysOnceThatThereAreNoHotkeys)
{
    if (GetParam().mode != nullptr) {
        ASSERT_TRUE(startPortal(QString::fromLatin1(GetParam().mode)));
    }
    PortalHotkeys hotkeys(QDBusConnection::sessionBus());
    registerSix(hotkeys);
    // The registrations were accepted before the portal's absence or refusal was known, so the
    // change to unavailable comes later, from the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !hotkeys.isAvailable(); }, kAnswerMs));
    EXPECT_FALSE(hotkeys.registerHotkey(1128, Qt::AltModifier, Qt::Key_S));
    // Leaves time for a second warning to appear. Six hotkeys and one more failed registration
    // must still add up to a single one.
    QTest::qWait(100);
    ASSERT_EQ(warnings().size(), 1) << warnings().join(u'\n').toStdString();
    EXPECT_TRUE(warnings().first().contains(u"no global hotkeys"_s)) << warnings().first().toStdString();
}

// Three ways to end up without hotkeys: nothing on the bus, a portal lacking the interface, and a
// session turned down. The outcome expected is the same for each.
INSTANTIATE_TEST_SUITE_P(Desktops, PortalMissingTest,
                         ::testing::Values(MissingCase{"NoPortal", nullptr},
                                           MissingCase{"PortalWithoutGlobalShortcuts", "no-interface"},
                                           MissingCase{"DesktopRefusesTheSession", "refuse"}),
                         [](const auto& p) { return std::string(p.param.name); });

} // namespace
