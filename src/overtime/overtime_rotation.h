// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overtime/overtime_file.h"

#include <QString>

#include <optional>

namespace orvo::overtime {

// Walks the OverTime list one entry per Next Station / OverTime Mode / Alt+C. Holds the station
// keeper's two numbers for its lifetime; they are never saved, so each run starts at entry 1.
//
// The list is read anew at every step. Entries are numbered from 1; the slot after the last
// entry holds the end marker "Empty" and every slot beyond it is empty text, which is also
// what every slot holds when no list element was found at all. Any number of entries works.
class OverTimeRotation final {
public:
    // The address to give the player, or nullopt when the player must not be called (the
    // slot holds the end marker). Never touches the keeper's current station.
    std::optional<QString> step(const OverTimeAddresses& found);
    // The same, reading the list from `fileName`.
    std::optional<QString> stepFromFile(const document::DocumentFile& file);
    // The name of the entry the last step gave (empty when it has none).
    const QString& lastName() const { return m_lastName; }

    int position() const { return m_position; }
    int lastNumber() const { return m_lastNumber; }

private:
    int m_position = 1;   // number of the entry the next step plays
    int m_lastNumber = 0; // number of entries the last step found
    QString m_lastName;
};

} // namespace orvo::overtime
