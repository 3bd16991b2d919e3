// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_view.h"

#include "resources/text_pair.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTextDocument>
#include <QToolButton>
#include <QToolTip>

namespace orvo::player {
namespace {

constexpr int kIconSize = 16;
constexpr int kButtonSize = 24;
constexpr int kSliderMinWidth = 48;
constexpr int kSliderMaxWidth = 90;
constexpr int kStatusMinWidth = 40;
constexpr int kSpacing = 2;
constexpr int kVolumeStep = 5;

constexpr resources::TextPair kPlayTip{"Play", "播放"};
constexpr resources::TextPair kStopTip{"Stop", "停止"};
constexpr resources::TextPair kMuteTip{"Mute", "静音"};
constexpr resources::TextPair kVolumeTip{"Volume", "音量"};

QToolButton* makeButton(QWidget* parent, const char* name, QStyle::StandardPixmap icon, const QString& tip)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setIconSize(QSize(kIconSize, kIconSize));
    button->setFixedSize(kButtonSize, kButtonSize);
    button->setAutoRaise(true);
    // Reached by Tab (Space presses it) but not taken by a click: a click on the bar leaves the
    // focus where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setToolTip(tip);
    return button;
}

// Buttons without a code of their own, such as the back button, give 0.
short buttonCode(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return 1;
    case Qt::RightButton:
        return 2;
    case Qt::MiddleButton:
        return 4;
    default:
        return 0;
    }
}

// The codes are bits and add up: Shift with Alt gives 1 + 4 = 5.
short shiftCode(Qt::KeyboardModifiers modifiers)
{
    short code = 0;
    if (modifiers & Qt::ShiftModifier) {
        code |= 1;
    }
    if (modifiers & Qt::ControlModifier) {
        code |= 2;
    }
    if (modifiers & Qt::AltModifier) {
        code |= 4;
    }
    return code;
}

} // namespace

PlayerView::PlayerView(resources::Language language, QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("playerView"));

    m_play = makeButton(this, "play", QStyle::SP_MediaPlay, resources::text(language, kPlayTip));
    m_stop = makeButton(this, "stop", QStyle::SP_MediaStop, resources::text(language, kStopTip));
    m_mute = makeButton(this, "mute", QStyle::SP_MediaVolume, resources::text(language, kMuteTip));
    m_mute->setCheckable(true);

    m_volume = new QSlider(Qt::Horizontal, this);
    m_volume->setObjectName(QStringLiteral("volume"));
    m_volume->setRange(0, 100);
    m_volume->setSingleStep(kVolumeStep);
    m_volume->setPageStep(kVolumeStep * 2);
    m_volume->setMinimumWidth(kSliderMinWidth);
    m_volume->setMaximumWidth(kSliderMaxWidth);
    m_volume->setFocusPolicy(Qt::TabFocus);
    m_volume->setToolTip(resources::text(language, kVolumeTip));

    // Stream titles are foreign text: never let them be taken as rich text.
    m_statusLabel = new QLabel(this);
    m_statusLabel->setObjectName(QStringLiteral("status"));
    m_statusLabel->setTextFormat(Qt::PlainText);
    m_statusLabel->setMinimumWidth(kStatusMinWidth);
    m_statusLabel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_statusLabel->installEventFilter(this);

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    row->setSpacing(kSpacing);
    row->addWidget(m_play);
    row->addWidget(m_stop);
    row->addWidget(m_mute);
    row->addWidget(m_volume, 1);
    row->addSpacing(kSpacing * 2);
    row->addWidget(m_statusLabel, 3);

    connect(m_play, &QToolButton::clicked, this, &PlayerView::playClicked);
    connect(m_stop, &QToolButton::clicked, this, &PlayerView::stopClicked);
    connect(m_mute, &QToolButton::toggled, this, [this](bool on) {
        updateMuteIcon();
        emit muteToggled(on);
    });
    connect(m_volume, &QSlider::valueChanged, this, &PlayerView::volumeChosen);
}

