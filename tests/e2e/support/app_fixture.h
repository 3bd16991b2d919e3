// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "e2e/support/app_process.h"
#include "e2e/support/test_station.h"
#include "e2e/support/x_desktop.h"
#include "e2e/support/xvfb_session.h"

#include <QList>
#include <QPoint>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace orvo::e2e {

// Deadlines only bound a hung test; nothing here measures time. The program checks its player
// every 7 s, so "within one period" allows a period plus generous slack.
constexpr int kStartupMs = 20000;
constexpr int kOnePeriodMs = 15000;
constexpr int kTwoPeriodsMs = 25000;
constexpr int kQuickMs = 10000;
// How long a state must hold to count as kept (a window staying hidden, a stream staying open).
constexpr int kHoldMs = 2500;
// A hold that spans at least one of the program's 7 s checks.
constexpr int kPastACheckMs = 7000 + kHoldMs;

// "File" is the first title of the menu bar, in the main window's client area.
constexpr QPoint kFileMenuTitle{14, 9};

// The fixture of end-to-end tests of the program: each test gets a private X display with a
// window manager and a tray, the local test station, and a data folder of its own whose files
// name no station on the internet. The test writes the files it needs, launches the program,
// drives it with xdotool and reads what a user would see: windows, titles, what the station
// was asked for. context() is what to print when a check fails.
class AppFixture : public ::testing::Test {
protected:
    // Skips when Xvfb, jwm or xdotool is missing.
    void SetUp() override;
    void TearDown() override;

    // --- the data folder ---

    void writeFile(const QString& name, const QString& text);
    // The General group of Config.xml, one element per pair, in this order.
    void writeConfig(const QList<std::pair<QString, QString>>& general);
    // Playlist1 of Playlist.xml, one station per address.
    void writePlaylist(const QStringList& addresses);

    // --- the program ---

    // The environment the program starts in: this display, LANG=`language` and no other locale
    // variable, a home and a runtime folder of this test's own.
    QProcessEnvironment environment(const QString& language) const;
    // Starts the program with this test's data folder; `arguments` come after it. Sound goes
    // nowhere unless `arguments` choose an output.
    void launch(const QStringList& arguments = {}, const QString& language = QStringLiteral("C"));
    // Starts the program with `arguments` only: without --data-dir it uses the default data
    // folder under this test's home (homeFolder()). Sound still goes nowhere.
    void launchWithoutDataDir(const QStringList& arguments, const QString& language = QStringLiteral("C"));
    QString homeFolder() const;
    // The folder the program is started in, empty until a test puts something there: where a
    // relative name on the command line is found, and where the program itself writes nothing.
    QString startFolder() const;
    qint64 pid() const { return m_app->pid(); }

    // --- what the desktop shows ---

    std::optional<XWindow> viewable(WindowKind kind) const;
    // Waits for the main window to be shown; 0 when it is not.
    XWindow waitForMainWindow(int timeoutMs = kStartupMs) const;
    XWindow waitForViewable(WindowKind kind, int timeoutMs = kQuickMs) const;
    // Waits for a dialog of the program other than `other` (a message box over it) to be shown
    // and to have the focus; 0 when none does.
    XWindow waitForFocusedDialogBesides(XWindow other, int timeoutMs = kQuickMs) const;
    QString mainTitle() const;
    bool waitForTitle(const QString& title, int timeoutMs = kOnePeriodMs) const;
    // A picture of the whole screen, under screenshots/ in the build folder.
    void screenshot(const QString& name) const;

    // --- keyboard and mouse ---

    // xdotool on the program's display.
    bool xdo(const QStringList& arguments) const;
    bool key(const QString& keys) const;
    // Clicks at `pos` in the client area of `window` (button 1 left, 3 right).
    bool click(XWindow window, QPoint pos, int button = 1, int repeat = 1) const;
    bool clickAt(QPoint screen, int button = 1, int repeat = 1) const;
    // File > Open Url, by the mouse on the menu bar and the keyboard in the menu: the first
    // item of File. Gives the dialog, 0 when none came up.
    XWindow openUrlDialog(XWindow mainWindow) const;
    // Gives the edit box of the Open URL dialog the focus by a click (it has it from the start).
    bool focusUrlEdit(XWindow dialog) const;

    // --- the station's side ---

    qsizetype logSize() const { return m_station->log().size(); }
    QList<StationLogEntry> requestsSince(qsizetype index, const QString& path) const;
    // True once `path` was requested after log line `since` (with exactly `query`, if given).
    bool waitForRequest(qsizetype since, const QString& path, int timeoutMs,
                        const std::optional<QString>& query = std::nullopt) const;
    std::optional<int> playingConnection(const QString& path) const;
    std::optional<StationLogEntry> closingOf(int id) const;

    // What to print when a check fails: the program's output, the station's last lines and
    // the program's windows.
    std::string context() const;

    QTemporaryDir m_dir;
    QString m_data;
    XvfbSession m_session;
    std::unique_ptr<XDesktop> m_desktop;
    std::unique_ptr<TestStation> m_station;
    std::unique_ptr<AppProcess> m_app;
};

} // namespace orvo::e2e
