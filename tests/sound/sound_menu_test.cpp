// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound items of the Playing menu: they come after its own items, list what the engine
// offers, hand each choice to the player and keep it in the sound file, fall back once when the
// chosen output is gone, give each station back the volume last set while it played, and even
// out the loudness between stations where the engine can.
#include "app/menu_keys.h"
#include "app/sound_menu.h"

#include "sound/sound_controls.h"
#include "support/fake_player.h"

#include <QAction>
#include <QMenu>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
namespace sound = orvo::sound;
using orvo::app::SoundMenu;
using orvo::test::FakePlayer;

namespace {

constexpr auto kEnglish = orvo::resources::Language::English;
constexpr auto kChinese = orvo::resources::Language::Chinese;

class FakeSoundControls final : public sound::SoundControls {
public:
    QList<sound::OutputDevice> outputDevices() override { return devices; }
    bool setOutputDevice(const QString& id) override
    {
        chosenDevices.append(id);
        return id.isEmpty() ||
               std::any_of(devices.begin(), devices.end(), [&id](const sound::OutputDevice& d) { return d.id == id; });
    }
    void setEqualizer(const QString& preset) override { equalizers.append(preset); }
    bool canLevelStations() const override { return canLevel; }
    void setLevelStations(bool on) override { levellings.append(on); }

    QList<sound::OutputDevice> devices{{u"sink.a"_s, u"Speakers & Co"_s}, {u"sink.b"_s, u"Headset"_s}};
    QStringList chosenDevices;
    QStringList equalizers;
    bool canLevel = true;
    QList<bool> levellings;
};

QAction* item(QMenu& menu, const QString& text)
{
    for (QAction* action : menu.actions()) {
        if (orvo::app::shownMenuText(action->text()) == text) {
            return action;
        }
    }
    return nullptr;
}

QMenu* submenu(QMenu& menu, const QString& title)
{
    QAction* action = item(menu, title);
    return action != nullptr ? action->menu() : nullptr;
}

class SoundMenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        playing.addAction(u"Stop"_s);
        playing.addAction(u"Play"_s);
    }
    std::unique_ptr<SoundMenu> make(orvo::resources::Language language = kEnglish)
    {
        auto menu = std::make_unique<SoundMenu>(playing, controls, player, dir.path(), language);
        emit playing.aboutToShow();
        return menu;
    }
    void playStation(const QString& address)
    {
        player.setUrl(address);
        player.changeStatus(orvo::player::kPlaying, u"Playing"_s);
    }

    QTemporaryDir dir;
    QMenu playing;
    FakeSoundControls controls;
    FakePlayer player;
};

} // namespace

TEST_F(SoundMenuTest, TheItemsComeAfterTheMenusOwnInEitherLanguage)
{
    const struct {
        orvo::resources::Language language;
        QStringList titles;
    } cases[] = {
        {kEnglish,
         {u"Output"_s, u"Equalizer"_s, u"Remember Each Station's Volume"_s, u"Even Out Loudness Between Stations"_s}},
        {kChinese, {u"输出"_s, u"均衡器"_s, u"记住每个电台的音量"_s, u"平衡各电台的响度"_s}},
    };
    for (const auto& c : cases) {
        QMenu menu;
        menu.addAction(u"Stop"_s);
        SoundMenu sounds(menu, controls, player, dir.path(), c.language);
        emit menu.aboutToShow();
        const QList<QAction*> actions = menu.actions();
        ASSERT_EQ(actions.size(), 6);
        EXPECT_EQ(actions[0]->text(), u"Stop"_s);
        EXPECT_TRUE(actions[1]->isSeparator());
        for (int i = 0; i < c.titles.size(); ++i) {
            EXPECT_EQ(orvo::app::shownMenuText(actions[i + 2]->text()), c.titles[i]);
        }
        QMenu* equalizer = actions[3]->menu();
        ASSERT_NE(equalizer, nullptr);
        EXPECT_EQ(equalizer->actions().size(), 19); // off and libVLC's eighteen presets
        EXPECT_EQ(equalizer->actions().last()->text(), c.language == kChinese ? u"电子"_s : u"Techno"_s);
    }
}

TEST_F(SoundMenuTest, AChosenOutputGoesToThePlayerAndIsKept)
{
    {
        auto menu = make();
        QMenu* output = submenu(playing, u"Output"_s);
        ASSERT_NE(output, nullptr);
        // Default, then the engine's outputs by their description ("&" shown as it is).
        ASSERT_EQ(output->actions().size(), 3);
        EXPECT_TRUE(output->actions()[0]->isChecked());
        EXPECT_EQ(output->actions()[1]->text(), u"Speakers && Co"_s);
        output->actions()[2]->trigger();
        EXPECT_EQ(controls.chosenDevices.last(), u"sink.b"_s);
        EXPECT_EQ(menu->choices().outputDevice, u"sink.b"_s);
    }
    EXPECT_EQ(sound::loadSoundChoices(dir.path()).outputDevice, u"sink.b"_s);
    // The next start gives the player the output it kept.
    QMenu again;
    SoundMenu next(again, controls, player, dir.path(), kEnglish);
    EXPECT_EQ(controls.chosenDevices.last(), u"sink.b"_s);
}

