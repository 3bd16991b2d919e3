// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_ex.h"
#include "platform/list_view.h"
#include "platform/tab_control.h"
#include "support/fake_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <ostream>

#include <array>
#include <functional>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {
namespace {

using resources::ControlKind;
using resources::ControlTemplate;
using resources::DialogTemplate;

// These tests build dialogs from constexpr templates and check what the dialog class makes of
// them: widgets by kind and id, pixel geometry, data exchange, commands, timers, ways of ending,
// icons and theme colours. Most dialog tests use Probe, which records the framework's callbacks so
// that a test can compare them afterwards. DialogTest supplies the fake services, and ColourTest
// adds a fake theme that must be answered before the dialog is created. Tests that need a modal
// loop queue their actions through runModal, because DoModal blocks until the dialog ends. The
// list view tests need no dialog.
constexpr int kName = 1001;
constexpr int kPassword = 1002;
constexpr int kLabel = 1003;
constexpr int kTick = 1004;
constexpr int kGroup = 1005;
constexpr int kIcon = 1006;
constexpr int kList = 1007;
constexpr int kTabs = 1008;
constexpr int kCombo = 1009;
constexpr int kProgress = 1010;
constexpr int kHotKey = 1011;
constexpr int kPlayer = 1012;
constexpr int kOther = 1013;
constexpr int kDetail = 1014;

// The rectangles are in dialog units and overlap on purpose. The tick box (16..76 by 40..50) lies
// within the group box (8..108 by 32..62), and the "Other" button (10..60 by 118..132) within the
// tab control (2..202 by 110..146). Moving one of them can take away what the stacking test relies
// on. The label with id -1 stands for a static that nobody looks up.
constexpr std::array kControls{
    ControlTemplate{IDOK, ControlKind::DefPushButton, 54, 150, 50, 14, "OK"},
    ControlTemplate{IDCANCEL, ControlKind::PushButton, 132, 150, 50, 14, "Cancel"},
    ControlTemplate{kName, ControlKind::Edit, 44, 2, 168, 12, ""},
    ControlTemplate{kPassword, ControlKind::PasswordEdit, 44, 16, 168, 12, ""},
    ControlTemplate{kLabel, ControlKind::Label, 4, 4, 38, 8, "Name", resources::kRightAligned},
    ControlTemplate{kTick, ControlKind::CheckBox, 16, 40, 60, 10, "Tick"},
    // Drawn after the tick box that lies inside it, as templates often do.
    ControlTemplate{kGroup, ControlKind::GroupBox, 8, 32, 100, 30, "Group"},
    ControlTemplate{kIcon, ControlKind::Icon, 120, 32, 21, 20, nullptr, resources::kCentered, 135},
    ControlTemplate{kList, ControlKind::ListView, 5, 66, 150, 40, nullptr, resources::kBorder},
    ControlTemplate{kTabs, ControlKind::TabControl, 2, 110, 200, 36, nullptr},
    ControlTemplate{kCombo, ControlKind::ComboBox, 160, 66, 50, 30, "", resources::kSorted},
    ControlTemplate{kProgress, ControlKind::ProgressBar, 160, 82, 50, 10, nullptr},
    ControlTemplate{kHotKey, ControlKind::HotKey, 160, 96, 50, 14, nullptr, resources::kHidden},
    ControlTemplate{kPlayer, ControlKind::PlayerHost, 150, 32, 20, 20, nullptr},
    ControlTemplate{kOther, ControlKind::PushButton, 10, 118, 50, 14, "Other"},
    ControlTemplate{-1, ControlKind::Label, 10, 134, 50, 8, "Static"},
    ControlTemplate{kDetail, ControlKind::Edit, 60, 118, 90, 30, ""},
};
constexpr DialogTemplate kDialog{
    9001,
    "Probe",
    215,
    170,
    "MS Shell Dlg",
    8,
    resources::kCaption | resources::kSysMenu | resources::kModalFrame | resources::kCenter,
    kControls,
};

// Shared by kBareDialog and by the centred template in OpeningPlace, so both have the same
// controls. Adding a default button here would defeat the test of Enter without one.
constexpr std::array kBareControls{
    ControlTemplate{kName, ControlKind::Edit, 4, 4, 100, 12, ""},
    ControlTemplate{kOther, ControlKind::PushButton, 4, 20, 50, 14, "Other"},
};
// No default button, and a sizing border.
constexpr DialogTemplate kBareDialog{
    9002,
    "Bare",
    120,
    40,
    "MS Shell Dlg",
    9,
    resources::kCaption | resources::kSysMenu | resources::kSizingBorder | resources::kMinimizeBox,
    kBareControls,
};

// A dialog that records what the framework calls.
class Probe final : public CDialogEx {
public:
    Probe(const DialogTemplate& dialog, Services& services, QWidget* owner = nullptr)
        : CDialogEx(dialog, services, owner)
    {
    }
    using CDialogEx::refreshColours;

