// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/frame_splitter.h"

#include <QtEndian>

#include <array>

namespace orvo::recording {

using namespace Qt::Literals::StringLiterals;

namespace {

// Cuts a stream of audio bytes into whole MPEG frames, ADTS frames or Ogg pages. feed() buffers
// the bytes and asks the subclass's check() for a unit and its length; while out of step it goes
// through syncedCheck(), which also wants a matching second unit behind the first. Each unit found
// is passed to describe(), where the Ogg splitter follows the header packets from page to page and
// takes the song title from the comment packet. Units must therefore be described in stream order.
// makeSplitter() picks the subclass for a stream kind.
unsigned byteAt(QByteArrayView data, qsizetype i)
{
    return static_cast<unsigned char>(data[i]);
}

// kbit/s by [version is 1][layer - 1][index]; layer index 0 is layer I.
constexpr std::array<std::array<std::array<int, 16>, 3>, 2> kMpegBitrates{{
    {{// MPEG 2 and 2.5
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256, 0},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0},
      {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0}}},
    {{// MPEG 1
      {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448, 0},
      {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 0},
      {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0}}},
}};
// Indexed by the header's two rate bits; the value 3 has no entry, so check() must reject it
// before the lookup.
constexpr std::array<int, 3> kMpeg1Rates{44100, 48000, 32000};

constexpr qsizetype kOggHeaderSize = 27;
// A comment header with cover art can be large; a title never needs more than this.
constexpr qsizetype kMaxHeaderPacket = 256 * 1024;
constexpr int kHeaderPacketsToTitle = 2; // identification, then comments

} // namespace

std::vector<AudioUnit> FrameSplitter::feed(QByteArrayView data)
{
    // The buffer still holds the incomplete tail of the last call, so a unit may be spread over
    // any number of calls.
    m_buffer.append(data);
    std::vector<AudioUnit> units;
    qsizetype pos = 0;
    while (pos < m_buffer.size()) {
        const QByteArrayView at = QByteArrayView(m_buffer).sliced(pos);
        qsizetype length = 0;
        // Once in step, one valid header is enough. Out of step, sync bits can turn up by chance
        // inside audio data, so a second header must confirm the first.
        const Check found = m_synced ? check(at, length) : syncedCheck(at, length);
        // A unit that is recognised but not wholly here waits in the buffer, and m_synced stays as
        // it was.
        if (found == Check::NeedMore || (found == Check::Valid && length > at.size())) {
            break;
        }
        if (found == Check::Invalid) {
            // One bad byte ends the sync. The search moves on a single byte at a time, because the
            // next boundary may be anywhere.
            m_synced = false;
            ++m_skipped;
            ++pos;
            continue;
        }
        m_synced = true;
        AudioUnit unit;
        unit.bytes = at.first(length).toByteArray();
        // m_base is the stream offset of m_buffer[0], and pos counts from there. The start must be
        // taken before pos moves past the unit.
        unit.start = m_base + pos;
        describe(unit);
        units.push_back(std::move(unit));
        pos += length;
    }
    m_buffer.remove(0, pos);
    // Moves together with the removal above, so that m_base + m_buffer.size() stays the number of
    // bytes fed, which is what offset() returns.
    m_base += pos;
    return units;
}

FrameSplitter::Check FrameSplitter::syncedCheck(QByteArrayView at, qsizetype& length) const
{
    const Check first = check(at, length);
    if (first != Check::Valid) {
        return first;
    }
    // At least one byte of the following unit is needed. A unit that ends exactly at the end of
    // the data cannot be confirmed yet.
    if (length >= at.size()) {
        return Check::NeedMore;
    }
    qsizetype nextLength = 0;
    const QByteArrayView next = at.sliced(length);
    const Check second = check(next, nextLength);
    if (second == Check::NeedMore) {
        return Check::NeedMore;
    }
    // sameStream() reads header bytes without checking sizes, so it is called only when both
    // checks returned Valid and the headers are known to be complete.
    return second == Check::Valid && sameStream(at, next) ? Check::Valid : Check::Invalid;
}

