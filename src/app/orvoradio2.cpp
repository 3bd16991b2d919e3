// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/orvoradio2.h"

#include "app/aboutdlg.h"
#include "app/desktop_remote.h"
#include "app/openurldlg.h"
#include "app/orvoradio2dlg.h"
#include "app/startup_playback.h"
#include "desktop/mpris_service.h"
#include "desktop/quit_on_signal.h"
#include "desktop/single_instance.h"
#include "directory/directory_client.h"
#include "directory/directory_parse.h"
#include "directory/directorydlg.h"
#include "directory/favicon_cache.h"
#include "document/markup.h"
#include "document/private_files.h"
#include "favorites/addtofavoritedlg.h"
#include "favorites/favoriteeditdlg.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "overtime/playlistdlg.h"
#include "platform/hotkeys.h"
#include "platform/language.h"
#include "platform/qt_message_boxes.h"
#include "platform/shell_opener.h"
#include "platform/tray_icon.h"
#include "player/vlc_player.h"
#include "recording/orphan_pieces.h"
#include "recording/recording_files.h"
#include "resources/build_settings.h"
#include "resources/resource_ids.h"
#include "settings/config_file.h"
#include "settings/config_theme.h"
#include "settings/settingdlg.h"
#include "station_list/address_bound.h"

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
        m_parser.isSet(m_startup) ? m_parser.value(m_startup) : QString::fromUtf8(build::kStartupStream);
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
        if (!station_list::withinAddressBound(address)) {
            options.error = u"An address is longer than %1 bytes."_s.arg(station_list::kMaxAddressBytes);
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
    if (argument.contains(u"://"_s)) {
        return argument;
    }
    const QFileInfo file(QDir(workingFolder), argument);
    // An absolute path names a file even when it is missing: the player then says so.
    if (file.isFile() || (QDir::isAbsolutePath(argument) && !file.exists())) {
        return QUrl::fromLocalFile(file.absoluteFilePath()).toString(QUrl::FullyEncoded);
    }
    return argument;
}

