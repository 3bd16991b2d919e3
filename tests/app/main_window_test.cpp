// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/main_menu.h"
#include "app/main_window_fixture.h"
#include "app/menu_keys.h"
#include "platform/language.h"
#include "player/player_texts.h"
#include "resources/menus.h"
#include "resources/resource_ids.h"
#include "settings/session_history.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <functional>

namespace orvo::test {
namespace {

using namespace Qt::Literals::StringLiterals;
using platform::localeIdForName;
using resources::kLocaleEnUs;
using resources::kLocaleInvariant;
using resources::kLocaleZhCn;
using resources::kLocaleZhTw;

// What the items show: their texts without the access-key marks.
QStringList itemTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* act : menu->actions()) {
        texts.append(act->isSeparator() ? u"-"_s : app::shownMenuText(act->text()));
    }
    return texts;
}

// ---- Start-up: the General settings, applied in document order ----

struct GeneralCase {
    // Becomes the last part of the test's name, so it must be unique in the suite and use only
    // letters, digits and underscores.
    const char* name;
    QByteArray children; // inside <General>; null: no Config.xml at all
    bool topmost;
    // Every address the window gives the player during start-up, in order; an empty list means
    // that nothing was played.
    QStringList urls;
    // Stands for three facts at once: the window reports itself hidden to the tray, it is not
    // visible, and the tray icon is added.
    bool hidden;
    bool translucent;
    bool hotkeys;
};

// Each case runs on a fixture of its own, with a fresh folder and fresh fakes, so no setting
// carries over from one case to the next.
class StartupSettings : public MainWindowTest, public ::testing::WithParamInterface<GeneralCase> {};

TEST_P(StartupSettings, AppliesEachKeyAsTheFileSays)
{
    const GeneralCase& c = GetParam();
    if (!c.children.isNull()) {
        writeGeneral(c.children);
    }
    auto& w = start();

    EXPECT_EQ(w.alwaysOnTop(), c.topmost);
    EXPECT_EQ(w.commands().action(resources::ID_SETTING_ALWAYSONTOP)->isChecked(), c.topmost);
    EXPECT_EQ(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), c.topmost);
    EXPECT_EQ(player.urls(), c.urls);
    EXPECT_EQ(currentAddress(), c.urls.isEmpty() ? QString() : kStartupStream);
    EXPECT_EQ(w.isHiddenToTray(), c.hidden);
    EXPECT_EQ(w.isVisible(), !c.hidden);
    EXPECT_EQ(tray.isAdded(), c.hidden);
    EXPECT_EQ(w.windowOpacity() < 1.0, c.translucent);
    if (c.translucent) {
        EXPECT_NEAR(w.windowOpacity(), 234 / 255.0, 0.005);
    }
    const std::vector<int> order{resources::ID_HOTKEY_PLAY, resources::ID_HOTKEY_STOP,  resources::ID_HOTKEY_MUTE,
                                 resources::ID_HOTKEY_NEXT, resources::ID_HOTKEY_VOLUP, resources::ID_HOTKEY_VOLDOWN};
    EXPECT_EQ(hotkeys.registerCalls, c.hotkeys ? order : std::vector<int>{});
    EXPECT_TRUE(fakes.messages.shown().isEmpty()); // no message on the invariant locale
}

// Exactly one entry: a start-up that gave the stream to the player twice would produce two and
// fail.
const QStringList kStartup{kStartupStream};

// Only the exact text "true" under the exact key name switches a setting on: "True", "true " with
// a trailing space and a lower-case key all leave it off. LastOfTwoGroupsWins closes and reopens
// General inside its own text, because writeGeneral() wraps the whole string once; the file then
// holds two groups, false and then true, and the window ends up topmost.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, StartupSettings,
    ::testing::Values(
        GeneralCase{"NoFile", QByteArray(), false, {}, false, false, false},
        GeneralCase{"AllOff",
                    "<AlwaysOnTop>false</AlwaysOnTop><AutoPlayOnStart>false</AutoPlayOnStart>"
                    "<StartHidden>false</StartHidden><EnableTransparent>false</EnableTransparent>"
                    "<EnableHotKey>false</EnableHotKey>",
                    false,
                    {},
                    false,
                    false,
                    false},
        GeneralCase{"AllOn",
                    "<AlwaysOnTop>true</AlwaysOnTop><AutoPlayOnStart>true</AutoPlayOnStart>"
                    "<StartHidden>true</StartHidden><TrayOnClose>true</TrayOnClose>"
                    "<TrayOnMinimize>true</TrayOnMinimize><Enabletheme>true</Enabletheme>"
                    "<EnableHotKey>true</EnableHotKey><EnableTransparent>true</EnableTransparent>",
                    true, kStartup, true, true, true},
        GeneralCase{"CapitalTrueIsOff", "<AlwaysOnTop>True</AlwaysOnTop>", false, {}, false, false, false},
        GeneralCase{"TrailingSpaceIsOff", "<AutoPlayOnStart>true </AutoPlayOnStart>", false, {}, false, false, false},
        GeneralCase{"KeyCaseMatters",
                    "<alwaysontop>true</alwaysontop><enablehotkey>true</enablehotkey>",
                    false,
                    {},
                    false,
                    false,
                    false},
        GeneralCase{"TrayKeysDoNothingAtStart",
                    "<TrayOnClose>true</TrayOnClose><TrayOnMinimize>true</TrayOnMinimize>",
                    false,
                    {},
                    false,
                    false,
                    false},
        GeneralCase{"LastOfTwoGroupsWins",
                    "<AlwaysOnTop>false</AlwaysOnTop></General><General><AlwaysOnTop>true</AlwaysOnTop>",
                    true,
                    {},
                    false,
                    false,
                    false},
        GeneralCase{"TransparentOnly", "<EnableTransparent>true</EnableTransparent>", false, {}, false, true, false}),
    [](const auto& p) { return std::string(p.param.name); });

// Start-up gives the player its address before the window is built; the window then takes
// that address as its current address and must not start it a second time.
struct StartedCase {
    const char* name;
    QByteArray children; // inside <General>
    // Handed to the window through the fixture's startedAddress; the fake player itself is not
    // given it.
    QString started;
    // What the window must report as its current address, whatever AutoPlayOnStart says.
    QString current;
};

class StartedBeforeTheWindow : public MainWindowTest, public ::testing::WithParamInterface<StartedCase> {};

TEST_P(StartedBeforeTheWindow, BecomesTheCurrentAddressWithoutARestart)
{
    const StartedCase& c = GetParam();
    writeGeneral(c.children);
    startedAddress = c.started;
    start();
    EXPECT_EQ(currentAddress(), c.current);
    EXPECT_TRUE(player.urls().isEmpty());
}

// The second case sets two sources against each other: AutoPlayOnStart would name the start-up
// stream, yet the address already started stays current. The third shows that such an address
// becomes current with AutoPlayOnStart off as well.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, StartedBeforeTheWindow,
    ::testing::Values(StartedCase{"AutoPlayOnStart", "<AutoPlayOnStart>true</AutoPlayOnStart>", kStartupStream,
                                  kStartupStream},
                      StartedCase{"CommandLineOverAutoPlayOnStart", "<AutoPlayOnStart>true</AutoPlayOnStart>",
                                  QStringLiteral("http://given/"), QStringLiteral("http://given/")},
                      StartedCase{"CommandLineAlone", "<AutoPlayOnStart>false</AutoPlayOnStart>",
                                  QStringLiteral("http://given/"), QStringLiteral("http://given/")}),
    [](const auto& p) { return std::string(p.param.name); });