PlayerView::~PlayerView() = default;

// The label holds only a shortened copy, so the full text is kept in m_status, without the prefix.
void PlayerView::showStatus(const QString& text)
{
    if (text == m_status) {
        return;
    }
    m_status = text;
    m_statusLabel->setToolTip(m_prefix + text);
    elideStatus();
}

void PlayerView::setStatusPrefix(const QString& prefix)
{
    if (prefix == m_prefix) {
        return;
    }
    m_prefix = prefix;
    m_statusLabel->setToolTip(m_prefix + m_status);
    elideStatus();
}

// Unblocked, setChecked and setValue would raise muteToggled and volumeChosen, and the player
// would take its own report for a wish of the user. The slider's range limits `volume` to 0..100.
void PlayerView::showSettings(bool mute, int volume)
{
    const QSignalBlocker blockMute(m_mute);
    const QSignalBlocker blockVolume(m_volume);
    m_mute->setChecked(mute);
    m_volume->setValue(volume);
    // The blocked `toggled` cannot refresh the icon, so it is done by hand.
    updateMuteIcon();
}

QSize PlayerView::sizeHint() const
{
    return {QWidget::sizeHint().width(), kButtonSize + 2 * kSpacing};
}

QSize PlayerView::minimumSizeHint() const
{
    // 3 * 24 + 48 + 40 + 7 * 2 = 174 wide and 24 + 2 * 2 = 28 high. This is summed by hand: a
    // widget added to the row must be added here too.
    const int width = 3 * kButtonSize + kSliderMinWidth + kStatusMinWidth + 7 * kSpacing;
    return {width, kButtonSize + 2 * kSpacing};
}

void PlayerView::mouseDoubleClickEvent(QMouseEvent* event)
{
    emitDoubleClick(*event, event->position().toPoint());
    event->accept();
}

void PlayerView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    elideStatus();
}

bool PlayerView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_statusLabel) {
        if (event->type() == QEvent::MouseButtonDblClick) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            // The event counts from the label's corner: with the label at x = 150, a click at 10
            // is reported as 160.
            emitDoubleClick(*mouse, m_statusLabel->mapTo(this, mouse->position().toPoint()));
            // Handled here for good; passed on, the click could reach the view as well and be
            // reported twice.
            return true;
        }
        // The layout can resize the label at another moment than the view itself. The event is not
        // swallowed, as the label still needs it.
        if (event->type() == QEvent::Resize) {
            elideStatus();
        }
        if (event->type() == QEvent::ToolTip) {
            // Qt renders any tooltip that looks like markup as rich text, and the status
            // carries a station's words: it goes out as escaped text, shown as it is.
            const auto* help = static_cast<QHelpEvent*>(event);
            if (m_status.isEmpty()) {
                QToolTip::hideText();
            } else {
                QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(m_status, Qt::WhiteSpaceNormal),
                                   m_statusLabel);
            }
            // Keeps the label from showing its own tooltip property, which Qt would test for
            // markup.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// Reads the checked state, so it must run after that state has changed.
void PlayerView::updateMuteIcon()
{
    m_mute->setIcon(style()->standardIcon(m_mute->isChecked() ? QStyle::SP_MediaVolumeMuted : QStyle::SP_MediaVolume));
}

// Starts from the full text each time, never from what the label shows, so a wider label brings
// back what was cut.
void PlayerView::elideStatus()
{
    const int width = m_statusLabel->contentsRect().width();
    m_statusLabel->setText(m_statusLabel->fontMetrics().elidedText(m_prefix + m_status, Qt::ElideRight, width));
}

// The position comes separately because the event's own may be relative to the label.
void PlayerView::emitDoubleClick(const QMouseEvent& event, QPoint viewPos)
{
    emit doubleClicked(buttonCode(event.button()), shiftCode(event.modifiers()), viewPos.x(), viewPos.y());
}

} // namespace orvo::player
