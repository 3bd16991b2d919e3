// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/player.h"

#include <QStringList>

#include <algorithm>

namespace orvo::test {

// Stands in for the player control where nothing shows it: records what it is told, answers
// what the test set, plays nothing. It has no view (FakePlayer has one).
class FakeHeadlessPlayer : public player::Player, private player::PlayerControls, private player::PlayerSettings {
public:
    using Player::Player;
    FakeHeadlessPlayer(const FakeHeadlessPlayer&) = delete;
    FakeHeadlessPlayer& operator=(const FakeHeadlessPlayer&) = delete;

    // Player
    void setUrl(const QString& url) override
    {
        m_urls.append(url);
        m_url = url;
        emit urlChanged(url);
    }
    QString url() const override { return m_url; }
    player::PlayerControls& controls() override { return *this; }
    player::PlayerSettings& settings() override { return *this; }
    int playState() const override { return m_playState; }
    QString status() const override { return m_status; }
    QString title() const override { return m_title; }
    QString streamTitle() const override { return m_streamTitle; }
    QString stationName() const override { return m_stationName; }
    QWidget* view() override { return nullptr; }

    // What the test sets.
    void setPlayState(int state) { m_playState = state; }
    void setStatus(const QString& status) { m_status = status; }
    void setTitle(const QString& title) { m_title = title; }
    void setStreamTitle(const QString& title) { m_streamTitle = title; }
    void setStationName(const QString& name) { m_stationName = name; }
    // As the real player reports a change: state and status at once, with the signal.
    void changeStatus(int state, const QString& status)
    {
        m_playState = state;
        m_status = status;
        emit statusChanged(state, status);
    }

    // The view's own Stop and Play buttons, as the real player answers them: it acts, then
    // reports that the user asked.
    void pressStop()
    {
        stop();
        emit userStopped();
    }
    void pressPlay()
    {
        play();
        emit userPlayed();
    }

    // What the test reads.
    const QStringList& urls() const { return m_urls; } // every setUrl, in order, repeats included
    int playCalls() const { return m_playCalls; }
    int stopCalls() const { return m_stopCalls; }
    void clearCalls()
    {
        m_urls.clear();
        m_playCalls = 0;
        m_stopCalls = 0;
    }

private:
    // PlayerControls
    void play() override { ++m_playCalls; }
    void stop() override { ++m_stopCalls; }
    // PlayerSettings
    bool mute() const override { return m_mute; }
    void setMute(bool on) override
    {
        m_mute = on;
        emit audioChanged(m_mute, m_volume);
    }
    int volume() const override { return m_volume; }
    void setVolume(int volume) override
    {
        m_volume = std::clamp(volume, 0, 100);
        emit audioChanged(m_mute, m_volume);
    }

    QString m_url;
    QStringList m_urls;
    int m_playState = player::kReady;
    QString m_status;
    QString m_title;
    QString m_streamTitle;
    QString m_stationName;
    bool m_mute = false;
    int m_volume = 100;
    int m_playCalls = 0;
    int m_stopCalls = 0;
};

} // namespace orvo::test
