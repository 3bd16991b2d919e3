// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Web Presets in the real program, against a local copy of the station directory whose
// stations play from the local test station: search, play (the click is counted, the station
// plays and comes back after a drop), add to the favorites and the OverTime list.
#include "directory/directory_test_server.h"
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::kFileMenuTitle;
using orvo::e2e::kOnePeriodMs;
using orvo::e2e::kQuickMs;
using orvo::e2e::kTwoPeriodsMs;
using orvo::e2e::waitUntil;
using orvo::e2e::WindowKind;
using orvo::e2e::XWindow;

namespace {

const QString kStationOneClick = u"/json/url/9617a958-0601-11e8-ae97-52543be04c81"_s;

class DirectoryE2E : public orvo::e2e::AppFixture {
protected:
    void SetUp() override
    {
        AppFixture::SetUp();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        m_directory = std::make_unique<orvo::test::DirectoryTestServer>(
            m_dir.path(), orvo::test::DirectoryTestServer::Options{.station = m_station->url(QString())});
        ASSERT_TRUE(m_directory->start()) << m_directory->errorString().toStdString();
    }

    // Presets is the fourth title of the menu bar and Web Presets its last item.
    XWindow openWebPresets(XWindow window)
    {
        if (!click(window, kFileMenuTitle) || waitForViewable(WindowKind::PopupMenu) == 0) {
            return 0;
        }
        key(u"Right"_s);
        key(u"Right"_s);
        key(u"Right"_s);
        key(u"Up"_s);
        key(u"Return"_s);
        // A window of its own (it can be minimized and maximized), known by its title.
        XWindow found = 0;
        waitUntil(
            [&] {
                for (const auto& record : m_desktop->windowsOf(pid())) {
                    if (record.viewable && m_desktop->title(record.id) == u"Web Presets"_s) {
                        found = record.id;
                    }
                }
                return found != 0;
            },
            kQuickMs);
        return found;
    }

