// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/now_playing.h"

#include "document/plain_line.h"
#include "player/player.h"
#include "player/player_texts.h"

using namespace Qt::Literals::StringLiterals;

namespace orvo::playback {

// Answers what plays by reading the player and the keeper on each call, and turns the keeper's
// signals into the one signal changed(). The last chosen station and the name a station gave
// itself are remembered here. station() matches the player's address to a choice, stationName()
// finds a name for it, and statusLine() joins that name with the song or the player's status.
// learnOwnName() has to run before changed() is emitted, so that a listener asking at once finds
// the new name kept.
NowPlaying::NowPlaying(StationKeeper& keeper, player::Player& player, resources::Language language, QObject* parent)
    : QObject(parent), m_keeper(keeper), m_player(player), m_language(language), m_chosen(keeper.current())
{
    connect(&m_keeper, &StationKeeper::stationChosen, this, [this](const ChosenStation& station, Why) {
        m_chosen = station;
        m_anyChosen = true;
        emit changed();
    });
    connect(&m_keeper, &StationKeeper::statusChanged, this, [this] {
        learnOwnName();
        emit changed();
    });
    connect(&m_keeper, &StationKeeper::playingChanged, this, &NowPlaying::changed);
    connect(&m_keeper, &StationKeeper::titleChanged, this, [this] {
        learnOwnName();
        emit changed();
    });
}

void NowPlaying::learnOwnName()
{
    const QString address = m_player.url();
    // Another address drops the kept name at once, even while the new station has told none.
    if (address != m_ownNameAddress) {
        m_ownNameAddress = address;
        m_ownName.clear();
    }
    if (const QString name = m_player.stationName(); !name.isEmpty()) {
        m_ownName = name;
    }
}

ChosenStation NowPlaying::station() const
{
    const QString address = m_player.url();
    // The last choice is tried before current(), since an OverTime entry is announced without
    // becoming the current station. Once the reconnect check has gone back to the current station,
    // the second test matches.
    if (m_chosen.address == address) {
        return m_chosen;
    }
    if (m_keeper.current().address == address) {
        return m_keeper.current();
    }
    return {address, {}, {}};
}

QString NowPlaying::stationName() const
{
    const ChosenStation playing = station();
    if (const QString chosen = document::plainLine(playing.name); !chosen.isEmpty()) {
        return chosen;
    }
    if (const QString own = m_player.stationName(); !own.isEmpty()) {
        return own;
    }
    if (playing.address == m_ownNameAddress && !m_ownName.isEmpty()) {
        return m_ownName;
    }
    return document::plainLine(player::addressForDisplay(playing.address));
}

QString NowPlaying::song() const
{
    return m_keeper.isPlaying() ? m_player.streamTitle() : QString();
}

QString NowPlaying::statusLine() const
{
    const QString name = stationName();
    // m_anyChosen lets a favorite without an address still show the player's status.
    if (!m_anyChosen && m_player.url().isEmpty() && m_keeper.current().address.isEmpty()) {
        return {};
    }
    QString status;
    if (m_keeper.isPlaying()) {
        const QString playing = song();
        // Without a song the name takes its place, and the early return keeps it from appearing
        // twice.
        status = player::statusText(m_language, player::StatusKind::Playing, playing.isEmpty() ? name : playing);
        if (playing.isEmpty()) {
            return status;
        }
    } else if (m_player.playState() == player::kPlaying) {
        // The user's stop holds; the player is on its way down.
        status = player::statusText(m_language, player::StatusKind::Stopped);
    } else {
        status = m_player.status();
    }
    if (name.isEmpty()) {
        return status;
    }
    return status.isEmpty() ? name : status + QString::fromUtf16(kStationSeparator) + name;
}

} // namespace orvo::playback
