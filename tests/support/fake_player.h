// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "support/fake_headless_player.h"

#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace orvo::test {

// Stands in for the player control in tests of the windows that drive it: the headless fake
// with a view that reports double clicks as the real one does.
class FakePlayer final : public FakeHeadlessPlayer {
public:
    using FakeHeadlessPlayer::FakeHeadlessPlayer;
    ~FakePlayer() override
    {
        // Same ownership as the real player: ours until a window adopts the view.
        if (m_view != nullptr && m_view->parent() == nullptr) {
            std::unique_ptr<QWidget>(m_view.data()).reset();
        }
    }
    FakePlayer(const FakePlayer&) = delete;
    FakePlayer& operator=(const FakePlayer&) = delete;

    QWidget* view() override
    {
        if (m_view == nullptr) {
            m_view =
                new View([this](short button, short shift, int x, int y) { emit doubleClick(button, shift, x, y); });
        }
        return m_view;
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

    QPointer<QWidget> m_view;
};

} // namespace orvo::test
