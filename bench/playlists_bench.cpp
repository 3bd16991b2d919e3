// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Download of a 10,000-station extended M3U (names in Chinese and Latin, every other station
// with a directory identity) into the favorites editor: read, merged against the rows, added as
// rows of the list and told. Measured on an editor that is empty and on one that holds 10,000
// other stations already; and the list's reading alone.
#include "favorites/favoriteeditdlg.h"
#include "favorites/favorites_file.h"
#include "platform/list_view.h"
#include "playlists/playlist_read.h"
#include "support/fake_services.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kStations = 10000;

QByteArray m3u(int count, const char* host)
{
    QByteArray text = "#EXTM3U\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        if (i % 2 == 0) {
            text += "#RADIOBROWSERUUID:00000000-0000-4000-8000-" + QByteArray::number(100000000000 + i) + '\n';
        }
        text += "#EXTINF:-1,\xE7\x94\xB5\xE5\x8F\xB0 Station " + n + " & Friends\nhttp://" + host + ":8000/stream/" +
                n + "?format=mp3&quality=high\n";
    }
    return text;
}

// An open favorites editor over fakes, on a file of `stored` stations.
class Editor final {
public:
    explicit Editor(int stored)
    {
        if (stored > 0) {
            const orvo::playlists::ReadList read = orvo::playlists::readPlaylist(m3u(stored, "10.0.0.1"));
            orvo::favorites::ReplaceFavorites([](const QString&) {}, read.stations, m_file);
        }
        m_dialog = std::make_unique<orvo::favorites::FavoriteEditDlg>(m_services.services(), nullptr, m_file);
        m_dialog->create();
    }
    orvo::favorites::FavoriteEditDlg& dialog() { return *m_dialog; }

private:
    QTemporaryDir m_dir;
    QString m_file = m_dir.filePath(u"Favorites.xml"_s);
    orvo::test::FakeServices m_services;
    std::unique_ptr<orvo::favorites::FavoriteEditDlg> m_dialog;
};

void downloadIntoEditor(benchmark::State& state)
{
    const QByteArray list = m3u(kStations, "127.0.0.1");
    const auto stored = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto editor = std::make_unique<Editor>(stored);
        state.ResumeTiming();
        editor->dialog().receiveList(list, {});
        state.PauseTiming();
        if (editor->dialog().list()->itemCount() != stored + kStations) {
            state.SkipWithError("not every station was added");
        }
        editor.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(downloadIntoEditor)->Arg(0)->Arg(kStations)->Unit(benchmark::kMillisecond)->Iterations(10);

void readList(benchmark::State& state)
{
    const QByteArray list = m3u(kStations, "127.0.0.1");
    for (auto _ : state) {
        benchmark::DoNotOptimize(orvo::playlists::readPlaylist(list));
    }
}
BENCHMARK(readList)->Unit(benchmark::kMillisecond);

} // namespace
