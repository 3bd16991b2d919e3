// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/list_text.h"

#include <QRegularExpression>
#include <QStringDecoder>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playlists {
namespace {

// The platform's language ids (platform/services.h), named again here: this library has no
// windowing below it.
constexpr int kChineseLanguageId = 2052;
constexpr int kTaiwanLanguageId = 1028;

struct Mark {
    QByteArrayView bytes;
    QStringConverter::Encoding encoding;
    const char* name;
};

// The three marks differ in their first byte, so their order in the table does not matter; input
// shorter than a mark does not match it.
std::optional<Mark> markOf(QByteArrayView bytes)
{
    static const Mark marks[] = {
        {"\xEF\xBB\xBF", QStringConverter::Utf8, "UTF-8"},
        {"\xFF\xFE", QStringConverter::Utf16LE, "UTF-16LE"},
        {"\xFE\xFF", QStringConverter::Utf16BE, "UTF-16BE"},
    };
    for (const Mark& mark : marks) {
        if (bytes.startsWith(mark.bytes)) {
            return mark;
        }
    }
    return std::nullopt;
}

// Needs a fresh decoder, since hasError() covers all it has decoded so far. One invalid sequence
// rejects the whole text, so the caller can try another encoding.
std::optional<QString> decodeStrictly(QStringDecoder& decoder, QByteArrayView bytes)
{
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        return std::nullopt;
    }
    return text;
}

} // namespace

QByteArray legacyEncodingFor(int languageId)
{
    switch (languageId) {
    case kChineseLanguageId:
        return "GB18030";
    case kTaiwanLanguageId:
        return "Big5";
    default:
        return "windows-1252";
    }
}

DecodedList decodeListText(QByteArrayView bytes, const QByteArray& declared, const QByteArray& legacy)
{
    if (const std::optional<Mark> mark = markOf(bytes)) {
        QStringDecoder decoder(mark->encoding);
        return {decoder.decode(bytes.sliced(mark->bytes.size())), mark->name};
    }
    if (!declared.isEmpty()) {
        QStringDecoder decoder(declared.constData());
        // A name Qt has no converter for gives an invalid decoder, and the text goes on to the
        // guesses below.
        if (decoder.isValid()) {
            // Read as declared even where some bytes do not fit: they show as U+FFFD.
            return {decoder.decode(bytes), declared};
        }
    }
    // UTF-8 is tried before the legacy code page because it can fail: legacy text with bytes above
    // 0x7F is rarely valid UTF-8, while windows-1252 would turn UTF-8 into wrong letters
    // unnoticed. Pure ASCII passes here too.
    QStringDecoder utf8(QStringConverter::Utf8);
    if (std::optional<QString> text = decodeStrictly(utf8, bytes)) {
        return {std::move(*text), "UTF-8"};
    }
    QStringDecoder fallback(legacy.constData());
    // Which code pages Qt can convert depends on its build; Latin-1 is built in and has a
    // character for every byte.
    if (!fallback.isValid()) {
        fallback = QStringDecoder(QStringConverter::Latin1);
    }
    return {fallback.decode(bytes), legacy};
}

QByteArray xmlDeclaredEncoding(QByteArrayView bytes)
{
    QByteArrayView start = bytes.first(std::min<qsizetype>(bytes.size(), 200));
    if (const std::optional<Mark> mark = markOf(start)) {
        start = start.sliced(mark->bytes.size());
    }
    // UTF-16 text stops here, as zero bytes stand between its letters.
    if (!start.startsWith("<?xml")) {
        return {};
    }
    const qsizetype end = start.indexOf("?>");
    const QString declaration = QString::fromLatin1(start.first(end < 0 ? start.size() : end));
    // For example, <?xml version="1.0" encoding='GB2312'?> gives GB2312.
    static const QRegularExpression encoding(uR"(encoding\s*=\s*["']([A-Za-z0-9._:-]+)["'])"_s);
    const QRegularExpressionMatch match = encoding.match(declaration);
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace orvo::playlists
