// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dialog_ex.h"

#include "platform/icons.h"
#include "platform/list_view.h"
#include "platform/tab_control.h"
#include "platform/text_fit.h"
#include "platform/window_frame.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QKeySequenceEdit>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTimerEvent>

#include <algorithm>
#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {
namespace {

using resources::ControlKind;

// Room left for a frame not known yet, beside and below the window (pixels).
constexpr int kFrameGuessSide = 4;
// A dialog shrinks its font to fit the screen at most as far as a text fitted into its control
// may be drawn (kSmallestFitScale of the template's font), in at most this many steps of at
// least this much (points).
constexpr int kShrinkSteps = 8;
constexpr qreal kPointStep = 0.25;

QString utf8(const char* text)
{
    return text != nullptr ? QString::fromUtf8(text) : QString();
}

// The colour request a control sends; none for the controls that never ask.
std::optional<CtlColor> colourKind(ControlKind kind)
{
    switch (kind) {
    case ControlKind::Edit:
    case ControlKind::PasswordEdit:
    case ControlKind::ComboBox:
    case ControlKind::HotKey:
        return CtlColor::Edit;
    case ControlKind::ListView:
    case ControlKind::TableView:
        return CtlColor::ListBox;
    case ControlKind::PushButton:
    case ControlKind::DefPushButton:
        return CtlColor::Button;
    case ControlKind::Label:
    case ControlKind::CheckBox:
    case ControlKind::GroupBox:
    case ControlKind::Icon:
        return CtlColor::Static;
    case ControlKind::TabControl:
    case ControlKind::ProgressBar:
    case ControlKind::PlayerHost:
        break;
    }
    return std::nullopt;
}

bool paintsOwnBase(ControlKind kind)
{
    return kind == ControlKind::Edit || kind == ControlKind::PasswordEdit || kind == ControlKind::ComboBox ||
           kind == ControlKind::HotKey || kind == ControlKind::ListView || kind == ControlKind::TableView;
}

// Static controls fill their rectangle with the brush they are given; group boxes draw only
// a frame and a caption.
bool fillsBackground(ControlKind kind)
{
    return kind == ControlKind::Label || kind == ControlKind::CheckBox || kind == ControlKind::Icon;
}

// Group boxes and the tab control lie under the controls drawn on them, whatever their place
// in the template: in Qt a later sibling would cover the earlier ones and take their clicks.
bool staysBeneath(ControlKind kind)
{
    return kind == ControlKind::GroupBox || kind == ControlKind::TabControl;
}

// The system palette of `widget` with every role set, so that nothing of it is inherited from
// the dialog's palette (a palette fresh from QApplication marks no role as set).
QPalette systemPalette(const QWidget* widget)
{
    const QPalette system = QApplication::palette(widget);
    QPalette palette;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto colorRole = static_cast<QPalette::ColorRole>(role);
            if (colorRole != QPalette::NoRole) {
                palette.setBrush(group, colorRole, system.brush(group, colorRole));
            }
        }
    }
    return palette;
}

// `dialogPainted`: the dialog itself has a themed background. Then a themed control is made
// transparent, so the dialog's picture continues behind it without restarting its tiles,
// and an unthemed control gets the system colours explicitly instead of inheriting the
// dialog's picture. A transparent control keeps the system's window colour, from which the
// style draws the frames of edits and buttons: they stay visible on the picture.
void applyColours(QWidget* widget, std::optional<ControlKind> kind, const std::optional<ColourAnswer>& answer,
                  bool dialogPainted)
{
    if (!answer) {
        if (dialogPainted) {
            widget->setPalette(systemPalette(widget));
            widget->setAutoFillBackground(kind && fillsBackground(*kind));
        } else {
            widget->setPalette(QPalette());
            widget->setAutoFillBackground(false);
        }
        return;
    }
    QPalette palette = systemPalette(widget);
    const QBrush background = dialogPainted ? QBrush(Qt::transparent) : answer->background;
    if (!dialogPainted) {
        palette.setBrush(QPalette::Window, background);
    }
    if (!kind || paintsOwnBase(*kind)) {
        palette.setBrush(QPalette::Base, background);
    }
    if (answer->text) {
        palette.setColor(QPalette::WindowText, *answer->text);
        palette.setColor(QPalette::Text, *answer->text);
        // Push buttons draw their caption on their own face, in the system's colour.
        if (kind != ControlKind::PushButton && kind != ControlKind::DefPushButton) {
            palette.setColor(QPalette::ButtonText, *answer->text);
        }
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(!dialogPainted && kind && fillsBackground(*kind));
}

Qt::Alignment labelAlignment(std::uint32_t style)
{
    if ((style & resources::kCentered) != 0) {
        return Qt::AlignHCenter | Qt::AlignTop;
    }
    if ((style & resources::kRightAligned) != 0) {
        return Qt::AlignRight | Qt::AlignTop;
    }
    return Qt::AlignLeft | Qt::AlignTop;
}

} // namespace

