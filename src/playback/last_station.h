// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playback/station_keeper.h"

#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <optional>

namespace orvo::playback {

// The small state file of the data folder that "Open Last Url" starts from.
inline const QString kLastStationFileName = QStringLiteral("LastStation.json");
// Changes are saved this long after the last one: a volume slider dragged saves once.
inline constexpr int kLastStationSaveDelayMs = 1500;

// What the last run played, and the volume the user left it at.
struct LastStation {
    ChosenStation station;     // address empty: none
    std::optional<int> volume; // 0..100; none: never set
};

// Reads the file; a missing, unreadable or foreign one (or a link) reads as nothing known.
LastStation readLastStation(const QString& path);
// Replaces the file whole (a temporary file, then a rename), mode 0600, never through a link.
bool writeLastStation(const QString& path, const LastStation& last);

// Keeps the state file up to date without holding up the window: changes are gathered for
// kLastStationSaveDelayMs, then written on a thread of its own, one save after the other.
class LastStationFile final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(LastStationFile)
public:
    // Starts from what the file holds now.
    explicit LastStationFile(QString path, int delayMs = kLastStationSaveDelayMs, QObject* parent = nullptr);
    // Saves what is pending and waits for it.
    ~LastStationFile() override;

    const LastStation& last() const { return m_last; }
    // A station played: an empty address changes nothing.
    void setStation(const ChosenStation& station);
    void setVolume(int volume);
    // Saves what is pending now and waits until it is written.
    void flush();

private:
    void save();

    QString m_path;
    LastStation m_last;
    QTimer m_delay;
    QThreadPool m_saver;
};

} // namespace orvo::playback
