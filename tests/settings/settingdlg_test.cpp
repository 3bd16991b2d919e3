// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document_test_util.h"
#include "platform/tab_control.h"
#include "resources/resource_ids.h"
#include "settings/config_file.h"
#include "settings/config_theme.h"
#include "settings/settingdlg.h"
#include "support/fake_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {
namespace {

using document::test::copyFixture;
using document::test::readBytes;
using document::test::writeBytes;

// Drives the real preferences dialog with synthetic clicks and keys against a Config.xml in a
// temporary folder, then judges it by the bytes left in the file, the messages shown and the state
// of its widgets. The saving tests share one path: place a fixture, call open(), toggle boxes,
// press OK, read the file back. The fixture has to be in place before open(), because the boxes
// show what the file held at that moment. Other tests check texts, placing and theme colours,
// which depend on the locale, owner and theme handed over before the dialog is built.
constexpr std::array kTickBoxes{
    resources::IDC_CHECK_AUTOSTART,   resources::IDC_CHECK_AUTOMINI,    resources::IDC_CHECK_OPENLASTURL,
    resources::IDC_CHECK_ALWAYSONTOP, resources::IDC_CHECK_TRAYONCLOSE, resources::IDC_CHECK_TRAYONMINIMIZE,
    resources::IDC_CHECK_THEME,       resources::IDC_CHECK_HOTKEY,      resources::IDC_CHECK_TRANSPARENT,
};

// Members are destroyed in reverse order of declaration: the dialogs go first, while the fake
// services they were built with and the folder of their Config.xml still exist. Keep m_dialogs
// last when adding members.
class SettingDlgTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on to use a path
    // in a folder that was never made.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString config() const { return m_dir.filePath(u"Config.xml"_s); }
    void useFixture(const QString& relative) { copyFixture(relative, config()); }

    // Built and initialised as the Preferences command does, shown so that it takes clicks.
    SettingDlg& open(int localeId = resources::kLocaleEnUs, QWidget* owner = nullptr)
    {
        // Set before the dialog is constructed and create() runs, so that captions and control
        // texts are chosen for this locale and not for the one of an earlier open().
        m_services.locale = platform::SystemLocale(localeId);
        // Held by pointer so that a returned reference survives later calls: the vector may
        // reallocate as it grows, but the dialogs themselves do not move. Tests that keep one
        // dialog while opening another rely on this.
        m_dialogs.push_back(std::make_unique<SettingDlg>(m_services.services(), owner, config()));
        SettingDlg& dialog = *m_dialogs.back();
        dialog.create();
        dialog.show();
        return dialog;
    }

    static QCheckBox* box(SettingDlg& dialog, int id) { return dialog.item<QCheckBox>(id); }
    static std::vector<int> checkedBoxes(SettingDlg& dialog)
    {
        std::vector<int> checked;
        for (const int id : kTickBoxes) {
            if (box(dialog, id)->isChecked()) {
                checked.push_back(id);
            }
        }
        return checked;
    }
    // A click toggles, it does not set: its effect on a tick box depends on the state the box
    // opened in, and so on the fixture.
    static void click(SettingDlg& dialog, int id) { QTest::mouseClick(dialog.GetDlgItem(id), Qt::LeftButton); }

    QTemporaryDir m_dir;
    orvo::test::FakeServices m_services;
    std::vector<std::unique_ptr<SettingDlg>> m_dialogs;
};

struct OpeningCase {
    const char* name;
    const char* fixture; // nullptr: no Config.xml
    std::vector<int> checked;
    // Kept apart from the checked list because the two can disagree: a file with "true" and later
    // "false" leaves the Transparent box off but the window translucent.
    bool translucent;
};