    // "preset" is what a cancelled dialog must leave behind; the modal tests tell taken fields
    // from untouched ones by it.
    QString name = u"preset"_s;
    // Starts at 1, so initialisation ticks the box.
    int tick = 1;
    std::vector<int> commands;
    std::vector<int> timerTicks;
    std::vector<int> editChanges;
    // Called after the tick has been recorded, so a timer that kills itself in here still counts
    // that tick.
    std::function<void(int)> onTimer;
    // Runs at the end of OnInitDialog, so it has to be set before create() or DoModal() to have
    // any effect.
    std::function<void(Probe&)> onInit;

protected:
    bool OnInitDialog() override
    {
        // The base class goes first: it writes the fields into the controls, so onInit finds a
        // dialog that is already filled.
        CDialogEx::OnInitDialog();
        if (onInit) {
            onInit(*this);
        }
        return true;
    }
    void DoDataExchange(DataExchange& exchange) override
    {
        // One function serves both directions. UpdateData(true) brings the controls' values into
        // the fields and UpdateData(false) writes the fields out, so a field listed here is
        // covered both ways.
        exchange.text(kName, name);
        exchange.check(kTick, tick);
    }
    void OnCommand(int id) override { commands.push_back(id); }
    void OnEditChange(int id) override { editChanges.push_back(id); }
    void OnTimer(int id) override
    {
        timerTicks.push_back(id);
        if (onTimer) {
            onTimer(id);
        }
    }
};

// Runs `act` inside the dialog's modal loop and gives DoModal's result. A dialog that `act`
// did not end is ended with -1 once everything else has run, so a fault cannot hang the test.
int runModal(CDialogEx& dialog, const std::function<void()>& act)
{
    // A zero timer fires only once an event loop runs, which here is the one inside DoModal. The
    // two are queued in this order, so the guard below comes after `act`.
    QTimer::singleShot(0, &dialog, act);
    QTimer::singleShot(0, &dialog, [&dialog] {
        // If `act` has ended the dialog it is no longer visible, and the result it gave must not
        // be replaced by -1.
        if (dialog.isVisible()) {
            dialog.EndDialog(-1);
        }
    });
    return dialog.DoModal();
}

class DialogTest : public ::testing::Test {
protected:
    // Made afresh for each test, and as a fixture member it outlives the dialogs that are locals
    // of the test body.
    test::FakeServices fakes;
};

TEST_F(DialogTest, ControlsAreMadeByKindAndFoundById)
{
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    // Class names come from the meta object, which gives the full namespace for the project's own
    // widgets and the bare name for Qt's.
    const std::vector<std::pair<int, const char*>> expected{
        {IDOK, "QPushButton"},
        {IDCANCEL, "QPushButton"},
        {kName, "QLineEdit"},
        {kPassword, "QLineEdit"},
        {kLabel, "QLabel"},
        {kTick, "QCheckBox"},
        {kGroup, "QGroupBox"},
        {kIcon, "QLabel"},
        {kList, "orvo::platform::ListView"},
        {kTabs, "orvo::platform::TabControl"},
        {kCombo, "QComboBox"},
        {kProgress, "QProgressBar"},
        {kHotKey, "QKeySequenceEdit"},
        {kPlayer, "QWidget"},
        {kOther, "QPushButton"},
    };
    for (const auto& [id, className] : expected) {
        QWidget* control = dialog.GetDlgItem(id);
        // An assertion rather than an expectation, because the next lines dereference the pointer.
        ASSERT_NE(control, nullptr) << id;
        EXPECT_STREQ(control->metaObject()->className(), className) << id;
        EXPECT_EQ(control->parentWidget(), &dialog) << id; // group boxes hold no children
    }
    // An id that is not in the template gives null, not some neighbouring control.
    EXPECT_EQ(dialog.GetDlgItem(4242), nullptr);
    EXPECT_EQ(dialog.item<QLineEdit>(kPassword)->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialog.item<QTabBar>(kTabs)->count(), 0); // decorative tabs: only the program adds them
}

TEST_F(DialogTest, PlacesControlsInPixelsOfTheTemplateFont)
{
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    // The platform's dialog font is the desktop's sans font here.
    EXPECT_EQ(dialog.font().family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(dialog.font().pointSize(), 8);
    // Worked out from the font alone, apart from the dialog, so the checks below do not compare
    // the dialog with itself.
    const QSize base = dialogBaseUnits(templateFont("MS Shell Dlg", 8));
    EXPECT_EQ(dialog.baseUnits(), base);

    // A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the
    // base height. With a base of 8 by 16 pixels the dialog would be 215 * 8 / 4 = 430 wide and
    // 170 * 16 / 8 = 340 high.
    EXPECT_EQ(dialog.size(), QSize(mulDiv(215, base.width(), 4), mulDiv(170, base.height(), 8)));
    // Without a sizing border the user cannot resize it.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());

    for (const ControlTemplate& control : kControls) {
        // The static with id -1 cannot be looked up, and a combo box does not take its height from
        // the template, so it is checked on its own below.
        if (control.id <= 0 || control.kind == ControlKind::ComboBox) {
            continue;
        }
        EXPECT_EQ(dialog.GetDlgItem(control.id)->geometry(),
                  dialogUnitsToPixels(QRect(control.x, control.y, control.cx, control.cy), base))
            << control.id;
    }
    // A drop-down combo box is one line high; its template height is the list's.
    auto* combo = dialog.item<QComboBox>(kCombo);
    EXPECT_EQ(combo->height(), combo->sizeHint().height());
    // The template gives the combo box 30 units, which would be 60 pixels at a base height of 16.
    EXPECT_LT(combo->height(), mulDiv(30, base.height(), 8));
}

TEST_F(DialogTest, SizingBorderMakesAResizableWindow)
{
    Probe dialog(kBareDialog, fakes.services());
    dialog.create();
    // This template asks for 9 points instead of 8, so its base units have to be measured again.
    const QSize base = dialogBaseUnits(templateFont("MS Shell Dlg", 9));
    EXPECT_EQ(dialog.size(), QSize(mulDiv(120, base.width(), 4), mulDiv(40, base.height(), 8)));
    EXPECT_NE(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(dialog.windowTitle(), u"Bare"_s);
}

TEST_F(DialogTest, TemplateStylesApply)
{
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    // isHidden() tells the control's own state. isVisible() would be false for any control while
    // the dialog itself is not shown.
    EXPECT_TRUE(dialog.GetDlgItem(kHotKey)->isHidden());
    EXPECT_FALSE(dialog.GetDlgItem(kName)->isHidden());
    EXPECT_TRUE(dialog.item<QPushButton>(IDOK)->isDefault());
    EXPECT_FALSE(dialog.item<QPushButton>(IDCANCEL)->isDefault());
    EXPECT_TRUE(dialog.item<QLabel>(kLabel)->alignment().testFlag(Qt::AlignRight));
    EXPECT_TRUE(dialog.item<QLabel>(kIcon)->alignment().testFlag(Qt::AlignHCenter));
    // A tall edit is still one line, with its text at the top.
    EXPECT_TRUE(dialog.item<QLineEdit>(kDetail)->alignment().testFlag(Qt::AlignTop));
    EXPECT_TRUE(dialog.item<QComboBox>(kCombo)->isEditable());
    // Text typed into the combo box must not become a list entry when Enter is pressed, which Qt's
    // default policy would do.
    EXPECT_EQ(dialog.item<QComboBox>(kCombo)->insertPolicy(), QComboBox::NoInsert);
    EXPECT_EQ(dialog.windowTitle(), u"Probe"_s);
}

// A template larger than the room takes the point size that fits it, never below the least one;
// one that fits keeps its font.
TEST(FittingPointSize, ShrinksTheFontOnlyAsFarAsTheRoomNeeds)
{
    // The arguments are the size the template needs, the point size it was measured at, the room
    // there is and the least point size allowed. Here the room is ample; the next line is the
    // exact fit, which must not shrink either.
    EXPECT_EQ(fittingPointSize(QSize(700, 426), 8.0, QSize(800, 560), 6.0), 8.0);
    EXPECT_EQ(fittingPointSize(QSize(700, 426), 8.0, QSize(700, 426), 6.0), 8.0);
    // The tighter side decides: 369 / 426 of the height.
    EXPECT_NEAR(fittingPointSize(QSize(700, 426), 8.0, QSize(636, 369), 6.0), 8.0 * 369 / 426, 1e-9);
    // Half the width would mean 4 points, so the least size of 6 is taken instead.
    EXPECT_NEAR(fittingPointSize(QSize(700, 426), 8.0, QSize(350, 426), 6.0), 6.0, 1e-9);
    // A default QSize is not a valid size; such a room puts no limit on the font.
    EXPECT_EQ(fittingPointSize(QSize(700, 426), 8.0, QSize(), 6.0), 8.0);
}

// One input and its expected answer; `frame` is the size of the window with its title bar and
// borders.
struct CentreCase {
    const char* name;
    QSize frame;
    QRect work;
    // Expected top left corner of the frame, in the same coordinates as `work`.
    QPoint at;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type. Without it a failure would print the raw bytes of the struct.
void PrintTo(const CentreCase& c, std::ostream* os)
{
    *os << c.name;
}

class CentredFramePosition : public ::testing::TestWithParam<CentreCase> {};

TEST_P(CentredFramePosition, CentresInTheWorkAreaAndKeepsTheTitleBarOnIt)
{
    const CentreCase& c = GetParam();
    EXPECT_EQ(centredFramePosition(c.frame, c.work), c.at);
}

// The position is the work area's corner plus half of what is left over. "PanelsCount" gives 60 +
// (940 - 200) / 2 = 430 and 25 + (675 - 100) / 2 = 312, with the half dropped. In "TooWide" the
// leftover is 1000 - 1200 = -200, so x stays at the area's left edge, 10, while y is still centred
// at 20 + 300 = 320.
INSTANTIATE_TEST_SUITE_P(
    Cases, CentredFramePosition,
    ::testing::Values(CentreCase{"Centred", QSize(200, 100), QRect(0, 0, 1000, 700), QPoint(400, 300)},
                      // Odd leftovers round towards the top left.
                      CentreCase{"OddRoundsDown", QSize(201, 101), QRect(0, 0, 1000, 700), QPoint(399, 299)},
                      // A panel on the left and on top: the work area, not the screen.
                      CentreCase{"PanelsCount", QSize(200, 100), QRect(60, 25, 940, 675), QPoint(430, 312)},
                      CentreCase{"SecondScreen", QSize(200, 100), QRect(1024, 0, 800, 600), QPoint(1324, 250)},
                      // Wider or taller than the work area: the top left corner stays on it.
                      CentreCase{"TooWide", QSize(1200, 100), QRect(10, 20, 1000, 700), QPoint(10, 320)},
                      CentreCase{"TooTall", QSize(200, 900), QRect(10, 20, 1000, 700), QPoint(410, 20)}),
    [](const auto& p) { return std::string(p.param.name); });

struct OpeningPlaceCase {
    const char* name;
    // Chooses between the centred template and kBareDialog, which has no centre style.
    bool centreStyle;
    // Whether the owner is visible must make no difference to the place.
    bool ownerShown;
    bool movesItself; // OnInitDialog places the window
};

void PrintTo(const OpeningPlaceCase& c, std::ostream* os)
{
    *os << c.name;
}

// DialogTest already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class OpeningPlace : public DialogTest, public ::testing::WithParamInterface<OpeningPlaceCase> {};

// A template with the centre style opens centred in the work area of its owner's screen, not
// on the owner; without the style the window is not placed there; a dialog that places itself
// while it initialises keeps its place.
TEST_P(OpeningPlace, FollowsTheCentreStyle)
{
    const OpeningPlaceCase& c = GetParam();
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    const DialogTemplate centred{9003,
                                 "Centred",
                                 120,
                                 40,
                                 "MS Shell Dlg",
                                 9,
                                 resources::kCaption | resources::kSysMenu | resources::kCenter,
                                 kBareControls};
    QWidget owner;
    // The small owner sits near the corner of the work area, so a dialog centred on the owner
    // would land well away from one centred in the work area.
    owner.setGeometry(QRect(work.topLeft() + QPoint(10, 10), QSize(200, 80)));
    if (c.ownerShown) {
        owner.show();
    }
    Probe dialog(c.centreStyle ? centred : kBareDialog, fakes.services(), &owner);
    // Differs from the owner's corner, so a match can only come from the move in onInit.
    const QPoint ownPlace = work.topLeft() + QPoint(40, 50);
    if (c.movesItself) {
        // Set before create(), which runs OnInitDialog. Centring must not undo this move, although
        // the template in this case has the centre style.
        dialog.onInit = [&](Probe& probe) { probe.move(ownPlace); };
    }
    dialog.create();
    dialog.show();
    // Lets the window system's pending move and frame events arrive before the frame is read.
    QCoreApplication::processEvents();

    const QRect frame = dialog.frameGeometry();
    // CentredFramePosition checks the arithmetic by itself; this test asks only whether the dialog
    // applies it to its real frame and to the right area.
    const QPoint centredAt = centredFramePosition(frame.size(), work);
    if (c.movesItself) {
        EXPECT_EQ(frame.topLeft(), ownPlace);
    } else if (c.centreStyle) {
        EXPECT_EQ(frame.topLeft(), centredAt);
    } else {
        EXPECT_NE(frame.topLeft(), centredAt);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, OpeningPlace,
                         ::testing::Values(OpeningPlaceCase{"OwnerShown", true, true, false},
                                           OpeningPlaceCase{"OwnerHidden", true, false, false},
                                           OpeningPlaceCase{"NoCentreStyle", false, true, false},
                                           OpeningPlaceCase{"PlacedWhileInitialising", true, true, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// The tick box lies inside a group box drawn after it: the group box must not cover it.
TEST_F(DialogTest, GroupBoxesAndTabsStayBeneathTheControlsOnThem)
{
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    dialog.show();
    auto* tick = dialog.item<QCheckBox>(kTick);
    // childAt() gives the topmost visible child at a point, which is why the dialog is shown
    // first. It would return the group box if that were stacked by its place in the template.
    EXPECT_EQ(dialog.childAt(tick->geometry().center()), tick);
    auto* other = dialog.item<QPushButton>(kOther);
    EXPECT_EQ(dialog.childAt(other->geometry().center()), other); // on the tab control's pane
    const bool wasChecked = tick->isChecked();
    QTest::mouseClick(tick, Qt::LeftButton, {}, QPoint(4, tick->height() / 2)); // on the box itself
    EXPECT_NE(tick->isChecked(), wasChecked);
    // One click gives one command, and ticking a box is reported through OnCommand just as a
    // button is.
    EXPECT_EQ(dialog.commands, std::vector<int>{kTick});
}

TEST_F(DialogTest, DataExchangeRunsBothWays)
{
    Probe dialog(kDialog, fakes.services());
    dialog.name = u"Radio 1"_s;
    dialog.tick = 1;
    dialog.create(); // the framework's initialisation writes the fields into the controls
    EXPECT_EQ(dialog.GetDlgItemText(kName), u"Radio 1"_s);
    EXPECT_TRUE(dialog.item<QCheckBox>(kTick)->isChecked());

    // Changing a control does not touch the field; the new value arrives only with
    // UpdateData(true).
    dialog.item<QLineEdit>(kName)->setText(u"电台 2"_s);
    dialog.item<QCheckBox>(kTick)->setChecked(false);
    EXPECT_TRUE(dialog.UpdateData(true));
    EXPECT_EQ(dialog.name, u"电台 2"_s);
    EXPECT_EQ(dialog.tick, 0);

    dialog.name = u"three"_s;
    dialog.tick = 1;
    dialog.UpdateData(false);
    EXPECT_EQ(dialog.item<QLineEdit>(kName)->text(), u"three"_s);
    EXPECT_TRUE(dialog.item<QCheckBox>(kTick)->isChecked());
}

TEST_F(DialogTest, ItemTextsGoToEveryKindOfControl)
{
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    // These kinds keep their text in different places, such as a group box's title or a combo
    // box's edit line, so the lookup by id has to tell them apart.
    for (const int id : {kName, kLabel, kTick, kGroup, IDOK, kCombo}) {
        dialog.SetDlgItemText(id, u"text %1"_s.arg(id));
        EXPECT_EQ(dialog.GetDlgItemText(id), u"text %1"_s.arg(id)) << id;
    }
    // Read from the widget itself, because a setter and a getter that were wrong in the same way
    // would still agree.
    EXPECT_EQ(dialog.item<QGroupBox>(kGroup)->title(), u"text %1"_s.arg(kGroup));
    EXPECT_EQ(dialog.GetDlgItemText(4242), QString());
}

// Texts from files and streams go into labels: markup must show as typed.
TEST_F(DialogTest, LabelsShowMarkupAsPlainText)
{
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    auto* label = dialog.item<QLabel>(kLabel);
    dialog.SetDlgItemText(kLabel, u"<b>x</b>"_s);
    // Qt's default, AutoText, guesses the format from the content and would take this text for
    // markup.
    EXPECT_EQ(label->textFormat(), Qt::PlainText);
    EXPECT_EQ(label->text(), u"<b>x</b>"_s);
    // Rendered as rich text it would be one bold letter wide.
    EXPECT_GE(label->sizeHint().width(), label->fontMetrics().horizontalAdvance(u"<b>x</b>"_s));
}

TEST_F(DialogTest, EditChangesAreReportedById)
{
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    // Drops whatever filling the controls during create() has reported, so that only the typing
    // counts.
    dialog.editChanges.clear();
    QTest::keyClicks(dialog.item<QLineEdit>(kPassword), u"ab"_s);
    // One report for each character typed, not one when the edit loses the focus.
    EXPECT_EQ(dialog.editChanges, (std::vector<int>{kPassword, kPassword}));
}

TEST_F(DialogTest, TimersFireByIdUntilKilled)
{
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    dialog.SetTimer(7, 1);
    dialog.SetTimer(7, 1); // setting it again restarts the same timer, it does not add one
    dialog.SetTimer(8, 1);
    EXPECT_TRUE(dialog.hasTimer(7));
    // Timer 7 kills itself at its first tick; timer 8 goes on until it has ticked three times.
    int eights = 0;
    // Both timers are killed from within their own tick, so the dialog has to allow for its timers
    // changing while one is being handled.
    dialog.onTimer = [&](int id) {
        if (id == 7) {
            dialog.KillTimer(7);
        } else if (++eights == 3) {
            dialog.KillTimer(8);
        }
    };
    // Runs the event loop until timer 8 has ticked three times, or fails at the time limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return eights == 3; }));
    // Had the second SetTimer(7) added a timer, the one left over would have gone on ticking while
    // timer 8 reached three.
    EXPECT_EQ(std::count(dialog.timerTicks.begin(), dialog.timerTicks.end(), 7), 1);
    EXPECT_FALSE(dialog.hasTimer(7));
    EXPECT_FALSE(dialog.hasTimer(8));
    dialog.timerTicks.clear();
    // Twenty milliseconds is many periods of a 1 ms timer, so one that survived would show up in
    // timerTicks.
    QTest::qWait(20);
    EXPECT_TRUE(dialog.timerTicks.empty());
}

TEST_F(DialogTest, EndingTheDialogStopsItsTimers)
{
    Probe dialog(kDialog, fakes.services());
    const int result = runModal(dialog, [&] {
        // With a period of a second it has no time to tick before the dialog ends, so it is
        // EndDialog that has to remove it.
        dialog.SetTimer(1, 1000);
        dialog.EndDialog(IDOK);
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_FALSE(dialog.hasTimer(1));
}

// One way of ending a modal dialog, with what has to come of it.
struct ModalCase {
    const char* name;
    // Runs inside the modal loop, after "typed" has been put into the name edit.
    std::function<void(Probe&)> act;
    int result;
    // True when ending this way must copy the controls into the fields, so that `name` becomes
    // "typed"; otherwise it stays "preset".
    bool fieldsTaken;
};

void PrintTo(const ModalCase& c, std::ostream* os)
{
    *os << c.name;
}

class ModalTest : public DialogTest, public ::testing::WithParamInterface<ModalCase> {};

TEST_P(ModalTest, EndsWithTheExpectedResult)
{
    const ModalCase& c = GetParam();
    Probe dialog(kDialog, fakes.services());
    const int result = runModal(dialog, [&] {
        // Goes into the control only. Whether it reaches dialog.name depends on how the dialog
        // ends.
        dialog.item<QLineEdit>(kName)->setText(u"typed"_s);
        c.act(dialog);
    });
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(dialog.name, c.fieldsTaken ? u"typed"_s : u"preset"_s);
    EXPECT_FALSE(dialog.isVisible());
}

// The ways that give IDOK take the fields over and those that give IDCANCEL leave them alone. No
// case expects -1, so one that fails to end the dialog is caught by runModal's guard value.
INSTANTIATE_TEST_SUITE_P(
    Ways, ModalTest,
    ::testing::Values(
        ModalCase{"OkButton", [](Probe& d) { QTest::mouseClick(d.item<QPushButton>(IDOK), Qt::LeftButton); }, IDOK,
                  true},
        ModalCase{"CancelButton", [](Probe& d) { QTest::mouseClick(d.item<QPushButton>(IDCANCEL), Qt::LeftButton); },
                  IDCANCEL, false},
        // Enter in an edit presses the default button, OK.
        ModalCase{"EnterInEdit", [](Probe& d) { QTest::keyClick(d.item<QLineEdit>(kName), Qt::Key_Return); }, IDOK,
                  true},
        ModalCase{"Escape", [](Probe& d) { QTest::keyClick(d.item<QLineEdit>(kName), Qt::Key_Escape); }, IDCANCEL,
                  false},
        ModalCase{"CloseBox", [](Probe& d) { d.close(); }, IDCANCEL, false}),
    [](const ::testing::TestParamInfo<ModalCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(DialogTest, OtherButtonsAreCommandsAndDoNotEndTheDialog)
{
    Probe dialog(kDialog, fakes.services());
    const int result = runModal(dialog, [&] {
        QTest::mouseClick(dialog.item<QPushButton>(kOther), Qt::LeftButton);
        EXPECT_TRUE(dialog.isVisible());
        // The test has to end the dialog itself, as the button did not. IDCANCEL also differs from
        // the -1 of runModal's guard.
        dialog.EndDialog(IDCANCEL);
    });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(dialog.commands, std::vector<int>{kOther});
}

// Without a default button Enter still means OK, as the platform's dialog manager has it.
TEST_F(DialogTest, EnterWithoutDefaultButtonIsOk)
{
    Probe dialog(kBareDialog, fakes.services());
    const int result = runModal(dialog, [&] { QTest::keyClick(dialog.item<QLineEdit>(kName), Qt::Key_Return); });
    EXPECT_EQ(result, IDOK);
    // Enter must not press the only button there is: a click on "Other" would have recorded
    // kOther.
    EXPECT_TRUE(dialog.commands.empty());
}

TEST_F(DialogTest, ModelessDialogDeletesItselfWhenEnded)
{
    struct Case {
        const char* name;
        std::function<void(Probe&)> end;
    };
    const std::vector<Case> cases{
        {"ok", [](Probe& d) { QTest::mouseClick(d.item<QPushButton>(IDOK), Qt::LeftButton); }},
        {"cancel", [](Probe& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", [](Probe& d) { d.close(); }},
        {"end", [](Probe& d) { d.EndDialog(IDOK); }},
    };
    for (const Case& c : cases) {
        // Nobody owns this dialog, so it has to delete itself. QPointer turns null when that
        // happens, which lets the test see it without touching a dead object.
        QPointer<Probe> dialog = new Probe(kDialog, fakes.services());
        dialog->createModeless();
        EXPECT_TRUE(dialog->isVisible()) << c.name;
        c.end(*dialog);
        // deleteLater() only posts an event that waits for an event loop to take it up. No loop
        // runs here, so the deferred deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(dialog.isNull()) << c.name;
        if (dialog) {
            dialog->deleteLater(); // the check above failed; do not leave it to the next case
        }
    }
}

TEST_F(DialogTest, RegisteredTemplatesAreFoundByNumber)
{
    // The arrays are static so that a template which stays registered after this test never refers
    // to controls that are gone.
    static constexpr std::array kFirst{ControlTemplate{kName, ControlKind::Edit, 4, 4, 100, 12, "first"}};
    static constexpr std::array kSecond{ControlTemplate{kLabel, ControlKind::Label, 4, 4, 100, 12, "second"}};
    resources::registerDialogTemplate({9100, "First", 100, 20, "MS Shell Dlg", 8, resources::kCaption, kFirst});
    // The same number again replaces the earlier template as a whole: title and controls come from
    // the second one, and the first one's edit is no longer found.
    resources::registerDialogTemplate({9100, "Second", 100, 20, "MS Shell Dlg", 8, resources::kCaption, kSecond});
    CDialogEx dialog(9100, fakes.services());
    dialog.create();
    EXPECT_EQ(dialog.windowTitle(), u"Second"_s);
    EXPECT_EQ(dialog.GetDlgItemText(kLabel), u"second"_s);
    EXPECT_EQ(dialog.GetDlgItem(kName), nullptr);
}

// The pictures are SVG: this fails when the icon engine for SVG is not there at run time.
TEST_F(DialogTest, IconsComeFromTheResources)
{
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    dialog.setAppIcon();
    // Asks for a rendered picture, because a QIcon can be non-null even when no engine is able to
    // draw it.
    EXPECT_FALSE(dialog.windowIcon().pixmap(QSize(kIconSize, kIconSize)).isNull());
    EXPECT_FALSE(dialog.item<QLabel>(kIcon)->pixmap().isNull()); // icon 135 named by the template
}

TEST_F(DialogTest, MissingIconsDrawNothing)
{
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    // The template has already given this control icon 135. An unknown number must clear that
    // picture, not leave the old one standing.
    dialog.setItemIcon(kIcon, 4242);
    dialog.setItemIcon(kName, 135); // not an icon control: ignored
    EXPECT_TRUE(dialog.item<QLabel>(kIcon)->pixmap().isNull());
}

// Adds a theme to the fake services. Until a test sets answers nothing is themed, so each test
// names just the kinds it wants coloured.
class ColourTest : public DialogTest {
protected:
    ColourTest()
    {
        QPixmap picture(8, 8);
        picture.fill(Qt::blue);
        // A brush made from a pixmap has a texture, while the system colours are plain. The tests
        // tell a themed background from an unthemed one by whether the texture is null.
        tiles = QBrush(picture);
        fakes.setTheme(&theme);
    }
    // The services get the address of this object, so answers changed during a test reach a dialog
    // that already exists.
    test::FakeDialogTheme theme;
    QBrush tiles;
    const QColor yellow{255, 255, 0};
};

TEST_F(ColourTest, ThemedKindsTakeThePictureAndOthersKeepSystemColours)
{
    // An answer is a background brush and an optional text colour; nullopt leaves the text colour
    // to the system. Nothing is answered for statics here, which is what the second half of the
    // test looks at.
    theme.setAnswer(kDialog.id, CtlColor::Dialog, {tiles, std::nullopt});
    theme.setAnswer(kDialog.id, CtlColor::Edit, {tiles, yellow});
    Probe dialog(kDialog, fakes.services());
    dialog.create();

    EXPECT_FALSE(dialog.palette().brush(QPalette::Window).texture().isNull());
    // A themed edit lets the dialog's picture through and writes in the theme's colour.
    const QPalette edit = dialog.item<QLineEdit>(kName)->palette();
    EXPECT_EQ(edit.color(QPalette::Text), yellow);
    // The base is fully transparent, so the dialog's tiles show through instead of being started
    // afresh inside the edit.
    EXPECT_EQ(edit.brush(QPalette::Base).color().alpha(), 0);
    // The combo box has no answer of its own and follows the one for edits.
    EXPECT_EQ(dialog.item<QComboBox>(kCombo)->palette().color(QPalette::Text), yellow);
    // Unthemed statics keep the system background on top of the picture.
    const QPalette system = QApplication::palette(dialog.item<QCheckBox>(kTick));
    auto* tick = dialog.item<QCheckBox>(kTick);
    // Without filling its own background the box would let the dialog's picture show through,
    // although it is not themed.
    EXPECT_TRUE(tick->autoFillBackground());
    EXPECT_EQ(tick->palette().brush(QPalette::Window), system.brush(QPalette::Window));
    EXPECT_EQ(dialog.item<QLabel>(kLabel)->palette().color(QPalette::WindowText),
              QApplication::palette(dialog.item<QLabel>(kLabel)).color(QPalette::WindowText));
    EXPECT_EQ(dialog.item<QPushButton>(IDOK)->palette().color(QPalette::ButtonText),
              QApplication::palette(dialog.item<QPushButton>(IDOK)).color(QPalette::ButtonText));
}

TEST_F(ColourTest, ThemeChangeAppliesAtTheNextPaintAndReverts)
{
    theme.setAnswer(kDialog.id, CtlColor::Dialog, {tiles, std::nullopt});
    theme.setAnswer(kDialog.id, CtlColor::Static, {tiles, yellow});
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    dialog.show();
    // Only an exposed window is painted, and the dialog looks at the theme again when it paints.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* label = dialog.item<QLabel>(kLabel);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), yellow);
    EXPECT_FALSE(label->autoFillBackground());

    // Repaints without a new generation ask the theme nothing.
    const int questions = theme.questions;
    dialog.repaint();
    EXPECT_EQ(theme.questions, questions);

    // The theme is switched off: the next paint gives the system colours back.
    theme.clearAnswers();
    // Starts the new generation that makes the next paint ask the theme again.
    theme.bump();
    // repaint() paints at once, so the new colours can be checked without running the event loop.
    dialog.repaint();
    EXPECT_GT(theme.questions, questions);
    EXPECT_TRUE(dialog.palette().brush(QPalette::Window).texture().isNull());
    EXPECT_EQ(dialog.palette().brush(QPalette::Window), QApplication::palette(&dialog).brush(QPalette::Window));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QApplication::palette(label).color(QPalette::WindowText));
    EXPECT_FALSE(label->autoFillBackground());
}

// A control may be themed in a dialog whose own background is not: it then paints the brush itself.
TEST_F(ColourTest, ThemedControlOnAnUnthemedDialogPaintsTheBrushItself)
{
    theme.setAnswer(kDialog.id, CtlColor::Static, {tiles, std::nullopt});
    Probe dialog(kDialog, fakes.services());
    dialog.create();
    auto* label = dialog.item<QLabel>(kLabel);
    // A control fills its background when it differs from the dialog's: tiles on a plain dialog
    // here, and system colours on a tiled one in the first test. When both are themed or both are
    // plain it stays unfilled, as the theme change test checks.
    EXPECT_TRUE(label->autoFillBackground());
    EXPECT_FALSE(label->palette().brush(QPalette::Window).texture().isNull());
    EXPECT_TRUE(dialog.palette().brush(QPalette::Window).texture().isNull());
}

TEST(ListView, RowsCarryUntickedTickBoxesAndTexts)
{
    ListView list;
    // Tall enough to leave empty space under three rows, which the hit test near the bottom edge
    // needs.
    list.resize(300, 200);
    list.insertColumn(0, u"  "_s, 30);
    list.insertColumn(1, u"Name"_s, 100);
    list.insertColumn(2, u"Address"_s, 140);
    EXPECT_EQ(list.columnWidth(1), 100);
    EXPECT_EQ(list.horizontalHeaderItem(2)->text(), u"Address"_s);

    for (const QString& name : {u"a"_s, u"b"_s, u"c"_s}) {
        // Inserting at the current count appends, and the returned row number is used for the
        // other columns.
        const int row = list.insertItem(list.itemCount());
        list.setItemText(row, 1, name);
        list.setItemText(row, 2, u"http://127.0.0.1/"_s + name);
    }
    ASSERT_EQ(list.itemCount(), 3);
    EXPECT_EQ(list.itemText(1, 1), u"b"_s);
    EXPECT_FALSE(list.check(0));
    // Only column 0 carries the tick box; the text cells must not be editable in place.
    EXPECT_TRUE(list.item(0, 0)->flags().testFlag(Qt::ItemIsUserCheckable));
    EXPECT_FALSE(list.item(0, 1)->flags().testFlag(Qt::ItemIsEditable));

    list.setCheck(1, true);
    EXPECT_TRUE(list.check(1));
    // Row "b" moves up from 1 to 0 and has to bring its tick along, so the state belongs to the
    // row and not to its number.
    list.deleteItem(0);
    EXPECT_EQ(list.itemText(0, 1), u"b"_s);
    EXPECT_TRUE(list.check(0));

    // Shown first, so that the rows and the viewport have their real sizes when points are tested
    // against them.
    list.show();
    const QRect firstRow = list.visualItemRect(list.item(0, 1));
    EXPECT_EQ(list.hitTest(firstRow.center()), 0);
    EXPECT_EQ(list.hitTest(QPoint(5, list.viewport()->height() - 2)), -1); // below the rows
    list.deleteAllItems();
    EXPECT_EQ(list.itemCount(), 0);
    // Emptying the list takes the rows away but keeps the columns set up at the start.
    EXPECT_EQ(list.columnCount(), 3);
}

// The editors fill their lists from the file in one go; those rows must be like the rows
// added one by one.
TEST(ListView, AppendedRowsAreLikeRowsInsertedOneByOne)
{
    ListView list;
    list.insertColumn(0, u"  "_s, 30);
    list.insertColumn(1, u"Name"_s, 100);
    list.insertColumn(2, u"Address"_s, 140);
    // insertItem returns the new row, so this ticks row 0. It is both the row that must survive
    // the append and the pattern for the flags below.
    list.setCheck(list.insertItem(0, u"*"_s), true);
    // The second row starts with a null text and gives only two texts for three columns. The new
    // rows follow the existing one as rows 1 and 2.
    list.appendItems({{u"x"_s, u"a"_s, u"http://a/"_s}, {QString(), u"b"_s}});

    ASSERT_EQ(list.itemCount(), 3);
    EXPECT_TRUE(list.check(0)); // the row that was there stays as it was
    EXPECT_EQ(list.itemText(1, 0), u"x"_s);
    EXPECT_EQ(list.itemText(1, 2), u"http://a/"_s);
    EXPECT_EQ(list.itemText(2, 1), u"b"_s);
    EXPECT_EQ(list.itemText(2, 2), QString()); // missing texts leave the cell empty
    for (int row : {1, 2}) {
        EXPECT_FALSE(list.check(row));
        // Compared with the row inserted singly rather than with a fixed set of flags, so the two
        // ways of adding rows cannot drift apart.
        EXPECT_EQ(list.item(row, 0)->flags(), list.item(0, 0)->flags());
        EXPECT_EQ(list.item(row, 2)->flags(), list.item(0, 2)->flags());
    }
    // Row 2 came with a null first text and must have a working tick box all the same.
    list.setCheck(2, true);
    EXPECT_TRUE(list.check(2));
    // Filling many rows at once must not leave repainting switched off, or the list would look
    // frozen from then on.
    EXPECT_TRUE(list.updatesEnabled());
}

TEST(ListView, SelectsWholeRowsSeveralAtOnce)
{
    ListView list;
    // The list is checked as constructed, so these settings hold for lists made from a template
    // too, without the program setting them.
    EXPECT_EQ(list.selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list.selectionMode(), QAbstractItemView::ExtendedSelection);
    EXPECT_TRUE(list.showGrid());
    EXPECT_EQ(list.editTriggers(), QAbstractItemView::NoEditTriggers);
}

} // namespace
} // namespace orvo::platform
