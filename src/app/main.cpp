// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/orvoradio2.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("OrvoRadio2"));
    QApplication::setApplicationVersion(QStringLiteral("2.1"));

    orvo::app::AppOptions options = orvo::app::parseCommandLine(QApplication::arguments());
    if (!options.error.isEmpty()) {
        std::fputs(qUtf8Printable(options.error + QLatin1Char('\n')), options.showHelp ? stdout : stderr);
        return options.showHelp ? 0 : 2;
    }
    orvo::app::COrvoRadio2App app(std::move(options));
    return app.run();
}