// The boxes show the file as the readers see it: exactly "true" is on, the tag's case counts,
// the last of two values wins, and "Open Last Url" is never read.
TEST_F(SettingDlgTest, OpensWithTheStoredStates)
{
    using namespace resources;
    // Each list has to follow the order of kTickBoxes, since checkedBoxes() collects in that order
    // and vectors compare element by element. The first row names eight of the nine boxes:
    // OpenLastUrl in that fixture holds "keep me", which is not "true".
    const std::vector<OpeningCase> cases{
        {"all eight on",
         "dialog/all_true.xml",
         {IDC_CHECK_AUTOSTART, IDC_CHECK_AUTOMINI, IDC_CHECK_ALWAYSONTOP, IDC_CHECK_TRAYONCLOSE,
          IDC_CHECK_TRAYONMINIMIZE, IDC_CHECK_THEME, IDC_CHECK_HOTKEY, IDC_CHECK_TRANSPARENT},
         true},
        {"StartHidden missing",
         "config/missing_start_hidden.xml",
         {IDC_CHECK_TRAYONCLOSE, IDC_CHECK_TRAYONMINIMIZE, IDC_CHECK_THEME, IDC_CHECK_HOTKEY},
         false},
        {"EnableTheme with a capital T", "config/capital_t.xml", {}, false},
        {"two General groups, false then true", "config/two_general.xml", {IDC_CHECK_THEME}, false},
        {"values that only look like true", "config/value_spellings.xml", {IDC_CHECK_HOTKEY}, false},
        // The walk makes the dialog translucent when it meets "true", before the later "false".
        {"transparent true then false", "dialog/transparent_then_off.xml", {}, true},
        {"no Config.xml", nullptr, {}, false},
    };
    for (const OpeningCase& c : cases) {
        SCOPED_TRACE(c.name);
        // All rows share one path. Without the removal, the row with no fixture would open on the
        // file of the row before it.
        QFile::remove(config());
        if (c.fixture != nullptr) {
            useFixture(QString::fromUtf8(c.fixture));
        }
        SettingDlg& dialog = open();
        EXPECT_EQ(checkedBoxes(dialog), c.checked);
        // Qt's opacity runs from 0.0 to 1.0 while the alpha counts to 255; dividing by 255.0 keeps
        // the fraction that an integer division would drop.
        EXPECT_DOUBLE_EQ(dialog.windowOpacity(), c.translucent ? SettingDlg::kAlpha / 255.0 : 1.0);
        dialog.close();
    }
}

// Even a value that is neither "true" nor "false" has to survive: the fixture's OpenLastUrl reads
// as off, so its unticked box must leave the text "keep me" alone instead of turning it into
// "false".
TEST_F(SettingDlgTest, OkWithoutChangesWritesTheFileBackAsItWas)
{
    useFixture(u"dialog/all_true.xml"_s);
    const QByteArray before = readBytes(config());
    SettingDlg& dialog = open();
    click(dialog, resources::IDOK);
    EXPECT_EQ(dialog.result(), platform::IDOK);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(readBytes(config()), before);
    // A message box is for saves that fail or set a file aside; a plain save is silent.
    EXPECT_TRUE(m_services.messages.shown().isEmpty());
}

// Only the key elements change, and "Open Last Url" gets its own element; other elements and
// the Session entries stay as they were.
TEST_F(SettingDlgTest, OkWritesEachBoxIntoItsElement)
{
    useFixture(u"dialog/all_true.xml"_s);
    QByteArray expected = readBytes(config());
    // These three boxes open ticked, so one click on each must turn "true" into "false". The Auto
    // Start box is stored under AutoPlayOnStart. The expected bytes are made from the fixture
    // itself, so a change anywhere else in the file fails the comparison too.
    expected.replace("<AutoPlayOnStart>true<", "<AutoPlayOnStart>false<");
    expected.replace("<Enabletheme>true<", "<Enabletheme>false<");
    expected.replace("<EnableTransparent>true<", "<EnableTransparent>false<");

    SettingDlg& dialog = open();
    click(dialog, resources::IDC_CHECK_AUTOSTART);
    click(dialog, resources::IDC_CHECK_THEME);
    click(dialog, resources::IDC_CHECK_TRANSPARENT);
    click(dialog, resources::IDC_CHECK_OPENLASTURL);
    EXPECT_TRUE(box(dialog, resources::IDC_CHECK_OPENLASTURL)->isChecked());
    click(dialog, resources::IDOK);

    // This box opens unticked, so the same single click goes the other way, and the old text is
    // replaced as a whole.
    expected.replace("<OpenLastUrl>keep me<", "<OpenLastUrl>true<");
    EXPECT_EQ(readBytes(config()), expected);

    // The box opens as it was stored, and unticked it stores "false" in the same element.
    SettingDlg& again = open();
    EXPECT_TRUE(box(again, resources::IDC_CHECK_OPENLASTURL)->isChecked());
    click(again, resources::IDC_CHECK_OPENLASTURL);
    click(again, resources::IDOK);
    EXPECT_TRUE(readBytes(config()).contains("<OpenLastUrl>false</OpenLastUrl>"));
    // With the check above, this shows that the existing element was rewritten and that no second
    // one with the old value was left beside it.
    EXPECT_FALSE(readBytes(config()).contains("<OpenLastUrl>true"));
}