DataExchange::DataExchange(CDialogEx& dialog, bool saveAndValidate) : m_dialog(dialog), m_saving(saveAndValidate) {}

void DataExchange::text(int controlId, QString& field)
{
    if (m_dialog.GetDlgItem(controlId) == nullptr) {
        qWarning("dialog %d: no control %d to exchange", m_dialog.templateId(), controlId);
        return;
    }
    if (m_saving) {
        field = m_dialog.GetDlgItemText(controlId);
    } else {
        m_dialog.SetDlgItemText(controlId, field);
    }
}

void DataExchange::check(int controlId, int& field)
{
    auto* box = m_dialog.item<QAbstractButton>(controlId);
    if (box == nullptr) {
        qWarning("dialog %d: no tick box %d to exchange", m_dialog.templateId(), controlId);
        return;
    }
    if (m_saving) {
        field = box->isChecked() ? 1 : 0;
    } else {
        box->setChecked(field != 0);
    }
}

CDialogEx::CDialogEx(int templateId, Services& services, QWidget* parent)
    : CDialogEx(resources::dialogTemplate(templateId), services, parent)
{
}

CDialogEx::CDialogEx(const resources::DialogTemplate& dialogTemplate, Services& services, QWidget* parent)
    : QDialog(parent), m_template(dialogTemplate), m_services(services)
{
}

CDialogEx::~CDialogEx() = default;

void CDialogEx::create()
{
    if (m_built) {
        return;
    }
    m_built = true;
    build();
    refreshColours();
    OnInitDialog();
    // A dialog that may be sized keeps within the screen whatever size it was given (one it
    // remembered from a larger screen, say); its minimum fits since its font does.
    if ((m_template.style & resources::kSizingBorder) != 0) {
        const QSize room = roomOnScreen();
        if (!room.isEmpty() && (width() > room.width() || height() > room.height())) {
            resize(size().boundedTo(room).expandedTo(minimumSize()));
        }
    }
    fitTexts();
    // Centred after OnInitDialog, at the size it left, unless it placed the window itself. The
    // frame counts, and before the window is shown only the window manager can tell it. A
    // Wayland compositor places every window itself (dialogs over their owner): nothing to do.
    if ((m_template.style & resources::kCenter) != 0 && !testAttribute(Qt::WA_Moved) && clientPlacesWindows()) {
        winId();
        if (const QMargins expected = requestFrameMargins(*windowHandle()); !expected.isNull()) {
            m_lastFrame = expected;
        }
        centreInWorkArea();
        m_centrePending = true;
    }
}

QScreen* CDialogEx::openingScreen() const
{
    QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    return owner != nullptr && owner->screen() != nullptr ? owner->screen() : QGuiApplication::primaryScreen();
}

QSize CDialogEx::roomOnScreen() const
{
    const QScreen* screen = openingScreen();
    if (screen == nullptr) {
        return {};
    }
    // The frame is not known before the window exists: the owner's, as the window manager will
    // most likely draw the same, else room for a title bar of a few lines of text.
    QMargins frame;
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner != nullptr && owner->windowHandle() != nullptr) {
        frame = windowFrameMargins(*owner->windowHandle());
    }
    if (frame.isNull()) {
        const int line = QFontMetrics(QApplication::font()).height();
        frame = QMargins(kFrameGuessSide, 2 * line, kFrameGuessSide, kFrameGuessSide);
    }
    const QSize area = screen->availableGeometry().size();
    return QSize(area.width() - frame.left() - frame.right(), area.height() - frame.top() - frame.bottom());
}

