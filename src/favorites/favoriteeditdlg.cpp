// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/favoriteeditdlg.h"

#include "favorites/addtofavoritelistdlg.h"
#include "favorites/new_favorite_slot.h"
#include "platform/list_view.h"
#include "platform/message_boxes.h"
#include "resources/resource_ids.h"

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvo::favorites {
namespace {

using station_list::ItemText;

constexpr std::array kChineseItems{
    ItemText{res::IDOK, "完成"},
    ItemText{res::IDCANCEL, "取消修改"},
    ItemText{res::IDC_BUTTON_ADDNEW, "添加新列表"},
    ItemText{res::IDC_BUTTON_DELETE, "删除所选择"},
    ItemText{res::IDC_BUTTON_ALLDELETE, "全部删除"},
    ItemText{res::IDC_BUTTON_UPLOAD, "上传列表"},
    ItemText{res::IDC_BUTTON_DOWNLOAD, "下载列表"},
    ItemText{res::IDC_BUTTON_INSTEAD, "交换位置"},
    ItemText{res::IDC_BUTTON_INLINEOK, "完成"},
    ItemText{res::IDC_LABEL_EDIT, "编辑所选"},
};

constexpr station_list::EditorLook kLook{
    {{{"  ", 30}, {"Name", 100}, {"Address", 340}}},
    {{{"选", 25}, {"名字", 100}, {"地址", 340}}},
    {"收藏夹编辑", kChineseItems},
    "",
};

// All Delete only empties the list, so one question is enough: Cancel still keeps the file.
const QString kAllDeleteQuestion = u"Delete all favorites?"_s;
const QString kAllDeleteQuestionChinese = u"删除全部收藏?"_s;

} // namespace

FavoriteEditDlg::FavoriteEditDlg(platform::Services& services, QWidget* parent, QString fileName)
    : StationListEditor(res::IDD_FAVORITEEDIT, kLook, NewFavoriteSlot::instance(), services, parent),
      m_fileName(std::move(fileName))
{
}

FavoriteEditDlg::~FavoriteEditDlg() = default;

QList<station_list::StationRow> FavoriteEditDlg::readRows()
{
    QList<station_list::StationRow> rows;
    for (const FavoriteStation& station : ReadFavorites(m_fileName)) {
        rows.append({station.title, station.address});
    }
    return rows;
}

SaveResult FavoriteEditDlg::saveRows(const QList<station_list::StationRow>& rows)
{
    QList<FavoriteStation> stations;
    stations.reserve(rows.size());
    for (const station_list::StationRow& row : rows) {
        stations.append({row.name, row.address});
    }
    return ReplaceFavorites(this, services().messages, stations, m_fileName);
}

void FavoriteEditDlg::openAddDialog()
{
    // Owned by the editor (Qt parent) and deleted when it ends.
    auto* dialog = new AddToFavoriteListDlg(services(), this);
    dialog->createModeless();
}

void FavoriteEditDlg::allDelete()
{
    const QString& question = languageId() == platform::kLangChinese ? kAllDeleteQuestionChinese : kAllDeleteQuestion;
    if (services().messages.show(this, question, {}, platform::MessageButtons::YesNo) == platform::MessageAnswer::Yes) {
        list()->deleteAllItems();
    }
}

} // namespace orvo::favorites
