// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Web Presets with 10,000 results: the rows given to the table's model and the table's first
// paint at the dialog's size, and the memory the results hold. Also one page of the directory's
// answer (100 stations) parsed.
#include "directory/directory_parse.h"
#include "directory/station_table_model.h"

#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPixmap>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <malloc.h>

using namespace Qt::Literals::StringLiterals;

namespace {

// Feeds made-up stations to the table model, to a real table view and to the directory's parser,
// and times each. stations() is the common source: the two table benchmarks use its list as it is,
// and page() turns it into the JSON that parseStations() reads. setUp() serves just the painting
// benchmark. Building the input stays outside the timed loop for painting and parsing, whereas the
// memory benchmark builds it inside, as its result is a counter of heap bytes.
constexpr int kResults = 10000;

// Stations with texts as long as the directory's usually are.
QList<orvo::directory::DirectoryStation> stations(int count)
{
    QList<orvo::directory::DirectoryStation> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        orvo::directory::DirectoryStation station;
        const QString n = QString::number(i);
        station.station.name = u"Radio Station Number "_s + n;
        station.station.address = u"https://stream.example-radio.org:8443/live/"_s + n + u"/high.mp3"_s;
        station.uuid = QUuid::createUuid();
        station.favicon = u"https://www.example-radio.org/"_s + n + u"/favicon.png"_s;
        station.tags = u"pop,rock,classic hits,80s,90s,"_s + n;
        station.country = u"United Kingdom"_s;
        station.countryCode = u"GB"_s;
        station.language = u"english"_s;
        station.codec = u"MP3"_s;
        station.bitrate = 128;
        // The multipliers scatter the values so the rows don't arrive already sorted: station 13
        // gets 102947 % 100000 = 2947 votes, fewer than station 1 with 7919. No two of the 10,000
        // stations share a vote count.
        station.votes = (i * 7919) % 100000;
        // The product must fit an int. Station 9999 gives 1,047,185,271, about half the limit; a
        // list of more than 20,506 stations would overflow here.
        station.clicks = (i * 104729) % 50000;
        list.append(std::move(station));
    }
    return list;
}

// Writes the stations under the JSON keys of a directory answer, in compact form without line
// breaks. Both address keys carry the same text.
QByteArray page(int count)
{
    QJsonArray array;
    for (const auto& station : stations(count)) {
        array.append(QJsonObject{{u"stationuuid"_s, station.uuid.toString(QUuid::WithoutBraces)},
                                 {u"name"_s, station.station.name},
                                 {u"url"_s, station.station.address},
                                 {u"url_resolved"_s, station.station.address},
                                 {u"homepage"_s, u"https://www.example-radio.org/"_s},
                                 {u"favicon"_s, station.favicon},
                                 {u"tags"_s, station.tags},
                                 {u"country"_s, station.country},
                                 {u"countrycode"_s, station.countryCode},
                                 {u"language"_s, station.language},
                                 {u"codec"_s, station.codec},
                                 {u"bitrate"_s, station.bitrate},
                                 {u"votes"_s, station.votes},
                                 {u"clickcount"_s, station.clicks},
                                 {u"lastcheckok"_s, 1}});
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// The table as the dialog sets it up, at the dialog's first size.
void setUp(QTableView& view, orvo::directory::StationTableModel& model)
{
    // The model comes first because the header has no columns before it, and the Tags column must
    // exist when its resize mode is set below.
    view.setModel(&model);
    view.setSortingEnabled(true);
    // With sorting already enabled, moving the indicator also sorts the model, so the rows given
    // later meet a view ordered by votes, highest first.
    view.horizontalHeader()->setSortIndicator(orvo::directory::StationTableModel::Votes, Qt::DescendingOrder);
    view.horizontalHeader()->setSectionResizeMode(orvo::directory::StationTableModel::Tags, QHeaderView::Stretch);
    view.verticalHeader()->hide();
    // Row height follows the font, so the number of rows painted does too: a font 14 pixels high
    // gives rows of 20, and at most 14 of them fit in the 280 pixels set below.
    view.verticalHeader()->setDefaultSectionSize(view.fontMetrics().height() + 6);
    view.resize(580, 280);
}

void BM_TenThousandResultsShown(benchmark::State& state)
{
    const QList<orvo::directory::DirectoryStation> results = stations(kResults);
    // Declared before the view so that it is destroyed after it; the view keeps only a pointer to
    // its model.
    orvo::directory::StationTableModel model;
    QTableView view;
    setUp(view, model);
    for (auto _ : state) {
        model.setStations(results);
        // Renders the widget into a pixmap without showing a window. This also makes the view
        // finish its pending layout, so that work falls within the measured time.
        const QPixmap painted = view.grab();
        benchmark::DoNotOptimize(painted);
        state.PauseTiming();
        // Each pass has to start from an empty table, and emptying it is kept off the clock.
        model.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_TenThousandResultsShown)->Unit(benchmark::kMillisecond);

// Heap in use (malloc's own count) for 10,000 results in the model, beyond the empty model.
void BM_TenThousandResultsMemory(benchmark::State& state)
{
    for (auto _ : state) {
        orvo::directory::StationTableModel model;
        // Hands free heap pages back to the system before the first count is taken.
        malloc_trim(0);
        const std::size_t before = mallinfo2().uordblks;
        // The temporary list is gone by the end of this statement, so the second count sees what
        // the model still holds and not the list it was filled from.
        model.setStations(stations(kResults));
        const std::size_t after = mallinfo2().uordblks;
        // Each pass overwrites the counter, so the figure reported is that of the last one.
        state.counters["MB"] = static_cast<double>(after - before) / (1024.0 * 1024.0);
        benchmark::DoNotOptimize(model.rowCount());
    }
}
BENCHMARK(BM_TenThousandResultsMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ParseOnePage(benchmark::State& state)
{
    const QByteArray body = page(orvo::directory::kPageSize);
    for (auto _ : state) {
        benchmark::DoNotOptimize(orvo::directory::parseStations(body));
    }
    // Passes times page size, from which the library works out bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * body.size());
}
BENCHMARK(BM_ParseOnePage)->Unit(benchmark::kMicrosecond);

} // namespace
