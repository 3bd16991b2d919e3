// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/charsets.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <unordered_map>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document::detail {

namespace {

// Converts text between UTF-8, the form used inside, and the charsets a document may be stored in.
// Decoding goes through decodeAs() or decodeUtf32(), whose decoders feed a TextBuilder that notes
// whether anything was lost. Encoding goes through encodeAs(), which writes a numeric character
// reference for what the charset cannot hold; canHold() answers that question for one character.
// The Chinese charsets share lookup tables filled from iconv on first use and only read
// afterwards, with a further filter for the strict sets GBK and GB2312. utf8Sequence() and
// appendUtf8() are the UTF-8 primitives beneath it all.
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kMaxCodePoint = 0x10FFFF;

bool isSurrogate(char32_t cp)
{
    return cp >= 0xD800 && cp <= 0xDFFF;
}

// Plain char may be signed: without the cast, byte 0xD0 could read as -48 and fail every range
// test on lead and trail bytes.
unsigned char byteAt(std::string_view bytes, size_t i)
{
    return static_cast<unsigned char>(bytes[i]);
}

// Collects decoded characters; a byte that does not decode becomes U+FFFD, and NUL, which no XML
// file may hold, is left out; both mark the text as incomplete. Left out rather than replaced, a
// run of NUL bytes, which is what a crash leaves of a file on some file systems, reads as the
// empty file it then is.
class TextBuilder final {
public:
    // Half as much again as the input, because a two-byte Chinese code usually becomes three bytes
    // of UTF-8.
    explicit TextBuilder(size_t sizeHint) { m_text.utf8.reserve(sizeHint + sizeHint / 2); }

    void add(char32_t cp)
    {
        if (cp == 0) {
            m_text.complete = false;
            return;
        }
        appendUtf8(cp, m_text.utf8);
    }
    void refuse()
    {
        appendUtf8(kReplacement, m_text.utf8);
        m_text.complete = false;
    }
    // Moves the text out, so the builder is finished after this call.
    DecodedText take() { return std::move(m_text); }

private:
    DecodedText m_text;
};

// ---- Single-byte code pages ----

// Windows-1252 0x80..0x9F as the WHATWG Encoding Standard reads them: the five bytes Windows
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the C1 controls of the same value,
// so that every byte has a character and comes back.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes outside 0x80 to 0x9F are their own code points: 0xE9 gives U+00E9, while 0x80 goes through
// the table and gives U+20AC.
char32_t windows1252Char(unsigned char byte)
{
    return byte >= 0x80 && byte < 0xA0 ? kWindows1252High[byte - 0x80] : byte;
}

// The reverse of windows1252Char(), or -1 when no byte stands for `cp`. U+20AC is found at index 0
// and gives 0x80; U+0081 gives 0x81, but U+0080 is not in the table and gives -1.
int windows1252Byte(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) {
        return static_cast<int>(cp);
    }
    for (size_t i = 0; i < kWindows1252High.size(); ++i) {
        if (kWindows1252High[i] == cp) {
            return static_cast<int>(0x80 + i);
        }
    }
    return -1;
}

// ---- Double-byte code pages, read from the C library's converters ----

// Codes are their bytes packed big-endian: 0xD0C2 for D0 C2, 0x81308130 for 81 30 81 30.
using PackedCode = std::uint32_t;

// The length follows from the value alone, which works because the multi-byte codes here start
// with a byte of 0x81 or more, never zero. The "no code" value 0 counts as length 1.
size_t packedLength(PackedCode code)
{
    return code > 0xFFFFFF ? 4 : code > 0xFFFF ? 3 : code > 0xFF ? 2 : 1;
}

void appendPacked(PackedCode code, std::string& out)
{
    // Runs from the highest byte down: 0xD0C2 has length 2, so the shift by 8 writes D0 and the
    // shift by 0 writes C2.
    for (size_t i = packedLength(code); i-- > 0;) {
        out += static_cast<char>((code >> (8 * i)) & 0xFF);
    }
}