// The key sits directly under the root, beside an empty General group. The file is written with
// writeFile() because writeGeneral() would put the key inside the group.
TEST_F(MainWindowTest, KeysOutsideGeneralAreNotRead)
{
    writeFile(u"Config.xml"_s, "<OrvoRadio><AlwaysOnTop>true</AlwaysOnTop><General/></OrvoRadio>");
    EXPECT_FALSE(start().alwaysOnTop());
}

// The keeper's checks run from the window's initialisation on.
TEST_F(MainWindowTest, StartsBothChecksOfTheKeeper)
{
    start();
    EXPECT_EQ(reconnectCheck->starts(), 1);
    EXPECT_EQ(statusCheck->starts(), 1);
}

// ---- The language step ----

struct LanguageCase {
    int id;
    QString title;
    // The complete list of message texts shown during start-up; an empty list means that none may
    // appear.
    QStringList messages;
    // The first entry of the menu bar, enough to tell the Chinese menu from the English one.
    QString fileMenu;
};

class LanguageStep : public MainWindowTest, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(LanguageStep, SetsTitleMenuAndMessagePerLanguage)
{
    const LanguageCase& c = GetParam();
    auto& w = start(c.id);
    EXPECT_EQ(w.windowTitle(), c.title);
    EXPECT_EQ(fakes.messages.texts(), c.messages);
    EXPECT_EQ(app::shownMenuText(w.menuBar()->actions().at(0)->text()), c.fileMenu);
}

INSTANTIATE_TEST_SUITE_P(MainWindow, LanguageStep,
                         ::testing::Values(LanguageCase{kLocaleZhCn, u"洛塔收音机 2.1"_s, {}, u"文件"_s},
                                           LanguageCase{kLocaleZhTw, u"OrvoRadio 2"_s, {u"English!"_s}, u"File"_s},
                                           LanguageCase{kLocaleEnUs, u"OrvoRadio 2"_s, {u"Chinese!"_s}, u"File"_s},
                                           LanguageCase{kLocaleInvariant, u"OrvoRadio 2"_s, {}, u"File"_s}),
                         [](const auto& p) { return std::to_string(p.param.id); });

TEST_F(MainWindowTest, ChineseMenuKeepsPresetsPlaceholderAndEnglishItem)
{
    auto& w = start(kLocaleZhCn);
    QMenuBar* bar = w.menuBar();
    QStringList top;
    for (const QAction* act : bar->actions()) {
        top.append(app::shownMenuText(act->text()));
    }
    EXPECT_EQ(top, (QStringList{u"文件"_s, u"收藏夹"_s, u"播放"_s, u"预设列表"_s, u"录音"_s, u"设置"_s, u"帮助"_s}));
    EXPECT_EQ(itemTexts(app::popupAt(*bar, 0)), (QStringList{u"打开地址"_s, u"隐藏窗口"_s, u"历史记录"_s, u"退出"_s}));
    EXPECT_EQ(itemTexts(app::popupAt(*bar, 2)),
              (QStringList{u"停止"_s, u"播放"_s, u"静音"_s, u"播放下一个站点"_s, u"模式"_s}));
    EXPECT_EQ(itemTexts(app::popupAt(*app::popupAt(*bar, 2), 4)), (QStringList{u"超时模式"_s, u"普通模式"_s}));
    EXPECT_EQ(itemTexts(app::popupAt(*app::popupAt(*bar, 5), 2)), (QStringList{u"中文"_s, u"English"_s}));
    EXPECT_EQ(itemTexts(app::popupAt(*bar, 5)), (QStringList{u"偏好设置选项"_s, u"总是在其它窗口上"_s, u"界面语言"_s,
                                                             u"查看超时模式列表"_s, u"查看收藏夹列表"_s}));
    EXPECT_EQ(itemTexts(app::popupAt(*bar, 6)), (QStringList{u"更新软件"_s, u"软件使用说明"_s, u"关于本软件"_s}));
    const QStringList presets = itemTexts(app::popupAt(*bar, 3));
    EXPECT_EQ(presets.first(), u"Love Songs.101"_s);
    EXPECT_EQ(presets.last(), u"Web Presets"_s);
    EXPECT_EQ(presets.count(u"-"_s), 3);
}

// The seven titles share the window's width, in both languages: none is left behind the bar's
// extension button, where a user would not see it.
TEST_F(MainWindowTest, EveryMenuTitleShowsInTheBar)
{
    for (const int language : {kLocaleEnUs, kLocaleZhCn}) {
        SCOPED_TRACE(language);
        auto& w = start(language);
        w.show();
        QMenuBar* bar = w.menuBar();
        ASSERT_EQ(bar->actions().size(), 7);
        for (QAction* title : bar->actions()) {
            const QRect item = bar->actionGeometry(title);
            EXPECT_FALSE(item.isEmpty()) << title->text().toStdString();
            EXPECT_LE(item.right(), bar->width() - 1) << title->text().toStdString();
        }
        const auto* extension = bar->findChild<QToolButton*>(u"qt_menubar_ext_button"_s);
        ASSERT_NE(extension, nullptr);
        EXPECT_FALSE(extension->isVisible());
    }
}

// ---- The menus' keyboard ----

// Every popup and fixed item has an access key in both languages, none of them a letter that
// Alt holds for a global hotkey, none twice in one menu; what the items show stays the fixed
// words (the Chinese ones followed by their key in brackets).
TEST_F(MainWindowTest, MenusHaveAccessKeysApartFromTheHotkeysLetters)
{
    for (const int language : {kLocaleEnUs, kLocaleZhCn}) {
        SCOPED_TRACE(language);
        auto& w = start(language);
        const QString hotkeyLetters = u"ASWZXC"_s;
        const std::function<void(const QList<QAction*>&, const QString&)> check = [&](const QList<QAction*>& actions,
                                                                                      const QString& where) {
            QString keys;
            for (const QAction* act : actions) {
                if (act->isSeparator() || act->data().toInt() == resources::ID_PRESET_DOMAIN ||
                    act->data().toInt() == resources::ID_HISTORY_PLACEHOLDER) {
                    continue;
                }
                const QKeySequence key = QKeySequence::mnemonic(act->text());
                ASSERT_FALSE(key.isEmpty()) << where.toStdString() << ": " << act->text().toStdString();
                const QChar letter = QChar(key[0].key());
                EXPECT_FALSE(hotkeyLetters.contains(letter.toUpper())) << act->text().toStdString();
                EXPECT_FALSE(keys.contains(letter.toUpper()))
                    << where.toStdString() << ": " << act->text().toStdString();
                keys.append(letter.toUpper());
                if (act->menu() != nullptr) {
                    check(act->menu()->actions(), app::shownMenuText(act->text()));
                }
            }
        };
        check(w.menuBar()->actions(), u"menu bar"_s);
        EXPECT_EQ(w.menuBar()->actions().at(0)->text(), language == kLocaleZhCn ? u"文件(&F)"_s : u"&File"_s);
        EXPECT_EQ(w.commands().action(resources::ID_PLAYING_STOP)->text(),
                  language == kLocaleZhCn ? u"停止(&T)"_s : u"S&top"_s);
    }
}

