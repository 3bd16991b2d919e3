// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/favoriteeditdlg.h"
#include "favorites/favorites_dialog_test_util.h"
#include "resources/resource_ids.h"
#include "station_list/sample_stations.h"
#include "support/dialog_driver.h"

#include <QLabel>

#include <memory>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo::favorites::test {
namespace {

// A failing case prints as its label.
template <class Case>
    requires requires(const Case& c) { c.label; }
// GoogleTest finds this overload through the namespace of the case type. The constraint limits it
// to types with a label, so other values keep their usual printing.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.label;
}

using orvo::test::clickItem;
using orvo::test::Column;
using orvo::test::itemText;
using orvo::test::showActive;
using platform::MessageAnswer;
using platform::MessageButtons;

using station_list::test::kFive;
using station_list::test::pick;

// Adds to the shared dialog fixture a way to open the editor in a chosen language. The tests write
// a favorites file first, then open the dialog on it and drive it through its controls.
class FavoriteEditDlgTest : public FavoritesDialogTest {
protected:
    std::unique_ptr<FavoriteEditDlg> open(int localeId = resources::kLocaleEnUs, const QString& fileName = {})
    {
        // The locale is replaced before the services are handed to the dialog, so its texts and
        // columns are built for the requested language.
        m_services.locale = platform::SystemLocale(localeId);
        // An empty file name stands for the fixture's own path().
        auto dialog =
            std::make_unique<FavoriteEditDlg>(m_services.services(), nullptr, fileName.isEmpty() ? path() : fileName);
        dialog->create();
        // A fatal assertion cannot be used in a function that returns a value, so a failed
        // activation is recorded and the dialog is still returned.
        EXPECT_TRUE(showActive(*dialog));
        return dialog;
    }
};

struct EditorLanguageCase {
    const char* label;
    int localeId;
    // Title and width of each column, in display order.
    QList<Column> columns;
    const char* caption;
    const char* ok;
    const char* addNew;
    const char* instead;
    const char* inlineOk;
    const char* editLabel;
};

// Joins the dialog fixture with the parameter, so a test body can use both open() and GetParam().
class FavoriteEditDlgLanguageTest : public FavoriteEditDlgTest,
                                    public ::testing::WithParamInterface<EditorLanguageCase> {};

TEST_P(FavoriteEditDlgLanguageTest, ShowsTheColumnsAndTextsOfItsLanguage)
{
    const EditorLanguageCase& c = GetParam();
    // One station is enough, but it is needed: the double click further down acts on row 0.
    writeFavorites(pick({0}));
    const auto dialog = open(c.localeId);
    EXPECT_EQ(orvo::test::columns(*dialog->list()), c.columns);
    EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8(c.caption));
    EXPECT_EQ(itemText(*dialog, resources::IDOK), QString::fromUtf8(c.ok));
    EXPECT_EQ(itemText(*dialog, resources::IDC_BUTTON_ADDNEW), QString::fromUtf8(c.addNew));
    EXPECT_EQ(itemText(*dialog, resources::IDC_BUTTON_INSTEAD), QString::fromUtf8(c.instead));
    EXPECT_EQ(itemText(*dialog, resources::IDC_BUTTON_INLINEOK), QString::fromUtf8(c.inlineOk));
    EXPECT_EQ(itemText(*dialog, resources::IDC_LABEL_EDIT), QString::fromUtf8(c.editLabel));

    // The label is shown whole, beside the name edit.
    orvo::test::doubleClickRow(*dialog->list(), 0);
    const auto* label = dialog->item<QLabel>(resources::IDC_LABEL_EDIT);
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()));
    EXPECT_GE(label->x(), 0);
    // QRect::right() is x + width - 1. A label at x 10 with width 40 ends at 49, so an edit
    // starting at 50 passes and one starting at 49 overlaps and fails.
    EXPECT_LT(label->geometry().right(), dialog->GetDlgItem(resources::IDC_EDIT1)->x());
}

