// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The MPRIS2 object as a client on the bus sees it. Runs inside dbus-run-session: a private
// session bus of its own, which the service and a second connection, the client, share.
#include "desktop/fake_remote.h"
#include "desktop/mpris_service.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvo::desktop {
namespace {

// Drives the published MPRIS object over a real session bus and compares what a client sees with
// what a FakeRemote was told. The fixture publishes the service on one connection and calls it
// from a second, both in the same thread, so calls must keep the event loop running. Reads go
// through the standard Properties interface, commands end up in the remote's list of calls, and
// PropertiesChanged signals are gathered by a listener. Tests change the fake's fields directly;
// the service announces such changes when refresh() is called.
constexpr int kWaitMs = 5000;
const QString kProperties = u"org.freedesktop.DBus.Properties"_s;
const QString kPath = QString::fromLatin1(kMprisObjectPath);
const QString kRoot = QString::fromLatin1(kMprisRootInterface);
const QString kPlayer = QString::fromLatin1(kMprisPlayerInterface);

// Collects the PropertiesChanged signals of the Player interface.
class ChangeListener final : public QObject {
    Q_OBJECT
public:
    QList<QVariantMap> changes;
public slots:
    // The parameter types have to match the SLOT() text in SetUp(), since Qt pairs the signal with
    // this slot by that text at run time.
    void onChanged(const QString& interface, const QVariantMap& changed, const QStringList& /*invalidated*/)
    {
        // The signal belongs to the Properties interface and names the interface that changed as
        // its first argument, so the choice has to be made here.
        if (interface == kPlayer) {
            changes.append(changed);
        }
    }
};

// Just http and mms are declared. The OpenUri test relies on this: https is refused there because
// it is not in this list.
MprisDescription description()
{
    return MprisDescription{
        u"OrvoRadio 2"_s, u"io.github.orvoradio.OrvoRadio2"_s, {u"http"_s, u"mms"_s}, {u"audio/x-scpls"_s}};
}

class MprisServiceTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "no session bus (run inside dbus-run-session)";
        }
        // Two connections to one bus: the service's and the client's, as two programs have.
        m_client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"mpris-test-client-%1"_s.arg(++s_connections)));
        ASSERT_TRUE(m_client->isConnected());
        service = std::make_unique<MprisService>(remote, description());
        // Publishing comes before the listener is connected, because the signal is subscribed to
        // under the service name that publish() settles.
        ASSERT_TRUE(service->publish(QDBusConnection::sessionBus()));
        ASSERT_TRUE(m_client->connect(service->serviceName(), kPath, kProperties, u"PropertiesChanged"_s, &listener,
                                      SLOT(onChanged(QString, QVariantMap, QStringList))));
    }
    void TearDown() override
    {
        service.reset();
        // No client exists if SetUp() was skipped for want of a bus; TearDown() still runs then.
        if (m_client) {
            QDBusConnection::disconnectFromBus(m_client->name());
        }
    }

    // A call from the client, answered while this thread's event loop runs.
    QDBusMessage call(const QString& interface, const QString& method, const QVariantList& arguments = {}) const
    {
        QDBusMessage message = QDBusMessage::createMethodCall(service->serviceName(), kPath, interface, method);
        message.setArguments(arguments);
        // The service answers from this very thread. A plain blocking call would stop its event
        // loop and wait out the whole timeout, so BlockWithGui keeps events flowing.
        return m_client->call(message, QDBus::BlockWithGui, kWaitMs);
    }

    // Get replies with the value wrapped in a D-Bus variant, which is taken off here. An error
    // reply gives an invalid QVariant, which converts to false or an empty text, so a test that
    // expects either may have to check isValid() first.
    QVariant property(const QString& interface, const QString& name) const
    {
        const QDBusMessage reply = call(kProperties, u"Get"_s, {interface, name});
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            return {};
        }
        return reply.arguments().constFirst().value<QDBusVariant>().variant();
    }

    // Metadata arrives as a D-Bus dictionary; its trackid as an object path.
    QVariantMap metadata() const
    {
        // Qt leaves a nested dictionary undecoded inside a QDBusArgument; qdbus_cast turns it into
        // a map.
        return qdbus_cast<QVariantMap>(property(kPlayer, u"Metadata"_s).value<QDBusArgument>());
    }

    static QString trackId(const QVariantMap& map)
    {
        return map.value(u"mpris:trackid"_s).value<QDBusObjectPath>().path();
    }

    // True means that the Set call got a normal reply, not that the volume moved: a NaN is
    // answered the same way and changes nothing. Set takes a variant as its third argument, hence
    // the QDBusVariant.
    bool setVolume(double volume) const
    {
        const QDBusMessage reply =
            call(kProperties, u"Set"_s, {kPlayer, u"Volume"_s, QVariant::fromValue(QDBusVariant(volume))});
        return reply.type() == QDBusMessage::ReplyMessage;
    }

    // The changes that arrive after `action`, once the bus delivered them.
    QList<QVariantMap> changesAfter(const std::function<void()>& action)
    {
        listener.changes.clear();
        action();
        // A round trip on the client's connection: every signal sent before it has arrived.
        call(kProperties, u"Get"_s, {kPlayer, u"PlaybackStatus"_s});
        // Signals that have reached the client's connection may still be queued for the listener's
        // slot; this delivers them.
        QCoreApplication::processEvents();
        return listener.changes;
    }

    // Declared before the service, which is built on it, so it is destroyed after the service.
    test::FakeRemote remote;
    std::unique_ptr<MprisService> service;
    ChangeListener listener;

