// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/fake_message_boxes.h"

namespace orvo::test {

using platform::MessageAnswer;
using platform::MessageButtons;

MessageAnswer FakeMessageBoxes::show(QWidget* owner, const QString& text, const QString& caption,
                                     MessageButtons buttons)
{
    // Recorded before the callback runs, so shown() already includes this box then.
    m_shown.append({owner, text, caption, buttons});
    if (m_onShow) {
        // The argument refers into m_shown, so it holds only until that list changes.
        m_onShow(m_shown.last());
    }
    // Read after the callback, so an answer queued there can still serve this box.
    if (!m_script.empty()) {
        const MessageAnswer answer = m_script.front();
        m_script.pop_front();
        return answer;
    }
    return buttons == MessageButtons::Ok ? MessageAnswer::Ok : MessageAnswer::Yes;
}

// Oldest first, repeats included, starting after the last clear().
QStringList FakeMessageBoxes::texts() const
{
    QStringList result;
    for (const Shown& box : m_shown) {
        result.append(box.text);
    }
    return result;
}

} // namespace orvo::test
