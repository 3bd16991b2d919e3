// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How the dialog layer fits a text that is longer than its control (the table test over every
// dialog of the program is tests/app/dialog_text_fit_test.cpp).
#include "platform/dialog_ex.h"
#include "platform/text_fit.h"
#include "support/fake_services.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {
namespace {

using resources::ControlKind;
using resources::ControlTemplate;

constexpr int kLeftBox = 1001;
constexpr int kRightBox = 1002;
constexpr int kButton = 1003;
constexpr int kRightLabel = 1004;
constexpr int kEdit = 1005;

// Two tick boxes in a row, a button, and a right-aligned label before an edit.
constexpr std::array kControls{
    ControlTemplate{kLeftBox, ControlKind::CheckBox, 4, 4, 30, 10, "A"},
    ControlTemplate{kRightBox, ControlKind::CheckBox, 60, 4, 40, 10, "B"},
    ControlTemplate{kButton, ControlKind::PushButton, 4, 30, 30, 14, "OK"},
    ControlTemplate{kRightLabel, ControlKind::Label, 20, 60, 20, 8, "Name", resources::kRightAligned},
    ControlTemplate{kEdit, ControlKind::Edit, 44, 58, 50, 12, ""},
};
constexpr resources::DialogTemplate kTemplate{9300, "Fit", 120, 80, "MS Shell Dlg", 8, resources::kCaption, kControls};

class TextFitTest : public ::testing::Test {
protected:
    void SetUp() override { dialog.create(); }
    QWidget& control(int id) { return *dialog.GetDlgItem(id); }
    double dialogPoints() const { return dialog.font().pointSizeF(); }

    test::FakeServices fakes;
    CDialogEx dialog{kTemplate, fakes.services()};
};

TEST_F(TextFitTest, ATickBoxWidensUpToItsNeighbourThenDrawsSmaller)
{
    QWidget& left = control(kLeftBox);
    const QRect place = left.geometry();
    const QRect neighbour = control(kRightBox).geometry();
    // Longer and longer texts: each fits, first by a wider box, once the room is used up by a
    // smaller font; the box never reaches its neighbour.
    QString text;
    int widest = place.width();
    while (left.font().pointSizeF() == dialogPoints() && text.size() < 40) {
        widest = std::max(widest, left.width());
        text += u"自"_s;
        dialog.SetDlgItemText(kLeftBox, text);
        ASSERT_EQ(textOverflow(left), 0) << text.size() << " characters";
        ASSERT_FALSE(left.geometry().intersects(neighbour)) << text.size() << " characters";
    }
    EXPECT_GT(widest, place.width());
    EXPECT_LT(left.font().pointSizeF(), dialogPoints());
    EXPECT_GE(left.font().pointSizeF(), dialogPoints() * kSmallestFitScale);

    // A shorter text later is drawn in the dialog's font again.
    dialog.SetDlgItemText(kLeftBox, u"A"_s);
    EXPECT_EQ(left.font().pointSizeF(), dialogPoints());
    EXPECT_FALSE(left.testAttribute(Qt::WA_SetFont));
}

TEST_F(TextFitTest, AButtonKeepsItsPlaceAndStopsShrinkingAtTheSmallestFont)
{
    QWidget& button = control(kButton);
    const QRect place = button.geometry();
    dialog.SetDlgItemText(kButton, u"保存设置"_s);
    EXPECT_EQ(button.geometry(), place);
    EXPECT_EQ(textOverflow(button), 0);

    // No font makes this fit: the smallest one is as far as it goes.
    dialog.SetDlgItemText(kButton, u"添加到超时列表添加到超时列表"_s);
    EXPECT_EQ(button.geometry(), place);
    EXPECT_GT(textOverflow(button), 0);
    EXPECT_NEAR(button.font().pointSizeF(), dialogPoints() * kSmallestFitScale, 0.25);
}

TEST_F(TextFitTest, ARightAlignedLabelWidensToTheLeft)
{
    QWidget& label = control(kRightLabel);
    const QRect place = label.geometry();
    dialog.SetDlgItemText(kRightLabel, u"编辑所选名字"_s);
    EXPECT_EQ(textOverflow(label), 0);
    EXPECT_EQ(label.geometry().right(), place.right());
    EXPECT_LT(label.geometry().left(), place.left());
    EXPECT_FALSE(label.geometry().intersects(control(kEdit).geometry()));
}

} // namespace
} // namespace orvo::platform