private:
    // Gives each test a connection name of its own: connectToBus() with a name already in use
    // returns the existing connection instead of opening another.
    static inline int s_connections = 0;
    std::unique_ptr<QDBusConnection> m_client;
};

TEST_F(MprisServiceTest, RootInterfaceTellsWhoThePlayerIs)
{
    // The plain name, without an instance suffix, is what a service gets while no other player
    // holds it on the bus.
    EXPECT_EQ(service->serviceName(), u"org.mpris.MediaPlayer2.orvoradio2"_s);
    EXPECT_EQ(property(kRoot, u"Identity"_s).toString(), u"OrvoRadio 2"_s);
    EXPECT_EQ(property(kRoot, u"DesktopEntry"_s).toString(), u"io.github.orvoradio.OrvoRadio2"_s);
    EXPECT_TRUE(property(kRoot, u"CanQuit"_s).toBool());
    EXPECT_TRUE(property(kRoot, u"CanRaise"_s).toBool());
    EXPECT_FALSE(property(kRoot, u"HasTrackList"_s).toBool());
    EXPECT_EQ(property(kRoot, u"SupportedUriSchemes"_s).toStringList(), (QStringList{u"http"_s, u"mms"_s}));
    EXPECT_EQ(property(kRoot, u"SupportedMimeTypes"_s).toStringList(), QStringList{u"audio/x-scpls"_s});
}

TEST_F(MprisServiceTest, PlayerCapabilitiesOfALiveStream)
{
    struct Case {
        const char* name;
        bool value;
    };
    for (const Case& c : {Case{"CanGoNext", true}, Case{"CanGoPrevious", false}, Case{"CanSeek", false},
                          Case{"CanControl", true}, Case{"CanPlay", true}, Case{"CanPause", true}}) {
        const QVariant value = property(kPlayer, QString::fromLatin1(c.name));
        // A property that is missing would read as false and pass for one of the expected false
        // values.
        ASSERT_TRUE(value.isValid()) << c.name;
        EXPECT_EQ(value.toBool(), c.value) << c.name;
    }
}

TEST_F(MprisServiceTest, PlaybackStatusIsPlayingOnlyWhileThePlayerPlays)
{
    EXPECT_EQ(property(kPlayer, u"PlaybackStatus"_s).toString(), u"Stopped"_s);
    // No refresh() is needed before the next read: the status is taken from the remote when a
    // client asks.
    remote.playing = true;
    EXPECT_EQ(property(kPlayer, u"PlaybackStatus"_s).toString(), u"Playing"_s);
}

