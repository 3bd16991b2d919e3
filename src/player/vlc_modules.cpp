// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/vlc_modules.h"

#include <dlfcn.h>

#include <algorithm>
#include <array>

namespace orvo::player {
namespace {

using namespace std::string_view_literals;

// By file name, below libVLC's plugin folder.
constexpr std::array kSkippedPlugins{
    // Loads libavcodec and its encoders; libVLC 3 uses it for VP9 video only.
    "libpacketizer_avparser_plugin.so"sv,
    // Video packetizers.
    "libpacketizer_av1_plugin.so"sv,
    "libpacketizer_dirac_plugin.so"sv,
    "libpacketizer_h264_plugin.so"sv,
    "libpacketizer_hevc_plugin.so"sv,
    "libpacketizer_mpeg4video_plugin.so"sv,
    "libpacketizer_mpegvideo_plugin.so"sv,
    "libpacketizer_vc1_plugin.so"sv,
    // Video decoders and subtitle decoders that also offer themselves as packetizers.
    "libtheora_plugin.so"sv,
    "liboggspots_plugin.so"sv,
    "librawvideo_plugin.so"sv,
    "libcvdsub_plugin.so"sv,
    "libsvcdsub_plugin.so"sv,
    "libspudec_plugin.so"sv,
    // Reads files out of zip, rar and tar archives (libarchive and its compressors).
    "libarchive_plugin.so"sv,
    // Reads the tags of whole files (TagLib); a station's titles come with its stream.
    "libtaglib_plugin.so"sv,
    // Scripts that find the video of web pages (and a hundred more uses); every stream that
    // is not known at once was handed to some thirty of them, each read and run.
    "liblua_plugin.so"sv,
    // Subtitles, captions and teletext, which a player with no video never shows but which
    // each offered itself while an unknown stream was being probed.
    "libaribsub_plugin.so"sv,
    "libcc_plugin.so"sv,
    "libdvbsub_plugin.so"sv,
    "libkate_plugin.so"sv,
    "libttml_plugin.so"sv,
    "libwebvtt_plugin.so"sv,
    "libzvbi_plugin.so"sv,
    // Music of home computers' sound chips (C64 tunes), played by emulating the chip.
    "libsid_plugin.so"sv,
    // Keeps the blocks a block-based access (MMSH) reads, for seeking back: the program grew
    // by the stream's own rate, half a megabyte a minute, for a live stream never sought in.
    // Without it the engine reads the blocks as they come.
    "libcache_block_plugin.so"sv,
};

constexpr auto kPluginFolder = "/vlc/plugins/"sv;

} // namespace

QByteArrayList trimmedEngineArguments()
{
    return {
        // Time stretching serves playback at another speed, which a live station never has.
        "--no-audio-time-stretch",
    };
}

bool isSkippedVlcPlugin(std::string_view path)
{
    const std::size_t folder = path.rfind(kPluginFolder);
    if (folder == std::string_view::npos) {
        return false;
    }
    const std::size_t slash = path.rfind('/');
    const std::string_view name = path.substr(slash + 1);
    return std::find(kSkippedPlugins.begin(), kSkippedPlugins.end(), name) != kSkippedPlugins.end();
}

} // namespace orvo::player

// libVLC loads its plugins through dlopen. The program exports this definition (see
// CMakeLists.txt), so libVLC's calls come here first; everything else goes on to the system's
// dlopen unchanged.
extern "C" void* dlopen(const char* file, int mode)
{
    using Dlopen = void* (*)(const char*, int);
    static const auto next = reinterpret_cast<Dlopen>(dlsym(RTLD_NEXT, "dlopen"));
    if (file != nullptr && orvo::player::isSkippedVlcPlugin(file)) {
        return nullptr;
    }
    return next(file, mode);
}
