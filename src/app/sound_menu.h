// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/language.h"
#include "sound/sound_choices.h"

#include <QObject>
#include <QSet>
#include <QString>

class QAction;
class QMenu;

namespace orvo::player {
class Player;
} // namespace orvo::player

namespace orvo::sound {
class SoundControls;
} // namespace orvo::sound

namespace orvo::app {

// The sound items after the Playing menu's own: Output (the engine's outputs, by their
// description), Equalizer (off or a preset), the switch that gives each station back the
// volume last set while it played, and the one that evens out the loudness between stations
// (shown disabled where the engine cannot). The choices live in the data folder's sound file
// (sound/sound_choices.h), applied to the player as this is built and as they change.
class SoundMenu final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SoundMenu)
public:
    SoundMenu(QMenu& playing, sound::SoundControls& controls, player::Player& player, QString folder,
              resources::Language language, QObject* parent = nullptr);

    const sound::SoundChoices& choices() const { return m_choices; }

private:
    // Fills the items anew, in the language of the moment, each time the Playing menu opens:
    // outputs come and go.
    void refresh();
    void chooseOutput(const QString& id);
    void chooseEqualizer(const QString& engineName);
    void applyOutput();
    void save();
    void onStatus(int state);
    void onVolume(int volume);

    QMenu& m_playing;
    sound::SoundControls& m_controls;
    player::Player& m_player;
    const QString m_folder;
    const resources::Language m_language;
    sound::SoundChoices m_choices;
    QMenu* m_output = nullptr;
    QMenu* m_equalizer = nullptr;
    QAction* m_remember = nullptr;
    QAction* m_level = nullptr;
    // The station playing now, whose volume the user's changes are remembered for.
    QString m_playingAddress;
    // Outputs found gone and said so, once each.
    QSet<QString> m_goneReported;
    QString m_gone; // the chosen output that is gone now
};

} // namespace orvo::app