// Every way out must report IDCANCEL, hide the dialog and leave the disk as it was, which for a
// missing file means that none is created.
TEST_F(SettingDlgTest, CancelWritesNothing)
{
    struct Case {
        const char* name;
        const char* fixture;
        std::function<void(SettingDlg&)> cancel;
    };
    const std::vector<Case> cases{
        {"Cancel button", "config/two_general.xml", [](SettingDlg& d) { click(d, resources::IDCANCEL); }},
        {"Escape", "dialog/all_true.xml", [](SettingDlg& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"close box", "config/capital_t.xml", [](SettingDlg& d) { d.close(); }},
        {"Cancel with no file", nullptr, [](SettingDlg& d) { click(d, resources::IDCANCEL); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(config());
        if (c.fixture != nullptr) {
            useFixture(QString::fromUtf8(c.fixture));
        }
        const QByteArray before = c.fixture != nullptr ? readBytes(config()) : QByteArray();
        SettingDlg& dialog = open();
        // Two boxes are changed first, so that a save made by mistake would show up as different
        // bytes or as a new file.
        click(dialog, resources::IDC_CHECK_THEME);
        click(dialog, resources::IDC_CHECK_AUTOMINI);
        c.cancel(dialog);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), platform::IDCANCEL);
        if (c.fixture != nullptr) {
            EXPECT_EQ(readBytes(config()), before);
        } else {
            EXPECT_FALSE(QFile::exists(config()));
        }
    }
}

// An element that only resembles a key is not that key: it keeps its text, and the real key
// is added so that the box's state is kept.
TEST_F(SettingDlgTest, OkLeavesAWronglySpelledKeyAlone)
{
    useFixture(u"config/capital_t.xml"_s);
    SettingDlg& dialog = open();
    // The file does say "true", but under EnableTheme; the key is Enabletheme. Should the box open
    // ticked, the counts below would prove nothing.
    ASSERT_FALSE(box(dialog, resources::IDC_CHECK_THEME)->isChecked());
    click(dialog, resources::IDOK);

    const QByteArray after = readBytes(config());
    EXPECT_EQ(after.count("<EnableTheme>true</EnableTheme>"), 1);
    EXPECT_EQ(after.count("<Enabletheme>false</Enabletheme>"), 1);
    // The fallback of true makes an absent key fail as well: only a stored "false" passes.
    EXPECT_FALSE(readGeneral(config())[static_cast<size_t>(ConfigKey::Enabletheme)].value_or(true));
}

// A box whose key is missing from the file is not lost when checked.
TEST_F(SettingDlgTest, OkStoresABoxWhoseKeyWasMissing)
{
    useFixture(u"config/missing_start_hidden.xml"_s);
    SettingDlg& dialog = open();
    click(dialog, resources::IDC_CHECK_AUTOMINI);
    click(dialog, resources::IDOK);

    // StartHidden is the key behind the Auto Mini box. Comparing with a filled optional means that
    // the key must now exist, not merely read as on.
    EXPECT_EQ(readGeneral(config())[static_cast<size_t>(ConfigKey::StartHidden)], std::optional(true));
    SettingDlg& again = open();
    EXPECT_TRUE(box(again, resources::IDC_CHECK_AUTOMINI)->isChecked());
}

// The groups hold false, then true, and the last value wins, so the box opens ticked. Unticking
// must reach both: if only the first group were written, the "true" in the second would win again
// at the next opening.
TEST_F(SettingDlgTest, OkWritesTheBoxIntoBothGeneralGroups)
{
    useFixture(u"config/two_general.xml"_s);
    SettingDlg& dialog = open();
    ASSERT_TRUE(box(dialog, resources::IDC_CHECK_THEME)->isChecked());
    click(dialog, resources::IDC_CHECK_THEME);
    click(dialog, resources::IDOK);

    const QByteArray after = readBytes(config());
    EXPECT_EQ(after.count("<Enabletheme>false</Enabletheme>"), 2);
    EXPECT_FALSE(after.contains("<Enabletheme>true"));
    // The other seven keys were missing and are added to the first group.
    const GeneralValues values = readGeneral(config());
    // A filled optional holding false differs from an empty one, so a key that was never written
    // fails here; the index in the output tells which.
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i], std::optional(false)) << i;
    }
    // The second group still holds nothing but its own key, and its lines still end in a bare LF,
    // as the rest of that group's expected text shows.
    EXPECT_TRUE(after.contains("<General>\n<Enabletheme>false</Enabletheme>\n</General>\n</OrvoRadio>"));
}

