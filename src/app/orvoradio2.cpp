// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/orvoradio2.h"

#include "app/aboutdlg.h"
#include "app/current_station_name.h"
#include "app/desktop_remote.h"
#include "app/freed_memory_return.h"
#include "app/listening_wiring.h"
#include "app/openurldlg.h"
#include "app/orvoradio2dlg.h"
#include "app/startup_playback.h"
#include "app/station_healing.h"
#include "desktop/mpris_service.h"
#include "desktop/quit_on_signal.h"
#include "desktop/single_instance.h"
#include "directory/directory_client.h"
#include "directory/directory_parse.h"
#include "directory/directorydlg.h"
#include "directory/favicon_cache.h"
#include "directory/station_icons.h"
#include "document/markup.h"
#include "document/private_files.h"
#include "favorites/addtofavoritedlg.h"
#include "favorites/favoriteeditdlg.h"
#include "favorites/favorites_file.h"
#include "listening/song_notifier.h"
#include "overtime/overtime_file.h"
#include "overtime/playlistdlg.h"
#include "platform/focus_style.h"
#include "platform/hotkeys.h"
#include "platform/qt_message_boxes.h"
#include "platform/shell_opener.h"
#include "platform/tray_icon.h"
#include "playback/last_station.h"
#include "playback/now_playing.h"
#include "playback/station_keeper.h"
#include "player/vlc_player.h"
#include "recording/orphan_pieces.h"
#include "recording/recorder.h"
#include "recording/recording_files.h"
#include "resources/build_settings.h"
#include "resources/resource_ids.h"
#include "settings/config_file.h"
#include "settings/config_theme.h"
#include "settings/settingdlg.h"
#include "station/address_bound.h"

#include <QApplication>
#include <QDBusConnection>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QStandardPaths>
#include <QTranslator>
#include <QUrl>

#include <algorithm>
#include <thread>

