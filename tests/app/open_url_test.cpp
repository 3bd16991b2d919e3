// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/aboutdlg.h"
#include "app/openurldlg.h"
#include "resources/resource_ids.h"
#include "support/fake_services.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace orvo::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using resources::kLocaleEnUs;
using resources::kLocaleInvariant;
using resources::kLocaleZhCn;
using resources::kLocaleZhTw;

// Drives the Open URL, About and Update dialogs on fake services made for one language id, and
// compares texts, places and results with fixed values. Tables with one row per language feed the
// parameterized tests; the plain tests loop over languages or typed texts where they need several.
// Tests that only look at a dialog call create(), while those that need its result queue their
// input on a zero timer and then call DoModal(), which returns only once the dialog has ended. The
// fakes are declared before the dialog that uses their services, so they outlive it.
struct OpenUrlTexts {
    int id;
    QString caption;
    QString label;
    QString ok;
    QString cancel;
};

class OpenUrlDialogTexts : public ::testing::TestWithParam<OpenUrlTexts> {};

TEST_P(OpenUrlDialogTexts, CaptionLabelAndButtonsFollowTheLanguage)
{
    FakeServices fakes(GetParam().id);
    app::OpenUrlDlg dialog(fakes.services());
    dialog.create();
    EXPECT_EQ(dialog.windowTitle(), GetParam().caption);
    EXPECT_EQ(dialog.GetDlgItemText(resources::IDC_LABEL_URL), GetParam().label);
    EXPECT_EQ(dialog.GetDlgItemText(resources::IDOK), GetParam().ok);
    EXPECT_EQ(dialog.GetDlgItemText(resources::IDCANCEL), GetParam().cancel);
    EXPECT_TRUE(dialog.GetDlgItemText(resources::IDC_EDIT1).isEmpty());
}

// The id becomes the test's name, so each row needs an id of its own. A row with QString() as
// label expects no text there: Qt compares a null string equal to an empty one.
INSTANTIATE_TEST_SUITE_P(
    OpenUrl, OpenUrlDialogTexts,
    ::testing::Values(OpenUrlTexts{kLocaleZhCn, u"打开地址"_s, u"网络地址"_s, u"打开"_s, u"算了"_s},
                      OpenUrlTexts{kLocaleEnUs, u"Dialog"_s, u"URL"_s, u"OK"_s, u"Cancel"_s},
                      OpenUrlTexts{kLocaleZhTw, u"Dialog"_s, QString(), u"OK"_s, u"Cancel"_s},
                      OpenUrlTexts{kLocaleInvariant, u"Dialog"_s, QString(), u"OK"_s, u"Cancel"_s}),
    [](const auto& p) { return std::to_string(p.param.id); });

TEST(OpenUrl, LabelAndEditTakeTheirPlacesPerLanguage)
{
    FakeServices chinese(kLocaleZhCn);
    app::OpenUrlDlg zh(chinese.services());
    zh.create();
    EXPECT_EQ(zh.GetDlgItem(resources::IDC_LABEL_URL)->geometry(), QRect(3, 6, 55, 15));

    FakeServices english(kLocaleEnUs);
    app::OpenUrlDlg en(english.services());
    en.create();
    // The label covers x 15 to 39 (15 + 25 = 40 is the first free column), which leaves 5 pixels
    // before the edit at 45.
    EXPECT_EQ(en.GetDlgItem(resources::IDC_LABEL_URL)->geometry(), QRect(15, 4, 25, 17));
    EXPECT_EQ(en.GetDlgItem(resources::IDC_EDIT1)->geometry(), QRect(45, 1, 260, 21));
}

// Runs the dialog modally, types into it from inside its loop, and ends it with `key`.
int runTyping(app::OpenUrlDlg& dialog, const QString& text, Qt::Key key)
{
    // The timer can fire only once an event loop runs, so this is queued before DoModal() and runs
    // inside it. Text and key are captured by value; the dialog as context drops the call if the
    // dialog is gone first.
    QTimer::singleShot(0, &dialog, [&dialog, text, key] {
        auto* edit = dialog.item<QLineEdit>(resources::IDC_EDIT1);
        edit->setFocus();
        QTest::keyClicks(edit, text);
        // This key has to end the dialog: with one that leaves it open, DoModal() would not return
        // and the test would hang.
        QTest::keyClick(edit, key);
    });
    return dialog.DoModal();
}

