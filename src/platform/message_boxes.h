// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QWidget;

namespace orvo::platform {

enum class MessageButtons { Ok, YesNo, YesNoCancel };
enum class MessageAnswer { Ok, Cancel, Yes, No };

// Every message box of the program goes through this seam, so tests can read and answer
// them. Texts are always shown as plain text: they may come from files or streams.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    // An empty caption means the application's name.
    virtual MessageAnswer show(QWidget* owner, const QString& text, const QString& caption = {},
                               MessageButtons buttons = MessageButtons::Ok) = 0;
    // A notice with an OK button that waits for nobody: the program goes on behind it (a
    // start-up notice must not hold up the remote control or playback). A seam that answers at
    // once may show it as any other box.
    virtual void notify(QWidget* owner, const QString& text) { show(owner, text); }
};

} // namespace orvo::platform
