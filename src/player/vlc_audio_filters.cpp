// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/vlc_audio_filters.h"

#include <vlc/libvlc.h>

// libVLC's core, as its plugins see it (libvlccore-dev). Only this file includes it: its
// macros (likely, _, N_, ...) stay out of the rest of the program. It brings its objects and
// variables along (and has no guard against their headers included again).
#include <vlc_common.h>
#include <vlc_modules.h>

#include <cstring>
#include <string>

namespace orvo::player {
namespace {

using namespace std::string_view_literals;

// The variables the player and its output filter their sound by.
constexpr const char* kFilterVariable = "audio-filter";
// Made by the player beside it, for the equalizer: present only on a libVLC 3 media player.
constexpr const char* kEqualizerBandsVariable = "equalizer-bands";
// What the core names an audio output object (src/audio_output/output.c, aout_New).
constexpr const char* kAudioOutputType = "audio output";
constexpr auto kEngineMajor = "3."sv;

vlc_object_t* coreObject(libvlc_media_player_t* player)
{
    // A libVLC 3 media player is made by vlc_object_create and begins with the common members
    // of every core object: libVLC's own calls hand it to var_SetString as it is.
    return reinterpret_cast<vlc_object_t*>(player);
}

bool hasVariable(vlc_object_t* object, const char* name, int type)
{
    return (var_Type(object, name) & VLC_VAR_TYPE) == type;
}

// The player's audio output, held; null while it has none. The player makes its output as it
// is made (to keep the volume before anything plays), as a child of its own.
vlc_object_t* holdAudioOutput(vlc_object_t* player)
{
    vlc_list_t* children = vlc_list_children(player);
    if (children == nullptr) {
        return nullptr;
    }
    vlc_object_t* found = nullptr;
    for (int i = 0; i < children->i_count && found == nullptr; ++i) {
        auto* child = static_cast<vlc_object_t*>(children->p_values[i].p_address);
        if (child != nullptr && child->obj.object_type != nullptr &&
            std::strcmp(child->obj.object_type, kAudioOutputType) == 0 &&
            hasVariable(child, kFilterVariable, VLC_VAR_STRING)) {
            found = static_cast<vlc_object_t*>(vlc_object_hold(child));
        }
    }
    vlc_list_release(children);
    return found;
}

} // namespace

VlcAudioFilters::VlcAudioFilters(libvlc_media_player_t* player, std::string_view module) : m_player(player)
{
    const char* version = libvlc_get_version();
    if (player == nullptr) {
        m_reason = "no media player"sv;
    } else if (version == nullptr || !std::string_view(version).starts_with(kEngineMajor)) {
        // Another engine's objects may be laid out otherwise: not one of them is touched.
        m_reason = "the engine is not libVLC 3"sv;
    } else if (!hasVariable(coreObject(player), kFilterVariable, VLC_VAR_STRING) ||
               !hasVariable(coreObject(player), kEqualizerBandsVariable, VLC_VAR_STRING)) {
        m_reason = "the media player has no audio filter list"sv;
    } else if (!module_exists(std::string(module).c_str())) {
        m_reason = "the engine's audio filter is not installed"sv;
    } else {
        m_available = true;
    }
}

bool VlcAudioFilters::setOption(const char* name, float value)
{
    if (!m_available) {
        return false;
    }
    vlc_object_t* player = coreObject(m_player);
    if (var_Type(player, name) == 0 && var_Create(player, name, VLC_VAR_FLOAT) != VLC_SUCCESS) {
        return false;
    }
    return hasVariable(player, name, VLC_VAR_FLOAT) && var_SetFloat(player, name, value) == VLC_SUCCESS;
}

bool VlcAudioFilters::setFilters(const char* filters)
{
    if (!m_available) {
        return false;
    }
    vlc_object_t* player = coreObject(m_player);
    // The player's list is what an output made later (another output chosen) starts with; the
    // output's own is what plays now.
    const bool set = var_SetString(player, kFilterVariable, filters) == VLC_SUCCESS;
    if (vlc_object_t* output = holdAudioOutput(player)) {
        var_SetString(output, kFilterVariable, filters);
        vlc_object_release(output);
    }
    return set;
}

} // namespace orvo::player