// MPEG audio ----------------------------------------------------------------------------------

FrameSplitter::Check MpegFrameSplitter::check(QByteArrayView at, qsizetype& length) const
{
    if (at.size() < 4) {
        // With less than a header, the first byte alone decides: 0xFF may still become a frame,
        // anything else cannot.
        return at.isEmpty() || byteAt(at, 0) == 0xFF ? Check::NeedMore : Check::Invalid;
    }
    const unsigned b1 = byteAt(at, 1);
    const unsigned b2 = byteAt(at, 2);
    const unsigned version = (b1 >> 3) & 3;   // 3: MPEG 1, 2: MPEG 2, 0: MPEG 2.5
    const unsigned layerBits = (b1 >> 1) & 3; // 3: layer I, 2: layer II, 1: layer III
    const unsigned bitrateIndex = b2 >> 4;
    const unsigned rateIndex = (b2 >> 2) & 3;
    // Eleven set bits mark the sync; the other tests drop reserved values and the bit rate indexes
    // 0 and 15, for which the table gives no rate to compute a length from.
    if (byteAt(at, 0) != 0xFF || (b1 & 0xE0) != 0xE0 || version == 1 || layerBits == 0 || bitrateIndex == 0 ||
        bitrateIndex == 15 || rateIndex == 3) {
        return Check::Invalid;
    }
    const int layer = 4 - static_cast<int>(layerBits);
    const bool mpeg1 = version == 3;
    const int kbps = kMpegBitrates[mpeg1 ? 1 : 0][layer - 1][bitrateIndex];
    int rate = kMpeg1Rates[rateIndex];
    // The lower versions use the same table divided: 44100 becomes 22050 for MPEG 2 and 11025 for
    // MPEG 2.5.
    rate = version == 3 ? rate : (version == 2 ? rate / 2 : rate / 4);
    const int padding = static_cast<int>((b2 >> 1) & 1);
    if (layer == 1) {
        length = (12 * kbps * 1000 / rate + padding) * 4;
    } else if (layer == 3 && !mpeg1) {
        // A layer III frame of the lower versions holds half as many samples, hence 72 for 144: 64
        // kbit/s at 22050 Hz gives 208 bytes.
        length = 72 * kbps * 1000 / rate + padding;
    } else {
        // 128 kbit/s at 44100 Hz gives 417 bytes, or 418 with padding. The integer division must
        // round down, as the padding bit makes up for the lost fraction.
        length = 144 * kbps * 1000 / rate + padding;
    }
    return Check::Valid;
}

// The mask 0xFE leaves out the lowest bit of the second byte, which tells only whether a checksum
// follows the header.
bool MpegFrameSplitter::sameStream(QByteArrayView first, QByteArrayView second) const
{
    // Version, layer and sample rate stay; bit rate and padding may change from frame to frame.
    return (byteAt(first, 1) & 0xFE) == (byteAt(second, 1) & 0xFE) &&
           (byteAt(first, 2) & 0x0C) == (byteAt(second, 2) & 0x0C);
}

// Uses a throwaway splitter to reach the virtual check(). NeedMore counts as no, so `data` has to
// reach through the second frame's header. `pos` may not lie beyond the end of `data`.
bool MpegFrameSplitter::syncedAt(QByteArrayView data, qsizetype pos)
{
    MpegFrameSplitter splitter;
    qsizetype length = 0;
    return splitter.syncedCheck(data.sliced(pos), length) == Check::Valid;
}

// ADTS ----------------------------------------------------------------------------------------