QString dataFolderOf(const AppOptions& options)
{
    return options.dataDir.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
                                     : options.dataDir;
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

std::optional<QString> prepareDataFolder(const QString& folder)
{
    if (std::optional<QString> error = createDataFolder(folder)) {
        return error;
    }
    if (!QDir::setCurrent(folder)) {
        return u"cannot enter %1"_s.arg(folder);
    }
    return std::nullopt;
}

void openModelessDialog(int templateId, platform::Services& services, QWidget* parent, const ModelessWiring& wiring)
{
    switch (templateId) {
    case res::IDD_DIRECTORY: {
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
        directory::DirectoryWiring parts{*wiring.directory,           *wiring.favicons,
                                         wiring.playAddress,          favorites::kFavoritesFileName,
                                         overtime::kOverTimeFileName, directory::kDirectorySizeFileName};
        (new directory::DirectoryDlg(services, std::move(parts), parent))->createModeless();
        break;
    }
    case res::IDD_ABOUTBOX:
        (new CAboutDlg(services, parent))->createModeless();
        break;
    case res::IDD_UPDATE:
        (new UpdateDlg(services, parent))->createModeless();
        break;
    case res::IDD_ADDTOFAVORITE:
        (new favorites::AddToFavoriteDlg(services, wiring.currentAddress, parent))->createModeless();
        break;
    case res::IDD_FAVORITEEDIT:
        (new favorites::FavoriteEditDlg(services, parent))->createModeless();
        break;
    case res::IDD_PLAYLIST:
        (new overtime::PlayListDlg(services, parent))->createModeless();
        break;
    case res::IDD_SETTING:
        (new settings::SettingDlg(services, parent))->createModeless();
        break;
    default:
        break;
    }
}

COrvoRadio2App::COrvoRadio2App(AppOptions options, desktop::SingleInstance* instance)
    : m_options(std::move(options)), m_instance(instance)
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

    platform::SystemLanguage language;
    const int languageId = startup.languageId();

    // Qt's own button texts (Yes/No) in Chinese on a Chinese system.
    QTranslator qtTranslator;
    if (languageId == platform::kLangChinese || languageId == platform::kLangTaiwan) {
        const QString locale = languageId == platform::kLangChinese ? u"zh_CN"_s : u"zh_TW"_s;
        if (qtTranslator.load(u"qtbase_"_s + locale, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            QCoreApplication::installTranslator(&qtTranslator);
        }
    }

    platform::QtMessageBoxes messages;
    platform::DesktopShellOpener shell;
    // Dialogs paint over their pictures while the settings file says so.
    settings::ConfigTheme theme;
    platform::Services services{messages, language, shell, &theme};

    // Web Presets: the community directory, or the one server the command line names.
    directory::ClientOptions directoryOptions;
    if (!m_options.directoryServer.isEmpty()) {
        directoryOptions.servers = {QUrl(m_options.directoryServer)};
    }
    directoryOptions.userAgent = u"OrvoRadio2/%1"_s.arg(QCoreApplication::applicationVersion());
    directory::DirectoryClient directoryClient(directoryOptions);
    directory::FaviconCache favicons(directoryClient,
                                     QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + u"/favicons"_s);

    player::VlcPlayer& player = startup.player();
    auto hotkeys = platform::createGlobalHotkeys();
    platform::SystemTrayIcon tray(QString::fromLatin1(kTrayTip));

    std::unique_ptr<COrvoRadio2Dlg> mainWindow;
    MainWindowWiring parts{
        services,
        player,
        *hotkeys,
        tray,
        m_options.startupStream,
        [&services, &mainWindow, &directoryClient, &favicons](int templateId, QWidget* parent) {
            const ModelessWiring wiring{[&mainWindow] { return mainWindow->currentAddress(); },
                                        [&mainWindow](const QString& address) { mainWindow->playAddress(address); },
                                        &directoryClient, &favicons};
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
    parts.startedAddress = startup.startedAddress();
    mainWindow = std::make_unique<COrvoRadio2Dlg>(std::move(parts));
    QObject::connect(mainWindow.get(), &QDialog::finished, qApp, &QCoreApplication::quit);
    // The window takes the address start-up plays (the command line's one included) as its
    // current address.
    mainWindow->start();
    // The desktop's remote control, where there is a session bus; without one the program
    // runs as it always did.
    WindowRemote remote(*mainWindow, player);
    desktop::MprisService mpris(remote, mprisDescription());
    QObject::connect(&player, &player::Player::urlChanged, &mpris, [&mpris] { mpris.refresh(); });
    QObject::connect(&player, &player::Player::statusChanged, &mpris, [&mpris] { mpris.refresh(); });
    QObject::connect(&player, &player::Player::audioChanged, &mpris, [&mpris] { mpris.refresh(); });
    mpris.publish(QDBusConnection::sessionBus());

    // A recording that the last copy could not end (kill -9, a power cut) left its song under
    // way hidden: it becomes a piece again, off the window's thread (it may copy a song).
    std::thread recovery([configFile = QDir(dataFolderOf(m_options)).filePath(settings::kConfigFileName),
                          began = QDateTime::currentDateTime()] {
        recording::recoverOrphanedPieces(recording::recordingFolder(settings::readRecordingFolder(configFile)), began);
    });

    // Later starts for this data folder: their address plays here as the current address,
    // and the window comes to the front.
    if (m_instance != nullptr) {
        QObject::connect(m_instance, &desktop::SingleInstance::requested, mainWindow.get(),
                         [window = mainWindow.get()](const QString& address) {
                             if (!address.isEmpty()) {
                                 window->playAddress(address);
                             }
                             window->onMenuCommand(res::ID_TRAY_SHOWWINDOW);
                         });
        if (!m_instance->listen()) {
            qWarning("Later starts cannot reach this one: %s", qUtf8Printable(m_instance->socketPath()));
        }
    }

    // A logout or shutdown ends the program as File › Exit does: the song being recorded is
    // kept, the files are closed.
    const desktop::QuitOnSignal quitOnSignal;
    const int result = QApplication::exec();
    recovery.join();
    mainWindow.reset();
    return result;
}

} // namespace orvo::app
