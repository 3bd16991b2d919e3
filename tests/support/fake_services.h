// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services.h"
#include "support/fake_message_boxes.h"

#include <QHash>
#include <QStringList>

#include <optional>

namespace orvo::test {

// Records the addresses instead of starting a browser.
class FakeShell final : public platform::ShellOpener {
public:
    bool open(const QString& address) override
    {
        opened.append(address);
        return result;
    }
    QStringList opened;
    bool result = true;
};

// Answers what the test told it, per template and kind; counts the questions.
class FakeDialogTheme final : public platform::DialogTheme {
public:
    std::optional<platform::ColourAnswer> answer(int templateId, platform::CtlColor kind) override
    {
        ++questions;
        const auto found = m_answers.constFind(key(templateId, kind));
        return found != m_answers.cend() ? std::optional(found.value()) : std::nullopt;
    }
    quint64 generation() override { return m_generation; }

    void setAnswer(int templateId, platform::CtlColor kind, const platform::ColourAnswer& answer)
    {
        m_answers.insert(key(templateId, kind), answer);
    }
    void clearAnswers() { m_answers.clear(); }
    // What a saved settings file does to the real theme.
    void bump() { ++m_generation; }

    int questions = 0;

private:
    static qint64 key(int templateId, platform::CtlColor kind)
    {
        return (qint64{templateId} << 8) | static_cast<qint64>(kind);
    }
    QHash<qint64, platform::ColourAnswer> m_answers;
    quint64 m_generation = 1;
};

// The services of a dialog, all fakes; the theme is none unless a test sets one.
class FakeServices final {
public:
    explicit FakeServices(int localeId = resources::kLocaleEnUs) : locale(localeId) {}
    Q_DISABLE_COPY_MOVE(FakeServices)

    platform::Services& services() { return m_services; }
    void setTheme(platform::DialogTheme* theme) { m_services.theme = theme; }

    FakeMessageBoxes messages;
    // The system's locale the dialogs see; a test may set another before it opens one.
    platform::SystemLocale locale;
    FakeShell shell;

private:
    platform::Services m_services{messages, locale, shell, nullptr};
};

} // namespace orvo::test