// The items that a hotkey also does show it, where the hotkeys were registered.
TEST_F(MainWindowTest, TheItemsShowTheHotkeysTheyAnswerTo)
{
    for (const bool enabled : {true, false}) {
        SCOPED_TRACE(enabled);
        writeGeneral(enabled ? "<EnableHotKey>true</EnableHotKey>" : "<EnableHotKey>false</EnableHotKey>");
        auto& w = start(kLocaleEnUs);
        const struct {
            int command;
            const char* shown;
        } items[] = {{resources::ID_PLAYING_STOP, "Alt+S"},
                     {resources::ID_PLAYING_PLAY, "Alt+A"},
                     {resources::ID_PLAYING_MUTE, "Alt+W"},
                     {resources::ID_PLAYING_NEXTSTATION, "Alt+C"}};
        for (const auto& item : items) {
            EXPECT_EQ(w.commands().action(item.command)->shortcut().toString(QKeySequence::PortableText),
                      enabled ? QString::fromLatin1(item.shown) : QString());
            if (enabled) {
                // The global hotkey acts; the item's own key only while its menu has the focus.
                EXPECT_EQ(w.commands().action(item.command)->shortcutContext(), Qt::WidgetShortcut);
            }
        }
    }
}

// With thousands of favorites the menu lists the first 201 in one scrolling column that stays
// within the screen and opens where it opened before, not a wall of columns over the screen.
TEST_F(MainWindowTest, ALongFavoritesMenuScrollsInOneColumn)
{
    QByteArray file = "<OrvoRadio version=\"Orvo Radio Favorites 2.0\">";
    for (int i = 0; i < 2000; ++i) {
        file += "<Station title=\"Station number " + QByteArray::number(i) + "\" url=\"\"><Source>http://s" +
                QByteArray::number(i) + "/</Source></Station>";
    }
    writeFile(u"Favorites.xml"_s, file + "</OrvoRadio>");
    auto& w = start(kLocaleEnUs);
    w.show();
    QMenu* favorites = app::popupAt(*w.menuBar(), 1);
    const QRect screen = w.screen()->availableGeometry();
    QRect first;
    for (int opening = 0; opening < 2; ++opening) {
        favorites->popup(QPoint(10, 10));
        QCoreApplication::processEvents();
        ASSERT_TRUE(favorites->isVisible());
        EXPECT_EQ(favorites->actions().size(), 2 + 201);
        EXPECT_TRUE(favorites->style()->styleHint(QStyle::SH_Menu_Scrollable, nullptr, favorites));
        EXPECT_LE(favorites->height(), screen.height());
        EXPECT_LT(favorites->width(), screen.width() / 2) << "one column";
        // Within the screen, give or take the pixel or two of the menu's own frame.
        EXPECT_TRUE(screen.adjusted(0, -2, 0, 2).contains(favorites->geometry()))
            << favorites->geometry().y() << "+" << favorites->height() << " on " << screen.height();
        if (opening == 0) {
            first = favorites->geometry();
        } else {
            EXPECT_EQ(favorites->geometry().left(), first.left());
            EXPECT_NEAR(favorites->geometry().top(), first.top(), 2);
        }
        favorites->hide();
    }
}

// ---- The status check ----

// The title follows the player as it reports, without waiting for a check, and says "Playing"
// only while it plays: after the user's stop it says so, and a station that fails shows its own
// error, not the song of the one before.
struct TitleCase {
    const char* name;
    int localeId;
    const char* caption;
    const char* connecting;
    const char* playing;
    const char* stopped;
    const char* failed;
};

class WindowTitle : public MainWindowTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(WindowTitle, FollowsTheStatusAsItChanges)
{
    const TitleCase& c = GetParam();
    const resources::Language language = resources::languageOfLocale(c.localeId);
    const auto say = [language](player::StatusKind kind, const QString& detail = {}) {
        return player::statusText(language, kind, detail);
    };
    auto& w = start(c.localeId);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.caption));
    keeper->play({u"http://127.0.0.1:1/jay"_s, u"Jay FM"_s, {}}, playback::Why::Favorite);
    player.changeStatus(player::kTransitioning, say(player::StatusKind::Connecting));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.connecting));
    player.setStreamTitle(u"周杰伦 - 晴天"_s);
    player.changeStatus(player::kPlaying, say(player::StatusKind::Playing, u"周杰伦 - 晴天"_s));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.playing));
    statusCheck->tick(); // the check changes nothing the status has not said already
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.playing));

    w.onHotkey(resources::ID_HOTKEY_STOP);
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.stopped)) << "held before the player reports";
    player.setStreamTitle({});
    player.changeStatus(player::kStopped, say(player::StatusKind::Stopped));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.stopped));

    playAddress(u"http://no-such-host.invalid/"_s);
    player.changeStatus(player::kUndefined,
                        player::errorStatusText(language, {player::FailureReason::Kind::HostNotFound, 0, {}}));
    EXPECT_EQ(w.windowTitle(), QString::fromUtf8(c.failed));
}

INSTANTIATE_TEST_SUITE_P(
    Languages, WindowTitle,
    ::testing::Values(TitleCase{"English", resources::kLocaleInvariant, "OrvoRadio 2", "Connecting... — Jay FM",
                                "Playing: 周杰伦 - 晴天 — Jay FM", "Stopped — Jay FM",
                                "Error: host not found — http://no-such-host.invalid/"},
                      TitleCase{"Chinese", resources::kLocaleZhCn, "洛塔收音机 2.1", "正在连接... — Jay FM",
                                "正在播放: 周杰伦 - 晴天 — Jay FM", "已停止 — Jay FM",
                                "错误: 找不到主机 — http://no-such-host.invalid/"}),
    [](const auto& param) { return std::string(param.param.name); });

// ---- Open URL ----

struct OpenUrlCase {
    const char* name;
    // Two levels of nothing: nullopt is a cancelled dialog, while an empty string is OK pressed
    // with no address typed.
    std::optional<QString> answer;
    QString expectedCurrent;
};

class OpenUrlCommand : public MainWindowTest, public ::testing::WithParamInterface<OpenUrlCase> {};

TEST_P(OpenUrlCommand, SetsTheAddressOnOkAndAlwaysPlaysTheCurrentOne)
{
    auto& w = start();
    playAddress(u"http://before/"_s);
    player.clearCalls();
    openUrlAnswer = GetParam().answer;
    w.onMenuCommand(resources::ID_FILE_OPENURL);
    EXPECT_EQ(openUrlRuns, 1);
    EXPECT_EQ(currentAddress(), GetParam().expectedCurrent);
    EXPECT_EQ(player.urls(), QStringList{GetParam().expectedCurrent});
}

