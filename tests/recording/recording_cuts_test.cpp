// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/frame_splitter.h"
#include "recording/piece_cutter.h"
#include "support/printers.h"

#include <QFile>

#include <gtest/gtest.h>

#include <random>

using namespace Qt::Literals::StringLiterals;

namespace orvo::recording {
namespace {

QByteArray fixture(const char* name)
{
    QFile file(QStringLiteral(ORVO_AUDIO_DIR "/") + QString::fromLatin1(name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll();
}

// Feeds `data` in pieces of random sizes (some a single byte), as a network delivers it.
std::vector<AudioUnit> splitInChunks(FrameSplitter& splitter, const QByteArray& data, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<AudioUnit> units;
    qsizetype pos = 0;
    while (pos < data.size()) {
        const qsizetype n = std::min<qsizetype>(data.size() - pos, 1 + random() % 3000);
        for (AudioUnit& unit : splitter.feed(QByteArrayView(data).sliced(pos, n))) {
            units.push_back(std::move(unit));
        }
        pos += n;
    }
    return units;
}

QByteArray joined(const std::vector<AudioUnit>& units, qint64 firstStart = 0)
{
    QByteArray all;
    for (const AudioUnit& unit : units) {
        EXPECT_EQ(unit.start, firstStart + all.size()) << "units follow each other without a gap";
        all += unit.bytes;
    }
    return all;
}

// Every byte of a clean stream lands in exactly one unit, whatever the chunks; junk before the
// first frame (a stream joined in the middle) is dropped and nothing else is.
TEST(FrameSplitters, CutEveryKindIntoWholeUnitsWhateverTheChunks)
{
    const struct {
        const char* file;
        StreamKind kind;
        qsizetype minUnits;
    } cases[] = {
        {"tone.mp3", StreamKind::Mp3, 190},
        {"tone.aac", StreamKind::Aac, 100},
        {"tone.ogg", StreamKind::OggVorbis, 3},
        {"tone.opus", StreamKind::OggOpus, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QByteArray data = fixture(c.file);
        for (unsigned seed = 1; seed <= 3; ++seed) {
            const std::unique_ptr<FrameSplitter> splitter = makeSplitter(c.kind);
            const std::vector<AudioUnit> units = splitInChunks(*splitter, data, seed);
            EXPECT_GE(static_cast<qsizetype>(units.size()), c.minUnits);
            // The last unit is whole too: only a following one proves a first one, not the end.
            EXPECT_EQ(joined(units), data);
            EXPECT_EQ(splitter->skippedBytes(), 0);
        }
        // Joined in the middle of a unit: the bytes up to the next sure boundary are dropped.
        const std::unique_ptr<FrameSplitter> joinedLate = makeSplitter(c.kind);
        const QByteArray tail = data.sliced(1001);
        const std::vector<AudioUnit> lateUnits = splitInChunks(*joinedLate, tail, 7);
        ASSERT_FALSE(lateUnits.empty());
        const QByteArray got = joined(lateUnits, lateUnits.front().start);
        EXPECT_GT(joinedLate->skippedBytes(), 0);
        EXPECT_TRUE(tail.endsWith(got));
        EXPECT_EQ(joinedLate->skippedBytes() + got.size(), tail.size());
    }
}

TEST(FrameSplitters, MarkOggHeaderPagesAndReadTheTitleOfTheCommentHeader)
{
    for (const char* file : {"tone.ogg", "tone.opus"}) {
        SCOPED_TRACE(file);
        OggPageSplitter splitter;
        const std::vector<AudioUnit> units = splitter.feed(fixture(file));
        ASSERT_GE(units.size(), 3u);
        EXPECT_TRUE(units[0].beginsStream);
        EXPECT_TRUE(units[0].header);
        EXPECT_TRUE(units[1].header);
        EXPECT_FALSE(units.back().header);
        EXPECT_FALSE(units.back().beginsStream);
    }
    const std::pair<QByteArray, std::optional<QString>> comments[] = {
        {QByteArray("\x03vorbis\x01\0\0\0V\x02\0\0\0\x07\0\0\0TITLE=b\x08\0\0\0ARTIST=a\x01", 39), u"a - b"_s},
        {QByteArray("OpusTags\0\0\0\0\x01\0\0\0\x07\0\0\0title=b", 27), u"b"_s},
        {QByteArray("OpusTags\0\0\0\0\x01\0\0\0\xFF\0\0\0title=b", 27), std::nullopt}, // length past the end
        {QByteArray("\x01vorbis", 7), std::nullopt},
    };
    for (const auto& [packet, title] : comments) {
        EXPECT_EQ(titleFromCommentPacket(packet), title);
    }
}

// Records what the cutter asks of its sink, one letter per call: B(egin), W(rite) with the
// frame numbers, T(itle), E(nd) complete or not.
class SinkLog final : public PieceSink {
public:
    explicit SinkLog(qsizetype frameSize = 1) : m_frameSize(frameSize) {}
    void beginPiece() override { m_log += u"B "_s; }
    void writePiece(QByteArrayView bytes, bool header) override
    {
        m_log += header ? u"H "_s : u"W%1 "_s.arg(static_cast<unsigned char>(bytes[4]));
        m_written += bytes.size();
        (void)m_frameSize;
    }
    void titlePiece(const QString& title) override { m_log += u"T:"_s + title + u' '; }
    void endPiece(bool complete) override { m_log += complete ? u"E+ "_s : u"E- "_s; }
    QString log() const { return m_log.trimmed(); }

private:
    qsizetype m_frameSize;
    QString m_log;
    qsizetype m_written = 0;
};

// An MP3 frame of 208 bytes numbered in its fifth byte (22.05 kHz, 64 kbit/s, no padding).
QByteArray mp3Frame(int number)
{
    QByteArray frame("\xFF\xF3\x80\xC4", 4);
    frame += static_cast<char>(number);
    frame += QByteArray(203, '\0');
    return frame;
}

// A step of the stream: frames (by number, fed in pieces of `chunk` bytes), a title, a drop.
struct Step {
    enum Kind { Frames, Title, Drop, Finish } kind;
    int first = 0;
    int last = 0;
    QString title = {};
    qsizetype offsetInFrame = 0; // Frames: stop this many bytes into the frame after `last`
};

TEST(PieceCutter, CutsAtTheFirstFrameFromWhereTheTitleChanged)
{
    const struct {
        const char* name;
        std::vector<Step> steps;
        const char* log;
    } cases[] = {
        {"the first title names the piece under way",
         {{Step::Frames, 1, 2}, {Step::Title, 0, 0, u"A"_s}, {Step::Frames, 3, 3}, {Step::Finish}},
         "B W1 W2 T:A W3 E-"},
        {"a repeated title is no change",
         {{Step::Title, 0, 0, u"A"_s},
          {Step::Frames, 1, 1},
          {Step::Title, 0, 0, u"A"_s},
          {Step::Frames, 2, 2},
          {Step::Finish}},
         "B T:A W1 W2 E-"},
        {"a change between frames cuts there; the song between two changes is complete",
         {{Step::Title, 0, 0, u"A"_s},
          {Step::Frames, 1, 2},
          {Step::Title, 0, 0, u"B"_s},
          {Step::Frames, 3, 4},
          {Step::Title, 0, 0, u"C"_s},
          {Step::Frames, 5, 5},
          {Step::Finish}},
         "B T:A W1 W2 E- B T:B W3 W4 E+ B T:C W5 E-"},
        {"a change inside a frame leaves that frame to the song before",
         {{Step::Title, 0, 0, u"A"_s},
          {Step::Frames, 1, 2, {}, 100},
          {Step::Title, 0, 0, u"B"_s},
          {Step::Frames, 4, 4},
          {Step::Finish}},
         "B T:A W1 W2 W3 E- B T:B W4 E-"},
        {"two changes before the next frame: the last one names the song",
         {{Step::Title, 0, 0, u"A"_s},
          {Step::Frames, 1, 2},
          {Step::Title, 0, 0, u"B"_s},
          {Step::Title, 0, 0, u"C"_s},
          {Step::Frames, 3, 4},
          {Step::Finish}},
         "B T:A W1 W2 E- B T:C W3 W4 E-"},
        {"a drop ends the piece incomplete and the next connection starts afresh",
         {{Step::Title, 0, 0, u"A"_s},
          {Step::Frames, 1, 2},
          {Step::Title, 0, 0, u"B"_s},
          {Step::Frames, 3, 4},
          {Step::Drop},
          {Step::Frames, 10, 11},
          {Step::Title, 0, 0, u"B"_s},
          {Step::Frames, 12, 12},
          {Step::Title, 0, 0, u"C"_s},
          {Step::Frames, 13, 14},
          {Step::Finish}},
         "B T:A W1 W2 E- B T:B W3 W4 E- B W10 W11 T:B W12 E- B T:C W13 W14 E-"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SinkLog sink;
        PieceCutter cutter(StreamKind::Mp3, sink);
        QByteArray held; // the part of a frame kept back by offsetInFrame
        for (const Step& step : c.steps) {
            switch (step.kind) {
            case Step::Frames: {
                QByteArray bytes = held;
                held.clear();
                for (int n = step.first; n <= step.last; ++n) {
                    bytes += mp3Frame(n);
                }
                if (step.offsetInFrame > 0) {
                    const QByteArray next = mp3Frame(step.last + 1);
                    bytes += next.first(step.offsetInFrame);
                    held = next.sliced(step.offsetInFrame);
                }
                cutter.audio(bytes);
                break;
            }
            case Step::Title:
                cutter.streamTitle(step.title);
                break;
            case Step::Drop:
                cutter.connectionLost();
                break;
            case Step::Finish:
                // A last frame proves the one before it; it is not itself written.
                cutter.audio(mp3Frame(99).first(4));
                cutter.finish();
                break;
            }
        }
        EXPECT_EQ(sink.log(), QString::fromUtf8(c.log));
    }
}

// A file begun at a title change in the middle of an Ogg stream starts with the stream's
// header pages; a new logical stream (a chained song) is a change of song by itself.
TEST(PieceCutter, StartsEveryOggPieceWithTheHeaderPages)
{
    const QByteArray song = fixture("tone.ogg");
    OggPageSplitter probe;
    const std::vector<AudioUnit> pages = probe.feed(song);
    qsizetype headerPages = 0;
    while (pages[headerPages].header) {
        ++headerPages;
    }
    ASSERT_GE(pages.size(), static_cast<size_t>(headerPages + 3));

    class OggSink final : public PieceSink {
    public:
        void beginPiece() override { pieces.emplace_back(); }
        void writePiece(QByteArrayView bytes, bool header) override
        {
            pieces.back().bytes += bytes;
            pieces.back().headers += header ? 1 : 0;
        }
        void titlePiece(const QString& title) override { pieces.back().title = title; }
        void endPiece(bool complete) override { pieces.back().complete = complete; }
        struct Piece {
            QByteArray bytes;
            int headers = 0;
            QString title;
            bool complete = false;
        };
        std::vector<Piece> pieces;
    } sink;

    PieceCutter cutter(StreamKind::OggVorbis, sink);
    QByteArray headers;
    for (qsizetype i = 0; i < headerPages; ++i) {
        headers += pages[i].bytes;
    }
    cutter.audio(headers + pages[headerPages].bytes);
    cutter.streamTitle(u"A"_s);
    cutter.streamTitle(u"B"_s);
    cutter.audio(pages[headerPages + 1].bytes);
    cutter.streamTitle(u"C"_s);
    // The same file again: a chained song, its own headers, named by its comments (none here).
    cutter.audio(pages[headerPages + 2].bytes + song);
    cutter.finish();

    ASSERT_EQ(sink.pieces.size(), 4u);
    EXPECT_EQ(sink.pieces[0].title, u"A"_s);
    EXPECT_FALSE(sink.pieces[0].complete);
    EXPECT_EQ(sink.pieces[1].title, u"B"_s);
    EXPECT_TRUE(sink.pieces[1].complete);
    EXPECT_EQ(sink.pieces[1].bytes, headers + pages[headerPages + 1].bytes);
    EXPECT_EQ(sink.pieces[2].title, u"C"_s);
    EXPECT_TRUE(sink.pieces[2].complete); // ended by the chain's next song
    EXPECT_EQ(sink.pieces[2].bytes, headers + pages[headerPages + 2].bytes);
    EXPECT_TRUE(sink.pieces[3].bytes.startsWith(headers));
    EXPECT_FALSE(sink.pieces[3].complete);
}

} // namespace
} // namespace orvo::recording