    QByteArray dataFile(const QString& name) const
    {
        QFile file(QDir(m_data).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    std::unique_ptr<orvo::test::DirectoryTestServer> m_directory;
};

TEST_F(DirectoryE2E, SearchPlayAndAddAStationFromTheDirectory)
{
    writePlaylist({});
    launch({u"--directory-server="_s + m_directory->url().toString()});
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();

    const XWindow dialog = openWebPresets(window);
    ASSERT_NE(dialog, 0u) << context();
    // It opens with the most voted stations and asks for the filter lists; the main window
    // stays responsive meanwhile (the title is the program's, the menu opens).
    ASSERT_TRUE(waitUntil([&] { return !m_directory->requestsFor(u"/json/stations/search"_s).isEmpty(); }, kQuickMs))
        << context();
    EXPECT_TRUE(waitUntil([&] { return !m_directory->requestsFor(u"/json/countries"_s).isEmpty(); }, kQuickMs));
    for (const QJsonObject& request : m_directory->requests()) {
        EXPECT_TRUE(request.value(u"user_agent"_s).toString().startsWith(u"OrvoRadio2/"_s));
    }

    // The search field has the focus: type, and the search goes out after the pause.
    ASSERT_TRUE(xdo({u"type"_s, u"--delay"_s, u"15"_s, u"station one"_s}));
    ASSERT_TRUE(waitUntil(
        [&] {
            const auto searches = m_directory->requestsFor(u"/json/stations/search"_s);
            return searches.last().value(u"query"_s).toObject().value(u"name"_s).toString() == u"station one"_s;
        },
        kQuickMs))
        << context();

    // Into the table (after the five filters), the first row, Enter plays it.
    const qsizetype before = logSize();
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(key(u"Tab"_s));
    }
    ASSERT_TRUE(key(u"Down"_s));
    ASSERT_TRUE(key(u"Return"_s));
    EXPECT_TRUE(waitUntil([&] { return !m_directory->requestsFor(kStationOneClick).isEmpty(); }, kQuickMs))
        << "the click is counted" << context();
    ASSERT_TRUE(waitForRequest(before, u"/stream.mp3"_s, kQuickMs)) << context();
    EXPECT_TRUE(waitForTitle(u"Playing: Test Tone \u2014 Test Station One"_s))
        << mainTitle().toStdString() << context();

    // The station is the current address: after a drop the reconnect brings it back.
    ASSERT_TRUE(waitUntil([&] { return playingConnection(u"/stream.mp3"_s).has_value(); }, kQuickMs)) << context();
    const qsizetype beforeDrop = logSize();
    ASSERT_TRUE(m_station->dropStreams());
    EXPECT_TRUE(waitForRequest(beforeDrop, u"/stream.mp3"_s, kTwoPeriodsMs)) << context();

    // Tab past the status line: Play, then Add to Favorites; space presses the button. The
    // favorites tell the new station's name in a message, answered with Enter.
    ASSERT_TRUE(key(u"Tab"_s) && key(u"Tab"_s) && key(u"space"_s));
    ASSERT_TRUE(waitUntil([&] { return dataFile(u"Favorites.xml"_s).contains("Test Station One"); }, kQuickMs))
        << context();
    EXPECT_TRUE(dataFile(u"Favorites.xml"_s).contains(m_station->url(u"/stream.mp3"_s).toUtf8()));
    const XWindow box = waitForFocusedDialogBesides(dialog);
    ASSERT_NE(box, 0u) << context();
    ASSERT_TRUE(key(u"Return"_s));
    ASSERT_TRUE(waitUntil([&] { return !m_desktop->isViewable(box); }, kQuickMs)) << context();

    ASSERT_TRUE(key(u"Tab"_s) && key(u"space"_s));
    ASSERT_TRUE(waitUntil([&] { return dataFile(u"Playlist.xml"_s).contains("Test Station One"); }, kQuickMs))
        << context();

    // The Favorites menu lists the new favorite at once and plays it: Up from the top wraps
    // to the last item.
    ASSERT_TRUE(key(u"Escape"_s));
    ASSERT_TRUE(waitUntil([&] { return !m_desktop->isViewable(dialog); }, kQuickMs)) << context();
    const qsizetype beforeMenu = logSize();
    ASSERT_TRUE(xdo({u"mousemove"_s, u"0"_s, u"0"_s}));
    ASSERT_TRUE(click(window, kFileMenuTitle) && waitForViewable(WindowKind::PopupMenu) != 0) << context();
    ASSERT_TRUE(key(u"Right"_s) && key(u"Up"_s) && key(u"Return"_s));
    EXPECT_TRUE(waitForRequest(beforeMenu, u"/stream.mp3"_s, kOnePeriodMs)) << context();
}

// Without a directory the dialog opens all the same and the program goes on playing.
TEST_F(DirectoryE2E, ADirectoryThatCannotBeReachedBlocksNothing)
{
    launch({u"--directory-server=http://127.0.0.1:1"_s, m_station->url(u"/stream.mp3"_s)});
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    ASSERT_TRUE(waitForRequest(0, u"/stream.mp3"_s, kQuickMs)) << context();
    const XWindow dialog = openWebPresets(window);
    ASSERT_NE(dialog, 0u) << context();
    screenshot(u"web-presets-unreachable.png"_s);
    // The main window still answers: its menu opens while the dialog is up (moved off it).
    ASSERT_TRUE(xdo({u"windowmove"_s, QString::number(dialog), u"600"_s, u"300"_s}));
    ASSERT_TRUE(xdo({u"mousemove"_s, u"0"_s, u"0"_s}));
    ASSERT_TRUE(click(window, kFileMenuTitle) && waitForViewable(WindowKind::PopupMenu) != 0) << context();
    // Web Presets again brings the open window forward rather than opening a second one.
    ASSERT_TRUE(key(u"Right"_s) && key(u"Right"_s) && key(u"Right"_s) && key(u"Up"_s) && key(u"Return"_s));
    EXPECT_TRUE(waitUntil([&] { return m_desktop->netWmState(dialog).contains(u"_NET_WM_STATE_FOCUSED"_s); }, kQuickMs))
        << context();
    int open = 0;
    for (const auto& record : m_desktop->windowsOf(pid())) {
        open += record.viewable && m_desktop->title(record.id) == u"Web Presets"_s ? 1 : 0;
    }
    EXPECT_EQ(open, 1) << context();
    EXPECT_TRUE(m_app->isRunning());
}

} // namespace