qreal fittingPointSize(QSize clientAt, qreal pointSize, QSize room, qreal minimum)
{
    if (clientAt.isEmpty() || room.isEmpty() ||
        (clientAt.width() <= room.width() && clientAt.height() <= room.height())) {
        return pointSize;
    }
    const qreal scale = std::min(qreal(room.width()) / clientAt.width(), qreal(room.height()) / clientAt.height());
    return std::max(minimum, pointSize * scale);
}

void CDialogEx::shrinkToRoom()
{
    const resources::DialogTemplate& t = m_template;
    const QSize room = roomOnScreen();
    const qreal smallest = font().pointSizeF() * kSmallestFitScale;
    // Dialog units round to whole pixels per unit of the font: a step or two may be needed.
    for (int step = 0; step < kShrinkSteps; ++step) {
        const QSize client = dialogUnitsToPixels(QRect(0, 0, t.cx, t.cy), m_baseUnits).size();
        const qreal current = font().pointSizeF();
        qreal wanted = fittingPointSize(client, current, room, smallest);
        if (wanted >= current) {
            return;
        }
        if (current - wanted < kPointStep) {
            wanted = std::max(smallest, current - kPointStep);
        }
        if (wanted >= current) {
            return;
        }
        QFont smaller = font();
        smaller.setPointSizeF(wanted);
        setFont(smaller);
        m_baseUnits = dialogBaseUnits(font());
    }
}

int CDialogEx::DoModal()
{
    create();
    return exec();
}

void CDialogEx::createModeless()
{
    m_modeless = true;
    setAttribute(Qt::WA_DeleteOnClose);
    create();
    show();
}