// One conversion descriptor of the C library, used one character at a time.
class Iconv final {
public:
    Iconv(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Iconv()
    {
        if (valid()) {
            iconv_close(m_cd);
        }
    }
    Iconv(const Iconv&) = delete;
    Iconv& operator=(const Iconv&) = delete;

    // iconv_open reports failure as -1 cast to the descriptor type, not as null. convert() does
    // not test this, so whoever makes the object must.
    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }

    // All of `input` converted, or nothing when any of it does not convert.
    std::string convert(std::string_view input)
    {
        // Puts the descriptor back in its initial state, so that a conversion that failed halfway
        // leaves nothing behind for the next one.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        char* in = const_cast<char*>(input.data()); // iconv takes `char**` but does not write through it
        size_t inLeft = input.size();
        // Enough for the single characters passed in here; output that does not fit makes iconv
        // fail, and the result is then empty.
        char buffer[32];
        char* out = buffer;
        size_t room = sizeof buffer;
        // The second call has no input and writes out whatever the converter still holds back. A
        // positive return value only counts inexact conversions and passes here; the round trip in
        // DoubleByteTable is what rejects those.
        if (iconv(m_cd, &in, &inLeft, &out, &room) == static_cast<size_t>(-1) || inLeft != 0 ||
            iconv(m_cd, nullptr, nullptr, &out, &room) == static_cast<size_t>(-1)) {
            return {};
        }
        return std::string(buffer, static_cast<size_t>(out - buffer));
    }

private:
    iconv_t m_cd;
};

// GB18030's four-byte codes, counted from 81 30 81 30: those below kGbFourByteBmpEnd hold the
// rest of the Basic Multilingual Plane, those from kGbSupplementaryStart the planes above it in
// order.
constexpr std::uint32_t kGbFourByteBmpEnd = 39420;
constexpr std::uint32_t kGbSupplementaryStart = 189000;

// Writes `index` as a number with mixed digits: ten values for the last byte, 126 for the third,
// ten for the second and the rest in the first. Index 189000 leaves 0 for the last byte, 0 for the
// third and 150 for the first two, which split into 15 and 0, so the code is 90 30 81 30.
// gbFourByte() does the reverse.
PackedCode gbFourByteCode(std::uint32_t index)
{
    const auto b4 = 0x30 + index % 10;
    index /= 10;
    const auto b3 = 0x81 + index % 126;
    index /= 126;
    const auto b2 = 0x30 + index % 10;
    const auto b1 = 0x81 + index / 10;
    return (b1 << 24) | (b2 << 16) | (b3 << 8) | b4;
}

// A double-byte code page as the C library converts it, keeping only the codes that come back
// as themselves. Built once per run; GB18030 takes a few milliseconds.
class DoubleByteTable final {
public:
    static const DoubleByteTable& gb18030()
    {
        static const DoubleByteTable table(Layout::Gb18030);
        return table;
    }
    static const DoubleByteTable& big5()
    {
        static const DoubleByteTable table(Layout::Big5);
        return table;
    }

    DecodedText decode(std::string_view bytes) const
    {
        TextBuilder text(bytes.size());
        size_t i = 0;
        while (i < bytes.size()) {
            // For D0 3C the second byte is no trail byte, so D0 becomes U+FFFD and the next round
            // reads 3C as "<".
            const size_t length = decodeOne(bytes.substr(i), text);
            // A code that does not decode costs one byte only, so that markup after a stray
            // lead byte is still read as markup.
            i += length == 0 ? 1 : length;
        }
        return text.take();
    }

