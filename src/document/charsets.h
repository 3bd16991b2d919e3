// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <cstddef>
#include <string>
#include <string_view>

// The character sets our XML files are read and written in. Internal to the settings library.
namespace orvo::document::detail {

// Each of these reads a byte sequence only when it writes that character back as the very same
// bytes, so a text nobody edited is written back byte for byte. Where a code page gives two
// codes one character, the code its writer uses is read and the other one is not.
//
// GBK and GB2312 read as GB18030, the code page Windows programs write under those labels; they
// write only the characters the named set itself has (as the C library's converter of that name
// reads them), each with GB18030's code, so that a strict reader of the label takes every byte
// written. What the set lacks is written as a character reference. (Big5 is CP950 both ways:
// the C library's Big5 reader takes every CP950 code.) Windows1252Defined is windows-1252
// without the five bytes Windows leaves undefined, which are read (as the C1 controls of the
// same value) but not written for new text.
enum class Charset {
    Utf8,
    Utf16Le,
    Utf16Be,
    Gb18030,
    Gbk,
    Gb2312,
    Big5,
    Latin1,
    Windows1252,
    Windows1252Defined,
    Ascii
};

// The name messages give it.
QString charsetName(Charset charset);

struct DecodedText {
    std::string utf8;     // well-formed UTF-8 without NUL
    bool complete = true; // false when some bytes did not decode (each became U+FFFD) or were NUL (left out)
};

DecodedText decodeAs(Charset charset, std::string_view bytes);
// UTF-32 is read, so that such a file can be rewritten without losing its text, but never
// written: our files are UTF-8 or UTF-16 when they are Unicode.
DecodedText decodeUtf32(std::string_view bytes, bool bigEndian);

bool canHold(Charset charset, char32_t codePoint);

// `utf8` (well-formed) in `charset`. A character the charset cannot hold is written as a
// character reference; the caller makes sure such characters stand only where a reference means
// the character (text and attribute values).
std::string encodeAs(Charset charset, std::string_view utf8);

// `utf8` (well-formed) with every character `charset` cannot hold replaced by its character
// reference: new text for a document whose declared encoding lacks some of its characters.
std::string referencingUnheld(Charset charset, std::string_view utf8);

// Length of the well-formed UTF-8 sequence at the start of `text` (0 when there is none), with
// its code point.
size_t utf8Sequence(std::string_view text, char32_t* codePoint);
bool isValidUtf8(std::string_view text);
void appendUtf8(char32_t codePoint, std::string& out);

} // namespace orvo::document::detail
