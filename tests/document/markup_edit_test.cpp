// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document_test_util.h"
#include "document/markup.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document {
namespace {

using test::fixturePath;
using test::readBytes;

// ---- Navigation ----

const QString kTree = u"<R>\r\n<A>1</A>\r\n<B>2<C>x</C><D/><C>y</C></B>\r\n<A>3</A>\r\n</R>\r\n"_s;

// findElem searches forward from the current element among its siblings only. A search that fails
// leaves the position alone, which is why the last element found can still be read afterwards.
TEST(MarkupNavigation, FindsSiblingsByNameInOrderAndStaysWhenNoneIsLeft)
{
    Markup doc;
    ASSERT_TRUE(doc.setDoc(kTree));
    ASSERT_TRUE(doc.findElem(u"R"_s));
    ASSERT_TRUE(doc.intoElem());
    ASSERT_TRUE(doc.findElem(u"A"_s));
    EXPECT_EQ(doc.data(), u"1"_s);
    ASSERT_TRUE(doc.findElem(u"A"_s));
    EXPECT_EQ(doc.data(), u"3"_s);
    EXPECT_FALSE(doc.findElem(u"A"_s));
    EXPECT_EQ(doc.data(), u"3"_s);
    // The rewind stays on the level the walk is on: the next find gives the first A inside R, not
    // R itself.
    doc.resetPos();
    ASSERT_TRUE(doc.findElem());
    EXPECT_EQ(doc.tagName(), u"A"_s);
    ASSERT_TRUE(doc.findElem());
    EXPECT_EQ(doc.tagName(), u"B"_s);
}

TEST(MarkupNavigation, NamesMatchWithCase)
{
    Markup doc;
    ASSERT_TRUE(doc.setDoc(u"<R><general/><General/></R>"_s));
    doc.findElem();
    doc.intoElem();
    ASSERT_TRUE(doc.findElem(u"General"_s));
    // Needed because <general/> stands before the current element and findElem does not look back.
    doc.resetPos();
    ASSERT_TRUE(doc.findElem(u"general"_s));
    ASSERT_FALSE(doc.findElem(u"GENERAL"_s));
}

// The walk has a current element and, below it, a separate child position. intoElem makes the
// current child the current element; with no child chosen it goes in before the first one.
TEST(MarkupNavigation, ChildPositionAndLeavingAnElementComeBackToWhereTheWalkWas)
{
    Markup doc;
    ASSERT_TRUE(doc.setDoc(kTree));
    doc.findElem(u"R"_s);
    doc.intoElem();
    doc.findElem(u"B"_s);
    // B holds elements, so it has no text of its own.
    EXPECT_EQ(doc.data(), QString());
    ASSERT_TRUE(doc.findChildElem(u"C"_s));
    EXPECT_EQ(doc.childTagName(), u"C"_s);
    EXPECT_EQ(doc.childData(), u"x"_s);
    // Goes on from the first C and passes over D. The failed search after it must leave this child
    // chosen, or intoElem below would not land on it.
    ASSERT_TRUE(doc.findChildElem(u"C"_s));
    EXPECT_EQ(doc.childData(), u"y"_s);
    EXPECT_FALSE(doc.findChildElem(u"C"_s));

    ASSERT_TRUE(doc.intoElem()); // the second C becomes current
    EXPECT_EQ(doc.data(), u"y"_s);
    EXPECT_FALSE(doc.findElem());
    // Leaving makes the parent current again, so the next findElem goes on behind B and finds the
    // second A instead of starting over.
    ASSERT_TRUE(doc.outOfElem());
    EXPECT_EQ(doc.tagName(), u"B"_s);
    ASSERT_TRUE(doc.findElem());
    EXPECT_EQ(doc.data(), u"3"_s);
    ASSERT_TRUE(doc.outOfElem());
    ASSERT_TRUE(doc.outOfElem() == false); // the top level has no parent to leave to
    EXPECT_EQ(doc.tagName(), u"R"_s);
}

// An empty document has no current element. The readers answer with an empty string and the others
// with false; addElem is not in the list, since it can start a document from nothing.
TEST(MarkupNavigation, OperationsWithoutAPositionFail)
{
    Markup doc;
    EXPECT_FALSE(doc.findElem());
    EXPECT_FALSE(doc.intoElem());
    EXPECT_FALSE(doc.outOfElem());
    EXPECT_FALSE(doc.findChildElem());
    EXPECT_FALSE(doc.setData(u"x"_s));
    EXPECT_FALSE(doc.setAttrib(u"a"_s, u"x"_s));
    EXPECT_FALSE(doc.removeElem());
    EXPECT_FALSE(doc.addChildElem(u"X"_s));
    EXPECT_EQ(doc.tagName(), QString());
    EXPECT_EQ(doc.data(), QString());
    EXPECT_EQ(doc.attrib(u"a"_s), QString());
}

// Setting text would replace the element's whole content and lose <A/>, so the call fails and the
// document text stays the same.
TEST(MarkupNavigation, SetDataRefusesAnElementThatHoldsElements)
{
    Markup doc;
    ASSERT_TRUE(doc.setDoc(u"<R><A/></R>"_s));
    doc.findElem();
    EXPECT_FALSE(doc.setData(u"x"_s));
    EXPECT_EQ(doc.doc(), u"<R><A/></R>"_s);
}

// ---- Escaping ----

const QString kSpecial = u"a & b < c > d \"q\" 'a'"_s;

TEST(MarkupEscaping, TextEscapesAmpersandAndAngleBracketsOnly)
{
    Markup doc;
    ASSERT_TRUE(doc.addElem(u"X"_s, kSpecial));
    EXPECT_EQ(doc.doc(), u"<X>a &amp; b &lt; c &gt; d \"q\" 'a'</X>\r\n"_s);
    // doc() shows the escaped source and data() the decoded text. The element just added is
    // already current, so no find is needed.
    EXPECT_EQ(doc.data(), kSpecial);
}

TEST(MarkupEscaping, AttributeValuesAlsoEscapeBothQuotes)
{
    Markup doc;
    doc.addElem(u"X"_s);
    ASSERT_TRUE(doc.setAttrib(u"t"_s, kSpecial));
    EXPECT_EQ(doc.doc(), u"<X t=\"a &amp; b &lt; c &gt; d &quot;q&quot; &apos;a&apos;\"/>\r\n"_s);
    EXPECT_EQ(doc.attrib(u"t"_s), kSpecial);
    // Setting a name that is already there replaces its value; a second attribute of the same name
    // would not be well-formed.
    ASSERT_TRUE(doc.setAttrib(u"t"_s, u"new"_s));
    EXPECT_EQ(doc.doc(), u"<X t=\"new\"/>\r\n"_s);
}

TEST(MarkupEscaping, ReadingDecodesReferences)
{
    struct Case {
        QString raw;
        QString text;
    };
    // &#65; is decimal and &#x42; hexadecimal, giving A and B. Inside CDATA "&amp;" is five
    // literal characters, while the one behind the section is decoded. U+0000 and the lone
    // surrogate U+D800 are no XML characters, so their references cannot be resolved.
    const Case cases[] = {
        {u"&amp;&lt;&gt;&quot;&apos;"_s, u"&<>\"'"_s},
        {u"&#65;&#x42;&#x4E2D;&#x20000;"_s, u"AB中\U00020000"_s},
        {u"AT&amp;T"_s, u"AT&T"_s},
        // Unknown or impossible references stay as written.
        {u"&nbsp;&#0;&#xD800;&#xZZ;& x;"_s, u"&nbsp;&#0;&#xD800;&#xZZ;& x;"_s},
        {u"<![CDATA[<b>&amp;</b>]]> &amp; more"_s, u"<b>&amp;</b> & more"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw.toStdString());
        Markup doc;
        ASSERT_TRUE(doc.setDoc(u"<X>"_s + c.raw + u"</X>"_s));
        doc.findElem();
        EXPECT_EQ(doc.data(), c.text);
    }
}

// A single-quoted value may hold a double quote; written back in double quotes, it must
// become a reference or the file would no longer be well-formed.
TEST(MarkupEscaping, SingleQuotedValuesStayWellFormedInDoubleQuotes)
{
    Markup doc;
    ASSERT_TRUE(doc.setDoc(u"<X t='say \"hi\"'/>"_s));
    // The value is rewritten without any edit being made, and no line break is added behind the
    // element.
    EXPECT_EQ(doc.doc(), u"<X t=\"say &quot;hi&quot;\"/>"_s);
    doc.findElem();
    EXPECT_EQ(doc.attrib(u"t"_s), u"say \"hi\""_s);
}

// ---- The bytes of added and removed elements ----

struct EditCase {
    const char* name;
    QString before;
    // Gets the document as setDoc leaves it, before the first top-level element. Results of the
    // calls inside are mostly unchecked, so a failed step shows only as a wrong final text.
    std::function<void(Markup&)> edit;
    QString after;
};

// Expects a document still on its top level, since resetPos does not climb out of an element.
// Afterwards there is no current element, so an addElem that follows appends at the end of the
// root.
void intoRoot(Markup& doc)
{
    doc.resetPos();
    ASSERT_TRUE(doc.findElem());
    ASSERT_TRUE(doc.intoElem());
}

const QString kList = u"<R>\r\n<A/>\r\n<B/>\r\n</R>"_s;
const QString kDeclaration = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>"_s;

void runEditCases(const std::vector<EditCase>& cases)
{
    for (const EditCase& c : cases) {
        SCOPED_TRACE(c.name);
        Markup doc;
        ASSERT_TRUE(doc.setDoc(c.before));
        c.edit(doc);
        EXPECT_EQ(doc.doc().toStdString(), c.after.toStdString());
    }
}

TEST(MarkupAddedElements, AreStartTagTextEndTagThenCrLfWithoutIndentation)
{
    runEditCases({
        {"into an empty document", {}, [](Markup& d) { d.addElem(u"R"_s, u"x"_s); }, u"<R>x</R>\r\n"_s},
        {"empty text gives an empty-element tag", {}, [](Markup& d) { d.addElem(u"R"_s); }, u"<R/>\r\n"_s},
        {"after the declaration", kDeclaration, [](Markup& d) { d.addElem(u"R"_s); }, kDeclaration + u"\r\n<R/>\r\n"_s},
        {"into an empty parent", u"<R/>"_s,
         [](Markup& d) {
             // The empty-element tag has to be opened into a start and an end tag, with a line
             // break behind the start tag, before the child fits in.
             d.findElem();
             d.addChildElem(u"A"_s, u"1"_s);
         },
         u"<R>\r\n<A>1</A>\r\n</R>"_s},
        {"into a parent written with an end tag", u"<R></R>"_s,
         [](Markup& d) {
             intoRoot(d);
             d.addElem(u"A"_s);
         },
         u"<R>\r\n<A/>\r\n</R>"_s},
        {"after the current element", kList,
         [](Markup& d) {
             // With a current element the new one goes directly behind it, so N lands between A
             // and B and not at the end.
             intoRoot(d);
             d.findElem(u"A"_s);
             d.addElem(u"N"_s, u"n"_s);
         },
         u"<R>\r\n<A/>\r\n<N>n</N>\r\n<B/>\r\n</R>"_s},
        {"at the parent's end without a current element", kList,
         [](Markup& d) {
             intoRoot(d);
             d.addElem(u"N"_s);
         },
         u"<R>\r\n<A/>\r\n<B/>\r\n<N/>\r\n</R>"_s},
        {"one after another in order", kList,
         [](Markup& d) {
             // Each added element becomes the current one, so N2 goes behind N1. If A stayed
             // current the two would come out reversed.
             intoRoot(d);
             d.findElem(u"A"_s);
             d.addElem(u"N1"_s);
             d.addElem(u"N2"_s);
         },
         u"<R>\r\n<A/>\r\n<N1/>\r\n<N2/>\r\n<B/>\r\n</R>"_s},
        {"in an indented file the next line keeps its indentation", u"<R>\n\t<A/>\n\t<B/>\n</R>"_s,
         [](Markup& d) {
             // N is put in where the next line begins, before the tab, so that tab still belongs
             // to B. N brings its own CR LF even though the file uses LF.
             intoRoot(d);
             d.findElem(u"A"_s);
             d.addElem(u"N"_s);
         },
         u"<R>\n\t<A/>\n<N/>\r\n\t<B/>\n</R>"_s},
        {"child after the current child", kList,
         [](Markup& d) {
             // An added child becomes the current child, so M follows N in the same way, while R
             // itself stays current.
             d.findElem();
             d.findChildElem(u"A"_s);
             d.addChildElem(u"N"_s);
             d.addChildElem(u"M"_s);
         },
         u"<R>\r\n<A/>\r\n<N/>\r\n<M/>\r\n<B/>\r\n</R>"_s},
        {"a whole new file", kDeclaration,
         [](Markup& d) {
             // Each addElem makes its element current and intoElem then steps inside, so a file is
             // built top down. The declaration has no line break of its own and gets one before
             // the first element.
             d.addElem(u"OrvoRadio"_s);
             d.intoElem();
             d.addElem(u"General"_s);
             d.intoElem();
             d.addElem(u"AlwaysOnTop"_s, u"true"_s);
             d.addElem(u"StartHidden"_s, u"false"_s);
         },
         kDeclaration +
             u"\r\n<OrvoRadio>\r\n<General>\r\n<AlwaysOnTop>true</AlwaysOnTop>\r\n<StartHidden>false</StartHidden>\r\n"
             u"</General>\r\n</OrvoRadio>\r\n"_s},
    });
}

TEST(MarkupAddedElements, RefuseNamesThatWouldBreakTheMarkup)
{
    Markup doc;
    // A space would start an attribute, '<' a new tag and '/' would close the element; a name can
    // neither be empty nor start with a digit. The text must still be empty after all five.
    for (const QString& name : {QString(), u"a b"_s, u"a<b"_s, u"1a"_s, u"a/"_s}) {
        EXPECT_FALSE(doc.addElem(name)) << name.toStdString();
    }
    EXPECT_EQ(doc.doc(), QString());
}

TEST(MarkupRemovedElements, TakeTheirLineWithThem)
{
    runEditCases({
        {"middle element", u"<R>\r\n<A/>\r\n<B/>\r\n<C/>\r\n</R>"_s,
         [](Markup& d) {
             intoRoot(d);
             d.findElem(u"B"_s);
             d.removeElem();
         },
         u"<R>\r\n<A/>\r\n<C/>\r\n</R>"_s},
        {"indented element", u"<R>\n\t<A/>\n\t<B>x</B>\n</R>"_s,
         [](Markup& d) {
             // The tab before the element goes along with its line break; leaving it would put
             // stray indentation before </R>.
             intoRoot(d);
             d.findElem(u"B"_s);
             d.removeElem();
         },
         u"<R>\n\t<A/>\n</R>"_s},
        {"element sharing its line", u"<R><A/><B/>\r\n</R>"_s,
         [](Markup& d) {
             // Other markup stands on the same line, so only the element's own characters go and
             // the line break stays for B.
             intoRoot(d);
             d.findElem(u"A"_s);
             d.removeElem();
         },
         u"<R><B/>\r\n</R>"_s},
        {"the only element", u"<R>\r\n<A/>\r\n</R>"_s,
         [](Markup& d) {
             // A parent that loses its last child keeps its start and end tags and is not folded
             // back into <R/>.
             intoRoot(d);
             d.findElem();
             d.removeElem();
         },
         u"<R>\r\n</R>"_s},
        {"child element", kList,
         [](Markup& d) {
             d.findElem();
             d.findChildElem(u"B"_s);
             d.removeChildElem();
         },
         u"<R>\r\n<A/>\r\n</R>"_s},
        {"added and removed again", kList,
         [](Markup& d) {
             // Removing must undo exactly what adding put in, the line break included, so that the
             // text is the same as before.
             intoRoot(d);
             d.findElem(u"A"_s);
             d.addElem(u"N"_s, u"n"_s);
             d.removeElem();
         },
         kList},
    });
}

// Removing in a find loop must neither skip nor repeat elements.
TEST(MarkupRemovedElements, AFindAfterARemovalGoesOnAfterTheRemovedElement)
{
    Markup doc;
    ASSERT_TRUE(doc.setDoc(u"<R>\r\n<S>1</S>\r\n<S>2</S>\r\n<K/>\r\n<S>3</S>\r\n</R>"_s));
    intoRoot(doc);
    ASSERT_TRUE(doc.findElem(u"S"_s));
    // The element before the removed one becomes current. For the first S there is none, so the
    // walk stands before the first remaining sibling and the next find gives S 2, neither skipped
    // nor seen twice.
    ASSERT_TRUE(doc.removeElem());
    EXPECT_EQ(doc.tagName(), QString()); // nothing before it
    ASSERT_TRUE(doc.findElem(u"S"_s));
    EXPECT_EQ(doc.data(), u"2"_s);
    ASSERT_TRUE(doc.findElem(u"K"_s));
    ASSERT_TRUE(doc.findElem(u"S"_s));
    ASSERT_TRUE(doc.removeElem());
    EXPECT_EQ(doc.tagName(), u"K"_s);
    // S 2 is still in the document but lies before K, and the search only runs forward.
    EXPECT_FALSE(doc.findElem(u"S"_s));

    doc.resetPos();
    while (doc.findElem(u"S"_s)) {
        doc.removeElem();
    }
    EXPECT_EQ(doc.doc(), u"<R>\r\n<K/>\r\n</R>"_s);
}

// ---- Everything nobody edits stays as it was ----

class MarkupRoundTrip : public ::testing::TestWithParam<const char*> {};

TEST_P(MarkupRoundTrip, SavesAnUnchangedFileByteForByte)
{
    QTemporaryDir dir;
    const QString source = fixturePath(u"markup/"_s + QString::fromUtf8(GetParam()));
    Markup doc;
    ASSERT_TRUE(doc.load(source));
    const QString target = dir.filePath(u"out.xml"_s);
    ASSERT_TRUE(doc.save(target));
    EXPECT_EQ(readBytes(target).toStdString(), readBytes(source).toStdString());
}

INSTANTIATE_TEST_SUITE_P(Files, MarkupRoundTrip,
                         ::testing::Values("roundtrip_crlf.xml", "roundtrip_lf_no_final_newline.xml"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             std::string name = param.param;
                             // Test names may hold only letters, digits and underscores, so
                             // "roundtrip_crlf.xml" becomes "roundtrip_crlf". Each file name needs
                             // a dot: without one, find gives npos and resize throws.
                             name.resize(name.find('.'));
                             return name;
                         });

TEST(MarkupRoundTrip, AnEditChangesOnlyTheEditedText)
{
    QTemporaryDir dir;
    const QString source = fixturePath(u"markup/roundtrip_crlf.xml"_s);
    Markup doc;
    ASSERT_TRUE(doc.load(source));
    doc.findElem(u"OrvoRadio"_s);
    doc.intoElem();
    doc.findElem(u"Station"_s);
    EXPECT_EQ(doc.attrib(u"title"_s), u"Rock & Roll 中"_s);
    ASSERT_TRUE(doc.findChildElem(u"Source"_s));
    EXPECT_EQ(doc.childData(), u"http://127.0.0.1:8000/a?x=1&y=2"_s);
    // The search goes on to the next Station, and the child position must not carry over, or
    // childData would still give the first station's address.
    doc.findElem(u"Station"_s);
    doc.findChildElem(u"Source"_s);
    EXPECT_EQ(doc.childData(), QString());
    doc.findElem(u"Note"_s);
    EXPECT_EQ(doc.data(), u"<b>bold</b> <tail>"_s);
    // Back to the start of the elements inside OrvoRadio, so that the first Station is the one
    // edited.
    doc.resetPos();
    doc.findElem(u"Station"_s);
    ASSERT_TRUE(doc.setAttrib(u"url"_s, u"http://127.0.0.1/b"_s));

    const QString target = dir.filePath(u"out.xml"_s);
    ASSERT_TRUE(doc.save(target));
    QByteArray expected = readBytes(source);
    // The title keeps its &#x4E2D; although attrib read it as a character: changing one attribute
    // must not respell its neighbours. If this pattern matched nothing, the expected bytes would
    // lack the new address and the comparison would fail.
    expected.replace("&#x4E2D;\" url=\"\"", "&#x4E2D;\" url=\"http://127.0.0.1/b\"");
    EXPECT_EQ(readBytes(target).toStdString(), expected.toStdString());
}

} // namespace
} // namespace orvo::document
