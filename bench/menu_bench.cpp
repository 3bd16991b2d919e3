// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Opening a menu of the main window rebuilds the Favorites and History submenus from
// Favorites.xml and Config.xml as they are at that moment. Measured here: an opening with both
// files unchanged since the last one (the usual case: a stamp check each, no parse, the
// submenus left as they are), and an opening right after both files changed.
#include "app/main_menu.h"
#include "app/orvoradio2dlg.h"
#include "playback/station_keeper.h"
#include "recording/recorder.h"
#include "support/data_folder_in.h"
#include "support/fake_hotkeys.h"
#include "support/fake_player.h"
#include "support/fake_services.h"
#include "support/fake_tray.h"

#include <QDateTime>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace {

constexpr int kSessions = 30;

QByteArray favoritesFile(int count)
{
    QByteArray text =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<OrvoRadio version=\"Orvo Radio Favorites 2.0\">\r\n";
    for (int i = 0; i < count; ++i) {
        const QByteArray n = QByteArray::number(i);
        text += "<Station title=\"\xE7\x94\xB5\xE5\x8F\xB0 Station " + n + " &amp; Friends\" url=\"\">" +
                "<Source>http://127.0.0.1:8000/stream/" + n + "?format=mp3&amp;quality=high</Source></Station>\r\n";
    }
    return text + "</OrvoRadio>\r\n";
}

QByteArray configFile(int sessions)
{
    QByteArray text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio>\n<General>\n"
                      "<AutoPlayOnStart>false</AutoPlayOnStart><EnableHotKey>false</EnableHotKey>\n</General>\n";
    for (int i = 0; i < sessions; ++i) {
        text += "<Session title=\"Morning show " + QByteArray::number(i) + "\"/>\n";
    }
    return text + "</OrvoRadio>\n";
}

// A main window over fakes in a folder of its own, with `favorites` stations and 30 History
// entries; the tray menu has been opened once, so its Favorite submenu is rebuilt as well.
class Window final {
public:
    explicit Window(int favorites) : m_favorites(favoritesFile(favorites)), m_config(configFile(kSessions))
    {
        if (!m_dir.isValid()) {
            std::abort();
        }
        write(true);
        m_window = std::make_unique<orvo::app::COrvoRadio2Dlg>(orvo::app::MainWindowWiring{
            m_fakes.services(),
            orvo::test::dataFolderIn(m_dir.path()),
            m_player,
            m_keeper,
            m_recorder,
            m_hotkeys,
            m_tray,
            u"http://127.0.0.1:1/startup.mp3"_s,
            [](int, QWidget*) {},
            [](QWidget*) { return std::optional<QString>(); },
            [](QWidget*) {},
        });
        m_window->start();
        emit m_tray.rightButtonDown(QPoint(0, 0));
        m_window->trayPopup()->hide();
    }

    // Rewrites both files; `old` dates them an hour back, as files are between two saves.
    void write(bool old)
    {
        for (const auto& [name, content] :
             {std::pair{u"Favorites.xml"_s, &m_favorites}, {u"Config.xml"_s, &m_config}}) {
            QFile file(m_dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(*content) != content->size() ||
                !file.flush() ||
                (old &&
                 !file.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime))) {
                std::abort();
            }
        }
    }

    // What the menu bar does when the user opens the Favorites menu.
    void openFavoritesMenu() { emit orvo::app::popupAt(*m_window->menuBar(), 1)->aboutToShow(); }
    // File, then History inside it: two popups of one opening.
    void openHistory()
    {
        QMenu* file = orvo::app::popupAt(*m_window->menuBar(), 0);
        emit file->aboutToShow();
        emit orvo::app::popupAt(*file, 2)->aboutToShow();
    }
    int favoritesItemCount() const { return m_window->favoritesItemCount(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_favorites;
    QByteArray m_config;
    orvo::test::FakeServices m_fakes;
    orvo::test::FakePlayer m_player;
    orvo::recording::Recorder m_recorder;
    orvo::playback::StationKeeper m_keeper{m_player, orvo::playback::KeeperParts{{}, {}, &m_recorder, {}}};
    orvo::test::FakeHotkeys m_hotkeys;
    orvo::test::FakeTray m_tray;
    std::unique_ptr<orvo::app::COrvoRadio2Dlg> m_window;
};

void BM_OpenMenuUnchangedFiles(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    window.openFavoritesMenu();
    for (auto _ : state) {
        window.openFavoritesMenu();
    }
    state.counters["items"] = window.favoritesItemCount() - 1;
}
BENCHMARK(BM_OpenMenuUnchangedFiles)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_OpenHistoryUnchangedFiles(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    window.openHistory();
    for (auto _ : state) {
        window.openHistory();
    }
}
BENCHMARK(BM_OpenHistoryUnchangedFiles)->Arg(200)->Unit(benchmark::kMicrosecond);

// Both files written again just before each opening (new content each time is not needed: a
// fresh stamp is enough to make them be read): a parse of each and, where titles differ, a
// rebuild. The writing is not timed.
void BM_OpenMenuFreshFiles(benchmark::State& state)
{
    Window window(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        window.write(false);
        state.ResumeTiming();
        window.openFavoritesMenu();
    }
}
BENCHMARK(BM_OpenMenuFreshFiles)->Arg(200)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