FrameSplitter::Check AdtsFrameSplitter::check(QByteArrayView at, qsizetype& length) const
{
    if (at.size() < 7) {
        return at.isEmpty() || byteAt(at, 0) == 0xFF ? Check::NeedMore : Check::Invalid;
    }
    const unsigned rateIndex = (byteAt(at, 2) >> 2) & 0x0F;
    // The mask 0xF6 tests the 12 sync bits and the two layer bits, which are zero in ADTS. The
    // MPEG check refuses layer bits of zero, so no header passes both.
    if (byteAt(at, 0) != 0xFF || (byteAt(at, 1) & 0xF6) != 0xF0 || rateIndex >= 13) {
        return Check::Invalid;
    }
    // The 13 bits of the length lie across three bytes and count the header too. Bytes 0x80, 0x2E,
    // 0x7F give 0 + 368 + 3 = 371.
    length = static_cast<qsizetype>(((byteAt(at, 3) & 3) << 11) | (byteAt(at, 4) << 3) | (byteAt(at, 5) >> 5));
    // The lowest bit of the second byte is set when there is no checksum; a checksum adds 2 bytes
    // to the header.
    const qsizetype headerSize = (byteAt(at, 1) & 1) != 0 ? 7 : 9;
    return length > headerSize ? Check::Valid : Check::Invalid;
}

// The mask 0xFD skips the private bit, which lies between the sample rate and the first channel
// bit.
bool AdtsFrameSplitter::sameStream(QByteArrayView first, QByteArrayView second) const
{
    // Profile, sample rate and channels.
    return (byteAt(first, 2) & 0xFD) == (byteAt(second, 2) & 0xFD) &&
           (byteAt(first, 3) & 0xC0) == (byteAt(second, 3) & 0xC0);
}

bool AdtsFrameSplitter::syncedAt(QByteArrayView data, qsizetype pos)
{
    AdtsFrameSplitter splitter;
    qsizetype length = 0;
    return splitter.syncedCheck(data.sliced(pos), length) == Check::Valid;
}

// Ogg -----------------------------------------------------------------------------------------

FrameSplitter::Check OggPageSplitter::check(QByteArrayView at, qsizetype& length) const
{
    static constexpr QByteArrayView kCapture = "OggS";
    // Compares only as much of the mark as has arrived, so "Og" at the end of the data waits for
    // more instead of being skipped.
    const qsizetype known = std::min(at.size(), kCapture.size());
    if (at.first(known) != kCapture.first(known)) {
        return Check::Invalid;
    }
    if (at.size() < kOggHeaderSize) {
        return Check::NeedMore;
    }
    if (byteAt(at, 4) != 0) {
        return Check::Invalid; // only version 0 exists
    }
    const qsizetype segments = byteAt(at, 26);
    if (at.size() < kOggHeaderSize + segments) {
        return Check::NeedMore;
    }
    qsizetype body = 0;
    for (qsizetype i = 0; i < segments; ++i) {
        // The table gives the size of each segment, and their sum is the body. Two entries, 255
        // and 45, make a page of 27 + 2 + 300 = 329 bytes.
        body += byteAt(at, kOggHeaderSize + i);
    }
    length = kOggHeaderSize + segments + body;
    return Check::Valid;
}

// Called once for each page, in order. A first page resets the header state, and pages count as
// header pages until one carries a granule position above zero.
void OggPageSplitter::describe(AudioUnit& unit)
{
    const QByteArrayView page(unit.bytes);
    const bool bos = (byteAt(page, 5) & 0x02) != 0;
    unit.continuesPacket = (byteAt(page, 5) & 0x01) != 0;
    const auto granule = qFromLittleEndian<qint64>(page.data() + 6);
    if (bos) {
        // Streams multiplexed side by side all begin at once: only the first begins a song.
        unit.beginsStream = !m_lastWasBos;
        if (unit.beginsStream) {
            m_inHeaders = true;
            m_packet.clear();
            m_packetsDone = 0;
            m_titleRead = false;
        }
    } else if (granule > 0) {
        m_inHeaders = false;
    }
    // Set only after beginsStream was worked out from the page before.
    m_lastWasBos = bos;
    unit.header = m_inHeaders;
    if (!m_inHeaders || m_titleRead) {
        return;
    }
    const int before = m_packetsDone;
    collectHeaderPackets(page);
    // True only for the page that completes the second packet, so the title is reported once per
    // logical stream, on that page's unit. m_packet then holds the comment packet.
    if (before < kHeaderPacketsToTitle && m_packetsDone >= kHeaderPacketsToTitle) {
        m_titleRead = true;
        unit.title = titleFromCommentPacket(m_packet);
        m_packet.clear();
    }
}

