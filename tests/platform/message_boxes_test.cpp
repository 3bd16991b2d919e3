// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_ex.h"
#include "platform/qt_message_boxes.h"
#include "support/fake_message_boxes.h"
#include "support/fake_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {
namespace {

// Waits for the modal box to appear, lets `look` inspect it, then presses `button`.
void answerNextBox(QMessageBox::StandardButton button, std::function<void(QMessageBox&)> look)
{
    // Call this before show(), which blocks until the box closes: the timer first fires inside the
    // box's own event loop. Its parent is the application because it must live on after this
    // function returns. If no box ever appears, it goes on polling and may answer a later one.
    auto* poll = new QTimer(qApp);
    // The timer is also the connection's context, so the connection and the stored `look` go away
    // with it. Whatever `look` captures by reference must live until the box has closed.
    QObject::connect(poll, &QTimer::timeout, poll, [poll, button, look = std::move(look)] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        // The order matters: `look` may run the event loop itself, as the placement test does with
        // qWait, and a timer still running would then enter this code again for the same box.
        // deleteLater rather than delete, since the timer is still emitting the signal that runs
        // this lambda.
        poll->deleteLater();
        poll->stop();
        look(*box);
        // `button` must be one the box shows, as QMessageBox::button() returns null for others.
        // The click closes the box and lets the blocked show() return.
        box->button(button)->click();
    });
    poll->start(1);
}

// `press` has to be among `shown`, or there is nothing to click.
struct BoxCase {
    MessageButtons buttons;
    QMessageBox::StandardButtons shown;
    QMessageBox::StandardButton press;
    MessageAnswer answer;
};

// GoogleTest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// BoxCase.
void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << "buttons " << static_cast<int>(c.buttons) << ", answer " << static_cast<int>(c.answer);
}

class QtMessageBoxesTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(QtMessageBoxesTest, ShowsPlainTextWithTheApplicationNameAndGivesTheAnswer)
{
    const BoxCase c = GetParam();
    // The call below passes no caption, so the title is expected to fall back to this name. The
    // name is global to the process and stays set for later tests.
    QCoreApplication::setApplicationName(u"OrvoRadio 2"_s);
    QMessageBox::StandardButtons seen;
    QString title;
    Qt::TextFormat format = Qt::AutoText;
    // The values are copied out while the box is open and compared after show() returns. `format`
    // starts as AutoText, so the PlainText check cannot pass if this never ran.
    answerNextBox(c.press, [&](QMessageBox& box) {
        seen = box.standardButtons();
        title = box.windowTitle();
        format = box.textFormat();
    });
    QtMessageBoxes boxes;
    // The text carries a tag on purpose: under AutoText, Qt would take it for rich text and show
    // bold letters instead of the characters as given.
    EXPECT_EQ(boxes.show(nullptr, u"<b>再建中</b>"_s, {}, c.buttons), c.answer);
    EXPECT_EQ(seen, c.shown);
    EXPECT_EQ(title, u"OrvoRadio 2"_s);
    EXPECT_EQ(format, Qt::PlainText);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, QtMessageBoxesTest,
    ::testing::Values(BoxCase{MessageButtons::Ok, QMessageBox::Ok, QMessageBox::Ok, MessageAnswer::Ok},
                      BoxCase{MessageButtons::YesNo, QMessageBox::Yes | QMessageBox::No, QMessageBox::No,
                              MessageAnswer::No},
                      BoxCase{MessageButtons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QMessageBox::Cancel, MessageAnswer::Cancel},
                      BoxCase{MessageButtons::YesNoCancel, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
                              QMessageBox::Yes, MessageAnswer::Yes}));

