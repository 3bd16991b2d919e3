// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mmsh_stream.h"

#include <QtEndian>

#include <gtest/gtest.h>

#include <array>
#include <cctype>
#include <string>

using namespace Qt::Literals::StringLiterals;
using orvo::player::AsfHeaderFacts;
using orvo::player::chosenStreams;
using orvo::player::MmshAnswer;
using orvo::player::readAsfHeader;
using orvo::player::readsThroughOwnMmsh;

namespace {

using Guid = std::array<unsigned char, 16>;
constexpr Guid kHeader{0x30, 0x26, 0xB2, 0x75, 0x8E, 0x66, 0xCF, 0x11, 0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C};
constexpr Guid kFileProperties{0xA1, 0xDC, 0xAB, 0x8C, 0x47, 0xA9, 0xCF, 0x11,
                               0x8E, 0xE4, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kStreamProperties{0x91, 0x07, 0xDC, 0xB7, 0xB7, 0xA9, 0xCF, 0x11,
                                 0x8E, 0xE6, 0x00, 0xC0, 0x0C, 0x20, 0x53, 0x65};
constexpr Guid kAudio{0x40, 0x9E, 0x69, 0xF8, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
constexpr Guid kVideo{0xC0, 0xEF, 0x19, 0xBC, 0x4D, 0x5B, 0xCF, 0x11, 0xA8, 0xFD, 0x00, 0x80, 0x5F, 0x5C, 0x44, 0x2B};
// Where the fixture's preroll lies: header object (30 bytes), file properties GUID and size
// (24), file id (16), five 8-byte fields.
constexpr qsizetype kPrerollAt = 30 + 24 + 16 + 40;
constexpr quint32 kPacketSize = 64;
constexpr quint64 kPreroll = 2000;

QByteArray guid(const Guid& value)
{
    return QByteArray(reinterpret_cast<const char*>(value.data()), static_cast<qsizetype>(value.size()));
}

template <typename T> QByteArray little(T value)
{
    QByteArray bytes(static_cast<qsizetype>(sizeof(T)), '\0');
    qToLittleEndian<T>(value, bytes.data());
    return bytes;
}

QByteArray object(const Guid& type, const QByteArray& body)
{
    return guid(type) + little<quint64>(24 + body.size()) + body;
}

QByteArray fileProperties()
{
    return object(kFileProperties, QByteArray(16, 'i') + QByteArray(40, '\0') + little<quint64>(kPreroll) +
                                       little<quint32>(1) + little<quint32>(kPacketSize) +
                                       little<quint32>(kPacketSize) + little<quint32>(64000));
}

QByteArray streamProperties(const Guid& type, int number, quint32 bytesPerSecond)
{
    // WAVEFORMATEX: tag, channels, rate, average bytes a second, ...
    const QByteArray format = little<quint16>(0x161) + little<quint16>(2) + little<quint32>(44100) +
                              little<quint32>(bytesPerSecond) + little<quint16>(2048) + little<quint16>(16) +
                              little<quint16>(0);
    return object(kStreamProperties, guid(type) + QByteArray(16, 'e') + little<quint64>(0) +
                                         little<quint32>(static_cast<quint32>(format.size())) + little<quint32>(0) +
                                         little<quint16>(static_cast<quint16>(number)) + little<quint32>(0) + format);
}

QByteArray asfHeader(const QList<QByteArray>& objects)
{
    QByteArray body;
    for (const QByteArray& part : objects) {
        body += part;
    }
    return guid(kHeader) + little<quint64>(30 + body.size()) + little<quint32>(static_cast<quint32>(objects.size())) +
           QByteArray("\x01\x02", 2) + body;
}

const QByteArray kHeaderFixture =
    asfHeader({fileProperties(), streamProperties(kAudio, 1, 8000), streamProperties(kAudio, 2, 4000)});
// What follows the header object in the server's header chunk: the data object's start.
const QByteArray kDataObjectStart(50, 'D');

QByteArray chunk(char type, const QByteArray& body)
{
    return QByteArray("$") + type + little<quint16>(static_cast<quint16>(body.size() + 8)) + little<quint32>(7) +
           QByteArray("\0\x0c", 2) + little<quint16>(static_cast<quint16>(body.size() + 8)) + body;
}

const QByteArray kOk = "HTTP/1.0 200 OK\r\nServer: Cougar 9.01.01.3814\r\nPragma: features=\"broadcast\"\r\n\r\n";

QByteArray withoutPreroll(QByteArray header)
{
    qToLittleEndian<quint64>(0, header.data() + kPrerollAt);
    return header;
}

struct AnswerCase {
    const char* name;
    QByteArray answer;
    qsizetype pieceSize; // the answer arrives in pieces of this size (0: at once)
    MmshAnswer::State state;
    QByteArray output; // the ASF stream handed on
    int httpStatus;
};

const QByteArray kPacketA(40, 'a');
const QByteArray kPacketB(kPacketSize, 'b');
const QByteArray kPadding(kPacketSize - 40, '\0');
const QByteArray kStreamOut = withoutPreroll(kHeaderFixture) + kDataObjectStart + kPacketA + kPadding + kPacketB;

const AnswerCase kAnswerCases[] = {
    {"header then packets, the short one padded, the preroll cleared",
     kOk + chunk('H', kHeaderFixture + kDataObjectStart) + chunk('D', kPacketA) + chunk('D', kPacketB), 0,
     MmshAnswer::State::Streaming, kStreamOut, 200},
    {"the same a byte at a time",
     kOk + chunk('H', kHeaderFixture + kDataObjectStart) + chunk('D', kPacketA) + chunk('D', kPacketB), 1,
     MmshAnswer::State::Streaming, kStreamOut, 200},
    {"the header split over two chunks",
     kOk + chunk('H', kHeaderFixture.left(100)) + chunk('H', kHeaderFixture.mid(100) + kDataObjectStart) +
         chunk('D', kPacketA) + chunk('D', kPacketB),
     7, MmshAnswer::State::Streaming, kStreamOut, 200},
    {"metadata and change chunks passed over",
     kOk + chunk('H', kHeaderFixture + kDataObjectStart) + chunk('M', "x") + chunk('D', kPacketA) + chunk('C', "") +
         chunk('D', kPacketB),
     0, MmshAnswer::State::Streaming, kStreamOut, 200},
    {"the end of the stream",
     kOk + chunk('H', kHeaderFixture + kDataObjectStart) + chunk('D', kPacketB) + chunk('E', "") + chunk('D', kPacketA),
     0, MmshAnswer::State::Ended, withoutPreroll(kHeaderFixture) + kDataObjectStart + kPacketB, 200},
    {"an HTTP error", "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n", 0, MmshAnswer::State::Ended, {}, 404},
    {"data before any header", kOk + chunk('D', kPacketA), 0, MmshAnswer::State::Failed, {}, 200},
    {"a packet larger than the header names",
     kOk + chunk('H', kHeaderFixture + kDataObjectStart) + chunk('D', kPacketB + "+"), 0, MmshAnswer::State::Failed,
     withoutPreroll(kHeaderFixture) + kDataObjectStart, 200},
    {"not MMSH framing (an MP3 stream)",
     kOk + "\xff\xfb\x90\x64" + QByteArray(400, 'm'),
     0,
     MmshAnswer::State::Failed,
     {},
     200},
    {"a header chunk that is no ASF header",
     kOk + chunk('H', QByteArray(60, 'h')),
     0,
     MmshAnswer::State::Failed,
     {},
     200},
    {"an ICY answer", "ICY 200 OK\r\nicy-name: x\r\n\r\n", 0, MmshAnswer::State::Failed, {}, 0},
    {"a head that never ends", "HTTP/1.0 200 OK\r\n" + QByteArray(20000, 'x'), 0, MmshAnswer::State::Failed, {}, 0},
};

class MmshAnswerTest : public testing::TestWithParam<AnswerCase> {};

TEST_P(MmshAnswerTest, HandsOnTheAsfStream)
{
    const AnswerCase& c = GetParam();
    MmshAnswer answer;
    QByteArray output;
    const qsizetype piece = c.pieceSize > 0 ? c.pieceSize : c.answer.size();
    for (qsizetype at = 0; at < c.answer.size(); at += piece) {
        answer.take(c.answer.constData() + at, std::min(piece, c.answer.size() - at));
        output += answer.output();
        answer.output().clear();
    }
    EXPECT_EQ(answer.state(), c.state);
    EXPECT_EQ(output.toHex().toStdString(), c.output.toHex().toStdString());
    EXPECT_EQ(answer.httpStatus(), c.httpStatus);
}

INSTANTIATE_TEST_SUITE_P(Answers, MmshAnswerTest, testing::ValuesIn(kAnswerCases),
                         [](const testing::TestParamInfo<AnswerCase>& param) {
                             std::string name;
                             for (const char c : std::string(param.param.name)) {
                                 name += std::isalnum(static_cast<unsigned char>(c)) != 0 ? c : '_';
                             }
                             return name;
                         });

TEST(MmshAnswer, ReadsTheRedirectTarget)
{
    MmshAnswer answer;
    const QByteArray head = "HTTP/1.0 302 Found\r\nlocation: http://mirror.example:8080/live\r\n\r\n";
    EXPECT_EQ(answer.take(head.constData(), head.size()), MmshAnswer::State::Ended);
    EXPECT_EQ(answer.httpStatus(), 302);
    EXPECT_EQ(answer.location(), u"http://mirror.example:8080/live"_s);
}

TEST(AsfHeader, ReadsPacketSizeAndStreams)
{
    const std::optional<AsfHeaderFacts> facts =
        readAsfHeader(asfHeader({streamProperties(kVideo, 3, 0), fileProperties(), streamProperties(kAudio, 1, 8000)}));
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->packetSize, kPacketSize);
    ASSERT_EQ(facts->streams.size(), 2);
    EXPECT_EQ(facts->streams[0].number, 3);
    EXPECT_FALSE(facts->streams[0].audio);
    EXPECT_EQ(facts->streams[1].bitsPerSecond, 64000U);

    // Without file properties the packets' size is unknown; a header cut short is not read.
    EXPECT_FALSE(readAsfHeader(asfHeader({streamProperties(kAudio, 1, 8000)})).has_value());
    EXPECT_FALSE(readAsfHeader(kHeaderFixture.left(kHeaderFixture.size() - 1)).has_value());
}

TEST(AsfHeader, AsksForTheRichestAudioStreamAlone)
{
    struct Case {
        QList<AsfHeaderFacts::Stream> streams;
        QList<int> chosen;
    };
    const Case cases[] = {
        {{{1, true, 32000}, {2, true, 128000}, {3, true, 64000}}, {2}},
        {{{4, false, 0}, {5, true, 20000}}, {5}},
        {{{1, false, 0}, {2, false, 0}}, {1, 2}}, // nothing the reader knows as audio: all of it
        {{}, {}},
    };
    for (const Case& c : cases) {
        AsfHeaderFacts facts;
        facts.streams = c.streams;
        EXPECT_EQ(chosenStreams(facts), c.chosen);
    }
}

TEST(MmshRequest, NamesTheHostPortPathAndStreams)
{
    const QByteArray play = orvo::player::mmshPlayRequest(QUrl(u"mmsh://radio.example/live?x=1"_s), {2, 5});
    EXPECT_TRUE(play.startsWith("GET /live?x=1 HTTP/1.0\r\nHost: radio.example:80\r\n")) << play.toStdString();
    EXPECT_TRUE(play.contains("Pragma: xPlayStrm=1\r\n"));
    EXPECT_TRUE(play.contains("stream-switch-count=2\r\nPragma: stream-switch-entry=ffff:2:0 ffff:5:0\r\n"));
    EXPECT_TRUE(play.endsWith("\r\n\r\n"));
    const QByteArray describe = orvo::player::mmshDescribeRequest(QUrl(u"mms://[::1]:8080"_s));
    EXPECT_TRUE(describe.startsWith("GET / HTTP/1.0\r\nHost: [::1]:8080\r\n")) << describe.toStdString();
    EXPECT_FALSE(describe.contains("xPlayStrm"));
}

TEST(MmshRequest, OwnReaderOnlyWhereNothingElseIsNeeded)
{
    struct Case {
        const char* address;
        bool proxy;
        bool own;
    };
    const Case cases[] = {
        {"mms://radio.example/live", false, true},
        {"mmsh://radio.example:8080/live", false, true},
        {"MMS://Radio.Example/live", false, true},
        {"mms://user:secret@radio.example/live", false, false}, // the engine sends them
        {"mms://radio.example/live", true, false},              // the engine goes through the proxy
        {"http://radio.example/live.asf", false, false},
        {"rtsp://radio.example/live", false, false},
        {"mms:///nohost", false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readsThroughOwnMmsh(QUrl(QString::fromLatin1(c.address)), c.proxy), c.own) << c.address;
    }
}

} // namespace