    // 0 when the code page cannot hold `cp`.
    PackedCode encode(char32_t cp) const
    {
        if (cp < 0x80) {
            return cp;
        }
        if (cp <= 0xFFFF) {
            // Indexed by code point; an entry still 0 means that no code came back as itself,
            // which is also how surrogates stay without one.
            return m_bmpCodes[cp];
        }
        // Looked up before the arithmetic below, so that a character above U+FFFF with a code in
        // the table is written with that code.
        if (const auto it = m_supplementaryCodes.find(cp); it != m_supplementaryCodes.end()) {
            return it->second;
        }
        if (m_layout == Layout::Gb18030 && cp <= kMaxCodePoint) {
            // The planes above the first lie in code point order, so no table is needed: U+10000
            // is index 189000, which gives 90 30 81 30.
            return gbFourByteCode(kGbSupplementaryStart + (cp - 0x10000));
        }
        return 0;
    }

private:
    enum class Layout { Gb18030, Big5 };

    static constexpr unsigned kLeadFirst = 0x81;
    static constexpr unsigned kLeadLast = 0xFE;
    static constexpr unsigned kTrailFirst = 0x40;
    // Covers trail bytes 0x40 to 0xFE, 191 slots for each lead byte. Slots for values that
    // isTrail() refuses are never filled.
    static constexpr unsigned kTrailCount = 0xFF - kTrailFirst;

    explicit DoubleByteTable(Layout layout)
        : m_layout(layout), m_twoByte((kLeadLast - kLeadFirst + 1) * kTrailCount, 0),
          m_fourByte(layout == Layout::Gb18030 ? kGbFourByteBmpEnd : 0, 0), m_bmpCodes(0x10000, 0)
    {
        const char* name = layout == Layout::Gb18030 ? "GB18030" : "CP950";
        Iconv toUnicode("UTF-32LE", name);
        Iconv fromUnicode(name, "UTF-32LE");
        if (!toUnicode.valid() || !fromUnicode.valid()) {
            return; // without the converters only ASCII reads; other bytes count as not decoded
        }
        // Gives the character of `code`, or 0 unless it converts to exactly one character beyond
        // ASCII and that character converts back to the same bytes. When two codes read as one
        // character, only the code the converter writes survives, so decoding and encoding stay
        // exact opposites.
        const auto roundTrip = [&](PackedCode code) -> char32_t {
            std::string bytes;
            appendPacked(code, bytes);
            const std::string unicode = toUnicode.convert(bytes);
            // One UTF-32 character is four bytes. An empty result means the code did not convert,
            // and a longer one that it stands for several characters, which a slot cannot hold.
            if (unicode.size() != 4) {
                return 0;
            }
            const char32_t cp = static_cast<unsigned char>(unicode[0]) | (static_cast<unsigned char>(unicode[1]) << 8) |
                                (static_cast<unsigned char>(unicode[2]) << 16) |
                                (static_cast<char32_t>(static_cast<unsigned char>(unicode[3])) << 24);
            if (cp < 0x80 || cp > kMaxCodePoint || isSurrogate(cp)) {
                return 0;
            }
            // The same character in little-endian order again; the top byte is 0 because `cp` is
            // at most 0x10FFFF.
            const char units[4] = {static_cast<char>(cp & 0xFF), static_cast<char>((cp >> 8) & 0xFF),
                                   static_cast<char>((cp >> 16) & 0xFF), 0};
            return fromUnicode.convert(std::string_view(units, 4)) == bytes ? cp : 0;
        };
        for (unsigned lead = kLeadFirst; lead <= kLeadLast; ++lead) {
            for (unsigned trail = kTrailFirst; trail < 0xFF; ++trail) {
                if (isTrail(trail)) {
                    const PackedCode code = (lead << 8) | trail;
                    remember(code, roundTrip(code), m_twoByte[twoByteIndex(lead, trail)]);
                }
            }
        }
        if (layout == Layout::Gb18030) {
            // Only the part below the supplementary planes is tabulated; gbFourByte() and encode()
            // compute the rest.
            for (std::uint32_t index = 0; index < kGbFourByteBmpEnd; ++index) {
                const PackedCode code = gbFourByteCode(index);
                remember(code, roundTrip(code), m_fourByte[index]);
            }
        } else {
            // Big5 gives 十 and 卅 a second code among the Hangzhou numerals; reading those as
            // the Hangzhou numerals ten and thirty keeps both codes apart.
            addIfFree(0xA2CC, 0x3038);
            addIfFree(0xA2CE, 0x303A);
        }
    }

