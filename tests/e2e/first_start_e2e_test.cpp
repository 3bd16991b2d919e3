// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// A new user's first start: the real program under a private X server, started with a home
// folder that holds no data folder (or with a --data-dir that does not exist yet), must leave
// the shipped files in the folder it made and show the shipped favorites.
#include "e2e/support/app_fixture.h"
#include "e2e/support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;
using orvo::e2e::kFileMenuTitle;
using orvo::e2e::kQuickMs;
using orvo::e2e::waitUntil;
using orvo::e2e::WindowKind;
using orvo::e2e::XWindow;

namespace {

const QStringList kShipped{u"Config.xml"_s, u"Favorites.xml"_s, u"Playlist.xml"_s};
const QFile::Permissions kFolderMode =
    QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
const QFile::Permissions kFileMode = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString shippedFile(const QString& name)
{
    return QDir(QStringLiteral(ORVO_DEFAULTS_DIR)).filePath(name);
}

struct FirstStartCase {
    const char* name;
    bool dataDirGiven; // else the default folder under the home
};

void PrintTo(const FirstStartCase& c, std::ostream* out)
{
    *out << c.name;
}

class FirstStartE2E : public orvo::e2e::AppFixture, public ::testing::WithParamInterface<FirstStartCase> {
protected:
    // The shipped Config.xml would play nothing at start; the start-up stream is still a local
    // one, so that no setting can reach a station on the internet.
    QStringList localStartupStream() const { return {u"--startup-stream="_s + m_station->url(u"/stream.mp3"_s)}; }

    // Opens File, then the Favorites menu next to it, and gives that menu's pixels (empty when
    // it did not open). The pointer rests in a corner, so no item is under it.
    QByteArray favoritesMenuPixels(XWindow window, const QString& label) const
    {
        if (!xdo({u"mousemove"_s, u"0"_s, u"0"_s}) || !click(window, kFileMenuTitle)) {
            return {};
        }
        const XWindow fileMenu = waitForViewable(WindowKind::PopupMenu);
        if (fileMenu == 0 || !key(u"Right"_s)) {
            return {};
        }
        XWindow favorites = 0;
        waitUntil(
            [&] {
                favorites = viewable(WindowKind::PopupMenu).value_or(0);
                return favorites != 0 && favorites != fileMenu;
            },
            kQuickMs);
        if (favorites == 0 || favorites == fileMenu) {
            return {};
        }
        // The menu may still be painting its items: take it once two pictures agree.
        QByteArray pixels;
        waitUntil(
            [&] {
                const QByteArray now = grab(favorites);
                const bool settled = !now.isEmpty() && now == pixels;
                pixels = now;
                return settled;
            },
            kQuickMs);
        screenshot(u"first-start-%1-%2.png"_s.arg(QString::fromUtf8(GetParam().name), label));
        key(u"Escape"_s);
        key(u"Escape"_s);
        return pixels;
    }

    QByteArray grab(XWindow window) const
    {
        QProcess import;
        import.setProcessEnvironment(m_session.environment());
        import.start(u"import"_s, {u"-window"_s, QString::number(window), u"-depth"_s, u"8"_s, u"rgb:-"_s});
        if (!import.waitForFinished(kQuickMs)) {
            import.kill();
            import.waitForFinished();
            return {};
        }
        return import.readAllStandardOutput();
    }
};

} // namespace

