// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/support/app_fixture.h"

#include "e2e/support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvo::e2e {
namespace {

// How many of the station's last log lines a failure message shows.
constexpr qsizetype kLogLinesShown = 16;

// False makes SetUp() skip the test, so a machine without these programs reports no failure.
bool toolsPresent()
{
    for (const QString& tool : {u"Xvfb"_s, u"jwm"_s, u"xdotool"_s}) {
        if (QStandardPaths::findExecutable(tool).isEmpty()) {
            return false;
        }
    }
    return true;
}

// Addresses with a query need this: `a?x=1&y=2` becomes `a?x=1&amp;y=2`, which is well-formed as
// element text.
QString xmlEscaped(const QString& text)
{
    return text.toHtmlEscaped();
}

} // namespace

// The order matters: the folders must exist before files go into them, and the desktop connection
// needs the display of a started session. A skip or a failed assertion returns at once; GoogleTest
// then leaves out the test body but still calls TearDown(), which has to cope with a half-built
// fixture.
void AppFixture::SetUp()
{
    if (!toolsPresent()) {
        GTEST_SKIP() << "Xvfb, jwm or xdotool not installed";
    }
    ASSERT_TRUE(m_dir.isValid());
    const QDir dir(m_dir.path());
    ASSERT_TRUE(dir.mkpath(u"data"_s) && dir.mkpath(u"home"_s) && dir.mkpath(u"runtime"_s) && dir.mkpath(u"start"_s));
    // The XDG rules want the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(dir.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    m_data = dir.filePath(u"data"_s);

    ASSERT_TRUE(m_session.start()) << m_session.errorString().toStdString();
    m_desktop = std::make_unique<XDesktop>(m_session.display());
    ASSERT_TRUE(m_desktop->isConnected());
    m_station = std::make_unique<TestStation>(m_dir.path());
    ASSERT_TRUE(m_station->start()) << m_station->errorString().toStdString();

    // The program seeds missing files from its defaults, which name stations on the
    // internet: every test brings its own.
    writeConfig({});
    writeFile(u"Favorites.xml"_s, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<OrvoRadio version=\"Orvo Radio Favorites 2.0\">\n</OrvoRadio>\n"_s);
    writePlaylist({});
}

// The program goes first, while its display and the station still exist. m_app is null when the
// test launched nothing, m_station when SetUp() ended before creating it.
void AppFixture::TearDown()
{
    if (m_app != nullptr) {
        m_app->stop();
    }
    if (m_station != nullptr) {
        m_station->stop();
    }
    m_session.stop();
}

