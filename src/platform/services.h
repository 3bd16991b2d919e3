// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QBrush>
#include <QColor>
#include <QString>

#include <optional>

namespace orvo::platform {

class MessageBoxes;

// The platform's language ids: 2052 Simplified Chinese, 1028 Traditional Chinese,
// 1033 US English, 127 the invariant locale (C/POSIX).
inline constexpr int kLangChinese = 2052;
inline constexpr int kLangTaiwan = 1028;
inline constexpr int kLangEnglish = 1033;
inline constexpr int kLangInvariant = 127;

// The system default language id, read by each window when it initialises.
class LanguageSource {
public:
    virtual ~LanguageSource() = default;
    virtual int systemDefaultLanguageId() const = 0;
};

// The shell's "open" of an address (help pages). False when nothing could open it.
class ShellOpener {
public:
    virtual ~ShellOpener() = default;
    virtual bool open(const QString& address) = 0;
};

// Colour request kinds, numbered as dialogs ask for them.
enum class CtlColor { MsgBox = 0, Edit = 1, ListBox = 2, Button = 3, Dialog = 4, ScrollBar = 5, Static = 6 };

// What a themed dialog answers to a colour request: a background brush (tiled picture),
// transparent text background, and optionally its own text colour.
struct ColourAnswer {
    QBrush background;
    std::optional<QColor> text;
};

// Decides, per dialog template and request kind, whether the theme paints it.
class DialogTheme {
public:
    virtual ~DialogTheme() = default;
    virtual std::optional<ColourAnswer> answer(int templateId, CtlColor kind) = 0;
    // Bumped whenever the answers may have changed (the settings file changed); dialogs
    // compare it at each repaint and re-apply their colours only then.
    virtual quint64 generation() = 0;
};

// What every dialog may need from outside. Injected; dialogs reach no globals.
struct Services {
    MessageBoxes& messages;
    const LanguageSource& language;
    ShellOpener& shell;
    DialogTheme* theme = nullptr; // null: system colours everywhere
};

} // namespace orvo::platform