// The theme paints dialogs, never the message boxes they own.
TEST(QtMessageBoxes, OwnCaptionAndNoThemeFromTheOwner)
{
    static constexpr std::array<resources::ControlTemplate, 0> kNone{};
    static constexpr resources::DialogTemplate kOwner{9200, "Owner", 100, 40, "MS Shell Dlg", 8, resources::kCaption,
                                                      kNone};
    test::FakeServices fakes;
    test::FakeDialogTheme theme;
    // A picture rather than a plain colour, because QBrush::texture() is null for a solid brush
    // and the check below could not tell the theme's brush from the default one.
    QPixmap picture(4, 4);
    picture.fill(Qt::red);
    theme.setAnswer(kOwner.id, CtlColor::Dialog, {QBrush(picture), QColor(Qt::yellow)});
    fakes.setTheme(&theme);
    CDialogEx owner(kOwner, fakes.services());
    owner.create();
    owner.show();

    QString title;
    // Starts as true so that the test fails if the box is never inspected.
    bool textured = true;
    answerNextBox(QMessageBox::Ok, [&](QMessageBox& box) {
        title = box.windowTitle();
        textured = !box.palette().brush(QPalette::Window).texture().isNull();
    });
    QtMessageBoxes boxes;
    EXPECT_EQ(boxes.show(&owner, u"只能选择二个"_s, u"Caption"_s), MessageAnswer::Ok);
    EXPECT_EQ(title, u"Caption"_s);
    EXPECT_FALSE(textured);
}

// A box opens centred on its owner, or on the screen while the owner is hidden (the start-up
// notices come before the main window shows) or there is none; it stays on the screen; and it
// is wide enough for its caption in the title bar, with room for the bar's icon and buttons.
struct PlaceCase {
    // Also used as the name of the test instance, so it must be unique and hold only letters,
    // digits and underscores.
    const char* name;
    enum { None, Hidden, Shown } owner;
    QRect ownerPlace;
    const char* caption;
    const char* text;
};

