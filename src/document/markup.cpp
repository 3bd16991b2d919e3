// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/markup.h"

#include "document/private_files.h"
#include "document/text_encoding.h"

#include <QFile>
#include <QFileInfo>

#include <pugixml.hpp>

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document {

namespace {

// The tree keeps the markup as written: entities stay undecoded, line ends and whitespace-only
// text stay as nodes, and the writer copies all of it out unchanged. So whatever nobody edits
// is saved byte for byte. A fragment parse is what keeps the line breaks between top-level
// nodes; a missing document element is checked separately.
constexpr unsigned kParseOptions = pugi::parse_cdata | pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration |
                                   pugi::parse_doctype | pugi::parse_ws_pcdata | pugi::parse_fragment;
constexpr unsigned kFormatOptions = pugi::format_raw | pugi::format_no_escapes | pugi::format_no_declaration;

constexpr std::string_view kLineBreak = "\r\n";

class StringWriter final : public pugi::xml_writer {
public:
    void write(const void* data, size_t size) override { text.append(static_cast<const char*>(data), size); }
    std::string text;
};

bool isBlank(std::string_view text)
{
    return text.find_first_not_of(detail::kXmlBlanks) == std::string_view::npos;
}

bool isText(const pugi::xml_node& node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Length of the line break at the start of `text`, 0 when there is none.
size_t leadingLineBreak(std::string_view text)
{
    if (text.starts_with(kLineBreak)) {
        return kLineBreak.size();
    }
    return text.starts_with('\n') ? 1 : 0;
}

// Length of spaces or tabs and then a line break at the start of `text`, 0 when it does not
// start so.
size_t indentAndLineBreak(std::string_view text)
{
    const size_t indent = std::min(text.find_first_not_of(" \t"), text.size());
    const size_t lineBreak = leadingLineBreak(text.substr(indent));
    return lineBreak == 0 ? 0 : indent + lineBreak;
}

// True when `text` ends with a line break and then nothing but spaces or tabs.
bool endsLine(std::string_view text)
{
    const size_t last = text.find_last_not_of(" \t");
    return last != std::string_view::npos && text[last] == '\n';
}

std::string escapedMarkup(const QString& text, bool attribute)
{
    const QByteArray utf8 = text.toUtf8();
    std::string out;
    out.reserve(static_cast<size_t>(utf8.size()));
    for (const char c : utf8) {
        switch (c) {
        case '\0':
            break; // no XML file may hold NUL, and a reader would stop at it
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += attribute ? "&quot;" : "\"";
            break;
        case '\'':
            out += attribute ? "&apos;" : "'";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// `text` as it stands in the document: markup characters escaped, NUL left out, and every
// character that `charset` (what new text is written with) cannot hold as a character reference.
std::string escaped(const QString& text, bool attribute, detail::Charset charset)
{
    return detail::referencingUnheld(charset, escapedMarkup(text, attribute));
}

// Appends what the reference `&name;` stands for; false for a reference we do not know,
// which then stays as written.
bool appendReference(std::string_view name, std::string& out)
{
    struct Entity {
        std::string_view name;
        char text;
    };
    static constexpr Entity kEntities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const Entity& entity : kEntities) {
        if (name == entity.name) {
            out += entity.text;
            return true;
        }
    }
    if (!name.starts_with('#')) {
        return false;
    }
    name.remove_prefix(1);
    int base = 10;
    if (name.starts_with('x')) {
        base = 16;
        name.remove_prefix(1);
    }
    std::uint32_t cp = 0;
    const auto [end, error] = std::from_chars(name.data(), name.data() + name.size(), cp, base);
    if (name.empty() || error != std::errc() || end != name.data() + name.size() || cp == 0 || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return false;
    }
    detail::appendUtf8(cp, out);
    return true;
}

QString decoded(std::string_view raw)
{
    if (raw.find('&') == std::string_view::npos) {
        return QString::fromUtf8(raw.data(), static_cast<qsizetype>(raw.size()));
    }
    std::string out;
    out.reserve(raw.size());
    while (!raw.empty()) {
        const size_t amp = raw.find('&');
        out.append(raw.substr(0, amp));
        if (amp == std::string_view::npos) {
            break;
        }
        raw.remove_prefix(amp);
        const size_t semicolon = raw.find(';');
        if (semicolon != std::string_view::npos && appendReference(raw.substr(1, semicolon - 1), out)) {
            raw.remove_prefix(semicolon + 1);
        } else {
            out += '&';
            raw.remove_prefix(1);
        }
    }
    return QString::fromStdString(out);
}

// A tag or attribute name that cannot break the markup around it.
bool isName(const QByteArray& name)
{
    if (name.isEmpty() || std::strchr("-.0123456789", name.front()) != nullptr) {
        return false;
    }
    for (const char c : name) {
        if (std::strchr(" \t\r\n<>&\"'/=!?;", c) != nullptr) {
            return false;
        }
    }
    return true;
}

// The next node after `node` in document order, children first; null at the end.
pugi::xml_node nextInTree(pugi::xml_node node)
{
    if (pugi::xml_node first = node.first_child()) {
        return first;
    }
    while (node && !node.next_sibling()) {
        node = node.parent();
    }
    return node ? node.next_sibling() : pugi::xml_node();
}

// True when the start tag of the element whose name begins at `offset` in `source` ends in
// ">" rather than "/>", that is, the element was written with an end tag of its own.
bool hasEndTag(std::string_view source, ptrdiff_t offset)
{
    if (offset < 0) {
        return false;
    }
    char quote = 0;
    for (size_t i = static_cast<size_t>(offset); i < source.size(); ++i) {
        const char c = source[i];
        if (quote != 0) {
            quote = c == quote ? 0 : quote;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '>') {
            return source[i - 1] != '/';
        }
    }
    return false;
}

// The writer puts every attribute in double quotes; a value that stood in single quotes may
// hold a double quote, which must then become a reference.
void quoteSafely(pugi::xml_node node)
{
    for (pugi::xml_attribute attribute : node.attributes()) {
        const std::string_view value = attribute.value();
        if (value.find('"') == std::string_view::npos) {
            continue;
        }
        std::string safe;
        for (const char c : value) {
            safe += c == '"' ? std::string_view("&quot;") : std::string_view(&c, 1);
        }
        attribute.set_value(safe.data(), safe.size());
    }
}

// Puts back what the tree alone would write differently from the source: `<X></X>` keeps its
// end tag through an empty text inside, and single-quoted values stay valid in double quotes.
void keepSourceForms(pugi::xml_document& doc, std::string_view source)
{
    for (pugi::xml_node node = doc.first_child(); node; node = nextInTree(node)) {
        if (node.type() == pugi::node_element || node.type() == pugi::node_declaration) {
            quoteSafely(node);
        }
        if (node.type() == pugi::node_element && !node.first_child() && hasEndTag(source, node.offset_debug())) {
            node.append_child(pugi::node_pcdata);
        }
    }
}

struct ParseOutcome {
    bool parsedWhole = false; // the parser read to the end without an error
    bool strayText = false;
    int topLevelElements = 0;
};

ParseOutcome parseInto(pugi::xml_document& doc, std::string_view utf8)
{
    doc.reset();
    ParseOutcome outcome;
    outcome.parsedWhole =
        static_cast<bool>(doc.load_buffer(utf8.data(), utf8.size(), kParseOptions, pugi::encoding_utf8));
    keepSourceForms(doc, utf8);
    for (const pugi::xml_node node : doc.children()) {
        outcome.topLevelElements += node.type() == pugi::node_element ? 1 : 0;
        outcome.strayText = outcome.strayText || (isText(node) && !isBlank(node.value()));
    }
    return outcome;
}

pugi::xml_node previousElement(pugi::xml_node node)
{
    do {
        node = node.previous_sibling();
    } while (node && node.type() != pugi::node_element);
    return node;
}

bool hasElementChild(const pugi::xml_node& node)
{
    for (const pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_element) {
            return true;
        }
    }
    return false;
}

// The next element among `from` and its following siblings named `name` (any when empty).
pugi::xml_node findFrom(pugi::xml_node from, const QByteArray& name)
{
    for (; from; from = from.next_sibling()) {
        if (from.type() == pugi::node_element && (name.isEmpty() || std::strcmp(from.name(), name.constData()) == 0)) {
            return from;
        }
    }
    return {};
}

QString textOf(const pugi::xml_node& element)
{
    QString text;
    for (const pugi::xml_node child : element.children()) {
        switch (child.type()) {
        case pugi::node_pcdata:
            text += decoded(child.value());
            break;
        case pugi::node_cdata:
            text += QString::fromUtf8(child.value());
            break;
        case pugi::node_element:
            return {};
        default:
            break;
        }
    }
    return text;
}

bool setTextOf(pugi::xml_node element, const QString& text, detail::Charset charset)
{
    if (!element || hasElementChild(element)) {
        return false;
    }
    element.remove_children();
    if (!text.isEmpty()) {
        const std::string value = escaped(text, false, charset);
        element.append_child(pugi::node_pcdata).set_value(value.data(), value.size());
    }
    return true;
}

bool setAttributeOf(pugi::xml_node element, const QString& name, const QString& value, detail::Charset charset)
{
    const QByteArray key = name.toUtf8();
    if (!element || !isName(key)) {
        return false;
    }
    pugi::xml_attribute attribute = element.attribute(key.constData());
    if (!attribute) {
        attribute = element.append_attribute(key.constData());
    }
    const std::string raw = escaped(value, true, charset);
    return attribute.set_value(raw.data(), raw.size());
}

pugi::xml_node insertText(pugi::xml_node parent, const pugi::xml_node& after, std::string_view text)
{
    pugi::xml_node node =
        after ? parent.insert_child_after(pugi::node_pcdata, after) : parent.prepend_child(pugi::node_pcdata);
    node.set_value(text.data(), text.size());
    return node;
}

// Splits `text` after its leading line break so that an element can go in between; returns
// the part holding the line break.
pugi::xml_node splitAfterLineBreak(pugi::xml_node text)
{
    const std::string value = text.value();
    const size_t length = leadingLineBreak(value);
    if (length < value.size()) {
        insertText(text.parent(), text, std::string_view(value).substr(length));
        text.set_value(value.data(), length);
    }
    return text;
}

// The new element goes on a line of its own: after the line break that ends the line of
// `after`, or at the end of `parent` when `after` is null.
pugi::xml_node addElement(pugi::xml_node parent, const pugi::xml_node& after, const QByteArray& name,
                          const QString& text, detail::Charset charset)
{
    // A loaded `<P></P>` holds an empty text to keep its end tag; for adding it is empty.
    if (pugi::xml_node only = parent.first_child();
        only && only == parent.last_child() && only.type() == pugi::node_pcdata && *only.value() == '\0') {
        parent.remove_child(only);
    }
    pugi::xml_node anchor;
    if (!parent.first_child()) {
        if (parent.type() == pugi::node_element) {
            anchor = insertText(parent, {}, kLineBreak);
        }
    } else if (after) {
        anchor = after;
        if (pugi::xml_node next = after.next_sibling();
            next.type() == pugi::node_pcdata && leadingLineBreak(next.value()) > 0) {
            anchor = splitAfterLineBreak(next);
        }
    } else {
        anchor = parent.last_child();
        if (anchor.type() == pugi::node_pcdata && isBlank(anchor.value()) && leadingLineBreak(anchor.value()) > 0) {
            anchor = splitAfterLineBreak(anchor);
        }
    }
    // A top-level element starts a line, also right after the declaration.
    if (parent.type() == pugi::node_document && anchor &&
        !(anchor.type() == pugi::node_pcdata && std::string_view(anchor.value()).ends_with('\n'))) {
        anchor = insertText(parent, anchor, kLineBreak);
    }
    pugi::xml_node element =
        anchor ? parent.insert_child_after(pugi::node_element, anchor) : parent.prepend_child(pugi::node_element);
    element.set_name(name.constData());
    setTextOf(element, text, charset);
    insertText(parent, element, kLineBreak);
    return element;
}

// Removes `element`; when it stood alone on its line, the line goes with it.
void removeElement(pugi::xml_node element)
{
    pugi::xml_node parent = element.parent();
    pugi::xml_node before = element.previous_sibling();
    pugi::xml_node after = element.next_sibling();
    const bool startsLine =
        before ? before.type() == pugi::node_pcdata && endsLine(before.value()) : parent.type() == pugi::node_document;
    const size_t lineEnd = after.type() == pugi::node_pcdata ? indentAndLineBreak(after.value()) : 0;
    if (startsLine && lineEnd > 0) {
        if (before) {
            std::string_view value = before.value();
            value = value.substr(0, value.find_last_not_of(" \t") + 1);
            const std::string kept(value);
            before.set_value(kept.data(), kept.size());
        }
        const std::string rest = std::string(after.value()).substr(lineEnd);
        if (rest.empty()) {
            parent.remove_child(after);
        } else {
            after.set_value(rest.data(), rest.size());
        }
    }
    parent.remove_child(element);
}

// The place in `doc` of the first character `charset` cannot hold outside text and attribute
// values, where a character reference would not mean the character; nullopt when there is none.
std::optional<QString> unwritableCharacter(const pugi::xml_document& doc, detail::Charset charset)
{
    if (charset == detail::Charset::Utf8 || charset == detail::Charset::Utf16Le ||
        charset == detail::Charset::Utf16Be) {
        return std::nullopt;
    }
    const auto firstUnheld = [charset](std::string_view text) -> std::optional<char32_t> {
        char32_t cp = 0;
        while (!text.empty()) {
            const size_t length = std::max<size_t>(detail::utf8Sequence(text, &cp), 1);
            if (static_cast<unsigned char>(text.front()) >= 0x80 && !detail::canHold(charset, cp)) {
                return cp;
            }
            text.remove_prefix(length);
        }
        return std::nullopt;
    };
    std::optional<char32_t> found;
    const auto check = [&found, &firstUnheld](std::string_view text) {
        found = found ? found : firstUnheld(text);
        return found.has_value();
    };
    for (pugi::xml_node node = doc.first_child(); node; node = nextInTree(node)) {
        QString place;
        switch (node.type()) {
        case pugi::node_element:
            if (check(node.name())) {
                place = u"an element name"_s;
            }
            for (const pugi::xml_attribute attribute : node.attributes()) {
                if (place.isEmpty() && check(attribute.name())) {
                    place = u"an attribute name"_s;
                }
            }
            break;
        case pugi::node_declaration:
            for (const pugi::xml_attribute attribute : node.attributes()) {
                if (place.isEmpty() && (check(attribute.name()) || check(attribute.value()))) {
                    place = u"the XML declaration"_s;
                }
            }
            break;
        case pugi::node_pi:
            place = check(node.name()) || check(node.value()) ? u"a processing instruction"_s : QString();
            break;
        case pugi::node_comment:
            place = check(node.value()) ? u"a comment"_s : QString();
            break;
        case pugi::node_cdata:
            place = check(node.value()) ? u"a CDATA section"_s : QString();
            break;
        case pugi::node_doctype:
            place = check(node.value()) ? u"the document type declaration"_s : QString();
            break;
        default:
            break;
        }
        if (!place.isEmpty()) {
            const char32_t cp = *found;
            return u"The file's encoding, %1, has no \"%2\" (U+%3), and in %4 no character reference can stand for it. "
                   "Nothing was saved."_s.arg(
                       detail::charsetName(charset), QString::fromUcs4(&cp, 1),
                       QString::number(static_cast<unsigned>(cp), 16).toUpper().rightJustified(4, u'0'), place);
        }
    }
    return std::nullopt;
}

bool isSameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a);
    const QFileInfo second(b);
    if (first.exists() && second.exists()) {
        return first.canonicalFilePath() == second.canonicalFilePath();
    }
    return first.absoluteFilePath() == second.absoluteFilePath();
}

} // namespace

struct Markup::Impl {
    pugi::xml_document doc;
    pugi::xml_node parent;
    pugi::xml_node current;
    pugi::xml_node child;
    detail::FileEncoding encoding;
    // The file that the document does not hold exactly, because its parse stopped at a fault or
    // its bytes were not all read back as written: save copies it aside before writing over
    // it. Cleared once the copy is made.
    QString originalToKeep;

    void resetDocument()
    {
        doc.reset();
        parent = doc;
        current = {};
        child = {};
    }

    std::string text() const
    {
        StringWriter writer;
        doc.save(writer, "", kFormatOptions, pugi::encoding_utf8);
        return std::move(writer.text);
    }
};

Markup::Markup() : m_impl(std::make_unique<Impl>())
{
    m_impl->resetDocument();
}

Markup::~Markup() = default;

bool Markup::load(const DocumentFile& source)
{
    const QString& fileName = source.path;
    Impl& d = *m_impl;
    d.resetDocument();
    d.encoding = {};
    d.originalToKeep.clear();
    // Never through a link: whoever put one in a file's place wants what it names shown, and
    // then saved over.
    const int fd = openPlainFileForReading(fileName);
    QFile file;
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0) {
            ::close(fd);
        }
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        return false;
    }
    detail::DecodedFile decodedFile = detail::decodeFile(bytes, source.ansiLanguageId);
    d.encoding = std::move(decodedFile.encoding);
    const ParseOutcome outcome = parseInto(d.doc, decodedFile.utf8);
    if (!outcome.parsedWhole || !decodedFile.exact) {
        d.originalToKeep = QFileInfo(fileName).absoluteFilePath();
    }
    return outcome.parsedWhole && decodedFile.exact && !outcome.strayText && outcome.topLevelElements == 1;
}

