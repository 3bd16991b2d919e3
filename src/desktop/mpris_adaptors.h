// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusAbstractAdaptor>
#include <QDBusObjectPath>
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace orvo::desktop {

// Declares the two D-Bus interfaces that one MprisService shows on the bus. Qt derives their
// properties and methods from the Q_PROPERTY lines and the public slots, so these names and types
// are what clients see, and renaming one breaks them. Each adaptor is a child of the service, and
// Qt finds it there when the object is registered with ExportAdaptors. Both must therefore exist
// before publish(), which the service's constructor ensures by creating them.
class MprisService;

// org.mpris.MediaPlayer2: who the player is and the window commands a shell may give.
class MprisRootAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MprisRootAdaptor)
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ canQuit)
    Q_PROPERTY(bool CanRaise READ canRaise)
    Q_PROPERTY(bool HasTrackList READ hasTrackList)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ supportedUriSchemes)
    Q_PROPERTY(QStringList SupportedMimeTypes READ supportedMimeTypes)
public:
    explicit MprisRootAdaptor(MprisService& service);
    ~MprisRootAdaptor() override;

    bool canQuit() const { return true; }
    bool canRaise() const { return true; }
    // False tells clients not to look for the separate TrackList interface, which is not among the
    // adaptors.
    bool hasTrackList() const { return false; }
    QString identity() const;
    QString desktopEntry() const;
    QStringList supportedUriSchemes() const;
    QStringList supportedMimeTypes() const;

public slots:
    void Raise();
    void Quit();

private:
    // Also the parent that deletes this adaptor. By then the MprisService part is already
    // destroyed, so the destructor must not use the reference.
    MprisService& m_service;
};

// org.mpris.MediaPlayer2.Player: the transport of a live stream. Position, rate and seeking
// are there because the interface requires them; a stream has none of them to offer.
class MprisPlayerAdaptor final : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(MprisPlayerAdaptor)
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ rate WRITE setRate)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(double MinimumRate READ rate)
    Q_PROPERTY(double MaximumRate READ rate)
    Q_PROPERTY(bool CanGoNext READ canGoNext)
    Q_PROPERTY(bool CanGoPrevious READ canGoPrevious)
    Q_PROPERTY(bool CanPlay READ canPlay)
    Q_PROPERTY(bool CanPause READ canPause)
    Q_PROPERTY(bool CanSeek READ canSeek)
    Q_PROPERTY(bool CanControl READ canControl)
public:
    explicit MprisPlayerAdaptor(MprisService& service);
    ~MprisPlayerAdaptor() override;

    QString playbackStatus() const;
    // Serves Rate, MinimumRate and MaximumRate alike, so the range clients see is 1.0 to 1.0 and
    // leaves no other speed to choose.
    double rate() const { return 1.0; }
    // Rate is a writable property, so a setter has to exist; the value is dropped and Rate still
    // reads 1.0.
    void setRate(double /*rate*/) {}
    QVariantMap metadata() const;
    double volume() const;
    void setVolume(double volume);
    qlonglong position() const { return 0; }
    bool canGoNext() const { return true; }
    bool canGoPrevious() const { return false; }
    bool canPlay() const { return true; }
    // True although Pause() stops the stream, so that shells keep their pause button usable.
    bool canPause() const { return true; }
    bool canSeek() const { return false; }
    // Clients take the other Can flags as false when this one is, so it must stay true for the
    // transport to work.
    bool canControl() const { return true; }

public slots:
    void Next();
    void Previous();
    void Pause();
    void PlayPause();
    void Stop();
    void Play();
    void Seek(qlonglong offset);
    void SetPosition(const QDBusObjectPath& trackId, qlonglong position);
    void OpenUri(const QString& uri);

signals:
    void Seeked(qlonglong position);

private:
    MprisService& m_service;
};

} // namespace orvo::desktop