namespace orvo::app {

using namespace Qt::Literals::StringLiterals;

// An option given a value name as its third argument takes a value; help and version have none and
// act as plain flags. The default of the startup stream is not set here but in parse(), which must
// tell an option left out from one given empty.
CommandLine::CommandLine()
    : m_help(QStringList{u"h"_s, u"help"_s}, u"Show this help and end."_s),
      m_version(QStringList{u"v"_s, u"version"_s}, u"Show the version and end."_s),
      m_audio(u"audio-output"_s,
              u"Where sound goes: 'null' (no sound card needed), 'wav:FILE' (decoded audio written to FILE), or "
              "the system's output when not given."_s,
              u"output"_s),
      m_data(u"data-dir"_s,
             u"Folder of Config.xml, Favorites.xml and Playlist.xml. One copy of the program runs per folder: "
             "a second start hands its address to the first."_s,
             u"folder"_s),
      m_startup(u"startup-stream"_s, u"Address that AutoPlayOnStart plays."_s, u"address"_s),
      m_directory(u"directory-server"_s,
                  u"The station directory server that Web Presets asks (http or https), in place of the "
                  "community directory's servers found through DNS."_s,
                  u"URL"_s)
{
    m_parser.setApplicationDescription(u"OrvoRadio 2, an internet radio player."_s);
    // Options have to be registered before parse() runs, since the parser reports one it does not
    // know as an error. The same member objects then serve as keys for isSet() and value().
    m_parser.addOptions({m_help, m_version, m_audio, m_data, m_startup, m_directory});
    m_parser.addPositionalArgument(u"address"_s, u"A stream address, or a playlist or audio file, to play at start."_s,
                                   u"[address|file]"_s);
}

AppOptions CommandLine::parse(const QStringList& arguments, const QString& workingFolder)
{
    AppOptions options;
    if (!m_parser.parse(arguments)) {
        options.error = m_parser.errorText();
        return options;
    }
    options.showHelp = m_parser.isSet(m_help);
    options.showVersion = m_parser.isSet(m_version);
    options.audioOutput = m_parser.value(m_audio);
    options.dataDir = m_parser.value(m_data);
    options.startupStream =
        m_parser.isSet(m_startup) ? m_parser.value(m_startup) : QString::fromUtf8(resources::build::kStartupStream);
    options.directoryServer = m_parser.value(m_directory);
    if (m_parser.isSet(m_directory) && !directory::acceptedWebAddress(options.directoryServer)) {
        options.error = u"Not a directory server address (http or https): %1"_s.arg(options.directoryServer);
        return options;
    }
    if (!player::isValidAudioOutput(options.audioOutput)) {
        options.error = u"Unknown audio output: %1"_s.arg(options.audioOutput);
        return options;
    }
    const QStringList positional = m_parser.positionalArguments();
    if (positional.size() > 1) {
        options.error = u"Only one address can be given."_s;
    } else if (!positional.isEmpty()) {
        options.url = addressFromArgument(positional.first(), workingFolder);
    }
    for (const QString& address : {options.url, options.startupStream, options.directoryServer}) {
        if (!station::withinAddressBound(address)) {
            options.error = u"An address is longer than %1 bytes."_s.arg(station::kMaxAddressBytes);
        }
    }
    return options;
}

QString CommandLine::helpText() const
{
    return m_parser.helpText();
}

QString addressFromArgument(const QString& argument, const QString& workingFolder)
{
    // This test comes first so that text with a scheme is not looked up on the disk.
    if (argument.contains(u"://"_s)) {
        return argument;
    }
    const QFileInfo file(QDir(workingFolder), argument);
    // An absolute path names a file even when it is missing: the player then says so.
    if (file.isFile() || (QDir::isAbsolutePath(argument) && !file.exists())) {
        // The absolute path matters because prepareDataFolder() changes the current folder later,
        // after which a relative name would point elsewhere.
        return QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    }
    return argument;
}

// A relative folder is returned as given and is resolved against the current folder by whoever
// uses it. The default path contains the application's name, so that must be set before this call.
QString dataFolderOf(const AppOptions& options)
{
    return options.dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                     : options.dataDir;
}

document::DataFolder dataFolderAt(const QString& folder, int languageId)
{
    return document::DataFolder(folder, QStandardPaths::writableLocation(QStandardPaths::CacheLocation),
                                recording::defaultRecordingFolder(), languageId);
}

std::optional<QString> createDataFolder(const QString& folder)
{
    const QString path = QDir::cleanPath(QDir(folder).absolutePath());
    // The folder holds the user's stations and the lock of the one running copy: the user's
    // alone. Its parents are ordinary folders (~/.local/share) and get the usual mode.
    if (!QDir().mkpath(QFileInfo(path).path())) {
        return u"cannot create %1"_s.arg(folder);
    }
    // Made here or not is what mkdir answers, so two starts at once never both seed.
    const bool created = QDir().mkdir(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!created && !QFileInfo(path).isDir()) {
        return u"cannot create %1"_s.arg(folder);
    }
    // Another user who may write the folder may put a link where Favorites.xml goes.
    if (std::optional<QString> problem = document::unsafeFolderProblem(path, document::OthersMayRead::Tighten)) {
        return problem;
    }
    if (!created) {
        // In a folder that exists, a missing file is one the user deleted, and it stays deleted.
        return std::nullopt;
    }
    for (const QString& name : {u"Config.xml"_s, u"Favorites.xml"_s, u"Playlist.xml"_s}) {
        QFile shipped(u":/defaults/"_s + name);
        QFile target(QDir(path).filePath(name));
        if (!shipped.open(QIODevice::ReadOnly) ||
            !target.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFile::ReadOwner | QFile::WriteOwner) ||
            target.write(shipped.readAll()) != shipped.size()) {
            return u"cannot write %1: %2"_s.arg(target.fileName(), target.errorString());
        }
    }
    return std::nullopt;
}

void openModelessDialog(int templateId, platform::Services& services, QWidget* parent, const ModelessWiring& wiring)
{
    switch (templateId) {
    case resources::IDD_DIRECTORY: {
        if (wiring.directory == nullptr || wiring.favicons == nullptr) {
            break;
        }
        // One directory window: its search and its results stay where the user left them. A
        // closed one (hidden, deleted at the next turn of the event loop) is not brought back.
        const QList<directory::DirectoryDlg*> dialogs =
            parent != nullptr ? parent->findChildren<directory::DirectoryDlg*>() : QList<directory::DirectoryDlg*>();
        const auto open = std::find_if(dialogs.begin(), dialogs.end(), [](QWidget* d) { return d->isVisible(); });
        if (open != dialogs.end()) {
            (*open)->showNormal();
            (*open)->raise();
            (*open)->activateWindow();
            break;
        }
        directory::DirectoryWiring parts{*wiring.directory,
                                         *wiring.favicons,
                                         wiring.playStation,
                                         wiring.folder.file(favorites::kFavoritesFileName),
                                         wiring.folder.file(overtime::kOverTimeFileName),
                                         wiring.folder.filePath(directory::kDirectorySizeFileName)};
        (new directory::DirectoryDlg(services, std::move(parts), parent))->createModeless();
        break;
    }
    case resources::IDD_ABOUTBOX:
        (new CAboutDlg(services, parent))->createModeless();
        break;
    case resources::IDD_UPDATE:
        (new UpdateDlg(services, parent))->createModeless();
        break;
    case resources::IDD_ADDTOFAVORITE:
        (new favorites::AddToFavoriteDlg(services, wiring.currentAddress, parent,
                                         wiring.folder.file(favorites::kFavoritesFileName), wiring.currentName))
            ->createModeless();
        break;
    case resources::IDD_FAVORITEEDIT:
        (new favorites::FavoriteEditDlg(services, parent, wiring.folder.file(favorites::kFavoritesFileName)))
            ->createModeless();
        break;
    case resources::IDD_PLAYLIST:
        (new overtime::PlayListDlg(services, parent, wiring.folder.file(overtime::kOverTimeFileName)))
            ->createModeless();
        break;
    case resources::IDD_SETTING:
        (new settings::SettingDlg(services, parent, wiring.folder.file(settings::kConfigFileName)))->createModeless();
        break;
    default:
        break;
    }
}