    // 0x7F is a trail byte in neither layout, and Big5 also leaves out 0x80 to 0xA0. decodeOne()
    // relies on this test before it indexes the table.
    bool isTrail(unsigned byte) const
    {
        if (m_layout == Layout::Big5) {
            return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0xA1 && byte <= 0xFE);
        }
        return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFE);
    }

    // Needs a lead of 0x81 to 0xFE and a trail of 0x40 to 0xFE. For D0 C2 that is 79 * 191 + 130 =
    // 15219.
    static size_t twoByteIndex(unsigned lead, unsigned trail)
    {
        return (lead - kLeadFirst) * kTrailCount + (trail - kTrailFirst);
    }

    // Fills both directions together: `slot` for decoding and the code maps for encoding. A `cp`
    // of 0 leaves both untouched, so the slot keeps meaning "does not decode".
    void remember(PackedCode code, char32_t cp, char32_t& slot)
    {
        if (cp == 0) {
            return;
        }
        slot = cp;
        if (cp <= 0xFFFF) {
            m_bmpCodes[cp] = code;
        } else {
            m_supplementaryCodes[cp] = code;
        }
    }

    void addIfFree(PackedCode code, char32_t cp)
    {
        char32_t& slot = m_twoByte[twoByteIndex(code >> 8, code & 0xFF)];
        // Both the code and the character must be unused, so a pair the converter already maps
        // exactly is never overridden.
        if (slot == 0 && m_bmpCodes[cp] == 0) {
            remember(code, cp, slot);
        }
    }

    // Decodes the character at the start of `bytes` into `text`; 0 when it does not decode.
    size_t decodeOne(std::string_view bytes, TextBuilder& text) const
    {
        // Needs at least one byte, which the loop in decode() ensures.
        const unsigned lead = byteAt(bytes, 0);
        if (lead < 0x80) {
            text.add(lead);
            return 1;
        }
        char32_t cp = 0;
        size_t length = 0;
        // 0x80 and 0xFF are not lead bytes, and a lead byte at the very end has no partner; in
        // both cases `cp` stays 0 and the byte is refused below.
        if (lead >= kLeadFirst && lead <= kLeadLast && bytes.size() >= 2) {
            const unsigned second = byteAt(bytes, 1);
            if (isTrail(second)) {
                cp = m_twoByte[twoByteIndex(lead, second)];
                length = 2;
            } else if (m_layout == Layout::Gb18030 && second >= 0x30 && second <= 0x39 && bytes.size() >= 4) {
                // A second byte that is a digit, 0x30 to 0x39, marks a four-byte code; trail bytes
                // start at 0x40, so the two forms cannot be confused.
                cp = gbFourByte(bytes);
                length = 4;
            }
        }
        if (cp == 0) {
            text.refuse();
            return 0;
        }
        text.add(cp);
        return length;
    }

    // The caller has checked the first two bytes, so only the last two are tested here. The result
    // is 0 when the code stands for no character.
    char32_t gbFourByte(std::string_view bytes) const
    {
        const unsigned b3 = byteAt(bytes, 2);
        const unsigned b4 = byteAt(bytes, 3);
        if (b3 < 0x81 || b3 > 0xFE || b4 < 0x30 || b4 > 0x39) {
            return 0;
        }
        // Undoes gbFourByteCode(): 90 30 81 30 gives ((15 * 10 + 0) * 126 + 0) * 10 + 0 = 189000,
        // which is U+10000.
        const std::uint32_t index =
            (((byteAt(bytes, 0) - 0x81) * 10 + (byteAt(bytes, 1) - 0x30)) * 126 + (b3 - 0x81)) * 10 + (b4 - 0x30);
        if (index < kGbFourByteBmpEnd) {
            return m_fourByte[index];
        }
        // Indexes between the two ranges have no character, and the last valid one is 1237575 for
        // U+10FFFF. The lower bound is tested first because the unsigned subtraction would wrap
        // below it.
        if (index < kGbSupplementaryStart || index - kGbSupplementaryStart > kMaxCodePoint - 0x10000) {
            return 0;
        }
        const char32_t cp = 0x10000 + (index - kGbSupplementaryStart);
        // A character that also has a two-byte code is written with that one.
        return m_supplementaryCodes.contains(cp) ? 0 : cp;
    }

    Layout m_layout;
    // Both decoding tables hold 0 where a code has no character. The four-byte one is indexed by
    // the count from 81 30 81 30 and is empty for Big5.
    std::vector<char32_t> m_twoByte;
    std::vector<char32_t> m_fourByte;
    std::vector<PackedCode> m_bmpCodes;
    std::unordered_map<char32_t, PackedCode> m_supplementaryCodes;
};

