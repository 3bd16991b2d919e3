// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <optional>

namespace orvo::listening {

class Clock;

// One song notification: the station as summary, the song as body, an icon (a file's path or
// an icon name of the desktop).
struct SongNotice {
    QString summary;
    QString body;
    QString icon;
    bool operator==(const SongNotice&) const = default;
};

// Where notices go (the desktop's notification server, or a test's list).
class NoticeSink {
public:
    virtual ~NoticeSink() = default;
    // Shows `notice` in place of the last one shown.
    virtual void show(const SongNotice& notice) = 0;
};

// After one notice, the next waits this long; titles that change meanwhile give way to the
// newest. A station that sends a ticker (a new title every second) thus shows one notice in
// ten seconds, not ten.
inline constexpr qint64 kNoticeGapMs = 10'000;

// Decides when the song that plays is announced: once per new title of the station that
// plays, never for what is not a song (the address, the station's own name, "Connecting..."),
// at most one per kNoticeGapMs, and not at all while switched off.
class SongNotifier final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SongNotifier)
public:
    SongNotifier(const Clock& clock, NoticeSink& sink, QString programIcon, QObject* parent = nullptr);

    bool isEnabled() const { return m_enabled; }

public slots:
    void onStationChosen(const QString& address, const QString& name);
    // The station chosen without a name named itself (its icy-name): it goes by that from now.
    void onStationNamed(const QString& name);
    void onTitleChanged(const QString& title);
    void onPlayingChanged(bool playing);
    // Where the picture of the station that plays is found (a file; empty for the program's
    // icon). Asked at each notice: a station's picture may come in after it was chosen.
    void setStationIcons(std::function<QString()> currentStationIcon);
    void setEnabled(bool on);
    // Shows a title that waited for the gap to end; the notifier's timer calls it, tests too.
    void tick();

private:
    void showNow(const QString& title);

    const Clock& m_clock;
    NoticeSink& m_sink;
    QString m_programIcon;
    std::function<QString()> m_stationIcon;
    QString m_address;
    QString m_name;
    bool m_enabled = true;
    bool m_playing = false;
    QString m_lastTitle; // shown, waiting or passed over while off: not announced again
    std::optional<QString> m_waiting;
    std::optional<qint64> m_lastShownMs;
    QTimer m_timer;
};

} // namespace orvo::listening
