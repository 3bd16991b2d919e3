// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/mpris_service.h"

#include "station/address_bound.h"

#include "desktop/mpris_adaptors.h"
#include "desktop/player_remote.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDBusError>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace orvo::desktop {

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kVolumeScale = 100;

// An object path of our own for track ids: MPRIS forbids its NoTrack path for a real track
// and asks for a path per track; a station is our track.
QString trackIdPrefix(const QString& desktopEntry)
{
    QString path = u"/"_s + desktopEntry;
    path.replace(u'.', u'/');
    path.replace(u'-', u'_');
    return path + u"/Station/"_s;
}

// What OpenUri may give the player: the shell passes on whatever a user or a web page handed
// it, and the player would take an empty text as "stop" and anything else as a station.
bool isOpenable(const QString& uri, const QStringList& schemes)
{
    if (!station::withinAddressBound(uri)) {
        return false;
    }
    const QUrl url(uri.trimmed());
    return url.isValid() && !url.scheme().isEmpty() && schemes.contains(url.scheme(), Qt::CaseInsensitive);
}

} // namespace

MprisService::MprisService(PlayerRemote& remote, MprisDescription description, QObject* parent)
    : QObject(parent), m_remote(remote), m_description(std::move(description))
{
    // Parented to this object, as Qt's adaptors must be: they export its interfaces.
    new MprisRootAdaptor(*this);
    new MprisPlayerAdaptor(*this);
}

MprisService::~MprisService()
{
    if (m_bus && m_bus->isConnected()) {
        m_bus->unregisterObject(QString::fromLatin1(kMprisObjectPath));
        if (!m_serviceName.isEmpty()) {
            m_bus->unregisterService(m_serviceName);
        }
    }
}

bool MprisService::publish(QDBusConnection bus)
{
    if (!bus.isConnected()) {
        return false;
    }
    if (!bus.registerObject(QString::fromLatin1(kMprisObjectPath), this, QDBusConnection::ExportAdaptors)) {
        return false;
    }
    QString name = QString::fromLatin1(kMprisServiceName);
    if (!bus.registerService(name)) {
        name += u".instance"_s + QString::number(QCoreApplication::applicationPid());
        if (!bus.registerService(name)) {
            bus.unregisterObject(QString::fromLatin1(kMprisObjectPath));
            return false;
        }
    }
    m_bus = bus;
    m_serviceName = name;
    m_told = current();
    return true;
}

QString MprisService::playbackStatus() const
{
    return m_remote.isPlaying() ? u"Playing"_s : u"Stopped"_s;
}

void MprisService::followStation() const
{
    const QString address = m_remote.address();
    if (m_stationNumber == 0 || address != m_stationAddress) {
        m_stationAddress = address;
        ++m_stationNumber;
        m_songArtist.clear();
        m_songTitle.clear();
    }
    if (const QString title = m_remote.songTitle(); !title.isEmpty()) {
        m_songArtist = m_remote.artist();
        m_songTitle = title;
    }
}

void MprisService::stationChosen()
{
    ++m_stationNumber;
    m_songArtist.clear();
    m_songTitle.clear();
}

QVariantMap MprisService::metadata() const
{
    followStation();
    QVariantMap map;
    if (m_stationAddress.isEmpty()) {
        // Nothing chosen yet (or an empty address): the interface's way of saying "no track".
        map.insert(u"mpris:trackid"_s,
                   QVariant::fromValue(QDBusObjectPath(u"/org/mpris/MediaPlayer2/TrackList/NoTrack"_s)));
        return map;
    }
    map.insert(u"mpris:trackid"_s, QVariant::fromValue(QDBusObjectPath(trackIdPrefix(m_description.desktopEntry) +
                                                                       QString::number(m_stationNumber))));
    // Until the station names itself, its address is the best name there is.
    QString station = m_remote.station();
    if (station.isEmpty()) {
        station = m_stationAddress;
    }
    // Shells show the title first: the song when there is one, else the station.
    map.insert(u"xesam:title"_s, m_songTitle.isEmpty() ? station : m_songTitle);
    if (!m_songArtist.isEmpty()) {
        map.insert(u"xesam:artist"_s, QStringList{m_songArtist});
    }
    map.insert(u"xesam:album"_s, station);
    if (const QString art = m_remote.artFile(); !art.isEmpty()) {
        map.insert(u"mpris:artUrl"_s, QUrl::fromLocalFile(art).toString(QUrl::FullyEncoded));
    }
    map.insert(u"xesam:url"_s, m_stationAddress);
    return map;
}

double MprisService::volume() const
{
    return static_cast<double>(std::clamp(m_remote.volume(), 0, kVolumeScale)) / kVolumeScale;
}

void MprisService::setVolume(double volume)
{
    if (std::isnan(volume)) {
        return;
    }
    m_remote.setVolume(static_cast<int>(std::lround(std::clamp(volume, 0.0, 1.0) * kVolumeScale)));
}

void MprisService::openUri(const QString& uri)
{
    if (isOpenable(uri, m_description.uriSchemes)) {
        m_remote.openAddress(uri);
        return;
    }
    if (calledFromDBus()) {
        sendErrorReply(QDBusError::InvalidArgs,
                       station::withinAddressBound(uri)
                           ? u"Not an address this player opens; its schemes are: "_s +
                                 m_description.uriSchemes.join(u", "_s)
                           : u"The address is longer than %1 bytes"_s.arg(station::kMaxAddressBytes));
    }
}

MprisService::Shown MprisService::current() const
{
    return Shown{playbackStatus(), metadata(), volume()};
}

void MprisService::refresh()
{
    if (!m_bus) {
        return;
    }
    const Shown now = current();
    QVariantMap changed;
    if (now.status != m_told.status) {
        changed.insert(u"PlaybackStatus"_s, now.status);
    }
    if (now.metadata != m_told.metadata) {
        changed.insert(u"Metadata"_s, now.metadata);
    }
    if (now.volume != m_told.volume) {
        changed.insert(u"Volume"_s, now.volume);
    }
    m_told = now;
    if (changed.isEmpty()) {
        return;
    }
    QDBusMessage signal = QDBusMessage::createSignal(QString::fromLatin1(kMprisObjectPath),
                                                     u"org.freedesktop.DBus.Properties"_s, u"PropertiesChanged"_s);
    signal << QString::fromLatin1(kMprisPlayerInterface) << changed << QStringList();
    m_bus->send(signal);
}

} // namespace orvo::desktop