QString Markup::backupFileName(const QString& fileName)
{
    const QString stem = fileName + u".bak"_s;
    QString candidate = stem;
    for (int n = 1; QFileInfo::exists(candidate) || QFileInfo(candidate).isSymLink(); ++n) {
        candidate = stem + QString::number(n);
    }
    return candidate;
}

SaveResult Markup::keepBackup(const QString& fileName)
{
    // The copy never replaces an existing file: a name taken meanwhile fails rather than
    // losing an earlier copy. It is the user's alone, as the file was meant to be, whatever the
    // mode of what lay there.
    const QString backup = backupFileName(fileName);
    if (SaveResult copied = copyPrivately(fileName, backup); !copied) {
        return {false, u"could not keep a copy of %1 as %2: %3"_s.arg(QFileInfo(fileName).fileName(),
                                                                      QFileInfo(backup).fileName(), copied.error)};
    }
    return {true, {}};
}

SaveResult Markup::save(const QString& fileName) const
{
    Impl& d = *m_impl;
    if (std::optional<QString> unwritable = unwritableCharacter(d.doc, d.encoding.charset)) {
        return {false, *unwritable};
    }
    const std::string text = d.text();
    const QByteArray bytes = text.empty() ? QByteArray() : detail::encodeText(text, d.encoding);

    const bool overOriginal = !d.originalToKeep.isEmpty() && isSameFile(fileName, d.originalToKeep);
    QString backup;
    if (overOriginal && QFileInfo::exists(fileName)) {
        // Named before copying: keepBackup picks the same first free name.
        backup = backupFileName(fileName);
        if (SaveResult kept = keepBackup(fileName); !kept) {
            return kept;
        }
        d.originalToKeep.clear();
    }

    // Not QSaveFile: it writes through a link to wherever it points, and its errors do not say
    // that the disk is full.
    if (SaveResult written = writePrivateFile(fileName, bytes); !written) {
        return written;
    }
    if (overOriginal) {
        d.originalToKeep.clear(); // the file now holds this document's own text
    }
    return {true, {}, backup};
}

