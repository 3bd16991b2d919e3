// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/data_folder.h"
#include "station/station.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace orvo::platform {
struct Services;
}

namespace orvo::desktop {
class SingleInstance;
}

namespace orvo::directory {
class DirectoryClient;
class FaviconCache;
struct DirectoryStation;
} // namespace orvo::directory

namespace orvo::app {

class StartupPlayback;

// What the command line may say.
struct AppOptions {
    QString url;             // an address, or a local file's file:// address, to play at start
    QString audioOutput;     // "null", "wav:FILE" or empty for the system's output
    QString dataDir;         // where Config.xml and the station files live
    QString startupStream;   // the address AutoPlayOnStart plays
    QString directoryServer; // the station directory's server; empty: found through DNS
    bool showHelp = false;
    bool showVersion = false;
    QString error; // what could not be understood; empty when everything was
};

// The program's command line. Parsing needs no application object, so that --help, --version
// and a mistake are answered without a display.
class CommandLine final {
public:
    CommandLine();
    Q_DISABLE_COPY_MOVE(CommandLine)

    // `arguments` with the program first; `workingFolder`: where relative file names are.
    AppOptions parse(const QStringList& arguments, const QString& workingFolder);
    QString helpText() const;

private:
    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_audio;
    QCommandLineOption m_data;
    QCommandLineOption m_startup;
    QCommandLineOption m_directory;
};

// A command-line argument as an address: a local file (a playlist, an audio file) named by its
// path, relative to `workingFolder` or absolute, becomes its file:// address; anything else is
// an address as it stands.
QString addressFromArgument(const QString& argument, const QString& workingFolder);

// The data folder the options name, or the user's default one.
QString dataFolderOf(const AppOptions& options);

// Where the files of the data folder `folder` are, and the user's cache and the default folder
// of recordings; old files are read in the legacy code page of the system language
// `languageId`. Made once createDataFolder() has made the folder, so that it is named by its
// canonical path.
document::DataFolder dataFolderAt(const QString& folder, int languageId);

// The application: makes the concrete parts around the player that start-up made, runs the main
// window until it ends. The process ends with it. `instance`, when given, is the folder's claim:
// the window then takes the requests of later starts.
class COrvoRadio2App final {
public:
    COrvoRadio2App(AppOptions options, document::DataFolder folder, desktop::SingleInstance* instance);
    // `startup` has the player, and what it already plays.
    int run(StartupPlayback& startup);

private:
    AppOptions m_options;
    document::DataFolder m_folder;
    desktop::SingleInstance* m_instance;
};

// What the modeless dialogs need of the main window and the application.
struct ModelessWiring {
    const document::DataFolder& folder;                                  // where the dialogs' files are
    std::function<QString()> currentAddress;                             // offered by the add-to-favorites dialog
    std::function<void(const directory::DirectoryStation&)> playStation; // Web Presets' Play
    directory::DirectoryClient* directory = nullptr;
    directory::FaviconCache* favicons = nullptr;
    // The current station's name, offered with its address by the add-to-favorites dialog.
    std::function<QString()> currentName = {};
};

// Opens a new instance of the modeless dialog `templateId` with `parent`; it deletes itself
// when it ends. Web Presets opens once: a second command brings the open one to the front.
void openModelessDialog(int templateId, platform::Services& services, QWidget* parent, const ModelessWiring& wiring);

// Creates `folder` (mode 0700, with its parents) when it does not exist yet and gives it the
// shipped Config.xml, Favorites.xml and Playlist.xml (mode 0600); an existing folder is left as
// it is, so a file the user deleted stays deleted. Start-up calls it before anything else makes
// the folder (the lock of the one running copy lives in it). Gives the reason when the folder
// cannot be made or filled.
std::optional<QString> createDataFolder(const QString& folder);

} // namespace orvo::app
