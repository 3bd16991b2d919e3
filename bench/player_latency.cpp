// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Driver for bench/latency.py: hands the player one address and prints how long it took
// until audio flowed (libVLC's cache full, play state 3), then optionally keeps playing so
// that memory and CPU can be read from outside.
//
//   bench_player_latency URL [--caching MS] [--audio null|wav:FILE|""] [--seconds N]
#include "player/vlc_player.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

// Plays one address inside a Qt event loop and reports on stdout in lines of a keyword and its
// value. The player's statusChanged signal drives the run: the first playing state prints the
// delay and ends the loop, at once or after --seconds. A second timer ends it if that state never
// comes. The exit code is 0 after audio, 1 on timeout and 2 for bad arguments.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addPositionalArgument(u"url"_s, u"stream address"_s);
    const QCommandLineOption caching(u"caching"_s, u"network caching in ms"_s, u"ms"_s,
                                     QString::number(orvo::player::kDefaultNetworkCachingMs));
    const QCommandLineOption audio(u"audio"_s, u"audio output: null, wav:FILE or empty"_s, u"output"_s, u"null"_s);
    const QCommandLineOption seconds(u"seconds"_s, u"keep playing this long after the start"_s, u"s"_s, u"0"_s);
    const QCommandLineOption timeout(u"timeout"_s, u"give up after this long without audio"_s, u"s"_s, u"20"_s);
    parser.addOptions({caching, audio, seconds, timeout});
    parser.addHelpOption();
    parser.process(app);
    if (parser.positionalArguments().size() != 1) {
        // Prints the help and ends the process with code 2, so the code below can count on exactly
        // one address.
        parser.showHelp(2);
    }

    orvo::player::VlcPlayerOptions options;
    options.networkCachingMs = parser.value(caching).toInt();
    options.audioOutput = parser.value(audio);
    if (!orvo::player::isValidAudioOutput(options.audioOutput)) {
        std::fprintf(stderr, "bad --audio value\n");
        return 2;
    }
    orvo::player::VlcPlayer player(1033, options);
    // Seconds to milliseconds: 5 becomes 5000. Text that is not a number reads as 0, which means
    // leaving at the first audio.
    const int playMs = parser.value(seconds).toInt() * 1000;

    QElapsedTimer clock;
    bool started = false;
    QObject::connect(&player, &orvo::player::VlcPlayer::statusChanged, &app, [&](int state, const QString& status) {
        // Only the first playing state is timed; a stream that drops out and returns does not
        // print a second delay.
        if (state == orvo::player::kPlaying && !started) {
            started = true;
            std::printf("first_audio_ms %.1f\n", static_cast<double>(clock.nsecsElapsed()) / 1e6);
            // Stdout is buffered in blocks when it goes to a pipe, so without the flush a waiting
            // reader would get the line late.
            std::fflush(stdout);
            if (playMs == 0) {
                QCoreApplication::exit(0);
            } else {
                QTimer::singleShot(playMs, &app, [] { QCoreApplication::exit(0); });
            }
        }
        // Reports each later state other than playing, but lets the run go on to its planned end.
        if (started && state != orvo::player::kPlaying) {
            std::printf("left_playing %d %s\n", state, qPrintable(status));
            std::fflush(stdout);
        }
    });
    // This timer is never cancelled; once audio has started it fires without effect, even when
    // --seconds is longer than --timeout.
    QTimer::singleShot(parser.value(timeout).toInt() * 1000, &app, [&] {
        if (!started) {
            std::printf("no_audio %s\n", qPrintable(player.status()));
            QCoreApplication::exit(1);
        }
    });
    // Started right before the address is handed over, so building the player is not part of the
    // delay.
    clock.start();
    player.setUrl(parser.positionalArguments().constFirst());
    const int code = QCoreApplication::exec();
    std::printf("final_state %d\n", player.playState());
    return code;
}
