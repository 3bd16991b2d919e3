// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/file_names.h"
#include "recording/icy_reader.h"
#include "recording/stream_kind.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::recording {
namespace {

// Checks the functions that tell what a stream is, take an address out of a playlist, read a title
// block and turn station and title into a file name. They are called directly on tables of input
// and expected result, with no file or network involved. The kind found for a stream gives the
// extension; fileStem() cleans station and title into a stem, and fileName() joins stem, number
// and extension within a byte limit. kStart is the time used where a title is missing.
const QDateTime kStart(QDate(2026, 12, 16), QTime(21, 5, 9));

// The bytes win over the declared type when they can be recognised; with no bytes at all the type
// decides, whatever its case and with its parameters ignored. "AUDIO/AAC; charset=x" is therefore
// Aac.
TEST(StreamKinds, AreToldByTheirFirstBytesElseByTheirType)
{
    // The frame length follows from the header: 72 * 64000 / 22050 is 208.98, cut to 208, so 4
    // header bytes and 204 zeros. Two frames in a row put a second header exactly where the first
    // one ends.
    const QByteArray mp3Frame =
        QByteArray("\xFF\xF3\x80\xC4", 4) + QByteArray(204, '\0'); // 64 kbit/s, 22.05 kHz: 208 bytes
    // The header carries its own frame length in 13 bits spread over three bytes: 5 << 3 from the
    // fifth byte and 0x7F >> 5 = 3 from the sixth make 43, that is 7 header bytes and 36 zeros.
    const QByteArray adtsFrame = QByteArray("\xFF\xF1\x5C\x40\x05\x7F\xFC", 7) + QByteArray(36, '\0'); // 43 bytes
    // The lengths are given because a plain literal would end at its first zero byte. 6 and 20
    // bytes lead up to the segment count at offset 26; one segment length follows, so the codec's
    // own mark starts at offset 28.
    const QByteArray vorbisPage =
        QByteArray("OggS\0\x02", 6) + QByteArray(20, '\0') + QByteArray("\x01\x1E\x01vorbis", 9);
    const QByteArray opusPage = QByteArray("OggS\0\x02", 6) + QByteArray(20, '\0') + QByteArray("\x01\x13OpusHead", 10);
    // Kinds that are not saved as audio, namely Playlist, Hls and Unknown, have an empty
    // extension. In the FLAC row the literal is split because the F would otherwise be read as
    // another hex digit of \x7F.
    const struct {
        const char* type;
        QByteArray head;
        StreamKind kind;
        const char* extension;
    } cases[] = {
        {"audio/mpeg", mp3Frame + mp3Frame, StreamKind::Mp3, ".mp3"},
        {"application/octet-stream", mp3Frame + mp3Frame, StreamKind::Mp3, ".mp3"},
        {"audio/mpeg", "ID3\x04", StreamKind::Mp3, ".mp3"},
        // Sent with a wrong type, the frames still say what they are.
        {"audio/mpeg", adtsFrame + adtsFrame, StreamKind::Aac, ".aac"},
        {"audio/aacp", {}, StreamKind::Aac, ".aac"},
        {"AUDIO/AAC; charset=x", {}, StreamKind::Aac, ".aac"},
        {"application/ogg", vorbisPage, StreamKind::OggVorbis, ".ogg"},
        {"audio/ogg", opusPage, StreamKind::OggOpus, ".opus"},
        {"audio/ogg",
         QByteArray("OggS\0\x02", 6) + QByteArray(21, '\0') +
             "\x7F"
             "FLAC",
         StreamKind::OggOther, ".oga"},
        // An Ogg type over bytes that are not Ogg is not written as Ogg.
        {"audio/ogg", "garbage that is no page", StreamKind::Unknown, ""},
        {"audio/x-scpls", "[playlist]\nFile1=http://a/b\n", StreamKind::Playlist, ""},
        {"text/plain", "#EXTM3U\n#EXTINF:-1,x\nhttp://a/b\n", StreamKind::Playlist, ""},
        {"audio/mpegurl", "#EXTM3U\n#EXT-X-TARGETDURATION:6\nseg1.ts\n", StreamKind::Hls, ""},
        {"application/vnd.apple.mpegurl", {}, StreamKind::Hls, ""},
        {"text/html", "<html>", StreamKind::Unknown, ""},
        // One sync word is chance, not a stream.
        {"", QByteArray("\xFF\xF3\x80\xC4", 4) + QByteArray(300, 'x'), StreamKind::Unknown, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const StreamKind kind = detectStreamKind(QString::fromLatin1(c.type), c.head);
        EXPECT_EQ(kind, c.kind);
        EXPECT_EQ(fileExtension(kind), QString::fromLatin1(c.extension));
    }
}

TEST(StreamKinds, APlaylistLeadsToItsFirstHttpEntry)
{
    // Entries count when they are http or https; other schemes are passed over, so the list with
    // an mms address gives its second entry. A list with no usable entry gives an empty string.
    // Line ends may be LF or CRLF.
    const std::pair<QByteArray, QString> cases[] = {
        {"[playlist]\nNumberOfEntries=2\nFile1=http://127.0.0.1:8000/a.mp3\nFile2=http://b/\n",
         u"http://127.0.0.1:8000/a.mp3"_s},
        {"#EXTM3U\r\n#EXTINF:-1,Name\r\nhttps://radio.example/live\r\nhttp://second/\r\n",
         u"https://radio.example/live"_s},
        {"#EXTM3U\nmms://old.example/x\nhttp://ok.example/y\n", u"http://ok.example/y"_s},
        {"#EXTM3U\nfile:///etc/passwd\n", QString()},
        {"", QString()},
    };
    for (const auto& [body, entry] : cases) {
        SCOPED_TRACE(body.toStdString());
        EXPECT_EQ(firstPlaylistEntry(body), entry);
    }
}

TEST(IcyTitles, AreReadAsPlainTextWhateverTheBlockHolds)
{
    // A quote inside the title does not end it, as in "It's here"; the quote before the semicolon
    // does. Control characters are dropped and not replaced: the escape sequence loses its first
    // byte and leaves "[31m" as text. Markup stays as it came.
    const std::pair<QByteArray, std::optional<QString>> cases[] = {
        {"StreamTitle='Artist - Song';\0\0\0", u"Artist - Song"_s},
        {"StreamTitle='It's here';StreamUrl='http://x';", u"It's here"_s},
        {"StreamTitle='';", QString()},
        {"StreamTitle='caf\xE9';", u"café"_s}, // Latin-1 where it is not UTF-8
        {"StreamTitle='\xE4\xB8\x89';", u"三"_s},
        {"StreamTitle='a\x01\x1B[31mb\nc';", u"a[31mbc"_s},
        {"StreamTitle='<b>bold</b>';", u"<b>bold</b>"_s},
        {"StreamUrl='x';", std::nullopt},
    };
    for (const auto& [block, title] : cases) {
        SCOPED_TRACE(block.toStdString());
        // An empty title and no title differ: StreamTitle='' gives an empty string, a block
        // without StreamTitle gives nullopt.
        EXPECT_EQ(icyStreamTitle(block), title);
    }
}

TEST(FileNames, AreSafeOnEveryFileSystem)
{
    // Separators and reserved characters become underscores, while control characters and marks of
    // writing direction disappear. Dots go at the start and end of the stem only, so
    // "../../etc/passwd" after a station keeps its dots as ".._.._etc_passwd", but "..hidden"
    // without a station becomes "hidden". A stem with nothing left becomes "_", and a blank title
    // is replaced by the time.
    const struct {
        QString station;
        QString title;
        QString stem;
    } cases[] = {
        {u"Radio One"_s, u"Artist - Song"_s, u"Radio One - Artist - Song"_s},
        {u"Radio One"_s, QString(), u"Radio One - 2026-12-16 21-05-09"_s},
        {u"Radio One"_s, u"  \t "_s, u"Radio One - 2026-12-16 21-05-09"_s},
        {u"AC/DC FM"_s, u"../../etc/passwd"_s, u"AC_DC FM - .._.._etc_passwd"_s},
        {QString(), u"..hidden"_s, u"hidden"_s},
        {QString(), u". ."_s, u"_"_s},
        {u"R"_s, u"a\u0001b\u007F\u0085c\nd\u2028e"_s, u"R - abcde"_s},
        {u"R"_s, u"what? \"this\" <is> a:b|c*d\\e"_s, u"R - what_ _this_ _is_ a_b_c_d_e"_s},
        {u"R"_s, u"trailing dots..."_s, u"R - trailing dots"_s},
        {u"电台"_s, u"歌手 - 歌"_s, u"电台 - 歌手 - 歌"_s},
        {u"R\u202E"_s, u"Song\u202E3pm.exe\u2066\u2069\u200E\u200F\u061C"_s, u"R - Song3pm.exe"_s},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        EXPECT_EQ(fileStem(c.station, c.title, kStart), c.stem);
    }
}

TEST(FileNames, StayWithinTwoHundredBytesOnACharacterBoundary)
{
    // The number and the extension are paid for out of the 200 bytes: " (12).opus" takes 10, which
    // leaves 190 for the stem. Number 1 is not written. The row with the notes starts as 100 lone
    // high surrogates, each then replaced by a whole pair, 400 bytes in UTF-8.
    const struct {
        QString stem;
        int number;
        QString extension;
        QString expected; // empty: only the limits are checked
    } cases[] = {
        {u"short"_s, 1, u".mp3"_s, u"short.mp3"_s},
        {u"short"_s, 3, u".mp3"_s, u"short (3).mp3"_s},
        {QString(1000, u'x'), 1, u".aac"_s, QString(196, u'x') + u".aac"_s},
        {QString(1000, u'x'), 12, u".opus"_s, QString(190, u'x') + u" (12).opus"_s},
        // Three bytes each: 65 fit beside ".ogg" (195 + 4), the 66th would not.
        {QString(300, u'歌'), 1, u".ogg"_s, QString(65, u'歌') + u".ogg"_s},
        // Four bytes each, a surrogate pair in UTF-16: never split.
        {QString(100, QChar(0xD83C)).replace(QString(QChar(0xD83C)), u"🎵"_s), 1, u".mp3"_s, QString()},
        // A cut that leaves a trailing dot or space drops it.
        {QString(195, u'a') + u"  .bbb"_s, 1, u".mp3"_s, QString(195, u'a') + u".mp3"_s},
    };
    for (const auto& c : cases) {
        const QString name = fileName(c.stem, c.number, c.extension);
        SCOPED_TRACE(name.toStdString());
        // The limit counts bytes in UTF-8, not characters, because that is how such names are
        // stored.
        EXPECT_LE(name.toUtf8().size(), kMaxFileNameBytes);
        // The stem gives way, the extension does not.
        EXPECT_TRUE(name.endsWith(c.extension));
        EXPECT_FALSE(name.contains(QChar::ReplacementCharacter));
        EXPECT_EQ(QString::fromUtf8(name.toUtf8()), name); // no broken surrogate
        if (!c.expected.isEmpty()) {
            EXPECT_EQ(name, c.expected);
        }
    }
}

TEST(FileNames, ArtistAndTitleSplitAtTheFirstDash)
{
    // The separator is a dash with a space on both sides, so "Hyphen-ated" stays whole. Later
    // dashes belong to the title: "A - B - C" is "A" and "B - C". Without a separator the whole
    // text is the title and the artist is empty.
    const struct {
        QString streamTitle;
        QString artist;
        QString title;
    } cases[] = {
        {u"Artist - Song"_s, u"Artist"_s, u"Song"_s},
        {u"A - B - C"_s, u"A"_s, u"B - C"_s},
        {u"Just a title"_s, QString(), u"Just a title"_s},
        {u"Hyphen-ated - x"_s, u"Hyphen-ated"_s, u"x"_s},
    };
    for (const auto& c : cases) {
        const ArtistAndTitle parts = splitArtistAndTitle(c.streamTitle);
        EXPECT_EQ(parts.artist, c.artist);
        EXPECT_EQ(parts.title, c.title);
    }
}

} // namespace
} // namespace orvo::recording
