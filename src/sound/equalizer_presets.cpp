// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "sound/equalizer_presets.h"

#include <algorithm>
#include <array>

namespace orvo::sound {
namespace {

// Keeps the equalizer presets in one fixed table, each pairing the engine's own name with an
// English and a Chinese title. One function hands out the whole table in order for listing, the
// other searches it by engine name, so a name can be checked against the same entries that are
// listed.
constexpr std::array kPresets{
    EqualizerPreset{"flat", {"Flat", "平直"}},
    EqualizerPreset{"classical", {"Classical", "古典"}},
    EqualizerPreset{"club", {"Club", "俱乐部"}},
    EqualizerPreset{"dance", {"Dance", "舞曲"}},
    EqualizerPreset{"fullbass", {"Full bass", "全低音"}},
    EqualizerPreset{"fullbasstreble", {"Full bass and treble", "全低音和高音"}},
    EqualizerPreset{"fulltreble", {"Full treble", "全高音"}},
    EqualizerPreset{"headphones", {"Headphones", "耳机"}},
    EqualizerPreset{"largehall", {"Large Hall", "大厅"}},
    EqualizerPreset{"live", {"Live", "现场"}},
    EqualizerPreset{"party", {"Party", "派对"}},
    EqualizerPreset{"pop", {"Pop", "流行"}},
    EqualizerPreset{"reggae", {"Reggae", "雷鬼"}},
    EqualizerPreset{"rock", {"Rock", "摇滚"}},
    EqualizerPreset{"ska", {"Ska", "斯卡"}},
    EqualizerPreset{"soft", {"Soft", "柔和"}},
    EqualizerPreset{"softrock", {"Soft rock", "轻摇滚"}},
    EqualizerPreset{"techno", {"Techno", "电子"}},
};

} // namespace

std::span<const EqualizerPreset> equalizerPresets()
{
    // The span and the pointers from the lookup refer to static storage: they stay valid for the
    // whole run and callers free nothing.
    return kPresets;
}

const EqualizerPreset* findEqualizerPreset(std::string_view engineName)
{
    // Compares the characters exactly, so "Rock" does not find "rock", and "" finds nothing.
    const auto* found = std::find_if(kPresets.begin(), kPresets.end(),
                                     [engineName](const EqualizerPreset& p) { return engineName == p.engineName; });
    return found == kPresets.end() ? nullptr : &*found;
}

} // namespace orvo::sound
