// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The sound choices' own file: what is kept comes back, what cannot be trusted is not read, the
// file is the user's alone and never written through a link, and each station keeps its volume.
#include "sound/sound_choices.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;
namespace sound = orvo::sound;

namespace {

// Each test builds its own SoundChoices value and checks it through the public functions. The
// first three go through a file in a temporary directory, where these helpers let a test plant or
// inspect the file without using the saving code. The last two stay in memory and exercise how the
// list of station volumes is filled, looked up and trimmed.
QString soundFile(const QTemporaryDir& dir)
{
    return dir.filePath(QString::fromLatin1(sound::kSoundFileName));
}

// A failed ASSERT leaves only this helper, not the calling test. The file closes on return, so the
// text is on disk before the test loads it.
void write(const QString& path, const QByteArray& text)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

} // namespace

TEST(SoundChoices, WhatIsSavedComesBackAndTheFileIsTheUsersAlone)
{
    QTemporaryDir dir;
    sound::SoundChoices choices;
    choices.outputDevice = u"alsa_output.usb-Headset-00.analog-stereo"_s;
    choices.equalizerPreset = u"rock"_s;
    choices.rememberStationVolume = false;
    choices.levelStations = true;
    choices.stationVolumes = {{u"http://radio.test/a.mp3"_s, 30}, {u"mms://radio.test/b"_s, 75}};
    ASSERT_TRUE(sound::saveSoundChoices(dir.path(), choices));
    // The whole struct is compared, and each field above differs from its default, since a field
    // left at its default would match even if it were never saved.
    EXPECT_EQ(sound::loadSoundChoices(dir.path()), choices);
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(soundFile(dir)).constData(), &info), 0);
    // The mask drops the file type bits, leaving read and write for the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0600U);
}

TEST(SoundChoices, WhatCannotBeTrustedGivesTheDefaults)
{
    const struct {
        const char* name;
        QByteArray text;
    } cases[] = {
        {"not JSON", "\x01\x02 not json"},
        {"values of the wrong kind", R"({"output": 5, "equalizer": true, "rememberStationVolume": "no",
            "levelStations": "yes",
            "stationVolumes": [{"address": "http://a", "volume": 300}, {"address": "", "volume": 5}, 7]})"},
        {"an equalizer preset the engine has not", R"({"equalizer": "earthquake"})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        write(soundFile(dir), c.text);
        // One entry surviving would break equality: the volume 300 is dropped on loading, not
        // brought down to 100.
        EXPECT_EQ(sound::loadSoundChoices(dir.path()), sound::SoundChoices{});
    }
}

TEST(SoundChoices, ALinkIsNeitherReadNorWrittenThrough)
{
    QTemporaryDir dir;
    const QString elsewhere = dir.filePath(u"elsewhere.json"_s);
    write(elsewhere, R"({"equalizer": "rock"})");
    ASSERT_TRUE(QFile::link(elsewhere, soundFile(dir)));
    // The linked file holds a valid preset, so an empty result comes from refusing the link, not
    // the content.
    EXPECT_TRUE(sound::loadSoundChoices(dir.path()).equalizerPreset.isEmpty());
    sound::SoundChoices choices;
    choices.equalizerPreset = u"pop"_s;
    EXPECT_FALSE(sound::saveSoundChoices(dir.path(), choices));
    QFile target(elsewhere);
    ASSERT_TRUE(target.open(QIODevice::ReadOnly));
    EXPECT_EQ(target.readAll(), QByteArray(R"({"equalizer": "rock"})"));
}

TEST(SoundChoices, EachStationKeepsTheVolumeLastSetWhileItPlayed)
{
    sound::SoundChoices choices;
    const QString a = u"http://radio.test/a.mp3"_s;
    const QString b = u"http://radio.test/b.mp3"_s;
    EXPECT_FALSE(sound::rememberedVolume(choices, a).has_value());
    EXPECT_TRUE(sound::rememberVolume(choices, a, 40));
    EXPECT_TRUE(sound::rememberVolume(choices, b, 140));          // kept within 0..100
    // The spaces are trimmed, so this replaces the 40 kept for a with 20 instead of adding a
    // station; the next call then changes nothing and returns false.
    EXPECT_TRUE(sound::rememberVolume(choices, u"  "_s + a, 20)); // the same address
    EXPECT_FALSE(sound::rememberVolume(choices, a, 20));          // nothing new
    EXPECT_FALSE(sound::rememberVolume(choices, u""_s, 20));
    EXPECT_EQ(sound::rememberedVolume(choices, a), 20);
    EXPECT_EQ(sound::rememberedVolume(choices, b), 100);
    choices.rememberStationVolume = false;
    EXPECT_FALSE(sound::rememberedVolume(choices, a).has_value());
}

TEST(SoundChoices, OnlyTheMostRecentlyPlayedStationsAreKept)
{
    sound::SoundChoices choices;
    // The bound is inclusive, so one station more than the limit is added and number 0, the
    // oldest, drops out while 1 stays.
    for (int i = 0; i <= sound::kMaxStationVolumes; ++i) {
        sound::rememberVolume(choices, u"http://radio.test/%1"_s.arg(i), 50);
    }
    EXPECT_EQ(choices.stationVolumes.size(), sound::kMaxStationVolumes);
    EXPECT_FALSE(sound::rememberedVolume(choices, u"http://radio.test/0"_s).has_value());
    EXPECT_TRUE(sound::rememberedVolume(choices, u"http://radio.test/1"_s).has_value());
}
