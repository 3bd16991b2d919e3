// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/icons.h"
#include "platform/services.h"

#include "resources/dialog_template.h"

#include <QDialog>
#include <QHash>
#include <QMargins>
#include <QPointer>
#include <QRect>
#include <QWindow>

class QScreen;

#include <optional>
#include <vector>

namespace orvo::platform {

class CDialogEx;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;

// Copies bound fields to and from their controls (one direction per pass).
class DataExchange {
public:
    DataExchange(CDialogEx& dialog, bool saveAndValidate);
    bool saving() const { return m_saving; }
    void text(int controlId, QString& field); // edits, labels, buttons, combo boxes
    void check(int controlId, int& field);    // tick boxes: 0 or 1

private:
    CDialogEx& m_dialog;
    bool m_saving;
};

// Our stand-in for the dialog framework: a QDialog built from a template of the resources
// (controls by id, placed in dialog units), with data exchange, timers by id, modal and
// modeless runs, and a colour hook for the theme.
//
// Controls by kind: push buttons are QPushButton, edits QLineEdit (one line, also when drawn
// tall), labels QLabel (plain text only), tick boxes QCheckBox, group boxes QGroupBox (a frame
// only: the controls inside are the dialog's own children), icons QLabel, the list view
// orvo::platform::ListView, the tab control orvo::platform::TabControl (a QTabBar), combo boxes
// an editable QComboBox, the progress bar QProgressBar, the hot-key control QKeySequenceEdit and
// the player's place a plain QWidget.
class CDialogEx : public QDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(CDialogEx)
public:
    CDialogEx(int templateId, Services& services, QWidget* parent = nullptr);
    // Builds from a template the caller keeps alive (tests' own templates).
    CDialogEx(const resources::DialogTemplate& dialogTemplate, Services& services, QWidget* parent = nullptr);
    ~CDialogEx() override;

    // Builds the window, runs OnInitDialog and the event loop; gives IDOK or IDCANCEL.
    int DoModal();
    // Builds the window, runs OnInitDialog and shows it. The dialog deletes itself when it
    // ends, so the caller keeps no reference.
    void createModeless();
    // Builds the window and runs OnInitDialog without showing it (once; later calls do
    // nothing). DoModal and createModeless call it; tests call it to look at a dialog. A
    // template with the centre style places the window centred in the work area (see
    // centredFramePosition) unless OnInitDialog placed it itself.
    void create();

    int templateId() const { return m_template.id; }
    const resources::DialogTemplate& dialogTemplate() const { return m_template; }
    Services& services() { return m_services; }
    // The language of the program's texts, and the locale that chose it (for the few steps a
    // locale has of its own).
    resources::Language language() const { return m_services.locale.language(); }
    int localeId() const { return m_services.locale.id(); }

    QWidget* GetDlgItem(int id) const;
    template <class T> T* item(int id) const { return qobject_cast<T*>(GetDlgItem(id)); }
    QString GetDlgItemText(int id) const;
    void SetDlgItemText(int id, const QString& text);
    // Places a control at `pixels` in the dialog's client area.
    void MoveWindow(int id, const QRect& pixels);
    void ShowItem(int id, bool visible);
    // Shows icon `iconId` of the resources in the icon control `controlId`.
    void setItemIcon(int controlId, int iconId);

    bool UpdateData(bool saveAndValidate = true);
    // Starts (or restarts) timer `id`; OnTimer(id) runs every `milliseconds`.
    void SetTimer(int id, int milliseconds);
    void KillTimer(int id);
    bool hasTimer(int id) const;
    // How often timer `id` has been set: a restarted timer counts its period from anew.
    int timerStarts(int id) const;
    // Ends the dialog with `result`: a modal run returns it, a modeless dialog deletes itself.
    // The dialog's timers stop with it.
    void EndDialog(int result);
    // Sets icon 135 as the window's big and small icon.
    void setAppIcon();

    // Dialog units of this dialog's template font to pixels.
    QRect mapDialogRect(const QRect& dialogUnits) const;
    QSize baseUnits() const { return m_baseUnits; }