COrvoRadio2App::COrvoRadio2App(AppOptions options, document::DataFolder folder, desktop::SingleInstance* instance)
    : m_options(std::move(options)), m_folder(std::move(folder)), m_instance(instance)
{
}

int COrvoRadio2App::run(StartupPlayback& startup)
{
    if (const auto& error = startup.folderError()) {
        qCritical("%s", qUtf8Printable(*error));
        return 1;
    }

    // The main window hides to the tray; the program ends only through Exit or the close box.
    QApplication::setQuitOnLastWindowClosed(false);
    // Where the keyboard's focus is must show, on the theme's pictures too.
    QApplication::setStyle(new platform::VisibleFocusStyle);

    const platform::SystemLocale& locale = startup.locale();

    // Qt's own button texts (Yes/No) in Chinese on a Chinese system.
    QTranslator qtTranslator;
    if (locale.id() == resources::kLocaleZhCn || locale.id() == resources::kLocaleZhTw) {
        const QString name = locale.id() == resources::kLocaleZhCn ? u"zh_CN"_s : u"zh_TW"_s;
        if (qtTranslator.load(u"qtbase_"_s + name, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(&qtTranslator);
        }
    }

    platform::QtMessageBoxes messages;
    platform::DesktopShellOpener shell;
    // Dialogs paint over their pictures while the settings file says so.
    settings::ConfigTheme theme(m_folder.file(settings::kConfigFileName));
    platform::Services services{messages, locale, shell, &theme};

    // Web Presets: the community directory, or the one server the command line names.
    directory::ClientOptions directoryOptions;
    if (!m_options.directoryServer.isEmpty()) {
        directoryOptions.servers = {QUrl(m_options.directoryServer)};
    }
    directoryOptions.userAgent = QString::fromLatin1(resources::build::kUserAgent);
    directory::DirectoryClient directoryClient(directoryOptions);
    directory::FaviconCache favicons(directoryClient, m_folder.faviconFolder());
    // The icons of the stations Web Presets played: what the desktop's media controls show.
    directory::StationIcons stationIcons(favicons);

    player::VlcPlayer& player = startup.player();
    recording::Recorder recorder;
    playback::StationKeeper keeper(
        player, playback::KeeperParts{{}, {}, &recorder, m_folder.file(overtime::kOverTimeFileName)});
    // What start-up plays (the command line's address included) is the current station.
    keeper.adoptStarted(startup.startedStation());
    auto hotkeys = platform::createGlobalHotkeys();
    platform::SystemTrayIcon tray(QString::fromLatin1(kTrayTip));

    std::unique_ptr<COrvoRadio2Dlg> mainWindow;
    // The name Add current Station offers: the one the station was chosen by, else its own.
    CurrentStationName stationName;
    QObject::connect(&keeper, &playback::StationKeeper::stationChosen, &keeper,
                     [&stationName](const playback::ChosenStation& station, playback::Why) {
                         stationName.chosen({station.name, station.address, station.stationUuid});
                     });
    MainWindowWiring parts{
        services,
        m_folder,
        player,
        keeper,
        recorder,
        *hotkeys,
        tray,
        m_options.startupStream,
        [this, &services, &keeper, &directoryClient, &favicons, &stationIcons, &stationName, &player](int templateId,
                                                                                                      QWidget* parent) {
            const ModelessWiring wiring{m_folder,
                                        [&keeper] { return keeper.current().address; },
                                        [&keeper, &stationIcons](const directory::DirectoryStation& station) {
                                            stationIcons.remember(station);
                                            keeper.play({station.station.address, station.station.name,
                                                         directory::StationIcons::uuidText(station.uuid)},
                                                        playback::Why::Directory);
                                        },
                                        &directoryClient,
                                        &favicons,
                                        [&keeper, &stationName, &player] {
                                            return stationName.nameOf(keeper.current().address, player.url(),
                                                                      player.stationName());
                                        }};
            openModelessDialog(templateId, services, parent, wiring);
        },
        [&services](QWidget* owner) -> std::optional<QString> {
            OpenUrlDlg dialog(services, owner);
            if (dialog.DoModal() != platform::IDOK) {
                return std::nullopt;
            }
            return dialog.url();
        },
        [&services](QWidget* owner) {
            CAboutDlg dialog(services, owner);
            dialog.DoModal();
        },
    };
    parts.soundControls = &player;
    mainWindow = std::make_unique<COrvoRadio2Dlg>(std::move(parts));
    // What Open Last Url starts from: the station that plays (once it plays) and the volume the
    // user sets, saved a moment after they change, off the window's thread.
    playback::LastStationFile lastStation(m_folder.filePath(playback::kLastStationFileName));
    QObject::connect(&keeper, &playback::StationKeeper::playingChanged, mainWindow.get(),
                     [&lastStation, window = mainWindow.get()](bool playing) {
                         if (playing) {
                             lastStation.setStation(window->nowPlaying().station());
                         }
                     });
    QObject::connect(&player, &player::Player::audioChanged, &lastStation,
                     [&lastStation](bool, int volume) { lastStation.setVolume(volume); });
    QObject::connect(mainWindow.get(), &QDialog::finished, qApp, &QCoreApplication::quit);
    mainWindow->start();
    // Song notifications, the songs heard, no suspend while it plays, the sleep timer, the alarm.
    auto listening = std::make_unique<ListeningWiring>(*mainWindow, keeper, player, services, m_folder,
                                                       QDBusConnection::sessionBus());
    // A station of the directory is shown by its picture: in the song notifications and the
    // desktop's remote control.
    const auto stationIcon = [&stationIcons](const playback::ChosenStation& station) {
        return stationIcons.iconFile(station.stationUuid);
    };
    listening->notifier().setStationIcons([&keeper, stationIcon] { return stationIcon(keeper.current()); });
    // The desktop's remote control, where there is a session bus; without one the program
    // runs as it always did.
    WindowRemote remote(*mainWindow, keeper, player, stationIcon);
    desktop::MprisService mpris(remote, mprisDescription());
    // Another station: the song of the one before is no longer what plays. The same station
    // again (Open Url cancelled, Simply mode) keeps it.
    QObject::connect(&keeper, &playback::StationKeeper::stationChosen, &mpris,
                     [&mpris](const playback::ChosenStation&, playback::Why why) {
                         if (why != playback::Why::Current) {
                             mpris.stationChosen();
                         }
                     });
    QObject::connect(&player, &player::Player::urlChanged, &mpris, [&mpris] { mpris.refresh(); });
    QObject::connect(&keeper, &playback::StationKeeper::statusChanged, &mpris, [&mpris] { mpris.refresh(); });
    // A stop the user asked for is told as Stopped from the moment it holds.
    QObject::connect(&keeper, &playback::StationKeeper::playingChanged, &mpris, [&mpris] { mpris.refresh(); });
    QObject::connect(&player, &player::Player::audioChanged, &mpris, [&mpris] { mpris.refresh(); });
    mpris.publish(QDBusConnection::sessionBus());

    // A station of the lists that stops answering is looked up in the directory by its identity.
    StationHealing healing(directoryClient, locale.language(), m_folder.file(favorites::kFavoritesFileName),
                           m_folder.file(overtime::kOverTimeFileName));
    healKeeperStation(healing, keeper);
    QObject::connect(&healing, &StationHealing::status, listening.get(), [&listening](const QString& line) {
        qInfo("orvoradio2: %s", qUtf8Printable(line));
        listening->announce(line);
    });

    // A recording that the last copy could not end (kill -9, a power cut) left its song under
    // way hidden: it becomes a piece again, off the window's thread (it may copy a song).
    std::thread recovery([configFile = m_folder.file(settings::kConfigFileName),
                          unconfigured = m_folder.recordingFolder(), began = QDateTime::currentDateTime()] {
        recording::recoverOrphanedPieces(
            recording::recordingFolder(settings::readRecordingFolder(configFile), unconfigured), began);
    });

    // Later starts for this data folder: their address plays here as the current address,
    // and the window comes to the front.
    if (m_instance != nullptr) {
        QObject::connect(
            m_instance, &desktop::SingleInstance::requested, mainWindow.get(),
            [&keeper, window = mainWindow.get()](const QString& address) { takeHandOver(address, keeper, *window); });
        if (!m_instance->listen()) {
            qWarning("Later starts cannot reach this one: %s", qUtf8Printable(m_instance->socketPath()));
        }
    }

    // A logout or shutdown ends the program as File › Exit does: the song being recorded is
    // kept, the files are closed.
    const desktop::QuitOnSignal quitOnSignal;
    FreedMemoryReturn freedMemory;
    freedMemory.start();
    const int result = QApplication::exec();
    recovery.join();
    listening.reset();
    mainWindow.reset();
    return result;
}

} // namespace orvo::app
