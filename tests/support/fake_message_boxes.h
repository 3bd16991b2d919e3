// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/message_boxes.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>

namespace orvo::test {

// Records every message box and answers from a script. With the script empty a box is
// answered with its first button: Ok for an OK box, Yes for the others.
class FakeMessageBoxes final : public platform::MessageBoxes {
public:
    struct Shown {
        const QWidget* owner; // for comparison only: the owner may be gone by now
        QString text;
        QString caption;
        platform::MessageButtons buttons;
    };

    platform::MessageAnswer show(QWidget* owner, const QString& text, const QString& caption = {},
                                 platform::MessageButtons buttons = platform::MessageButtons::Ok) override;

    // The answer of the next box; answers are used in the order queued.
    void queueAnswer(platform::MessageAnswer answer) { m_script.push_back(answer); }
    // Runs while the box "is open", to look at the program's state at that moment.
    void setOnShow(std::function<void(const Shown&)> onShow) { m_onShow = std::move(onShow); }

    const QList<Shown>& shown() const { return m_shown; }
    QStringList texts() const;
    void clear() { m_shown.clear(); }

private:
    QList<Shown> m_shown;
    std::deque<platform::MessageAnswer> m_script;
    std::function<void(const Shown&)> m_onShow;
};

} // namespace orvo::test