// A save that fails would lose the user's choices: the dialog says why and stays open.
TEST_F(SettingDlgTest, OkThatCannotSaveTellsWhyAndStaysOpen)
{
    // The parent folder is missing, so the file cannot be created there.
    const QString unreachable = m_dir.filePath(u"no such folder/Config.xml"_s);
    m_services.locale = platform::SystemLocale(resources::kLocaleEnUs);
    // Built by hand because open() always passes config(), which can be written. The steps are
    // otherwise the same.
    SettingDlg dialog(m_services.services(), nullptr, unreachable);
    dialog.create();
    dialog.show();
    click(dialog, resources::IDC_CHECK_THEME);
    click(dialog, resources::IDOK);

    ASSERT_EQ(m_services.messages.shown().size(), 1);
    const auto& shown = m_services.messages.shown().first();
    EXPECT_EQ(shown.owner, &dialog);
    EXPECT_TRUE(shown.text.contains(QFileInfo(unreachable).absoluteFilePath())) << shown.text.toStdString();
    EXPECT_TRUE(shown.text.startsWith(u"The settings could not be saved to "_s));
    // The fixed words with ": " come to 37 characters. A text longer than those plus the path must
    // therefore also carry a reason, whose wording is left open here.
    EXPECT_GT(shown.text.size(), u"The settings could not be saved to : "_s.size() + unreachable.size());
    EXPECT_TRUE(dialog.isVisible());
    // The user's choice is still in the box, so OK can be pressed again once the cause is gone.
    EXPECT_TRUE(box(dialog, resources::IDC_CHECK_THEME)->isChecked());
    EXPECT_FALSE(QFile::exists(unreachable));
}

// A Config.xml of another program cannot take the settings beside its own root, and an
// ill-formed one is repaired from what could be read: either way the old file is kept as a
// backup, the user is told which in the same words, and the settings are stored.
TEST_F(SettingDlgTest, OkOnAForeignOrIllFormedFileKeepsItAsABackupAndSaysWhere)
{
    for (const QString& fixture : {u"config/foreign_root.xml"_s, u"config/ill_formed.xml"_s}) {
        SCOPED_TRACE(fixture.toStdString());
        // Cleared so that the backup compared below can only come from this round and not from the
        // previous fixture. The messages are cleared for the same reason, as exactly one is
        // expected.
        QFile::remove(config() + u".bak"_s);
        m_services.messages.clear();
        useFixture(fixture);
        const QByteArray original = readBytes(config());
        SettingDlg& dialog = open();
        click(dialog, resources::IDC_CHECK_THEME);
        click(dialog, resources::IDOK);

        ASSERT_EQ(m_services.messages.shown().size(), 1);
        const auto& shown = m_services.messages.shown().first();
        EXPECT_EQ(shown.owner, &dialog);
        EXPECT_EQ(shown.text, document::foreignFileKeptText(config(), config() + u".bak"_s));
        // The backup must hold the bytes from before the dialog opened; otherwise what could not
        // be carried over into the new file would be lost.
        EXPECT_EQ(readBytes(config() + u".bak"_s), original);
        // The box was off for both fixtures, so one click must end as a stored "true" in the file
        // that took the old one's place.
        EXPECT_EQ(readGeneral(config())[static_cast<size_t>(ConfigKey::Enabletheme)], std::optional(true));
        EXPECT_FALSE(dialog.isVisible());
    }
}

