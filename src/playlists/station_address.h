// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QUrl>

#include <optional>

namespace orvo::playlists {

// An address longer than this is no station's: it is skipped, never shown or stored.
inline constexpr int kMaxAddressLength = 2048;

// `entry` as a station address: trimmed, resolved against `base` when it is relative (an
// entry of a list fetched from the web), and accepted only as an absolute address of a scheme
// the player plays (http, https, mms, mmsh, rtsp) with a host, without white space or control
// characters inside. nullopt for anything else (a local file, javascript:, garbage).
std::optional<QString> acceptedStationAddress(const QString& entry, const QUrl& base = {});

// What two addresses of the same station share, for finding a station already in a list:
// scheme and host in lower case, the scheme's default port and the fragment left out, an empty
// path made "/", "." and ".." segments resolved. The path and query keep their case: servers
// tell them apart.
QString addressKey(const QString& address);

} // namespace orvo::playlists
