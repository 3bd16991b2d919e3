// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace orvo::resources {

// The platform's numbers of the locales the program tells apart (platform/language.cpp maps
// locale names to them). Each Chinese locale has its own number: zh_CN, zh_SG, zh_TW, zh_HK and
// zh_MO are five locales to the windows, and only zh_CN chooses the Chinese texts.
inline constexpr int kLocaleZhCn = 2052;     // Simplified Chinese, mainland
inline constexpr int kLocaleZhSg = 4100;     // Simplified Chinese, Singapore
inline constexpr int kLocaleZhTw = 1028;     // Traditional Chinese, Taiwan
inline constexpr int kLocaleZhHk = 3076;     // Traditional Chinese, Hong Kong
inline constexpr int kLocaleZhMo = 5124;     // Traditional Chinese, Macau
inline constexpr int kLocaleEnUs = 1033;     // US English
inline constexpr int kLocaleInvariant = 127; // C/POSIX, and every locale the table does not know

// The language the program's own texts are shown in. Chosen once at start from the system's
// locale and fixed for the run.
enum class Language { English, Chinese };

// zh_CN shows the Chinese texts; every other locale (the other Chinese ones included) shows
// the English texts, which are the resources' own.
constexpr Language languageOfLocale(int localeId)
{
    return localeId == kLocaleZhCn ? Language::Chinese : Language::English;
}

} // namespace orvo::resources