// ---- Strict sets inside a double-byte code page ----

// The characters of a strict set (GB2312, GBK) among those of GB18030: the GB18030 two-byte code
// of each must read as the same character in the C library's converter of the strict set.
// Neither has characters outside the Basic Multilingual Plane.
class Repertoire final {
public:
    // The first call builds both sets, and the GB18030 table before them. Any charset other than
    // GB2312 gets the GBK set, so callers ask only for these two.
    static const Repertoire& of(Charset charset)
    {
        static const Repertoire gb2312(DoubleByteTable::gb18030(), "GB2312");
        static const Repertoire gbk(DoubleByteTable::gb18030(), "GBK");
        return charset == Charset::Gb2312 ? gb2312 : gbk;
    }

    bool holds(char32_t cp) const { return cp < 0x80 || (cp <= 0xFFFF && m_held[cp]); }

private:
    Repertoire(const DoubleByteTable& superset, const char* name) : m_held(0x10000, false)
    {
        Iconv toUnicode("UTF-32LE", name);
        if (!toUnicode.valid()) {
            return; // without the converter only ASCII is written as bytes
        }
        for (char32_t cp = 0x80; cp <= 0xFFFF; ++cp) {
            const PackedCode code = superset.encode(cp);
            // Skips characters without a code, whose 0 counts as one byte, and those with a
            // four-byte code, which the strict sets do not have.
            if (packedLength(code) != 2) {
                continue;
            }
            std::string bytes;
            appendPacked(code, bytes);
            const std::string unicode = toUnicode.convert(bytes);
            // Compares the little-endian UTF-32 result with `cp` byte by byte. The size is tested
            // first, since a failed conversion gives an empty string.
            m_held[cp] = unicode.size() == 4 && static_cast<unsigned char>(unicode[0]) == (cp & 0xFF) &&
                         static_cast<unsigned char>(unicode[1]) == (cp >> 8) && unicode[2] == 0 && unicode[3] == 0;
        }
    }

    std::vector<bool> m_held;
};

// ---- Decoders of the Unicode forms ----

DecodedText decodeUtf8(std::string_view bytes)
{
    // Text that is already good is copied in one go. NUL is valid UTF-8, so it is looked for
    // separately; otherwise it would slip past the builder that leaves it out.
    if (isValidUtf8(bytes) && bytes.find('\0') == std::string_view::npos) {
        return {std::string(bytes), true};
    }
    TextBuilder text(bytes.size());
    char32_t cp = 0;
    while (!bytes.empty()) {
        const size_t length = utf8Sequence(bytes, &cp);
        if (length == 0) {
            // Only one byte is given up, so reading resumes as early as possible: E2 82 41 gives
            // U+FFFD twice and then "A".
            text.refuse();
            bytes.remove_prefix(1);
        } else {
            text.add(cp);
            bytes.remove_prefix(length);
        }
    }
    return text.take();
}

