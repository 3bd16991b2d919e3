// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <optional>

namespace orvo::station_list {

struct SlotEntry {
    QString name;
    QString address;
    friend bool operator==(const SlotEntry&, const SlotEntry&) = default;
};

// Room for one station on its way from an add dialog to an open list editor. The add dialog
// never knows which editor (if any) is open: it posts here, and every open editor polls once a
// second. A second post before an editor has taken the first replaces it.
//
// Each station list has exactly one slot per process (NewFavoriteSlot, NewOverTimeSlot), so the
// constructor is for those subclasses only.
class HandOverSlot {
public:
    Q_DISABLE_COPY_MOVE(HandOverSlot)

    void post(const QString& name, const QString& address);
    bool pending() const { return m_pending; }
    // The pending entry, which is then no longer pending; nullopt when nothing waits.
    std::optional<SlotEntry> take();
    // Drops a pending entry (an editor that opens starts from the file alone).
    void clear() { m_pending = false; }

protected:
    HandOverSlot() = default;
    ~HandOverSlot() = default;

private:
    SlotEntry m_entry;
    bool m_pending = false;
};

} // namespace orvo::station_list