struct LanguageCase {
    int localeId;
    QString caption;
    // Empty means that the tab control exists but has no tabs at all.
    QStringList tabs;
};

TEST_F(SettingDlgTest, CaptionAndTabsFollowTheSystemLanguage)
{
    const QStringList english{u"General"_s, u"Audio"_s, u"More"_s, u"Advanced"_s, u"SkyDirver"_s};
    const QStringList chinese{u"标准"_s, u"声音"_s, u"高级"_s, u"其它"_s, u"SkyDirver"_s};
    // English and the locales without texts of their own share the same caption, so only the tabs
    // tell them apart. Traditional Chinese counts among the latter and does not borrow the
    // Simplified texts.
    const std::vector<LanguageCase> cases{
        {resources::kLocaleZhCn, u"设置"_s, chinese},
        {resources::kLocaleEnUs, u"Dialog 268+188"_s, english},
        {resources::kLocaleZhTw, u"Dialog 268+188"_s, {}},
        {resources::kLocaleInvariant, u"Dialog 268+188"_s, {}},
    };
    for (const LanguageCase& c : cases) {
        SCOPED_TRACE(c.localeId);
        SettingDlg& dialog = open(c.localeId);
        EXPECT_EQ(dialog.windowTitle(), c.caption);
        auto* tabs = dialog.item<platform::TabControl>(resources::IDC_TAB);
        // Fatal, because the loop below dereferences the pointer.
        ASSERT_NE(tabs, nullptr);
        QStringList texts;
        for (int i = 0; i < tabs->count(); ++i) {
            texts.append(tabs->tabText(i));
        }
        EXPECT_EQ(texts, c.tabs);
    }
}

TEST_F(SettingDlgTest, ControlTextsFollowTheSystemLanguage)
{
    struct Row {
        int id;
        QString english; // also every other system's: the template's text
        QString chinese;
    };
    using namespace resources;
    // Some rows expect a text that looks like a leftover, or the same text in both columns; they
    // pin what the dialog shows now, so a changed wording has to be changed here too.
    const std::vector<Row> rows{
        {IDOK, u"OK"_s, u"保存设置"_s},
        {IDCANCEL, u"Cancel"_s, u"算了"_s},
        {IDC_CHECK_AUTOSTART, u"Auto Start"_s, u"启动后播放"_s},
        {IDC_CHECK_AUTOMINI, u"Auto Mini"_s, u"启动后隐藏"_s},
        {IDC_CHECK_OPENLASTURL, u"Open Last Url"_s, u"自动播放上次列表"_s},
        {IDC_CHECK_ALWAYSONTOP, u"Alway On Top"_s, u"窗口在最上"_s},
        {IDC_CHECK_TRAYONCLOSE, u"MiniMize To tray On close"_s, u"关闭到任务栏"_s},
        {IDC_CHECK_TRAYONMINIMIZE, u"Minimize to tray"_s, u"最小化到任务栏"_s},
        {IDC_CHECK_THEME, u"Enable theme"_s, u"主题背景可用"_s},
        {IDC_CHECK_HOTKEY, u"Enable HotKey"_s, u"热键可用"_s},
        {IDC_CHECK_TRANSPARENT, u"Transparent"_s, u"透明效果"_s},
        {IDC_GROUP_SETTING, u"Setting"_s, u"Setting"_s},
        {IDC_GROUP_HOTKEY, u"HotKey"_s, u"热键设置"_s},
        {IDC_GROUP_THEME, u"Static"_s, u"主题设置"_s},
        {IDC_LABEL_USERNAME, u"Name"_s, u"用户名字"_s},
        {IDC_LABEL_PASSWORD, u"PassWord"_s, u"用户密码"_s},
        {IDC_BUTTON_ADDNEW, u"Login in"_s, u"登录"_s},
        {IDC_BUTTON_DELETE, u"Login out"_s, u"注销"_s},
        {IDC_BUTTON_ALLDELETE, u"Download List"_s, u"下载列表"_s},
        {IDC_BUTTON_UPLOAD, u"Upload List"_s, u"上传列表"_s},
    };
    // The zh-TW round guards the fallback: it is a Chinese locale, yet it must take the English
    // column.
    for (const int language : {resources::kLocaleZhCn, resources::kLocaleEnUs, resources::kLocaleZhTw}) {
        SettingDlg& dialog = open(language);
        for (const Row& row : rows) {
            EXPECT_EQ(dialog.GetDlgItemText(row.id), language == resources::kLocaleZhCn ? row.chinese : row.english)
                << "language " << language << ", control " << row.id;
        }
    }
}

