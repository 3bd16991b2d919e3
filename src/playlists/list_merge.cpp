// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/list_merge.h"

#include "playlists/station_address.h"
#include "resources/text_pair.h"

#include <QSet>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playlists {
namespace {

// Filled with a count. English has a singular; Chinese does not.
struct CountedText {
    resources::TextPair one;
    resources::TextPair many;
};
constexpr CountedText kAdded{{"1 station added", "已添加 1 个电台"}, {"%1 stations added", "已添加 %1 个电台"}};
constexpr CountedText kAlreadyThere{{"1 already in the list", "1 个已在列表中"},
                                    {"%1 already in the list", "%1 个已在列表中"}};
constexpr CountedText kWithoutAddress{{"1 without an address", "1 个没有地址"},
                                      {"%1 without an address", "%1 个没有地址"}};
constexpr resources::TextPair kCut{"only the first %1 entries of the list were read", "只读取了列表的前 %1 个条目"};
constexpr resources::TextPair kSeparator{", ", "，"};

constexpr resources::TextPair kTooLarge{"The list is larger than %1 MB and was not read.", "列表大于 %1 MB，未读取。"};
constexpr resources::TextPair kNotAList{
    "This is not a station list that can be read (M3U, PLS, XSPF, ASX, the station directory's JSON or CSV).",
    "这不是可以读取的电台列表（M3U、PLS、XSPF、ASX、电台目录的 JSON 或 CSV）。"};
constexpr resources::TextPair kNoAddressColumn{
    "The CSV file's first line names no address column (url, address or stream).",
    "CSV 文件的第一行没有地址列（url、address 或 stream）。"};

// A count of 1 picks the singular text, which holds the number already and so has no %1 to fill.
// Other counts, 0 included, fill %1: 0 gives "0 stations added".
QString counted(const CountedText& text, int count, resources::Language language)
{
    return count == 1 ? resources::text(language, text.one) : resources::text(language, text.many).arg(count);
}

} // namespace

// Returns only the stations to add, in their downloaded order, not the joined list; `existing` is
// read just for its keys. withoutAddress and cut are passed through for mergeSummary.
MergedList mergeInto(const QList<Station>& existing, const ReadList& downloaded)
{
    MergedList merged;
    merged.withoutAddress = downloaded.withoutAddress;
    merged.cut = downloaded.cut;
    QSet<QString> known;
    // Room for the case where no two stations share a key, so the set need not grow during the
    // loops.
    known.reserve(existing.size() + downloaded.stations.size());
    for (const Station& station : existing) {
        known.insert(addressKey(station.address));
    }
    merged.added.reserve(downloaded.stations.size());
    for (const Station& station : downloaded.stations) {
        const QString key = addressKey(station.address);
        if (known.contains(key)) {
            ++merged.alreadyThere;
            continue;
        }
        // Remembering the new key also catches repeats inside the download. With A existing and B,
        // B, A downloaded, the first B is added and alreadyThere ends at 2.
        known.insert(key);
        merged.added.append(station);
    }
    return merged;
}

// The added count comes first even when it is 0, so the summary is not empty; the other parts
// appear only when they apply. In English, 3 added and 1 known give "3 stations added, 1 already
// in the list".
QString mergeSummary(const MergedList& merged, resources::Language language)
{
    QStringList parts{counted(kAdded, static_cast<int>(merged.added.size()), language)};
    if (merged.alreadyThere > 0) {
        parts.append(counted(kAlreadyThere, merged.alreadyThere, language));
    }
    if (merged.withoutAddress > 0) {
        parts.append(counted(kWithoutAddress, merged.withoutAddress, language));
    }
    if (merged.cut) {
        // Names the limit itself, not a count taken from this merge.
        parts.append(resources::text(language, kCut).arg(kMaxListEntries));
    }
    return parts.join(resources::text(language, kSeparator));
}

QString readErrorText(ReadError error, resources::Language language)
{
    switch (error) {
    case ReadError::TooLarge:
        // MB here means 1024 * 1024 bytes.
        return resources::text(language, kTooLarge).arg(kMaxListBytes / (1024 * 1024));
    case ReadError::NotAList:
        return resources::text(language, kNotAList);
    case ReadError::NoAddressColumn:
        return resources::text(language, kNoAddressColumn);
    }
    // Reached only by a value outside the cases above; the result is then a null string.
    return {};
}

} // namespace orvo::playlists