void CDialogEx::build()
{
    const resources::DialogTemplate& t = m_template;
    setWindowTitle(utf8(t.caption));

    // A minimize box makes an application window (own taskbar entry); the others are dialogs
    // that stay above their owner.
    Qt::WindowFlags flags = (t.style & resources::kMinimizeBox) != 0 ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint;
    const bool caption = (t.style & resources::kCaption) != 0;
    flags |= caption ? Qt::WindowTitleHint : Qt::FramelessWindowHint;
    // Without a caption there is nowhere to put the buttons, and Qt would bring a title bar
    // back for them.
    if (caption && (t.style & resources::kSysMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((t.style & resources::kMinimizeBox) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if ((t.style & resources::kMaximizeBox) != 0) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);

    setFont(templateFont(t.fontName, t.pointSize));
    m_baseUnits = dialogBaseUnits(font());
    shrinkToRoom();
    const QSize client = dialogUnitsToPixels(QRect(0, 0, t.cx, t.cy), m_baseUnits).size();
    if ((t.style & resources::kSizingBorder) != 0) {
        resize(client);
    } else {
        setFixedSize(client);
    }

    std::vector<QWidget*> beneath;
    for (const resources::ControlTemplate& control : t.controls) {
        QWidget* widget = makeControl(control);
        QRect place = dialogUnitsToPixels(QRect(control.x, control.y, control.cx, control.cy), m_baseUnits);
        if (control.kind == ControlKind::ComboBox) {
            // The template's height includes the dropped-down list; the closed box is one line.
            place.setHeight(widget->sizeHint().height());
        }
        widget->setGeometry(place);
        if ((control.style & resources::kHidden) != 0) {
            widget->hide();
        }
        if (control.id > 0) {
            widget->setObjectName(u"control%1"_s.arg(control.id));
            if (!m_controls.contains(control.id)) {
                m_controls.insert(control.id, widget);
            }
            connectControl(control.id, widget);
        }
        if (staysBeneath(control.kind)) {
            beneath.push_back(widget);
        }
        m_all.push_back({widget, control.kind});
    }
    // Lowered last to first, so they keep their template order among themselves.
    std::for_each(beneath.rbegin(), beneath.rend(), [](QWidget* widget) { widget->lower(); });
}

QWidget* CDialogEx::makeControl(const resources::ControlTemplate& control)
{
    const QString text = utf8(control.text);
    switch (control.kind) {
    case ControlKind::PushButton:
    case ControlKind::DefPushButton: {
        auto* button = new QPushButton(text, this);
        // Qt would make the first button the default one when the template names none;
        // keyPressEvent picks the button for Enter instead.
        button->setAutoDefault(false);
        button->setDefault(control.kind == ControlKind::DefPushButton);
        return button;
    }
    case ControlKind::Edit:
    case ControlKind::PasswordEdit: {
        auto* edit = new QLineEdit(text, this);
        if (control.kind == ControlKind::PasswordEdit) {
            edit->setEchoMode(QLineEdit::Password);
        }
        // A single-line edit drawn taller than two lines keeps its text at the top.
        const int height = mulDiv(control.cy, m_baseUnits.height(), 8);
        if (height > 2 * edit->fontMetrics().height()) {
            edit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        }
        return edit;
    }
    case ControlKind::Label: {
        auto* label = new QLabel(this);
        // Texts may come from files and streams: never interpreted as markup.
        label->setTextFormat(Qt::PlainText);
        label->setText(text);
        label->setWordWrap(true);
        label->setAlignment(labelAlignment(control.style));
        if ((control.style & resources::kBorder) != 0) {
            label->setFrameStyle(QFrame::Box | QFrame::Plain);
        }
        return label;
    }
    case ControlKind::CheckBox:
        return new QCheckBox(text, this);
    case ControlKind::GroupBox: {
        auto* group = new QGroupBox(text, this);
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
        group->setFocusPolicy(Qt::NoFocus);
        return group;
    }
    case ControlKind::Icon: {
        auto* icon = new QLabel(this);
        icon->setAlignment((control.style & resources::kCentered) != 0 ? Qt::AlignCenter
                                                                       : Qt::AlignLeft | Qt::AlignTop);
        if (control.iconId != 0) {
            const QIcon picture = resourceIcon(control.iconId);
            if (!picture.isNull()) {
                icon->setPixmap(picture.pixmap(QSize(kIconSize, kIconSize)));
            }
        }
        return icon;
    }
    case ControlKind::ListView:
        return new ListView(this);
    case ControlKind::TabControl:
        return new TabControl(this);
    case ControlKind::ComboBox: {
        auto* combo = new QComboBox(this);
        combo->setEditable(true);
        // The platform's drop-down combo never adds what is typed to its list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setEditText(text);
        return combo;
    }
    case ControlKind::ProgressBar: {
        auto* progress = new QProgressBar(this);
        progress->setRange(0, 100);
        progress->setValue(0);
        progress->setTextVisible(false);
        return progress;
    }
    case ControlKind::HotKey:
        return new QKeySequenceEdit(this);
    case ControlKind::TableView: {
        auto* table = new QTableView(this);
        table->setSelectionBehavior(QAbstractItemView::SelectRows);
        table->setSelectionMode(QAbstractItemView::SingleSelection);
        table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        table->setWordWrap(false);
        table->verticalHeader()->hide();
        table->horizontalHeader()->setHighlightSections(false);
        return table;
    }
    case ControlKind::PlayerHost:
        break;
    }
    return new QWidget(this);
}

void CDialogEx::connectControl(int id, QWidget* widget)
{
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        connect(button, &QAbstractButton::clicked, this, [this, id] {
            if (id == IDOK) {
                accept();
            } else if (id == IDCANCEL) {
                reject();
            } else {
                OnCommand(id);
            }
        });
    } else if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        connect(edit, &QLineEdit::textChanged, this, [this, id] { OnEditChange(id); });
    }
}

QWidget* CDialogEx::GetDlgItem(int id) const
{
    return m_controls.value(id, nullptr);
}

