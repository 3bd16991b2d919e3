// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mmsh_stream.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>

using namespace Qt::Literals::StringLiterals;

namespace orvo::player {
namespace {

using Guid = std::array<unsigned char, 16>;

// GUIDs as they lie in the stream (the first three fields little-endian).
constexpr Guid kHeaderObject{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11,
                             0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFilePropertiesObject{0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                                     0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kStreamPropertiesObject{0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                       0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kAudioMedia{0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11,
                           0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};

// The header object: GUID, size (8), object count (4), two reserved bytes; then its objects,
// each a GUID and its size (8) first.
constexpr qsizetype kGuidSize = 16;
constexpr qsizetype kHeaderObjectStart = kGuidSize + 8 + 4 + 2;
constexpr qsizetype kObjectStart = kGuidSize + 8;
// In the file properties object, from its start: the file id, then five 8-byte fields (file
// size, creation date, packet count, play and send duration), then the preroll (8 bytes,
// milliseconds), the flags (4) and the smallest packet size (4).
constexpr qsizetype kPrerollAt = kObjectStart + kGuidSize + 5 * 8;
constexpr qsizetype kPacketSizeAt = kPrerollAt + 8 + 4;
constexpr qsizetype kFilePropertiesSize = kPacketSizeAt + 4 + 4 + 4;
// In the stream properties object: stream type, error correction type, time offset (8), the
// two data lengths (4 each), the flags (2, the stream number in the low 7 bits), 4 reserved,
// then the type's data; an audio stream's is a WAVEFORMATEX, average bytes a second at 8.
constexpr qsizetype kStreamTypeAt = kObjectStart;
constexpr qsizetype kStreamFlagsAt = kObjectStart + 2 * kGuidSize + 8 + 4 + 4;
constexpr qsizetype kTypeDataAt = kStreamFlagsAt + 2 + 4;
constexpr qsizetype kAverageBytesAt = kTypeDataAt + 8;
constexpr int kStreamNumberMask = 0x7f;

// An MMSH chunk: a 2-byte type, a 2-byte length of what follows, then (for all the kinds the
// reader takes) 8 bytes of sequence, flags and the length again, which counts those 8 too.
constexpr qsizetype kChunkHead = 4;
constexpr qsizetype kChunkExtension = 8;
constexpr quint16 kHeaderChunk = 0x4824; // "$H"
constexpr quint16 kDataChunk = 0x4424;   // "$D"
constexpr quint16 kEndChunk = 0x4524;    // "$E"
constexpr quint16 kChangeChunk = 0x4324; // "$C": a new header follows
constexpr quint16 kMetaChunk = 0x4D24;   // "$M"

// Sizes no honest server comes near: an ASF header of 1 MB, an HTTP head of 16 KB, a packet of
// 64 KB (the chunk length field's own bound).
constexpr qsizetype kMaxHeaderBytes = 1024 * 1024;
constexpr qsizetype kMaxHttpHead = 16 * 1024;

// What the engine's own MMSH access says it is: servers answer only Windows Media players.
constexpr auto kUserAgent = "NSPlayer/7.10.0.3059"_L1;
constexpr auto kClientGuid = "{3300AD50-2C39-46c0-AE0A-60C3E5CB1A4F}"_L1;

template <typename T> T readLittle(const QByteArray& data, qsizetype at)
{
    // Byte by byte: the compiler cannot follow the length checks into a memcpy.
    T value = 0;
    for (qsizetype i = static_cast<qsizetype>(sizeof(T)) - 1; i >= 0; --i) {
        constexpr int kBitsPerByte = 8;
        value = static_cast<T>((value << kBitsPerByte) | static_cast<unsigned char>(data[at + i]));
    }
    return value;
}

bool guidAt(const QByteArray& data, qsizetype at, const Guid& guid)
{
    return at >= 0 && at + kGuidSize <= data.size() && std::memcmp(data.constData() + at, guid.data(), kGuidSize) == 0;
}

// The offset of every object of the header's first level, each known to lie whole within it.
QList<qsizetype> headerObjects(const QByteArray& header)
{
    QList<qsizetype> objects;
    qsizetype at = kHeaderObjectStart;
    while (at + kObjectStart <= header.size()) {
        const quint64 size = readLittle<quint64>(header, at + kGuidSize);
        if (size < static_cast<quint64>(kObjectStart) || size > static_cast<quint64>(header.size() - at)) {
            break;
        }
        objects.append(at);
        at += static_cast<qsizetype>(size);
    }
    return objects;
}

quint64 objectSize(const QByteArray& header, qsizetype at)
{
    return readLittle<quint64>(header, at + kGuidSize);
}

QByteArray requestHead(const QUrl& url)
{
    QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
    if (path.isEmpty()) {
        path = "/";
    }
    if (url.hasQuery()) {
        path += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    }
    constexpr int kHttpPort = 80;
    const QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    const QByteArray hostField = url.host().contains(u':') ? '[' + host + ']' : host;
    return "GET " + path + " HTTP/1.0\r\nHost: " + hostField + ':' + QByteArray::number(url.port(kHttpPort)) +
           "\r\nAccept: */*\r\nUser-Agent: " + QByteArray(kUserAgent.data(), kUserAgent.size()) + "\r\n";
}

QByteArray clientGuidLine()
{
    return "Pragma: xClientGUID=" + QByteArray(kClientGuid.data(), kClientGuid.size()) + "\r\n";
}

} // namespace

bool readsThroughOwnMmsh(const QUrl& url, bool proxyConfigured)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == "mms"_L1 || scheme == "mmsh"_L1) && !url.host().isEmpty() &&
           url.userInfo().isEmpty() && !proxyConfigured;
}

QByteArray mmshDescribeRequest(const QUrl& url)
{
    return requestHead(url) +
           "Pragma: no-cache,rate=1.000000,stream-time=0,stream-offset=0:0,request-context=1,max-duration=0\r\n" +
           clientGuidLine() + "Connection: Close\r\n\r\n";
}

QByteArray mmshPlayRequest(const QUrl& url, const QList<int>& streams)
{
    QByteArray entries;
    for (const int number : streams) {
        if (!entries.isEmpty()) {
            entries += ' ';
        }
        entries += "ffff:" + QByteArray::number(number) + ":0";
    }
    if (streams.isEmpty()) {
        entries = "ffff:1:0"; // what a header that names no stream still plays
    }
    return requestHead(url) + "Pragma: no-cache,rate=1.000000,stream-time=0,stream-offset=0:0,request-context=2," +
           "max-duration=0\r\nPragma: xPlayStrm=1\r\n" + clientGuidLine() +
           "Pragma: stream-switch-count=" + QByteArray::number(std::max<qsizetype>(1, streams.size())) +
           "\r\nPragma: stream-switch-entry=" + entries + "\r\nConnection: Close\r\n\r\n";
}

std::optional<AsfHeaderFacts> readAsfHeader(const QByteArray& header)
{
    if (!guidAt(header, 0, kHeaderObject) || header.size() < kHeaderObjectStart ||
        readLittle<quint64>(header, kGuidSize) != static_cast<quint64>(header.size())) {
        return std::nullopt;
    }
    AsfHeaderFacts facts;
    bool hasFileProperties = false;
    for (const qsizetype at : headerObjects(header)) {
        const quint64 size = objectSize(header, at);
        if (guidAt(header, at, kFilePropertiesObject) && size >= static_cast<quint64>(kFilePropertiesSize)) {
            facts.packetSize = readLittle<quint32>(header, at + kPacketSizeAt);
            hasFileProperties = true;
        } else if (guidAt(header, at, kStreamPropertiesObject) && size >= static_cast<quint64>(kTypeDataAt)) {
            AsfHeaderFacts::Stream stream;
            stream.number = readLittle<quint16>(header, at + kStreamFlagsAt) & kStreamNumberMask;
            stream.audio = guidAt(header, at + kStreamTypeAt, kAudioMedia);
            if (stream.audio && size >= static_cast<quint64>(kAverageBytesAt + 4)) {
                constexpr quint32 kBitsPerByte = 8;
                stream.bitsPerSecond = readLittle<quint32>(header, at + kAverageBytesAt) * kBitsPerByte;
            }
            facts.streams.append(stream);
        }
    }
    // Packets of no size cannot be read; the ASF reader refuses them as well.
    if (!hasFileProperties || facts.packetSize == 0) {
        return std::nullopt;
    }
    return facts;
}

bool clearAsfPreroll(QByteArray& header)
{
    for (const qsizetype at : headerObjects(header)) {
        if (guidAt(header, at, kFilePropertiesObject) &&
            objectSize(header, at) >= static_cast<quint64>(kFilePropertiesSize)) {
            qToLittleEndian<quint64>(0, header.data() + at + kPrerollAt);
            return true;
        }
    }
    return false;
}

QList<int> chosenStreams(const AsfHeaderFacts& header)
{
    const AsfHeaderFacts::Stream* best = nullptr;
    for (const AsfHeaderFacts::Stream& stream : header.streams) {
        if (stream.audio && (best == nullptr || stream.bitsPerSecond > best->bitsPerSecond)) {
            best = &stream;
        }
    }
    if (best != nullptr) {
        return {best->number};
    }
    QList<int> every;
    for (const AsfHeaderFacts::Stream& stream : header.streams) {
        every.append(stream.number);
    }
    return every;
}

MmshAnswer::State MmshAnswer::take(const char* data, qsizetype size)
{
    if (m_state == State::Ended || m_state == State::Failed) {
        return m_state;
    }
    m_pending.append(data, size);
    if (m_state == State::Head && !takeHead()) {
        return m_state;
    }
    if (m_state == State::Streaming) {
        takeChunks();
    }
    return m_state;
}

MmshAnswer::State MmshAnswer::fail()
{
    m_pending.clear();
    m_state = State::Failed;
    return m_state;
}

bool MmshAnswer::takeHead()
{
    const qsizetype end = m_pending.indexOf("\r\n\r\n");
    if (end < 0) {
        if (m_pending.size() > kMaxHttpHead) {
            fail();
        }
        return false;
    }
    const QList<QByteArray> lines = m_pending.left(end).split('\n');
    m_pending.remove(0, end + 4);
    // "HTTP/1.0 200 OK"
    const QList<QByteArray> status = lines.value(0).trimmed().split(' ');
    bool number = false;
    const int code = status.value(1).toInt(&number);
    if (!status.value(0).startsWith("HTTP/") || !number) {
        fail();
        return false;
    }
    m_httpStatus = code;
    for (const QByteArray& line : lines.mid(1)) {
        const qsizetype colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().compare("location", Qt::CaseInsensitive) == 0) {
            m_location = QString::fromLatin1(line.mid(colon + 1).trimmed());
        }
    }
    constexpr int kOk = 200;
    if (m_httpStatus != kOk) {
        m_state = State::Ended; // the caller reads the status
        return false;
    }
    m_state = State::Streaming;
    return true;
}

bool MmshAnswer::takeChunks()
{
    qsizetype at = 0;
    while (m_pending.size() - at >= kChunkHead) {
        const quint16 type = readLittle<quint16>(m_pending, at);
        const qsizetype length = readLittle<quint16>(m_pending, at + 2);
        if (type != kHeaderChunk && type != kDataChunk && type != kEndChunk && type != kChangeChunk &&
            type != kMetaChunk) {
            fail();
            return false;
        }
        if (m_pending.size() - at - kChunkHead < length) {
            break; // the rest of the chunk is still on its way
        }
        const char* body = m_pending.constData() + at + kChunkHead + kChunkExtension;
        const qsizetype bodySize = length - kChunkExtension;
        at += kChunkHead + length;
        if (type == kEndChunk) {
            m_pending.clear();
            m_state = State::Ended;
            return true;
        }
        if (type == kChangeChunk || type == kMetaChunk) {
            continue;
        }
        if (bodySize < 0) {
            fail();
            return false;
        }
        if (type == kHeaderChunk) {
            takeHeaderChunk(body, bodySize);
            if (m_state == State::Failed) {
                return false;
            }
            continue;
        }
        // Data before a whole header, or larger than the packets it names, is no ASF stream.
        if (!m_facts || bodySize > static_cast<qsizetype>(m_facts->packetSize)) {
            fail();
            return false;
        }
        m_output.append(body, bodySize);
        // The server leaves out a packet's padding; the reader counts on packets of one size.
        m_output.append(static_cast<qsizetype>(m_facts->packetSize) - bodySize, '\0');
    }
    m_pending.remove(0, at);
    return true;
}

void MmshAnswer::takeHeaderChunk(const char* body, qsizetype size)
{
    // A header after data is a new one (the server changed streams): it starts over.
    if (m_header) {
        m_header.reset();
        m_facts.reset();
        m_headerParts.clear();
    }
    m_headerParts.append(body, size);
    if (m_headerParts.size() < kHeaderObjectStart) {
        return;
    }
    const quint64 whole = readLittle<quint64>(m_headerParts, kGuidSize);
    if (!guidAt(m_headerParts, 0, kHeaderObject) || whole > static_cast<quint64>(kMaxHeaderBytes)) {
        fail();
        return;
    }
    if (static_cast<quint64>(m_headerParts.size()) < whole) {
        return;
    }
    // What follows the header object in its chunk is the data object's start: handed on too.
    QByteArray header = m_headerParts.left(static_cast<qsizetype>(whole));
    const QByteArray rest = m_headerParts.mid(static_cast<qsizetype>(whole));
    m_headerParts.clear();
    m_facts = readAsfHeader(header);
    if (!m_facts || !clearAsfPreroll(header)) {
        fail();
        return;
    }
    m_header = header;
    m_output.append(header);
    m_output.append(rest);
}

} // namespace orvo::player