INSTANTIATE_TEST_SUITE_P(MainWindow, OpenUrlCommand,
                         ::testing::Values(OpenUrlCase{"Ok", u"http://typed/"_s, u"http://typed/"_s},
                                           OpenUrlCase{"EmptyOk", QString(), QString()},
                                           OpenUrlCase{"CancelRestartsCurrent", std::nullopt, u"http://before/"_s}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- Presets ----

TEST_F(MainWindowTest, PresetPlaysAndRestartsBothChecks)
{
    auto& w = start();
    const int before1 = reconnectCheck->starts();
    const int before2 = statusCheck->starts();
    w.onMenuCommand(resources::ID_PRESET_DOMAIN);
    ASSERT_EQ(player.urls().size(), 1);
    EXPECT_EQ(currentAddress(), player.urls().first());
    EXPECT_FALSE(currentAddress().isEmpty());
    for (const auto& preset : resources::presets()) {
        if (preset.command == resources::ID_PRESET_DOMAIN) {
            EXPECT_EQ(keeper->current().name, QString::fromUtf8(preset.name));
        }
    }
    // Chosen as a preset: the keeper starts its checks anew.
    EXPECT_NE(reconnectCheck->starts(), before1);
    EXPECT_NE(statusCheck->starts(), before2);
}

TEST_F(MainWindowTest, EveryPresetHasAnAddressAndWebPresetsOpensTheDirectory)
{
    auto& w = start();
    for (const int command :
         {resources::ID_PRESET_LOVE_SONGS, resources::ID_PRESET_RADIO_LOVE_HD, resources::ID_PRESET_BBC_NEWS,
          resources::ID_PRESET_VOA_NEWS, resources::ID_PRESET_CRI_NEWS, resources::ID_PRESET_ABC_NEWS,
          resources::ID_PRESET_KSL_RADIO, resources::ID_PRESET_RADIO_LOVE_32, resources::ID_PRESET_DOMAIN}) {
        player.clearCalls();
        w.onMenuCommand(command);
        ASSERT_EQ(player.urls().size(), 1) << command;
        EXPECT_FALSE(player.urls().first().isEmpty()) << command;
    }
    player.clearCalls();
    w.onMenuCommand(resources::ID_PRESET_WEB);
    EXPECT_TRUE(player.urls().isEmpty());
    EXPECT_EQ(opened, QList<int>{resources::IDD_DIRECTORY});
}

// ---- Simple commands ----

// Empty Favorites List asks, keeps the list in a backup the message names, and the submenu
// shows the empty list at its next opening; No changes nothing.
TEST_F(MainWindowTest, EmptyFavoritesListAsksKeepsABackupAndEmptiesTheMenu)
{
    const QByteArray favorites = "<OrvoRadio><Station title=\"Rock\" url=\"\"><Source>http://rock/</Source></Station>"
                                 "</OrvoRadio>";
    writeFile(u"Favorites.xml"_s, favorites);
    auto& w = start();
    QMenu* menu = app::popupAt(*w.menuBar(), 1);
    w.rebuildSubmenus();
    EXPECT_EQ(itemTexts(menu).size(), 3);

    fakes.messages.queueAnswer(platform::MessageAnswer::No);
    w.onMenuCommand(resources::ID_FAVORITES_EMPTY);
    EXPECT_EQ(readFile(u"Favorites.xml"_s), favorites);

    fakes.messages.clear();
    w.onMenuCommand(resources::ID_FAVORITES_EMPTY);
    ASSERT_EQ(fakes.messages.texts().size(), 2);
    EXPECT_EQ(fakes.messages.shown().first().buttons, platform::MessageButtons::YesNo);
    EXPECT_TRUE(fakes.messages.texts().last().contains(u"Favorites.xml.bak"_s))
        << fakes.messages.texts().last().toStdString();
    EXPECT_EQ(readFile(u"Favorites.xml.bak"_s), favorites);
    w.rebuildSubmenus();
    EXPECT_EQ(itemTexts(menu).size(), 2);
}

TEST_F(MainWindowTest, ShowCurrentAddressFromEnglishItemAndHiddenCommand)
{
    auto& w = start();
    playAddress(u"http://shown/"_s);
    w.onMenuCommand(resources::ID_LANGUAGES_ENGLISH);
    w.onMenuCommand(resources::ID_SHOW_CURRENT_ADDRESS);
    EXPECT_EQ(fakes.messages.texts(), (QStringList{u"http://shown/"_s, u"http://shown/"_s}));
}

TEST_F(MainWindowTest, ModelessCommandsOpenTheirDialogs)
{
    auto& w = start();
    for (const int command :
         {resources::ID_FAVORITES_ADDCURRENT, resources::ID_SETTING_PREFERENCES, resources::ID_SETTING_OVERTIMELIST,
          resources::ID_SETTING_FAVORITELIST, resources::ID_HELP_UPDATE, resources::ID_HELP_ABOUT}) {
        w.onMenuCommand(command);
    }
    EXPECT_EQ(opened, (QList<int>{resources::IDD_ADDTOFAVORITE, resources::IDD_SETTING, resources::IDD_PLAYLIST,
                                  resources::IDD_FAVORITEEDIT, resources::IDD_UPDATE, resources::IDD_ABOUTBOX}));
    w.onMenuCommand(resources::ID_ABOUT_SYSMENU);
    EXPECT_EQ(aboutModalRuns, 1);
}

// Only a Simplified Chinese system reads the Chinese page; every other system, English or not,
// the English one (rather than none).
struct HelpCase {
    // Serves both as the input and as the test's name, where underscores are allowed but hyphens
    // are not.
    const char* locale;
    // The end of the opened address; only this part is compared.
    const char* page;
};
class HelpPage : public MainWindowTest, public ::testing::WithParamInterface<HelpCase> {};

TEST_P(HelpPage, OpensThePageOfTheLanguageAndEnglishElsewhere)
{
    auto& w = start(localeIdForName(QString::fromLatin1(GetParam().locale)));
    w.onMenuCommand(resources::ID_HELP_HELP);
    ASSERT_EQ(fakes.shell.opened.size(), 1);
    EXPECT_TRUE(fakes.shell.opened.at(0).endsWith(QString::fromLatin1(GetParam().page)))
        << fakes.shell.opened.at(0).toStdString();
}

// zh_TW and zh_HK are Chinese too and still get en.html, so a choice made on the "zh" part alone
// would fail here.
INSTANTIATE_TEST_SUITE_P(MainWindow, HelpPage,
                         ::testing::Values(HelpCase{"zh_CN", "zh.html"}, HelpCase{"en_US", "en.html"},
                                           HelpCase{"zh_TW", "en.html"}, HelpCase{"zh_HK", "en.html"},
                                           HelpCase{"de_DE", "en.html"}, HelpCase{"en_GB", "en.html"},
                                           HelpCase{"C", "en.html"}),
                         [](const auto& p) { return std::string(p.param.locale); });

// The stand-in for the system menu speaks the system's language, as the desktop's would; the
// About item is the program's own string, the same everywhere.
struct SystemMenuCase {
    const char* locale;
    // The items in order without separators; the About item comes last.
    QStringList texts;
};
class SystemMenuTexts : public MainWindowTest, public ::testing::WithParamInterface<SystemMenuCase> {};

TEST_P(SystemMenuTexts, WindowCommandsInTheSystemLanguage)
{
    auto& w = start(localeIdForName(QString::fromLatin1(GetParam().locale)));
    QStringList texts;
    for (const QAction* action : w.systemMenu()->actions()) {
        if (!action->isSeparator()) {
            texts.append(action->text());
        }
    }
    EXPECT_EQ(texts, GetParam().texts);
}

// zh_CN and zh_SG share the Simplified texts, zh_TW and zh_HK the Traditional ones; the two sets
// differ in Restore and Close but not in Minimize. German falls back to English. The About text is
// the same in all six cases.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, SystemMenuTexts,
    ::testing::Values(
        SystemMenuCase{"zh_CN", {u"还原(&R)"_s, u"最小化(&N)"_s, u"关闭(&C)"_s, u"关于 OrvoRadio2(&A)..."_s}},
        SystemMenuCase{"zh_SG", {u"还原(&R)"_s, u"最小化(&N)"_s, u"关闭(&C)"_s, u"关于 OrvoRadio2(&A)..."_s}},
        SystemMenuCase{"zh_TW", {u"還原(&R)"_s, u"最小化(&N)"_s, u"關閉(&C)"_s, u"关于 OrvoRadio2(&A)..."_s}},
        SystemMenuCase{"zh_HK", {u"還原(&R)"_s, u"最小化(&N)"_s, u"關閉(&C)"_s, u"关于 OrvoRadio2(&A)..."_s}},
        SystemMenuCase{"en_US", {u"Restore"_s, u"Minimize"_s, u"Close"_s, u"关于 OrvoRadio2(&A)..."_s}},
        SystemMenuCase{"de_DE", {u"Restore"_s, u"Minimize"_s, u"Close"_s, u"关于 OrvoRadio2(&A)..."_s}}),
    [](const auto& p) { return std::string(p.param.locale); });

// ---- Submenus rebuilt from the files ----

TEST_F(MainWindowTest, HistoryIsRebuiltFromSessionsAndLosesThePlaceholder)
{
    writeFile(u"Config.xml"_s, "<OrvoRadio><General/><Session title=\"Morning\"/><Session title=\"R&amp;B\"/>"
                               "<General><Session title=\"inside\"/></General></OrvoRadio>");
    auto& w = start();
    QMenu* history = app::popupAt(*app::popupAt(*w.menuBar(), 0), 2);
    EXPECT_EQ(itemTexts(history), QStringList{u"One"_s});
    w.rebuildSubmenus();
    EXPECT_EQ(itemTexts(history), (QStringList{u"Morning"_s, u"R&B"_s}));
}

// The placeholder goes even when there is nothing to put in its place.
TEST_F(MainWindowTest, HistoryStaysEmptyWithoutConfigFile)
{
    auto& w = start();
    w.rebuildSubmenus();
    EXPECT_TRUE(app::popupAt(*app::popupAt(*w.menuBar(), 0), 2)->actions().isEmpty());
}

TEST_F(MainWindowTest, HistoryEntryPlaysTheFavoriteOfThatTitle)
{
    writeFile(u"Config.xml"_s, "<OrvoRadio><Session title=\"Jazz\"/><Session title=\"Nothing\"/></OrvoRadio>");
    writeFile(u"Favorites.xml"_s,
              "<OrvoRadio><Station title=\"Rock\" url=\"\"><Source>http://rock/</Source></Station>"
              "<Station title=\"Jazz\" url=\"\"><Source>http://jazz/</Source></Station></OrvoRadio>");
    auto& w = start();
    w.rebuildSubmenus();
    w.onMenuCommand(resources::ID_HISTORY_FIRST);
    EXPECT_EQ(player.urls(), QStringList{u"http://jazz/"_s});
    w.onMenuCommand(resources::ID_HISTORY_FIRST + 1); // no favorite of that title: nothing
    EXPECT_EQ(player.urls(), QStringList{u"http://jazz/"_s});
}

// Each station chosen becomes the first History entry, under the name it was chosen by (its
// address where it had none), and plays again by its own address, whatever the favorites say;
// the reconnect check and the current station again are no new choice.
TEST_F(MainWindowTest, HistoryListsTheStationsChosenAndPlaysThemByTheirAddress)
{
    writeFile(u"Config.xml"_s, "<OrvoRadio>\r\n<General>\r\n<TrayOnClose>true</TrayOnClose>\r\n</General>\r\n"
                               "<Session title=\"Old\"/>\r\n</OrvoRadio>\r\n");
    writeFile(u"Favorites.xml"_s, "<OrvoRadio><Station title=\"Jazz\" url=\"\"><Source>http://elsewhere/</Source>"
                                  "</Station></OrvoRadio>");
    auto& w = start();
    keeper->play({u"http://127.0.0.1:1/jazz"_s, u"Jazz"_s, {}}, playback::Why::Directory);
    playAddress(u"http://me:secret@127.0.0.1:1/typed"_s);
    reconnectCheck->tick();
    keeper->playCurrent();
    w.history().waitForSaves();
    w.rebuildSubmenus();
    QMenu* history = app::popupAt(*app::popupAt(*w.menuBar(), 0), 2);
    EXPECT_EQ(itemTexts(history), (QStringList{u"http://me@127.0.0.1:1/typed"_s, u"Jazz"_s, u"Old"_s}));
    EXPECT_TRUE(readFile(u"Config.xml"_s).contains("<TrayOnClose>true</TrayOnClose>"));

    player.clearCalls();
    w.onMenuCommand(resources::ID_HISTORY_FIRST + 1);
    EXPECT_EQ(player.urls(), QStringList{u"http://127.0.0.1:1/jazz"_s});
    EXPECT_EQ(keeper->current().name, u"Jazz"_s);
    w.history().waitForSaves();
    w.rebuildSubmenus();
    EXPECT_EQ(itemTexts(history), (QStringList{u"Jazz"_s, u"http://me@127.0.0.1:1/typed"_s, u"Old"_s}));
    w.onMenuCommand(resources::ID_HISTORY_FIRST + 1);
    EXPECT_EQ(player.urls().last(), u"http://me:secret@127.0.0.1:1/typed"_s) << "the address keeps what it needs";
}

struct HistoryCase {
    const char* name;
    // Inserted as it stands, so it must be well-formed XML.
    QByteArray favorites;         // the stations inside the OrvoRadio root of Favorites.xml
    QString title;                // the History entry chosen
    // An empty string is a third outcome: the player is called, with an empty address.
    std::optional<QString> plays; // nullopt: nothing plays
};

class HistoryEntry : public MainWindowTest, public ::testing::WithParamInterface<HistoryCase> {};

// The History entry and the Favorites item of the same title play the same address, also where
// the address walk of the Favorites submenu does not give the station's own address.
TEST_P(HistoryEntry, PlaysWhatTheFavoritesItemOfItsTitlePlays)
{
    const HistoryCase& c = GetParam();
    writeFile(u"Config.xml"_s, "<OrvoRadio><Session title=\"" + c.title.toUtf8() + "\"/></OrvoRadio>");
    writeFile(u"Favorites.xml"_s, "<OrvoRadio>" + c.favorites + "</OrvoRadio>");
    auto& w = start();
    playAddress(u"http://before/"_s);
    // That station became the first History entry, saved on a thread of its own: once it is
    // saved, the file is the case's own again.
    w.history().waitForSaves();
    writeFile(u"Config.xml"_s, "<OrvoRadio><Session title=\"" + c.title.toUtf8() + "\"/></OrvoRadio>");
    player.clearCalls();
    w.rebuildSubmenus();

    w.onMenuCommand(resources::ID_HISTORY_FIRST);
    const QStringList fromHistory = player.urls();
    EXPECT_EQ(fromHistory, c.plays ? QStringList{*c.plays} : QStringList{});

    const QStringList titles = itemTexts(app::popupAt(*w.menuBar(), 1)).mid(2);
    const qsizetype item = titles.indexOf(c.title);
    if (item >= 0) {
        player.clearCalls();
        w.onMenuCommand(resources::ID_FAVORITE_FIRST + static_cast<int>(item));
        EXPECT_EQ(player.urls(), fromHistory);
    } else {
        EXPECT_FALSE(c.plays.has_value());
    }
}

// In OneAddressEach, Jazz is the second item, so the second address of the file plays, which here
// happens to be its own. The following cases shift that count. In OtherElementBeforeTheStations,
// Jazz is the first item listed, but the first address of the file is the one in Note.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, HistoryEntry,
    ::testing::Values(
        HistoryCase{"OneAddressEach",
                    "<Station title=\"Rock\"><Source>http://rock/</Source></Station>"
                    "<Station title=\"Jazz\"><Source>http://jazz/</Source></Station>",
                    u"Jazz"_s, u"http://jazz/"_s},
        // The walk counts addresses across the file: Rock's second address is number 2.
        HistoryCase{"EarlierStationWithTwoAddresses",
                    "<Station title=\"Rock\"><Source>http://rock/</Source><Source>http://rock2/</Source></Station>"
                    "<Station title=\"Jazz\"><Source>http://jazz/</Source></Station>",
                    u"Jazz"_s, u"http://rock2/"_s},
        // Fewer addresses than the number: the address becomes empty, and the player stops.
        HistoryCase{"EarlierStationWithoutAddress",
                    "<Station title=\"Rock\"/><Station title=\"Jazz\"><Source>http://jazz/</Source></Station>",
                    u"Jazz"_s, QString()},
        // Other children of the root are walked but not listed.
        HistoryCase{"OtherElementBeforeTheStations",
                    "<Note><Text>http://note/</Text></Note>"
                    "<Station title=\"Jazz\"><Source>http://jazz/</Source></Station>",
                    u"Jazz"_s, u"http://note/"_s},
        // Two favorites of one title: the first item of the submenu.
        HistoryCase{"TwoFavoritesOfOneTitle",
                    "<Station title=\"Jazz\"><Source>http://jazz1/</Source></Station>"
                    "<Station title=\"Jazz\"><Source>http://jazz2/</Source></Station>",
                    u"Jazz"_s, u"http://jazz1/"_s},
        HistoryCase{"NoFavoriteOfThatTitle", "<Station title=\"Rock\"><Source>http://rock/</Source></Station>",
                    u"Jazz"_s, std::nullopt}),
    [](const auto& p) { return std::string(p.param.name); });

