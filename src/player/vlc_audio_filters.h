// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

struct libvlc_media_player_t;

namespace orvo::player {

// The audio filters of a libVLC 3 media player, which its public API cannot name: the only
// call that touches them, libvlc_media_player_set_equalizer, writes the whole list itself
// ("equalizer" or nothing), and an engine-wide --audio-filter never reaches the player, which
// makes its own, empty "audio-filter" variable. These go to the player's variables through
// libVLC's core (libvlccore), the way the engine's own equalizer call does.
//
// What they rely on, all of libVLC 3.0.x (lib/media_player.c, src/audio_output/output.c,
// src/audio_output/filters.c):
// - a media player is a core object (made by vlc_object_create, its own variables first);
// - its "audio-filter" is a string variable that the audio output copies when it is made
//   (the output is the player's child, made with the player);
// - the output's own "audio-filter" rebuilds the chain of what plays when it changes, and is
//   read in order, filters separated by ':';
// - a filter reads its options from the output, which inherits them from the player.
// Each is checked before anything is set: where one does not hold (another engine, a plugin
// missing), nothing is touched and the caller offers no levelling.
class VlcAudioFilters final {
public:
    // Checks the engine and the filter `module` ("compressor"); false leaves `player` as it is.
    VlcAudioFilters(libvlc_media_player_t* player, std::string_view module);

    bool available() const { return m_available; }
    // Why not, for the log; empty when available.
    std::string_view unavailableReason() const { return m_reason; }

    // Sets a number option of the filters (a filter's own, as "compressor-ratio") on the player,
    // where a filter made from now on reads it. False when unavailable.
    bool setOption(const char* name, float value);
    // Plays through `filters` ("compressor:equalizer", "" for none) from now on: what plays
    // rebuilds its chain at once, a later output starts with it. False when unavailable.
    bool setFilters(const char* filters);

private:
    libvlc_media_player_t* m_player;
    bool m_available = false;
    std::string_view m_reason;
};

} // namespace orvo::player
