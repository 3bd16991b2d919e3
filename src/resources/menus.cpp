// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "resources/menus.h"

#include "resources/build_settings.h"
#include "resources/resource_ids.h"

#include <array>

namespace orvo::resources {
namespace {

using E = MenuEntry;
using Kind = MenuEntry::Kind;

// Leaves the children at their default empty span. Only the text pointer is stored, so the text
// has to outlive the table, as string literals do.
constexpr E item(int command, const char* text)
{
    return E{Kind::Item, command, text};
}
constexpr E separator()
{
    return E{Kind::Separator, 0, ""};
}

// A popup holds a span over its children, not the children themselves. Child tables are therefore
// named objects with static storage, declared above the table that refers to them.
constexpr std::array kHistory{item(ID_HISTORY_PLACEHOLDER, "One")};
// Positions count: History is entry 2, and kChineseNested finds it by that number. An entry put in
// front of it would shift it away from its Chinese text.
constexpr std::array kFile{
    item(ID_FILE_OPENURL, "Open Url"),
    item(ID_FILE_MINI, "Mini"),
    E{Kind::Popup, 0, "History", kHistory},
    item(ID_FILE_EXIT, "Exit"),
};
constexpr std::array kFavorites{
    item(ID_FAVORITES_ADDCURRENT, "Add current Station"),
    item(ID_FAVORITES_EMPTY, "Empty Favorites List"),
};
constexpr std::array kMode{
    item(ID_MODE_OVERTIME, "OverTime Mode"),
    item(ID_MODE_SIMPLY, "Simply Mode"),
};
constexpr std::array kPlaying{
    item(ID_PLAYING_STOP, "Stop"),    item(ID_PLAYING_PLAY, "Play"),
    item(ID_PLAYING_MUTE, "Mute"),    item(ID_PLAYING_NEXTSTATION, "Next Station"),
    E{Kind::Popup, 0, "Mode", kMode},
};

// The same rows serve presets() and, through presetEntries(), the menu. A command of 0 makes a
// separator; a real command may still have an empty address, as Web Presets does.
constexpr std::array kPresets{
    Preset{ID_PRESET_LOVE_SONGS, "Love Songs.101", build::kPresetLoveSongs},
    Preset{ID_PRESET_RADIO_LOVE_HD, "Radio Love HD", build::kPresetRadioLoveHd},
    Preset{0, "", ""},
    Preset{ID_PRESET_BBC_NEWS, "BBC News", build::kPresetBbcNews},
    Preset{ID_PRESET_VOA_NEWS, "VOA News", build::kPresetVoaNews},
    Preset{ID_PRESET_CRI_NEWS, "CRI News", build::kPresetCriNews},
    Preset{ID_PRESET_ABC_NEWS, "ABC News", build::kPresetAbcNews},
    Preset{0, "", ""},
    Preset{ID_PRESET_KSL_RADIO, "KSL Radio", build::kPresetKslRadio},
    Preset{ID_PRESET_RADIO_LOVE_32, "Radio Love 32bit", build::kPresetRadioLove32},
    Preset{ID_PRESET_DOMAIN, build::kPresetDomainName, build::kPresetDomain},
    Preset{0, "", ""},
    Preset{ID_PRESET_WEB, "Web Presets", ""},
};

// Builds the popup at compile time, row for row, so entry i of the menu is row i of kPresets. Of
// the 13 rows, 2, 7 and 11 have command 0 and become separators; row 3 becomes the item BBC News.
constexpr auto presetEntries()
{
    std::array<E, kPresets.size()> entries{};
    for (std::size_t i = 0; i < kPresets.size(); ++i) {
        entries[i] = kPresets[i].command == 0 ? separator() : item(kPresets[i].command, kPresets[i].name);
    }
    return entries;
}
// Has to be a named object: kMainMenu keeps a span over it, which would dangle over a temporary
// result.
constexpr auto kPresetEntries = presetEntries();

constexpr std::array kRecording{
    item(ID_RECORDING_BEGIN, "Begin Recording"),
    item(ID_RECORDING_STOP, "Stop Recording"),
    item(ID_RECORDING_OPENFOLDER, "Open Recording Folder"),
};
constexpr std::array kLanguages{
    item(ID_LANGUAGES_CHINESE, "Chinese"),
    item(ID_LANGUAGES_ENGLISH, "English"),
};
constexpr std::array kSetting{
    item(ID_SETTING_PREFERENCES, "Preferences"),
    item(ID_SETTING_ALWAYSONTOP, "Alway On Top"),
    E{Kind::Popup, 0, "Languages", kLanguages},
    item(ID_SETTING_OVERTIMELIST, "OverTime Radio Address List"),
    item(ID_SETTING_FAVORITELIST, "Favorite Address List"),
};
constexpr std::array kHelp{
    item(ID_HELP_UPDATE, "Update...."),
    item(ID_HELP_HELP, "Help"),
    item(ID_HELP_ABOUT, "About"),
};

// The order ties three tables together: kPopupTexts follows the same positions, 0 (File) to 6
// (Help), and kChineseNested names its parents by them. Moving a popup means changing all three.
constexpr std::array kMainMenu{
    E{Kind::Popup, 0, "File", kFile},           E{Kind::Popup, 0, "Favorites", kFavorites},
    E{Kind::Popup, 0, "Playing", kPlaying},     E{Kind::Popup, 0, "Presets", kPresetEntries},
    E{Kind::Popup, 0, "Recording", kRecording}, E{Kind::Popup, 0, "Setting", kSetting},
    E{Kind::Popup, 0, "Help", kHelp},
};

// Stop, Mute and Exit reuse the main menu's commands, so the command alone does not tell which
// menu was used.
constexpr std::array kTrayMenu{
    item(ID_TRAY_FAVORITE, "Favorite"), item(ID_TRAY_SHOWWINDOW, "Show Window"),
    item(ID_PLAYING_STOP, "Stop"),      item(ID_PLAYING_MUTE, "Mute"),
    item(ID_FILE_EXIT, "Exit"),
};

constexpr std::array kPopupTexts{
    TextPair{"File", "文件"},        TextPair{"Favorites", "收藏夹"}, TextPair{"Playing", "播放"},
    TextPair{"Presets", "预设列表"}, TextPair{"Recording", "录音"},   TextPair{"Setting", "设置"},
    TextPair{"Help", "帮助"},
};

// The numbers are zero-based: {5, 2} is kMainMenu[5], Setting, and in it kSetting[2], Languages.
constexpr std::array kChineseNested{
    NestedPopupText{0, 2, {"History", "历史记录"}},
    NestedPopupText{2, 4, {"Mode", "模式"}},
    NestedPopupText{5, 2, {"Languages", "界面语言"}},
};

// The English side is the search key, so it has to repeat the menu's text exactly. History is
// absent because it is a popup and gets its text from kChineseNested.
constexpr std::array kFileTexts{
    TextPair{"Open Url", "打开地址"},
    TextPair{"Mini", "隐藏窗口"},
    TextPair{"Exit", "退出"},
};
constexpr std::array kFavoritesTexts{
    TextPair{"Add current Station", "添加到收藏夹"},
    TextPair{"Empty Favorites List", "清空收藏夹列表"},
};
constexpr std::array kPlayingTexts{
    TextPair{"Stop", "停止"},
    TextPair{"Play", "播放"},
    TextPair{"Mute", "静音"},
    TextPair{"Next Station", "播放下一个站点"},
};
constexpr std::array kModeTexts{
    TextPair{"OverTime Mode", "超时模式"},
    TextPair{"Simply Mode", "普通模式"},
};
constexpr std::array kRecordingTexts{
    TextPair{"Begin Recording", "开始录制"},
    TextPair{"Stop Recording", "停止录制"},
    TextPair{"Open Recording Folder", "打开录音文件夹"},
};
constexpr std::array kSettingTexts{
    TextPair{"Preferences", "偏好设置选项"},
    TextPair{"Alway On Top", "总是在其它窗口上"},
    TextPair{"OverTime Radio Address List", "查看超时模式列表"},
    TextPair{"Favorite Address List", "查看收藏夹列表"},
};
// The item English has no pair, so this table gives it no Chinese text.
constexpr std::array kLanguagesTexts{
    TextPair{"Chinese", "中文"},
};
constexpr std::array kHelpTexts{
    TextPair{"Update....", "更新软件"},
    TextPair{"Help", "软件使用说明"},
    TextPair{"About", "关于本软件"},
};
// Submenus are found by their English text; nested ones (Mode, Languages) too.
constexpr std::array kChineseItems{
    PopupItemTexts{"File", kFileTexts},           PopupItemTexts{"Favorites", kFavoritesTexts},
    PopupItemTexts{"Playing", kPlayingTexts},     PopupItemTexts{"Mode", kModeTexts},
    PopupItemTexts{"Recording", kRecordingTexts}, PopupItemTexts{"Setting", kSettingTexts},
    PopupItemTexts{"Languages", kLanguagesTexts}, PopupItemTexts{"Help", kHelpTexts},
};

} // namespace

std::span<const MenuEntry> mainMenu()
{
    return kMainMenu;
}

std::span<const MenuEntry> trayMenu()
{
    return kTrayMenu;
}

const TextPair* popupText(int topLevelPosition)
{
    // The negative test has to come before the cast to size_t, which would turn -1 into a huge
    // index. Position 6 gives Help, 7 gives nullptr.
    if (topLevelPosition < 0 || topLevelPosition >= static_cast<int>(kPopupTexts.size())) {
        return nullptr;
    }
    return &kPopupTexts[static_cast<std::size_t>(topLevelPosition)];
}

std::span<const NestedPopupText> chineseNestedPopupTexts()
{
    return kChineseNested;
}

// Presets has no group here, so its items get no Chinese texts from this table.
std::span<const PopupItemTexts> chineseItemTexts()
{
    return kChineseItems;
}

// An id without a text gives an empty string, not nullptr.
const char* stringResource(int id)
{
    if (id == IDS_ABOUTBOX) {
        return "关于 OrvoRadio2(&A)...";
    }
    return "";
}

// Separator rows are included, so an index here is also the position in the Presets popup. A
// search by command has to leave out 0, which three rows share.
std::span<const Preset> presets()
{
    return kPresets;
}

} // namespace orvo::resources
