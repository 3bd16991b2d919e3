// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document_test_util.h"
#include "document/markup.h"
#include "resources/language.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <iconv.h>

#include <optional>
#include <ostream>
#include <string_view>

using namespace Qt::Literals::StringLiterals;
using namespace std::string_view_literals;

namespace orvo::document {
namespace {

using test::fixturePath;
using test::readBytes;
using test::writeBytes;

constexpr int kEnglish = resources::kLocaleEnUs;
constexpr int kChineseSimplified = resources::kLocaleZhCn;
constexpr int kChineseTraditional = resources::kLocaleZhTw;
constexpr int kRussian = 1049;

const QString kZh = u"中文电台"_s;
const QString kTw = u"中文電台"_s;
const QString kZhCafe = u"中文电台 Café"_s;
const QString kEdit = u"新é€"_s;

QByteArray bytesOf(std::string_view text)
{
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// `ascii` as `file` spells it: one byte per character, or UTF-16 the way round its start shows.
QByteArray spelled(std::string_view ascii, const QByteArray& file)
{
    const bool bigEndian = file.startsWith("\xFE\xFF") || file.startsWith(QByteArray("\0<", 2));
    const bool littleEndian = file.startsWith("\xFF\xFE") || file.startsWith(QByteArray("<\0", 2));
    QByteArray out;
    for (const char c : ascii) {
        if (bigEndian) {
            out.append('\0');
        }
        out.append(c);
        if (littleEndian) {
            out.append('\0');
        }
    }
    return out;
}

// The text of `<Session title>` and of `<Name>` inside `OrvoRadio`; both empty when the walk
// finds no such elements.
std::pair<QString, QString> sessionAndName(Markup& doc)
{
    doc.resetPos();
    if (!doc.findElem(u"OrvoRadio"_s) || !doc.intoElem()) {
        return {};
    }
    QString session;
    if (doc.findElem(u"Session"_s)) {
        session = doc.attrib(u"title"_s);
    }
    doc.resetPos();
    return {session, doc.findElem(u"Name"_s) ? doc.data() : QString()};
}

// ---- Files written back exactly ----

struct RoundTripCase {
    const char* name;
    const char* file;
    int languageId; // only matters for files that name no encoding
    QString text;
    std::string_view editBytes; // how kEdit is written back
};

constexpr std::string_view kEditUtf8 = "\xE6\x96\xB0\xC3\xA9\xE2\x82\xAC";
constexpr std::string_view kEditUtf16Le = "\xB0\x65\xE9\x00\xAC\x20"sv;
constexpr std::string_view kEditUtf16Be = "\x65\xB0\x00\xE9\x20\xAC"sv;
constexpr std::string_view kEditGb18030 = "\xD0\xC2\xA8\xA6\xA2\xE3";
// GB2312 and GBK have no €: a strict reader of the label would refuse GB18030's A2 E3.
constexpr std::string_view kEditGb2312 = "\xD0\xC2\xA8\xA6&#x20AC;";
constexpr std::string_view kEditGbk = "\xD0\xC2\xA8\xA6&#x20AC;";
constexpr std::string_view kEditBig5 = "\xB7\x73&#xE9;\xA3\xE1"; // Big5 has no é
constexpr std::string_view kEditLatin1 = "&#x65B0;\xE9&#x20AC;";
constexpr std::string_view kEditWindows1252 = "&#x65B0;\xE9\x80";

// Each file holds `<Session title="TEXT"/>` and `<Name>TEXT</Name>` inside `OrvoRadio`; some
// hold more after them that an edit must not touch.
const RoundTripCase kRoundTripCases[] = {
    {"utf8", "utf8.xml", kEnglish, kZhCafe, kEditUtf8},
    {"utf8_bom", "utf8_bom.xml", kEnglish, kZhCafe, kEditUtf8},
    {"utf16le_bom", "utf16le_bom.xml", kEnglish, kZhCafe, kEditUtf16Le},
    {"utf16be_bom", "utf16be_bom.xml", kEnglish, kZhCafe, kEditUtf16Be},
    {"utf16le_no_bom", "utf16le_no_bom.xml", kEnglish, kZhCafe, kEditUtf16Le},
    {"utf16be_no_bom", "utf16be_no_bom.xml", kEnglish, kZhCafe, kEditUtf16Be},
    // The GB labels are read as GB18030, so the four-byte characters a Windows program left in
    // the comment, CDATA and address after the name stay as they are; typed text is written
    // only with characters of the label's own set, a typed € as a reference.
    {"gb2312", "gb2312.xml", kEnglish, kZh, kEditGb2312},
    {"gb2312_four_byte", "gb2312_four_byte.xml", kEnglish, kZh + u"€"_s, kEditGb2312},
    {"gbk", "gbk.xml", kEnglish, kTw, kEditGbk},
    // A reference to a character outside the label stays a reference.
    {"gb2312_reference", "gb2312_reference.xml", kEnglish, u"镕中"_s, kEditGb2312},
    {"gbk_reference", "gbk_reference.xml", kEnglish, u"€中"_s, kEditGbk},
    {"gb18030", "gb18030.xml", kEnglish, kZh + u"\U00020000"_s, kEditGb18030},
    {"big5", "big5.xml", kEnglish, kTw, kEditBig5},
    // Big5 gives 兀, 嗀, 十 and 卅 two codes each; each code reads as a character of its own.
    {"big5_duplicates", "big5_duplicates.xml", kEnglish, u"兀\uFA0C嗀\uFA0D\u3038十\u303A卅"_s, kEditBig5},
    {"iso8859_1", "iso8859_1.xml", kEnglish, u"Café Zürich"_s, kEditLatin1},
    {"windows1252", "windows1252.xml", kEnglish, u"€ Café"_s, kEditWindows1252},
    // The five bytes windows-1252 leaves undefined read as the C1 controls of the same value.
    {"windows1252_undefined", "windows1252_undefined.xml", kEnglish, u"\u0081\u008D\u008F\u0090\u009D €"_s,
     kEditWindows1252},
    // The mark wins over a declaration of GBK.
    {"utf8_bom_declared_gbk", "utf8_bom_declared_gbk.xml", kEnglish, kZh, kEditUtf8},
    // Naming no encoding and not valid UTF-8: the system's code page, also for a file that
    // starts with a tag or has a declaration without an encoding.
    {"ansi_gbk", "ansi_gbk.xml", kChineseSimplified, kZh, kEditGb18030},
    {"ansi_gbk_starting_with_a_tag", "starts_with_tag_gbk.xml", kChineseSimplified, kZh, kEditGb18030},
    {"ansi_gbk_declaration_without_encoding", "no_encoding_declared_gbk.xml", kChineseSimplified, kZh, kEditGb18030},
    {"ansi_big5", "ansi_big5.xml", kChineseTraditional, kTw, kEditBig5},
    {"ansi_1252", "ansi_1252.xml", kEnglish, u"Café"_s, kEditWindows1252},
    {"ansi_1252_other_language", "ansi_1252.xml", kRussian, u"Café"_s, kEditWindows1252},
    // Valid UTF-8 stays UTF-8 whatever the system language.
    {"no_declaration_utf8", "no_declaration_utf8.xml", kChineseSimplified, kZh, kEditUtf8},
};

void PrintTo(const RoundTripCase& c, std::ostream* out)
{
    *out << c.name;
}

class MarkupEncodingRoundTrip : public ::testing::TestWithParam<RoundTripCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // `path` as read on a system of the case's language.
    DocumentFile read(const QString& path) const { return {path, GetParam().languageId}; }
    QString source() const { return fixturePath(u"encodings/"_s + QString::fromUtf8(GetParam().file)); }
    QString target() const { return m_dir.filePath(u"out.xml"_s); }

private:
    QTemporaryDir m_dir;
};

TEST_P(MarkupEncodingRoundTrip, ReadsTheTextCleanly)
{
    Markup doc;
    ASSERT_TRUE(doc.load(read(source())));
    EXPECT_EQ(sessionAndName(doc), std::make_pair(GetParam().text, GetParam().text));
}

TEST_P(MarkupEncodingRoundTrip, SavingUnchangedKeepsEveryByte)
{
    Markup doc;
    ASSERT_TRUE(doc.load(read(source())));
    ASSERT_TRUE(doc.save(target()));
    EXPECT_EQ(readBytes(target()), readBytes(source()));
    EXPECT_FALSE(QFileInfo::exists(source() + u".bak"_s));
}

// An edit is written in the file's encoding and mark; every byte before and after the edited
// element stays as it was.
TEST_P(MarkupEncodingRoundTrip, AnEditChangesOnlyTheEditedBytes)
{
    Markup doc;
    ASSERT_TRUE(doc.load(read(source())));
    ASSERT_TRUE(doc.findElem(u"OrvoRadio"_s));
    ASSERT_TRUE(doc.intoElem());
    ASSERT_TRUE(doc.findElem(u"Name"_s));
    ASSERT_TRUE(doc.setData(kEdit));
    ASSERT_TRUE(doc.save(target()));

    const QByteArray saved = readBytes(target());
    const QByteArray original = readBytes(source());
    const QByteArray open = spelled("<Name>", original);
    const QByteArray close = spelled("</Name>", original);
    ASSERT_GE(original.indexOf(open), 0);
    const qsizetype before = original.indexOf(open) + open.size();
    const qsizetype after = original.indexOf(close);
    EXPECT_EQ(saved.left(before), original.left(before));
    EXPECT_EQ(saved.mid(saved.size() - (original.size() - after)), original.mid(after));
    EXPECT_EQ(saved.mid(before, saved.size() - before - (original.size() - after)), bytesOf(GetParam().editBytes));

    Markup again;
    ASSERT_TRUE(again.load(read(target())));
    EXPECT_EQ(sessionAndName(again).second, kEdit);
}

INSTANTIATE_TEST_SUITE_P(Files, MarkupEncodingRoundTrip, ::testing::ValuesIn(kRoundTripCases),
                         [](const ::testing::TestParamInfo<RoundTripCase>& param) { return param.param.name; });

TEST(MarkupEncodingFallback, TheLegacyCodePageFollowsTheSystemLanguage)
{
    const QString file = fixturePath(u"encodings/ansi_gbk.xml"_s);
    Markup doc;
    doc.load({file, kEnglish});
    doc.findElem(u"OrvoRadio"_s);
    doc.intoElem();
    doc.findElem(u"Name"_s);
    EXPECT_EQ(doc.data(), u"ÖÐÎÄµçÌ¨"_s); // the same bytes in windows-1252

    doc.load({file, kChineseSimplified});
    doc.findElem(u"OrvoRadio"_s);
    doc.intoElem();
    doc.findElem(u"Name"_s);
    EXPECT_EQ(doc.data(), kZh);

    // A plain path reads as on an English system.
    doc.load(file);
    doc.findElem(u"OrvoRadio"_s);
    doc.intoElem();
    doc.findElem(u"Name"_s);
    EXPECT_EQ(doc.data(), u"ÖÐÎÄµçÌ¨"_s);
}

// Each Chinese locale reads old files in its platform's code page, also the locales whose
// windows show English texts.
TEST(MarkupEncodingFallback, EachChineseLocaleHasItsLegacyCodePage)
{
    struct Case {
        int languageId;
        const char* file;
        QString text;
    };
    const Case cases[] = {
        {2052, "encodings/ansi_gbk.xml", kZh},  {4100, "encodings/ansi_gbk.xml", kZh},
        {1028, "encodings/ansi_big5.xml", kTw}, {3076, "encodings/ansi_big5.xml", kTw},
        {5124, "encodings/ansi_big5.xml", kTw},
    };
    for (const Case& c : cases) {
        Markup doc;
        doc.load({fixturePath(QString::fromUtf8(c.file)), c.languageId});
        doc.findElem(u"OrvoRadio"_s);
        doc.intoElem();
        doc.findElem(u"Name"_s);
        EXPECT_EQ(doc.data(), c.text) << c.languageId;
    }
}

// ---- Files not held exactly ----

QByteArray wide(const QString& text, int width, bool bigEndian)
{
    QByteArray out;
    for (const char32_t cp : text.toUcs4()) {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian ? width - 1 - i : i);
            out.append(static_cast<char>((cp >> shift) & 0xFF));
        }
    }
    return out;
}

