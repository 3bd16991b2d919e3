// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Why an Ogg station is handed to the engine page by page: libVLC's Ogg reader asks for
// 8500 bytes at a time and waits until all of them came, whatever it already holds. At
// 21.6 kbit/s that is three seconds of sound at once, at 64 kbit/s one; a page that is
// already whole waits for the rest of that read, and the sound it carries comes late or not
// at all. The gate lets whole pages through as soon as they are whole, then follows them
// with bytes that are no page (zeros, which an Ogg reader skips while it looks for the next
// page), enough to end the read that holds them. The engine thus reads a page the moment
// its last byte came, as any Ogg reader that takes what is there would.

#include <QByteArray>

namespace orvo::player {

class OggPageGate final {
public:
    // What the engine's Ogg reader reads at once: what follows the last whole page when
    // nothing else is ready, so that a read that holds the page's end is always complete.
    static constexpr qsizetype kFillerBytes = 8500;

    enum class Kind {
        Unknown, // fewer than four bytes came
        Ogg,     // the stream begins with a page
        Other,   // anything else: handed on as it comes
    };

    // Bytes as they came from the station.
    void take(const char* data, qsizetype size);
    // The station ended: what is held goes on as it is.
    void end();

    Kind kind() const { return m_kind; }
    // Whether handOn() has anything to give now.
    bool hasReady() const { return m_ready > 0 || m_fillerOwed > 0; }
    // Up to `size` bytes: the whole pages in order, and once they are all out, the filler.
    // 0 when nothing is ready.
    qsizetype handOn(char* out, qsizetype size);

private:
    void findWholePages();

    Kind m_kind = Kind::Unknown;
    QByteArray m_held;     // taken, not handed on yet
    qsizetype m_ready = 0; // the first bytes of m_held that may go: whole pages (and junk between them)
    qsizetype m_fillerOwed = 0;
    bool m_ended = false;
};

} // namespace orvo::player