// The desktop's font is wider than the one the template was laid out for.
TEST_F(SettingDlgTest, ALongTickBoxTextGrowsIntoTheRoomBesideIt)
{
    SettingDlg& dialog = open(resources::kLocaleZhCn);
    const QWidget* openLast = dialog.GetDlgItem(resources::IDC_CHECK_OPENLASTURL);
    const QWidget* onTop = dialog.GetDlgItem(resources::IDC_CHECK_ALWAYSONTOP);
    EXPECT_FALSE(openLast->geometry().intersects(onTop->geometry()));
    // The box needs its full size hint only if there is room; otherwise it has to reach to within
    // 2 pixels of its neighbour. With a hint of 120 and the neighbour starting 100 pixels to the
    // right, a width of 98 is enough.
    EXPECT_GE(openLast->width(), std::min(openLast->sizeHint().width(), onTop->x() - openLast->x() - 2));
    // Only the width may grow. The template's height of 10 is in dialog units, which
    // mapDialogRect() turns into pixels for the dialog's font.
    EXPECT_EQ(openLast->height(), dialog.mapDialogRect(QRect(16, 47, 59, 10)).height());
}

TEST_F(SettingDlgTest, HiddenControlsStayHiddenAndIconsShow)
{
    SettingDlg& dialog = open(resources::kLocaleZhCn);
    for (const int id : {resources::IDC_HOTKEY, resources::IDC_EDIT1, resources::IDC_EDIT2,
                         resources::IDC_LABEL_USERNAME, resources::IDC_LABEL_PASSWORD, resources::IDC_BUTTON_ADDNEW,
                         resources::IDC_BUTTON_DELETE, resources::IDC_BUTTON_ALLDELETE, resources::IDC_BUTTON_UPLOAD}) {
        // isVisible() is also false for a child of a hidden window, so this says something about
        // the control itself only because open() has shown the dialog.
        EXPECT_FALSE(dialog.GetDlgItem(id)->isVisible()) << id;
    }
    for (const int id : {resources::IDC_ICON_PLUS, resources::IDC_ICON_MINUS, resources::IDC_ICON_PLAY,
                         resources::IDC_ICON_PREVIOUS, resources::IDC_ICON_NEXT, resources::IDC_ICON_CLOSE}) {
        auto* icon = dialog.item<QLabel>(id);
        ASSERT_NE(icon, nullptr) << id;
        EXPECT_TRUE(icon->isVisible()) << id;
        // A label without a picture still counts as visible, so the pixmap is checked separately.
        EXPECT_FALSE(icon->pixmap().isNull()) << id;
    }
    EXPECT_FALSE(dialog.windowIcon().isNull());

    // Selecting a tab moves and hides nothing.
    auto* tabs = dialog.item<platform::TabControl>(resources::IDC_TAB);
    const QRect before = dialog.GetDlgItem(resources::IDC_CHECK_THEME)->geometry();
    // Index 3 is the fourth of the five tabs that the zh-CN dialog has; a locale without tabs
    // would have nothing to select.
    tabs->setCurrentIndex(3);
    EXPECT_TRUE(dialog.GetDlgItem(resources::IDC_CHECK_THEME)->isVisible());
    EXPECT_EQ(dialog.GetDlgItem(resources::IDC_CHECK_THEME)->geometry(), before);
    EXPECT_FALSE(dialog.GetDlgItem(resources::IDC_HOTKEY)->isVisible());
}