// Shared by the English and Taiwan cases. The first title is two spaces, not an empty string.
const QList<Column> kEnglishColumns{{u"  "_s, 30}, {u"Name"_s, 100}, {u"Address"_s, 340}};

// Taiwan expects the English texts and widths: of these three locales, only kLocaleZhCn gets
// Chinese ones.
INSTANTIATE_TEST_SUITE_P(
    Languages, FavoriteEditDlgLanguageTest,
    ::testing::Values(EditorLanguageCase{"Chinese",
                                         resources::kLocaleZhCn,
                                         {{u"选"_s, 25}, {u"名字"_s, 100}, {u"地址"_s, 340}},
                                         "收藏夹编辑",
                                         "完成",
                                         "添加新列表",
                                         "交换位置",
                                         "完成",
                                         "编辑所选"},
                      EditorLanguageCase{"English", resources::kLocaleEnUs, kEnglishColumns, "Favorite Edit", "OK",
                                         "Add New", "Instead", "OK", "Edit"},
                      EditorLanguageCase{"Taiwan", resources::kLocaleZhTw, kEnglishColumns, "Favorite Edit", "OK",
                                         "Add New", "Instead", "OK", "Edit"}),
    orvo::test::caseLabel<EditorLanguageCase>);

// --- All Delete ----------------------------------------------------------------------------

struct AllDeleteCase {
    const char* label;
    int localeId;
    MessageAnswer answer;
    const char* question;
    // Whether the answer clears the list. It decides both the row count after the click and the
    // stations read back after OK.
    bool emptied;
};

class FavoriteEditDlgAllDeleteTest : public FavoriteEditDlgTest, public ::testing::WithParamInterface<AllDeleteCase> {};

// One question; the list empties, the file waits for OK.
TEST_P(FavoriteEditDlgAllDeleteTest, EmptiesTheListAfterYes)
{
    const AllDeleteCase& c = GetParam();
    writeFavorites(kFive);
    // Kept as raw bytes so that the check before OK notices any rewrite, even one that holds the
    // same stations.
    const QByteArray before = readBytes(path());
    const auto dialog = open(c.localeId);
    // Has to be queued before the click, because the question is asked and answered while the
    // click is being handled.
    m_services.messages.queueAnswer(c.answer);
    clickItem(*dialog, resources::IDC_BUTTON_ALLDELETE);

    ASSERT_EQ(m_services.messages.shown().size(), 1);
    EXPECT_EQ(m_services.messages.shown().first().text, QString::fromUtf8(c.question));
    EXPECT_EQ(m_services.messages.shown().first().buttons, MessageButtons::YesNo);
    // Yes leaves no rows and No leaves as many as kFive holds.
    EXPECT_EQ(dialog->list()->itemCount(), c.emptied ? 0 : kFive.size());
    // Holds for Yes too: at this point only the dialog's list has changed.
    EXPECT_EQ(readBytes(path()), before);

    // OK is what carries the list to the file. After No it must still read back equal to kFive, so
    // saving an unchanged list loses nothing.
    clickItem(*dialog, resources::IDOK);
    EXPECT_EQ(ReadFavorites(path()), c.emptied ? Stations() : kFive);
}

// Yes and No are each tried in both languages, since the question's wording depends on the locale
// but the effect of the answer must not.
INSTANTIATE_TEST_SUITE_P(
    Answers, FavoriteEditDlgAllDeleteTest,
    ::testing::Values(
        AllDeleteCase{"EnglishYes", resources::kLocaleEnUs, MessageAnswer::Yes, "Delete all favorites?", true},
        AllDeleteCase{"EnglishNo", resources::kLocaleEnUs, MessageAnswer::No, "Delete all favorites?", false},
        AllDeleteCase{"ChineseYes", resources::kLocaleZhCn, MessageAnswer::Yes, "删除全部收藏?", true},
        AllDeleteCase{"ChineseNo", resources::kLocaleZhCn, MessageAnswer::No, "删除全部收藏?", false}),
    orvo::test::caseLabel<AllDeleteCase>);

} // namespace
} // namespace orvo::favorites::test
