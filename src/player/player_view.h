// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/language.h"

#include <QWidget>

class QLabel;
class QSlider;
class QToolButton;

namespace orvo::player {

// The player's own small transport bar: play, stop, mute, volume and a status line, in one
// row that fits the main window's short client area. It only shows and asks; the player
// acts on its signals and pushes state back with showStatus/showSettings.
class PlayerView final : public QWidget {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayerView)
public:
    explicit PlayerView(resources::Language language, QWidget* parent = nullptr);
    ~PlayerView() override;

    void showStatus(const QString& text);
    // Put before the status line (the recording mark); empty for none.
    void setStatusPrefix(const QString& prefix);
    // Reflects mute and volume without echoing them back as signals.
    void showSettings(bool mute, int volume);
    QString statusText() const { return m_status; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void playClicked();
    void stopClicked();
    void muteToggled(bool on);
    void volumeChosen(int volume);
    // Button and modifier codes as the hosted control reported them: button 1 left,
    // 2 right, 4 middle; shift state 1 Shift, 2 Ctrl, 4 Alt. x, y in view coordinates.
    void doubleClicked(short button, short shiftState, int x, int y);

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void updateMuteIcon();
    void elideStatus();
    void emitDoubleClick(const QMouseEvent& event, QPoint viewPos);

    QToolButton* m_play;
    QToolButton* m_stop;
    QToolButton* m_mute;
    QSlider* m_volume;
    QLabel* m_statusLabel;
    QString m_status;
    QString m_prefix;
};

} // namespace orvo::player