// Replaces the whole file, so a test can overwrite what SetUp() wrote. A failed open is recorded
// as a fatal failure but returns only from this function; the caller carries on.
void AppFixture::writeFile(const QString& name, const QString& text)
{
    QFile file(QDir(m_data).filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
}

void AppFixture::writeConfig(const QList<std::pair<QString, QString>>& general)
{
    QString text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio>\n    <General>\n"_s;
    for (const auto& [key, value] : general) {
        // Only the value is escaped, so a key must already be a valid element name. The
        // two-argument arg() substitutes both at once, which keeps a `%1` inside a value as it is.
        text += u"        <%1>%2</%1>\n"_s.arg(key, xmlEscaped(value));
    }
    text += u"    </General>\n</OrvoRadio>\n"_s;
    writeFile(u"Config.xml"_s, text);
}

void AppFixture::writePlaylist(const QStringList& addresses)
{
    QString text = u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio>\n<Playlist1>\n"_s;
    int number = 0;
    for (const QString& address : addresses) {
        ++number;
        // Two addresses become Entry 1 and Entry 2. The address is filled in last, so no later
        // arg() call takes a percent escape in it for a placeholder.
        text +=
            u"<Station Name=\"Entry %1\" Icon=\"\" Detail=\"\">%2</Station>\n"_s.arg(number).arg(xmlEscaped(address));
    }
    text += u"</Playlist1>\n</OrvoRadio>\n"_s;
    writeFile(u"Playlist.xml"_s, text);
}

QProcessEnvironment AppFixture::environment(const QString& language) const
{
    QProcessEnvironment env = m_session.environment();
    // The language follows the locale variables; only LANG is set here.
    for (const QString& name : {u"LC_ALL"_s, u"LC_MESSAGES"_s, u"LANGUAGE"_s, u"QT_QPA_PLATFORM"_s}) {
        // LC_ALL and LC_MESSAGES would take precedence over LANG. An inherited QT_QPA_PLATFORM
        // could keep the program off the test's X display.
        env.remove(name);
    }
    env.insert(u"LANG"_s, language);
    env.insert(u"HOME"_s, homeFolder());
    // The default data folder then lies under that home.
    env.remove(u"XDG_DATA_HOME"_s);
    env.insert(u"XDG_RUNTIME_DIR"_s, QDir(m_dir.path()).filePath(u"runtime"_s));
    env.insert(u"NO_AT_BRIDGE"_s, u"1"_s);
    return env;
}

void AppFixture::launch(const QStringList& arguments, const QString& language)
{
    launchWithoutDataDir(QStringList{u"--data-dir="_s + m_data} + arguments, language);
}

QString AppFixture::homeFolder() const
{
    return QDir(m_dir.path()).filePath(u"home"_s);
}

QString AppFixture::startFolder() const
{
    return QDir(m_dir.path()).filePath(u"start"_s);
}

void AppFixture::launchWithoutDataDir(const QStringList& arguments, const QString& language)
{
    QStringList all;
    // The prefix matches both `--audio-output=x` and a separate `--audio-output` followed by its
    // value.
    const bool audioGiven = std::any_of(arguments.begin(), arguments.end(),
                                        [](const QString& a) { return a.startsWith(u"--audio-output"_s); });
    if (!audioGiven) {
        all.append(u"--audio-output=null"_s);
    }
    all += arguments;
    // The assignment destroys an earlier AppProcess, whose destructor stops its program, so a
    // relaunch first ends the previous run. Both append to the same log, so context() shows the
    // output of earlier launches too.
    m_app = std::make_unique<AppProcess>(QStringLiteral(ORVO_APP_PROGRAM),
                                         QDir(m_dir.path()).filePath(u"orvoradio2.log"_s));
    ASSERT_TRUE(m_app->start(environment(language), all, startFolder())) << m_app->errorString().toStdString();
}

// pid() reads m_app, so this and the other window lookups need a launch first.
std::optional<XWindow> AppFixture::viewable(WindowKind kind) const
{
    return m_desktop->viewableWindow(pid(), kind);
}

XWindow AppFixture::waitForMainWindow(int timeoutMs) const
{
    return waitForViewable(WindowKind::Main, timeoutMs);
}

XWindow AppFixture::waitForViewable(WindowKind kind, int timeoutMs) const
{
    std::optional<XWindow> window;
    // `window` keeps what the last poll found, so a timeout leaves it empty and gives 0.
    waitUntil(
        [&] {
            window = viewable(kind);
            return window.has_value();
        },
        timeoutMs);
    return window.value_or(0);
}

XWindow AppFixture::waitForFocusedDialogBesides(XWindow other, int timeoutMs) const
{
    XWindow box = 0;
    const bool focused = waitUntil(
        [&] {
            // If several dialogs qualify, the last in the list is the one whose focus is checked.
            // A dialog that is shown but does not get the focus in time still gives 0.
            for (const auto& record : m_desktop->windowsOf(pid())) {
                if (record.kind == WindowKind::Dialog && record.viewable && record.id != other) {
                    box = record.id;
                }
            }
            return box != 0 && m_desktop->netWmState(box).contains(u"_NET_WM_STATE_FOCUSED"_s);
        },
        timeoutMs);
    return focused ? box : 0;
}

QString AppFixture::mainTitle() const
{
    const std::optional<XWindow> window = m_desktop->mainWindow(pid());
    return window ? m_desktop->title(*window) : QString();
}

// The match is exact. mainTitle() is empty when there is no main window, so waiting for an empty
// title also succeeds without one.
bool AppFixture::waitForTitle(const QString& title, int timeoutMs) const
{
    return waitUntil([&] { return mainTitle() == title; }, timeoutMs);
}

void AppFixture::screenshot(const QString& name) const
{
    const QString folder = QStringLiteral(ORVO_E2E_SCREENSHOT_DIR);
    QDir().mkpath(folder);
    QProcess process;
    process.setProcessEnvironment(m_session.environment());
    process.start(u"import"_s, {u"-window"_s, u"root"_s, QDir(folder).filePath(name)});
    if (!process.waitForFinished(kQuickMs)) {
        process.kill();
    }
}

bool AppFixture::xdo(const QStringList& arguments) const
{
    return xdotool(m_session.environment(), arguments);
}

// No window is named, so the keys go to whichever one has the focus.
bool AppFixture::key(const QString& keys) const
{
    return xdo({u"key"_s, keys});
}

bool AppFixture::click(XWindow window, QPoint pos, int button, int repeat) const
{
    // A client area that starts at (100, 50) and a `pos` of (14, 9) give the screen point (114,
    // 59).
    const QPoint at = m_desktop->geometry(window).topLeft() + pos;
    return clickAt(at, button, repeat);
}

// `--sync` holds the first command until the pointer has moved, and the click is skipped if that
// command fails. A `repeat` of 2 sends two clicks 120 ms apart.
bool AppFixture::clickAt(QPoint screen, int button, int repeat) const
{
    return xdo({u"mousemove"_s, u"--sync"_s, QString::number(screen.x()), QString::number(screen.y())}) &&
           xdo({u"click"_s, u"--repeat"_s, QString::number(repeat), u"--delay"_s, u"120"_s, QString::number(button)});
}

XWindow AppFixture::openUrlDialog(XWindow mainWindow) const
{
    if (!click(mainWindow, kFileMenuTitle) || waitForViewable(WindowKind::PopupMenu) == 0) {
        return 0;
    }
    // Sent only once the popup is shown, because earlier keys could miss the menu. Down selects
    // the first item and Return opens it.
    if (!key(u"Down"_s) || !key(u"Return"_s)) {
        return 0;
    }
    return waitForViewable(WindowKind::Dialog);
}

bool AppFixture::focusUrlEdit(XWindow dialog) const
{
    // The edit fills the right part of the dialog's upper half in every language.
    const QRect area = m_desktop->geometry(dialog);
    // A dialog of 400 by 200 pixels is clicked at (240, 50).
    return click(dialog, QPoint(area.width() * 6 / 10, area.height() / 4));
}

QList<StationLogEntry> AppFixture::requestsSince(qsizetype index, const QString& path) const
{
    return m_station->requestsSince(index, path);
}

bool AppFixture::waitForRequest(qsizetype since, const QString& path, int timeoutMs,
                                const std::optional<QString>& query) const
{
    // Each poll reads the log again from `since`, so a request that arrived before this call
    // counts too. Take `since` from logSize() before the action that should cause the request.
    return waitUntil(
        [&] {
            const QList<StationLogEntry> requests = requestsSince(since, path);
            return std::any_of(requests.begin(), requests.end(),
                               [&](const StationLogEntry& e) { return !query || e.query == *query; });
        },
        timeoutMs);
}

std::optional<int> AppFixture::playingConnection(const QString& path) const
{
    return m_station->playingConnection(path);
}

std::optional<StationLogEntry> AppFixture::closingOf(int id) const
{
    return m_station->closingOf(id);
}

// Can be called before a launch: the program's output is then empty and the window list is left
// out, since pid() needs m_app.
std::string AppFixture::context() const
{
    QString text = u"\n--- program output ---\n"_s + (m_app ? m_app->output() : QString());
    text += u"--- station log (last lines) ---\n"_s;
    if (m_station) {
        text += m_station->logTail(kLogLinesShown);
    }
    if (m_app) {
        text += u"--- windows ---\n"_s + m_desktop->describeWindows(pid());
    }
    return text.toStdString();
}

} // namespace orvo::e2e
