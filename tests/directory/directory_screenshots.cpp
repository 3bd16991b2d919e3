// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Pictures of Web Presets with results from the local copy of the directory, in English and in
// Chinese, favicons included, for people to look at (the first argument names the folder).
#include "directory/directory_client.h"
#include "directory/directory_test_server.h"
#include "directory/directorydlg.h"
#include "directory/favicon_cache.h"
#include "directory/station_table_model.h"
#include "settings/config_theme.h"
#include "support/fake_services.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
// Where the pictures go: the first argument.
QString g_folder; // NOLINT: set once by main()
} // namespace

namespace orvo::directory {
namespace {

TEST(DirectoryScreenshots, EnglishAndChineseWithResults)
{
    QTemporaryDir dir;
    test::DirectoryTestServer server(dir.path(), {.station = u"http://127.0.0.1:8000"_s});
    ASSERT_TRUE(server.start());
    ASSERT_TRUE(QDir().mkpath(g_folder));
    // With the theme on the dialog paints its picture around the table, whose rows stay plain.
    const QString themeOn = dir.filePath(u"Config.xml"_s);
    QFile config(themeOn);
    ASSERT_TRUE(config.open(QIODevice::WriteOnly));
    config.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio>\n<General>\n"
                 "<Enabletheme>true</Enabletheme>\n</General>\n</OrvoRadio>\n");
    config.close();
    settings::ConfigTheme theme(themeOn);
    const struct {
        int localeId;
        const char* name;
        bool themed;
    } shots[] = {{resources::kLocaleEnUs, "web-presets-en.png", false},
                 {resources::kLocaleZhCn, "web-presets-zh.png", false},
                 {resources::kLocaleEnUs, "web-presets-en-theme.png", true}};
    for (const auto& [language, name, themed] : shots) {
        ClientOptions options;
        options.servers = {server.url()};
        DirectoryClient client(options);
        FaviconCache favicons(client, dir.filePath(u"favicons"_s));
        test::FakeServices fakes(language);
        if (themed) {
            fakes.setTheme(&theme);
        }
        DirectoryDlg dialog(fakes.services(),
                            DirectoryWiring{client, favicons, {}, {}, {}, dir.filePath(u"WebPresets.ini"_s)});
        dialog.create();
        dialog.show();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.searching() && dialog.model().rowCount() == 5; }, 15000));
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return dialog.model().data(dialog.model().index(0, 0), Qt::DecorationRole).isValid() &&
                       dialog.model().data(dialog.model().index(1, 0), Qt::DecorationRole).isValid();
            },
            15000));
        dialog.table()->selectRow(0);
        QTest::qWait(100);
        const QString file = QDir(g_folder).filePath(QString::fromLatin1(name));
        EXPECT_TRUE(dialog.grab().save(file)) << file.toStdString();
    }
}

} // namespace
} // namespace orvo::directory

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    g_folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QDir::currentPath();
    return RUN_ALL_TESTS();
}