bool Markup::setDoc(const QString& text)
{
    Impl& d = *m_impl;
    d.resetDocument();
    detail::DecodedText utf8 = detail::decodeAs(detail::Charset::Utf8, text.toStdString());
    std::optional<detail::FileEncoding> declared = detail::encodingForLabel(detail::declaredEncoding(utf8.utf8));
    if (!declared) {
        // A label we cannot write exactly: the text goes out in UTF-8, and says so.
        utf8.utf8 = detail::declaringUtf8(utf8.utf8);
        declared = detail::FileEncoding{};
    }
    d.encoding = std::move(*declared);
    const ParseOutcome outcome = parseInto(d.doc, utf8.utf8);
    return utf8.complete && outcome.parsedWhole && !outcome.strayText && outcome.topLevelElements <= 1;
}

QString Markup::doc() const
{
    return QString::fromStdString(m_impl->text());
}

void Markup::resetPos()
{
    m_impl->current = {};
    m_impl->child = {};
}

bool Markup::findElem(const QString& name)
{
    Impl& d = *m_impl;
    const pugi::xml_node found = findFrom(d.current ? d.current.next_sibling() : d.parent.first_child(), name.toUtf8());
    if (!found) {
        return false;
    }
    d.current = found;
    d.child = {};
    return true;
}

