// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Every text of every dialog fits its control, English and Chinese, theme on and off. The
// templates fix the controls' places in dialog units, made for another platform's font: a
// text that is longer here (a Chinese one above all) is cut without anyone noticing. The
// program runs once more on a screen scaled twice (QT_SCALE_FACTOR=2), where the fonts'
// rounding differs. The widths are measured here as the style draws each kind of control,
// not as the dialog layer fits them.
#include "app/aboutdlg.h"
#include "app/openurldlg.h"
#include "directory/directory_client.h"
#include "directory/directorydlg.h"
#include "directory/favicon_cache.h"
#include "document/document_test_util.h"
#include "favorites/addtofavoritedlg.h"
#include "favorites/addtofavoritelistdlg.h"
#include "favorites/favoriteeditdlg.h"
#include "overtime/addplaylistdlg.h"
#include "overtime/playlistdlg.h"
#include "platform/list_view.h"
#include "platform/tab_control.h"
#include "resources/resource_ids.h"
#include "settings/config_theme.h"
#include "settings/settingdlg.h"
#include "support/fake_services.h"

#include <QApplication>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvo {
namespace {

using MakeDialog = std::function<std::unique_ptr<platform::CDialogEx>(platform::Services&, const QDir&)>;

// One row of the table that both tests walk. The name labels failures, and make builds the dialog
// only when it is called, so reading the table alone creates no widgets.
struct DialogCase {
    const char* name;
    // Read only by the coverage test at the end; the measuring itself asks the finished dialog for
    // its template. A row must therefore give the id of the dialog its make function builds, or
    // the coverage test counts the wrong template as measured.
    int templateId;
    MakeDialog make;
};

// For dialogs whose constructor needs nothing but the services. The data folder is ignored, so a
// dialog that takes a file path needs a lambda of its own in the table.
template <class Dialog> MakeDialog plain()
{
    return [](platform::Services& services, const QDir&) -> std::unique_ptr<platform::CDialogEx> {
        return std::make_unique<Dialog>(services);
    };
}

// Web Presets is measured as it opens, before any answer: its directory finds no server, so the
// only texts are the template's and the first status line.
directory::DirectoryWiring directoryWiring(const QDir& dir)
{
    static auto* client = [] {
        directory::ClientOptions options;
        options.discover = [] { return QList<QUrl>{}; };
        options.userAgent = u"OrvoRadio2/test"_s;
        return new directory::DirectoryClient(options, QCoreApplication::instance());
    }();
    static auto* favicons =
        new directory::FaviconCache(*client, dir.filePath(u"favicons"_s), QCoreApplication::instance());
    return {*client,
            *favicons,
            [](const directory::DirectoryStation&) {},
            dir.filePath(u"Favorites.xml"_s),
            dir.filePath(u"Playlist.xml"_s),
            dir.filePath(u"WebPresets.ini"_s)};
}

std::vector<DialogCase> dialogs()
{
    return {
        {"settings", resources::IDD_SETTING,
         [](platform::Services& services, const QDir& dir) -> std::unique_ptr<platform::CDialogEx> {
             return std::make_unique<settings::SettingDlg>(services, nullptr, dir.filePath(u"Config.xml"_s));
         }},
        {"about", resources::IDD_ABOUTBOX, plain<app::CAboutDlg>()},
        {"update", resources::IDD_UPDATE, plain<app::UpdateDlg>()},
        {"openurl", resources::IDD_OPENURL, plain<app::OpenUrlDlg>()},
        {"addtofavorite", resources::IDD_ADDTOFAVORITE,
         [](platform::Services& services, const QDir& dir) -> std::unique_ptr<platform::CDialogEx> {
             return std::make_unique<favorites::AddToFavoriteDlg>(
                 services, [] { return u"http://127.0.0.1:8000/stream.mp3"_s; }, nullptr,
                 dir.filePath(u"Favorites.xml"_s));
         }},
        {"favoriteedit", resources::IDD_FAVORITEEDIT,
         [](platform::Services& services, const QDir& dir) -> std::unique_ptr<platform::CDialogEx> {
             return std::make_unique<favorites::FavoriteEditDlg>(services, nullptr, dir.filePath(u"Favorites.xml"_s));
         }},
        {"addtofavoritelist", resources::IDD_ADDTOFAVORITELIST, plain<favorites::AddToFavoriteListDlg>()},
        {"playlist", resources::IDD_PLAYLIST,
         [](platform::Services& services, const QDir& dir) -> std::unique_ptr<platform::CDialogEx> {
             return std::make_unique<overtime::PlayListDlg>(services, nullptr, dir.filePath(u"Playlist.xml"_s));
         }},
        {"addplaylist", resources::IDD_ADDPLAYLIST, plain<overtime::AddPlayListDlg>()},
        {"directory", resources::IDD_DIRECTORY,
         [](platform::Services& services, const QDir& dir) -> std::unique_ptr<platform::CDialogEx> {
             return std::make_unique<directory::DirectoryDlg>(services, directoryWiring(dir));
         }},
    };
}

// A text that does not fit: which, how wide it is and how much room it has.
struct Cut {
    // Starts as the widget's class, "tab 1" or "heading 2"; cutTexts() later puts the control's id
    // in front of it.
    QString what;
    QString text;
    int needed;
    int room;
};

// Gives a failure line such as: control 7 (QLabel) "Name" needs 70 px, has 64. Both numbers are
// there so that a reader can tell a near miss from a text that is far too long.
std::ostream& operator<<(std::ostream& os, const Cut& cut)
{
    return os << cut.what.toStdString() << " \"" << cut.text.toStdString() << "\" needs " << cut.needed << " px, has "
              << cut.room;
}

QString describe(const QWidget& control)
{
    return QString::fromLatin1(control.metaObject()->className());
}

// Adds up to two entries for one button, since width and height are judged apart. A text exactly
// as wide as its room counts as fitting.
void checkButton(const QAbstractButton& button, std::vector<Cut>& cuts)
{
    const QString text = button.text();
    if (text.isEmpty()) {
        return;
    }
    QStyleOptionButton option;
    // Copies the button's rectangle, font and state into the option. The style works out the
    // contents from that rectangle, so without this call the room would not be the button's.
    option.initFrom(&button);
    option.text = text;
    const bool tickBox = qobject_cast<const QCheckBox*>(&button) != nullptr;
    // For a tick box the style leaves out the box itself and the gap after it, for a push button
    // its frame. Comparing with the button's full width would miss texts that run into those
    // parts.
    const QRect room = button.style()->subElementRect(
        tickBox ? QStyle::SE_CheckBoxContents : QStyle::SE_PushButtonContents, &option, &button);
    const QFontMetrics metrics(button.font());
    // The advance is taken of the raw text, so the ampersand that marks a shortcut key is counted
    // though it is not drawn. The check is a little strict for such texts, never too lenient
    // because of them.
    const int needed = metrics.horizontalAdvance(text);
    if (needed > room.width()) {
        cuts.push_back({describe(button), text, needed, room.width()});
    }
    // Compared with the whole button, not with the contents rectangle: this catches a font taller
    // than the control, not one that merely touches the frame.
    if (metrics.height() > button.height()) {
        cuts.push_back({describe(button) + u" (height)"_s, text, metrics.height(), button.height()});
    }
}

void checkLabel(const QLabel& label, std::vector<Cut>& cuts)
{
    const QString text = label.text();
    if (text.isEmpty()) {
        return;
    }
    const QRect room = label.contentsRect();
    // The label's own alignment and wrapping are passed on so that the text is laid out as the
    // label would do it. Without the wrap flag a long text that wraps correctly would be reported
    // as too wide.
    const int flags = static_cast<int>(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    // With wrapping on, the text breaks at the room's width, so too much text shows up as height:
    // three lines of 16 px need 48 px and fail in a room of 40. A single word too long to break
    // still shows up as width.
    const QRect used = QFontMetrics(label.font()).boundingRect(room, flags, text);
    if (used.width() > room.width()) {
        cuts.push_back({describe(label), text, used.width(), room.width()});
    }
    if (used.height() > room.height()) {
        cuts.push_back({describe(label) + u" (height: wrapped or too tall)"_s, text, used.height(), room.height()});
    }
}

void checkGroup(const QGroupBox& group, std::vector<Cut>& cuts)
{
    const QString text = group.title();
    if (text.isEmpty()) {
        return;
    }
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = text;
    // The style places the title according to these fields, so they are filled in by hand;
    // initFrom() sets only what all widgets share.
    option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    option.textAlignment = group.alignment();
    option.lineWidth = 1;
    const QRect label = group.style()->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    const int needed = QFontMetrics(group.font()).horizontalAdvance(text);
    // The room runs from where the style starts the title to the group's right edge. The title
    // rectangle's own width is not used, as it may follow the text. In a group 200 px wide with
    // the title at 9, the room is 191 px.
    const int room = group.width() - label.left();
    if (needed > room) {
        cuts.push_back({describe(group), text, needed, room});
    }
}

void checkTabs(const QTabBar& tabs, std::vector<Cut>& cuts)
{
    const QFontMetrics metrics(tabs.font());
    for (int i = 0; i < tabs.count(); ++i) {
        const QRect tab = tabs.tabRect(i);
        const int needed = metrics.horizontalAdvance(tabs.tabText(i));
        // A tab may be wide enough for its text and still run past the end of the bar. One that is
        // 80 px wide and starts at 250 in a bar of 300 has only 50 px to show.
        const int room = std::min(tab.width(), tabs.width() - tab.left());
        if (needed > room) {
            cuts.push_back({u"tab %1"_s.arg(i), tabs.tabText(i), needed, room});
        }
    }
}

void checkHeadings(const platform::ListView& list, std::vector<Cut>& cuts)
{
    const QHeaderView& header = *list.horizontalHeader();
    const QFontMetrics metrics(header.font());
    // The style keeps this margin on both sides of a heading, hence twice. With a margin of 4 a
    // text of 60 px needs a column of 68.
    const int margins = 2 * header.style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, &header);
    for (int column = 0; column < list.columnCount(); ++column) {
        const QTableWidgetItem* heading = list.horizontalHeaderItem(column);
        // A column that was never given a heading has no item at all, so the null test must come
        // before the text is read.
        if (heading == nullptr || heading->text().isEmpty()) {
            continue;
        }
        const int needed = metrics.horizontalAdvance(heading->text()) + margins;
        if (needed > header.sectionSize(column)) {
            cuts.push_back({u"heading %1"_s.arg(column), heading->text(), needed, header.sectionSize(column)});
        }
    }
}

// Every control of the dialog's template with a text of the program's own, hidden ones too
// (the list editors show theirs while a row is edited). Edits and combo boxes hold what the
// user typed and scroll.
std::vector<Cut> cutTexts(const platform::CDialogEx& dialog)
{
    std::vector<Cut> cuts;
    std::map<const QWidget*, int> ids;
    for (const resources::ControlTemplate& control : dialog.dialogTemplate().controls) {
        if (control.id > 0 && dialog.GetDlgItem(control.id) != nullptr) {
            ids.emplace(dialog.GetDlgItem(control.id), control.id);
        }
    }
    for (const QWidget* widget : dialog.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        std::vector<Cut> found;
        if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
            checkButton(*button, found);
        } else if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            checkLabel(*label, found);
        } else if (const auto* group = qobject_cast<const QGroupBox*>(widget)) {
            checkGroup(*group, found);
        } else if (const auto* tabs = qobject_cast<const platform::TabControl*>(widget)) {
            checkTabs(*tabs, found);
        } else if (const auto* list = qobject_cast<const platform::ListView*>(widget)) {
            checkHeadings(*list, found);
        }
        const auto id = ids.find(widget);
        for (Cut& cut : found) {
            cut.what =
                (id != ids.end() ? u"control %1"_s.arg(id->second) : u"unnamed control"_s) + u" (%1)"_s.arg(cut.what);
            cuts.push_back(std::move(cut));
        }
    }
    return cuts;
}

