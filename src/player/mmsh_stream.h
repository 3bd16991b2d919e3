// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What the player's own MMSH reader knows of the protocol, without a socket: the requests it
// sends, and the framing of the answer taken apart into the plain ASF stream that libVLC's ASF
// reader is given.
//
// Why the player reads MMSH itself: libVLC's ASF reader hands on nothing until it holds a
// whole preroll of the stream (the header's Preroll field, 2 s on Windows Media encoders and
// on VLC's server) beyond the first packet, and then subtracts the preroll from every
// timestamp. A server whose presentation times equal its send times (VLC's) so has its first
// 2 s thrown away as too late, after waiting 2 s for them. A server whose presentation times
// lead its send times by the preroll (what the field means) plays the same with the field
// read as 0: the timestamps themselves then hold each packet back until its time. No option
// of libVLC sets the field, so the reader writes 0 into the header it hands on.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <optional>

namespace orvo::player {

// Whether the player reads `url` through its own MMSH reader: mms:// and mmsh:// addresses,
// asked for over HTTP. An address with a user and password, or a proxy named in the
// environment, is left to the engine's own access, which sends them.
bool readsThroughOwnMmsh(const QUrl& url, bool proxyConfigured);

// The two requests of an MMSH start: the first asks for the header alone; the second plays the
// streams chosen from it (an empty list: every stream the header names).
QByteArray mmshDescribeRequest(const QUrl& url);
QByteArray mmshPlayRequest(const QUrl& url, const QList<int>& streams);

// What an ASF header says that the reader needs.
struct AsfHeaderFacts {
    quint32 packetSize = 0;
    struct Stream {
        int number = 0;
        bool audio = false;
        quint32 bitsPerSecond = 0;
    };
    QList<Stream> streams;
};
// Reads a whole ASF header object; nothing when it is not one or is cut short.
std::optional<AsfHeaderFacts> readAsfHeader(const QByteArray& header);
// Sets the header's Preroll field to 0 in place; false when the header has no file properties.
bool clearAsfPreroll(QByteArray& header);
// The streams to ask for: the audio stream of the highest rate (the others of a multi-rate
// station would only cost bandwidth), or every stream when none is audio.
QList<int> chosenStreams(const AsfHeaderFacts& header);

// Takes an MMSH answer apart as it arrives: the HTTP status line and headers, then the
// chunks. Header chunks are gathered into the ASF header (its Preroll cleared), data chunks
// padded to the header's packet size, as the ASF reader expects whole packets.
class MmshAnswer {
public:
    enum class State {
        Head,      // reading the HTTP status line and headers
        Streaming, // chunks
        Ended,     // the server ended the stream
        Failed,    // not an MMSH answer, or its framing is broken
    };

    // Takes the bytes `data` from the socket; returns the state after them.
    State take(const char* data, qsizetype size);
    State state() const { return m_state; }
    // The HTTP status of the answer (0 until its status line came).
    int httpStatus() const { return m_httpStatus; }
    // The Location header of a redirect.
    const QString& location() const { return m_location; }
    // The ASF header once whole, as handed on (Preroll cleared).
    const std::optional<QByteArray>& header() const { return m_header; }
    const std::optional<AsfHeaderFacts>& headerFacts() const { return m_facts; }
    // The ASF bytes ready to hand on (the header, then whole packets); taken by the caller.
    QByteArray& output() { return m_output; }

private:
    State fail();
    bool takeHead();
    bool takeChunks();
    void takeHeaderChunk(const char* body, qsizetype size);

    State m_state = State::Head;
    QByteArray m_pending; // read but not yet taken apart
    QByteArray m_output;
    int m_httpStatus = 0;
    QString m_location;
    QByteArray m_headerParts;
    std::optional<QByteArray> m_header;
    std::optional<AsfHeaderFacts> m_facts;
};

} // namespace orvo::player
