// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <optional>

namespace orvo::desktop {

class PlayerRemote;

// Fixed facts the org.mpris.MediaPlayer2 interface tells about the program.
struct MprisDescription {
    QString identity;     // the name shells show
    QString desktopEntry; // the desktop file's id, without ".desktop"
    QStringList uriSchemes;
    QStringList mimeTypes;
};

inline constexpr char kMprisObjectPath[] = "/org/mpris/MediaPlayer2";
inline constexpr char kMprisRootInterface[] = "org.mpris.MediaPlayer2";
inline constexpr char kMprisPlayerInterface[] = "org.mpris.MediaPlayer2.Player";
// The bus name of the first copy; a second copy (another data folder) adds ".instance<pid>",
// as the MPRIS convention asks, so both can be reached.
inline constexpr char kMprisServiceName[] = "org.mpris.MediaPlayer2.orvoradio2";

// The MPRIS2 remote control: the object /org/mpris/MediaPlayer2 on a bus, with the root and
// Player interfaces, over a PlayerRemote. A live stream has no position, no previous entry and
// no pause of its own (Pause stops). A QDBusContext so that its adaptors can refuse a call
// with a D-Bus error.
class MprisService final : public QObject, public QDBusContext {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MprisService)
public:
    MprisService(PlayerRemote& remote, MprisDescription description, QObject* parent = nullptr);
    ~MprisService() override;

    // Publishes the object and takes the bus name. False when the bus is not there or refuses:
    // the program then runs on without a remote control.
    bool publish(QDBusConnection bus);
    // The name taken on the bus; empty before publish().
    QString serviceName() const { return m_serviceName; }

    // Whatever the player shows may have changed: emits PropertiesChanged with the playback
    // status, metadata and volume that differ from what the bus was told last.
    void refresh();

    // What the interfaces read and do.
    const MprisDescription& description() const { return m_description; }
    PlayerRemote& remote() { return m_remote; }
    // "Playing" or "Stopped".
    QString playbackStatus() const;
    // mpris:trackid (a new one for each station chosen or new address), xesam:title (the song's
    // title, else the station), xesam:artist, xesam:album (the station), mpris:artUrl (its
    // icon, where we have one), xesam:url.
    QVariantMap metadata() const;
    // Another station was chosen: the song of the one before goes, whatever the address. The
    // player's report of the new station brings the refresh.
    void stationChosen();
    // 0.0..1.0.
    double volume() const;
    // Clamped to 0.0..1.0; anything that is not a number is ignored.
    void setVolume(double volume);
    // Hands `uri` to the player when it is an address of one of the declared schemes; refuses
    // anything else (an empty text, another scheme, no address at all) with InvalidArgs and
    // changes nothing.
    void openUri(const QString& uri);

private:
    struct Shown {
        QString status;
        QVariantMap metadata;
        double volume = 0;
    };
    Shown current() const;
    void followStation() const;

    PlayerRemote& m_remote;
    MprisDescription m_description;
    std::optional<QDBusConnection> m_bus;
    QString m_serviceName;
    Shown m_told;
    // The station the metadata describes: its address, its number in this run (the track id)
    // and the last song it sent, kept through a reconnect so shells do not flicker.
    mutable QString m_stationAddress;
    mutable quint64 m_stationNumber = 0;
    mutable QString m_songArtist;
    mutable QString m_songTitle;
};

} // namespace orvo::desktop