// Controls that a fitted text moved onto one another, or out of the dialog: pairs that overlap
// now but not in the template. Group boxes and the tab control lie beneath others by design.
std::vector<QString> overlaps(const platform::CDialogEx& dialog)
{
    struct Placed {
        const QWidget* widget;
        QRect templatePlace;
    };
    std::vector<Placed> placed;
    for (const resources::ControlTemplate& control : dialog.dialogTemplate().controls) {
        const QWidget* widget = control.id > 0 ? dialog.GetDlgItem(control.id) : nullptr;
        if (widget != nullptr && control.kind != resources::ControlKind::GroupBox &&
            control.kind != resources::ControlKind::TabControl && control.kind != resources::ControlKind::ComboBox) {
            placed.push_back({widget, dialog.mapDialogRect(QRect(control.x, control.y, control.cx, control.cy))});
        }
    }
    std::vector<QString> found;
    for (std::size_t i = 0; i < placed.size(); ++i) {
        if (!dialog.rect().contains(placed[i].widget->geometry()) && dialog.rect().contains(placed[i].templatePlace)) {
            found.push_back(u"%1 leaves the dialog"_s.arg(describe(*placed[i].widget)));
        }
        for (std::size_t j = i + 1; j < placed.size(); ++j) {
            if (placed[i].widget->geometry().intersects(placed[j].widget->geometry()) &&
                !placed[i].templatePlace.intersects(placed[j].templatePlace)) {
                found.push_back(u"%1 \"%2\" covers %3 \"%4\""_s.arg(describe(*placed[i].widget))
                                    .arg(placed[i].widget->property("text").toString())
                                    .arg(describe(*placed[j].widget))
                                    .arg(placed[j].widget->property("text").toString()));
            }
        }
    }
    return found;
}

