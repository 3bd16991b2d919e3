// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/stream_kind.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace orvo::recording {

// One whole frame (MP3, ADTS) or page (Ogg) of the audio as the station sent it.
struct AudioUnit {
    QByteArray bytes;
    qint64 start = 0;             // offset of its first byte among all audio bytes fed
    bool header = false;          // an Ogg page of the codec's header packets
    bool beginsStream = false;    // an Ogg page that begins a logical stream (a new song in a chain)
    bool continuesPacket = false; // an Ogg page that begins with the rest of a packet: no file can start with it
    std::optional<QString> title; // "ARTIST - TITLE" from an Ogg comment header this page completes
};

// Cuts the audio bytes into whole frames or pages, so that a file can begin and end on a
// boundary. Bytes before the first boundary it trusts (a stream joined in the middle of a frame,
// junk after a glitch) belong to no unit and are dropped. Its buffer never holds more than a
// unit and the last bytes fed.
class FrameSplitter {
public:
    virtual ~FrameSplitter() = default;

    std::vector<AudioUnit> feed(QByteArrayView data);
    qint64 offset() const { return m_base + m_buffer.size(); }
    qint64 skippedBytes() const { return m_skipped; }

protected:
    enum class Check { Valid, NeedMore, Invalid };
    // Whether a unit starts at the beginning of `at`, and its length when it does.
    virtual Check check(QByteArrayView at, qsizetype& length) const = 0;
    // Two units that follow each other belong to one stream (same rate, layer…).
    virtual bool sameStream(QByteArrayView, QByteArrayView) const { return true; }
    virtual void describe(AudioUnit&) {}
    // Whether a unit starts at `at` and another of the same stream follows it.
    Check syncedCheck(QByteArrayView at, qsizetype& length) const;

private:
    QByteArray m_buffer;
    qint64 m_base = 0;
    qint64 m_skipped = 0;
    bool m_synced = false;
};

// MPEG audio, layers I–III, versions 1, 2 and 2.5. Free-format frames are not recognised.
class MpegFrameSplitter final : public FrameSplitter {
public:
    // Two frames in a row with the same parameters start at `pos` of `data`.
    static bool syncedAt(QByteArrayView data, qsizetype pos);

protected:
    Check check(QByteArrayView at, qsizetype& length) const override;
    bool sameStream(QByteArrayView first, QByteArrayView second) const override;
};

// AAC in ADTS frames.
class AdtsFrameSplitter final : public FrameSplitter {
public:
    static bool syncedAt(QByteArrayView data, qsizetype pos);

protected:
    Check check(QByteArrayView at, qsizetype& length) const override;
    bool sameStream(QByteArrayView first, QByteArrayView second) const override;
};

// Ogg pages. Marks the header pages of each logical stream and reads the title of its
// comment header (Vorbis, Opus), which is how a chained Ogg station names its songs.
class OggPageSplitter final : public FrameSplitter {
protected:
    Check check(QByteArrayView at, qsizetype& length) const override;
    void describe(AudioUnit& unit) override;

private:
    void collectHeaderPackets(QByteArrayView page);

    bool m_inHeaders = false;
    bool m_lastWasBos = false;
    QByteArray m_packet;   // the header packet being gathered
    int m_packetsDone = 0; // header packets complete in this logical stream
    bool m_titleRead = false;
};

std::unique_ptr<FrameSplitter> makeSplitter(StreamKind kind);

// "ARTIST - TITLE" (or the one that is there) from a Vorbis or Opus comment packet.
std::optional<QString> titleFromCommentPacket(QByteArrayView packet);

} // namespace orvo::recording
