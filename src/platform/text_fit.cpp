// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/text_fit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>
#include <QVariant>

#include <algorithm>

namespace orvo::platform {
namespace {

// Between a widened control and its neighbour, so that the two never touch.
constexpr int kGap = 2;
constexpr double kFontStep = 0.25; // points
// Where a control whose text was drawn smaller keeps the font it had before.
constexpr const char* kFontBeforeFit = "orvoFontBeforeFit";

int buttonOverflow(const QAbstractButton& button)
{
    const QString text = button.text();
    if (text.isEmpty()) {
        return 0;
    }
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = text;
    const bool tickBox = qobject_cast<const QCheckBox*>(&button) != nullptr;
    const QRect room = button.style()->subElementRect(
        tickBox ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, &button);
    return std::max(0, button.fontMetrics().horizontalAdvance(text) - room.width());
}

int labelOverflow(const QLabel& label)
{
    const QString text = label.text();
    if (text.isEmpty() || !label.pixmap().isNull()) {
        return 0;
    }
    const QRect room = label.contentsRect();
    const QFontMetrics metrics = label.fontMetrics();
    // A label one line high shows one line: its text must not wrap. A taller one may wrap.
    if (room.height() < 2 * metrics.lineSpacing() || !label.wordWrap()) {
        return std::max(0, metrics.horizontalAdvance(text) - room.width());
    }
    const QRect used = metrics.boundingRect(room, static_cast<int>(label.alignment()) | Qt::TextWordWrap, text);
    return used.height() <= room.height() ? std::max(0, used.width() - room.width()) : 1;
}

int groupOverflow(const QGroupBox& group)
{
    const QString text = group.title();
    if (text.isEmpty()) {
        return 0;
    }
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = text;
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group.alignment();
    option.lineWidth = 1;
    const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    return std::max(0, label.left() + group.fontMetrics().horizontalAdvance(text) - group.width());
}

// A label's line is as high as the tallest font its text draws from: a Chinese text in a Latin
// dialog font takes its glyphs from a fallback font with a taller line.
int labelHeightOverflow(const QWidget& control)
{
    const auto* label = qobject_cast<const QLabel*>(&control);
    if (label == nullptr || label->text().isEmpty() || !label->pixmap().isNull()) {
        return 0;
    }
    const QRect room = label->contentsRect();
    const QFontMetrics metrics = label->fontMetrics();
    if (room.height() >= 2 * metrics.lineSpacing()) {
        return 0; // a taller label wraps: labelOverflow judges it
    }
    const QRect line = metrics.boundingRect(QRect(0, 0, QWIDGETSIZE_MAX, QWIDGETSIZE_MAX),
                                            static_cast<int>(label->alignment()), label->text());
    return std::max(0, line.height() - room.height());
}

int overflow(const QWidget& control)
{
    return textOverflow(control) + labelHeightOverflow(control);
}

// Lengthens a label downwards by up to `missing` pixels into the room below it.
void lengthen(QWidget& control, int missing, const QList<const QWidget*>& obstacles, const QRect& bounds)
{
    const QRect place = control.geometry();
    int lowest = bounds.bottom();
    for (const QWidget* other : obstacles) {
        const QRect there = other->geometry();
        if (other != &control && there.right() >= place.left() && there.left() <= place.right() &&
            there.top() > place.bottom()) {
            lowest = std::min(lowest, there.top() - 1);
        }
    }
    control.resize(place.width(), place.height() + std::clamp(lowest - place.bottom(), 0, missing));
}

Qt::Alignment textAlignment(const QWidget& control)
{
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return label->alignment() & Qt::AlignHorizontal_Mask;
    }
    return Qt::AlignLeft;
}

// Widens `control` by up to `missing` pixels into the room beside it.
void widen(QWidget& control, int missing, const QList<const QWidget*>& obstacles, const QRect& bounds)
{
    const QRect place = control.geometry();
    int leftmost = bounds.left();
    int rightmost = bounds.right();
    for (const QWidget* other : obstacles) {
        const QRect there = other->geometry();
        if (other == &control || there.bottom() < place.top() || there.top() > place.bottom()) {
            continue;
        }
        if (there.left() > place.right()) {
            rightmost = std::min(rightmost, there.left() - kGap);
        } else if (there.right() < place.left()) {
            leftmost = std::max(leftmost, there.right() + kGap);
        }
    }
    const int roomRight = std::max(0, rightmost - place.right());
    const int roomLeft = std::max(0, place.left() - leftmost);
    QRect wider = place;
    const Qt::Alignment alignment = textAlignment(control);
    if (alignment & Qt::AlignRight) {
        wider.setLeft(place.left() - std::min(missing, roomLeft));
    } else if (alignment & Qt::AlignHCenter) {
        const int each = std::min({(missing + 1) / 2, roomLeft, roomRight});
        wider.adjust(-each, 0, each, 0);
    } else {
        wider.setRight(place.right() + std::min(missing, roomRight));
    }
    control.setGeometry(wider);
}

} // namespace

int textOverflow(const QWidget& control)
{
    if (const auto* button = qobject_cast<const QAbstractButton*>(&control)) {
        return buttonOverflow(*button);
    }
    if (const auto* label = qobject_cast<const QLabel*>(&control)) {
        return labelOverflow(*label);
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(&control)) {
        return groupOverflow(*group);
    }
    return 0;
}

int fitText(QWidget& control, const QList<const QWidget*>& obstacles, const QRect& bounds)
{
    // A smaller font that an earlier text was given goes: the new text starts from the font the
    // control had before (a font a dialog chose on purpose stays).
    if (const QVariant before = control.property(kFontBeforeFit); before.isValid()) {
        control.setFont(before.value<QFont>());
        control.setProperty(kFontBeforeFit, QVariant());
    }
    if (overflow(control) == 0) {
        return 0;
    }
    // Buttons stand in rows and a group box's frame encloses others: they keep their places.
    const bool keepsPlace =
        qobject_cast<const QPushButton*>(&control) != nullptr || qobject_cast<const QGroupBox*>(&control) != nullptr;
    if (!keepsPlace) {
        if (int wider = textOverflow(control); wider > 0) {
            // A tick box asks for a little more than its text: room for the focus frame.
            if (qobject_cast<const QCheckBox*>(&control) != nullptr) {
                wider = std::max(wider, control.sizeHint().width() - control.width());
            }
            widen(control, wider, obstacles, bounds);
        }
        if (const int taller = labelHeightOverflow(control); taller > 0) {
            lengthen(control, taller, obstacles, bounds);
        }
    }
    int missing = overflow(control);
    const QFont dialogFont = control.font();
    const bool ownFont = control.testAttribute(Qt::WA_SetFont);
    const double smallest = std::max(dialogFont.pointSizeF() * kSmallestFitScale, kFontStep);
    QFont font = dialogFont;
    if (missing > 0) {
        control.setProperty(kFontBeforeFit, ownFont ? QVariant(dialogFont) : QVariant(QFont()));
    }
    while (missing > 0 && font.pointSizeF() - kFontStep >= smallest) {
        font.setPointSizeF(font.pointSizeF() - kFontStep);
        control.setFont(font);
        missing = overflow(control);
    }
    return missing;
}

} // namespace orvo::platform
