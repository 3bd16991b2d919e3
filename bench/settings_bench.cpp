// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Every settings read parses Config.xml afresh (a themed dialog does it for each colour
// request), and the favorites menu reads the whole Favorites.xml each time it opens: these are
// the costs measured here.
#include "document/markup.h"
#include "settings/config_file.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using namespace orvo::settings;
using orvo::document::Markup;

namespace {

constexpr int kFavoriteCount = 10000;

class Files final {
public:
    Files()
    {
        if (!m_dir.isValid()) {
            std::abort();
        }
        m_config = m_dir.filePath(u"Config.xml"_s);
        QFile::copy(QStringLiteral(ORVO_DEFAULTS_DIR "/Config.xml"), m_config);

        m_favorites = m_dir.filePath(u"Favorites.xml"_s);
        QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                          "<OrvoRadio version=\"Orvo Radio Favorites 2.0\">\r\n";
        for (int i = 0; i < kFavoriteCount; ++i) {
            const QByteArray n = QByteArray::number(i);
            text += "<Station title=\"\xE7\x94\xB5\xE5\x8F\xB0 Station " + n + " &amp; Friends\" url=\"\">" +
                    "<Source>http://127.0.0.1:8000/stream/" + n + "?format=mp3&amp;quality=high</Source></Station>\r\n";
        }
        text += "</OrvoRadio>\r\n";
        QFile out(m_favorites);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size()) {
            std::abort();
        }
    }

    const QString& config() const { return m_config; }
    const QString& favorites() const { return m_favorites; }

private:
    QTemporaryDir m_dir;
    QString m_config;
    QString m_favorites;
};

const Files& files()
{
    static const Files instance;
    return instance;
}

void setBytes(benchmark::State& state, const QString& file)
{
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * QFileInfo(file).size());
}

// What the settings dialog does on opening: all eight keys.
void BM_ConfigReadGeneral(benchmark::State& state)
{
    const QString& file = files().config();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readGeneral(file));
    }
    setBytes(state, file);
}
BENCHMARK(BM_ConfigReadGeneral);

// What a themed dialog does for each colour request.
void BM_ConfigAnyOnEnabletheme(benchmark::State& state)
{
    const QString& file = files().config();
    for (auto _ : state) {
        benchmark::DoNotOptimize(anyOn(file, ConfigKey::Enabletheme));
    }
    setBytes(state, file);
}
BENCHMARK(BM_ConfigAnyOnEnabletheme);

// Loading and walking every station, as the Favorites menu and the editor do.
void BM_FavoritesLoadAndWalk(benchmark::State& state)
{
    const QString& file = files().favorites();
    for (auto _ : state) {
        Markup doc;
        doc.load(file);
        int stations = 0;
        while (doc.findElem(u"OrvoRadio"_s)) {
            doc.intoElem();
            while (doc.findElem(u"Station"_s)) {
                benchmark::DoNotOptimize(doc.attrib(u"title"_s));
                doc.findChildElem(u"Source"_s);
                benchmark::DoNotOptimize(doc.childData());
                ++stations;
            }
            doc.outOfElem();
        }
        if (stations != kFavoriteCount) {
            state.SkipWithError("the walk missed stations");
            break;
        }
    }
    setBytes(state, file);
}
BENCHMARK(BM_FavoritesLoadAndWalk)->Unit(benchmark::kMillisecond);

// The General walk over the big file finds no group: this is the cost of loading alone.
void BM_FavoritesGeneralWalk(benchmark::State& state)
{
    const QString& file = files().favorites();
    for (auto _ : state) {
        benchmark::DoNotOptimize(readGeneral(file));
    }
    setBytes(state, file);
}
BENCHMARK(BM_FavoritesGeneralWalk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