TEST_F(MprisServiceTest, MetadataNamesTheStationAndItsSong)
{
    // With no address there is no track, and MPRIS keeps this path for that state.
    EXPECT_EQ(trackId(metadata()), u"/org/mpris/MediaPlayer2/TrackList/NoTrack"_s);

    remote.currentAddress = u"http://127.0.0.1:8000/stream.mp3"_s;
    QVariantMap map = metadata();
    const QString first = trackId(map);
    EXPECT_TRUE(first.startsWith(u"/io/github/orvoradio/OrvoRadio2/"_s)) << first.toStdString();
    // Until the stream names itself, the address stands for its name.
    EXPECT_EQ(map.value(u"xesam:title"_s).toString(), remote.currentAddress);
    EXPECT_EQ(map.value(u"xesam:album"_s).toString(), remote.currentAddress);
    EXPECT_EQ(map.value(u"xesam:url"_s).toString(), remote.currentAddress);
    // What is not known is left out of the map rather than sent as an empty value.
    EXPECT_FALSE(map.contains(u"xesam:artist"_s));
    EXPECT_FALSE(map.contains(u"mpris:artUrl"_s));

    remote.currentStation = u"Jay FM"_s;
    remote.currentArtist = u"周杰伦"_s;
    remote.currentTitle = u"晴天"_s;
    remote.currentArtFile = u"/home/me/.cache/icons/jay 1.png"_s;
    map = metadata();
    EXPECT_EQ(map.value(u"xesam:title"_s).toString(), u"晴天"_s);
    EXPECT_EQ(map.value(u"xesam:artist"_s).toStringList(), QStringList{u"周杰伦"_s});
    EXPECT_EQ(map.value(u"xesam:album"_s).toString(), u"Jay FM"_s);
    // The local path is sent as a file URL, so the space in "jay 1.png" becomes %20.
    EXPECT_EQ(map.value(u"mpris:artUrl"_s).toString(), u"file:///home/me/.cache/icons/jay%201.png"_s);
    EXPECT_EQ(trackId(map), first) << "a new title on the same station is the same track";

    // A reconnect of the same station loses the title for a moment; the shell keeps it.
    remote.currentArtist.clear();
    remote.currentTitle.clear();
    // The service remembers the song it last gave out for this station, so clearing the remote's
    // fields does not empty the title.
    EXPECT_EQ(metadata().value(u"xesam:title"_s).toString(), u"晴天"_s);

    // Another station chosen, even at the same address: the song of the one before goes.
    service->stationChosen();
    map = metadata();
    EXPECT_NE(trackId(map), first);
    // The remote's title and artist are still empty from the step above, so once the remembered
    // song is dropped the station's name takes the title's place.
    EXPECT_EQ(map.value(u"xesam:title"_s).toString(), u"Jay FM"_s);
    EXPECT_FALSE(map.contains(u"xesam:artist"_s));

    remote.currentTitle = u"Song"_s;
    // Read for its effect: the service has to see the song once, or there would be nothing for the
    // new address below to drop.
    metadata();
    remote.currentTitle.clear();
    remote.currentStation.clear();
    remote.currentAddress = u"http://127.0.0.1:8000/list.pls"_s;
    map = metadata();
    EXPECT_EQ(map.value(u"xesam:title"_s).toString(), remote.currentAddress) << "a new address drops the song too";
}

TEST_F(MprisServiceTest, VolumeMapsToTheControlsScaleAndIsClamped)
{
    remote.currentVolume = 35;
    // The remote counts from 0 to 100 and MPRIS from 0.0 to 1.0, so 35 reads as 0.35.
    EXPECT_DOUBLE_EQ(property(kPlayer, u"Volume"_s).toDouble(), 0.35);

    struct Case {
        double set;
        int control;
    };
    // The value is multiplied by 100, rounded and kept within 0 to 100: 0.004 gives 0.4 and so 0,
    // 0.996 gives 99.6 and so 100 where cutting off would give 99, 1.7 ends at 100 and -0.5 at 0.
    for (const Case& c : {Case{0.5, 50}, Case{0.004, 0}, Case{0.996, 100}, Case{1.7, 100}, Case{-0.5, 0}}) {
        remote.calls.clear();
        ASSERT_TRUE(setVolume(c.set)) << c.set;
        EXPECT_EQ(remote.calls, QStringList{u"volume %1"_s.arg(c.control)}) << c.set;
    }
    remote.calls.clear();
    // NaN has no place on the scale and clamping cannot give it one, so the call is answered but
    // the remote is not asked to set anything.
    ASSERT_TRUE(setVolume(std::numeric_limits<double>::quiet_NaN()));
    EXPECT_TRUE(remote.calls.isEmpty());
}