QString CDialogEx::GetDlgItemText(int id) const
{
    QWidget* widget = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        return edit->text();
    }
    if (auto* label = qobject_cast<QLabel*>(widget)) {
        return label->text();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        return button->text();
    }
    if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        return group->title();
    }
    if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        return combo->currentText();
    }
    if (auto* keys = qobject_cast<QKeySequenceEdit*>(widget)) {
        return keys->keySequence().toString();
    }
    return {};
}

void CDialogEx::SetDlgItemText(int id, const QString& text)
{
    QWidget* widget = GetDlgItem(id);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(widget)) {
        label->setText(text); // stays plain text: the format was fixed when it was made
    } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
        button->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(widget)) {
        group->setTitle(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(widget)) {
        combo->setEditText(text);
    }
    if (m_textsFitted && widget != nullptr) {
        fitText(*widget);
    }
}

void CDialogEx::fitTexts()
{
    m_textsFitted = true;
    for (const Control& control : m_all) {
        fitText(*control.widget);
    }
}

void CDialogEx::fitText(QWidget& control)
{
    if (qobject_cast<QAbstractButton*>(&control) == nullptr && qobject_cast<QLabel*>(&control) == nullptr &&
        qobject_cast<QGroupBox*>(&control) == nullptr) {
        return;
    }
    // A text may take free room up to its neighbours, inside the group box or tab pane it is on
    // and inside the dialog.
    constexpr int kInside = 4; // pixels: clear of a frame's line
    QRect bounds = rect().adjusted(kInside, 0, -kInside, -1);
    QList<const QWidget*> obstacles;
    const QPoint centre = control.geometry().center();
    for (const Control& other : m_all) {
        if (other.widget == &control) {
            continue;
        }
        if (!staysBeneath(other.kind)) {
            obstacles.append(other.widget);
        } else if (other.widget->geometry().contains(centre)) {
            bounds &= other.widget->geometry().adjusted(kInside, 0, -kInside, -kInside);
        }
    }
    platform::fitText(control, obstacles, bounds);
}

void CDialogEx::MoveWindow(int id, const QRect& pixels)
{
    if (QWidget* widget = GetDlgItem(id)) {
        widget->setGeometry(pixels);
    }
}

void CDialogEx::ShowItem(int id, bool visible)
{
    if (QWidget* widget = GetDlgItem(id)) {
        widget->setVisible(visible);
    }
}

void CDialogEx::setItemIcon(int controlId, int iconId)
{
    auto* label = item<QLabel>(controlId);
    if (label == nullptr) {
        return;
    }
    const QIcon picture = resourceIcon(iconId);
    label->setPixmap(picture.isNull() ? QPixmap() : picture.pixmap(QSize(kIconSize, kIconSize)));
}

bool CDialogEx::UpdateData(bool saveAndValidate)
{
    DataExchange exchange(*this, saveAndValidate);
    DoDataExchange(exchange);
    return true;
}

void CDialogEx::SetTimer(int id, int milliseconds)
{
    KillTimer(id);
    const int timer = startTimer(std::max(milliseconds, 0));
    if (timer != 0) {
        m_timers.insert(id, timer);
        ++m_timerStarts[id];
    }
}

int CDialogEx::timerStarts(int id) const
{
    return m_timerStarts.value(id, 0);
}

void CDialogEx::KillTimer(int id)
{
    const auto found = m_timers.constFind(id);
    if (found != m_timers.cend()) {
        killTimer(found.value());
        m_timers.erase(found);
    }
}

bool CDialogEx::hasTimer(int id) const
{
    return m_timers.contains(id);
}

void CDialogEx::killAllTimers()
{
    for (const int timer : std::as_const(m_timers)) {
        killTimer(timer);
    }
    m_timers.clear();
}

void CDialogEx::EndDialog(int result)
{
    done(result);
}

void CDialogEx::done(int result)
{
    // An ended dialog gets no more ticks, also while a modal one waits to be destroyed.
    killAllTimers();
    QDialog::done(result);
}

void CDialogEx::setAppIcon()
{
    const QIcon icon = resourceIcon(kAppIconId);
    if (!icon.isNull()) {
        setWindowIcon(icon);
    }
}

