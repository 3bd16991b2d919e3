// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace orvo::platform {
struct Services;
}

namespace orvo::app {

class StartupPlayback;

// What the command line may say.
struct AppOptions {
    QString url;           // a stream to play at start, as the current address
    QString audioOutput;   // "null", "wav:FILE" or empty for the system's output
    QString dataDir;       // where Config.xml and the station files live
    QString startupStream; // the address AutoPlayOnStart plays
    bool showHelp = false;
    QString error; // set when the command line could not be understood
};

AppOptions parseCommandLine(const QStringList& arguments);

// The application: makes the concrete parts around the player that start-up made, runs the main
// window until it ends. The process ends with it.
class COrvoRadio2App final {
public:
    explicit COrvoRadio2App(AppOptions options);
    // `startup` has the player, and what it already plays.
    int run(StartupPlayback& startup);

private:
    AppOptions m_options;
};

// Opens a new instance of the modeless dialog `templateId` with `parent`; it deletes itself
// when it ends. The add-to-favorites dialog offers `currentAddress()`.
void openModelessDialog(int templateId, platform::Services& services, QWidget* parent,
                        std::function<QString()> currentAddress);

// Makes `folder` the current folder. When it does not exist yet, it is created and receives
// the shipped Config.xml, Favorites.xml and Playlist.xml; an existing folder is left as it is,
// so a file the user deleted stays deleted. Gives the reason when the folder cannot be used.
std::optional<QString> prepareDataFolder(const QString& folder);

} // namespace orvo::app