    // Called by QDialog for Enter/default button and Escape/close box; routed to OnOK/OnCancel.
    void accept() override;
    void reject() override;
    void done(int result) override;

protected:
    // Framework default: writes the bound fields into the controls. Overrides call it first.
    virtual bool OnInitDialog();
    virtual void DoDataExchange(DataExchange&) {}
    // Framework defaults: OK takes the controls into the fields and ends with IDOK.
    virtual void OnOK();
    virtual void OnCancel();
    virtual void OnTimer(int) {}
    // Clicks of push buttons other than OK and Cancel, and of tick boxes.
    virtual void OnCommand(int) {}
    // The text of an edit changed (by the user or by the program).
    virtual void OnEditChange(int) {}
    // The colour hook: by default the injected theme decides for this template.
    virtual std::optional<ColourAnswer> OnCtlColor(CtlColor kind);

    // Re-asks the colour hook for the dialog and every control and applies the answers.
    void refreshColours();

    // Runs each time the window manager has put the shown window on the screen, the first
    // moment its frame is surely known (on X11 only an estimate is before). The default
    // finishes the centring of the centre style where the estimate was wrong; overrides call
    // it first.
    virtual void OnWindowFramed();
    // The frame the window manager drew around the window, or, before it has drawn one, the
    // best guess: the last frame seen or the window manager's estimate, else the owner's frame.
    QMargins frameMarginsOrGuess() const;
    // Places the window so that its outer frame's top left corner is at `framePosition`,
    // keeping its size.
    void moveFrameTo(const QPoint& framePosition);

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        QWidget* widget;
        resources::ControlKind kind;
    };

    void build();
    QWidget* makeControl(const resources::ControlTemplate& control);
    void connectControl(int id, QWidget* widget);
    void killAllTimers();
    void centreInWorkArea();
    // The screen the dialog opens on: its owner's, else the primary one.
    QScreen* openingScreen() const;
    // The room a dialog's client area may take on that screen: its work area without a frame.
    QSize roomOnScreen() const;
    // A template's dialog that is larger than the room takes a smaller font: dialog units are
    // measured in it, so every control, text and place shrinks alike.
    void shrinkToRoom();
    // Fits each control's text into its control (platform/text_fit.h), once OnInitDialog has set
    // the texts of the language, and again for a text set later.
    void fitTexts();
    void fitText(QWidget& control);
    void windowFramed();

    const resources::DialogTemplate& m_template;
    Services& m_services;
    QHash<int, QWidget*> m_controls;
    std::vector<Control> m_all; // every control, with or without an id, in template order
    QHash<int, int> m_timers;   // our id -> QObject timer id
    QHash<int, int> m_timerStarts;
    QSize m_baseUnits;
    bool m_built = false;
    bool m_textsFitted = false;
    bool m_modeless = false;
    bool m_centrePending = false; // centred before the frame was known: again if it was not this one
    QMargins m_centredWithFrame;
    bool m_exposed = false;
    QMargins m_lastFrame;
    QPointer<QWindow> m_watchedWindow;
    quint64 m_themeGeneration = ~quint64{0};
};

// MulDiv of the platform: number * numerator / denominator rounded half away from zero,
// computed in 64 bits; -1 for a zero denominator or a result outside 32 bits.
int mulDiv(int number, int numerator, int denominator);
// The average character width that dialog units use, from the width in pixels of
// "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz" in the dialog's font.
int averageCharWidth(int alphabetWidth);
// Base units (average character width, character height) of a font, the way dialog units
// are defined: x = MulDiv(dlu, width, 4), y = MulDiv(dlu, height, 8).
QSize dialogBaseUnits(const QFont& font);
// Each of x, y, width and height is mapped on its own, as the dialog manager places controls.
QRect dialogUnitsToPixels(const QRect& dialogUnits, QSize baseUnits);
// "MS Shell Dlg" and other Windows dialog fonts map to the desktop's sans font.
QFont templateFont(const char* fontName, int pointSize);
// Where the centre style puts a window whose outer frame is `frameSize`: centred in `workArea`
// (the screen without its panels), then moved back onto it where it hangs over an edge, the
// top and left edges last so that the title bar can always be reached.
QPoint centredFramePosition(QSize frameSize, const QRect& workArea);
// The point size at which a template of `clientAt` pixels (measured at `pointSize`) fits `room`,
// never below `minimum`; `pointSize` itself when it fits.
qreal fittingPointSize(QSize clientAt, qreal pointSize, QSize room, qreal minimum);

} // namespace orvo::platform