bool Markup::findChildElem(const QString& name)
{
    Impl& d = *m_impl;
    if (!d.current) {
        return false;
    }
    const pugi::xml_node found = findFrom(d.child ? d.child.next_sibling() : d.current.first_child(), name.toUtf8());
    if (!found) {
        return false;
    }
    d.child = found;
    return true;
}

bool Markup::intoElem()
{
    Impl& d = *m_impl;
    if (!d.current) {
        return false;
    }
    d.parent = d.current;
    d.current = d.child;
    d.child = {};
    return true;
}

bool Markup::outOfElem()
{
    Impl& d = *m_impl;
    if (d.parent.type() != pugi::node_element) {
        return false;
    }
    d.child = d.current;
    d.current = d.parent;
    d.parent = d.parent.parent();
    return true;
}

QString Markup::tagName() const
{
    return QString::fromUtf8(m_impl->current.name());
}

QString Markup::childTagName() const
{
    return QString::fromUtf8(m_impl->child.name());
}

QString Markup::data() const
{
    return textOf(m_impl->current);
}

QString Markup::childData() const
{
    return textOf(m_impl->child);
}

bool Markup::setData(const QString& text)
{
    return setTextOf(m_impl->current, text, m_impl->encoding.newText);
}

QString Markup::attrib(const QString& name) const
{
    return decoded(m_impl->current.attribute(name.toUtf8().constData()).value());
}

