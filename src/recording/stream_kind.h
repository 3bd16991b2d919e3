// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArrayView>
#include <QString>

namespace orvo::recording {

// What a station sends, as far as recording cares: the audio kinds that are written as they
// come, the playlists that name them, and what is not recorded.
enum class StreamKind {
    Unknown,
    Mp3,       // MPEG audio frames (layer I–III)
    Aac,       // AAC in ADTS frames
    OggVorbis, // Ogg pages; the name says which codec the first logical stream holds
    OggOpus,
    OggOther, // Ogg FLAC, Speex…: still pages, written as .oga
    Playlist, // PLS or M3U naming the stream
    Hls,      // an M3U8 of segments: not recorded
};

// From the reply's Content-Type (parameters ignored, case ignored) and the first bytes of the
// body; the bytes win where they are clear, the type decides where they are not. `head` may
// be short: a few hundred bytes are enough for every kind here.
StreamKind detectStreamKind(const QString& contentType, QByteArrayView head);

// ".mp3", ".aac", ".ogg", ".opus", ".oga"; empty for kinds that are not written.
QString fileExtension(StreamKind kind);

bool isRecordable(StreamKind kind);
bool isOgg(StreamKind kind);
// The kinds that carry ID3v2 tags at the start of the file.
bool takesId3Tags(StreamKind kind);

// The first http(s) address a PLS or M3U body names; empty when it names none.
QString firstPlaylistEntry(QByteArrayView body);

} // namespace orvo::recording
