// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace orvo::sound {

// The settings file of the sound choices, in the data folder beside Config.xml; only the
// Playing menu's sound items write it.
inline constexpr auto kSoundFileName = "Sound.json";
// Stations whose volume is remembered, the most recently played kept.
inline constexpr int kMaxStationVolumes = 1000;

struct StationVolume {
    QString address;
    int volume = 0;
    friend bool operator==(const StationVolume&, const StationVolume&) = default;
};

// What the user chose for the sound.
struct SoundChoices {
    QString outputDevice;    // the output's id; "" the system's default
    QString equalizerPreset; // the engine's name of the preset; "" off
    bool rememberStationVolume = true;
    bool levelStations = false;          // a loud station and a soft one come out about as loud
    QList<StationVolume> stationVolumes; // the least recently set first
    friend bool operator==(const SoundChoices&, const SoundChoices&) = default;
};

// The choices in `folder`'s settings file; the defaults where it is missing, unreadable, a
// link or not ours to read, and for each value it does not hold or holds out of range.
SoundChoices loadSoundChoices(const QString& folder);
// Writes the whole file at once (the old one stays whole until the new one replaces it),
// readable by the user alone. A file that is a link is left alone: false, as on any error.
bool saveSoundChoices(const QString& folder, const SoundChoices& choices);

// The volume remembered for `address`, when the choices keep one.
std::optional<int> rememberedVolume(const SoundChoices& choices, const QString& address);
// Remembers `volume` (kept within 0..100) for `address`; true when that changed the choices.
bool rememberVolume(SoundChoices& choices, const QString& address, int volume);

} // namespace orvo::sound
