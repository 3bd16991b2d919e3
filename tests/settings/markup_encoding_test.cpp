// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/markup.h"
#include "settings/settings_test_util.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>
#include <string_view>

using namespace Qt::Literals::StringLiterals;
using namespace std::string_view_literals;

namespace orvo::settings {
namespace {

using test::fixturePath;
using test::readBytes;

constexpr int kEnglish = 1033;
constexpr int kChineseSimplified = 2052;
constexpr int kChineseTraditional = 1028;

const QString kZh = u"中文电台"_s;
const QString kTw = u"中文電台"_s;
const QString kZhCafe = u"中文电台 Café"_s;
const QString kEdit = u"新é"_s;

struct EncodingCase {
    const char* file;
    int languageId; // only matters for files without any sign of their encoding
    QString text;
    std::string_view editBytes; // how kEdit is written back
};

// Each file holds `<Session title="TEXT"/>` and `<Name>TEXT</Name>` inside `OrvoRadio`.
const EncodingCase kEncodingCases[] = {
    {"utf8.xml", kEnglish, kZhCafe, "\xE6\x96\xB0\xC3\xA9"sv},
    {"utf8_bom.xml", kEnglish, kZhCafe, "\xE6\x96\xB0\xC3\xA9"sv},
    {"utf16le_bom.xml", kEnglish, kZhCafe, "\xB0\x65\xE9\x00"sv},
    {"utf16be_bom.xml", kEnglish, kZhCafe, "\x65\xB0\x00\xE9"sv},
    {"utf16le_no_bom.xml", kEnglish, kZhCafe, "\xB0\x65\xE9\x00"sv},
    {"utf16be_no_bom.xml", kEnglish, kZhCafe, "\x65\xB0\x00\xE9"sv},
    {"gb2312.xml", kEnglish, kZh, "\xD0\xC2\xA8\xA6"sv},
    {"gbk.xml", kEnglish, kTw, "\xD0\xC2\xA8\xA6"sv},
    {"gb18030.xml", kEnglish, kZh + u"\U00020000"_s, "\xD0\xC2\xA8\xA6"sv},
    // Big5 has no é: it goes out as a character reference.
    {"big5.xml", kEnglish, kTw, "\xB7\x73&#xE9;"sv},
    {"iso8859_1.xml", kEnglish, u"Café Zürich"_s, "&#x65B0;\xE9"sv},
    {"windows1252.xml", kEnglish, u"€ Café"_s, "&#x65B0;\xE9"sv},
    // The mark wins over a declaration of GBK.
    {"utf8_bom_declared_gbk.xml", kEnglish, kZh, "\xE6\x96\xB0\xC3\xA9"sv},
    // Neither mark nor declaration, not starting with "<", not UTF-8: the system's code page.
    {"ansi_gbk.xml", kChineseSimplified, kZh, "\xD0\xC2\xA8\xA6"sv},
    {"ansi_big5.xml", kChineseTraditional, kTw, "\xB7\x73&#xE9;"sv},
    {"ansi_1252.xml", kEnglish, u"Café"_s, "&#x65B0;\xE9"sv},
    // Valid UTF-8 stays UTF-8 whatever the system language.
    {"no_declaration_utf8.xml", kChineseSimplified, kZh, "\xE6\x96\xB0\xC3\xA9"sv},
};

void PrintTo(const EncodingCase& c, std::ostream* out)
{
    *out << c.file;
}

class MarkupEncoding : public ::testing::TestWithParam<EncodingCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        Markup::setAnsiLanguageId(GetParam().languageId);
    }
    void TearDown() override { Markup::setAnsiLanguageId(kEnglish); }

    QString source() const { return fixturePath(u"encodings/"_s + QString::fromUtf8(GetParam().file)); }
    QString target() const { return m_dir.filePath(u"out.xml"_s); }

    static void expectText(Markup& doc, const QString& text)
    {
        doc.resetPos();
        ASSERT_TRUE(doc.findElem(u"OrvoRadio"_s));
        ASSERT_TRUE(doc.intoElem());
        ASSERT_TRUE(doc.findElem(u"Session"_s));
        EXPECT_EQ(doc.attrib(u"title"_s), text);
        ASSERT_TRUE(doc.findElem(u"Name"_s));
        EXPECT_EQ(doc.data(), text);
    }

private:
    QTemporaryDir m_dir;
};

TEST_P(MarkupEncoding, ReadsTheText)
{
    Markup doc;
    ASSERT_TRUE(doc.load(source()));
    expectText(doc, GetParam().text);
}

TEST_P(MarkupEncoding, SavingUnchangedKeepsEveryByte)
{
    Markup doc;
    ASSERT_TRUE(doc.load(source()));
    ASSERT_TRUE(doc.save(target()));
    EXPECT_EQ(readBytes(target()), readBytes(source()));
}

