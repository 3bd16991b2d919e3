// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/qt_message_boxes.h"

#include "platform/window_frame.h"

#include <QCoreApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QSpacerItem>
#include <QWindow>

#include <algorithm>

namespace orvo::platform {
namespace {

// A title bar holds the window's icon on one side and up to three buttons on the other, each
// about as wide as the bar is high, with some padding around the caption.
constexpr int kTitleBarSquares = 5;
// A title bar is at least this much higher than its caption.
constexpr int kTitleBarPadding = 8;

// Qt centres a box on its owner before the box knows its size, on the owner's place even while
// the owner is hidden (a start-up notice comes before the main window is placed), and leaves
// only a few pixels beside the caption: the title bar then cut it. This box places itself once
// its size is known, before it is mapped.
class PlacedMessageBox final : public QMessageBox {
public:
    explicit PlacedMessageBox(QWidget* owner) : QMessageBox(owner) {}

    // The layout's minimum width grows to the caption's; the box takes its size from that.
    void reserveCaptionWidth()
    {
        auto* grid = qobject_cast<QGridLayout*>(layout());
        if (grid == nullptr) {
            return;
        }
        const int wanted =
            captionWidth(windowTitle(), QFontDatabase::systemFont(QFontDatabase::TitleFont), ownerFrame().top()) -
            grid->contentsMargins().left() - grid->contentsMargins().right();
        grid->addItem(new QSpacerItem(std::max(wanted, 0), 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
                      std::max(grid->rowCount() - 1, 0), 0, 1, grid->columnCount());
    }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event); // fixes the size
        place();
        // Before the window manager has framed the box its frame is a guess: once framed, the
        // box is placed again if the guess was wrong.
        if (QWindow* window = windowHandle(); window != nullptr && window != m_watched) {
            m_watched = window;
            window->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_watched && event->type() == QEvent::Expose && m_watched->isExposed() && !m_framed) {
            m_framed = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (m_watched != nullptr && windowFrameMargins(*m_watched) != m_placedWith) {
                        place();
                    }
                },
                Qt::QueuedConnection);
        }
        return QMessageBox::eventFilter(watched, event);
    }

private:
    QWidget* owner() const { return parentWidget() != nullptr ? parentWidget()->window() : nullptr; }

    QWidget* visibleOwner() const
    {
        QWidget* window = owner();
        return window != nullptr && window->isVisible() && !window->isMinimized() ? window : nullptr;
    }

    QMargins ownerFrame() const
    {
        const QWidget* window = owner();
        if (window != nullptr && window->windowHandle() != nullptr) {
            return windowFrameMargins(*window->windowHandle());
        }
        return {};
    }

    void place()
    {
        QWidget* shownOwner = visibleOwner();
        QScreen* screen = shownOwner != nullptr ? shownOwner->screen()
                          : owner() != nullptr  ? owner()->screen()
                                                : QGuiApplication::primaryScreen();
        if (screen == nullptr) {
            return;
        }
        QMargins frame = windowHandle() != nullptr ? windowFrameMargins(*windowHandle()) : QMargins();
        if (frame.isNull()) {
            frame = ownerFrame(); // the window manager frames the box as it framed its owner, most likely
        }
        m_placedWith = frame;
        const QRect workArea = screen->availableGeometry();
        // The owner's frame as the window manager drew it (Qt's own figure may lag behind).
        const QRect around = shownOwner != nullptr ? shownOwner->geometry().marginsAdded(ownerFrame()) : workArea;
        const QPoint at = messageBoxFramePosition(size().grownBy(frame), around, workArea);
        // The client rectangle, not move(): see CDialogEx::moveFrameTo.
        setGeometry(QRect(at + QPoint(frame.left(), frame.top()), size()));
    }

    QPointer<QWindow> m_watched;
    QMargins m_placedWith;
    bool m_framed = false;
};

} // namespace

QPoint messageBoxFramePosition(QSize frameSize, const QRect& around, const QRect& workArea)
{
    const QPoint centre = around.center();
    QPoint at(centre.x() - (frameSize.width() - 1) / 2, centre.y() - (frameSize.height() - 1) / 2);
    at.setX(std::min(at.x(), workArea.x() + workArea.width() - frameSize.width()));
    at.setY(std::min(at.y(), workArea.y() + workArea.height() - frameSize.height()));
    at.setX(std::max(at.x(), workArea.x()));
    at.setY(std::max(at.y(), workArea.y()));
    return at;
}

int captionWidth(const QString& caption, const QFont& titleFont, int titleBarHeight)
{
    const QFontMetrics metrics(titleFont);
    // A bar is never lower than its caption: a smaller figure is no title bar's (a frame without one).
    const int bar = std::max(titleBarHeight, metrics.height() + kTitleBarPadding);
    return metrics.horizontalAdvance(caption) + kTitleBarSquares * bar;
}

void QtMessageBoxes::notify(QWidget* owner, const QString& text)
{
    auto* box = new PlacedMessageBox(owner);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::NonModal);
    box->setTextFormat(Qt::PlainText);
    box->setText(text);
    box->setWindowTitle(QCoreApplication::applicationName());
    box->setStandardButtons(QMessageBox::Ok);
    box->setDefaultButton(QMessageBox::Ok);
    box->reserveCaptionWidth();
    box->show();
}

MessageAnswer QtMessageBoxes::show(QWidget* owner, const QString& text, const QString& caption, MessageButtons buttons)
{
    PlacedMessageBox box(owner);
    box.setTextFormat(Qt::PlainText);
    box.setText(text);
    box.setWindowTitle(caption.isEmpty() ? QCoreApplication::applicationName() : caption);
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        box.setDefaultButton(QMessageBox::Ok);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Yes);
        break;
    }
    box.reserveCaptionWidth();
    switch (box.exec()) {
    case QMessageBox::Ok:
        return MessageAnswer::Ok;
    case QMessageBox::Yes:
        return MessageAnswer::Yes;
    case QMessageBox::No:
        return MessageAnswer::No;
    default:
        // Closed without a button: an OK-only box still means OK, otherwise Cancel.
        return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Cancel;
    }
}

} // namespace orvo::platform
