// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The songs heard at their bound: 50,000 songs searched as the user types (each keystroke's
// search and the table model's reset, with the table's paint of the rows in view), and what
// logging a title costs the window thread (handing the song to the log's thread), with the
// log's own insert beside it for comparison.
#include "listening/song_log.h"
#include "listening/song_log_store.h"
#include "listening/song_table_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace Qt::Literals::StringLiterals;
using orvo::listening::SongRecord;

namespace {

constexpr int kSongs = orvo::listening::kMaxSongs;

// Songs with titles and stations as long as real ones, a few hundred artists over many
// stations, Chinese among them.
QList<SongRecord> songRecords()
{
    static const QStringList artists{u"Miles Davis"_s, u"周杰伦"_s, u"The Beatles"_s, u"Ella Fitzgerald"_s,
                                     u"Daft Punk"_s,   u"王菲"_s,   u"Radiohead"_s,   u"Nina Simone"_s,
                                     u"Björk"_s,       u"邓丽君"_s, u"Coltrane"_s,    u"Fleetwood Mac"_s};
    QList<SongRecord> list;
    list.reserve(kSongs);
    const QDateTime start = QDateTime::currentDateTime().addDays(-200);
    for (int i = 0; i < kSongs; ++i) {
        const QString artist = artists.at(i % artists.size()) + u' ' + QString::number(i % 331);
        list.append({kSongs - i, start.addSecs(qint64{kSongs - i} * 210),
                     artist + u" - Song title number "_s + QString::number(i) + u" (Radio Edit)"_s,
                     u"Station "_s + QString::number(i % 97) + u" FM"_s,
                     u"http://127.0.0.1:8000/station"_s + QString::number(i % 97) + u".mp3"_s, i % 50 == 0});
    }
    return list;
}

orvo::listening::SongList songs()
{
    orvo::listening::SongList list;
    list.reset(songRecords());
    return list;
}

// One keystroke of typing "miles davis 12": the search of the prefix typed so far, the model's
// reset, and the table's paint.
void BM_SearchAsYouType(benchmark::State& state)
{
    orvo::listening::SongTableModel model(orvo::resources::Language::English);
    model.reset(songs());
    QTableView view;
    view.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view.setModel(&model);
    view.resize(640, 360);
    view.show();
    const QString typed = u"miles davis 12"_s;
    int keystroke = 0;
    for (auto _ : state) {
        keystroke = keystroke % static_cast<int>(typed.size()) + 1;
        model.search(typed.left(keystroke), false);
        view.viewport()->repaint();
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.counters["songs"] = kSongs;
}
BENCHMARK(BM_SearchAsYouType)->Unit(benchmark::kMillisecond);

// One letter that nearly every song holds (all 50,000 rows shown), and a word that none holds
// (every song read to its end): the two ends of a keystroke's cost.
void BM_SearchKeystrokeExtremes(benchmark::State& state)
{
    orvo::listening::SongTableModel model(orvo::resources::Language::English);
    model.reset(songs());
    const QString query = state.range(0) == 0 ? u"o"_s : u"zzqx"_s;
    for (auto _ : state) {
        model.search(query, false);
        benchmark::DoNotOptimize(model.rowCount());
    }
    state.SetLabel(state.range(0) == 0 ? "every song matches" : "no song matches");
}
BENCHMARK(BM_SearchKeystrokeExtremes)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The window thread's part of opening the window on a full log: the songs, read and folded for
// the search on the log's thread, go into the table's model.
void BM_OpenWindowOnAFullLog(benchmark::State& state)
{
    const orvo::listening::SongList all = songs();
    for (auto _ : state) {
        orvo::listening::SongTableModel model(orvo::resources::Language::English);
        model.reset(all);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_OpenWindowOnAFullLog)->Unit(benchmark::kMillisecond);

// The log thread's part: 50,000 songs folded for the search.
void BM_PrepareFullLogOnLogThread(benchmark::State& state)
{
    const QList<SongRecord> all = songRecords();
    for (auto _ : state) {
        orvo::listening::SongList list;
        list.reset(all);
        benchmark::DoNotOptimize(list.size());
    }
}
BENCHMARK(BM_PrepareFullLogOnLogThread)->Unit(benchmark::kMillisecond);

// What the window thread spends when a title is logged, into a log that is full.
void BM_LogTitleWindowThread(benchmark::State& state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"SongsHeard.sqlite"_s);
    {
        orvo::listening::SongLogStore store;
        store.open(path);
        for (const SongRecord& song : songRecords()) {
            store.add(song);
        }
    }
    orvo::listening::SongLog log(path);
    QSignalSpy added(&log, &orvo::listening::SongLog::added);
    const SongRecord song{0,
                          QDateTime::currentDateTime(),
                          u"Miles Davis - So What"_s,
                          u"Jazz FM"_s,
                          u"http://127.0.0.1:8000/jazz.mp3"_s,
                          false};
    qint64 handed = 0;
    for (auto _ : state) {
        log.add(song);
        ++handed;
        state.PauseTiming();
        // The next title comes minutes later: the log's thread is done by then.
        while (added.size() < handed) {
            added.wait(1000);
        }
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LogTitleWindowThread)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The insert itself on the log's thread (with the oldest songs let go), for comparison.
void BM_LogInsertLogThread(benchmark::State& state)
{
    QTemporaryDir dir;
    orvo::listening::SongLogStore store;
    store.open(dir.filePath(u"SongsHeard.sqlite"_s));
    for (const SongRecord& song : songRecords()) {
        store.add(song);
    }
    const SongRecord song{0,
                          QDateTime::currentDateTime(),
                          u"Miles Davis - So What"_s,
                          u"Jazz FM"_s,
                          u"http://127.0.0.1:8000/jazz.mp3"_s,
                          false};
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.add(song));
    }
}
BENCHMARK(BM_LogInsertLogThread)->Unit(benchmark::kMicrosecond)->Iterations(200);

} // namespace