TEST_F(MprisServiceTest, MethodsReachThePlayer)
{
    struct Case {
        const char* method;
        bool playing;
        QVariantList arguments;
        QString expected;
    };
    const QList<Case> cases{
        {"Play", false, {}, u"play"_s},
        {"Stop", true, {}, u"stop"_s},
        {"Pause", true, {}, u"stop"_s}, // a live stream stops
        {"PlayPause", true, {}, u"stop"_s},
        {"PlayPause", false, {}, u"play"_s},
        {"Next", true, {}, u"next"_s},
        {"OpenUri", true, {u"mms://127.0.0.1/live"_s}, u"open mms://127.0.0.1/live"_s},
    };
    for (const Case& c : cases) {
        remote.calls.clear();
        // Set before the call because PlayPause decides by it: stop while playing, play otherwise.
        remote.playing = c.playing;
        const QDBusMessage reply = call(kPlayer, QString::fromLatin1(c.method), c.arguments);
        EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.method << " " << reply.errorMessage().toStdString();
        EXPECT_EQ(remote.calls, QStringList{c.expected}) << c.method;
    }
    remote.calls.clear();
    call(kPlayer, u"Previous"_s);
    // MPRIS gives the offset as a 64-bit count of microseconds, so this asks for five seconds
    // forward. A live stream has neither a previous track nor a position, and neither call may
    // reach the remote.
    call(kPlayer, u"Seek"_s, {QVariant::fromValue(qlonglong{5000000})});
    EXPECT_TRUE(remote.calls.isEmpty()) << remote.calls.join(u',').toStdString();
}

// Whatever a shell, a browser or a stray script hands to OpenUri: only addresses of the declared
// schemes reach the player; the rest is refused as the interface asks and changes nothing (an
// empty text would otherwise stop the player and empty its address for good).
TEST_F(MprisServiceTest, OpenUriRefusesWhatItDoesNotDeclare)
{
    struct Case {
        QString uri;
        bool opens;
    };
    const QList<Case> cases{
        {QString(), false},
        {u"   "_s, false},
        {u"javascript:alert(1)"_s, false},
        {u"not a uri at all"_s, false},
        {u"/home/user/list.pls"_s, false},
        {u"localhost:8000/stream.mp3"_s, false}, // the scheme "localhost"
        {u"data:audio/mpeg;base64,SUQz"_s, false},
        {u"ftp://127.0.0.1/stream.mp3"_s, false},
        {u"https://127.0.0.1/stream.mp3"_s, false}, // not among this service's schemes
        {u"javascript://http://127.0.0.1/"_s, false},
        {u"http://[::1/stream.mp3"_s, false},
        // Kept whole, a megabyte address cost a hundred megabytes; 8 KB is the bound.
        {u"http://127.0.0.1/"_s + QString(1024 * 1024, u'x'), false},
        {u"http://127.0.0.1/"_s + QString(8 * 1024 - 17 + 1, u'x'), false},
        {u"http://127.0.0.1/"_s + QString(8 * 1024 - 17, u'x'), true},
        {u"http://127.0.0.1:8000/stream.mp3"_s, true},
        {u"HTTP://127.0.0.1:8000/Upper.mp3"_s, true}, // schemes know no case
        {u" mms://127.0.0.1/live "_s, true},          // given on as it came
    };
    for (const Case& c : cases) {
        remote.calls.clear();
        const QDBusMessage reply = call(kPlayer, u"OpenUri"_s, {c.uri});
        if (c.opens) {
            EXPECT_EQ(reply.type(), QDBusMessage::ReplyMessage) << c.uri.toStdString();
            // The remote gets the text exactly as the client sent it: surrounding spaces and an
            // upper-case scheme are accepted and not tidied away.
            EXPECT_EQ(remote.calls, QStringList{u"open "_s + c.uri}) << c.uri.toStdString();
        } else {
            // A refusal must be a D-Bus error, so that the caller can tell it from success, and
            // must leave the remote untouched.
            EXPECT_EQ(reply.type(), QDBusMessage::ErrorMessage) << c.uri.toStdString();
            EXPECT_EQ(reply.errorName(), u"org.freedesktop.DBus.Error.InvalidArgs"_s) << c.uri.toStdString();
            EXPECT_TRUE(remote.calls.isEmpty()) << c.uri.toStdString() << ": " << remote.calls.join(u',').toStdString();
        }
    }
}

