// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/charsets.h"

#include <gtest/gtest.h>

#include <string>

namespace orvo::document::detail {
namespace {

// Decodes `code` alone; where it reads as a character, that character must encode back to
// `code`, or an unedited file holding it would change on saving.
void expectRoundTrip(Charset charset, const std::string& code, int* failures)
{
    // An incomplete result is skipped, so the loops below can pass byte runs that are no code at
    // all without sorting them out first.
    const DecodedText text = decodeAs(charset, code);
    // The count goes up only on a mismatch and goes on past five, but only the first five are
    // reported. The caller starts it at 0 for each charset, so one broken table cannot flood the
    // log or hide the next one.
    if (text.complete && encodeAs(charset, text.utf8) != code && ++*failures <= 5) {
        std::string hex;
        for (const unsigned char byte : code) {
            hex += "0123456789ABCDEF"[byte >> 4];
            hex += "0123456789ABCDEF"[byte & 15];
        }
        ADD_FAILURE() << "code " << hex << " of " << charsetName(charset).toStdString() << " does not come back";
    }
}

// Keeps zero bytes, which the UTF-16 cases need and a string made from a plain literal would stop
// at. Values must stay below 0x100, as the cast drops higher bits.
std::string bytes(std::initializer_list<unsigned> values)
{
    std::string out;
    for (const unsigned value : values) {
        out += static_cast<char>(value);
    }
    return out;
}

TEST(Charsets, EveryCodeReadIsWrittenBackAsTheSameBytes)
{
    for (const Charset charset :
         {Charset::Gb18030, Charset::Big5, Charset::Latin1, Charset::Windows1252, Charset::Ascii}) {
        SCOPED_TRACE(charsetName(charset).toStdString());
        int failures = 0;
        for (unsigned first = 1; first < 0x100; ++first) {
            expectRoundTrip(charset, bytes({first}), &failures);
            if (charset != Charset::Gb18030 && charset != Charset::Big5) {
                continue;
            }
            // Starting at 0x30 takes in the digits that are second bytes in GB18030's four-byte
            // codes. A pair such as 0x41 0x42 is simply two characters and must come back too.
            for (unsigned second = 0x30; second < 0x100; ++second) {
                expectRoundTrip(charset, bytes({first, second}), &failures);
            }
        }
        if (charset == Charset::Gb18030) {
            // The four-byte codes of the Basic Multilingual Plane, and a sample of those above.
            for (unsigned b1 = 0x81; b1 <= 0x84; ++b1) {
                // In a four-byte code the second and fourth bytes run over 0x30 to 0x39 and the
                // third over 0x81 to 0xFE, so this tries 4 * 10 * 126 * 10 = 50400 codes.
                for (unsigned b2 = 0x30; b2 <= 0x39; ++b2) {
                    for (unsigned b3 = 0x81; b3 <= 0xFE; ++b3) {
                        for (unsigned b4 = 0x30; b4 <= 0x39; ++b4) {
                            expectRoundTrip(charset, bytes({b1, b2, b3, b4}), &failures);
                        }
                    }
                }
            }
            // U+10000 is 90 30 81 30, hence the start at 0x90. Steps of 3 and 5 with a fixed last
            // byte leave 28 * 10 * 26 = 7280 codes.
            for (unsigned b1 = 0x90; b1 <= 0xE3; b1 += 3) {
                for (unsigned b2 = 0x30; b2 <= 0x39; ++b2) {
                    for (unsigned b3 = 0x81; b3 <= 0xFE; b3 += 5) {
                        expectRoundTrip(charset, bytes({b1, b2, b3, 0x35}), &failures);
                    }
                }
            }
        }
    }
}

TEST(Charsets, UnicodeFormsReadEveryCharacterAndRefuseBrokenUnits)
{
    struct Case {
        const char* name;
        Charset charset;
        std::string bytes;
        std::string utf8;
        // The NUL case reads as a plain "A" with no U+FFFD in it, so this flag alone tells that
        // something was lost.
        bool complete;
    };
    // The pair D840 DC00 is 0x10000 + (0x40 << 10) + 0 = U+20000. Literals are split before "A"
    // because it is a hex digit and would otherwise join the \xBD escape. After a broken unit the
    // next character must survive: a '<' swallowed by a stray lead byte would damage the markup.
    const Case cases[] = {
        {"UTF-16LE pair", Charset::Utf16Le, bytes({0x40, 0xD8, 0x00, 0xDC}), "\xF0\xA0\x80\x80", true},
        {"UTF-16BE pair", Charset::Utf16Be, bytes({0xD8, 0x40, 0xDC, 0x00}), "\xF0\xA0\x80\x80", true},
        {"UTF-16LE lone high surrogate", Charset::Utf16Le, bytes({0x40, 0xD8, 0x41, 0x00}),
         "\xEF\xBF\xBD"
         "A",
         false},
        {"UTF-16LE lone low surrogate", Charset::Utf16Le, bytes({0x00, 0xDC}), "\xEF\xBF\xBD", false},
        {"UTF-16LE odd last byte", Charset::Utf16Le, bytes({0x41, 0x00, 0x42}), "A\xEF\xBF\xBD", false},
        {"UTF-16LE NUL", Charset::Utf16Le, bytes({0x41, 0x00, 0x00, 0x00}), "A", false},
        {"UTF-8 overlong", Charset::Utf8, bytes({0xC0, 0xAF, 0x41}),
         "\xEF\xBF\xBD\xEF\xBF\xBD"
         "A",
         false},
        {"UTF-8 surrogate", Charset::Utf8, bytes({0xED, 0xA0, 0x80}), "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD", false},
        {"GB18030 lead before markup", Charset::Gb18030, bytes({0x81, '<'}), "\xEF\xBF\xBD<", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const DecodedText text = decodeAs(c.charset, c.bytes);
        EXPECT_EQ(text.utf8, c.utf8);
        EXPECT_EQ(text.complete, c.complete);
        // Once U+FFFD stands in for a unit the original bytes are gone, so only complete text can
        // be asked to encode back.
        if (c.complete) {
            EXPECT_EQ(encodeAs(c.charset, text.utf8), c.bytes);
        }
    }
}

} // namespace
} // namespace orvo::document::detail