void PrintTo(const PlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

class QtMessageBoxPlace : public ::testing::TestWithParam<PlaceCase> {};

// Time for a window manager to frame a window once it shows (none offscreen): without it the
// frame is not yet part of the geometry read.
constexpr int kSettleMs = 100;

TEST_P(QtMessageBoxPlace, CentredOnItsOwnerOrTheScreenAndWideEnoughForItsCaption)
{
    const PlaceCase c = GetParam();
    QWidget owner;
    // Two rows give a null rectangle here; their owner is never shown, so the expected centre does
    // not depend on it.
    owner.setGeometry(c.ownerPlace);
    if (c.owner == PlaceCase::Shown) {
        owner.show();
        // On a real desktop the window manager frames (and may move) the owner first.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
        QTest::qWait(kSettleMs);
    }
    QRect place;
    answerNextBox(QMessageBox::Ok, [&](QMessageBox& box) {
        // EXPECT, not ASSERT: a failure must not leave the lambda before `place` is read.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&box));
        QTest::qWait(kSettleMs);
        // The frame is included, since the title bar too must stay on the screen.
        place = box.frameGeometry();
    });
    QtMessageBoxes boxes;
    boxes.show(c.owner == PlaceCase::None ? nullptr : &owner, QString::fromUtf8(c.text), QString::fromUtf8(c.caption));

    const QRect workArea = QGuiApplication::primaryScreen()->availableGeometry();
    // A null rectangle is contained in nothing, so this also stops the test when `place` was never
    // filled in.
    ASSERT_TRUE(workArea.contains(place))
        << place.x() << "," << place.y() << " " << place.width() << "x" << place.height();
    // For the first row without a window frame, the owner at 120,90 sized 389x97 gives the centre
    // 314,138.
    const QPoint centre = c.owner == PlaceCase::Shown ? owner.frameGeometry().center() : workArea.center();
    // Works out where an exactly centred box would lie. If that leaves the work area, the box has
    // to be moved and its centre is not checked. An unframed owner at -300,-40 has its centre at
    // -106,8, left of a screen that starts at 0.
    const bool pushedBack =
        c.owner == PlaceCase::Shown &&
        !workArea.contains(QRect(centre - QPoint(place.width() / 2, place.height() / 2), place.size()));
    if (!pushedBack) {
        // The distance is the sum of both axes, which allows one pixel of integer rounding on
        // each.
        EXPECT_LE((place.center() - centre).manhattanLength(), 2)
            << "box centre " << place.center().x() << "," << place.center().y() << ", wanted " << centre.x() << ","
            << centre.y();
    }
    const QFontMetrics title(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // The caption, the window's icon and three buttons.
    EXPECT_GE(place.width(), title.horizontalAdvance(QString::fromUtf8(c.caption)) + 4 * title.height());
}

// The two Wide rows pair a long caption with a one-letter text, so a box sized by its text alone
// would fail the width check.
INSTANTIATE_TEST_SUITE_P(Places, QtMessageBoxPlace,
                         ::testing::Values(PlaceCase{"OnItsShownOwner", PlaceCase::Shown, QRect(120, 90, 389, 97),
                                                     "OrvoRadio 2", "Chinese!"},
                                           PlaceCase{"OnTheScreenWhileTheOwnerIsHidden", PlaceCase::Hidden,
                                                     QRect(0, 0, 389, 97), "OrvoRadio 2", "English!"},
                                           PlaceCase{"OnTheScreenWithoutOwner", PlaceCase::None, QRect(), "OrvoRadio 2",
                                                     "再建中"},
                                           PlaceCase{"OnTheScreenWhenTheOwnerHangsOverItsEdge", PlaceCase::Shown,
                                                     QRect(-300, -40, 389, 97), "OrvoRadio 2", "Chinese!"},
                                           PlaceCase{"WideForALongCaption", PlaceCase::Shown, QRect(200, 200, 389, 97),
                                                     "Favorites.xml is in use by another program", "x"},
                                           PlaceCase{"WideForAChineseCaption", PlaceCase::Hidden, QRect(),
                                                     "添加到收藏夹列表 洛塔收音机", "好"}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FakeMessageBoxes, RecordsEveryBoxAndAnswersFromTheScript)
{
    test::FakeMessageBoxes boxes;
    QWidget owner;
    // One answer is queued for three boxes: the first takes No, the second falls back to Yes and
    // the third to Ok.
    boxes.queueAnswer(MessageAnswer::No);
    EXPECT_EQ(boxes.show(&owner, u"first"_s, u"Title"_s, MessageButtons::YesNo), MessageAnswer::No);
    // With the script used up, the first button answers.
    EXPECT_EQ(boxes.show(nullptr, u"second"_s, {}, MessageButtons::YesNoCancel), MessageAnswer::Yes);
    EXPECT_EQ(boxes.show(nullptr, u"third"_s), MessageAnswer::Ok);

    // Must be an ASSERT, because the lines below index the list up to 2.
    ASSERT_EQ(boxes.shown().size(), 3);
    EXPECT_EQ(boxes.texts(), (QStringList{u"first"_s, u"second"_s, u"third"_s}));
    EXPECT_EQ(boxes.shown()[0].owner, &owner);
    EXPECT_EQ(boxes.shown()[0].caption, u"Title"_s);
    EXPECT_EQ(boxes.shown()[0].buttons, MessageButtons::YesNo);
    EXPECT_TRUE(boxes.shown()[2].caption.isEmpty());
}

TEST(FakeMessageBoxes, LetsTheTestLookWhileTheBoxIsOpen)
{
    test::FakeMessageBoxes boxes;
    int seenBefore = -1;
    // The box is recorded before this callback runs, hence a size of 1 and not 0 inside it. The
    // initial -1 would show that the callback was never called.
    boxes.setOnShow([&](const test::FakeMessageBoxes::Shown& box) {
        seenBefore = static_cast<int>(boxes.shown().size());
        EXPECT_EQ(box.text, u"x"_s);
    });
    boxes.show(nullptr, u"x"_s);
    EXPECT_EQ(seenBefore, 1);
}

} // namespace
} // namespace orvo::platform
