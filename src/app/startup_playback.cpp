// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup_playback.h"

#include "desktop/application_id.h"
#include "platform/language.h"
#include "player/vlc_player.h"
#include "settings/config_file.h"
#include "settings/open_last_url.h"

#include <QCoreApplication>

namespace orvo::app {

// Decides what plays at launch and hands that address to a newly made player. The constructor
// works in a fixed order: folder check, locale, player, then the stored files, whose contents go
// through startupStation() and, as its fallback, startupAddress(). The choice stays in m_started,
// and an empty address there means the player is given none.
QString startupAddress(const AppOptions& options, const document::DocumentFile& configFile)
{
    if (!options.url.isEmpty()) {
        return options.url;
    }
    // AutoPlayOnStart plays when any of its elements says "true": a later "false" does not
    // take back what an earlier "true" started.
    if (settings::anyOn(configFile, settings::ConfigKey::AutoPlayOnStart)) {
        return options.startupStream;
    }
    return {};
}

playback::ChosenStation startupStation(const AppOptions& options, const document::DocumentFile& configFile,
                                       const playback::LastStation& last)
{
    // A command-line address skips the remembered station, so that station's name and identity are
    // never attached to another address.
    if (options.url.isEmpty() && !last.station.address.isEmpty() && settings::readOpenLastUrl(configFile)) {
        return last.station;
    }
    return {startupAddress(options, configFile), {}, {}};
}

StartupPlayback::StartupPlayback(const AppOptions& options, const document::DataFolder& folder)
{
    m_folderError = createDataFolder(folder.path());

    m_locale = platform::systemLocale();

    player::VlcPlayerOptions playerOptions;
    playerOptions.audioOutput = options.audioOutput;
    playerOptions.applicationId = QString::fromLatin1(desktop::kApplicationId);
    playerOptions.applicationVersion = QCoreApplication::applicationVersion();
    // The installed icon is named after the application id, as the desktop file says.
    playerOptions.iconName = playerOptions.applicationId;
    m_player = std::make_unique<player::VlcPlayer>(m_locale.language(), playerOptions);
    // With a folder error neither file is read and even a command-line address is not played,
    // because m_started stays empty.
    if (!m_folderError) {
        const document::DocumentFile config = folder.file(settings::kConfigFileName);
        const playback::LastStation last = playback::readLastStation(folder.filePath(playback::kLastStationFileName));
        // This applies even when a command-line address replaces the last station. The test is for
        // presence, so a stored volume of 0 is restored too.
        if (last.volume && settings::readOpenLastUrl(config)) {
            m_player->settings().setVolume(*last.volume);
        }
        m_started = startupStation(options, config, last);
    }
    if (!m_started.address.isEmpty()) {
        m_player->setUrl(m_started.address);
    }
}

// Defined here because the header only forward-declares VlcPlayer, and unique_ptr needs the
// complete type to delete it.
StartupPlayback::~StartupPlayback() = default;

} // namespace orvo::app
