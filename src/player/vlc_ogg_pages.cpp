// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/vlc_ogg_pages.h"

#include "player/ogg_page_gate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>

// libVLC's core, as its plugins see it (libvlccore-dev). Its macros (likely, _, N_, ...) stay
// in this file. A module built into the program, not a plugin of its own (which its compiler
// flags assume), is named by MODULE_NAME.
#undef __PLUGIN__
#define MODULE_NAME orvo_ogg_pages
#define MODULE_STRING "orvo_ogg_pages"
#include <vlc_common.h>
#include <vlc_plugin.h>
#include <vlc_stream.h>

namespace {

constexpr std::size_t kReadBytes = 16 * 1024;

struct Gated {
    orvo::player::OggPageGate gate;
    bool ended = false;
    std::array<char, kReadBytes> buffer{};
};

ssize_t readPages(stream_t* stream, void* out, std::size_t size)
{
    auto* gated = static_cast<Gated*>(stream->p_sys);
    const auto wanted = static_cast<qsizetype>(std::min<std::size_t>(size, std::numeric_limits<qsizetype>::max()));
    for (;;) {
        if (gated->gate.hasReady()) {
            return gated->gate.handOn(static_cast<char*>(out), wanted);
        }
        if (gated->ended) {
            return 0;
        }
        // Waits for what the station sends next, as the engine's reader would have; a stop
        // interrupts the wait (the engine's own interruption of this thread).
        const ssize_t got = vlc_stream_ReadPartial(stream->p_source, gated->buffer.data(), gated->buffer.size());
        if (got <= 0) {
            gated->gate.end();
            gated->ended = true;
            continue;
        }
        gated->gate.take(gated->buffer.data(), got);
    }
}

// Whether the stream begins with an Ogg page whose first packet is not FLAC's. At FLAC's rates
// the engine's read of 8500 bytes is a tenth of a second, and the engine's FLAC reader gives out
// a page's sound only once the next page came: handed on whole, each page would come a page
// late. FLAC streams are read as they always were (their cache follows their pages, see
// vlc_player.cpp).
bool beginsWithGatedPage(stream_t* source)
{
    constexpr std::size_t kHeaderBytes = 27;
    constexpr std::size_t kSegmentCountAt = 26;
    constexpr std::string_view kPattern = "OggS";
    constexpr std::string_view kFlacPacket = "\177FLAC";
    const uint8_t* peek = nullptr;
    if (vlc_stream_Peek(source, &peek, kHeaderBytes) < static_cast<ssize_t>(kHeaderBytes) ||
        std::memcmp(peek, kPattern.data(), kPattern.size()) != 0) {
        return false;
    }
    const std::size_t bodyAt = kHeaderBytes + peek[kSegmentCountAt];
    const std::size_t wanted = bodyAt + kFlacPacket.size();
    if (vlc_stream_Peek(source, &peek, wanted) < static_cast<ssize_t>(wanted)) {
        return false;
    }
    return std::memcmp(peek + bodyAt, kFlacPacket.data(), kFlacPacket.size()) != 0;
}

int control(stream_t* stream, int query, va_list args)
{
    return vlc_stream_vaControl(stream->p_source, query, args);
}

int openGate(vlc_object_t* object)
{
    auto* stream = reinterpret_cast<stream_t*>(object);
    // A file is read as fast as the reader likes, and sought in: nothing to gain, and the
    // reader's seeks would pass the gate.
    bool seekable = false;
    if (vlc_stream_Control(stream->p_source, STREAM_CAN_SEEK, &seekable) != VLC_SUCCESS || seekable) {
        return VLC_EGENERIC;
    }
    if (!beginsWithGatedPage(stream->p_source)) {
        return VLC_EGENERIC;
    }
    auto* gated = new (std::nothrow) Gated;
    if (gated == nullptr) {
        return VLC_ENOMEM;
    }
    stream->p_sys = gated;
    stream->pf_read = readPages;
    stream->pf_seek = nullptr;
    stream->pf_control = control;
    return VLC_SUCCESS;
}

void closeGate(vlc_object_t* object)
{
    delete static_cast<Gated*>(reinterpret_cast<stream_t*>(object)->p_sys);
}

} // namespace

// Priority 0: only a media that names it (":stream-filter=") gets it.
vlc_module_begin() set_shortname("Ogg pages") set_description("Hands a live Ogg stream on page by page")
    set_category(CAT_INPUT) set_subcategory(SUBCAT_INPUT_STREAM_FILTER) set_capability("stream_filter", 0)
        set_callbacks(openGate, closeGate) vlc_module_end()

    // libVLC's core registers the modules of this table as built into the program when it loads
    // its plugins: it looks the table up by name (a weak reference of libvlccore), which the
    // program exports (see CMakeLists.txt).
    extern "C"
{
    using VlcModuleEntry = int (*)(vlc_set_cb, void*);
    __attribute__((visibility("default"))) VlcModuleEntry vlc_static_modules[] = {vlc_entry__orvo_ogg_pages, nullptr};
}

namespace orvo::player {

const char* oggPagesFilterName()
{
    return MODULE_STRING;
}

} // namespace orvo::player
