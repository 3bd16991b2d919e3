// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/sound_menu.h"

#include "app/menu_keys.h"
#include "player/player.h"
#include "resources/text_pair.h"
#include "sound/equalizer_presets.h"
#include "sound/sound_controls.h"

#include <QAction>
#include <QActionGroup>
#include <QMenu>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace orvo::app {
namespace {

// Adds the sound items to the end of an existing menu and carries each choice to the engine, the
// player and the stored file. One set of choices is the shared state: a handler changes it first,
// then applies it to the engine where needed, then saves it whole. The menu is drawn from that
// state and from the name of an output that could not be set, so applying comes before drawing.
// Player signals run beside this: a status change tells which address is playing, and volume
// changes are recorded under that address.
constexpr resources::TextPair kOutputText{"Output", "输出"};
constexpr resources::TextPair kDefaultOutputText{"Default", "默认"};
constexpr resources::TextPair kEqualizerText{"Equalizer", "均衡器"};
constexpr resources::TextPair kEqualizerOffText{"Off", "关闭"};
constexpr resources::TextPair kRememberText{"Remember Each Station's Volume", "记住每个电台的音量"};
constexpr resources::TextPair kLevelText{"Even Out Loudness Between Stations", "平衡各电台的响度"};
// %1: the output's name.
constexpr resources::TextPair kGoneText{"The sound output %1 is gone: playing on the default output.",
                                        "声音输出 %1 已不存在：改用默认输出。"};

// A name from the system shown as it is: "&" stays a character.
QString literal(QString name)
{
    // Qt menus read a single "&" as the mark of an access key, so "R&D" becomes "R&&D" and is
    // drawn as "R&D".
    return name.replace(u'&', u"&&"_s);
}

} // namespace

// The choices load from m_folder because folder has been moved from by then; this relies on
// m_folder being declared before m_choices. The menu, the controls and the player are held by
// reference and are not owned here.
SoundMenu::SoundMenu(QMenu& playing, sound::SoundControls& controls, player::Player& player, QString folder,
                     resources::Language language, QObject* parent)
    : QObject(parent), m_playing(playing), m_controls(controls), m_player(player), m_folder(std::move(folder)),
      m_language(language), m_choices(sound::loadSoundChoices(m_folder))
{
    m_playing.addSeparator();
    m_output = m_playing.addMenu(QString());
    m_equalizer = m_playing.addMenu(QString());
    m_remember = m_playing.addAction(QString());
    m_remember->setCheckable(true);
    // triggered comes from the user's click and not from setChecked(), so refresh() can set the
    // check mark without causing a save.
    connect(m_remember, &QAction::triggered, this, [this](bool on) {
        m_choices.rememberStationVolume = on;
        save();
    });
    m_level = m_playing.addAction(QString());
    m_level->setCheckable(true);
    m_level->setEnabled(m_controls.canLevelStations());
    connect(m_level, &QAction::triggered, this, [this](bool on) {
        m_choices.levelStations = on;
        m_controls.setLevelStations(on);
        save();
    });
    connect(&m_playing, &QMenu::aboutToShow, this, &SoundMenu::refresh);
    connect(&m_player, &player::Player::statusChanged, this, [this](int state, const QString&) { onStatus(state); });
    connect(&m_player, &player::Player::audioChanged, this, [this](bool, int volume) { onVolume(volume); });

    // Goes before refresh(), which needs m_gone to decide what the Output submenu shows as
    // checked.
    applyOutput();
    m_controls.setEqualizer(m_choices.equalizerPreset);
    m_controls.setLevelStations(m_choices.levelStations);
    refresh();
}

