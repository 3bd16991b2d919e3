// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pictures of every dialog, theme on and off, English and Chinese, for people to look at
// (the first argument names the folder). Run it again with QT_SCALE_FACTOR=2 for a scaled screen.
// It also checks what shows on screen: a themed dialog looks different with the theme on, the
// never-themed ones look the same.
#include "document/document_test_util.h"
#include "resources/resource_ids.h"
#include "settings/config_theme.h"
#include "settings/settingdlg.h"
#include "support/fake_services.h"

#include "app/aboutdlg.h"
#include "app/openurldlg.h"
#include "favorites/addtofavoritedlg.h"
#include "favorites/addtofavoritelistdlg.h"
#include "favorites/favoriteeditdlg.h"
#include "overtime/addplaylistdlg.h"
#include "overtime/playlistdlg.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace Qt::Literals::StringLiterals;

namespace orvo::settings {
namespace {

// Builds the program's dialogs one by one from a table, saves a picture of each and compares the
// pictures taken with the two theme configurations. An entry holds a function rather than a
// dialog, so every combination of language and theme gets a newly built one. For each combination
// the test puts a configuration in place, makes the theme and the fake services from it, and only
// then the dialog. The data folder is shared by the whole run, and between pictures the test
// replaces only Config.xml in it.
struct Shot {
    const char* name;
    // Becomes part of the picture's file name and picks out the dialogs whose two pictures must be
    // equal.
    int templateId;
    std::function<std::unique_ptr<platform::CDialogEx>(platform::Services&, const QDir&)> make;
};

// For dialogs that need only the services: the folder is ignored and the dialog is handed over as
// a pointer to its base.
template <class Dialog> auto plain()
{
    return [](platform::Services& services, const QDir&) -> std::unique_ptr<platform::CDialogEx> {
        return std::make_unique<Dialog>(services);
    };
}

std::vector<Shot> shots()
{
    std::vector<Shot> list{
        {"settings", resources::IDD_SETTING,
         [](platform::Services& services, const QDir& dir) -> std::unique_ptr<platform::CDialogEx> {
             return std::make_unique<SettingDlg>(services, nullptr, dir.filePath(u"Config.xml"_s));
         }},
        {"about", resources::IDD_ABOUTBOX, plain<app::CAboutDlg>()},
        {"update", resources::IDD_UPDATE, plain<app::UpdateDlg>()},
        {"openurl", resources::IDD_OPENURL, plain<app::OpenUrlDlg>()},
    };
    list.push_back({"addtofavorite", resources::IDD_ADDTOFAVORITE,
                    [](platform::Services& services, const QDir& dir) -> std::unique_ptr<platform::CDialogEx> {
                        // The callback returns a fixed address, so the dialog is offered the same
                        // one in every picture.
                        return std::make_unique<favorites::AddToFavoriteDlg>(
                            services, [] { return u"http://127.0.0.1:8000/stream.mp3"_s; }, nullptr,
                            dir.filePath(u"Favorites.xml"_s));
                    }});
    list.push_back({"favoriteedit", resources::IDD_FAVORITEEDIT,
                    [](platform::Services& services, const QDir& dir) -> std::unique_ptr<platform::CDialogEx> {
                        // The same path as for addtofavorite; the test itself puts no file there.
                        return std::make_unique<favorites::FavoriteEditDlg>(services, nullptr,
                                                                            dir.filePath(u"Favorites.xml"_s));
                    }});
    list.push_back({"addtofavoritelist", resources::IDD_ADDTOFAVORITELIST, plain<favorites::AddToFavoriteListDlg>()});
    list.push_back({"playlist", resources::IDD_PLAYLIST,
                    [](platform::Services& services, const QDir& dir) -> std::unique_ptr<platform::CDialogEx> {
                        return std::make_unique<overtime::PlayListDlg>(services, nullptr,
                                                                       dir.filePath(u"Playlist.xml"_s));
                    }});
    list.push_back({"addplaylist", resources::IDD_ADDPLAYLIST, plain<overtime::AddPlayListDlg>()});
    return list;
}

QString outputFolder()
{
    // Needs the application object, so call this from a running test, not from a static
    // initializer.
    const QStringList arguments = QCoreApplication::arguments();
    const QString base = arguments.size() > 1 ? arguments.at(1) : QDir::current().filePath(u"screenshots"_s);
    const qreal ratio = qApp->devicePixelRatio();
    // A ratio of 2 turns "out" into "out/x2", so scaled pictures do not overwrite the unscaled
    // ones.
    return ratio == 1.0 ? base : base + u"/x%1"_s.arg(ratio);
}

TEST(DialogScreenshots, EveryDialogThemeOnAndOff)
{
    // Deleted with its contents when the test ends; the pictures go to the output folder and stay.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QDir data(dir.path());
    document::test::copyFixture(u"dialog/theme_on.xml"_s, data.filePath(u"Theme on.xml"_s));
    document::test::copyFixture(u"dialog/theme_off.xml"_s, data.filePath(u"Theme off.xml"_s));
    const QString folder = outputFolder();
    ASSERT_TRUE(QDir().mkpath(folder));

    for (const Shot& shot : shots()) {
        for (const int language : {resources::kLocaleEnUs, resources::kLocaleZhCn}) {
            std::map<bool, QImage> pictures;
            for (const bool themed : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << shot.name << " " << language << (themed ? " theme on" : " theme off"));
                const QString config = data.filePath(u"Config.xml"_s);
                // QFile::copy does not overwrite, so without this the second picture would fail.
                // The result is ignored because the first pass has nothing to remove.
                QFile::remove(config);
                ASSERT_TRUE(QFile::copy(data.filePath(themed ? u"Theme on.xml"_s : u"Theme off.xml"_s), config));
                // Theme, services, dialog: locals are destroyed in reverse, so the dialog goes
                // first and the theme outlives the services that were given its address.
                ConfigTheme theme(config);
                orvo::test::FakeServices services(language);
                services.setTheme(&theme);
                const std::unique_ptr<platform::CDialogEx> dialog = shot.make(services.services(), data);
                dialog->create();
                dialog->show();
                // Lets the pending show and layout events run before the picture is taken.
                QApplication::processEvents();
                // Renders the widget itself, not the screen, so windows lying over it do not
                // appear.
                const QImage picture = dialog->grab().toImage();
                ASSERT_FALSE(picture.isNull());
                const QString file = u"%1/%2_%3_%4_%5.png"_s.arg(folder)
                                         .arg(shot.templateId)
                                         .arg(QString::fromUtf8(shot.name))
                                         .arg(language == resources::kLocaleZhCn ? u"zh"_s : u"en"_s)
                                         .arg(themed ? u"theme"_s : u"plain"_s);
                // A failed save is reported but the loop goes on, while a failed ASSERT above ends
                // the whole test.
                EXPECT_TRUE(picture.save(file)) << file.toStdString();
                pictures[themed] = picture;
                dialog->close();
            }
            const bool neverThemed = shot.templateId == resources::IDD_ADDTOFAVORITELIST;
            const bool alwaysThemed = shot.templateId == resources::IDD_ABOUTBOX;
            // Both entries exist here, since a failed ASSERT would have left the test. For
            // "settings" the right side is false, so the pictures must differ, if only by one
            // pixel; for "about" it is true and they must match exactly.
            EXPECT_EQ(pictures[false] == pictures[true], neverThemed || alwaysThemed) << shot.name << " " << language;
        }
    }
}

} // namespace
} // namespace orvo::settings