QByteArray declared(const char* label, const QByteArray& name)
{
    return "<?xml version=\"1.0\" encoding=\"" + QByteArray(label) + "\"?>\r\n<OrvoRadio>\r\n<Name>" + name +
           "</Name>\r\n</OrvoRadio>\r\n";
}

QByteArray wideText(const char* label, const QString& name, int width, bool bigEndian)
{
    const QString text =
        u"<?xml version=\"1.0\" encoding=\"%1\"?>\r\n<OrvoRadio>\r\n<Name>%2</Name>\r\n</OrvoRadio>\r\n"_s;
    return wide(text.arg(QString::fromLatin1(label), name), width, bigEndian);
}

struct OddCase {
    const char* name;
    QByteArray bytes;
    int languageId;
    QString nameText; // what readers see of `<Name>`
};

const QString kFffd(QChar::ReplacementCharacter);

// Bytes that do not decode, NUL, UTF-32 and labels we cannot write back: the file is
// ill-formed, readers see what could be read, and the first save keeps the file as a backup
// and writes the text in UTF-8.
const OddCase kOddCases[] = {
    {"declared_utf8_holding_gbk", declared("UTF-8", "\xD6\xD0\xCE\xC4"), kChineseSimplified, kFffd.repeated(4)},
    {"no_declaration_not_gb18030", "<OrvoRadio>\r\n<Name>\xD6\xD0\x80</Name>\r\n</OrvoRadio>\r\n", kChineseSimplified,
     u"中"_s + kFffd},
    {"gbk_euro_byte", declared("GBK", "\xD6\xD0\x80"), kEnglish, u"中"_s + kFffd},
    {"big5_box_drawing_duplicate", declared("Big5", "\xF9\xF9"), kEnglish, kFffd.repeated(2)},
    {"ascii_high_byte", declared("US-ASCII", "Caf\xE9"), kEnglish, u"Caf"_s + kFffd},
    {"utf8_mark_invalid_bytes", "\xEF\xBB\xBF" + declared("UTF-8", "Caf\xE9"), kEnglish, u"Caf"_s + kFffd},
    {"nul_before_root", "<?xml version=\"1.0\"?>\r\n" + QByteArray(2, '\0') + "<OrvoRadio><Name>One</Name></OrvoRadio>",
     kEnglish, u"One"_s},
    {"nul_in_text", declared("UTF-8", QByteArray("O\0ne", 4)), kEnglish, u"One"_s},
    {"nul_bytes_only", QByteArray(512, '\0'), kEnglish, {}},
    {"utf16le_lone_surrogate",
     "\xFF\xFE" +
         wideText("UTF-16", u"A\uFFFFB"_s, 2, false).replace(wide(u"\uFFFF"_s, 2, false), QByteArray("\x00\xD8", 2)),
     kEnglish, u"A"_s + kFffd + u"B"_s},
    {"utf32le_mark", QByteArray("\xFF\xFE\0\0", 4) + wideText("UTF-32", kZh, 4, false), kEnglish, kZh},
    {"utf32be_no_mark", wideText("UTF-32", kZh, 4, true), kEnglish, kZh},
    {"utf32_label_on_one_byte_markup", declared("UTF-32", "Caf\xC3\xA9"), kEnglish, u"Café"_s},
    {"utf16_label_on_one_byte_markup", declared("UTF-16", "Caf\xC3\xA9"), kEnglish, u"Café"_s},
    {"utf7_label_on_utf8", declared("UTF-7", "\xE4\xB8\xAD C++"), kEnglish, u"中 C++"_s},
    {"iso_2022_jp", declared("ISO-2022-JP", "\x1B$BF|K\\8l\x1B(B"), kEnglish, u"日本語"_s},
    {"unknown_label", declared("x-no-such-charset", "Caf\xC3\xA9"), kEnglish, u"Café"_s},
};

