// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/frame_splitter.h"
#include "recording/stream_kind.h"

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::recording {

// Where the pieces of a recording go, one after the other.
class PieceSink {
public:
    virtual ~PieceSink() = default;
    virtual void beginPiece() = 0;
    // `header`: an Ogg header page, written at the start of a file but not audio of its own.
    virtual void writePiece(QByteArrayView bytes, bool header) = 0;
    // The song's title, as soon as it is known (the last one given names the file).
    virtual void titlePiece(const QString& title) = 0;
    // `complete`: the piece began and ended at a change of song.
    virtual void endPiece(bool complete) = 0;
};

// Turns what one connection to the station delivers (audio bytes, titles) into pieces, one per
// song, each beginning and ending on a frame or page boundary. A title change takes effect at
// the first frame that begins at or after the point of the stream where the title arrived:
// the frame it interrupted still belongs to the song before (for Ogg: the first page that does
// not begin with the rest of a packet, since no file can start with one). An Ogg piece begun at a title
// change starts with the stream's header pages again so that it plays on its own; a new
// logical stream in an Ogg chain is a change of song by itself.
class PieceCutter {
public:
    PieceCutter(StreamKind kind, PieceSink& sink);

    void audio(QByteArrayView bytes);
    // A title from the stream's metadata (ICY). The first one names the piece under way.
    void streamTitle(const QString& title);
    // The connection ended: the piece under way ends incomplete, and what the next connection
    // delivers starts afresh (the same song, joined in the middle).
    void connectionLost();
    // The recording ends: the piece under way ends incomplete.
    void finish();

    // Bytes of the stream that were not audio of any frame (junk, a frame cut by a drop).
    qint64 skippedBytes() const { return m_skippedBefore + (m_splitter ? m_splitter->skippedBytes() : 0); }

private:
    void unit(const AudioUnit& unit);
    void endPiece(bool complete);
    void beginPiece(bool atCut);

    StreamKind m_kind;
    PieceSink& m_sink;
    std::unique_ptr<FrameSplitter> m_splitter;
    qint64 m_skippedBefore = 0;
    bool m_open = false;
    bool m_openedAtCut = false;
    bool m_hasAudio = false;
    std::optional<QString> m_title; // of the song under way
    std::optional<qint64> m_cutAt;  // the next song begins at the first frame from here
    QString m_nextTitle;
    std::vector<QByteArray> m_headers; // the Ogg header pages of the logical stream under way
};

} // namespace orvo::recording
