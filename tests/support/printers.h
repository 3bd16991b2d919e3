// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// How gtest shows our values in its failure messages: texts and file bytes as quoted text, not
// as lists of numbers. gtest finds a PrintTo by the namespace of the type, so for Qt's types it
// is a global function.
#pragma once

#include "station/station.h"

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

// Bytes other than printable ASCII show as \xNN, so that encodings and line ends can be told apart.
inline void PrintTo(const QByteArray& bytes, std::ostream* os)
{
    *os << '"';
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F && c != '\\') {
            *os << c;
        } else {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned>(byte));
            *os << escaped;
        }
    }
    *os << '"';
}

namespace orvo::station {
// A station as {"name", "address"}, with its identity where it has one.
inline void PrintTo(const Station& station, std::ostream* os)
{
    *os << "{\"" << station.name.toStdString() << "\", \"" << station.address.toStdString() << '"';
    if (!station.stationUuid.isEmpty()) {
        *os << ", " << station.stationUuid.toStdString();
    }
    *os << '}';
}
} // namespace orvo::station