QRect CDialogEx::mapDialogRect(const QRect& dialogUnits) const
{
    return dialogUnitsToPixels(dialogUnits, m_baseUnits);
}

void CDialogEx::accept()
{
    OnOK();
}

void CDialogEx::reject()
{
    OnCancel();
}

bool CDialogEx::OnInitDialog()
{
    UpdateData(false);
    return true;
}

void CDialogEx::OnOK()
{
    if (UpdateData(true)) {
        EndDialog(IDOK);
    }
}

void CDialogEx::OnCancel()
{
    EndDialog(IDCANCEL);
}

std::optional<ColourAnswer> CDialogEx::OnCtlColor(CtlColor kind)
{
    if (m_services.theme == nullptr) {
        return std::nullopt;
    }
    return m_services.theme->answer(templateId(), kind);
}

void CDialogEx::refreshColours()
{
    m_themeGeneration = m_services.theme != nullptr ? m_services.theme->generation() : 0;

    const std::optional<ColourAnswer> dialog = OnCtlColor(CtlColor::Dialog);
    if (dialog) {
        QPalette palette = QApplication::palette(this);
        palette.setBrush(QPalette::Window, dialog->background);
        setPalette(palette);
    } else {
        setPalette(QPalette());
    }
    const bool dialogPainted = dialog.has_value();

    // One request per kind: the answer depends on the kind, not on the control.
    std::array<std::optional<std::optional<ColourAnswer>>, 7> answers;
    const auto answerFor = [&](CtlColor kind) -> const std::optional<ColourAnswer>& {
        auto& slot = answers.at(static_cast<std::size_t>(kind));
        if (!slot) {
            slot = OnCtlColor(kind);
        }
        return *slot;
    };

    for (const Control& control : m_all) {
        const std::optional<CtlColor> kind = colourKind(control.kind);
        applyColours(control.widget, control.kind, kind ? answerFor(*kind) : std::nullopt, dialogPainted);
        if (auto* list = qobject_cast<ListView*>(control.widget)) {
            for (QScrollBar* bar : {list->horizontalScrollBar(), list->verticalScrollBar()}) {
                applyColours(bar, std::nullopt, answerFor(CtlColor::ScrollBar), false);
            }
        }
    }
}

void CDialogEx::paintEvent(QPaintEvent* event)
{
    // The theme may have changed since the last paint (the settings were saved): the
    // generation tells cheaply whether the answers must be asked again.
    if (m_services.theme != nullptr && m_services.theme->generation() != m_themeGeneration) {
        refreshColours();
    }
    QDialog::paintEvent(event);
}

void CDialogEx::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    // No window of ours asks for the whole screen. A window manager may still make a large
    // window full screen on its own (jwm does so on a scaled screen), which puts the title bar
    // out of reach and a fixed-size dialog's controls in a corner: it is asked back, and the
    // centre style centres it again once it is framed.
    if (event->type() == QEvent::WindowStateChange && (windowState() & Qt::WindowFullScreen) != 0) {
        QMetaObject::invokeMethod(
            this,
            [this] {
                setWindowState(windowState() & ~Qt::WindowFullScreen);
                if ((m_template.style & resources::kCenter) != 0 && clientPlacesWindows()) {
                    m_centrePending = true;
                    centreInWorkArea();
                }
            },
            Qt::QueuedConnection);
    }
}

void CDialogEx::timerEvent(QTimerEvent* event)
{
    for (auto it = m_timers.cbegin(); it != m_timers.cend(); ++it) {
        if (it.value() == event->timerId()) {
            const int id = it.key();
            OnTimer(id);
            return;
        }
    }
    QDialog::timerEvent(event);
}