// Puts `width` bytes together into one number; the caller ensures that they are there. AC 20 is
// 0x20AC in little-endian order and 0xAC20 in big-endian order.
char32_t unitAt(std::string_view bytes, size_t i, size_t width, bool bigEndian)
{
    char32_t unit = 0;
    for (size_t k = 0; k < width; ++k) {
        const size_t shift = bigEndian ? width - 1 - k : k;
        unit |= static_cast<char32_t>(byteAt(bytes, i + k)) << (8 * shift);
    }
    return unit;
}

DecodedText decodeUtf16(std::string_view bytes, bool bigEndian)
{
    TextBuilder text(bytes.size());
    size_t i = 0;
    while (i + 2 <= bytes.size()) {
        const char32_t unit = unitAt(bytes, i, 2, bigEndian);
        i += 2;
        if (!isSurrogate(unit)) {
            text.add(unit);
        } else if (unit <= 0xDBFF && i + 2 <= bytes.size()) {
            const char32_t low = unitAt(bytes, i, 2, bigEndian);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                // Each half of the pair carries ten bits: D83D and DE00 give 0x10000 + 0xF400 +
                // 0x200 = U+1F600.
                text.add(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
            } else {
                // Only the high surrogate is refused. `i` still points at the unit after it, which
                // the next round reads in its own right.
                text.refuse();
            }
        } else {
            text.refuse();
        }
    }
    // A single byte left over at the end is half a unit.
    if (i < bytes.size()) {
        text.refuse();
    }
    return text.take();
}

void appendUtf16(char32_t cp, bool bigEndian, std::string& out)
{
    const auto unit = [&out, bigEndian](char32_t value) {
        const char high = static_cast<char>(value >> 8);
        const char low = static_cast<char>(value & 0xFF);
        out += bigEndian ? high : low;
        out += bigEndian ? low : high;
    };
    if (cp < 0x10000) {
        unit(cp);
    } else {
        // Ten bits go into each half: U+1F600 less 0x10000 is 0xF600, which gives D83D and DE00,
        // the pair decodeUtf16() joins again.
        unit(0xD800 + ((cp - 0x10000) >> 10));
        unit(0xDC00 + ((cp - 0x10000) & 0x3FF));
    }
}

void appendReference(char32_t cp, std::string& out)
{
    // The longest reference, for U+10FFFF, is ten characters and a terminator. U+20AC is written
    // as &#x20AC; and the count from snprintf leaves out the terminator.
    char reference[16];
    const int written = std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(cp));
    out.append(reference, static_cast<size_t>(written));
}

} // namespace

QString charsetName(Charset charset)
{
    switch (charset) {
    case Charset::Utf8:
        return u"UTF-8"_s;
    case Charset::Utf16Le:
        return u"UTF-16LE"_s;
    case Charset::Utf16Be:
        return u"UTF-16BE"_s;
    case Charset::Gb18030:
        return u"GB18030"_s;
    case Charset::Gbk:
        return u"GBK"_s;
    case Charset::Gb2312:
        return u"GB2312"_s;
    case Charset::Big5:
        return u"Big5"_s;
    case Charset::Latin1:
        return u"ISO-8859-1"_s;
    case Charset::Windows1252:
    // Both variants carry the same name, so the name alone does not tell them apart; they differ
    // in what canHold() accepts.
    case Charset::Windows1252Defined:
        return u"windows-1252"_s;
    case Charset::Ascii:
        return u"US-ASCII"_s;
    }
    return {};
}

DecodedText decodeAs(Charset charset, std::string_view bytes)
{
    switch (charset) {
    case Charset::Utf8:
        return decodeUtf8(bytes);
    case Charset::Utf16Le:
    case Charset::Utf16Be:
        return decodeUtf16(bytes, charset == Charset::Utf16Be);
    case Charset::Gb18030:
    case Charset::Gbk:
    case Charset::Gb2312:
        // GBK and GB2312 are read with the whole GB18030 table, so characters beyond the named set
        // still decode. The strict sets matter only for writing.
        return DoubleByteTable::gb18030().decode(bytes);
    case Charset::Big5:
        return DoubleByteTable::big5().decode(bytes);
    case Charset::Latin1:
    case Charset::Windows1252:
    case Charset::Windows1252Defined:
    case Charset::Ascii:
        // The single-byte charsets share the loop below.
        break;
    }
    TextBuilder text(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
        const unsigned char byte = byteAt(bytes, i);
        if (charset == Charset::Ascii && byte >= 0x80) {
            text.refuse();
        } else {
            // ASCII bytes also pass through windows1252Char(), which leaves values below 0x80
            // unchanged.
            text.add(charset == Charset::Latin1 ? byte : windows1252Char(byte));
        }
    }
    return text.take();
}