QString Markup::childAttrib(const QString& name) const
{
    return decoded(m_impl->child.attribute(name.toUtf8().constData()).value());
}

bool Markup::setAttrib(const QString& name, const QString& value)
{
    return setAttributeOf(m_impl->current, name, value, m_impl->encoding.newText);
}

bool Markup::setChildAttrib(const QString& name, const QString& value)
{
    return setAttributeOf(m_impl->child, name, value, m_impl->encoding.newText);
}

bool Markup::addElem(const QString& name, const QString& text)
{
    Impl& d = *m_impl;
    const QByteArray tag = name.toUtf8();
    if (!isName(tag)) {
        return false;
    }
    d.current = addElement(d.parent, d.current, tag, text, d.encoding.newText);
    d.child = {};
    return true;
}

bool Markup::addChildElem(const QString& name, const QString& text)
{
    Impl& d = *m_impl;
    const QByteArray tag = name.toUtf8();
    if (!d.current || !isName(tag)) {
        return false;
    }
    d.child = addElement(d.current, d.child, tag, text, d.encoding.newText);
    return true;
}

bool Markup::removeElem()
{
    Impl& d = *m_impl;
    if (!d.current) {
        return false;
    }
    const pugi::xml_node previous = previousElement(d.current);
    removeElement(d.current);
    d.current = previous;
    d.child = {};
    return true;
}

bool Markup::removeChildElem()
{
    Impl& d = *m_impl;
    if (!d.child) {
        return false;
    }
    const pugi::xml_node previous = previousElement(d.child);
    removeElement(d.child);
    d.child = previous;
    return true;
}

} // namespace orvo::document
