// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's size and place on a desktop with a window manager that frames it, and the
// language each locale gets: the real program under a private X server, read from outside as a
// user would see it (the frame the window manager drew, the window's title, the boxes shown).
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"

#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QSize>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::holds;
using orvo::e2e::kHoldMs;
using orvo::e2e::kQuickMs;
using orvo::e2e::kStartupMs;
using orvo::e2e::waitUntil;
using orvo::e2e::WindowKind;
using orvo::e2e::XWindow;

namespace {

constexpr QSize kTopmostOuterSize{389, 97};
// How long the window stays unshown before the test shows it: well past anything the program
// does at start-up, so that the window is first shown late.
constexpr int kLateMs = 5000;
constexpr int kRounds = 3;

const QString kApplicationName = u"OrvoRadio2"_s;
const QString kEnglishTitle = u"OrvoRadio 2"_s;
const QString kChineseTitle = u"洛塔收音机 2.1"_s;

// The items of the File menu and of the tray menu, top to bottom.
constexpr int kFileMenuItems = 4; // Open Url, Mini, History, Exit
constexpr int kFileMenuMini = 1;
constexpr int kTrayMenuItems = 5; // Favorite, Show Window, Stop, Mute, Exit
constexpr int kTrayMenuShowWindow = 1;

std::string describe(const QRect& r)
{
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

class WindowE2E : public orvo::e2e::AppFixture {
protected:
    QRect outer(XWindow window) const { return m_desktop->frameGeometry(window); }

    // The main window as it stands now; 0 while it is not shown.
    XWindow shownMainWindow() const { return viewable(WindowKind::Main).value_or(0); }

    // Waits until the main window is shown with the outer size 389 x 97 and keeps it.
    ::testing::AssertionResult showsAtTheTopmostOuterSize() const
    {
        const XWindow window = waitForMainWindow(kQuickMs);
        if (window == 0) {
            return ::testing::AssertionFailure() << "the window was not shown" << context();
        }
        const auto sized = [&] { return outer(window).size() == kTopmostOuterSize; };
        if (!waitUntil(sized, kQuickMs) || !holds(sized, kHoldMs)) {
            return ::testing::AssertionFailure()
                   << "outer " << describe(outer(window)) << ", window " << describe(m_desktop->geometry(window));
        }
        return ::testing::AssertionSuccess();
    }

    // Clicks item `index` of `count` in the popup menu that is open.
    bool chooseFromPopup(int index, int count) const
    {
        const XWindow menu = waitForViewable(WindowKind::PopupMenu);
        if (menu == 0) {
            return false;
        }
        const QRect area = m_desktop->geometry(menu);
        return clickAt(QPoint(area.center().x(), area.top() + area.height() * (2 * index + 1) / (2 * count)));
    }

    // File > Mini, by the mouse; true once the window is hidden.
    bool mini(XWindow window) const
    {
        return click(window, orvo::e2e::kFileMenuTitle) && chooseFromPopup(kFileMenuMini, kFileMenuItems) &&
               waitUntil([&] { return shownMainWindow() == 0; }, kQuickMs);
    }

    XWindow trayIcon() const { return waitForViewable(WindowKind::TrayIcon, kStartupMs); }

    // Show Window from the tray menu, or a double click on the tray icon.
    bool showFromTray(bool byMenu) const
    {
        const XWindow icon = trayIcon();
        if (icon == 0) {
            return false;
        }
        const QPoint at = m_desktop->geometry(icon).center();
        if (byMenu) {
            return clickAt(at, 3) && chooseFromPopup(kTrayMenuShowWindow, kTrayMenuItems);
        }
        return clickAt(at, 1, 2);
    }

    // The window manager has framed the window and its frame stands centred in the work area.
    bool isCentred(XWindow window) const
    {
        const std::optional<QRect> work = workArea();
        const QRect frame = outer(window);
        return work && frame != m_desktop->geometry(window) &&
               frame.topLeft() == QPoint(work->x() + (work->width() - frame.width()) / 2,
                                         work->y() + (work->height() - frame.height()) / 2);
    }
    // The work area the window manager publishes (the screen without its panels).
    std::optional<QRect> workArea() const
    {
        QProcess xprop;
        xprop.setProcessEnvironment(m_session.environment());
        xprop.start(u"xprop"_s, {u"-root"_s, u"_NET_WORKAREA"_s});
        if (!xprop.waitForFinished(kQuickMs)) {
            xprop.kill();
            return std::nullopt;
        }
        const QRegularExpressionMatch found =
            QRegularExpression(u"= (\\d+), (\\d+), (\\d+), (\\d+)"_s).match(QString::fromLatin1(xprop.readAll()));
        if (!found.hasMatch()) {
            return std::nullopt;
        }
        return QRect(found.captured(1).toInt(), found.captured(2).toInt(), found.captured(3).toInt(),
                     found.captured(4).toInt());
    }
};

} // namespace

// ----------------------------------------------------------------------------------------
// Always On Top at start-up: the outer size whenever the window is first shown

struct LateShowCase {
    const char* name;
    const char* lang;
    bool startHidden; // shown by a double click on the tray icon
    bool greeting;    // shown once the start-up message box is answered
};

void PrintTo(const LateShowCase& c, std::ostream* os)
{
    *os << c.name;
}

class LateFirstShow : public WindowE2E, public ::testing::WithParamInterface<LateShowCase> {};

// The window is first shown long after start-up (from the tray), or beside a greeting box the
// user leaves open: it comes up at the outer size 389 x 97, frame included.
TEST_P(LateFirstShow, AlwaysOnTopGivesTheOuterSize)
{
    const LateShowCase& c = GetParam();
    QList<std::pair<QString, QString>> general{{u"AlwaysOnTop"_s, u"true"_s}};
    if (c.startHidden) {
        general.append({u"StartHidden"_s, u"true"_s});
    }
    writeConfig(general);
    launch({}, QString::fromUtf8(c.lang));

    if (c.greeting) {
        const XWindow box = waitForViewable(WindowKind::Dialog, kStartupMs);
        ASSERT_NE(box, 0u) << context();
        // The box holds nothing up: the window shows while it is open.
        EXPECT_TRUE(showsAtTheTopmostOuterSize());
        EXPECT_TRUE(m_desktop->isViewable(box));
        ASSERT_TRUE(xdo({u"windowactivate"_s, u"--sync"_s, QString::number(box)}));
        ASSERT_TRUE(key(u"Return"_s));
    }
    if (c.startHidden) {
        ASSERT_NE(trayIcon(), 0u) << context();
        ASSERT_TRUE(holds([&] { return shownMainWindow() == 0; }, kLateMs)) << context();
        ASSERT_TRUE(showFromTray(false));
    }
    EXPECT_TRUE(showsAtTheTopmostOuterSize());
}

INSTANTIATE_TEST_SUITE_P(Ways, LateFirstShow,
                         ::testing::Values(LateShowCase{"StartHiddenThenTrayDoubleClick", "C", true, false},
                                           LateShowCase{"ChineseBoxLeftOpen", "en_US.UTF-8", false, true},
                                           LateShowCase{"EnglishBoxLeftOpen", "zh_TW.UTF-8", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

// ----------------------------------------------------------------------------------------
// Hidden and shown again: the outer position is kept

class ShownAgain : public WindowE2E, public ::testing::WithParamInterface<bool> {};

// Mini and back, three times: the window comes back exactly where it was, frame included, with
// Show Window (which also gives the outer size 389 x 97) as with a double click on the icon.
TEST_P(ShownAgain, KeepsTheOuterPosition)
{
    const bool byMenu = GetParam();
    launch();
    XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    // Once framed, the window stands still before the rounds begin.
    ASSERT_TRUE(waitUntil([&] { return outer(window) != m_desktop->geometry(window); }, kQuickMs)) << context();
    const QPoint place = outer(window).topLeft();
    ASSERT_TRUE(holds([&] { return outer(window).topLeft() == place; }, kHoldMs)) << describe(outer(window));

    for (int round = 1; round <= kRounds; ++round) {
        SCOPED_TRACE(round);
        ASSERT_TRUE(mini(window)) << context();
        ASSERT_TRUE(showFromTray(byMenu)) << context();
        window = waitForMainWindow(kQuickMs);
        ASSERT_NE(window, 0u) << context();
        const auto kept = [&] { return outer(window).topLeft() == place; };
        EXPECT_TRUE(waitUntil(kept, kQuickMs) && holds(kept, kHoldMs))
            << "outer " << describe(outer(window)) << ", first at " << place.x() << "," << place.y();
        if (byMenu) {
            EXPECT_TRUE(showsAtTheTopmostOuterSize());
        }
    }
    screenshot(byMenu ? u"window-after-show-window.png"_s : u"window-after-double-click.png"_s);
}

INSTANTIATE_TEST_SUITE_P(Ways, ShownAgain, ::testing::Values(true, false),
                         [](const auto& p) { return std::string(p.param ? "ShowWindow" : "TrayDoubleClick"); });

// ----------------------------------------------------------------------------------------
// The centre style of the window's template

// The window opens with its frame centred in the work area, the panel left out.
TEST_F(WindowE2E, OpensCentredInTheWorkArea)
{
    launch();
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    const auto centred = [&] { return isCentred(window); };
    EXPECT_TRUE(waitUntil(centred, kQuickMs) && holds(centred, kHoldMs))
        << "outer " << describe(outer(window)) << " in " << describe(workArea().value_or(QRect()));
}

// ----------------------------------------------------------------------------------------
// The language of each locale

struct LocaleCase {
    const char* name;
    const char* lang;
    bool greeting; // a message box comes before the window
    QString title;
};

void PrintTo(const LocaleCase& c, std::ostream* os)
{
    *os << "LANG=" << c.lang;
}

class LocaleLanguage : public WindowE2E, public ::testing::WithParamInterface<LocaleCase> {};

// Only zh_CN gets the Chinese texts and only zh_TW and en_US a greeting box; the other Chinese
// locales are languages of their own and get the English texts without a box.
TEST_P(LocaleLanguage, TitleAndGreeting)
{
    const LocaleCase& c = GetParam();
    launch({}, QString::fromUtf8(c.lang));
    if (c.greeting) {
        const XWindow box = waitForViewable(WindowKind::Dialog, kStartupMs);
        ASSERT_NE(box, 0u) << context();
        EXPECT_EQ(m_desktop->title(box), kApplicationName);
        ASSERT_TRUE(xdo({u"windowactivate"_s, u"--sync"_s, QString::number(box)}));
        ASSERT_TRUE(key(u"Return"_s));
    }
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    EXPECT_TRUE(waitForTitle(c.title, kQuickMs)) << mainTitle().toStdString();
    if (!c.greeting) {
        EXPECT_TRUE(holds([&] { return !viewable(WindowKind::Dialog).has_value(); }, kHoldMs)) << context();
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LocaleLanguage,
                         ::testing::Values(LocaleCase{"zh_CN", "zh_CN.UTF-8", false, kChineseTitle},
                                           LocaleCase{"zh_TW", "zh_TW.UTF-8", true, kEnglishTitle},
                                           LocaleCase{"en_US", "en_US.UTF-8", true, kEnglishTitle},
                                           LocaleCase{"zh_HK", "zh_HK.UTF-8", false, kEnglishTitle},
                                           LocaleCase{"zh_MO", "zh_MO.UTF-8", false, kEnglishTitle},
                                           LocaleCase{"zh_SG", "zh_SG.UTF-8", false, kEnglishTitle},
                                           LocaleCase{"C", "C", false, kEnglishTitle}),
                         [](const auto& p) { return std::string(p.param.name); });
