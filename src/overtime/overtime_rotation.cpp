// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overtime/overtime_rotation.h"

using namespace Qt::Literals::StringLiterals;

namespace orvo::overtime {

namespace {

// Compared case-sensitively: an entry that differs only in letter case is played.
const QString kEndMarker = u"Empty"_s;

// The text of slot `number`: entries 1..n, the end marker at n + 1, empty text elsewhere.
// Without a list element nothing is filled, so every slot is empty text.
QString slotText(const OverTimeAddresses& found, int number)
{
    if (found.listElementCount < 1 || number < 1) {
        return {};
    }
    const qsizetype count = found.addresses.size();
    if (number <= count) {
        return found.addresses.at(number - 1);
    }
    if (number == count + 1) {
        return kEndMarker;
    }
    return {};
}

} // namespace

std::optional<QString> OverTimeRotation::step(const OverTimeAddresses& found)
{
    // The previous step's count decides whether a list that shrank restarts here...
    if (m_lastNumber < m_position) {
        m_position = 1;
    }
    if (found.listElementCount >= 1) {
        m_lastNumber = static_cast<int>(found.addresses.size());
    }
    const QString text = slotText(found, m_position);
    m_lastName = found.listElementCount >= 1 ? found.names.value(m_position - 1) : QString();
    // ...and the count just read decides where the next step goes.
    ++m_position;
    if (m_lastNumber < m_position) {
        m_position = 1;
    }
    if (text == kEndMarker) {
        return std::nullopt;
    }
    return text;
}

std::optional<QString> OverTimeRotation::stepFromFile(const document::DocumentFile& file)
{
    return step(ReadOverTimeAddresses(file));
}

} // namespace orvo::overtime
