// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// A repaint of a themed dialog asks for the colours of every control. The theme looks at
// Config.xml's stamp at each request and parses the file only when it changed: measured here
// against a request that parses the file every time.
#include "settings/config_theme.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>

using namespace Qt::Literals::StringLiterals;
using orvo::platform::CtlColor;
using orvo::settings::ConfigTheme;

namespace {

constexpr int kSettingsDialog = 131;

class ConfigFile final {
public:
    ConfigFile()
    {
        if (!m_dir.isValid() || !QFile::copy(QStringLiteral(ORVO_DEFAULTS_DIR "/Config.xml"), path())) {
            std::abort();
        }
        // An old file, as Config.xml is between two saves.
        QFile file(path());
        if (!file.open(QIODevice::ReadWrite) ||
            !file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime)) {
            std::abort();
        }
    }
    QString path() const { return m_dir.filePath(u"Config.xml"_s); }

private:
    QTemporaryDir m_dir;
};

// One colour request per iteration, the file unchanged: a stat of the file, no parse.
void BM_ColourRequestUnchangedFile(benchmark::State& state)
{
    const ConfigFile config;
    ConfigTheme theme(config.path());
    theme.answer(kSettingsDialog, CtlColor::Dialog);
    const int parsesBefore = theme.parseCount();
    for (auto _ : state) {
        benchmark::DoNotOptimize(theme.answer(kSettingsDialog, CtlColor::Dialog));
    }
    state.counters["parses"] = theme.parseCount() - parsesBefore;
}
BENCHMARK(BM_ColourRequestUnchangedFile);

// The same request made to read the file each time, as without the stamp check.
void BM_ColourRequestForcedReparse(benchmark::State& state)
{
    const ConfigFile config;
    ConfigTheme theme(config.path());
    theme.answer(kSettingsDialog, CtlColor::Dialog);
    const int parsesBefore = theme.parseCount();
    for (auto _ : state) {
        theme.forget();
        benchmark::DoNotOptimize(theme.answer(kSettingsDialog, CtlColor::Dialog));
    }
    state.counters["parses"] = theme.parseCount() - parsesBefore;
}
BENCHMARK(BM_ColourRequestForcedReparse);

// What a dialog's paint asks first: whether the colours must be applied again.
void BM_GenerationCheckUnchangedFile(benchmark::State& state)
{
    const ConfigFile config;
    ConfigTheme theme(config.path());
    theme.generation();
    for (auto _ : state) {
        benchmark::DoNotOptimize(theme.generation());
    }
}
BENCHMARK(BM_GenerationCheckUnchangedFile);

} // namespace
