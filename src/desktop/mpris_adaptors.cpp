// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/mpris_adaptors.h"

#include "desktop/mpris_service.h"
#include "desktop/player_remote.h"

#include <QTimer>

namespace orvo::desktop {

// Carries D-Bus calls to the service both adaptors belong to. Property reads are answered from its
// fixed description or from its status, metadata and volume at that moment. Transport slots act on
// its remote directly, while OpenUri and volume writes pass through the service, which checks them
// first. No playback state is kept here.
MprisRootAdaptor::MprisRootAdaptor(MprisService& service) : QDBusAbstractAdaptor(&service), m_service(service)
{
    setAutoRelaySignals(true);
}

MprisRootAdaptor::~MprisRootAdaptor() = default;

QString MprisRootAdaptor::identity() const
{
    return m_service.description().identity;
}

QString MprisRootAdaptor::desktopEntry() const
{
    return m_service.description().desktopEntry;
}

QStringList MprisRootAdaptor::supportedUriSchemes() const
{
    return m_service.description().uriSchemes;
}

QStringList MprisRootAdaptor::supportedMimeTypes() const
{
    return m_service.description().mimeTypes;
}

void MprisRootAdaptor::Raise()
{
    m_service.remote().raise();
}

// The service is the timer's context object, so a quit still waiting when the service is destroyed
// is dropped.
void MprisRootAdaptor::Quit()
{
    // After this call's reply has gone out: the program ends with its event loop.
    QTimer::singleShot(0, &m_service, [service = &m_service] { service->remote().quit(); });
}

MprisPlayerAdaptor::MprisPlayerAdaptor(MprisService& service) : QDBusAbstractAdaptor(&service), m_service(service)
{
    setAutoRelaySignals(true);
}

MprisPlayerAdaptor::~MprisPlayerAdaptor() = default;

QString MprisPlayerAdaptor::playbackStatus() const
{
    return m_service.playbackStatus();
}

QVariantMap MprisPlayerAdaptor::metadata() const
{
    // More than a plain read: the service first compares the player's address with the one it
    // remembers, and a new address raises the track number.
    return m_service.metadata();
}

double MprisPlayerAdaptor::volume() const
{
    return m_service.volume();
}

void MprisPlayerAdaptor::setVolume(double volume)
{
    // The service rounds to whole percent, so 0.456 reaches the player as 46 and reads back as
    // 0.46.
    m_service.setVolume(volume);
}

void MprisPlayerAdaptor::Next()
{
    m_service.remote().next();
}

// Empty to agree with canGoPrevious(), which is false.
void MprisPlayerAdaptor::Previous() {}

void MprisPlayerAdaptor::Pause()
{
    // A live stream cannot wait where it was: pausing it is stopping it.
    m_service.remote().stop();
}

void MprisPlayerAdaptor::PlayPause()
{
    if (m_service.remote().isPlaying()) {
        m_service.remote().stop();
    } else {
        m_service.remote().play();
    }
}

void MprisPlayerAdaptor::Stop()
{
    m_service.remote().stop();
}

void MprisPlayerAdaptor::Play()
{
    m_service.remote().play();
}

void MprisPlayerAdaptor::Seek(qlonglong /*offset*/) {}

void MprisPlayerAdaptor::SetPosition(const QDBusObjectPath& /*trackId*/, qlonglong /*position*/) {}

void MprisPlayerAdaptor::OpenUri(const QString& uri)
{
    // The service sends the error reply for a refused address, since it is the object that carries
    // the D-Bus call context.
    m_service.openUri(uri);
}

} // namespace orvo::desktop