// Rebuilds packets from segments. m_packet and m_packetsDone live on between calls, because a
// comment packet may run over several pages.
void OggPageSplitter::collectHeaderPackets(QByteArrayView page)
{
    const qsizetype segments = byteAt(page, 26);
    qsizetype body = kOggHeaderSize + segments;
    for (qsizetype i = 0; i < segments && m_packetsDone < kHeaderPacketsToTitle; ++i) {
        const qsizetype lace = byteAt(page, kOggHeaderSize + i);
        // A segment that would pass the limit is left out, but the walk goes on, so the end of the
        // packet is still found and counted.
        if (m_packet.size() + lace <= kMaxHeaderPacket) {
            m_packet.append(page.sliced(body, lace));
        }
        body += lace;
        // A segment shorter than 255 bytes ends its packet, and 0 counts as shorter: a packet of
        // 510 bytes is laced 255, 255, 0.
        if (lace < 255) {
            ++m_packetsDone;
            if (m_packetsDone < kHeaderPacketsToTitle) {
                m_packet.clear(); // the identification packet: only the comments are kept
            }
        }
    }
}

std::optional<QString> titleFromCommentPacket(QByteArrayView packet)
{
    qsizetype pos = 0;
    if (packet.startsWith("\x03vorbis")) {
        pos = 7;
    } else if (packet.startsWith("OpusTags")) {
        pos = 8;
    } else {
        return std::nullopt;
    }
    // Reads a little-endian length and moves past it, or returns false and leaves `pos` where it
    // was when fewer than 4 bytes remain.
    const auto readLength = [&](quint32& value) {
        if (pos + 4 > packet.size()) {
            return false;
        }
        value = qFromLittleEndian<quint32>(packet.data() + pos);
        pos += 4;
        return true;
    };
    quint32 vendor = 0;
    if (!readLength(vendor) || vendor > packet.size() - pos) {
        return std::nullopt;
    }
    pos += vendor;
    quint32 count = 0;
    if (!readLength(count)) {
        return std::nullopt;
    }
    QString artist;
    QString title;
    for (quint32 i = 0; i < count; ++i) {
        quint32 length = 0;
        // The packet may have been cut at the size limit, so running out of bytes keeps the fields
        // read so far. This also bounds the loop, whatever `count` claims.
        if (!readLength(length) || length > packet.size() - pos) {
            break;
        }
        const QString field = QString::fromUtf8(packet.sliced(pos, length));
        pos += length;
        const QString key = field.section(u'=', 0, 0).toUpper();
        if (key == "TITLE"_L1 && title.isEmpty()) {
            // Takes everything after the first "=", so a value may contain that sign. Of repeated
            // fields the first that is not empty wins.
            title = field.section(u'=', 1);
        } else if (key == "ARTIST"_L1 && artist.isEmpty()) {
            artist = field.section(u'=', 1);
        }
    }
    if (title.isEmpty() && artist.isEmpty()) {
        return std::nullopt;
    }
    if (artist.isEmpty() || title.isEmpty()) {
        // One of the two is empty, so joining them gives the other without a separator.
        return artist + title;
    }
    return artist + u" - "_s + title;
}

std::unique_ptr<FrameSplitter> makeSplitter(StreamKind kind)
{
    switch (kind) {
    case StreamKind::Mp3:
        return std::make_unique<MpegFrameSplitter>();
    case StreamKind::Aac:
        return std::make_unique<AdtsFrameSplitter>();
    case StreamKind::OggVorbis:
    case StreamKind::OggOpus:
    case StreamKind::OggOther:
        return std::make_unique<OggPageSplitter>();
    case StreamKind::Unknown:
    case StreamKind::Playlist:
    case StreamKind::Hls:
        break;
    }
    // Kinds that are not cut into units give null, which the caller has to check for.
    return nullptr;
}

} // namespace orvo::recording