TEST_F(MprisServiceTest, RaiseShowsAndQuitEndsAfterItsReply)
{
    EXPECT_EQ(call(kRoot, u"Raise"_s).type(), QDBusMessage::ReplyMessage);
    EXPECT_EQ(remote.calls, QStringList{u"raise"_s});
    remote.calls.clear();
    EXPECT_EQ(call(kRoot, u"Quit"_s).type(), QDBusMessage::ReplyMessage);
    // The remote may be told to quit only after the reply has gone out, or the caller could lose
    // its answer. The call is therefore awaited here instead of being expected at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return remote.calls == QStringList{u"quit"_s}; }, kWaitMs));
}

// Shells show what they were told last: every change must be told, and only changes.
TEST_F(MprisServiceTest, RefreshTellsEachChangeOnce)
{
    QList<QVariantMap> changes = changesAfter([&] {
        remote.currentAddress = u"http://127.0.0.1:8000/stream.mp3"_s;
        service->refresh();
    });
    ASSERT_EQ(changes.size(), 1);
    // Status and volume are as they were when the service started, so the signal carries the one
    // property that differs.
    EXPECT_EQ(changes[0].keys(), QStringList{u"Metadata"_s});

    // Each refresh compares with what was told last, so a second one without a change sends no
    // signal.
    EXPECT_TRUE(changesAfter([&] { service->refresh(); }).isEmpty()) << "nothing changed";

    changes = changesAfter([&] {
        remote.playing = true;
        service->refresh();
    });
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].keys(), QStringList{u"PlaybackStatus"_s});
    EXPECT_EQ(changes[0].value(u"PlaybackStatus"_s).toString(), u"Playing"_s);

    changes = changesAfter([&] {
        remote.currentTitle = u"Song"_s;
        service->refresh();
    });
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes[0].keys(), QStringList{u"Metadata"_s});
    // Inside the signal's map the metadata is again an undecoded D-Bus argument, as in metadata().
    const QVariantMap told = qdbus_cast<QVariantMap>(changes[0].value(u"Metadata"_s).value<QDBusArgument>());
    EXPECT_EQ(told.value(u"xesam:title"_s).toString(), u"Song"_s);

    changes = changesAfter([&] {
        remote.currentVolume = 40;
        service->refresh();
    });
    ASSERT_EQ(changes.size(), 1);
    EXPECT_DOUBLE_EQ(changes[0].value(u"Volume"_s).toDouble(), 0.4);

    changes = changesAfter([&] {
        remote.playing = false;
        remote.currentAddress = u"http://127.0.0.1:8000/list.pls"_s;
        service->refresh();
    });
    ASSERT_EQ(changes.size(), 1);
    // Two properties that change between refreshes travel in one signal. keys() of a QVariantMap
    // comes sorted, which is why Metadata stands first.
    EXPECT_EQ(changes[0].keys(), (QStringList{u"Metadata"_s, u"PlaybackStatus"_s}));
}

// Two copies of the program for two data folders share the session bus.
TEST_F(MprisServiceTest, ASecondPlayerTakesAnInstanceName)
{
    test::FakeRemote other;
    MprisService second(other, description());
    // The second service needs a connection of its own, as a second program would have; the bus
    // then sees two owners competing for one name.
    QDBusConnection secondConnection =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"mpris-test-second"_s);
    ASSERT_TRUE(second.publish(secondConnection));
    EXPECT_EQ(second.serviceName(),
              u"org.mpris.MediaPlayer2.orvoradio2.instance%1"_s.arg(QCoreApplication::applicationPid()));
    // The first service must still hold the plain name: the second one steps aside to the name
    // with the process id and does not take over.
    EXPECT_TRUE(secondConnection.interface()->isServiceRegistered(service->serviceName()));
    QDBusConnection::disconnectFromBus(u"mpris-test-second"_s);
}

TEST(MprisServiceWithoutBus, PublishingOnNoBusFailsQuietly)
{
    test::FakeRemote remote;
    MprisService service(remote, description());
    // No socket exists at this address, so the connection is never made. publish() must report
    // that by its result, and the service name stays empty.
    EXPECT_FALSE(service.publish(QDBusConnection::connectToBus(u"unix:path=/nonexistent/bus"_s, u"nowhere"_s)));
    EXPECT_TRUE(service.serviceName().isEmpty());
    service.refresh(); // tells nobody, and does not fail
}

} // namespace
} // namespace orvo::desktop

#include "mpris_service_test.moc"
