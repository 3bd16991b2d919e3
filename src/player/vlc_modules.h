// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayList>

#include <string_view>

namespace orvo::player {

// What libVLC loads for a radio station, trimmed to what a radio player uses.
//
// libVLC picks the modules of a stream by probing: for each step it loads every candidate of
// higher priority, one after another, until one accepts the stream. For an MP3 station that
// loads every packetizer and most decoders, video and subtitle ones included, and with the
// VP9 packetizer the whole of libavcodec with its video encoders and image libraries: 9 MB of
// a 50 MB player, and loading time before the first sound. Options cannot stop the packetizer
// probe (libVLC asks for "any"), so the plugins below are not loaded at all: each is for
// video, subtitles, archives or the tags of whole files only, and a plugin that does not load
// is simply passed over. Every audio decoder, demuxer, access and playlist reader stays.

// libVLC arguments that switch off what a radio player never uses.
QByteArrayList trimmedEngineArguments();

// True for the file of a libVLC plugin that is never loaded. `path` is what libVLC hands to
// the dynamic loader.
bool isSkippedVlcPlugin(std::string_view path);

} // namespace orvo::player
