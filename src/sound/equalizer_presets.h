// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/text_pair.h"

#include <span>
#include <string_view>

namespace orvo::sound {

// One of the engine's equalizer presets: its own name (what the engine and the settings file
// take) and what the menu shows.
struct EqualizerPreset {
    const char* engineName;
    resources::TextPair title;
};

// libVLC's presets, in its order.
std::span<const EqualizerPreset> equalizerPresets();
// The preset named `engineName`, or nullptr.
const EqualizerPreset* findEqualizerPreset(std::string_view engineName);

} // namespace orvo::sound