// Three stations with one address each, so item number and address number agree. The second title
// holds an ampersand, to check how it is shown in the menus.
const QByteArray kThreeFavorites = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                   "<OrvoRadio version=\"Orvo Radio Favorites 2.0\">\n"
                                   "<Station title=\"One\" url=\"\"><Source>http://one/</Source></Station>\n"
                                   "<Station title=\"Two &amp; more\" url=\"\"><Source>http://two/</Source></Station>\n"
                                   "<Station title=\"Three\" url=\"\"><Source>http://three/</Source></Station>\n"
                                   "</OrvoRadio>\n";

TEST_F(MainWindowTest, FavoritesMenuFollowsTheFileAtEveryOpening)
{
    auto& w = start();
    QMenu* favorites = app::popupAt(*w.menuBar(), 1);
    const QStringList fixed{u"Add current Station"_s, u"Empty Favorites List"_s};

    w.rebuildSubmenus(); // missing file
    EXPECT_EQ(itemTexts(favorites), fixed);
    EXPECT_EQ(w.favoritesItemCount(), 1);

    writeFile(u"Favorites.xml"_s, kThreeFavorites);
    w.rebuildSubmenus();
    EXPECT_EQ(itemTexts(favorites), fixed + (QStringList{u"One"_s, u"Two & more"_s, u"Three"_s}));
    EXPECT_EQ(w.favoritesItemCount(), 4);

    writeFile(u"Favorites.xml"_s, "<OrvoRadio version=\"x\"/>");
    w.rebuildSubmenus();
    EXPECT_EQ(itemTexts(favorites), fixed);
}

