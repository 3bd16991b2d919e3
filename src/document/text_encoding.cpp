// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/text_encoding.h"

#include "resources/language.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

namespace orvo::document::detail {

namespace {

// The encoding labels we read and write back exactly. Windows programs write GBK under the label
// GB2312 and CP950 under Big5, so the GB labels are read as GB18030, which holds all of them and
// every other character as well, and Big5 as CP950; new text is written only with characters of
// the label's own set (`written`), which strict readers of the label take.
struct Label {
    std::string_view name;
    Charset charset;
    Charset written;
    std::string_view markOfNewFile;
    bool twoByteMarkup; // only a mark or two-byte markup can announce it
};

constexpr Label kLabels[] = {
    {"UTF-8", Charset::Utf8, Charset::Utf8, "", false},
    {"UTF8", Charset::Utf8, Charset::Utf8, "", false},
    {"UTF-16", Charset::Utf16Le, Charset::Utf16Le, "\xFF\xFE", true},
    {"UTF-16LE", Charset::Utf16Le, Charset::Utf16Le, "", true},
    {"UTF-16BE", Charset::Utf16Be, Charset::Utf16Be, "", true},
    {"GB2312", Charset::Gb18030, Charset::Gb2312, "", false},
    {"GBK", Charset::Gb18030, Charset::Gbk, "", false},
    {"CP936", Charset::Gb18030, Charset::Gbk, "", false},
    {"X-GBK", Charset::Gb18030, Charset::Gbk, "", false},
    {"GB18030", Charset::Gb18030, Charset::Gb18030, "", false},
    {"BIG5", Charset::Big5, Charset::Big5, "", false},
    {"BIG-5", Charset::Big5, Charset::Big5, "", false},
    {"CP950", Charset::Big5, Charset::Big5, "", false},
    {"ISO-8859-1", Charset::Latin1, Charset::Latin1, "", false},
    {"LATIN1", Charset::Latin1, Charset::Latin1, "", false},
    {"WINDOWS-1252", Charset::Windows1252, Charset::Windows1252Defined, "", false},
    {"CP1252", Charset::Windows1252, Charset::Windows1252Defined, "", false},
    {"US-ASCII", Charset::Ascii, Charset::Ascii, "", false},
    {"ASCII", Charset::Ascii, Charset::Ascii, "", false},
};

// The legacy code page of a system language, for files without any sign of their encoding:
// the platform's ANSI code page of each Chinese locale (Singapore writes GBK as the mainland
// does; Hong Kong and Macau write Big5 as Taiwan does).
Charset ansiCharset(int languageId)
{
    switch (languageId) {
    case resources::kLocaleZhCn:
    case resources::kLocaleZhSg:
        return Charset::Gb18030;
    case resources::kLocaleZhTw:
    case resources::kLocaleZhHk:
    case resources::kLocaleZhMo:
        return Charset::Big5;
    default:
        return Charset::Windows1252;
    }
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr std::string_view kUtf32LeMark("\xFF\xFE\0\0", 4);
constexpr std::string_view kUtf32BeMark("\0\0\xFE\xFF", 4);

bool isXmlSpace(char c)
{
    return kXmlBlanks.find(c) != std::string_view::npos;
}

QByteArray bytesOf(std::string_view text)
{
    return QByteArrayView(text).toByteArray();
}

const Label* findLabel(std::string_view name)
{
    const QByteArray upper = bytesOf(name).toUpper();
    const auto* it = std::find_if(std::begin(kLabels), std::end(kLabels),
                                  [&upper](const Label& label) { return QByteArrayView(label.name) == upper; });
    return it == std::end(kLabels) ? nullptr : it;
}

bool isUtf8Label(std::string_view name)
{
    const Label* label = findLabel(name);
    return label != nullptr && label->charset == Charset::Utf8;
}

// XML's grammar of encoding names; anything else is no name a converter should be asked about.
bool isEncodingName(std::string_view name)
{
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    return !name.empty() && isLetter(name.front()) && std::all_of(name.begin(), name.end(), [&isLetter](char c) {
        return isLetter(c) || (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-';
    });
}

struct Span {
    size_t offset = 0;
    size_t length = 0;
};

// Where the value of `encoding` stands in an XML declaration at the very start of `text`.
std::optional<Span> declaredEncodingSpan(std::string_view text)
{
    constexpr std::string_view kStart = "<?xml";
    if (!text.starts_with(kStart) || text.size() == kStart.size() || !isXmlSpace(text[kStart.size()])) {
        return std::nullopt;
    }
    size_t pos = kStart.size();
    const auto skipBlanks = [&text, &pos] {
        while (pos < text.size() && isXmlSpace(text[pos])) {
            ++pos;
        }
    };
    for (;;) {
        skipBlanks();
        const size_t nameStart = pos;
        while (pos < text.size() && !isXmlSpace(text[pos]) && text[pos] != '=' && text[pos] != '?' &&
               text[pos] != '>') {
            ++pos;
        }
        const std::string_view name = text.substr(nameStart, pos - nameStart);
        skipBlanks();
        if (name.empty() || pos >= text.size() || text[pos] != '=') {
            return std::nullopt;
        }
        ++pos;
        skipBlanks();
        if (pos >= text.size() || (text[pos] != '"' && text[pos] != '\'')) {
            return std::nullopt;
        }
        const char quote = text[pos++];
        const size_t end = text.find(quote, pos);
        if (end == std::string_view::npos) {
            return std::nullopt;
        }
        if (name == "encoding") {
            return Span{pos, end - pos};
        }
        pos = end + 1;
    }
}

// A converter of the C library for encodings we read but do not write.
class Converter final {
public:
    explicit Converter(const char* from) : m_cd(iconv_open("UTF-8", from)) {}
    ~Converter()
    {
        if (valid()) {
            iconv_close(m_cd);
        }
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    bool valid() const { return m_cd != reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1)); }

    // `input` as UTF-8; a byte that does not convert becomes U+FFFD and the text incomplete.
    DecodedText run(std::string_view input)
    {
        std::string out;
        bool complete = true;
        char* in =
            const_cast<char*>(QByteArrayView(input).constData()); // iconv takes `char**` but does not write through it
        size_t inLeft = input.size();
        while (inLeft > 0) {
            if (convertSome(&in, &inLeft, out) != static_cast<size_t>(-1) || errno == E2BIG) {
                continue;
            }
            iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
            appendUtf8(0xFFFD, out);
            complete = false;
            ++in;
            --inLeft;
        }
        convertSome(nullptr, nullptr, out); // the closing shift sequence of stateful encodings
        // The converter's output is UTF-8, yet it may hold NUL, which no XML file may.
        DecodedText text = decodeAs(Charset::Utf8, out);
        text.complete = text.complete && complete;
        return text;
    }

private:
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

// One-byte markup under a label we do not write exactly. The label's converter reads it when it
// reads the declaration as written (so the label can describe one-byte markup at all) and all of
// the file; a file it stumbles over that is valid UTF-8 is taken as UTF-8, what it mostly is.
DecodedText decodeUnlisted(std::string_view label, std::string_view bytes, Span span)
{
    if (findLabel(label) == nullptr && isEncodingName(label)) {
        const QByteArray name = bytesOf(label).toUpper();
        const std::string_view declaration = bytes.substr(0, span.offset + span.length + 1);
        Converter forDeclaration(name.constData());
        Converter forFile(name.constData());
        if (forDeclaration.valid() && forDeclaration.run(declaration).utf8 == declaration) {
            DecodedText text = forFile.run(bytes);
            if (text.complete || !isValidUtf8(bytes)) {
                return text;
            }
        }
    }
    return decodeAs(Charset::Utf8, bytes);
}

// The file as decoded; `listed` says whether `encoding` is one we write back exactly. Anything
// not written back exactly goes back in UTF-8, keeping only a UTF-8 mark.
DecodedFile finish(DecodedText text, FileEncoding encoding, bool listed)
{
    if (listed && text.complete) {
        return {std::move(text.utf8), std::move(encoding), true};
    }
    const QByteArray mark = encoding.mark == bytesOf(kUtf8Mark) ? encoding.mark : QByteArray();
    return {declaringUtf8(text.utf8), {Charset::Utf8, mark, Charset::Utf8}, false};
}

// A file whose mark, or whose declaration's first "<?" in two or four bytes each, tells its
// Unicode form; nullopt for one-byte markup.
std::optional<DecodedFile> decodeMarked(std::string_view all)
{
    // UTF-32 first: its little-endian mark begins like UTF-16's.
    if (all.starts_with(kUtf32LeMark) || all.starts_with(kUtf32BeMark)) {
        return finish(decodeUtf32(all.substr(4), all.starts_with(kUtf32BeMark)), {}, false);
    }
    if (all.starts_with(std::string_view("<\0\0\0", 4)) || all.starts_with(std::string_view("\0\0\0<", 4))) {
        return finish(decodeUtf32(all, all.front() == '\0'), {}, false);
    }
    struct Marked {
        std::string_view start;
        Charset charset;
        bool isMark;
    };
    constexpr Marked kMarked[] = {
        {kUtf8Mark, Charset::Utf8, true},
        {kUtf16LeMark, Charset::Utf16Le, true},
        {kUtf16BeMark, Charset::Utf16Be, true},
        {std::string_view("<\0?\0", 4), Charset::Utf16Le, false},
        {std::string_view("\0<\0?", 4), Charset::Utf16Be, false},
    };
    for (const Marked& marked : kMarked) {
        if (all.starts_with(marked.start)) {
            const std::string_view mark = marked.isMark ? marked.start : std::string_view();
            return finish(decodeAs(marked.charset, all.substr(mark.size())),
                          {marked.charset, bytesOf(mark), marked.charset}, true);
        }
    }
    return std::nullopt;
}

} // namespace

DecodedFile decodeFile(QByteArrayView bytes, int ansiLanguageId)
{
    const std::string_view all(bytes.constData(), static_cast<size_t>(bytes.size()));
    if (std::optional<DecodedFile> marked = decodeMarked(all)) {
        return std::move(*marked);
    }
    if (const std::optional<Span> span = declaredEncodingSpan(all)) {
        const std::string_view label = all.substr(span->offset, span->length);
        const Label* known = findLabel(label);
        if (known != nullptr && !known->twoByteMarkup) {
            return finish(decodeAs(known->charset, all), {known->charset, {}, known->written}, true);
        }
        // A label we do not write exactly, or one that cannot describe one-byte markup.
        return finish(decodeUnlisted(label, all, *span), {}, false);
    }
    const Charset charset = isValidUtf8(all) ? Charset::Utf8 : ansiCharset(ansiLanguageId);
    return finish(decodeAs(charset, all), {charset, {}, charset}, true);
}

std::optional<FileEncoding> encodingForLabel(std::string_view label)
{
    if (label.empty()) {
        return FileEncoding{};
    }
    if (const Label* known = findLabel(label)) {
        // All of a new document's text is new.
        return FileEncoding{known->written, bytesOf(known->markOfNewFile), known->written};
    }
    return std::nullopt;
}

std::string_view declaredEncoding(std::string_view text)
{
    const std::optional<Span> span = declaredEncodingSpan(text);
    return span ? text.substr(span->offset, span->length) : std::string_view();
}

std::string declaringUtf8(std::string_view text)
{
    const std::optional<Span> span = declaredEncodingSpan(text);
    std::string result(text);
    if (span && !isUtf8Label(text.substr(span->offset, span->length))) {
        result.replace(span->offset, span->length, "UTF-8");
    }
    return result;
}

QByteArray encodeText(std::string_view utf8, const FileEncoding& encoding)
{
    const std::string encoded = encodeAs(encoding.charset, utf8);
    return encoding.mark + bytesOf(encoded);
}

} // namespace orvo::document::detail