void PrintTo(const OddCase& c, std::ostream* out)
{
    *out << c.name;
}

class MarkupOddFile : public ::testing::TestWithParam<OddCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        writeBytes(file(), GetParam().bytes);
    }

    // `path` as read on a system of the case's language.
    DocumentFile read(const QString& path) const { return {path, GetParam().languageId}; }
    QString file() const { return m_dir.filePath(u"Config.xml"_s); }
    QStringList entries() const { return QDir(m_dir.path()).entryList(QDir::Files); }

private:
    QTemporaryDir m_dir;
};

TEST_P(MarkupOddFile, IsIllFormedAndReadsWhatCouldBeRead)
{
    Markup doc;
    EXPECT_FALSE(doc.load(read(file())));
    EXPECT_EQ(sessionAndName(doc).second, GetParam().nameText);
}

TEST_P(MarkupOddFile, TheFirstSaveKeepsTheFileAsABackupAndWritesUtf8)
{
    const QByteArray original = GetParam().bytes;
    Markup doc;
    doc.load(read(file()));
    ASSERT_TRUE(doc.save(file()));
    EXPECT_EQ(readBytes(file() + u".bak"_s), original);

    const QByteArray saved = readBytes(file());
    EXPECT_EQ(saved.startsWith("\xEF\xBB\xBF"), original.startsWith("\xEF\xBB\xBF")); // only a UTF-8 mark stays
    if (saved.startsWith("<?xml") && saved.contains("encoding=")) {
        EXPECT_TRUE(saved.contains("encoding=\"UTF-8\"")) << saved.constData();
    }
    Markup again;
    EXPECT_EQ(again.load(read(file())), !GetParam().nameText.isEmpty());
    EXPECT_EQ(sessionAndName(again).second, GetParam().nameText);

    // The file is now the document's own text: the next save makes no second copy.
    ASSERT_TRUE(again.save(file()));
    EXPECT_EQ(entries(), (QStringList{u"Config.xml"_s, u"Config.xml.bak"_s}));
}