// The template's centre style: the dialog opens centred in the work area of the screen that
// holds its owner, wherever the owner stands and whether it is shown or not (the placing itself
// is the dialog base's, tested there).
TEST_F(SettingDlgTest, OpensCentredInTheWorkAreaOfItsOwnersScreen)
{
    const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
    struct Case {
        const char* name;
        std::function<void(QWidget&)> prepare;
    };
    const std::vector<Case> cases{
        {"owner shown", [](QWidget& owner) { owner.show(); }},
        {"owner hidden", [](QWidget& owner) { owner.hide(); }},
        {"owner minimized", [](QWidget& owner) { owner.showMinimized(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget owner;
        // Placed near the corner on purpose: its centre lies about 160 by 55 pixels from the
        // corner of the work area, so a dialog centred on its owner instead of the screen would
        // miss the check on any ordinary screen.
        owner.setGeometry(QRect(work.topLeft() + QPoint(10, 10), QSize(300, 90)));
        c.prepare(owner);
        SettingDlg& dialog = open(resources::kLocaleEnUs, &owner);
        const QPoint centre = dialog.frameGeometry().center();
        // manhattanLength() adds both axes, so one pixel of rounding on each still passes; halving
        // odd sizes can cost that much.
        EXPECT_LE((centre - work.center()).manhattanLength(), 2) << centre.x() << "," << centre.y();
        dialog.close();
        // The owner is a local that dies at the end of this round. A Qt parent deletes its
        // children, so the dialog has to go first, or m_dialogs could be left pointing to a
        // deleted one.
        m_dialogs.clear();
    }
}

// The dialog paints the rays picture behind its own background while the theme is on; its
// tick boxes keep the system colours, and the buttons write yellow.
TEST_F(SettingDlgTest, PaintsItselfWithTheTheme)
{
    useFixture(u"dialog/theme_on.xml"_s);
    ConfigTheme theme(config());
    // Handed over before open(), so that the dialog has the theme from the start.
    m_services.setTheme(&theme);
    SettingDlg& dialog = open();

    const QBrush background = dialog.palette().brush(QPalette::Window);
    // Fatal, because only a texture brush has a pixmap to measure on the next line.
    ASSERT_EQ(background.style(), Qt::TexturePattern);
    // Measured in device-independent pixels so that the screen's scaling does not matter: at a
    // ratio of 2, a pixmap of 844 by 612 also gives 422 by 306.
    EXPECT_EQ(background.texture().deviceIndependentSize().toSize(), QSize(422, 306));
    QCheckBox* tick = box(dialog, resources::IDC_CHECK_THEME);
    // Compared with the application's palette for this very widget, not with a fixed colour, so
    // the check holds under any desktop style.
    EXPECT_EQ(tick->palette().color(QPalette::Window), QApplication::palette(tick).color(QPalette::Window));
    EXPECT_TRUE(tick->autoFillBackground());
    EXPECT_EQ(dialog.GetDlgItem(resources::IDOK)->palette().color(QPalette::WindowText), QColor(255, 255, 0));
}

// Saving the theme switch shows in the dialogs already open at their next repaint, without
// reopening them.
TEST_F(SettingDlgTest, SavedThemeReachesTheOpenDialogs)
{
    useFixture(u"dialog/theme_off.xml"_s);
    ConfigTheme theme(config());
    m_services.setTheme(&theme);
    SettingDlg& first = open();
    // The starting state is pinned first; without it, the wait at the end could succeed at once
    // without anything having changed.
    ASSERT_NE(first.palette().brush(QPalette::Window).style(), Qt::TexturePattern);

    SettingDlg& second = open();
    click(second, resources::IDC_CHECK_THEME);
    click(second, resources::IDOK);

    // The change arrives with a repaint and not within the click, so events have to be processed
    // while waiting. The wait ends as soon as the brush has changed, and returns false if it runs
    // out of time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return first.palette().brush(QPalette::Window).style() == Qt::TexturePattern; }));
}

} // namespace
} // namespace orvo::settings
