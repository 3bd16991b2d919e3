// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listening/song_record.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <optional>

namespace orvo::listening {

class Clock;

// A title is a song heard once it has played this long: a title that a station shows for a
// moment (a jingle, a mistake corrected) is not.
inline constexpr qint64 kHeardAfterMs = 10'000;

// Decides which titles go into the log: a song title (not the address, not the station's
// name) that played for kHeardAfterMs, once, however often the stream reconnects meanwhile.
class SongLogger final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SongLogger)
public:
    explicit SongLogger(const Clock& clock, QObject* parent = nullptr);

public slots:
    void onStationChosen(const QString& address, const QString& name);
    // The station chosen without a name named itself (its icy-name): it goes by that from now.
    void onStationNamed(const QString& name);
    void onTitleChanged(const QString& title);
    void onPlayingChanged(bool playing);
    // Logs the title once it has played long enough; the logger's timer calls it, tests too.
    void tick();

signals:
    void songHeard(const orvo::listening::SongRecord& song);

private:
    struct Candidate {
        QString title;
        QDateTime heardAt;
        qint64 startedMs = 0;
    };
    void watch();

    const Clock& m_clock;
    QString m_address;
    QString m_name;
    bool m_playing = false;
    std::optional<Candidate> m_candidate;
    QString m_lastLogged;
    QTimer m_timer;
};

} // namespace orvo::listening
