// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/player_remote.h"

#include <QStringList>

namespace orvo::test {

// A player a remote control can drive: answers what the test set, records what it was asked.
class FakeRemote final : public desktop::PlayerRemote {
public:
    // The getters answer with the public fields below, read at each call. play() and stop() are
    // merely recorded and leave `playing` alone, so a test that needs another state sets the field
    // itself.
    bool isPlaying() const override { return playing; }
    QString address() const override { return currentAddress; }
    QString station() const override { return currentStation; }
    QString artist() const override { return currentArtist; }
    QString songTitle() const override { return currentTitle; }
    QString artFile() const override { return currentArtFile; }
    int volume() const override { return currentVolume; }
    void setVolume(int volume) override
    {
        calls.append(QStringLiteral("volume %1").arg(volume));
        // The volume is the one answer that a command changes: after setVolume(50), volume() gives
        // 50. The value is taken as it comes, without clamping.
        currentVolume = volume;
    }
    void play() override { calls.append(QStringLiteral("play")); }
    void stop() override { calls.append(QStringLiteral("stop")); }
    void next() override { calls.append(QStringLiteral("next")); }
    void openAddress(const QString& address) override { calls.append(QStringLiteral("open ") + address); }
    void raise() override { calls.append(QStringLiteral("raise")); }
    void quit() override { calls.append(QStringLiteral("quit")); }

    bool playing = false;
    QString currentAddress;
    QString currentStation;
    QString currentArtist;
    QString currentTitle;
    QString currentArtFile;
    int currentVolume = 100;
    // The calls in the order they came, as exact texts such as "volume 50" or "open " and the
    // unchanged address. Tests clear the list between steps.
    QStringList calls;
};

} // namespace orvo::test