TEST_F(SoundMenuTest, AnOutputThatIsGoneFallsBackToTheDefaultAndSaysSoOnce)
{
    sound::SoundChoices kept;
    kept.outputDevice = u"sink.gone"_s;
    ASSERT_TRUE(sound::saveSoundChoices(dir.path(), kept));
    auto menu = make();
    QMenu* output = submenu(playing, u"Output"_s);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->actions()[0]->text(), u"The sound output sink.gone is gone: playing on the default output."_s);
    EXPECT_FALSE(output->actions()[0]->isEnabled());
    QAction* byDefault = item(*output, u"Default"_s);
    ASSERT_NE(byDefault, nullptr);
    EXPECT_TRUE(byDefault->isChecked());
    // Kept as the choice, and looked for again as the next station plays.
    EXPECT_EQ(sound::loadSoundChoices(dir.path()).outputDevice, u"sink.gone"_s);
    controls.devices.append({u"sink.gone"_s, u"Back again"_s});
    playStation(u"http://radio.test/a.mp3"_s);
    emit playing.aboutToShow();
    EXPECT_EQ(output->actions()[0]->text(), u"Default"_s);
    EXPECT_TRUE(item(*output, u"Back again"_s)->isChecked());
}

TEST_F(SoundMenuTest, AChosenEqualizerGoesToThePlayerAndIsKept)
{
    auto menu = make();
    EXPECT_EQ(controls.equalizers, QStringList{QString()}); // the kept choice, off
    QMenu* equalizer = submenu(playing, u"Equalizer"_s);
    ASSERT_NE(equalizer, nullptr);
    item(*equalizer, u"Rock"_s)->trigger();
    EXPECT_EQ(controls.equalizers.last(), u"rock"_s);
    EXPECT_EQ(sound::loadSoundChoices(dir.path()).equalizerPreset, u"rock"_s);
    emit playing.aboutToShow();
    EXPECT_TRUE(item(*equalizer, u"Rock"_s)->isChecked());
    item(*equalizer, u"Off"_s)->trigger();
    EXPECT_EQ(controls.equalizers.last(), QString());
    EXPECT_TRUE(sound::loadSoundChoices(dir.path()).equalizerPreset.isEmpty());
}

TEST_F(SoundMenuTest, EachStationGetsBackTheVolumeLastSetWhileItPlayed)
{
    auto menu = make();
    const QString a = u"http://radio.test/a.mp3"_s;
    const QString b = u"http://radio.test/b.mp3"_s;
    playStation(a);
    player.settings().setVolume(30);
    playStation(b);
    EXPECT_EQ(player.settings().volume(), 30); // b has none of its own yet
    player.settings().setVolume(80);
    // A volume set while nothing plays belongs to no station.
    player.changeStatus(orvo::player::kTransitioning, u"Connecting..."_s);
    player.settings().setVolume(55);
    playStation(a);
    EXPECT_EQ(player.settings().volume(), 30);
    playStation(b);
    EXPECT_EQ(player.settings().volume(), 80);
    EXPECT_EQ(sound::rememberedVolume(sound::loadSoundChoices(dir.path()), a), 30);
    // Switched off: the volume stays as it is.
    item(playing, u"Remember Each Station's Volume"_s)->trigger();
    playStation(a);
    EXPECT_EQ(player.settings().volume(), 80);
}

TEST_F(SoundMenuTest, LevellingIsOffAtFirstAndGoesToThePlayerAndIsKept)
{
    {
        auto menu = make();
        EXPECT_EQ(controls.levellings, QList<bool>{false});
        QAction* level = item(playing, u"Even Out Loudness Between Stations"_s);
        ASSERT_NE(level, nullptr);
        EXPECT_TRUE(level->isEnabled());
        EXPECT_FALSE(level->isChecked());
        level->trigger();
        EXPECT_EQ(controls.levellings.last(), true);
        EXPECT_TRUE(sound::loadSoundChoices(dir.path()).levelStations);
    }
    // The next start gives the player the levelling it kept, and the item shows it.
    controls.levellings.clear();
    auto menu = make();
    EXPECT_EQ(controls.levellings, QList<bool>{true});
    EXPECT_TRUE(item(playing, u"Even Out Loudness Between Stations"_s)->isChecked());
}

TEST_F(SoundMenuTest, LevellingTheEngineCannotDoIsShownDisabledAndStaysChosen)
{
    sound::SoundChoices kept;
    kept.levelStations = true;
    ASSERT_TRUE(sound::saveSoundChoices(dir.path(), kept));
    controls.canLevel = false;
    auto menu = make(kChinese);
    QAction* level = item(playing, u"平衡各电台的响度"_s);
    ASSERT_NE(level, nullptr);
    EXPECT_FALSE(level->isEnabled());
    EXPECT_FALSE(level->isChecked());
    // Another choice saved meanwhile keeps it for an engine that can.
    item(playing, u"记住每个电台的音量"_s)->trigger();
    EXPECT_TRUE(sound::loadSoundChoices(dir.path()).levelStations);
}
