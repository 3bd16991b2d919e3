// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The audio filters of a real libVLC player, reached through the engine's core: offered only
// where the engine and the filter are there, and then set; where not, nothing is touched and
// every call says so, so that the program offers no levelling instead of reaching into an
// object it does not know.
#include "player/vlc_audio_filters.h"

#include <vlc/vlc.h>

#include <gtest/gtest.h>

#include <array>

namespace orvo::player {
namespace {

class VlcAudioFiltersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // No sound server needed: the engine's own output that plays nowhere.
        const std::array arguments{"--aout=adummy", "--no-video", "--no-interact"};
        m_instance = libvlc_new(static_cast<int>(arguments.size()), arguments.data());
        ASSERT_NE(m_instance, nullptr);
        m_player = libvlc_media_player_new(m_instance);
        ASSERT_NE(m_player, nullptr);
    }
    void TearDown() override
    {
        if (m_player != nullptr) {
            libvlc_media_player_release(m_player);
        }
        if (m_instance != nullptr) {
            libvlc_release(m_instance);
        }
    }

    libvlc_instance_t* m_instance = nullptr;
    libvlc_media_player_t* m_player = nullptr;
};

TEST_F(VlcAudioFiltersTest, OnlyWhatTheEngineHasIsOfferedAndNothingElseIsTouched)
{
    const struct {
        const char* name;
        bool withPlayer;
        const char* module;
        bool available;
    } cases[] = {
        {"the compressor of libVLC 3", true, "compressor", true},
        {"a filter that is not installed", true, "orvo-no-such-filter", false},
        {"no player", false, "compressor", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        VlcAudioFilters filters(c.withPlayer ? m_player : nullptr, c.module);
        EXPECT_EQ(filters.available(), c.available);
        EXPECT_EQ(filters.unavailableReason().empty(), c.available);
        EXPECT_EQ(filters.setOption("compressor-ratio", 8.0F), c.available);
        EXPECT_EQ(filters.setFilters("compressor:equalizer"), c.available);
        EXPECT_EQ(filters.setFilters(""), c.available);
    }
}

TEST_F(VlcAudioFiltersTest, AnOptionNeverChangesTheKindOfAVariableThePlayerHas)
{
    VlcAudioFilters filters(m_player, "compressor");
    ASSERT_TRUE(filters.available());
    // The player's filter list is text, its equalizer bands too: a number is not put there (the
    // engine checks the kind only in its debug builds, and writes over the text otherwise).
    EXPECT_FALSE(filters.setOption("audio-filter", 1.0F));
    EXPECT_FALSE(filters.setOption("equalizer-bands", 1.0F));
    EXPECT_TRUE(filters.setOption("compressor-makeup-gain", 14.0F));
    EXPECT_TRUE(filters.setOption("compressor-makeup-gain", 12.0F)); // set again
}

} // namespace
} // namespace orvo::player