TEST_F(MainWindowTest, OpeningAnyMenuRebuildsTheSubmenus)
{
    auto& w = start();
    // Written after start(), so the count below can only come from the rebuild that the opening
    // sets off.
    writeFile(u"Favorites.xml"_s, kThreeFavorites);
    // The signal is sent by hand, which runs the handlers of an opening without putting a menu on
    // the screen.
    emit app::popupAt(*w.menuBar(), 6)->aboutToShow(); // the Help menu
    EXPECT_EQ(w.favoritesItemCount(), 4);
}

// With files that did not change, an opening parses nothing and leaves the submenus as they
// are: the same items, the same count; a change shows at the next opening.
TEST_F(MainWindowTest, UnchangedFilesLeaveTheSubmenusAsTheyAre)
{
    writeFile(u"Favorites.xml"_s, kThreeFavorites);
    writeFile(u"Config.xml"_s, "<OrvoRadio><Session title=\"Morning\"/></OrvoRadio>");
    // Both files must look old before they are first read, because the stamp of a file saved just
    // now is not yet relied on, and the submenus might be rebuilt for that reason alone.
    for (const QString& name : {u"Favorites.xml"_s, u"Config.xml"_s}) {
        makeOld(name);
    }
    auto& w = start();
    QMenu* favorites = app::popupAt(*w.menuBar(), 1);
    QMenu* history = app::popupAt(*app::popupAt(*w.menuBar(), 0), 2);
    w.rebuildSubmenus();
    // Keeps the actions themselves and not their texts, so that items left alone can be told from
    // equal ones made anew.
    const QList<QAction*> favoriteItems = favorites->actions();
    const QList<QAction*> historyItems = history->actions();

    emit app::popupAt(*w.menuBar(), 0)->aboutToShow(); // File, then its History inside it
    emit history->aboutToShow();
    EXPECT_EQ(favorites->actions(), favoriteItems);
    EXPECT_EQ(history->actions(), historyItems);
    EXPECT_EQ(w.favoritesItemCount(), 4);

    // The new content carries a current stamp, unlike the backdated file, so the next rebuild has
    // to read it.
    writeFile(u"Favorites.xml"_s, "<OrvoRadio><Station title=\"Only\" url=\"\"><Source>http://only/</Source>"
                                  "</Station></OrvoRadio>");
    w.rebuildSubmenus();
    EXPECT_EQ(itemTexts(favorites), (QStringList{u"Add current Station"_s, u"Empty Favorites List"_s, u"Only"_s}));
    EXPECT_EQ(w.favoritesItemCount(), 2);
    // Config.xml did not change, so History keeps its very items while Favorites is rebuilt: each
    // submenu follows its own file.
    EXPECT_EQ(history->actions(), historyItems);
}