INSTANTIATE_TEST_SUITE_P(Files, MarkupOddFile, ::testing::ValuesIn(kOddCases),
                         [](const ::testing::TestParamInfo<OddCase>& param) { return param.param.name; });

// ---- Documents made from text ----

QByteArray utf16le(const QString& text)
{
    return wide(text, 2, false);
}

struct DeclaredCase {
    const char* name;
    QString declaration;
    QByteArray expected; // the file after adding <R>新</R>
};

// A document made in memory is written as its declaration says, else in UTF-8 without a mark;
// a label we cannot write exactly becomes UTF-8.
TEST(MarkupEncodingDeclared, ANewDocumentIsWrittenAsItsDeclarationSays)
{
    const auto declaration = [](const char* label) {
        return u"<?xml version=\"1.0\" encoding=\"%1\"?>"_s.arg(QString::fromLatin1(label));
    };
    const QByteArray utf8Declaration = declaration("UTF-8").toLatin1();
    const DeclaredCase cases[] = {
        {"none", {}, "<R>\xE6\x96\xB0</R>\r\n"},
        {"GBK", declaration("GBK"), declaration("GBK").toLatin1() + "\r\n<R>\xD0\xC2</R>\r\n"},
        {"UTF-16", declaration("UTF-16"), "\xFF\xFE" + utf16le(declaration("UTF-16") + u"\r\n<R>新</R>\r\n"_s)},
        {"windows-1252", declaration("windows-1252"),
         declaration("windows-1252").toLatin1() + "\r\n<R>&#x65B0;</R>\r\n"},
        {"unknown", declaration("x-no-such-charset"), utf8Declaration + "\r\n<R>\xE6\x96\xB0</R>\r\n"},
        {"UTF-32", declaration("UTF-32"), utf8Declaration + "\r\n<R>\xE6\x96\xB0</R>\r\n"},
        {"ISO-2022-JP", declaration("ISO-2022-JP"), utf8Declaration + "\r\n<R>\xE6\x96\xB0</R>\r\n"},
    };
    QTemporaryDir dir;
    for (const DeclaredCase& c : cases) {
        SCOPED_TRACE(c.name);
        Markup doc;
        ASSERT_TRUE(doc.setDoc(c.declaration));
        ASSERT_TRUE(doc.addElem(u"R"_s, u"新"_s));
        const QString file = dir.filePath(QString::fromUtf8(c.name));
        ASSERT_TRUE(doc.save(file));
        EXPECT_EQ(readBytes(file), c.expected);
    }
}

