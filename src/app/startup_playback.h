// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "app/orvoradio2.h"
#include "platform/services.h"
#include "playback/last_station.h"

#include <QString>

#include <memory>
#include <optional>

namespace orvo::player {
class VlcPlayer;
}

namespace orvo::app {

// The address start-up plays: the one given on the command line, else the start-up stream
// when `configFile` turns AutoPlayOnStart on (the main window's walk of the General group
// gives the same answer); empty when start-up plays nothing.
QString startupAddress(const AppOptions& options, const document::DocumentFile& configFile);

// The station start-up plays: the command line's address; else, when `configFile` turns Open
// Last Url on and `last` knows one, the station that played last (instead of AutoPlayOnStart's
// start-up stream); else startupAddress(). Empty address: start-up plays nothing.
playback::ChosenStation startupStation(const AppOptions& options, const document::DocumentFile& configFile,
                                       const playback::LastStation& last);

// Start-up's playback, begun before the toolkit and the main window are built.
//
// Building them takes longer than a station takes to answer, so the player asks for the
// stream first and it connects meanwhile. The station keeper then adopts the address that plays
// as its current station instead of giving it to the player again: what the user sees is the
// same, only the sound comes sooner.
class StartupPlayback final {
public:
    // Makes sure the data folder is there (createDataFolder), makes the player and gives it
    // startupStation() of the folder's Config.xml and state file; with Open Last Url on, the
    // volume the user last set comes back too. Needs no application object.
    StartupPlayback(const AppOptions& options, const document::DataFolder& folder);
    ~StartupPlayback();
    StartupPlayback(const StartupPlayback&) = delete;
    StartupPlayback& operator=(const StartupPlayback&) = delete;

    // Why the data folder cannot be used; nothing was played then.
    const std::optional<QString>& folderError() const { return m_folderError; }
    // The system's locale, read once here for the whole run.
    const platform::SystemLocale& locale() const { return m_locale; }
    player::VlcPlayer& player() { return *m_player; }
    // The address given to the player; empty when none was.
    const QString& startedAddress() const { return m_started.address; }
    // The same, with the name and identity it played under last time.
    const playback::ChosenStation& startedStation() const { return m_started; }

private:
    std::optional<QString> m_folderError;
    platform::SystemLocale m_locale;
    std::unique_ptr<player::VlcPlayer> m_player;
    playback::ChosenStation m_started;
};

} // namespace orvo::app
