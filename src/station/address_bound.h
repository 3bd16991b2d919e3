// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvo::station {

// No station's address comes near this, while an address that another program, a playlist
// or a directory hands in could otherwise be any size, and it is kept, shown, saved and sent on
// (a 1 MB OpenUri was kept whole). Wherever an address comes in, a longer one is refused.
inline constexpr qsizetype kMaxAddressBytes = 8 * 1024;

// True when `address` is at most kMaxAddressBytes long in UTF-8.
inline bool withinAddressBound(const QString& address)
{
    // Each UTF-16 unit is at most three bytes of UTF-8: most texts are told without encoding.
    return address.size() * 3 <= kMaxAddressBytes || address.toUtf8().size() <= kMaxAddressBytes;
}

} // namespace orvo::station
