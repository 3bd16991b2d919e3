// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The program keeps a station going through a hundred outages: the station is ended while it
// plays and started again after a while, over and over, and each time the program must find
// it again by itself. Reports the recoveries and the longest and mean delay from the station's
// return to the request that plays again. Long (some fifteen minutes): label `soak`, run it
// with `ctest -L soak --output-on-failure`.
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"

#include <QDateTime>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::holds;
using orvo::e2e::kTwoPeriodsMs;
using orvo::e2e::StationLogEntry;
using orvo::e2e::waitUntil;

namespace {

constexpr int kCycles = 100;
// A connection that stays open this long plays: libVLC's own quick reconnect, which the
// program then ends, does not count.
constexpr int kPlayingHoldMs = 1500;
// How long the station plays before it is ended and how long it stays away, varied from
// cycle to cycle (deterministic, so that a failing run can be repeated).
constexpr int kPlayMinMs = 500;
constexpr int kPlaySpreadMs = 2000;
constexpr int kAwaySpreadMs = 3000;

class StationSoak : public orvo::e2e::AppFixture {
protected:
    // The connection that plays `path`, requested after log line `since`, once it has held.
    // Connection ids start again with every start of the station: only lines from `since` on
    // are looked at.
    std::optional<StationLogEntry> playingSince(qsizetype since, const QString& path) const
    {
        const QList<StationLogEntry> log = m_station->log();
        std::optional<qsizetype> at;
        for (qsizetype i = since; i < log.size(); ++i) {
            if (log[i].event == "request"_L1 && log[i].path == path && log[i].icy) {
                at = i;
            }
        }
        if (!at) {
            return std::nullopt;
        }
        const StationLogEntry request = log[*at];
        const auto open = [&] {
            const QList<StationLogEntry> now = m_station->log();
            for (qsizetype i = *at + 1; i < now.size(); ++i) {
                if (now[i].event == "closed"_L1 && now[i].id == request.id) {
                    return false;
                }
            }
            return true;
        };
        return holds(open, kPlayingHoldMs) ? std::optional(request) : std::nullopt;
    }
};

} // namespace

TEST_F(StationSoak, RecoversFromEveryOutageOfTheStation)
{
    const QString path = u"/stream.mp3"_s;
    launch({m_station->url(path)});
    ASSERT_NE(waitForMainWindow(), 0u) << context();
    ASSERT_TRUE(waitUntil([&] { return playingSince(0, path).has_value(); }, kTwoPeriodsMs)) << context();

    int recoveries = 0;
    double worst = 0;
    double total = 0;
    for (int cycle = 0; cycle < kCycles; ++cycle) {
        QThread::msleep(kPlayMinMs + (cycle * 373) % kPlaySpreadMs);
        m_station->stop();
        QThread::msleep((cycle * 211) % kAwaySpreadMs);
        ASSERT_TRUE(m_station->restart()) << m_station->errorString().toStdString();
        const double back = static_cast<double>(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
        const qsizetype since = logSize();

        std::optional<StationLogEntry> playing;
        waitUntil(
            [&] {
                playing = playingSince(since, path);
                return playing.has_value();
            },
            kTwoPeriodsMs);
        if (!playing) {
            ADD_FAILURE() << "cycle " << cycle << ": not playing again" << context();
            continue;
        }
        const double delay = std::max(0.0, playing->time - back);
        ++recoveries;
        worst = std::max(worst, delay);
        total += delay;
        ASSERT_TRUE(m_app->isRunning()) << context();
    }

    const double mean = recoveries > 0 ? total / recoveries : 0;
    std::printf("soak: %d of %d outages recovered; delay from the station's return to playing: worst %.1f s, "
                "mean %.1f s\n",
                recoveries, kCycles, worst, mean);
    RecordProperty("recoveries", recoveries);
    RecordProperty("worst_delay_ms", static_cast<int>(worst * 1000));
    RecordProperty("mean_delay_ms", static_cast<int>(mean * 1000));
    EXPECT_EQ(recoveries, kCycles);
}
