// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/ogg_page_gate.h"

#include <algorithm>
#include <cstring>

namespace orvo::player {
namespace {

// Holds a station's bytes and releases them by page. Bytes enter through take(), which settles the
// kind from the first four and moves m_ready forward, and leave from the front of m_held through
// handOn(). m_ready counts the bytes free to go, so a page still arriving stays behind it until
// its last byte comes or end() frees everything.
constexpr char kCapturePattern[] = "OggS";
constexpr qsizetype kPatternBytes = 4;
constexpr qsizetype kHeaderBytes = 27;
constexpr qsizetype kSegmentCountAt = 26;

} // namespace

void OggPageGate::take(const char* data, qsizetype size)
{
    if (size <= 0 || m_ended) {
        return;
    }
    m_held.append(data, size);
    if (m_kind == Kind::Unknown && m_held.size() >= kPatternBytes) {
        m_kind = std::memcmp(m_held.constData(), kCapturePattern, kPatternBytes) == 0 ? Kind::Ogg : Kind::Other;
    }
    if (m_kind == Kind::Other) {
        m_ready = m_held.size();
    } else if (m_kind == Kind::Ogg) {
        findWholePages();
    }
}

void OggPageGate::end()
{
    m_ended = true;
    m_ready = m_held.size();
}

void OggPageGate::findWholePages()
{
    for (;;) {
        const qsizetype rest = m_held.size() - m_ready;
        if (rest < kPatternBytes) {
            return;
        }
        const auto* page = reinterpret_cast<const unsigned char*>(m_held.constData() + m_ready);
        if (std::memcmp(page, kCapturePattern, kPatternBytes) != 0) {
            // Bytes that are no page (a broken one, a station's junk) go on as they are, up to
            // the next capture pattern: the engine's reader skips them as it would have. The last
            // three bytes may begin a pattern.
            const qsizetype next = m_held.indexOf(kCapturePattern, m_ready + 1);
            // At least four bytes remain here, so keeping three back still moves m_ready forward
            // and the loop ends.
            m_ready = next < 0 ? m_held.size() - (kPatternBytes - 1) : next;
            continue;
        }
        // The first test guards the read of the segment count at byte 26; the second makes sure
        // the whole segment table is there.
        if (rest < kHeaderBytes || rest < kHeaderBytes + page[kSegmentCountAt]) {
            return;
        }
        const int segments = page[kSegmentCountAt];
        // Two segments of 255 and 10 bytes give 27 + 2 + 265 = 294.
        qsizetype length = kHeaderBytes + segments;
        for (int i = 0; i < segments; ++i) {
            length += page[kHeaderBytes + i];
        }
        if (rest < length) {
            return;
        }
        m_ready += length;
    }
}

qsizetype OggPageGate::handOn(char* out, qsizetype size)
{
    if (size <= 0) {
        return 0;
    }
    if (m_ready > 0) {
        const qsizetype count = std::min(size, m_ready);
        std::memcpy(out, m_held.constData(), static_cast<std::size_t>(count));
        m_held.remove(0, count);
        m_ready -= count;
        // Set, not added to: a page that becomes whole during the filler goes out first, and the
        // count then starts again at full.
        if (m_ready == 0 && m_kind == Kind::Ogg && !m_ended) {
            m_fillerOwed = kFillerBytes;
        }
        return count;
    }
    if (m_fillerOwed > 0) {
        const qsizetype count = std::min(size, m_fillerOwed);
        std::memset(out, 0, static_cast<std::size_t>(count));
        m_fillerOwed -= count;
        return count;
    }
    return 0;
}

} // namespace orvo::player
