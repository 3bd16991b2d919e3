// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/piece_cutter.h"

namespace orvo::recording {

PieceCutter::PieceCutter(StreamKind kind, PieceSink& sink) : m_kind(kind), m_sink(sink), m_splitter(makeSplitter(kind))
{
}

void PieceCutter::audio(QByteArrayView bytes)
{
    if (!m_splitter) {
        return;
    }
    for (const AudioUnit& each : m_splitter->feed(bytes)) {
        unit(each);
    }
}

void PieceCutter::streamTitle(const QString& title)
{
    if (!m_title) {
        m_title = title;
        if (m_open) {
            m_sink.titlePiece(title);
        }
        return;
    }
    if (title == (m_cutAt ? m_nextTitle : *m_title)) {
        return; // stations repeat the title in every metadata block
    }
    if (!m_cutAt && m_splitter) {
        m_cutAt = m_splitter->offset();
    }
    m_nextTitle = title;
}

void PieceCutter::unit(const AudioUnit& unit)
{
    const bool cutHere =
        (unit.beginsStream && m_hasAudio) || (m_cutAt && unit.start >= *m_cutAt && !unit.continuesPacket);
    if (cutHere) {
        endPiece(true);
        if (m_cutAt) {
            m_title = m_nextTitle;
            m_cutAt.reset();
        }
        beginPiece(true);
    } else if (!m_open) {
        beginPiece(false);
    }
    if (unit.beginsStream) {
        m_headers.clear();
    }
    if (unit.header) {
        m_headers.push_back(unit.bytes);
    } else if (cutHere && isOgg(m_kind)) {
        // A file begun in the middle of a logical stream needs its headers to be played.
        for (const QByteArray& page : m_headers) {
            m_sink.writePiece(page, true);
        }
    }
    m_sink.writePiece(unit.bytes, unit.header);
    m_hasAudio = m_hasAudio || !unit.header;
    if (unit.title) {
        m_title = *unit.title;
        m_sink.titlePiece(*unit.title);
    }
}

void PieceCutter::beginPiece(bool atCut)
{
    m_sink.beginPiece();
    m_open = true;
    m_openedAtCut = atCut;
    m_hasAudio = false;
    if (m_title) {
        m_sink.titlePiece(*m_title);
    }
}

void PieceCutter::endPiece(bool complete)
{
    if (!m_open) {
        return;
    }
    m_sink.endPiece(complete && m_openedAtCut);
    m_open = false;
}

void PieceCutter::connectionLost()
{
    endPiece(false);
    if (m_splitter) {
        m_skippedBefore += m_splitter->skippedBytes();
    }
    m_splitter = makeSplitter(m_kind);
    // The next connection's first title names its first piece: a song that changed during the
    // drop is no cut that this recording saw.
    m_cutAt.reset();
    m_nextTitle.clear();
    m_title.reset();
    m_headers.clear();
}

void PieceCutter::finish()
{
    endPiece(false);
}

} // namespace orvo::recording
