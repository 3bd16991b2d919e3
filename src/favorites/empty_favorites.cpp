// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/empty_favorites.h"

#include "platform/message_boxes.h"
#include "platform/services.h"
#include "resources/text_pair.h"

#include <QFileInfo>

namespace orvo::favorites {
namespace {

constexpr resources::TextPair kQuestion{"Empty the favorites list? The list as it is now is kept in a backup copy.",
                                        "清空收藏夹列表吗？当前的列表将保存为备份副本。"};
constexpr resources::TextPair kAlreadyEmpty{"The favorites list is already empty.", "收藏夹列表已经是空的。"};
// Filled with the copy's path and the favorites file's path.
constexpr resources::TextPair kEmptied{"The favorites list is now empty. The old list is kept in %1; to bring it back, "
                                       "copy that file over %2.",
                                       "收藏夹列表已清空。原列表保存在 %1；如需恢复，请用该文件覆盖 %2。"};

} // namespace

// After a Yes exactly one message follows: the save failure, the already-empty notice, or the two
// paths.
void emptyFavoritesList(platform::Services& services, QWidget* owner, const document::DocumentFile& file)
{
    const QString& fileName = file.path;
    const auto text = [&services](const resources::TextPair& pair) {
        return resources::text(services.locale.language(), pair);
    };
    // Any answer but Yes leaves before the file is touched. EmptyFavorites takes the file lock
    // itself, so it isn't held while the question is open.
    if (services.messages.show(owner, text(kQuestion), {}, platform::MessageButtons::YesNo) !=
        platform::MessageAnswer::Yes) {
        return;
    }
    const EmptiedFavorites emptied = EmptyFavorites(file);
    // Failure is tested first: a refused lock leaves alreadyEmpty false and backupName empty,
    // which would otherwise be reported as an emptied list.
    if (!emptied.saved) {
        services.messages.show(owner, document::saveFailureText(emptied.saved, fileName));
        return;
    }
    // A missing file also ends here, with saved true and no backup name to show.
    if (emptied.alreadyEmpty) {
        services.messages.show(owner, text(kAlreadyEmpty));
        return;
    }
    // The two-argument arg() fills both places in one pass, so a "%2" inside the backup's path
    // isn't replaced.
    services.messages.show(owner, text(kEmptied).arg(QFileInfo(emptied.backupName).absoluteFilePath(),
                                                     QFileInfo(fileName).absoluteFilePath()));
}

} // namespace orvo::favorites