TEST_F(MainWindowTest, ChoosingAFavoritePlaysItsAddress)
{
    writeFile(u"Favorites.xml"_s, kThreeFavorites);
    auto& w = start();
    w.rebuildSubmenus();
    w.commands().action(resources::ID_FAVORITE_FIRST + 1)->trigger();
    EXPECT_EQ(currentAddress(), u"http://two/"_s);
    EXPECT_EQ(player.urls(), QStringList{u"http://two/"_s});
}

TEST_F(MainWindowTest, FavoriteBeyondTheFileEmptiesTheAddressAndNoFileChangesNothing)
{
    auto& w = start();
    playAddress(u"http://kept/"_s);
    w.onMenuCommand(resources::ID_FAVORITE_FIRST + 5); // no file: nothing changes
    EXPECT_EQ(currentAddress(), u"http://kept/"_s);

    writeFile(u"Favorites.xml"_s, kThreeFavorites);
    w.onMenuCommand(resources::ID_FAVORITE_FIRST + 5);
    EXPECT_EQ(currentAddress(), QString());
    EXPECT_EQ(player.urls().last(), QString());
}

// 250 stations are offered and 201 are listed, after the two fixed items; the other 49 are left
// out. All share one address, since only the number of items matters here.
TEST_F(MainWindowTest, SubmenuListsEveryFavoriteItsCommandRangeCanNumber)
{
    QByteArray file = "<OrvoRadio>";
    for (int i = 0; i < 250; ++i) {
        file += "<Station title=\"S" + QByteArray::number(i) + "\" url=\"\"><Source>u</Source></Station>";
    }
    writeFile(u"Favorites.xml"_s, file + "</OrvoRadio>");
    auto& w = start();
    w.rebuildSubmenus();
    EXPECT_EQ(app::popupAt(*w.menuBar(), 1)->actions().size(), 2 + 201);
}

// ---- Rotation commands ----

// The walk itself is the keeper's (tests/playback): each command reaches it.
TEST_F(MainWindowTest, NextStationOverTimeModeAltCAndSimplyModeReachTheKeeper)
{
    writeFile(u"Playlist.xml"_s, "<OrvoRadio><Playlist1><Station Name=\"a\">http://a/</Station>"
                                 "<Station Name=\"b\">http://b/</Station><Station Name=\"c\">http://c/</Station>"
                                 "</Playlist1></OrvoRadio>");
    auto& w = start();
    playAddress(u"http://current/"_s);
    player.clearCalls();
    w.onMenuCommand(resources::ID_PLAYING_NEXTSTATION);
    w.onMenuCommand(resources::ID_MODE_OVERTIME);
    w.onHotkey(resources::ID_HOTKEY_NEXT);
    w.onMenuCommand(resources::ID_MODE_SIMPLY);
    EXPECT_EQ(player.urls(), (QStringList{u"http://a/"_s, u"http://b/"_s, u"http://c/"_s, u"http://current/"_s}));
}

// ---- Hotkeys ----

TEST_F(MainWindowTest, MuteHotkeyTogglesMuteAndItsCheckMark)
{
    auto& w = start();
    QAction* mute = w.commands().action(resources::ID_PLAYING_MUTE);
    w.onHotkey(resources::ID_HOTKEY_MUTE);
    EXPECT_TRUE(player.settings().mute());
    EXPECT_TRUE(mute->isChecked());
    w.onHotkey(resources::ID_HOTKEY_MUTE);
    EXPECT_FALSE(player.settings().mute());
    EXPECT_FALSE(mute->isChecked());
}

// The player bar's own button (and MPRIS) mute the player without a menu command: the check
// mark still shows the player's state.
TEST_F(MainWindowTest, MuteCheckMarkFollowsThePlayerWhoeverMutesIt)
{
    auto& w = start();
    QAction* mute = w.commands().action(resources::ID_PLAYING_MUTE);
    player.settings().setMute(true);
    EXPECT_TRUE(mute->isChecked());
    w.onHotkey(resources::ID_HOTKEY_MUTE);
    EXPECT_FALSE(player.settings().mute());
    EXPECT_FALSE(mute->isChecked());
    player.settings().setMute(true);
    player.settings().setVolume(40);
    EXPECT_TRUE(mute->isChecked());
    player.settings().setMute(false);
    EXPECT_FALSE(mute->isChecked());
}

TEST_F(MainWindowTest, VolumeHotkeysStepByFiveAndTheControlKeepsTheRange)
{
    auto& w = start();
    player.settings().setVolume(100);
    w.onHotkey(resources::ID_HOTKEY_VOLUP);
    EXPECT_EQ(player.settings().volume(), 100);
    w.onHotkey(resources::ID_HOTKEY_VOLDOWN);
    EXPECT_EQ(player.settings().volume(), 95);
    player.settings().setVolume(3);
    w.onHotkey(resources::ID_HOTKEY_VOLDOWN);
    EXPECT_EQ(player.settings().volume(), 0);
}

TEST_F(MainWindowTest, PlayAndStopHotkeysAndMenuItemsReachTheControls)
{
    auto& w = start();
    w.onHotkey(resources::ID_HOTKEY_STOP);
    w.onHotkey(resources::ID_HOTKEY_PLAY);
    w.onMenuCommand(resources::ID_PLAYING_STOP);
    w.onMenuCommand(resources::ID_PLAYING_PLAY);
    EXPECT_EQ(player.stopCalls(), 2);
    EXPECT_EQ(player.playCalls(), 2);
    w.onMenuCommand(resources::ID_PLAYING_MUTE);
    EXPECT_TRUE(w.commands().action(resources::ID_PLAYING_MUTE)->isChecked());
}

TEST_F(MainWindowTest, RegisteredHotkeysActThroughTheSeam)
{
    // The keys must be enabled in the file before start(), or none is registered and the press
    // below finds no taker.
    writeGeneral("<EnableHotKey>true</EnableHotKey>");
    start();
    ASSERT_TRUE(hotkeys.press(Qt::AltModifier, Qt::Key_S));
    // Lets a delivery that goes through the event loop arrive before the stop calls are counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(player.stopCalls(), 1);
}

// ---- Tray, window commands ----

TEST_F(MainWindowTest, EveryHideLeavesOneTrayIconAndDoubleClickShows)
{
    auto& w = start();
    w.onMenuCommand(resources::ID_FILE_MINI);
    emit player.doubleClick(1, 0, 5, 5);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(tray.isAdded());
    tray.emitLeftButtonDown();
    EXPECT_FALSE(w.isVisible());
    tray.emitDoubleClicked();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(tray.isAdded()); // stays until the window goes
}

