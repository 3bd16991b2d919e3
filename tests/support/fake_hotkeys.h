// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/hotkeys.h"

#include <QKeyCombination>

#include <map>
#include <set>
#include <vector>

namespace orvo::test {

// Holds the registrations in memory; `press` stands in for the user pressing a combination.
class FakeHotkeys final : public platform::GlobalHotkeys {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FakeHotkeys)
public:
    FakeHotkeys() = default;
    ~FakeHotkeys() override = default;

    bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) override
    {
        registerCalls.push_back(id);
        m_registered.erase(id);
        const QKeyCombination combination(modifiers, key);
        if (heldElsewhere.count(combination.toCombined()) != 0) {
            return false;
        }
        m_registered.emplace(id, combination);
        return true;
    }
    void unregisterHotkey(int id) override
    {
        unregisterCalls.push_back(id);
        m_registered.erase(id);
    }

    bool isRegistered(int id) const { return m_registered.count(id) != 0; }
    QKeyCombination combination(int id) const
    {
        const auto found = m_registered.find(id);
        return found != m_registered.end() ? found->second : QKeyCombination();
    }
    // Emits activated for the registered id of this combination; false when none holds it.
    bool press(Qt::KeyboardModifiers modifiers, Qt::Key key)
    {
        for (const auto& [id, combination] : m_registered) {
            if (combination == QKeyCombination(modifiers, key)) {
                emit activated(id);
                return true;
            }
        }
        return false;
    }

    // Combinations (QKeyCombination::toCombined) that "another program" holds.
    std::set<int> heldElsewhere;
    std::vector<int> registerCalls;
    std::vector<int> unregisterCalls;

private:
    std::map<int, QKeyCombination> m_registered;
};

} // namespace orvo::test
