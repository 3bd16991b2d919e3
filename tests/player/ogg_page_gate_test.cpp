// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/ogg_page_gate.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using orvo::player::OggPageGate;

namespace {

// An Ogg page (its checksum is not the gate's business) with a body of `bodyBytes`, each byte
// `fill`.
QByteArray page(int bodyBytes, char fill)
{
    QByteArray bytes("OggS", 4);
    bytes.append(22, '\0'); // version, flags, granule, serial, sequence, checksum
    QByteArray laces;
    int left = bodyBytes;
    do {
        const int lace = std::min(left, 255);
        laces.append(static_cast<char>(lace));
        left -= lace;
        if (lace < 255) {
            break;
        }
    } while (true);
    bytes.append(static_cast<char>(laces.size()));
    bytes.append(laces);
    bytes.append(bodyBytes, fill);
    return bytes;
}

// Everything the gate hands on now, read `readBytes` at a time.
QByteArray drain(OggPageGate& gate, qsizetype readBytes)
{
    QByteArray out;
    QByteArray buffer(readBytes, '\0');
    while (gate.hasReady()) {
        const qsizetype count = gate.handOn(buffer.data(), buffer.size());
        EXPECT_GT(count, 0);
        out.append(buffer.constData(), count);
    }
    return out;
}

QByteArray filler()
{
    return QByteArray(OggPageGate::kFillerBytes, '\0');
}

} // namespace

// Whatever the pieces the station's bytes come in, and whatever the engine reads at once, a
// page goes on only whole, as soon as it is, and the filler follows the last whole page.
TEST(OggPageGate, HandsOnEachPageWholeAsSoonAsItCameThenTheFiller)
{
    const std::vector<QByteArray> pages{page(30, 'a'), page(600, 'b'), page(255, 'c'), page(0, 'd'), page(9000, 'e')};
    QByteArray stream;
    std::vector<qsizetype> pageEnds;
    for (const QByteArray& one : pages) {
        stream += one;
        pageEnds.push_back(stream.size());
    }
    const struct {
        const char* name;
        qsizetype pieceBytes;
        qsizetype readBytes;
    } cases[] = {
        {"byte by byte, large reads", 1, 8500}, {"header split", 13, 8500}, {"large pieces", 4096, 8500},
        {"all at once", stream.size(), 8500},   {"small reads", 700, 100},  {"one-byte reads", 333, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OggPageGate gate;
        QByteArray handedOn; // the station's bytes, fillers taken out
        for (qsizetype at = 0; at < stream.size(); at += c.pieceBytes) {
            gate.take(stream.constData() + at, std::min(c.pieceBytes, stream.size() - at));
            const qsizetype came = std::min(at + c.pieceBytes, stream.size());
            // The bytes of the pages that came whole so far.
            qsizetype expectedWhole = 0;
            for (const qsizetype end : pageEnds) {
                expectedWhole = end <= came ? end : expectedWhole;
            }
            const QByteArray out = drain(gate, c.readBytes);
            if (expectedWhole > handedOn.size()) {
                ASSERT_EQ(out, stream.mid(handedOn.size(), expectedWhole - handedOn.size()) + filler());
                handedOn = stream.left(expectedWhole);
            } else {
                ASSERT_TRUE(out.isEmpty()) << "at " << came;
            }
        }
        EXPECT_EQ(handedOn, stream);
        EXPECT_EQ(gate.kind(), OggPageGate::Kind::Ogg);
    }
}

TEST(OggPageGate, PassesJunkBetweenPagesOnAsItIs)
{
    const QByteArray first = page(40, 'a');
    const QByteArray junk("no page here, only an O and a g: Og");
    const QByteArray second = page(70, 'b');
    OggPageGate gate;
    gate.take(first.constData(), first.size());
    gate.take(junk.constData(), junk.size());
    // The last three bytes might begin a capture pattern: they wait for the next bytes.
    EXPECT_EQ(drain(gate, 8500), first + junk.left(junk.size() - 3) + filler());
    gate.take(second.constData(), second.size());
    EXPECT_EQ(drain(gate, 8500), junk.right(3) + second + filler());
}

TEST(OggPageGate, StreamsThatAreNoOggGoOnAsTheyCome)
{
    const QByteArray mp3("\xFF\xFB\x90\x64 and more of an MP3 frame");
    OggPageGate gate;
    gate.take(mp3.constData(), 2);
    EXPECT_EQ(gate.kind(), OggPageGate::Kind::Unknown);
    EXPECT_TRUE(drain(gate, 8500).isEmpty()); // too few bytes to tell
    gate.take(mp3.constData() + 2, mp3.size() - 2);
    EXPECT_EQ(gate.kind(), OggPageGate::Kind::Other);
    EXPECT_EQ(drain(gate, 8500), mp3); // no filler
}

TEST(OggPageGate, AtTheEndWhatIsHeldGoesOnWithoutFiller)
{
    const QByteArray whole = page(50, 'a');
    const QByteArray cut = page(500, 'b').left(100);
    OggPageGate gate;
    gate.take(whole.constData(), whole.size());
    gate.take(cut.constData(), cut.size());
    EXPECT_EQ(drain(gate, 8500), whole + filler());
    gate.end();
    EXPECT_EQ(drain(gate, 8500), cut);
    EXPECT_FALSE(gate.hasReady());
}
