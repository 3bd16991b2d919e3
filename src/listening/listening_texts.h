// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/text_pair.h"

#include <QString>

namespace orvo::listening {

// Every text the listening functions show, in the program's two languages.
namespace text {
// Holds the wording of the listening windows, menus and messages as pairs, English first and
// Chinese second. Code names a pair and looks it up with the current language, as the alarm dialog
// does through resources::text, then fills the numbered markers with arg(). Both halves of a pair
// must therefore carry the same markers, though their order may differ.
inline constexpr resources::TextPair kSongsHeard{"Songs Heard...", "听过的歌曲..."};
inline constexpr resources::TextPair kSongsHeardTitle{"Songs Heard", "听过的歌曲"};
inline constexpr resources::TextPair kSearch{"Search:", "搜索:"};
inline constexpr resources::TextPair kStarredOnly{"Starred only", "只看收藏"};
inline constexpr resources::TextPair kColumnTime{"Time", "时间"};
inline constexpr resources::TextPair kColumnTitle{"Title", "歌曲"};
inline constexpr resources::TextPair kColumnStation{"Station", "电台"};
inline constexpr resources::TextPair kStar{"Star", "收藏"};
inline constexpr resources::TextPair kUnstar{"Unstar", "取消收藏"};
inline constexpr resources::TextPair kCopyTitle{"Copy Title", "复制歌名"};
inline constexpr resources::TextPair kWebSearch{"Search the Web", "网上搜索"};
inline constexpr resources::TextPair kPlayStation{"Play Station", "播放电台"};
inline constexpr resources::TextPair kExportAll{"Export All...", "全部导出..."};
inline constexpr resources::TextPair kExportStarred{"Export Starred...", "导出收藏..."};
inline constexpr resources::TextPair kClose{"Close", "关闭"};
// The Chinese half names the total first. The markers go by number and not by place, so 5 and 120
// read "5 of 120 songs" in English and land correctly in Chinese too.
inline constexpr resources::TextPair kSongCount{"%1 of %2 songs", "%2 首中的 %1 首"};
inline constexpr resources::TextPair kExportedTo{"Written to %1", "已写入 %1"};
inline constexpr resources::TextPair kExportFailed{"Could not write %1: %2", "无法写入 %1: %2"};
inline constexpr resources::TextPair kLogUnavailable{"The songs heard are not kept: %1", "听过的歌曲无法保存: %1"};
// The pattern in the brackets is what a Qt file dialog filters by, so it stays the same in both
// languages; only the words before it are translated.
inline constexpr resources::TextPair kCsvFiles{"CSV files (*.csv)", "CSV 文件 (*.csv)"};

inline constexpr resources::TextPair kSleepTimer{"Sleep Timer", "睡眠定时"};
// The Chinese is the same as for kClose but the English is not, so the two pairs cannot be merged.
inline constexpr resources::TextPair kSleepOff{"Off", "关闭"};
inline constexpr resources::TextPair kSleepMinutes{"%1 min", "%1 分钟"};
inline constexpr resources::TextPair kSleepOther{"Other...", "自定义..."};
inline constexpr resources::TextPair kSleepPrompt{"Stop playing after how many minutes?", "多少分钟后停止播放?"};
// Before the status in the window title, the player bar and the tray tip.
inline constexpr resources::TextPair kSleepMark{"\u23FE %1 min ", "\u23FE %1 分钟 "};

inline constexpr resources::TextPair kSongNotifications{"Song Notifications", "歌曲通知"};

inline constexpr resources::TextPair kAlarmItem{"Alarm...", "闹钟..."};
inline constexpr resources::TextPair kAlarmTitle{"Alarm", "闹钟"};
inline constexpr resources::TextPair kAlarmOn{"Wake me with the radio", "用收音机叫醒我"};
inline constexpr resources::TextPair kAlarmTime{"Time:", "时间:"};
inline constexpr resources::TextPair kAlarmDays{"Days:", "日期:"};
inline constexpr resources::TextPair kAlarmStation{"Station:", "电台:"};
inline constexpr resources::TextPair kAlarmVolume{"Volume:", "音量:"};
// The marker takes the station's name, or its address when it has no name.
inline constexpr resources::TextPair kAlarmCurrent{"Current station: %1", "当前电台: %1"};
// The marker takes a weekday and a time already worded in the same language, such as "Monday
// 07:00".
inline constexpr resources::TextPair kAlarmNext{"Rings next %1", "下次响铃: %1"};
// Covers each case in which nextRing finds nothing, such as an alarm switched off or one with no
// day ticked.
inline constexpr resources::TextPair kAlarmNone{"Does not ring", "不会响铃"};
// Takes the place of kAlarmNone when the alarm is on but has no station.
inline constexpr resources::TextPair kAlarmNoStation{"Choose a station first", "请先选择电台"};
// This and kCancel replace Qt's own button labels, so that the buttons follow the program's
// language.
inline constexpr resources::TextPair kOk{"OK", "确定"};
inline constexpr resources::TextPair kCancel{"Cancel", "取消"};
// Monday first, as the alarm's days are kept.
inline constexpr resources::TextPair kDays[]{{"Mon", "一"}, {"Tue", "二"}, {"Wed", "三"}, {"Thu", "四"},
                                             {"Fri", "五"}, {"Sat", "六"}, {"Sun", "日"}};
inline constexpr resources::TextPair kSaveFailed{"Could not save %1: %2", "无法保存 %1: %2"};
} // namespace text

} // namespace orvo::listening
