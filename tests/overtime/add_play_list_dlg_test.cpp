// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overtime/addplaylistdlg.h"
#include "overtime/overtime_dialog_test_util.h"
#include "resources/resource_ids.h"
#include "support/dialog_driver.h"

#include <QApplication>

#include <memory>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo::overtime::test {
namespace {

// A failing case prints as its label.
template <class Case>
    requires requires(const Case& c) { c.label; }
// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// case structs. The requires clause keeps it away from types without a label.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.label;
}

using orvo::test::caseLabel;
using orvo::test::clickItem;
using orvo::test::itemText;
using orvo::test::showActive;
using orvo::test::typeInto;

class AddPlayListDlgTest : public OverTimeDialogTest {
protected:
    std::unique_ptr<AddPlayListDlg> open(int localeId)
    {
        m_services.locale = platform::SystemLocale(localeId);
        auto dialog = std::make_unique<AddPlayListDlg>(m_services.services());
        dialog->create();
        EXPECT_TRUE(showActive(*dialog));
        return dialog;
    }
};

struct LanguageCase {
    const char* label;
    int localeId;
    const char* caption;
    const char* ok;
    const char* cancel;
    const char* name;
    const char* address;
    const char* detail;
    bool okMoved; // to x 51, y 148, 90 x 25 pixels
};

class AddPlayListDlgLanguageTest : public AddPlayListDlgTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(AddPlayListDlgLanguageTest, ShowsTheTextsAndOkButtonOfItsLanguage)
{
    const LanguageCase& c = GetParam();
    const auto dialog = open(c.localeId);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(itemText(*dialog, resources::IDOK), QString::fromUtf8(c.ok));
    EXPECT_EQ(itemText(*dialog, resources::IDCANCEL), QString::fromUtf8(c.cancel));
    EXPECT_EQ(itemText(*dialog, resources::IDC_LABEL_NAME), QString::fromUtf8(c.name));
    EXPECT_EQ(itemText(*dialog, resources::IDC_LABEL_ADDRESS), QString::fromUtf8(c.address));
    EXPECT_EQ(itemText(*dialog, resources::IDC_LABEL_DETAIL), QString::fromUtf8(c.detail));
    EXPECT_EQ(dialog->GetDlgItem(resources::IDOK)->geometry(),
              c.okMoved ? QRect(51, 148, 90, 25) : dialog->mapDialogRect(QRect(41, 92, 50, 14)));
    EXPECT_EQ(QApplication::focusWidget(), dialog->GetDlgItem(resources::IDOK));
}

INSTANTIATE_TEST_SUITE_P(Languages, AddPlayListDlgLanguageTest,
                         ::testing::Values(LanguageCase{"Chinese", resources::kLocaleZhCn, "添加到超时列表",
                                                        "添加到超时列表", "算了", "名字", "地址", "注解", true},
                                           LanguageCase{"English", resources::kLocaleEnUs, "Add To OverTime List", "OK",
                                                        "Cancel", "Name", "Address", "Detail", false},
                                           LanguageCase{"Taiwan", resources::kLocaleZhTw, "Add To OverTime List", "OK",
                                                        "Cancel", "Name", "Address", "Detail", false}),
                         caseLabel<LanguageCase>);

struct OkCase {
    const char* label;
    const char* name;
    const char* address;
    // Whether OK hands the entry over and closes the dialog; if false, the dialog must stay open
    // and show one message.
    bool posted;
};

class AddPlayListDlgOkTest : public AddPlayListDlgTest, public ::testing::WithParamInterface<OkCase> {};

// An incomplete entry is refused with a message and the typed texts stay; spaces count as
// filled in.
TEST_P(AddPlayListDlgOkTest, PostsOnlyANameWithAnAddress)
{
    const OkCase& c = GetParam();
    const auto dialog = open(resources::kLocaleZhCn);
    typeInto(*dialog, resources::IDC_EDIT1, QString::fromUtf8(c.name));
    typeInto(*dialog, resources::IDC_EDIT_ADDRESS, QString::fromUtf8(c.address));
    typeInto(*dialog, resources::IDC_EDIT_DETAIL, u"kept nowhere"_s);
    clickItem(*dialog, resources::IDOK);

    EXPECT_EQ(dialog->isVisible(), !c.posted);
    const std::optional<Station> entry = NewOverTimeSlot::instance().take();
    if (c.posted) {
        EXPECT_TRUE(m_services.messages.shown().isEmpty());
        ASSERT_TRUE(entry.has_value());
        EXPECT_EQ(*entry, (Station{QString::fromUtf8(c.name), QString::fromUtf8(c.address)}));
        return;
    }
    ASSERT_EQ(m_services.messages.shown().size(), 1);
    const auto& shown = m_services.messages.shown().first();
    EXPECT_EQ(shown.text, u"表格未填完!"_s);
    EXPECT_EQ(shown.caption, QString());
    EXPECT_EQ(shown.buttons, platform::MessageButtons::Ok);
    EXPECT_EQ(shown.owner, dialog.get());
    EXPECT_FALSE(entry.has_value());
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT1), QString::fromUtf8(c.name));
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT_ADDRESS), QString::fromUtf8(c.address));
    EXPECT_EQ(itemText(*dialog, resources::IDC_EDIT_DETAIL), u"kept nowhere"_s);
}

// The Spaces case types one blank as the name and two as the address. The posted entry must equal
// exactly these, so trimming either text or swapping the two would fail.
INSTANTIATE_TEST_SUITE_P(Entries, AddPlayListDlgOkTest,
                         ::testing::Values(OkCase{"NameWithoutAddress", "Jazz", "", false},
                                           OkCase{"AddressWithoutName", "", "http://jazz.example/", false},
                                           OkCase{"Nothing", "", "", false}, OkCase{"Spaces", " ", "  ", true},
                                           OkCase{"Complete", "Jazz", "http://jazz.example/", true}),
                         caseLabel<OkCase>);

TEST_F(AddPlayListDlgTest, CarriesTheApplicationIcon)
{
    ASSERT_TRUE(QApplication::windowIcon().isNull()) << "an icon of the whole test program would hide a missing one";
    EXPECT_FALSE(open(resources::kLocaleEnUs)->windowIcon().isNull());
}

TEST_F(AddPlayListDlgTest, CancelPostsNothing)
{
    const auto dialog = open(resources::kLocaleEnUs);
    typeInto(*dialog, resources::IDC_EDIT1, u"Jazz"_s);
    typeInto(*dialog, resources::IDC_EDIT_ADDRESS, u"http://jazz.example/"_s);
    clickItem(*dialog, resources::IDCANCEL);

    EXPECT_FALSE(NewOverTimeSlot::instance().pending());
    EXPECT_FALSE(dialog->isVisible());
}

} // namespace
} // namespace orvo::overtime::test
