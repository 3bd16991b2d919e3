// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <string>
#include <string_view>

// How the bytes of an XML file become text and back. Internal to the settings library: the
// document class works on UTF-8 and leaves bytes, marks and code pages to these functions.
namespace orvo::settings::detail {

// The encoding a document is written in.
struct FileEncoding {
    QByteArray codec; // iconv name; empty for UTF-8, whose bytes are kept exactly as they are
    QByteArray mark;  // byte-order mark written before the text
    bool operator==(const FileEncoding&) const = default;
};

struct DecodedFile {
    std::string utf8;
    FileEncoding encoding; // what the file was found in, for writing it back alike
};

// A byte-order mark decides, else the encoding the declaration names, else UTF-8; a file that
// neither starts with "<" nor is valid UTF-8 is read in the legacy code page of
// `ansiLanguageId`. Bytes that do not decode become U+FFFD.
DecodedFile decodeFile(QByteArrayView bytes, int ansiLanguageId);

// The encoding to write a document in whose declaration names `label` (empty: none) and
// which was not loaded from a file. UTF-8 for a label iconv does not know.
FileEncoding encodingForLabel(QByteArrayView label);

// `utf8` in `encoding`, mark first. A character the encoding cannot hold is written as a
// character reference, which keeps it in text and attribute values.
QByteArray encodeText(std::string_view utf8, const FileEncoding& encoding);

} // namespace orvo::settings::detail
