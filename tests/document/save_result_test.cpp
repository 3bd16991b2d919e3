// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/save_result.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document {
namespace {

// Both languages share the first line, parted by a slash, and the reason follows on a line of its
// own. With an empty reason the text must end after the file name, without a trailing line break.
TEST(SaveFailureText, NamesTheFileInBothLanguagesAndGivesTheReason)
{
    EXPECT_EQ(saveFailureText({false, u"Read-only file system"_s}, u"Favorites.xml"_s),
              u"Could not save Favorites.xml / 无法保存 Favorites.xml\nRead-only file system"_s);
    EXPECT_EQ(saveFailureText({false, {}}, u"Playlist.xml"_s),
              u"Could not save Playlist.xml / 无法保存 Playlist.xml"_s);
}

// The settings dialog names the whole path, so the user finds the file that stayed unchanged.
TEST(SaveFailureText, SettingsTextFollowsTheLanguageWithTheAbsolutePathAndTheReason)
{
    // The expected path is worked out from the current folder, since the functions get only the
    // bare name and the tests may be started anywhere.
    const QString path = QDir::current().absoluteFilePath(u"Config.xml"_s);
    const SaveResult failed{false, u"No space left on device"_s};
    EXPECT_EQ(settingsSaveFailureText(failed, u"Config.xml"_s, resources::Language::English),
              u"The settings could not be saved to %1: No space left on device"_s.arg(path));
    // Only the sentence is translated: the reason is passed on as it came, after a full-width
    // colon with no space.
    EXPECT_EQ(settingsSaveFailureText(failed, u"Config.xml"_s, resources::Language::Chinese),
              u"设置未能保存到 %1：No space left on device"_s.arg(path));
}

} // namespace
} // namespace orvo::document
