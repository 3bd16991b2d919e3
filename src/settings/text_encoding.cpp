// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/text_encoding.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

namespace orvo::settings::detail {

namespace {

// Encoding labels a declaration may carry, with the iconv names used for them. Windows
// programs write GBK under the label GB2312 and CP950 under Big5, so the readers take the
// widest relative and such files read whole.
struct Label {
    std::string_view name;
    const char* reader; // empty: UTF-8, taken as it is
    const char* writer;
    std::string_view mark;
    bool twoByte; // UTF-16: only a mark or two-byte markup can announce it
};

constexpr Label kLabels[] = {
    {"UTF-8", "", "", "", false},
    {"UTF8", "", "", "", false},
    {"UTF-16", "UTF-16LE", "UTF-16LE", "\xFF\xFE", true},
    {"UTF-16LE", "UTF-16LE", "UTF-16LE", "", true},
    {"UTF-16BE", "UTF-16BE", "UTF-16BE", "", true},
    {"GB2312", "GB18030", "GBK", "", false},
    {"GBK", "GB18030", "GBK", "", false},
    {"CP936", "GB18030", "GBK", "", false},
    {"X-GBK", "GB18030", "GBK", "", false},
    {"GB18030", "GB18030", "GB18030", "", false},
    {"BIG5", "CP950", "CP950", "", false},
    {"BIG-5", "CP950", "CP950", "", false},
    {"CP950", "CP950", "CP950", "", false},
    {"ISO-8859-1", "ISO-8859-1", "ISO-8859-1", "", false},
    {"LATIN1", "ISO-8859-1", "ISO-8859-1", "", false},
    {"WINDOWS-1252", "CP1252", "CP1252", "", false},
    {"CP1252", "CP1252", "CP1252", "", false},
};

// The legacy code page of a system language, for files without any sign of their encoding:
// the platform's ANSI code page of each Chinese locale (Singapore writes GBK as the mainland
// does; Hong Kong and Macau write Big5 as Taiwan does).
constexpr int kLanguageChineseSimplified = 2052;
constexpr int kLanguageChineseSingapore = 4100;
constexpr int kLanguageChineseTraditional = 1028;
constexpr int kLanguageChineseHongKong = 3076;
constexpr int kLanguageChineseMacau = 5124;

std::string_view ansiLabel(int languageId)
{
    switch (languageId) {
    case kLanguageChineseSimplified:
    case kLanguageChineseSingapore:
        return "GBK";
    case kLanguageChineseTraditional:
    case kLanguageChineseHongKong:
    case kLanguageChineseMacau:
        return "BIG5";
    default:
        return "WINDOWS-1252";
    }
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kReplacement = "\xEF\xBF\xBD"; // U+FFFD in UTF-8
constexpr std::string_view kBlanks = " \t\r\n";

QByteArray upperAscii(std::string_view text)
{
    QByteArray result(text.data(), static_cast<qsizetype>(text.size()));
    return result.toUpper();
}

const Label* findLabel(std::string_view name)
{
    const QByteArray upper = upperAscii(name);
    const auto* it = std::find_if(std::begin(kLabels), std::end(kLabels), [&upper](const Label& label) {
        return QByteArrayView(label.name.data(), static_cast<qsizetype>(label.name.size())) == upper;
    });
    return it == std::end(kLabels) ? nullptr : it;
}

class Converter final {
public:
    Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
    ~Converter()
    {
        if (valid()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != invalid(); }

    // Runs `input` through the conversion. Where it stops at bytes it cannot convert,
    // `onError(out, rest)` appends a substitute and returns how many bytes to pass over.
    template <typename OnError> std::string run(std::string_view input, OnError onError)
    {
        std::string out;
        out.reserve(input.size() + input.size() / 2);
        char* in = const_cast<char*>(input.data()); // iconv takes `char**` but does not write through it
        size_t inLeft = input.size();
        while (inLeft > 0) {
            const size_t rc = convertSome(&in, &inLeft, out);
            if (rc != static_cast<size_t>(-1) || errno == E2BIG) {
                continue;
            }
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            const size_t skip = std::clamp<size_t>(onError(out, std::string_view(in, inLeft)), 1, inLeft);
            in += skip;
            inLeft -= skip;
        }
        convertSome(nullptr, nullptr, out); // the closing shift sequence of stateful encodings
        return out;
    }

    // Appends the conversion of ASCII `text`, which every encoding we write can hold.
    void appendAscii(std::string_view text, std::string& out)
    {
        char* in = const_cast<char*>(text.data());
        size_t inLeft = text.size();
        while (inLeft > 0 && convertSome(&in, &inLeft, out) != static_cast<size_t>(-1)) {
        }
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }

    size_t convertSome(char** in, size_t* inLeft, std::string& out)
    {
        char buffer[16384];
        char* next = buffer;
        size_t room = sizeof buffer;
        const size_t rc = iconv(m_cd, in, inLeft, &next, &room);
        const int saved = errno;
        out.append(buffer, static_cast<size_t>(next - buffer));
        errno = saved;
        return rc;
    }

    iconv_t m_cd;
};

// Length of the well-formed UTF-8 sequence at the start of `text` (0 when there is none),
// with its code point.
size_t utf8Sequence(std::string_view text, char32_t* codePoint)
{
    if (text.empty()) {
        return 0;
    }
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    size_t length = 0;
    char32_t cp = 0;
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
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) {
            return 0;
        }
        cp = (cp << 6) | (byte(i) & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    *codePoint = cp;
    return length;
}

bool isValidUtf8(std::string_view text)
{
    char32_t cp = 0;
    while (!text.empty()) {
        const size_t length = utf8Sequence(text, &cp);
        if (length == 0) {
            return false;
        }
        text.remove_prefix(length);
    }
    return true;
}

std::string decodeWith(const char* codec, std::string_view bytes, size_t unit)
{
    Converter converter("UTF-8", codec);
    if (!converter.valid()) {
        return std::string(bytes);
    }
    return converter.run(bytes, [unit](std::string& out, std::string_view) {
        out.append(kReplacement);
        return unit;
    });
}

// The value of `encoding="..."` in a declaration at the very start of `bytes`.
std::string_view leadingDeclarationEncoding(std::string_view bytes)
{
    constexpr std::string_view kStart = "<?xml";
    if (!bytes.starts_with(kStart) || bytes.size() == kStart.size() ||
        kBlanks.find(bytes[kStart.size()]) == std::string_view::npos) {
        return {};
    }
    const std::string_view declaration = bytes.substr(0, bytes.find("?>"));
    size_t pos = declaration.find("encoding");
    if (pos == std::string_view::npos) {
        return {};
    }
    const auto skipSpace = [&declaration, &pos] {
        while (pos < declaration.size() && kBlanks.find(declaration[pos]) != std::string_view::npos) {
            ++pos;
        }
    };
    pos += std::strlen("encoding");
    skipSpace();
    if (pos >= declaration.size() || declaration[pos] != '=') {
        return {};
    }
    ++pos;
    skipSpace();
    if (pos >= declaration.size() || (declaration[pos] != '"' && declaration[pos] != '\'')) {
        return {};
    }
    const char quote = declaration[pos++];
    const size_t end = declaration.find(quote, pos);
    if (end == std::string_view::npos) {
        return {};
    }
    return declaration.substr(pos, end - pos);
}

QByteArray bytesOf(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

DecodedFile keptAsUtf8(std::string_view bytes)
{
    return {std::string(bytes), {}};
}

// Decodes 8-bit `bytes` as `label` says; nullopt when no converter is known for it.
std::optional<DecodedFile> decodeAs(std::string_view label, std::string_view bytes)
{
    if (const Label* known = findLabel(label)) {
        if (known->twoByte || *known->reader == '\0') {
            // A declaration of UTF-16 in one-byte markup cannot be right; UTF-8 is what is left.
            return keptAsUtf8(bytes);
        }
        return DecodedFile{decodeWith(known->reader, bytes, 1), {QByteArray(known->writer), {}}};
    }
    const QByteArray name = upperAscii(label);
    if (!Converter("UTF-8", name.constData()).valid()) {
        return std::nullopt;
    }
    return DecodedFile{decodeWith(name.constData(), bytes, 1), {name, {}}};
}

} // namespace

DecodedFile decodeFile(QByteArrayView bytes, int ansiLanguageId)
{
    const std::string_view all(bytes.data(), static_cast<size_t>(bytes.size()));
    if (all.starts_with(kUtf8Mark)) {
        return {std::string(all.substr(kUtf8Mark.size())), {{}, bytesOf(kUtf8Mark)}};
    }
    if (all.starts_with(kUtf16LeMark)) {
        return {decodeWith("UTF-16LE", all.substr(2), 2), {"UTF-16LE", bytesOf(kUtf16LeMark)}};
    }
    if (all.starts_with(kUtf16BeMark)) {
        return {decodeWith("UTF-16BE", all.substr(2), 2), {"UTF-16BE", bytesOf(kUtf16BeMark)}};
    }
    // Without a mark, UTF-16 shows in the first "<?" of the declaration taking two bytes each.
    if (all.starts_with(std::string_view("<\0?\0", 4))) {
        return {decodeWith("UTF-16LE", all, 2), {"UTF-16LE", {}}};
    }
    if (all.starts_with(std::string_view("\0<\0?", 4))) {
        return {decodeWith("UTF-16BE", all, 2), {"UTF-16BE", {}}};
    }
    if (const std::string_view label = leadingDeclarationEncoding(all); !label.empty()) {
        if (std::optional<DecodedFile> decoded = decodeAs(label, all)) {
            return std::move(*decoded);
        }
        return keptAsUtf8(all);
    }
    if (!all.empty() && all.front() != '<' && !isValidUtf8(all)) {
        if (std::optional<DecodedFile> decoded = decodeAs(ansiLabel(ansiLanguageId), all)) {
            return std::move(*decoded);
        }
    }
    return keptAsUtf8(all);
}

FileEncoding encodingForLabel(QByteArrayView label)
{
    const std::string_view name(label.data(), static_cast<size_t>(label.size()));
    if (name.empty()) {
        return {};
    }
    if (const Label* known = findLabel(name)) {
        return {QByteArray(known->writer), bytesOf(known->mark)};
    }
    const QByteArray upper = upperAscii(name);
    if (Converter(upper.constData(), "UTF-8").valid()) {
        return {upper, {}};
    }
    return {};
}

QByteArray encodeText(std::string_view utf8, const FileEncoding& encoding)
{
    QByteArray result = encoding.mark;
    const auto appendUnchanged = [&result, utf8] {
        result.append(utf8.data(), static_cast<qsizetype>(utf8.size()));
        return result;
    };
    if (encoding.codec.isEmpty()) {
        return appendUnchanged();
    }
    Converter converter(encoding.codec.constData(), "UTF-8");
    if (!converter.valid()) {
        return appendUnchanged();
    }
    const std::string encoded = converter.run(utf8, [&converter](std::string& out, std::string_view rest) -> size_t {
        char32_t cp = 0;
        const size_t length = utf8Sequence(rest, &cp);
        if (length == 0) {
            return 1; // not UTF-8 at all: nothing sensible to write for it
        }
        char reference[16];
        const int written = std::snprintf(reference, sizeof reference, "&#x%X;", static_cast<unsigned>(cp));
        converter.appendAscii(std::string_view(reference, static_cast<size_t>(written)), out);
        return length;
    });
    result.append(encoded.data(), static_cast<qsizetype>(encoded.size()));
    return result;
}

} // namespace orvo::settings::detail
