// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/orvoradio2.h"
#include "app/startup_playback.h"

#include <QApplication>

#include <cstdio>

namespace {

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    return arguments;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication::setApplicationName(QStringLiteral("OrvoRadio2"));
    QCoreApplication::setApplicationVersion(QStringLiteral("2.1"));

    orvo::app::AppOptions options = orvo::app::parseCommandLine(argumentsOf(argc, argv));
    if (!options.error.isEmpty()) {
        // The help names the program as it was started, which it learns from an application object.
        QCoreApplication core(argc, argv);
        options = orvo::app::parseCommandLine(QCoreApplication::arguments());
        std::fputs(qUtf8Printable(options.error + QLatin1Char('\n')), options.showHelp ? stdout : stderr);
        return options.showHelp ? 0 : 2;
    }
    // Before the toolkit and the window: the stream connects while they are built.
    orvo::app::StartupPlayback startup(options);

    QApplication application(argc, argv);
    orvo::app::COrvoRadio2App app(std::move(options));
    return app.run(startup);
}
