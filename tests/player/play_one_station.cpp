// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Plays one address with the real player for a while, its decoded audio written to a file, and
// says at the end whether it reached Playing and with what status:
//
//   play_one_station ADDRESS WAV_FILE MILLISECONDS
//
// A WAV_FILE of "-" plays to the system's sound output instead (a paced output: a PulseAudio
// sink whose monitor a test records).
//
// The table of station kinds runs one of these per row. The player's start limits read the
// processor time and memory of its whole process, so players side by side in one process
// would count each other's work and end each other's starts.
#include "player/vlc_player.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    bool validTime = false;
    const int runMs = arguments.size() == 4 ? arguments.at(3).toInt(&validTime) : 0;
    if (!validTime || runMs <= 0) {
        std::fputs("usage: play_one_station ADDRESS WAV_FILE MILLISECONDS\n", stderr);
        return 2;
    }
    constexpr orvo::resources::Language kEnglish = orvo::resources::Language::English;
    orvo::player::VlcPlayerOptions options;
    options.audioOutput = arguments.at(2) == "-"_L1 ? QString() : u"wav:"_s + arguments.at(2);
    orvo::player::VlcPlayer player(kEnglish, options);
    bool played = false;
    QObject::connect(&player, &orvo::player::Player::statusChanged, &app,
                     [&played](int state, const QString&) { played = played || state == orvo::player::kPlaying; });
    player.setUrl(arguments.at(1));
    QTimer::singleShot(runMs, &app, [&] {
        std::printf("played=%d status=%s\n", played ? 1 : 0, player.status().toUtf8().constData());
        std::fflush(stdout);
        app.quit();
    });
    return app.exec();
}
