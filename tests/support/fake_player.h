// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/player.h"

#include <QMouseEvent>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <algorithm>
#include <functional>
#include <memory>

namespace orvo::test {

// Stands in for the player control in tests of the windows that drive it: records what it
// is told, answers what the test set, plays nothing.
class FakePlayer final : public player::Player, private player::PlayerControls, private player::PlayerSettings {
public:
    using Player::Player;
    ~FakePlayer() override
    {
        // Same ownership as the real player: ours until a window adopts the view.
        if (m_view != nullptr && m_view->parent() == nullptr) {
            std::unique_ptr<QWidget>(m_view.data()).reset();
        }
    }
    FakePlayer(const FakePlayer&) = delete;
    FakePlayer& operator=(const FakePlayer&) = delete;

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
    QWidget* view() override
    {
        if (m_view == nullptr) {
            m_view =
                new View([this](short button, short shift, int x, int y) { emit doubleClick(button, shift, x, y); });
        }
        return m_view;
    }

    // What the test sets.
    void setPlayState(int state) { m_playState = state; }
    void setStatus(const QString& status) { m_status = status; }
    void setTitle(const QString& title) { m_title = title; }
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
    // A plain widget that reports double clicks the way the real view does.
    class View final : public QWidget {
    public:
        using Handler = std::function<void(short, short, int, int)>;
        explicit View(Handler handler) : m_handler(std::move(handler))
        {
            setObjectName(QStringLiteral("playerView"));
            setMinimumSize(200, 28);
        }

    protected:
        void mouseDoubleClickEvent(QMouseEvent* event) override
        {
            const short button = event->button() == Qt::LeftButton     ? 1
                                 : event->button() == Qt::RightButton  ? 2
                                 : event->button() == Qt::MiddleButton ? 4
                                                                       : 0;
            short shift = 0;
            if (event->modifiers() & Qt::ShiftModifier) {
                shift |= 1;
            }
            if (event->modifiers() & Qt::ControlModifier) {
                shift |= 2;
            }
            if (event->modifiers() & Qt::AltModifier) {
                shift |= 4;
            }
            const QPoint pos = event->position().toPoint();
            m_handler(button, shift, pos.x(), pos.y());
            event->accept();
        }

    private:
        Handler m_handler;
    };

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
    bool m_mute = false;
    int m_volume = 100;
    int m_playCalls = 0;
    int m_stopCalls = 0;
    QPointer<QWidget> m_view;
};

} // namespace orvo::test
