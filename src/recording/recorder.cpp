// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/recorder.h"

#include "recording/piece_cutter.h"

#include <QUrl>

namespace orvo::recording {

using namespace Qt::Literals::StringLiterals;

// Runs one recording at a time: the reader's audio and titles go to a cutter, which writes them as
// pieces through a PieceWriter. The writer and cutter are made once the stream's kind is known and
// stay across dropped connections, so the pieces go on after a reconnect. Write errors are read
// from the writer after each step that may cause one. Every way a running recording stops, apart
// from destruction, goes through end(), which reports the problem, if there is one, for the
// bilingual messages here.
resources::TextPair recordingMessage(RecordingProblem problem)
{
    switch (problem) {
    case RecordingProblem::NothingPlays:
        return {"Nothing is playing: choose a station first, then Begin Recording.",
                "当前没有播放：请先选择电台，再开始录制。"};
    case RecordingProblem::DiskFull:
        return {"Recording stopped: the disk is full (%1). Playback goes on.",
                "录音已停止：磁盘已满（%1）。播放继续。"};
    case RecordingProblem::FolderUnwritable:
        return {"Recording stopped: the folder %1 cannot be written. Playback goes on.",
                "录音已停止：无法写入文件夹 %1。播放继续。"};
    case RecordingProblem::FolderNotPrivate:
        return {"Recording stopped: other users can write or replace the folder %1, so nothing is written there; "
                "choose a folder of your own (RecordingFolder in Config.xml). Playback goes on.",
                "录音已停止：其他用户可以写入或替换文件夹 %1，因此不在其中写入；请选择您自己的文件夹（Config.xml 中的 "
                "RecordingFolder）。播放继续。"};
    case RecordingProblem::WriteFailed:
        return {"Recording stopped: a file could not be written (%1). Playback goes on.",
                "录音已停止：无法写入文件（%1）。播放继续。"};
    case RecordingProblem::Unrecordable:
        return {"This station cannot be recorded (%1). Playback goes on.", "无法录制此电台（%1）。播放继续。"};
    case RecordingProblem::Unreachable:
        return {"Recording stopped: the station could not be reached (%1). Playback goes on.",
                "录音已停止：无法连接电台（%1）。播放继续。"};
    }
    return {"", ""};
}

Recorder::Recorder(Options options, QObject* parent) : QObject(parent), m_options(options), m_reader(options.limits)
{
    // Each drop schedules one attempt; onEnded() starts the timer again if that attempt fails.
    m_reconnect.setSingleShot(true);
    connect(&m_reconnect, &QTimer::timeout, this, [this] { m_reader.open(m_address); });
    connect(&m_reader, &IcyReader::started, this, &Recorder::onStarted);
    connect(&m_reader, &IcyReader::audio, this, [this](const QByteArray& bytes) {
        if (m_cutter) {
            m_cutter->audio(bytes);
            // Asked only once audio() has returned, because a failure leads to end(), which
            // destroys the cutter.
            checkWriter();
        }
    });
    connect(&m_reader, &IcyReader::title, this, [this](const QString& title) {
        if (m_cutter) {
            m_cutter->streamTitle(title);
        }
    });
    connect(&m_reader, &IcyReader::ended, this, &Recorder::onEnded);
    connect(&m_reader, &IcyReader::unrecordable, this,
            [this](const QString& what) { end(RecordingProblem::Unrecordable, what); });
}

Recorder::~Recorder()
{
    // The reader is closed first so that nothing more reaches the cutter, then the open piece is
    // ended as incomplete. No signal is emitted here, unlike in end().
    m_reader.close();
    if (m_cutter) {
        m_cutter->finish();
    }
}

QStringList Recorder::files() const
{
    // The writer outlives end(), so the list can still be read after a recording stops, until the
    // next start().
    return m_writer ? m_writer->files() : QStringList();
}

void Recorder::start(const QString& address, const QString& folder)
{
    if (m_recording) {
        return;
    }
    if (address.trimmed().isEmpty()) {
        emit failed(RecordingProblem::NothingPlays, QString());
        return;
    }
    m_address = address;
    m_folder = folder;
    // Set before the reader opens, since onEnded() and end() do nothing while this is false.
    m_recording = true;
    m_connected = false;
    m_failedReconnects = 0;
    // The cutter holds a reference to the writer, so it goes first.
    m_cutter.reset();
    m_writer.reset();
    emit recordingChanged(true);
    m_reader.open(address);
}

void Recorder::stop()
{
    end(std::nullopt, QString());
}

void Recorder::onStarted(StreamKind kind, const QString& stationName)
{
    m_connected = true;
    // Only failures in a row count: a connection that starts clears the tally.
    m_failedReconnects = 0;
    if (m_cutter) {
        return; // connected again: the pieces go on
    }
    // What the user gave stands in for a station that sends no name.
    const QString station = stationName.isEmpty() ? QUrl::fromUserInput(m_address).host() : stationName;
    m_writer = std::make_unique<PieceWriter>(m_folder, station, kind);
    // Without a cutter the audio handler drops what arrives, so nothing is written to a folder
    // that could not be prepared.
    if (m_writer->prepare()) {
        checkWriter();
        return;
    }
    m_cutter = std::make_unique<PieceCutter>(kind, *m_writer);
}

void Recorder::onEnded(const QString& reason)
{
    if (!m_recording) {
        return;
    }
    if (!m_cutter) {
        // A first connection that never started ends the recording at once, without a retry.
        if (!m_connected || ++m_failedReconnects > m_options.maxReconnects) {
            end(RecordingProblem::Unreachable, reason);
            return;
        }
    } else {
        m_cutter->connectionLost();
        checkWriter();
        // Ending the piece can fail and stop the recording; going on would start the reconnect
        // timer for a recording that is over.
        if (!m_recording) {
            return;
        }
        // The drop of a working connection is not counted, only attempts that never started. With
        // maxReconnects at 2, the first two failed attempts are each followed by another, and the
        // third makes the count 3 and ends the recording.
        if (!m_connected && ++m_failedReconnects > m_options.maxReconnects) {
            end(RecordingProblem::Unreachable, reason);
            return;
        }
    }
    m_connected = false;
    m_reconnect.start(m_options.reconnectDelayMs);
}

void Recorder::checkWriter()
{
    if (!m_writer || m_writer->failure().error == WriteError::None) {
        return;
    }
    const WriteFailure failure = m_writer->failure();
    switch (failure.error) {
    case WriteError::DiskFull:
        end(RecordingProblem::DiskFull, failure.path);
        break;
    case WriteError::FolderUnwritable:
        end(RecordingProblem::FolderUnwritable, failure.path);
        break;
    case WriteError::FolderNotPrivate:
        end(RecordingProblem::FolderNotPrivate, failure.path);
        break;
    case WriteError::Failed:
    // None has already returned above; it is listed to complete the switch.
    case WriteError::None:
        end(RecordingProblem::WriteFailed, failure.path);
        break;
    }
}

void Recorder::end(std::optional<RecordingProblem> problem, const QString& detail)
{
    if (!m_recording) {
        return;
    }
    // Cleared before anything else, so that a call arriving while the reader closes or the last
    // piece ends returns at once and the end is reported once.
    m_recording = false;
    m_reconnect.stop();
    m_reader.close();
    if (m_cutter) {
        m_cutter->finish();
    }
    m_cutter.reset();
    emit recordingChanged(false);
    // A stop() by the user passes no problem, so only recordingChanged is emitted.
    if (problem) {
        emit failed(*problem, detail);
    }
}

} // namespace orvo::recording