TEST_P(MarkupEncoding, EditsAreWrittenInTheEncodingAndWithTheMarkFound)
{
    Markup doc;
    ASSERT_TRUE(doc.load(source()));
    ASSERT_TRUE(doc.findElem(u"OrvoRadio"_s));
    ASSERT_TRUE(doc.intoElem());
    ASSERT_TRUE(doc.findElem(u"Name"_s));
    ASSERT_TRUE(doc.setData(kEdit));
    ASSERT_TRUE(doc.save(target()));

    const QByteArray saved = readBytes(target());
    const QByteArray original = readBytes(source());
    EXPECT_EQ(saved.left(4), original.left(4)); // the mark, or the declaration's first bytes
    const std::string_view edit = GetParam().editBytes;
    EXPECT_TRUE(saved.contains(QByteArrayView(edit.data(), static_cast<qsizetype>(edit.size()))));

    Markup again;
    ASSERT_TRUE(again.load(target()));
    again.findElem(u"OrvoRadio"_s);
    again.intoElem();
    again.findElem(u"Name"_s);
    EXPECT_EQ(again.data(), kEdit);
}

INSTANTIATE_TEST_SUITE_P(Files, MarkupEncoding, ::testing::ValuesIn(kEncodingCases),
                         [](const ::testing::TestParamInfo<EncodingCase>& param) {
                             std::string name = param.param.file;
                             name.resize(name.find('.'));
                             return name;
                         });

TEST(MarkupEncodingFallback, TheLegacyCodePageFollowsTheSystemLanguage)
{
    const QString file = fixturePath(u"encodings/ansi_gbk.xml"_s);
    Markup doc;
    Markup::setAnsiLanguageId(kEnglish);
    doc.load(file);
    doc.findElem(u"OrvoRadio"_s);
    doc.intoElem();
    doc.findElem(u"Name"_s);
    EXPECT_EQ(doc.data(), u"ÖÐÎÄµçÌ¨"_s); // the same bytes in windows-1252

    Markup::setAnsiLanguageId(kChineseSimplified);
    doc.load(file);
    doc.findElem(u"OrvoRadio"_s);
    doc.intoElem();
    doc.findElem(u"Name"_s);
    EXPECT_EQ(doc.data(), kZh);
    Markup::setAnsiLanguageId(kEnglish);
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
        Markup::setAnsiLanguageId(c.languageId);
        Markup doc;
        doc.load(fixturePath(QString::fromUtf8(c.file)));
        doc.findElem(u"OrvoRadio"_s);
        doc.intoElem();
        doc.findElem(u"Name"_s);
        EXPECT_EQ(doc.data(), c.text) << c.languageId;
    }
    Markup::setAnsiLanguageId(kEnglish);
}

// Only a file that does not start with "<" may be taken for a legacy code page; one that does
// is UTF-8, and its bytes go back unchanged even where they are not UTF-8.
TEST(MarkupEncodingFallback, AFileStartingWithATagIsUtf8EvenWhenItsBytesAreNot)
{
    QTemporaryDir dir;
    const QString source = fixturePath(u"encodings/starts_with_tag_gbk.xml"_s);
    Markup::setAnsiLanguageId(kChineseSimplified);
    Markup doc;
    ASSERT_TRUE(doc.load(source));
    Markup::setAnsiLanguageId(kEnglish);
    doc.findElem(u"OrvoRadio"_s);
    doc.intoElem();
    doc.findElem(u"Name"_s);
    EXPECT_NE(doc.data(), kZh);
    EXPECT_TRUE(doc.data().contains(QChar::ReplacementCharacter));
    ASSERT_TRUE(doc.save(dir.filePath(u"out.xml"_s)));
    EXPECT_EQ(readBytes(dir.filePath(u"out.xml"_s)), readBytes(source));
}

QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(static_cast<char>(c.unicode() & 0xFF));
        bytes.append(static_cast<char>(c.unicode() >> 8));
    }
    return bytes;
}

struct DeclaredCase {
    const char* name;
    QString declaration;
    QByteArray expected; // the file after adding <R>新</R>
};

// A document made in memory is written as its declaration says, else in UTF-8 without a mark.
TEST(MarkupEncodingDeclared, ANewDocumentIsWrittenAsItsDeclarationSays)
{
    const QString gbk = u"<?xml version=\"1.0\" encoding=\"GBK\"?>"_s;
    const QString utf16 = u"<?xml version=\"1.0\" encoding=\"UTF-16\"?>"_s;
    const QString latin = u"<?xml version=\"1.0\" encoding=\"windows-1252\"?>"_s;
    const QString unknown = u"<?xml version=\"1.0\" encoding=\"x-no-such-charset\"?>"_s;
    const DeclaredCase cases[] = {
        {"none", {}, "<R>\xE6\x96\xB0</R>\r\n"},
        {"GBK", gbk, gbk.toLatin1() + "\r\n<R>\xD0\xC2</R>\r\n"},
        {"UTF-16", utf16, "\xFF\xFE" + utf16le(utf16 + u"\r\n<R>新</R>\r\n"_s)},
        {"windows-1252", latin, latin.toLatin1() + "\r\n<R>&#x65B0;</R>\r\n"},
        {"unknown", unknown, unknown.toLatin1() + "\r\n<R>\xE6\x96\xB0</R>\r\n"},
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

} // namespace
} // namespace orvo::settings
