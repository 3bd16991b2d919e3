// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The dialog templates: every dialog's caption, size, font and controls, in dialog units and
// in tab order. Texts are the templates' own (English); dialogs set other languages at run time.
// Some captions are misspelt ("Alway On Top", "MiniMize To tray On close"): they are the texts
// this program's users know and look for, so they stay as they are.
#include "resources/dialog_template.h"
#include "resources/program_name.h"
#include "resources/resource_ids.h"

#include <array>

namespace orvo::resources {
namespace {

using K = ControlKind;
// Every entry in kTemplates passes this same face name; the point size beside it is what differs,
// 9 for the About box and the main window and 8 for the rest. It points to a string literal, so
// the pointer stored in each template stays valid for the whole run.
constexpr const char* kShellDlg = "MS Shell Dlg";
// The usual look of a text field: bits 3 and 4, so 8 | 16 = 24. Fields that start out of sight add
// kHidden, giving 25.
constexpr std::uint32_t kEdit = kBorder | kAutoHScroll;
// Bits 0 to 3, so 1 | 2 | 4 | 8 = 15: a dialog with no sizing border and no minimize or maximize
// box. It belongs in a DialogTemplate only. Control styles reuse the same low bits (kHidden is 1,
// as kCaption is) and both fields are plain 32-bit numbers, so the compiler would accept a mix-up.
constexpr std::uint32_t kFixedDialog = kCaption | kSysMenu | kModalFrame | kCenter;

// The element count of each of these arrays is deduced from its list, so a control is added or
// removed by editing the rows alone. The order of the fields matters: iconId comes after style,
// which is why the icon row spells out a style of 0. Two rows here share the id -1, so that number
// cannot tell them apart. The button's text is not ASCII, and the file must stay saved as UTF-8
// for it to reach the dialog intact.
constexpr std::array kAbout{
    ControlTemplate{-1, K::Icon, 222, 15, 20, 20, "", 0, IDR_MAINFRAME},
    ControlTemplate{IDC_ABOUT_TITLE, K::Label, 168, 39, 73, 8, kTemplateNameAndVersion, kCentered},
    ControlTemplate{-1, K::Label, 193, 106, 65, 8, "Internet radio", kCentered},
    ControlTemplate{IDOK, K::DefPushButton, 206, 117, 50, 14, "确定"},
};

// The player's view starts at 0,0 and measures 218 by 25, exactly the size kTemplates gives the
// main window. Change one and the other has to follow, or the view no longer fills the window.
constexpr std::array kMainWindow{
    ControlTemplate{IDC_PLAYER, K::PlayerHost, 0, 0, 218, 25, ""},
};

// Since the rows are in tab order, OK and Cancel come before the address field although they are
// drawn below it; moving a row changes keyboard travel even when its coordinates stay the same.
// The buttons end at 15 + 14 = 29, the dialog's full height, so nothing fits under them without
// raising that height in kTemplates.
constexpr std::array kOpenUrl{
    ControlTemplate{IDOK, K::DefPushButton, 54, 15, 50, 14, "OK"},
    ControlTemplate{IDCANCEL, K::PushButton, 132, 15, 50, 14, "Cancel"},
    ControlTemplate{IDC_EDIT1, K::Edit, 44, 2, 168, 12, "", kEdit},
    ControlTemplate{IDC_LABEL_URL, K::Label, 4, 4, 28, 8, "URL", kCentered},
};

// By position, IDC_EDIT1 is the name field and IDC_EDIT2 the address field. These generic ids come
// back in other templates with other roles, so an id has meaning only together with its dialog.
// The fields are 12 high and 14 apart, leaving a gap of 2, and they end at 39 + 162 = 201 in a
// dialog 202 wide.
constexpr std::array kAddToFavorite{
    ControlTemplate{IDOK, K::DefPushButton, 28, 28, 54, 12, "OK"},
    ControlTemplate{IDCANCEL, K::PushButton, 115, 28, 62, 13, "Cancel"},
    ControlTemplate{IDC_EDIT1, K::Edit, 39, 1, 162, 12, "", kEdit},
    ControlTemplate{IDC_EDIT2, K::Edit, 39, 15, 162, 12, "", kEdit},
    ControlTemplate{IDC_LABEL_NAME, K::Label, 8, 4, 26, 9, "Name"},
    ControlTemplate{IDC_LABEL_ADDRESS, K::Label, 7, 16, 26, 9, "Address"},
};

// Two sets of controls share the lower left area: the visible group box at 7,96 and the login
// fields, buttons and frame, which all carry kHidden. Showing the second set puts it on top of the
// first. The hotkey field also overlaps the play, previous and next icons, for example 70 to 84
// against 59 to 79 for play, so these are not meant to be read as one flat layout. The icons name
// no iconId, so the template supplies no picture for them. IDC_BUTTON_ADDNEW and its neighbours
// are reused here for login and list transfer, unlike in the list editors.
constexpr std::array kSetting{
    ControlTemplate{IDOK, K::DefPushButton, 47, 168, 50, 14, "OK"},
    ControlTemplate{IDCANCEL, K::PushButton, 199, 168, 50, 14, "Cancel"},
    ControlTemplate{IDC_TAB, K::TabControl, 2, 1, 264, 176, ""},
    ControlTemplate{IDC_CHECK_AUTOSTART, K::CheckBox, 16, 33, 49, 10, "Auto Start"},
    ControlTemplate{IDC_CHECK_AUTOMINI, K::CheckBox, 81, 33, 45, 10, "Auto Mini"},
    ControlTemplate{IDC_CHECK_OPENLASTURL, K::CheckBox, 16, 47, 59, 10, "Open Last Url"},
    ControlTemplate{IDC_CHECK_ALWAYSONTOP, K::CheckBox, 81, 47, 61, 10, "Alway On Top"},
    ControlTemplate{IDC_CHECK_TRAYONCLOSE, K::CheckBox, 16, 75, 97, 10, "MiniMize To tray On close"},
    ControlTemplate{IDC_GROUP_HOTKEY, K::GroupBox, 159, 27, 103, 103, "HotKey"},
    ControlTemplate{IDC_GROUP_SETTING, K::GroupBox, 8, 22, 140, 70, "Setting"},
    ControlTemplate{IDC_ICON_PLUS, K::Icon, 174, 35, 21, 20, "", kCentered},
    ControlTemplate{IDC_ICON_MINUS, K::Icon, 220, 34, 21, 20, "", kCentered},
    ControlTemplate{IDC_ICON_PLAY, K::Icon, 196, 59, 21, 20, ""},
    ControlTemplate{IDC_ICON_PREVIOUS, K::Icon, 168, 63, 21, 20, "", kCentered},
    ControlTemplate{IDC_ICON_NEXT, K::Icon, 226, 61, 21, 20, "", kCentered},
    ControlTemplate{IDC_ICON_CLOSE, K::Icon, 197, 86, 21, 20, "", kCentered},
    ControlTemplate{IDC_CHECK_TRAYONMINIMIZE, K::CheckBox, 16, 61, 66, 10, "Minimize to tray"},
    ControlTemplate{IDC_CHECK_THEME, K::CheckBox, 165, 140, 59, 10, "Enable theme"},
    ControlTemplate{IDC_CHECK_HOTKEY, K::CheckBox, 172, 111, 63, 10, "Enable HotKey"},
    ControlTemplate{IDC_HOTKEY, K::HotKey, 171, 70, 80, 14, ""},
    ControlTemplate{-1, K::GroupBox, 7, 96, 139, 71, "Static"},
    ControlTemplate{IDC_GROUP_THEME, K::GroupBox, 158, 129, 102, 37, "Static"},
    ControlTemplate{IDC_CHECK_TRANSPARENT, K::CheckBox, 165, 152, 55, 10, "Transparent"},
    ControlTemplate{IDC_LABEL_USERNAME, K::Label, 29, 103, 19, 8, "Name", kHidden},
    ControlTemplate{IDC_EDIT1, K::Edit, 57, 100, 75, 14, "", kEdit | kHidden},
    ControlTemplate{IDC_LABEL_PASSWORD, K::Label, 23, 119, 33, 8, "PassWord", kHidden},
    ControlTemplate{IDC_EDIT2, K::PasswordEdit, 57, 116, 75, 14, "", kEdit | kHidden},
    ControlTemplate{IDC_BUTTON_ADDNEW, K::PushButton, 24, 154, 50, 14, "Login in", kHidden},
    ControlTemplate{IDC_BUTTON_DELETE, K::PushButton, 78, 154, 50, 14, "Login out", kHidden},
    ControlTemplate{IDC_BUTTON_ALLDELETE, K::PushButton, 20, 137, 54, 14, "Download List", kHidden},
    ControlTemplate{IDC_BUTTON_UPLOAD, K::PushButton, 78, 137, 54, 14, "Upload List", kHidden},
    ControlTemplate{-1, K::GroupBox, 16, 88, 124, 85, "SkyDrive Login", kHidden},
};

// The bar ends at 2 + 12 = 14, just where the buttons begin, and they end at 26, the dialog's
// height. Making the bar taller means moving the buttons and raising the height in kTemplates.
constexpr std::array kUpdate{
    ControlTemplate{IDC_PROGRESS, K::ProgressBar, 3, 2, 152, 12, ""},
    ControlTemplate{IDOK, K::DefPushButton, 7, 14, 55, 12, "OK"},
    ControlTemplate{IDCANCEL, K::PushButton, 81, 14, 59, 12, "Cancel"},
};

// The two list editors share their layout but for a few places.
constexpr std::array kPlayList{
    ControlTemplate{IDOK, K::DefPushButton, 54, 199, 50, 14, "OK"},
    ControlTemplate{IDCANCEL, K::PushButton, 179, 199, 50, 14, "Cancel"},
    ControlTemplate{IDC_LIST, K::ListView, 4, 2, 272, 157, "", kBorder},
    ControlTemplate{IDC_BUTTON_ADDNEW, K::PushButton, 16, 180, 41, 15, "Add New"},
    ControlTemplate{IDC_BUTTON_DELETE, K::PushButton, 102, 180, 41, 15, "Delete"},
    ControlTemplate{IDC_BUTTON_ALLDELETE, K::PushButton, 145, 180, 41, 15, "All Delete"},
    ControlTemplate{IDC_BUTTON_UPLOAD, K::PushButton, 188, 180, 41, 15, "Upload"},
    ControlTemplate{IDC_BUTTON_DOWNLOAD, K::PushButton, 231, 180, 41, 15, "Download"},
    ControlTemplate{IDC_BUTTON_INSTEAD, K::PushButton, 59, 180, 41, 15, "Instead"},
    ControlTemplate{IDC_EDIT1, K::Edit, 33, 163, 59, 14, "", kEdit | kHidden},
    ControlTemplate{IDC_EDIT2, K::Edit, 97, 163, 139, 14, "", kEdit | kHidden},
    ControlTemplate{IDC_BUTTON_INLINEOK, K::PushButton, 237, 163, 35, 14, "OK", kHidden},
    ControlTemplate{IDC_LABEL_EDIT, K::Label, 5, 167, 19, 8, "Edit", kRightAligned | kHidden},
};

// The same 13 controls in the same order as kPlayList, so a change to one list normally has to be
// repeated in the other. The hidden edit row (154 to 168) has its own strip between the list,
// which ends at 148, and the buttons at 171, so it can appear without covering either. The buttons
// step by 43: 9, 52, 95 and so on. "Instead" sits second at 52 but is listed after "Download", so
// tabbing reaches it last of the six.
constexpr std::array kFavoriteEdit{
    ControlTemplate{IDOK, K::DefPushButton, 52, 189, 50, 14, "OK"},
    ControlTemplate{IDCANCEL, K::PushButton, 177, 189, 50, 14, "Cancel"},
    ControlTemplate{IDC_LIST, K::ListView, 5, 4, 265, 144, "", kBorder},
    ControlTemplate{IDC_BUTTON_ADDNEW, K::PushButton, 9, 171, 41, 15, "Add New"},
    ControlTemplate{IDC_BUTTON_DELETE, K::PushButton, 95, 171, 41, 15, "Delete"},
    ControlTemplate{IDC_BUTTON_ALLDELETE, K::PushButton, 138, 171, 41, 15, "All Delete"},
    ControlTemplate{IDC_BUTTON_UPLOAD, K::PushButton, 181, 171, 41, 15, "Upload"},
    ControlTemplate{IDC_BUTTON_DOWNLOAD, K::PushButton, 224, 171, 41, 15, "Download"},
    ControlTemplate{IDC_BUTTON_INSTEAD, K::PushButton, 52, 171, 41, 15, "Instead"},
    ControlTemplate{IDC_EDIT1, K::Edit, 29, 154, 59, 14, "", kEdit | kHidden},
    ControlTemplate{IDC_EDIT2, K::Edit, 91, 154, 139, 14, "", kEdit | kHidden},
    ControlTemplate{IDC_BUTTON_INLINEOK, K::PushButton, 235, 154, 35, 14, "OK", kHidden},
    ControlTemplate{IDC_LABEL_EDIT, K::Label, 5, 157, 19, 8, "Edit", kRightAligned | kHidden},
};

// IDC_EDIT2 is hidden and lies partly under the detail field: it spans 7 to 71 across and 67 to 81
// down, while the detail field starts at 34,44 and reaches 188,88. It needs a new place before it
// can be shown. The name field stops at 120 to leave room for the combo box at 125.
constexpr std::array kAddPlayList{
    ControlTemplate{IDOK, K::DefPushButton, 41, 92, 50, 14, "OK"},
    ControlTemplate{IDCANCEL, K::PushButton, 110, 92, 50, 14, "Cancel"},
    ControlTemplate{IDC_LABEL_NAME, K::Label, 13, 10, 19, 8, "Name"},
    ControlTemplate{IDC_LABEL_ADDRESS, K::Label, 1, 29, 27, 8, "Address", kRightAligned},
    ControlTemplate{IDC_LABEL_DETAIL, K::Label, 13, 47, 19, 8, "Detail"},
    ControlTemplate{IDC_EDIT1, K::Edit, 34, 7, 86, 14, "", kEdit},
    ControlTemplate{IDC_EDIT2, K::Edit, 7, 67, 64, 14, "", kEdit | kHidden},
    ControlTemplate{IDC_EDIT_ADDRESS, K::Edit, 34, 25, 154, 14, "", kEdit},
    ControlTemplate{IDC_EDIT_DETAIL, K::Edit, 34, 44, 154, 44, "", kEdit},
    ControlTemplate{IDC_COMBO, K::ComboBox, 125, 7, 64, 30, "", kSorted | kVScroll},
};

// Row for row the same as kAddPlayList, except that the combo box has no kVScroll. Both dialogs
// are 196 by 108, so a layout change made in one fits the other as it stands.
constexpr std::array kAddToFavoriteList{
    ControlTemplate{IDOK, K::DefPushButton, 41, 92, 50, 14, "OK"},
    ControlTemplate{IDCANCEL, K::PushButton, 110, 92, 50, 14, "Cancel"},
    ControlTemplate{IDC_LABEL_NAME, K::Label, 13, 10, 19, 8, "Name"},
    ControlTemplate{IDC_LABEL_ADDRESS, K::Label, 1, 29, 27, 8, "Address", kRightAligned},
    ControlTemplate{IDC_LABEL_DETAIL, K::Label, 13, 47, 19, 8, "Detail"},
    ControlTemplate{IDC_EDIT1, K::Edit, 34, 7, 86, 14, "", kEdit},
    ControlTemplate{IDC_EDIT2, K::Edit, 7, 67, 64, 14, "", kEdit | kHidden},
    ControlTemplate{IDC_EDIT_ADDRESS, K::Edit, 34, 25, 154, 14, "", kEdit},
    ControlTemplate{IDC_EDIT_DETAIL, K::Edit, 34, 44, 154, 44, "", kEdit},
    ControlTemplate{IDC_COMBO, K::ComboBox, 125, 7, 64, 30, "", kSorted},
};

// Web Presets. The table, the status line and the buttons follow the dialog's size.
constexpr std::array kDirectory{
    ControlTemplate{IDC_DIR_LABEL_SEARCH, K::Label, 7, 7, 44, 9, "Search"},
    ControlTemplate{IDC_DIR_SEARCH, K::Edit, 54, 5, 339, 12, "", kEdit},
    ControlTemplate{IDC_DIR_LABEL_COUNTRY, K::Label, 7, 23, 44, 9, "Country"},
    ControlTemplate{IDC_DIR_COUNTRY, K::ComboBox, 54, 21, 100, 120, "", kVScroll},
    ControlTemplate{IDC_DIR_LABEL_LANGUAGE, K::Label, 160, 23, 40, 9, "Language"},
    ControlTemplate{IDC_DIR_LANGUAGE, K::ComboBox, 202, 21, 80, 120, "", kVScroll},
    ControlTemplate{IDC_DIR_LABEL_TAG, K::Label, 288, 23, 22, 9, "Genre"},
    ControlTemplate{IDC_DIR_TAG, K::ComboBox, 313, 21, 80, 120, "", kVScroll},
    ControlTemplate{IDC_DIR_LABEL_CODEC, K::Label, 7, 39, 44, 9, "Codec"},
    ControlTemplate{IDC_DIR_CODEC, K::ComboBox, 54, 37, 100, 120, "", kVScroll},
    ControlTemplate{IDC_DIR_LABEL_BITRATE, K::Label, 160, 39, 40, 9, "Min. bitrate"},
    ControlTemplate{IDC_DIR_BITRATE, K::ComboBox, 202, 37, 80, 120, "", kVScroll},
    ControlTemplate{IDC_DIR_RESULTS, K::TableView, 7, 54, 386, 170, "", kBorder},
    ControlTemplate{IDC_DIR_STATUS, K::Label, 7, 228, 386, 10, ""},
    ControlTemplate{IDC_DIR_PLAY, K::DefPushButton, 7, 242, 50, 14, "Play"},
    ControlTemplate{IDC_DIR_ADD_FAVORITE, K::PushButton, 61, 242, 82, 14, "Add to Favorites"},
    ControlTemplate{IDC_DIR_ADD_OVERTIME, K::PushButton, 147, 242, 96, 14, "Add to OverTime List"},
    ControlTemplate{IDC_DIR_MORE, K::PushButton, 247, 242, 50, 14, "More"},
    ControlTemplate{IDCANCEL, K::PushButton, 343, 242, 50, 14, "Close"},
};

// Ties each control array to its dialog id, caption, size and style; an array not named here
// belongs to no built-in dialog. The controls are held as spans, not copies, which works because
// the arrays above have static storage. Ids must stay distinct for a lookup by number to have one
// answer. Only the main window has kVisible and a menu; the others leave menuId at 0. The main
// window and Web Presets are the two with a sizing border. Web Presets leaves a margin of 7 at the
// right: its table ends at 7 + 386 = 393 of 400.
const std::array kTemplates{
    DialogTemplate{IDD_ABOUTBOX, "About OrvoRadio2", 260, 136, kShellDlg, 9, kSysMenu | kCenter, kAbout},
    DialogTemplate{IDD_ORVORADIO2_DIALOG, "OrvoRadio 2", 218, 25, kShellDlg, 9,
                   kCaption | kSysMenu | kSizingBorder | kMinimizeBox | kCenter | kVisible, kMainWindow, IDR_MAINMENU},
    DialogTemplate{IDD_OPENURL, "Dialog", 215, 29, kShellDlg, 8, kFixedDialog, kOpenUrl},
    DialogTemplate{IDD_ADDTOFAVORITE, "Dialog", 202, 41, kShellDlg, 8, kFixedDialog, kAddToFavorite},
    DialogTemplate{IDD_SETTING, "Dialog 268+188", 267, 189, kShellDlg, 8, kFixedDialog, kSetting},
    DialogTemplate{IDD_UPDATE, "Dialog", 158, 26, kShellDlg, 8, kFixedDialog, kUpdate},
    DialogTemplate{IDD_PLAYLIST, "OverTime List Edit", 281, 217, kShellDlg, 8,
                   kFixedDialog | kMinimizeBox | kMaximizeBox, kPlayList},
    DialogTemplate{IDD_ADDPLAYLIST, "Add To OverTime List", 196, 108, kShellDlg, 8, kFixedDialog, kAddPlayList},
    DialogTemplate{IDD_FAVORITEEDIT, "Favorite Edit", 278, 213, kShellDlg, 8, kFixedDialog, kFavoriteEdit},
    DialogTemplate{IDD_ADDTOFAVORITELIST, "Add To Favorites List", 196, 108, kShellDlg, 8, kFixedDialog,
                   kAddToFavoriteList},
    DialogTemplate{IDD_DIRECTORY, "Web Presets", 400, 262, kShellDlg, 8,
                   kCaption | kSysMenu | kSizingBorder | kMinimizeBox | kMaximizeBox | kCenter, kDirectory},
};

} // namespace

// The one way out of the unnamed namespace: code elsewhere sees the templates through this
// read-only view and does not depend on how many there are. Templates added with
// registerDialogTemplate() are not part of it.
std::span<const DialogTemplate> builtInDialogTemplates()
{
    // The array converts to a span, a pointer and a count (11 here), so nothing is copied, and
    // references to its elements stay valid until the program ends.
    return kTemplates;
}

} // namespace orvo::resources
