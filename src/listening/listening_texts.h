// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "resources/text_pair.h"

#include <QString>

namespace orvo::listening {

// Every text the listening functions show, in the program's two languages.
namespace text {
inline constexpr res::TextPair kSongsHeard{"Songs Heard...", "听过的歌曲..."};
inline constexpr res::TextPair kSongsHeardTitle{"Songs Heard", "听过的歌曲"};
inline constexpr res::TextPair kSearch{"Search:", "搜索:"};
inline constexpr res::TextPair kStarredOnly{"Starred only", "只看收藏"};
inline constexpr res::TextPair kColumnTime{"Time", "时间"};
inline constexpr res::TextPair kColumnTitle{"Title", "歌曲"};
inline constexpr res::TextPair kColumnStation{"Station", "电台"};
inline constexpr res::TextPair kStar{"Star", "收藏"};
inline constexpr res::TextPair kUnstar{"Unstar", "取消收藏"};
inline constexpr res::TextPair kCopyTitle{"Copy Title", "复制歌名"};
inline constexpr res::TextPair kWebSearch{"Search the Web", "网上搜索"};
inline constexpr res::TextPair kPlayStation{"Play Station", "播放电台"};
inline constexpr res::TextPair kExportAll{"Export All...", "全部导出..."};
inline constexpr res::TextPair kExportStarred{"Export Starred...", "导出收藏..."};
inline constexpr res::TextPair kClose{"Close", "关闭"};
inline constexpr res::TextPair kSongCount{"%1 of %2 songs", "%2 首中的 %1 首"};
inline constexpr res::TextPair kExportedTo{"Written to %1", "已写入 %1"};
inline constexpr res::TextPair kExportFailed{"Could not write %1: %2", "无法写入 %1: %2"};
inline constexpr res::TextPair kLogUnavailable{"The songs heard are not kept: %1", "听过的歌曲无法保存: %1"};
inline constexpr res::TextPair kCsvFiles{"CSV files (*.csv)", "CSV 文件 (*.csv)"};

inline constexpr res::TextPair kSleepTimer{"Sleep Timer", "睡眠定时"};
inline constexpr res::TextPair kSleepOff{"Off", "关闭"};
inline constexpr res::TextPair kSleepMinutes{"%1 min", "%1 分钟"};
inline constexpr res::TextPair kSleepOther{"Other...", "自定义..."};
inline constexpr res::TextPair kSleepPrompt{"Stop playing after how many minutes?", "多少分钟后停止播放?"};
// Before the status in the window title, the player bar and the tray tip.
inline constexpr res::TextPair kSleepMark{"\u23FE %1 min ", "\u23FE %1 分钟 "};

inline constexpr res::TextPair kSongNotifications{"Song Notifications", "歌曲通知"};

inline constexpr res::TextPair kAlarmItem{"Alarm...", "闹钟..."};
inline constexpr res::TextPair kAlarmTitle{"Alarm", "闹钟"};
inline constexpr res::TextPair kAlarmOn{"Wake me with the radio", "用收音机叫醒我"};
inline constexpr res::TextPair kAlarmTime{"Time:", "时间:"};
inline constexpr res::TextPair kAlarmDays{"Days:", "日期:"};
inline constexpr res::TextPair kAlarmStation{"Station:", "电台:"};
inline constexpr res::TextPair kAlarmVolume{"Volume:", "音量:"};
inline constexpr res::TextPair kAlarmCurrent{"Current station: %1", "当前电台: %1"};
inline constexpr res::TextPair kAlarmNext{"Rings next %1", "下次响铃: %1"};
inline constexpr res::TextPair kAlarmNone{"Does not ring", "不会响铃"};
inline constexpr res::TextPair kAlarmNoStation{"Choose a station first", "请先选择电台"};
inline constexpr res::TextPair kOk{"OK", "确定"};
inline constexpr res::TextPair kCancel{"Cancel", "取消"};
// Monday first, as the alarm's days are kept.
inline constexpr res::TextPair kDays[]{{"Mon", "一"}, {"Tue", "二"}, {"Wed", "三"}, {"Thu", "四"},
                                       {"Fri", "五"}, {"Sat", "六"}, {"Sun", "日"}};
inline constexpr res::TextPair kSaveFailed{"Could not save %1: %2", "无法保存 %1: %2"};
} // namespace text

} // namespace orvo::listening
