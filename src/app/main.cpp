// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/orvoradio2.h"
#include "app/startup_playback.h"
#include "desktop/application_id.h"
#include "desktop/single_instance.h"
#include "document/file_lock.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "platform/language.h"
#include "resources/build_settings.h"
#include "settings/config_file.h"

#include <QApplication>
#include <QDir>

#include <cstdio>
#include <optional>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// A running copy that is still starting gets this long to take a later start's address.
constexpr int kHandOverTimeoutMs = 10000;

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

void print(std::FILE* stream, const QString& text)
{
    std::fputs(qUtf8Printable(text), stream);
}

} // namespace

int main(int argc, char* argv[])
{
#if defined(__GLIBC__)
    // glibc gives each new thread an arena of its own, up to eight per core, and each keeps
    // what was freed in it. The engine's threads come and go with every station; two arenas
    // are plenty for a stream of a few kilobytes a second and keep half a megabyte or so less
    // held over a day.
    mallopt(M_ARENA_MAX, 2);
#endif
    using namespace Qt::Literals::StringLiterals;
    using orvo::desktop::SingleInstance;
    QCoreApplication::setApplicationName(u"OrvoRadio2"_s);
    QCoreApplication::setApplicationVersion(QString::fromLatin1(orvo::resources::build::kVersion));

    // Answered before anything needs a display.
    orvo::app::CommandLine commandLine;
    orvo::app::AppOptions options = commandLine.parse(argumentsOf(argc, argv), QDir::currentPath());
    if (!options.error.isEmpty()) {
        print(stderr, u"orvoradio2: %1\nTry 'orvoradio2 --help'.\n"_s.arg(options.error));
        return 2;
    }
    if (options.showHelp || options.showVersion) {
        // The help names the program as it was started, which it learns from an application object.
        QCoreApplication core(argc, argv);
        print(stdout, options.showHelp ? commandLine.helpText()
                                       : u"orvoradio2 %1\n"_s.arg(QCoreApplication::applicationVersion()));
        return 0;
    }

    // Whether this start found no data folder is decided here, before the lock below makes it.
    const QString folderName = QDir(orvo::app::dataFolderOf(options)).absolutePath();
    options.dataDir = folderName; // the same folder, whichever folder the program is in later
    if (const std::optional<QString> error = orvo::app::createDataFolder(folderName)) {
        print(stderr, u"orvoradio2: %1\n"_s.arg(*error));
        return 1;
    }
    // Old files are read in the legacy code page of the system's language.
    const orvo::document::DataFolder folder = orvo::app::dataFolderAt(folderName, orvo::platform::systemLocale().id());
    SingleInstance instance(folder);
    const SingleInstance::Claim claim = instance.claim();
    if (claim == SingleInstance::Claim::Taken) {
        QCoreApplication core(argc, argv);
        if (instance.handOver(options.url, kHandOverTimeoutMs)) {
            return 0;
        }
        print(stderr, u"orvoradio2: another copy runs for %1 but does not answer\n"_s.arg(folder.path()));
        return 1;
    }
    if (claim == SingleInstance::Claim::Refused) {
        print(stderr, u"orvoradio2: %1\n"_s.arg(instance.problem()));
        return 1;
    }
    if (!instance.problem().isEmpty()) {
        print(stderr, u"orvoradio2: %1\n"_s.arg(instance.problem()));
    }
    if (claim == SingleInstance::Claim::Ours) {
        // Lock files of older versions were readable by everyone, so anyone could hold them.
        for (const QString& file : {orvo::settings::kConfigFileName, orvo::favorites::kFavoritesFileName,
                                    orvo::overtime::kOverTimeFileName}) {
            orvo::document::tightenLockFile(orvo::document::FileLock::lockFileName(folder.filePath(file)));
        }
    }

    // Before the toolkit and the window: the stream connects while they are built.
    orvo::app::StartupPlayback startup(options, folder);

    QApplication application(argc, argv);
    // Wayland shells and MPRIS clients match the window to the desktop file by this name.
    QGuiApplication::setDesktopFileName(QString::fromLatin1(orvo::desktop::kApplicationId));
    orvo::app::COrvoRadio2App app(std::move(options), folder,
                                  claim == SingleInstance::Claim::Ours ? &instance : nullptr);
    return app.run(startup);
}
