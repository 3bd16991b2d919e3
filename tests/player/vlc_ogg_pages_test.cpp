// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The page gate is a module of libVLC's own only through libVLC's core finding the program's
// table of built-in modules, named as the core looks it up, and the module's entry named as a
// built-in one: where that does not hold, a media that names the filter plays every Ogg stream
// the slow way, and libVLC says so only in its debug log.
#include "player/vlc_ogg_pages.h"

#include <vlc/vlc.h>

#include <gtest/gtest.h>

#include <array>

// libVLC's core (vlc_modules.h), declared here alone: its headers' macros stay out of the tests.
extern "C" bool module_exists(const char* name);

TEST(VlcOggPages, TheFilterIsOneOfTheEnginesModules)
{
    const std::array arguments{"--aout=adummy", "--no-video", "--no-interact"};
    libvlc_instance_t* instance = libvlc_new(static_cast<int>(arguments.size()), arguments.data());
    ASSERT_NE(instance, nullptr);
    EXPECT_TRUE(module_exists(orvo::player::oggPagesFilterName()));
    EXPECT_FALSE(module_exists("orvo_no_such_module")); // the check itself tells them apart
    libvlc_release(instance);
}
