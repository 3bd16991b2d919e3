// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QtGlobal>

// The bounds the player puts on what a station can make it do. libVLC has no read timeout and
// no limit of its own on a playlist, so without these a station that hangs keeps the player
// "playing" silence for ever, and a playlist can take all memory and a core.
namespace orvo::player::limits {

// A playing stream that decodes no new audio for this long has stalled: it ends as a dropped
// stream does, and the station keeper's reconnect check asks the station again. An attempt
// that has not played yet counts as still on its way while bytes arrive within this period.
inline constexpr qint64 kStallPeriodMs = 10000;

// A start that has produced no audio this long after it began ends with an error.
inline constexpr qint64 kStartLimitMs = 30000;

// Processor time the engine may spend on a start before its first audio. A station starts
// with about 0.1 s; a start past this is chewing on something that is no audio (an endless
// run of junk) and ends with an error.
inline constexpr qint64 kStartCpuLimitMs = 500;

// A station's playlist names a handful of addresses; a longer one ends with an error.
inline constexpr int kMaxPlaylistEntries = 10000;
inline constexpr qint64 kMaxPlaylistBytes = 1024 * 1024;

// libVLC reads a playlist whole, in one call, before it tells anything of it: neither its
// entries nor its bytes can be counted while it is read, and each megabyte read becomes
// about ten of memory (junk read as a stream fills buffers too). What shows is the memory
// itself: a start that grows the program by this much before any audio ends with an error
// (each entry of a playlist counted from when it began). A station's start grows it by about
// 12 MB.
inline constexpr qint64 kStartMemoryLimitKb = 32 * 1024;

// The bound of the whole play, not only of its start: a station may send without end what the
// engine keeps (an HLS segment that never ends grew the program by 1 GB a second) or keep it
// chewing. Beyond either bound the station is stopped, and it stays stopped until it is chosen
// again. The program grows by 5 MB at most over a day of any honest station (the memory soak)
// and the engine spends under 2 % of a core on one (playing_cpu): neither comes near.
inline constexpr qint64 kPlayMemoryLimitKb = 256 * 1024; // above the program when the station began
inline constexpr qint64 kSustainedCoreMs = 10000;        // a core's worth of processor time...
inline constexpr int kSustainedCorePercent = 90;         // ...at this share of it or more, throughout

// Of a playlist's entries, this many are tried in order until one plays (a mirror list
// names a few); the rest are never asked, so a long list of dead addresses cannot keep the
// player knocking on one door after another.
inline constexpr int kMaxEntriesTried = 10;

// A playlist may name another playlist, that one a third...; deeper than this is an error.
inline constexpr int kMaxPlaylistDepth = 5;

// How often the player reads the engine's counters (bytes read, audio decoded, processor
// time, memory): while a start is on its way, often enough to stop a playlist being read
// (some 100 MB of memory a second) soon after the memory limit; while audio plays, enough
// to see a stall, and often enough that the memory a station can push through the loopback in
// one interval (some 250 MB; over a real network far less) stays within reach of the bound.
inline constexpr int kStartProbeIntervalMs = 100;
inline constexpr int kProbeIntervalMs = 250;

} // namespace orvo::player::limits