TEST(OpenUrl, EnterTakesTheTypedTextWhateverItIs)
{
    FakeServices fakes(kLocaleEnUs);
    for (const QString& typed : {u"http://127.0.0.1:8000/a.mp3"_s, u"   "_s, u"not an address"_s, QString()}) {
        // A new dialog for each text, so nothing typed earlier is left in the field. For the empty
        // text keyClicks() sends nothing, and Return alone must still give IDOK; the three spaces
        // must come back untrimmed.
        app::OpenUrlDlg dialog(fakes.services());
        EXPECT_EQ(runTyping(dialog, typed, Qt::Key_Return), platform::IDOK);
        EXPECT_EQ(dialog.url(), typed);
    }
}

// What the user types at once is the address: the field has the focus when the dialog opens,
// in every language, not the first control in tab order (OK).
TEST(OpenUrl, TheAddressFieldHasTheFocusWhenItOpens)
{
    for (const int id : {resources::kLocaleZhCn, resources::kLocaleEnUs, resources::kLocaleInvariant}) {
        FakeServices fakes(id);
        app::OpenUrlDlg dialog(fakes.services());
        // Written by the lambda while DoModal() runs and compared after it, so it has to live
        // outside the lambda.
        QWidget* focused = nullptr;
        QTimer::singleShot(0, &dialog, [&dialog, &focused] {
            // The window's focus widget: offscreen windows are not always made active.
            focused = dialog.focusWidget();
            // With no focus widget there is nothing to send Return to, and the modal loop would go
            // on. Rejecting ends it, and the checks below then report the failure.
            if (focused == nullptr) {
                dialog.reject();
                return;
            }
            QTest::keyClicks(focused, u"http://typed/"_s);
            QTest::keyClick(focused, Qt::Key_Return);
        });
        EXPECT_EQ(dialog.DoModal(), platform::IDOK) << id;
        EXPECT_EQ(focused, dialog.GetDlgItem(resources::IDC_EDIT1)) << id;
        EXPECT_EQ(dialog.url(), u"http://typed/"_s) << id;
    }
}

TEST(OpenUrl, EscapeCancels)
{
    FakeServices fakes(kLocaleEnUs);
    app::OpenUrlDlg dialog(fakes.services());
    EXPECT_EQ(runTyping(dialog, u"http://typed/"_s, Qt::Key_Escape), platform::IDCANCEL);
}

TEST(AboutAndUpdate, AboutShowsTheChineseNameOnEverySystemAndOkCloses)
{
    for (const int id : {kLocaleZhCn, kLocaleEnUs, kLocaleInvariant}) {
        FakeServices fakes(id);
        app::CAboutDlg about(fakes.services());
        about.create();
        // The same title is expected for all three ids, number included, so a new number in the
        // dialog needs a change here too.
        EXPECT_EQ(about.GetDlgItemText(resources::IDC_ABOUT_TITLE), u"洛塔收音机 2.1"_s);
        EXPECT_TRUE(about.windowFlags().testFlag(Qt::FramelessWindowHint));
        // A dialog that was never shown is not visible either; without show() the last check would
        // pass even if the click did nothing.
        about.show();
        about.item<QPushButton>(resources::IDOK)->click();
        EXPECT_FALSE(about.isVisible());
    }
}

struct UpdateTexts {
    int id;
    QString caption;
    QString ok;
    QString cancel;
};
class UpdateDialogTexts : public ::testing::TestWithParam<UpdateTexts> {};

TEST_P(UpdateDialogTexts, TextsFollowTheLanguageAndButtonsClose)
{
    FakeServices fakes(GetParam().id);
    // The click closes the dialog, so each button gets a fresh one; both OK and Cancel must hide
    // it.
    for (const int button : {resources::IDOK, resources::IDCANCEL}) {
        app::UpdateDlg update(fakes.services());
        update.create();
        EXPECT_EQ(update.windowTitle(), GetParam().caption);
        EXPECT_EQ(update.GetDlgItemText(resources::IDOK), GetParam().ok);
        EXPECT_EQ(update.GetDlgItemText(resources::IDCANCEL), GetParam().cancel);
        update.show();
        update.item<QPushButton>(button)->click();
        EXPECT_FALSE(update.isVisible());
    }
}

INSTANTIATE_TEST_SUITE_P(AboutAndUpdate, UpdateDialogTexts,
                         ::testing::Values(UpdateTexts{kLocaleZhCn, u"更新软件"_s, u"开始更新"_s, u"算了"_s},
                                           UpdateTexts{kLocaleEnUs, u"Dialog"_s, u"OK"_s, u"Cancel"_s},
                                           UpdateTexts{kLocaleZhTw, u"Dialog"_s, u"OK"_s, u"Cancel"_s}),
                         [](const auto& p) { return std::to_string(p.param.id); });

} // namespace
} // namespace orvo::test