// A new text replaces the document, and with it the encoding the file was found in: writing
// GBK under a UTF-8 declaration would garble the file for every reader.
TEST(MarkupEncodingDeclared, SetDocDropsTheEncodingFoundOnLoading)
{
    QTemporaryDir dir;
    Markup doc;
    ASSERT_TRUE(doc.load(fixturePath(u"encodings/gbk.xml"_s)));
    ASSERT_TRUE(doc.setDoc(u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s));
    doc.addElem(u"R"_s, u"新"_s);
    const QString file = dir.filePath(u"out.xml"_s);
    ASSERT_TRUE(doc.save(file));
    EXPECT_EQ(readBytes(file), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<R>\xE6\x96\xB0</R>\r\n"));
}

// No XML file may hold NUL: an edit leaves it out rather than writing a file no reader reads
// whole.
TEST(MarkupEncodingDeclared, ANulInAnEditIsLeftOut)
{
    QTemporaryDir dir;
    Markup doc;
    doc.addElem(u"R"_s, u"a\0b"_s);
    doc.setAttrib(u"t"_s, u"c\0d"_s);
    const QString file = dir.filePath(u"out.xml"_s);
    ASSERT_TRUE(doc.save(file));
    EXPECT_EQ(readBytes(file), QByteArray("<R t=\"cd\">ab</R>\r\n"));
}

// ---- Characters the encoding cannot hold ----

struct PlaceCase {
    const char* place;
    QString body;       // after a Big5 declaration; each holds é, which Big5 has not
    QByteArray written; // empty: the save is refused
};

// A character reference means the character only in text and attribute values; anywhere else
// the save is refused, says where, and leaves the file as it was.
TEST(MarkupEncodingUnheld, AReferenceStandsInOnlyForTextAndAttributeValues)
{
    const QString declaration = u"<?xml version=\"1.0\" encoding=\"Big5\"?>"_s;
    const PlaceCase cases[] = {
        {"text", u"<R>é</R>"_s, "<R>&#xE9;</R>"},
        {"attribute value", u"<R a=\"é\"/>"_s, "<R a=\"&#xE9;\"/>"},
        {"element name", u"<é/>"_s, {}},
        {"attribute name", u"<R é=\"1\"/>"_s, {}},
        {"comment", u"<R><!--é--></R>"_s, {}},
        {"processing instruction", u"<?p é?><R/>"_s, {}},
        {"CDATA section", u"<R><![CDATA[é]]></R>"_s, {}},
        {"document type declaration", u"<!DOCTYPE R [<!ENTITY e \"é\">]><R/>"_s, {}},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Config.xml"_s);
    for (const PlaceCase& c : cases) {
        SCOPED_TRACE(c.place);
        writeBytes(file, "old");
        Markup doc;
        ASSERT_TRUE(doc.setDoc(declaration + c.body));
        const SaveResult result = doc.save(file);
        if (c.written.isEmpty()) {
            EXPECT_FALSE(result);
            EXPECT_TRUE(result.error.contains(QString::fromLatin1(c.place))) << result.error.toStdString();
            EXPECT_TRUE(result.error.contains(u"U+00E9"_s)) << result.error.toStdString();
            EXPECT_EQ(readBytes(file), QByteArray("old"));
        } else {
            EXPECT_TRUE(result);
            EXPECT_EQ(readBytes(file), declaration.toLatin1() + c.written);
        }
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"Config.xml"_s});
    }
}