void SoundMenu::refresh()
{
    const resources::Language language = m_language;
    m_output->setTitle(withAccessKey(resources::text(language, kOutputText), u'U'));
    m_equalizer->setTitle(withAccessKey(resources::text(language, kEqualizerText), u'Q'));
    m_remember->setText(withAccessKey(resources::text(language, kRememberText), u'V'));
    m_remember->setChecked(m_choices.rememberStationVolume);
    m_level->setText(withAccessKey(resources::text(language, kLevelText), u'E'));
    // Kept as chosen where the engine cannot: another engine may.
    m_level->setChecked(m_choices.levelStations && m_level->isEnabled());

    m_output->clear();
    auto* outputs = new QActionGroup(m_output);
    const auto addOutput = [&](const QString& title, const QString& id, bool checked) {
        QAction* action = m_output->addAction(title);
        action->setCheckable(true);
        action->setChecked(checked);
        action->setData(id);
        outputs->addAction(action);
        connect(action, &QAction::triggered, this, [this, id] { chooseOutput(id); });
    };
    if (!m_gone.isEmpty()) {
        m_output->addAction(resources::text(language, kGoneText).arg(literal(m_gone)))->setEnabled(false);
        m_output->addSeparator();
    }
    // While the chosen output is gone, Default carries the check mark although the choice still
    // holds the other id. With "usb1" both chosen and gone, Default is checked, and "usb1" stays
    // unchecked even if the engine lists it again.
    const bool defaultChosen = m_choices.outputDevice.isEmpty() || !m_gone.isEmpty();
    addOutput(resources::text(language, kDefaultOutputText), QString(), defaultChosen);
    for (const sound::OutputDevice& device : m_controls.outputDevices()) {
        addOutput(literal(device.description), device.id, !defaultChosen && device.id == m_choices.outputDevice);
    }

    m_equalizer->clear();
    auto* presets = new QActionGroup(m_equalizer);
    const auto addPreset = [&](const QString& title, const QString& engineName) {
        QAction* action = m_equalizer->addAction(title);
        action->setCheckable(true);
        // Off has an empty engine name, so it is checked when no preset is chosen. A stored name
        // that matches no preset leaves every item unchecked.
        action->setChecked(engineName == m_choices.equalizerPreset);
        action->setData(engineName);
        presets->addAction(action);
        connect(action, &QAction::triggered, this, [this, engineName] { chooseEqualizer(engineName); });
    };
    addPreset(resources::text(language, kEqualizerOffText), QString());
    for (const sound::EqualizerPreset& preset : sound::equalizerPresets()) {
        addPreset(resources::text(language, preset.title), QString::fromLatin1(preset.engineName));
    }
}

void SoundMenu::chooseOutput(const QString& id)
{
    // Stored before applyOutput(), which reads the id from the choices.
    m_choices.outputDevice = id;
    applyOutput();
    save();
}

void SoundMenu::chooseEqualizer(const QString& engineName)
{
    m_choices.equalizerPreset = engineName;
    m_controls.setEqualizer(m_choices.equalizerPreset);
    save();
}

void SoundMenu::applyOutput()
{
    m_gone.clear();
    if (m_controls.setOutputDevice(m_choices.outputDevice)) {
        return;
    }
    // Kept as the choice: the output may come back (a headset plugged in again).
    m_gone = m_choices.outputDevice;
    // Only the message is held back on later failures; m_gone is set each time, so the menu keeps
    // showing the notice.
    if (!m_goneReported.contains(m_gone)) {
        m_goneReported.insert(m_gone);
        const QString note = resources::text(m_language, kGoneText).arg(m_gone);
        std::fprintf(stderr, "orvoradio2: %s\n", note.toLocal8Bit().constData());
    }
}

void SoundMenu::save()
{
    if (!sound::saveSoundChoices(m_folder, m_choices)) {
        // The choices stay in force in memory, and the next save writes them all again.
        std::fprintf(stderr, "orvoradio2: the sound choices could not be saved in %s\n",
                     m_folder.toLocal8Bit().constData());
    }
}

void SoundMenu::onStatus(int state)
{
    if (state != player::kPlaying) {
        // Volume changes made while nothing plays then belong to no station, and the same station
        // gets its remembered volume again when it restarts.
        m_playingAddress.clear();
        return;
    }
    // A repeated playing status for the same address stops here, so it does not set the volume
    // again over one the user has just changed.
    if (m_playingAddress == m_player.url()) {
        return;
    }
    // Set before the volume below, so that a volume signal caused by setVolume() is counted for
    // the new station and not for the previous one.
    m_playingAddress = m_player.url();
    // An output chosen while it was gone is looked for again at each station.
    if (!m_gone.isEmpty()) {
        applyOutput();
    }
    if (const std::optional<int> volume = sound::rememberedVolume(m_choices, m_playingAddress)) {
        m_player.settings().setVolume(*volume);
    }
}

void SoundMenu::onVolume(int volume)
{
    if (m_playingAddress.isEmpty() || !m_choices.rememberStationVolume) {
        return;
    }
    // The file is written only when rememberVolume() returns true, not at every volume signal.
    if (sound::rememberVolume(m_choices, m_playingAddress, volume)) {
        save();
    }
}

} // namespace orvo::app