struct FitCase {
    int language;
    bool themed;
};

class DialogTextsFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(DialogTextsFit, EveryTextFitsItsControlAndNoControlCoversAnother)
{
    const FitCase c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir data(dir.path());
    document::test::copyFixture(c.themed ? u"dialog/theme_on.xml"_s : u"dialog/theme_off.xml"_s,
                                data.filePath(u"Config.xml"_s));
    settings::ConfigTheme theme(data.filePath(u"Config.xml"_s));

    for (const DialogCase& d : dialogs()) {
        SCOPED_TRACE(d.name);
        test::FakeServices fakes(c.language);
        fakes.setTheme(&theme);
        const std::unique_ptr<platform::CDialogEx> dialog = d.make(fakes.services(), data);
        dialog->create();
        for (const Cut& cut : cutTexts(*dialog)) {
            ADD_FAILURE() << d.name << ": " << cut;
        }
        for (const QString& overlap : overlaps(*dialog)) {
            ADD_FAILURE() << d.name << ": " << overlap.toStdString();
        }
    }
}

// Every dialog fits the screen it opens on, with room for its title bar: on a 1280 x 800 screen
// scaled twice (the 2x runs) Web Presets' template alone is larger than the screen.
TEST(DialogsFitTheScreen, EveryDialogFitsWithItsFrame)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir data(dir.path());
    document::test::copyFixture(u"dialog/theme_off.xml"_s, data.filePath(u"Config.xml"_s));
    for (const int language : {resources::kLocaleEnUs, resources::kLocaleZhCn}) {
        for (const DialogCase& d : dialogs()) {
            SCOPED_TRACE(d.name);
            test::FakeServices fakes(language);
            const std::unique_ptr<platform::CDialogEx> dialog = d.make(fakes.services(), data);
            dialog->create();
            const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
            // A title bar of two lines of text and thin borders, as the dialog layer allows.
            const int titleBar = 2 * QFontMetrics(QApplication::font()).height();
            EXPECT_LE(dialog->width() + 8, work.width()) << d.name;
            EXPECT_LE(dialog->height() + titleBar + 4, work.height()) << d.name;
            EXPECT_TRUE(work.contains(dialog->geometry())) << d.name;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Dialogs, DialogTextsFit,
                         ::testing::Values(FitCase{resources::kLocaleEnUs, false},
                                           FitCase{resources::kLocaleEnUs, true},
                                           FitCase{resources::kLocaleZhCn, false},
                                           FitCase{resources::kLocaleZhCn, true}),
                         [](const auto& p) {
                             return std::string(p.param.language == resources::kLocaleZhCn ? "Chinese" : "English") +
                                    (p.param.themed ? "ThemeOn" : "ThemeOff");
                         });

// A dialog added to the templates is measured too: the table above must name it.
TEST(DialogTextsFitTable, CoversEveryTemplateWithTexts)
{
    std::set<int> measured;
    for (const DialogCase& d : dialogs()) {
        measured.insert(d.templateId);
    }
    for (const resources::DialogTemplate& t : resources::builtInDialogTemplates()) {
        // The main window's only control is the player's place.
        if (t.id != resources::IDD_ORVORADIO2_DIALOG) {
            EXPECT_EQ(measured.count(t.id), 1u) << "dialog template " << t.id << " is not measured";
        }
    }
}

} // namespace
} // namespace orvo
