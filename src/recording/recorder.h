// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/icy_reader.h"
#include "recording/recording_files.h"
#include "resources/text_pair.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <memory>

namespace orvo::recording {

class PieceCutter;

// Why a recording ended without being asked to.
enum class RecordingProblem {
    NothingPlays,
    DiskFull,
    FolderUnwritable,
    FolderNotPrivate,
    WriteFailed,
    Unrecordable,
    Unreachable,
};

// The message for a problem in the program's two languages; "%1" is where the detail goes (a
// folder, a kind of stream, a reason).
resources::TextPair recordingMessage(RecordingProblem problem);

// Records the station at an address: its own connection to the station (the player keeps
// its own), cut into one file per song. A drop ends the piece under way (it goes to
// `incomplete`) and the recorder connects again, until it is stopped.
class Recorder final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(Recorder)
public:
    struct Options {
        ReaderLimits limits{};
        int reconnectDelayMs = 2000;
        int maxReconnects = 30; // in a row without audio, then the recording gives up
    };
    explicit Recorder(Options options, QObject* parent = nullptr);
    explicit Recorder(QObject* parent = nullptr) : Recorder(Options{}, parent) {}
    ~Recorder() override;

    // Begins recording `address` into `folder` (nothing happens while a recording runs).
    void start(const QString& address, const QString& folder);
    void stop();
    bool isRecording() const { return m_recording; }
    const QString& address() const { return m_address; }
    QStringList files() const;

signals:
    void recordingChanged(bool recording);
    // The recording ended by itself; `detail` fills the message's "%1".
    void failed(orvo::recording::RecordingProblem problem, const QString& detail);

private:
    void onStarted(StreamKind kind, const QString& stationName);
    void onEnded(const QString& reason);
    void checkWriter();
    void end(std::optional<RecordingProblem> problem, const QString& detail);

    Options m_options;
    IcyReader m_reader;
    QTimer m_reconnect;
    QString m_address;
    QString m_folder;
    bool m_recording = false;
    bool m_connected = false;
    int m_failedReconnects = 0;
    std::unique_ptr<PieceWriter> m_writer;
    std::unique_ptr<PieceCutter> m_cutter;
};

} // namespace orvo::recording
