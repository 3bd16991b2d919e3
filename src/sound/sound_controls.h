// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QString>

namespace orvo::sound {

// One sound output the engine can play to: a PulseAudio or PipeWire sink, an ALSA device.
struct OutputDevice {
    QString id;          // what the choice is remembered by
    QString description; // what the user reads ("Built-in Audio Analog Stereo")
};

// What the player does with the user's sound choices.
class SoundControls {
public:
    virtual ~SoundControls() = default;
    // The outputs the engine offers now, the system's default not among them.
    virtual QList<OutputDevice> outputDevices() = 0;
    // Plays to `id` from now on; "" is the system's default. False when no output has that id
    // (it was unplugged): the default plays then.
    virtual bool setOutputDevice(const QString& id) = 0;
    // `preset`: the engine's name of an equalizer preset (equalizerPresets()), "" for none.
    // What plays takes it at once.
    virtual void setEqualizer(const QString& preset) = 0;
    // Whether the engine can even out the loudness between stations (its compressor).
    virtual bool canLevelStations() const = 0;
    // Evens out the loudness from now on (what plays takes it at once), before the equalizer,
    // which still shapes the sound as chosen. Nothing happens where canLevelStations() is false.
    virtual void setLevelStations(bool on) = 0;
};

} // namespace orvo::sound