// The files are the shipped ones, the folder and files the user's alone, and the Favorites
// menu is the one the shipped Favorites.xml gives: the same menu, pixel for pixel, as that of a
// start whose data folder a test filled with the shipped files.
TEST_P(FirstStartE2E, ANewDataFolderGetsTheShippedFilesAndFavorites)
{
    const QString folder = GetParam().dataDirGiven ? QDir(m_dir.path()).filePath(u"new/data"_s)
                                                   : QDir(homeFolder()).filePath(u".local/share/OrvoRadio2"_s);
    ASSERT_FALSE(QFileInfo::exists(folder));
    QStringList arguments = localStartupStream();
    if (GetParam().dataDirGiven) {
        arguments.prepend(u"--data-dir="_s + folder);
    }
    launchWithoutDataDir(arguments);
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();

    EXPECT_EQ(QFileInfo(folder).permissions(), kFolderMode);
    for (const QString& name : kShipped) {
        SCOPED_TRACE(name.toStdString());
        const QString path = QDir(folder).filePath(name);
        EXPECT_EQ(readAll(path), readAll(shippedFile(name)));
        EXPECT_EQ(QFileInfo(path).permissions(), kFileMode);
    }
    const QByteArray firstStart = favoritesMenuPixels(window, u"new"_s);
    ASSERT_FALSE(firstStart.isEmpty()) << context();

    // The same program with the shipped files put in place by hand.
    for (const QString& name : kShipped) {
        writeFile(name, QString::fromUtf8(readAll(shippedFile(name))));
    }
    launch(localStartupStream());
    const XWindow reference = waitForMainWindow();
    ASSERT_NE(reference, 0u) << context();
    EXPECT_TRUE(favoritesMenuPixels(reference, u"shipped"_s) == firstStart)
        << "the Favorites menu is not the shipped one";

    // And a menu without favorites looks different, so the comparison can fail.
    writeFile(u"Favorites.xml"_s, u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                  "<OrvoRadio version=\"Orvo Radio Favorites 2.0\">\n</OrvoRadio>\n"_s);
    launch(localStartupStream());
    const XWindow empty = waitForMainWindow();
    ASSERT_NE(empty, 0u) << context();
    EXPECT_FALSE(favoritesMenuPixels(empty, u"empty"_s) == firstStart);
}

INSTANTIATE_TEST_SUITE_P(Folders, FirstStartE2E,
                         ::testing::Values(FirstStartCase{"home_without_data_folder", false},
                                           FirstStartCase{"new_data_dir", true}),
                         [](const auto& p) { return std::string(p.param.name); });

namespace {

using StartFolderE2E = orvo::e2e::AppFixture;

QStringList entriesOf(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace

// The program never enters its data folder: relative names on the command line (the data
// folder, a playlist) are those of the folder it is started in, as a shell gives them, and
// whatever it writes goes to the data folder by its full path, nothing to the start folder.
TEST_F(StartFolderE2E, RelativeNamesAreTheStartFoldersAndTheProgramWritesNothingThere)
{
    QFile playlist(QDir(startFolder()).filePath(u"list.pls"_s));
    ASSERT_TRUE(playlist.open(QIODevice::WriteOnly));
    playlist.write(u"[playlist]\nNumberOfEntries=1\nFile1=%1\nTitle1=Local\nLength1=-1\nVersion=2\n"_s
                       .arg(m_station->url(u"/stream.mp3?from=start"_s))
                       .toUtf8());
    playlist.close();
    const QString dataFromStart = QDir(startFolder()).relativeFilePath(m_data);
    ASSERT_TRUE(QDir::isRelativePath(dataFromStart));

    launchWithoutDataDir({u"--data-dir="_s + dataFromStart, u"list.pls"_s});
    const XWindow window = waitForMainWindow();
    ASSERT_NE(window, 0u) << context();
    EXPECT_TRUE(waitForRequest(0, u"/stream.mp3"_s, kQuickMs, u"from=start"_s)) << context();
    // A menu opening reads Favorites.xml and Config.xml.
    if (click(window, kFileMenuTitle) && waitForViewable(WindowKind::PopupMenu) != 0) {
        key(u"Escape"_s);
    }

    EXPECT_EQ(entriesOf(startFolder()).join(u' ').toStdString(), "list.pls");
    const QStringList data = entriesOf(m_data);
    for (const QString& name : {u".orvoradio2.lock"_s, u".orvoradio2.socket"_s}) {
        EXPECT_TRUE(data.contains(name)) << name.toStdString() << " not in " << data.join(u' ').toStdString()
                                         << context();
    }
}
