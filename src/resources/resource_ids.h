// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Every number the resources fix: dialogs, controls, menus, commands, icons, pictures, strings.
#pragma once

namespace orvo::resources {

// Dialog templates.
inline constexpr int IDD_ABOUTBOX = 100;
// dialogTemplate() looks templates up by these numbers and aborts the program when none matches,
// so a new number needs a built-in or registered template before it is asked for.
inline constexpr int IDD_ORVORADIO2_DIALOG = 102;
inline constexpr int IDD_OPENURL = 129;
inline constexpr int IDD_ADDTOFAVORITE = 130;
inline constexpr int IDD_SETTING = 131;
inline constexpr int IDD_UPDATE = 132;
inline constexpr int IDD_PLAYLIST = 165;
inline constexpr int IDD_ADDPLAYLIST = 166;
inline constexpr int IDD_FAVORITEEDIT = 179;
inline constexpr int IDD_ADDTOFAVORITELIST = 180;
inline constexpr int IDD_DIRECTORY = 190; // Web Presets: the station directory

// Menus.
inline constexpr int IDR_MAINMENU = 134;
inline constexpr int IDR_TRAYMENU = 164;

// Icons and pictures.
inline constexpr int IDR_MAINFRAME = 135; // the application icon (a radio)
// IDI numbers name pictures, while the IDC_ICON numbers below name controls: IDI_PREVIOUS is 172,
// IDC_ICON_PREVIOUS is 1017. One cannot stand in for the other.
inline constexpr int IDI_PLUS = 167;
inline constexpr int IDI_CLOSE = 168;
inline constexpr int IDI_PREVIOUS = 172;
inline constexpr int IDI_PLAY = 175;
inline constexpr int IDI_NEXT = 176;
inline constexpr int IDI_MINUS = 177;
inline constexpr int IDB_RAYS = 149;       // 422 x 306
inline constexpr int IDB_STRAWBERRY = 151; // 579 x 325

// Strings.
inline constexpr int IDS_ABOUTBOX = 101;

// The two standard buttons.
inline constexpr int IDOK = 1;
// These are the values Windows gives the two buttons. Its headers define both names as macros, so
// including them ahead of this header would turn these declarations into syntax errors.
inline constexpr int IDCANCEL = 2;

// Controls (ids are reused across dialogs, as the templates give them).
inline constexpr int IDC_PLAYER = 1000;
// A number such as this one identifies a control only together with its dialog, so a lookup has to
// start from the right dialog.
inline constexpr int IDC_EDIT1 = 1001;
inline constexpr int IDC_EDIT2 = 1002;
inline constexpr int IDC_PROGRESS = 1003;
inline constexpr int IDC_TAB = 1004;
inline constexpr int IDC_CHECK_AUTOSTART = 1005;
inline constexpr int IDC_CHECK_AUTOMINI = 1006;
inline constexpr int IDC_CHECK_OPENLASTURL = 1007;
inline constexpr int IDC_CHECK_ALWAYSONTOP = 1008;
inline constexpr int IDC_CHECK_TRAYONCLOSE = 1009;
inline constexpr int IDC_CHECK_TRAYONMINIMIZE = 1010;
inline constexpr int IDC_CHECK_THEME = 1011;
inline constexpr int IDC_CHECK_HOTKEY = 1012;
inline constexpr int IDC_HOTKEY = 1013;
inline constexpr int IDC_ICON_PREVIOUS = 1017;
inline constexpr int IDC_ICON_NEXT = 1018;
inline constexpr int IDC_ICON_PLAY = 1019;
inline constexpr int IDC_ICON_CLOSE = 1020;
inline constexpr int IDC_CHECK_TRANSPARENT = 1021;
inline constexpr int IDC_EDIT_ADDRESS = 1022;
inline constexpr int IDC_EDIT_DETAIL = 1023;
inline constexpr int IDC_LIST = 1024;
inline constexpr int IDC_BUTTON_ADDNEW = 1025; // editors; "Login in" in the settings dialog
inline constexpr int IDC_BUTTON_DELETE = 1026;
inline constexpr int IDC_BUTTON_ALLDELETE = 1027;
inline constexpr int IDC_BUTTON_UPLOAD = 1028;
inline constexpr int IDC_BUTTON_DOWNLOAD = 1029;
inline constexpr int IDC_ICON_PLUS = 1030;
inline constexpr int IDC_ICON_MINUS = 1031;
inline constexpr int IDC_LABEL_URL = 1032;
inline constexpr int IDC_LABEL_NAME = 1033;
inline constexpr int IDC_LABEL_ADDRESS = 1034;
inline constexpr int IDC_LABEL_DETAIL = 1035;
inline constexpr int IDC_GROUP_SETTING = 1036;
inline constexpr int IDC_GROUP_HOTKEY = 1037;
inline constexpr int IDC_GROUP_THEME = 1038;
inline constexpr int IDC_ABOUT_TITLE = 1039;
inline constexpr int IDC_BUTTON_INSTEAD = 1040;
inline constexpr int IDC_COMBO = 1041;
inline constexpr int IDC_BUTTON_INLINEOK = 1042;
inline constexpr int IDC_LABEL_EDIT = 1043;
inline constexpr int IDC_LABEL_USERNAME = 1044;
inline constexpr int IDC_LABEL_PASSWORD = 1045;

// The station directory (IDD_DIRECTORY).
inline constexpr int IDC_DIR_SEARCH = 1050;
inline constexpr int IDC_DIR_COUNTRY = 1051;
inline constexpr int IDC_DIR_LANGUAGE = 1052;
inline constexpr int IDC_DIR_TAG = 1053;
inline constexpr int IDC_DIR_CODEC = 1054;
inline constexpr int IDC_DIR_BITRATE = 1055;
inline constexpr int IDC_DIR_RESULTS = 1056;
inline constexpr int IDC_DIR_PLAY = 1057;
inline constexpr int IDC_DIR_ADD_FAVORITE = 1058;
inline constexpr int IDC_DIR_ADD_OVERTIME = 1059;
inline constexpr int IDC_DIR_MORE = 1060;
inline constexpr int IDC_DIR_STATUS = 1061;
// The six labels follow the order of the six fields they belong to, 12 higher: search is 1050 and
// its label 1062, bitrate is 1055 and its label 1067.
inline constexpr int IDC_DIR_LABEL_SEARCH = 1062;
inline constexpr int IDC_DIR_LABEL_COUNTRY = 1063;
inline constexpr int IDC_DIR_LABEL_LANGUAGE = 1064;
inline constexpr int IDC_DIR_LABEL_TAG = 1065;
inline constexpr int IDC_DIR_LABEL_CODEC = 1066;
inline constexpr int IDC_DIR_LABEL_BITRATE = 1067;

// Commands of the main menu (134).
inline constexpr int ID_ABOUT_SYSMENU = 16; // the About item of the system menu
// The menu commands from here on lie above 32767, so they do not fit a signed 16-bit number: 32771
// would read back as -32765. Keep them in an int or an unsigned 16-bit field.
inline constexpr int ID_HELP_ABOUT = 32771;
inline constexpr int ID_FILE_OPENURL = 32772;
inline constexpr int ID_FILE_MINI = 32773;
inline constexpr int ID_FILE_EXIT = 32774;
inline constexpr int ID_SETTING_PREFERENCES = 32775;
inline constexpr int ID_SETTING_ALWAYSONTOP = 32776;
inline constexpr int ID_LANGUAGES_CHINESE = 32778;
inline constexpr int ID_LANGUAGES_ENGLISH = 32779;
inline constexpr int ID_RECORDING_BEGIN = 32780;
inline constexpr int ID_RECORDING_STOP = 32781;
inline constexpr int ID_RECORDING_OPENFOLDER = 32782;
inline constexpr int ID_FAVORITES_ADDCURRENT = 32783;
inline constexpr int ID_HELP_UPDATE = 32784;
inline constexpr int ID_SHOW_CURRENT_ADDRESS = 32786; // offered by no menu
// The preset numbers do not follow the menu. KSL Radio is 32788, next to Love Songs, yet stands in
// a later group, so a preset's row has to be found by its command in kPresets and not by
// subtracting the first number.
inline constexpr int ID_PRESET_LOVE_SONGS = 32787;
inline constexpr int ID_PRESET_KSL_RADIO = 32788;
inline constexpr int ID_PRESET_BBC_NEWS = 32789;
inline constexpr int ID_PRESET_VOA_NEWS = 32790;
inline constexpr int ID_PRESET_CRI_NEWS = 32791;
inline constexpr int ID_PRESET_RADIO_LOVE_HD = 32792;
inline constexpr int ID_PRESET_RADIO_LOVE_32 = 32793;
inline constexpr int ID_PRESET_DOMAIN = 32794;
inline constexpr int ID_PRESET_ABC_NEWS = 32795;
inline constexpr int ID_TRAY_SHOWWINDOW = 32798;
inline constexpr int ID_TRAY_FAVORITE = 32800;
// Stop and Mute are offered by the main menu and the tray menu alike, so a change in what they do
// shows in both.
inline constexpr int ID_PLAYING_STOP = 32801;
inline constexpr int ID_PLAYING_PLAY = 32802;
inline constexpr int ID_PLAYING_MUTE = 32803;
inline constexpr int ID_PLAYING_NEXTSTATION = 32804;
// Lies outside the run 32787 to 32795 of the other presets, so a range test over that run does not
// catch it. Its row in kPresets has no address either.
inline constexpr int ID_PRESET_WEB = 32806;
// The two mode commands are not neighbours: 32809, between them, opens no mode but belongs to an
// item of the Setting menu. A range from 32808 to 32810 would take that item in as well.
inline constexpr int ID_MODE_OVERTIME = 32808;
inline constexpr int ID_SETTING_OVERTIMELIST = 32809;
inline constexpr int ID_MODE_SIMPLY = 32810;
inline constexpr int ID_FAVORITES_EMPTY = 32812;
inline constexpr int ID_HELP_HELP = 32813;
inline constexpr int ID_SETTING_FAVORITELIST = 32814;
// The number of the single item the History popup starts with. It lies outside ID_HISTORY_FIRST to
// ID_HISTORY_LAST, so a range test for history entries does not match it.
inline constexpr int ID_HISTORY_PLACEHOLDER = 32820;

// Rebuilt submenu items. The favorites range is 1174..1374; history entries get a range of
// their own (the classic first history command, 1374, collided with the last favorite).
inline constexpr int ID_FAVORITE_FIRST = 1174;
// The last number is part of the range, so there is room for 1374 - 1174 + 1 = 201 favorites. A
// loop or test has to include it.
inline constexpr int ID_FAVORITE_LAST = 1374;
inline constexpr int ID_HISTORY_FIRST = 1400;
// Inclusive too, which gives 200 entries. The tray's favorites begin at the very next number, so
// this range cannot grow upward without moving them.
inline constexpr int ID_HISTORY_LAST = 1599;
inline constexpr int ID_TRAY_FAVORITE_FIRST = 1600;
// Holds 201 entries, as many as the favorites range, with each number 426 higher: 1174 pairs with
// 1600 and 1374 with 1800. Changing the size of one range calls for the same change in the other.
inline constexpr int ID_TRAY_FAVORITE_LAST = 1800;

// Global hotkeys (Alt + key).
inline constexpr int ID_HOTKEY_MUTE = 1124;    // Alt+W
// The hotkey numbers 1124 to 1129 lie between the highest control, 1067, and the first favorite,
// 1174, so they overlap neither.
inline constexpr int ID_HOTKEY_NEXT = 1125;    // Alt+C
inline constexpr int ID_HOTKEY_VOLUP = 1126;   // Alt+Z
inline constexpr int ID_HOTKEY_VOLDOWN = 1127; // Alt+X
inline constexpr int ID_HOTKEY_STOP = 1128;    // Alt+S
inline constexpr int ID_HOTKEY_PLAY = 1129;    // Alt+A

// Tray icon.
inline constexpr int kTrayIconId = 128;

} // namespace orvo::resources
