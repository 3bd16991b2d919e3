// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/favoriteeditdlg.h"

#include "favorites/addtofavoritelistdlg.h"
#include "favorites/new_favorite_slot.h"
#include "platform/list_view.h"
#include "platform/message_boxes.h"
#include "resources/resource_ids.h"
#include "resources/text_pair.h"

#include <utility>

namespace orvo::favorites {
namespace {

constexpr station_list::EditorLook kLook{
    {{{{"  ", "选"}, 30, 25}, {{"Name", "名字"}, 100, 100}, {{"Address", "地址"}, 340, 340}}},
    {nullptr, "收藏夹编辑"},
    {nullptr, "编辑所选"},
    "",
};

// All Delete only empties the list, so one question is enough: Cancel still keeps the file.
constexpr resources::TextPair kAllDeleteQuestion{"Delete all favorites?", "删除全部收藏?"};

} // namespace

FavoriteEditDlg::FavoriteEditDlg(platform::Services& services, QWidget* parent, document::DocumentFile file)
    : StationListEditor(resources::IDD_FAVORITEEDIT, kLook, NewFavoriteSlot::instance(), services, parent),
      m_file(std::move(file))
{
}

FavoriteEditDlg::~FavoriteEditDlg() = default;

QList<Station> FavoriteEditDlg::readRows()
{
    return ReadFavorites(m_file);
}

SaveResult FavoriteEditDlg::saveRows(const QList<Station>& rows)
{
    const auto notify = [this](const QString& text) { services().messages.show(this, text); };
    return ReplaceFavorites(notify, rows, m_file);
}

void FavoriteEditDlg::openAddDialog()
{
    // Owned by the editor (Qt parent) and deleted when it ends.
    auto* dialog = new AddToFavoriteListDlg(services(), this);
    // Modeless, so no result is awaited here; the new station comes through NewFavoriteSlot.
    dialog->createModeless();
}

void FavoriteEditDlg::allDelete()
{
    const QString question = resources::text(language(), kAllDeleteQuestion);
    if (services().messages.show(this, question, {}, platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes) {
        list()->deleteAllItems();
    }
}

} // namespace orvo::favorites