DecodedText decodeUtf32(std::string_view bytes, bool bigEndian)
{
    // With the builder's extra half this reserves three bytes for each four-byte unit; a longer
    // result just grows the string.
    TextBuilder text(bytes.size() / 2);
    size_t i = 0;
    for (; i + 4 <= bytes.size(); i += 4) {
        const char32_t cp = unitAt(bytes, i, 4, bigEndian);
        if (cp > kMaxCodePoint || isSurrogate(cp)) {
            text.refuse();
        } else {
            text.add(cp);
        }
    }
    if (i < bytes.size()) {
        text.refuse();
    }
    return text.take();
}

bool canHold(Charset charset, char32_t cp)
{
    switch (charset) {
    case Charset::Utf8:
    case Charset::Utf16Le:
    case Charset::Utf16Be:
        return cp <= kMaxCodePoint && !isSurrogate(cp);
    case Charset::Gb18030:
        return DoubleByteTable::gb18030().encode(cp) != 0;
    case Charset::Big5:
        return DoubleByteTable::big5().encode(cp) != 0;
    case Charset::Gbk:
    case Charset::Gb2312:
        // Narrower than the GB18030 case: having a code in the shared table is not enough, the
        // strict set must read that code as the same character.
        return Repertoire::of(charset).holds(cp);
    case Charset::Latin1:
        return cp <= 0xFF;
    case Charset::Windows1252:
        return windows1252Byte(cp) >= 0;
    // U+20AC passes, although its byte is 0x80, because the second test looks at the code point;
    // U+0081 has a byte but is turned down.
    case Charset::Windows1252Defined:
        // The only code points 0x80 to 0x9F the code page holds are the undefined bytes' controls.
        return windows1252Byte(cp) >= 0 && (cp < 0x80 || cp >= 0xA0);
    case Charset::Ascii:
        return cp < 0x80;
    }
    return false;
}

std::string encodeAs(Charset charset, std::string_view utf8)
{
    if (charset == Charset::Utf8) {
        return std::string(utf8);
    }
    const bool gb = charset == Charset::Gb18030 || charset == Charset::Gbk || charset == Charset::Gb2312;
    // Null for the charsets without a table; the switch below uses it only in the cases for which
    // it is set.
    const DoubleByteTable* table = gb                         ? &DoubleByteTable::gb18030()
                                   : charset == Charset::Big5 ? &DoubleByteTable::big5()
                                                              : nullptr;
    const Repertoire* strict =
        charset == Charset::Gbk || charset == Charset::Gb2312 ? &Repertoire::of(charset) : nullptr;
    std::string out;
    // UTF-16 takes at most twice the bytes of UTF-8, as ASCII does. In the other charsets
    // references can make the text longer than reserved.
    out.reserve(charset == Charset::Utf16Le || charset == Charset::Utf16Be ? utf8.size() * 2 : utf8.size());
    char32_t cp = 0;
    while (!utf8.empty()) {
        size_t length = utf8Sequence(utf8, &cp);
        if (length == 0) {
            // Not text at all; the document never holds such bytes, but U+FFFD is the honest
            // stand-in should one slip through.
            cp = kReplacement;
            length = 1;
        }
        utf8.remove_prefix(length);
        // A case that has written the character goes on with `continue`; one that cannot hold it
        // leaves the switch with `break` and reaches the reference at the end of the loop.
        switch (charset) {
        case Charset::Utf16Le:
        case Charset::Utf16Be:
            appendUtf16(cp, charset == Charset::Utf16Be, out);
            continue;
        case Charset::Gb18030:
        case Charset::Gbk:
        case Charset::Gb2312:
        case Charset::Big5:
            if (const PackedCode code = table->encode(cp); code != 0 && (strict == nullptr || strict->holds(cp))) {
                appendPacked(code, out);
                continue;
            }
            break;
        case Charset::Latin1:
            if (cp <= 0xFF) {
                out += static_cast<char>(cp);
                continue;
            }
            break;
        case Charset::Windows1252:
        case Charset::Windows1252Defined:
            // The byte value alone does not settle it: canHold() adds the stricter rule of the
            // Windows1252Defined variant.
            if (const int byte = windows1252Byte(cp); byte >= 0 && canHold(charset, cp)) {
                out += static_cast<char>(byte);
                continue;
            }
            break;
        case Charset::Ascii:
            if (cp < 0x80) {
                out += static_cast<char>(cp);
                continue;
            }
            break;
        case Charset::Utf8:
            break;
        }
        appendReference(cp, out);
    }
    return out;
}