// ---- New text inside the declared set ----

// What the C library's converter of `label`, a strict reader, reads from `bytes`; nullopt when
// it refuses any byte.
std::optional<QString> readStrictly(const char* label, const QByteArray& bytes)
{
    const iconv_t cd = iconv_open("UTF-8", label);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        ADD_FAILURE() << "no converter for " << label;
        return std::nullopt;
    }
    QByteArray out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.constData()); // iconv does not write through it
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* next = out.data();
    size_t room = static_cast<size_t>(out.size());
    const size_t rc = iconv(cd, &in, &inLeft, &next, &room);
    iconv_close(cd);
    if (rc == static_cast<size_t>(-1) || inLeft != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(out.constData(), next - out.constData());
}

// Text the user types goes into a file only as bytes that a strict reader of its label takes,
// whatever the label, both in a new document and in a file loaded and edited again; what the
// label lacks stands as a reference, and reads back as the character.
TEST(MarkupEncodingStrict, NewTextIsWrittenOnlyWithBytesTheLabelHolds)
{
    // U+0081 is one of the five bytes windows-1252 leaves undefined: read, never typed.
    const QString typed = u"镕€中é Test \U00020000 \u0081"_s;
    const char* labels[] = {"GB2312",     "GBK",          "CP936",    "GB18030", "Big5",  "CP950",
                            "ISO-8859-1", "windows-1252", "US-ASCII", "UTF-8",   "UTF-16"};
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Favorites.xml"_s);
    for (const char* label : labels) {
        SCOPED_TRACE(label);
        Markup doc;
        ASSERT_TRUE(doc.setDoc(u"<?xml version=\"1.0\" encoding=\"%1\"?>"_s.arg(QLatin1StringView(label))));
        ASSERT_TRUE(doc.addElem(u"OrvoRadio"_s));
        ASSERT_TRUE(doc.setAttrib(u"title"_s, typed));
        ASSERT_TRUE(doc.addChildElem(u"Name"_s, typed));
        ASSERT_TRUE(doc.save(file));
        EXPECT_TRUE(readStrictly(label, readBytes(file)).has_value()) << readBytes(file).toHex(' ').toStdString();

        Markup again;
        ASSERT_TRUE(again.load(file));
        ASSERT_TRUE(again.findElem(u"OrvoRadio"_s) && again.findChildElem(u"Name"_s));
        EXPECT_EQ(again.attrib(u"title"_s), typed);
        EXPECT_EQ(again.childData(), typed);
        ASSERT_TRUE(again.setAttrib(u"title"_s, typed + u'2'));
        ASSERT_TRUE(again.addChildElem(u"Name"_s, typed + u'3'));
        ASSERT_TRUE(again.save(file));
        const std::optional<QString> read = readStrictly(label, readBytes(file));
        ASSERT_TRUE(read.has_value()) << readBytes(file).toHex(' ').toStdString();
        // Only references stand for the characters the label lacks, never other bytes.
        EXPECT_FALSE(read->contains(u'\uFFFD'));

        Markup last;
        ASSERT_TRUE(last.load(file));
        ASSERT_TRUE(last.findElem(u"OrvoRadio"_s));
        EXPECT_EQ(last.attrib(u"title"_s), typed + u'2');
    }
}

// Where no reference can stand, a character outside the label refuses the save, as it always
// did: the label's own set decides, not the larger code page it is read in.
TEST(MarkupEncodingStrict, OutsideValuesACharacterTheLabelLacksRefusesTheSave)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"Config.xml"_s);
    Markup doc;
    ASSERT_TRUE(doc.setDoc(u"<?xml version=\"1.0\" encoding=\"GB2312\"?><R><!--镕--></R>"_s));
    const SaveResult result = doc.save(file);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.error.contains(u"GB2312"_s) && result.error.contains(u"U+9555"_s)) << result.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(file));
}

} // namespace
} // namespace orvo::document