TEST_F(MainWindowTest, TrayMenuIsEnglishAndListsFavorites)
{
    writeFile(u"Favorites.xml"_s, kThreeFavorites);
    auto& w = start(kLocaleZhCn);
    tray.emitRightButtonDown(QPoint(10, 10));
    QMenu* popup = w.trayPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(itemTexts(popup), (QStringList{u"Favorite"_s, u"Show Window"_s, u"Stop"_s, u"Mute"_s, u"Exit"_s}));
    emit popup->aboutToShow();
    QMenu* favorites = popup->actions().at(0)->menu();
    ASSERT_NE(favorites, nullptr);
    EXPECT_EQ(itemTexts(favorites), (QStringList{u"One"_s, u"Two & more"_s, u"Three"_s}));
    favorites->actions().at(2)->trigger();
    EXPECT_EQ(player.urls().last(), u"http://three/"_s);
    popup->hide();
}

TEST_F(MainWindowTest, AlwaysOnTopTogglesAndShowWindowLeavesItNotTopmost)
{
    auto& w = start();
    QAction* check = w.commands().action(resources::ID_SETTING_ALWAYSONTOP);
    w.onMenuCommand(resources::ID_SETTING_ALWAYSONTOP);
    EXPECT_TRUE(w.alwaysOnTop());
    EXPECT_TRUE(check->isChecked());
    EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_EQ(w.frameGeometry().size(), app::kTopmostOuterSize);

    w.onMenuCommand(resources::ID_TRAY_SHOWWINDOW);
    EXPECT_FALSE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(w.alwaysOnTop()); // flag and check mark unchanged
    EXPECT_TRUE(check->isChecked());

    w.onMenuCommand(resources::ID_SETTING_ALWAYSONTOP); // flag 1 -> 0: still not topmost
    EXPECT_FALSE(w.alwaysOnTop());
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
    w.onMenuCommand(resources::ID_SETTING_ALWAYSONTOP);
    EXPECT_TRUE(w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));
}

struct CloseCase {
    const char* name;
    QByteArray children;
    // Hides and ends can both be false: the close box then does nothing, and the window stays
    // visible.
    bool hides;
    bool ends;
};
class CloseBox : public MainWindowTest, public ::testing::WithParamInterface<CloseCase> {};

// Closes the window once per case and tells the three outcomes apart: hidden in the tray, dialog
// finished, or still on the screen.
TEST_P(CloseBox, FollowsTrayOnCloseReadAtEachClose)
{
    if (!GetParam().children.isNull()) {
        writeGeneral(GetParam().children);
    }
    auto& w = start();
    bool ended = false;
    QObject::connect(&w, &QDialog::finished, [&] { ended = true; });
    w.close();
    EXPECT_EQ(ended, GetParam().ends);
    EXPECT_EQ(tray.isAdded(), GetParam().hides);
    EXPECT_EQ(w.isVisible(), !GetParam().hides && !GetParam().ends);
}

// A missing setting is not the same as "false": "false" ends the dialog, while a file without the
// element, or no file, leaves the window open.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, CloseBox,
    ::testing::Values(CloseCase{"TrayOnCloseTrue", "<TrayOnClose>true</TrayOnClose>", true, false},
                      CloseCase{"TrayOnCloseFalse", "<TrayOnClose>false</TrayOnClose>", false, true},
                      CloseCase{"NoElement", "<TrayOnMinimize>true</TrayOnMinimize>", false, false},
                      CloseCase{"NoFile", QByteArray(), false, false}),
    [](const auto& p) { return std::string(p.param.name); });

struct MinimizeCase {
    const char* name;
    QByteArray children;
    bool toTray;
    // Both flags false means that the window neither goes to the tray nor stays minimized.
    bool staysMinimized;
};
class MinimizeBox : public MainWindowTest, public ::testing::WithParamInterface<MinimizeCase> {};

TEST_P(MinimizeBox, FollowsTrayOnMinimizeReadAtEachMinimize)
{
    if (!GetParam().children.isNull()) {
        writeGeneral(GetParam().children);
    }
    auto& w = start();
    w.showMinimized();
    // The window acts on a minimize once the state change has been delivered.
    (void)QTest::qWaitFor([&] { return tray.isAdded() == GetParam().toTray; }, 5000);
    // Where no tray icon is expected, the wait above is satisfied at once, before the window has
    // reacted. This pause gives a wrong reaction time to show.
    QTest::qWait(50);
    EXPECT_EQ(tray.isAdded(), GetParam().toTray);
    EXPECT_EQ(w.isHiddenToTray(), GetParam().toTray);
    EXPECT_EQ(w.isMinimized(), GetParam().staysMinimized);
}

// Here too a missing file differs from "false": with "false" the window stays minimized in the
// taskbar, without a file it does not stay minimized.
INSTANTIATE_TEST_SUITE_P(
    MainWindow, MinimizeBox,
    ::testing::Values(MinimizeCase{"TrayOnMinimizeTrue", "<TrayOnMinimize>true</TrayOnMinimize>", true, false},
                      MinimizeCase{"TrayOnMinimizeFalse", "<TrayOnMinimize>false</TrayOnMinimize>", false, true},
                      MinimizeCase{"NoFileKeepsTheWindow", QByteArray(), false, false}),
    [](const auto& p) { return std::string(p.param.name); });

// A desktop without a tray (GNOME on Wayland without its extension): a window hidden there
// could never be had back, so every way into the tray leaves it in the taskbar, the close box
// ends the program as TrayOnClose "false" would, and standard error says why, once.
TEST_F(MainWindowTest, WithoutATrayNothingHidesTheWindowAndTheReasonIsSaidOnce)
{
    tray.available = false;
    writeGeneral("<TrayOnClose>true</TrayOnClose><TrayOnMinimize>true</TrayOnMinimize>");
    QStringList warnings;
    static QStringList* kept = nullptr;
    kept = &warnings;
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtWarningMsg && text.contains(u"tray"_s)) {
                kept->append(text);
            }
        });
    auto& w = start();
    w.onMenuCommand(resources::ID_FILE_MINI);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isMinimized());
    EXPECT_FALSE(w.isHiddenToTray());
    emit player.doubleClick(1, 0, 5, 5);
    EXPECT_TRUE(w.isVisible());

    bool ended = false;
    QObject::connect(&w, &QDialog::finished, [&] { ended = true; });
    w.close();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(ended);
    EXPECT_EQ(tray.addCalls, 0);
    EXPECT_EQ(warnings.size(), 1) << warnings.join(u'\n').toStdString();
}

TEST_F(MainWindowTest, ExitHidesEndsAndLeavesNoFileChanged)
{
    writeGeneral("<StartHidden>true</StartHidden>");
    const QByteArray config = readFile(u"Config.xml"_s);
    auto& w = start();
    bool ended = false;
    QObject::connect(&w, &QDialog::finished, [&] { ended = true; });
    w.onMenuCommand(resources::ID_FILE_EXIT);
    EXPECT_TRUE(ended);
    EXPECT_FALSE(w.isVisible());
    window.reset();
    EXPECT_EQ(tray.removeCalls, 1);
    EXPECT_FALSE(tray.isAdded());
    EXPECT_EQ(hotkeys.unregisterCalls.size(), 6u);
    EXPECT_EQ(readFile(u"Config.xml"_s), config);
}

} // namespace
} // namespace orvo::test