// The result stays UTF-8; only characters that `charset` cannot hold turn into references. For
// Latin-1, "é€" becomes "é&#x20AC;". The Unicode forms need no such pass.
std::string referencingUnheld(Charset charset, std::string_view utf8)
{
    if (charset == Charset::Utf8 || charset == Charset::Utf16Le || charset == Charset::Utf16Be) {
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size());
    char32_t cp = 0;
    while (!utf8.empty()) {
        // An undecodable byte counts as length 1 and is copied as it is. `cp` then still has its
        // earlier value, which is why the test below asks for a length above 1 before using it.
        const size_t length = std::max<size_t>(utf8Sequence(utf8, &cp), 1);
        if (static_cast<unsigned char>(utf8.front()) >= 0x80 && length > 1 && !canHold(charset, cp)) {
            appendReference(cp, out);
        } else {
            out.append(utf8.substr(0, length));
        }
        utf8.remove_prefix(length);
    }
    return out;
}

// Gives the length of the character at the start of `text`, or 0 when the text is empty or starts
// with no well-formed character. `codePoint` is written only on success, and callers that get 0
// must step on by themselves or they would loop forever.
size_t utf8Sequence(std::string_view text, char32_t* codePoint)
{
    if (text.empty()) {
        return 0;
    }
    const unsigned char lead = byteAt(text, 0);
    size_t length = 0;
    char32_t cp = 0;
    // The smallest code point that needs this length. It turns down overlong forms: C0 AF would
    // give 0x2F, which is below 0x80.
    char32_t minimum = 0;
    if (lead < 0x80) {
        *codePoint = lead;
        return 1;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
        minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
        minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
        minimum = 0x10000;
    } else {
        // Continuation bytes, 0x80 to 0xBF, and values from 0xF8 up cannot start a character.
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byteAt(text, i) & 0xC0) != 0x80) {
            return 0;
        }
        // Each continuation byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (byteAt(text, i) & 0x3F);
    }
    if (cp < minimum || cp > kMaxCodePoint || isSurrogate(cp)) {
        return 0;
    }
    *codePoint = cp;
    return length;
}

// Empty text is valid, and so is NUL, which decodeUtf8() therefore checks for itself.
bool isValidUtf8(std::string_view text)
{
    char32_t cp = 0;
    while (!text.empty()) {
        // Plain ASCII runs are the bulk of our files.
        if (byteAt(text, 0) < 0x80) {
            text.remove_prefix(1);
            continue;
        }
        const size_t length = utf8Sequence(text, &cp);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

// The reverse of utf8Sequence(): U+20AC becomes E2 82 AC. It does no checking, so callers must
// pass a code point up to 0x10FFFF that is not a surrogate.
void appendUtf8(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace orvo::document::detail
