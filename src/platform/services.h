// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/language.h"

#include <QBrush>
#include <QColor>
#include <QString>

#include <optional>

namespace orvo::platform {

class MessageBoxes;

// The system's default locale as start-up read it (platform/language.h), and the language of
// the program's texts that it chooses; both fixed for the run. Windows take their texts'
// language from here, and the locale itself where the desktop words something per locale (the
// system menu) or a locale has a behaviour of its own (the start-up notices of zh_TW and en_US,
// the English texts that en_US sets).
class SystemLocale {
public:
    explicit SystemLocale(int id = resources::kLocaleInvariant) : m_id(id), m_language(resources::languageOfLocale(id))
    {
    }
    int id() const { return m_id; }
    resources::Language language() const { return m_language; }

private:
    int m_id;
    resources::Language m_language;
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
    const SystemLocale& locale;
    ShellOpener& shell;
    DialogTheme* theme = nullptr; // null: system colours everywhere
};

} // namespace orvo::platform
