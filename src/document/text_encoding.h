// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/charsets.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <string>
#include <string_view>

// How the bytes of an XML file become text and back. Internal to the settings library: the
// document class works on UTF-8 and leaves bytes, marks and code pages to these functions.
namespace orvo::document::detail {

// The white space of XML, between the parts of a declaration and around elements.
inline constexpr std::string_view kXmlBlanks = " \t\r\n";

// The encoding a document is written in.
struct FileEncoding {
    Charset charset = Charset::Utf8;
    QByteArray mark; // byte-order mark written before the text
    // What new or changed text is written with: the declared encoding's own set, where
    // `charset` reads it leniently as a larger code page (GB2312 as GB18030), so that text as
    // loaded goes back byte for byte while what the user adds stays inside the label. A
    // character outside it goes into the document as a character reference.
    Charset newText = Charset::Utf8;
    bool operator==(const FileEncoding&) const = default;
};

struct DecodedFile {
    std::string utf8;      // well-formed UTF-8 without NUL
    FileEncoding encoding; // what to write it back in
    // True when writing `utf8` back in `encoding` gives the file's bytes again. False when some
    // bytes did not decode (they became U+FFFD) or the file's encoding is not one we write
    // exactly; the text then goes back in UTF-8, its declaration saying so.
    bool exact = true;
};

// A byte-order mark decides (UTF-8, UTF-16, UTF-32), else the first bytes of the declaration
// in UTF-16 or UTF-32, else the encoding the declaration names, else UTF-8. A file naming no
// encoding that is not valid UTF-8 is read in the legacy code page of `ansiLanguageId`.
DecodedFile decodeFile(QByteArrayView bytes, int ansiLanguageId);

// The encoding to write a document in whose declaration names `label` (empty: none) and which
// was not loaded from a file; nullopt for a label we cannot write exactly.
std::optional<FileEncoding> encodingForLabel(std::string_view label);

// The value of `encoding` in an XML declaration at the very start of `text`; empty if none.
std::string_view declaredEncoding(std::string_view text);
// `text` with the encoding its leading declaration names replaced by UTF-8.
std::string declaringUtf8(std::string_view text);

// `utf8` in `encoding`, mark first. A character the encoding cannot hold is written as a
// character reference, which keeps it only in text and attribute values: callers check the
// other places first (canHold).
QByteArray encodeText(std::string_view utf8, const FileEncoding& encoding);

} // namespace orvo::document::detail