void CDialogEx::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool plain = event->modifiers() == Qt::NoModifier ||
                       (event->modifiers() == Qt::KeypadModifier && event->key() == Qt::Key_Enter);
    if (enter && plain) {
        // Enter clicks the focused push button, else the template's default button (even a
        // hidden one); without either it is OK, as the platform's dialog manager does.
        QPushButton* target = nullptr;
        for (const Control& control : m_all) {
            auto* button = qobject_cast<QPushButton*>(control.widget);
            if (button == nullptr) {
                continue;
            }
            if (button->hasFocus()) {
                target = button;
                break;
            }
            if (target == nullptr && control.kind == ControlKind::DefPushButton) {
                target = button;
            }
        }
        if (target == nullptr) {
            accept();
        } else if (target->isEnabled()) {
            target->click();
        }
        return;
    }
    QDialog::keyPressEvent(event);
}

QPoint centredFramePosition(QSize frameSize, const QRect& workArea)
{
    QPoint at(workArea.x() + (workArea.width() - frameSize.width()) / 2,
              workArea.y() + (workArea.height() - frameSize.height()) / 2);
    at.setX(std::min(at.x(), workArea.x() + workArea.width() - frameSize.width()));
    at.setY(std::min(at.y(), workArea.y() + workArea.height() - frameSize.height()));
    at.setX(std::max(at.x(), workArea.x()));
    at.setY(std::max(at.y(), workArea.y()));
    return at;
}

void CDialogEx::centreInWorkArea()
{
    // The work area of the screen that holds the owner; without an owner, the primary screen's.
    QScreen* screen = openingScreen();
    if (screen == nullptr) {
        return;
    }
    m_centredWithFrame = frameMarginsOrGuess();
    moveFrameTo(centredFramePosition(size().grownBy(m_centredWithFrame), screen->availableGeometry()));
}

QMargins CDialogEx::frameMarginsOrGuess() const
{
    if (const QWindow* window = windowHandle()) {
        const QMargins frame = windowFrameMargins(*window);
        if (!frame.isNull()) {
            return frame;
        }
    }
    if (!m_lastFrame.isNull()) {
        return m_lastFrame;
    }
    // The window manager draws the same frame around the owner, most likely.
    const QWidget* owner = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
    if (owner != nullptr && owner->windowHandle() != nullptr) {
        return windowFrameMargins(*owner->windowHandle());
    }
    return {};
}

void CDialogEx::moveFrameTo(const QPoint& framePosition)
{
    // The client rectangle, not move(): a position given for the frame makes Qt tell the window
    // manager a frame position it takes from the client's place the next time the window is
    // shown, and the window would then creep by its frame at every hide and show.
    const QMargins frame = frameMarginsOrGuess();
    setGeometry(QRect(framePosition + QPoint(frame.left(), frame.top()), size()));
}

void CDialogEx::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The native window exists by now (and may be a new one): watch it to learn when the
    // window manager has framed it.
    QWindow* window = windowHandle();
    if (window != nullptr && window != m_watchedWindow) {
        if (m_watchedWindow != nullptr) {
            m_watchedWindow->removeEventFilter(this);
        }
        m_watchedWindow = window;
        m_exposed = false;
        window->installEventFilter(this);
    }
}

bool CDialogEx::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_watchedWindow && event->type() == QEvent::Expose) {
        const bool exposed = m_watchedWindow->isExposed();
        if (exposed && !m_exposed) {
            // Not from inside the expose handling: OnWindowFramed may move and resize.
            QMetaObject::invokeMethod(this, &CDialogEx::windowFramed, Qt::QueuedConnection);
        }
        m_exposed = exposed;
    }
    return QDialog::eventFilter(watched, event);
}

void CDialogEx::windowFramed()
{
    if (m_watchedWindow == nullptr || !m_watchedWindow->isExposed()) {
        return; // hidden again meanwhile
    }
    const QMargins frame = windowFrameMargins(*m_watchedWindow);
    if (!frame.isNull()) {
        m_lastFrame = frame;
    }
    OnWindowFramed();
}

void CDialogEx::OnWindowFramed()
{
    if (!m_centrePending) {
        return;
    }
    m_centrePending = false;
    // Only a wrong guess of the frame moves the window again.
    if (frameMarginsOrGuess() != m_centredWithFrame) {
        centreInWorkArea();
    }
}

} // namespace orvo::platform
