// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/addtofavoritelistdlg.h"

#include "favorites/new_favorite_slot.h"
#include "platform/dialog_texts.h"
#include "resources/resource_ids.h"

#include <array>

namespace orvo::favorites {
namespace {

using platform::ControlText;

// Fits the shared add-station dialog to the favorites editor: the constructor passes the dialog
// resource and the NewFavoriteSlot instance to AddStationDlg, and OnInitDialog() puts in the
// Chinese texts or, on an English system, writes the fields. Nothing here touches the favorites
// file.
constexpr std::array kChineseItems{
    ControlText{res::IDOK, "保存到收藏夹"},     ControlText{res::IDCANCEL, "算了"},
    ControlText{res::IDC_LABEL_NAME, "名字"},   ControlText{res::IDC_LABEL_ADDRESS, "地址"},
    ControlText{res::IDC_LABEL_DETAIL, "备注"},
};
constexpr platform::DialogTexts kChinese{"添加到收藏夹列表", kChineseItems};

} // namespace

// FavoriteEditDlg gives its own base NewFavoriteSlot::instance() too, which is how a station
// entered here can reach the editor's list.
AddToFavoriteListDlg::AddToFavoriteListDlg(platform::Services& services, QWidget* parent)
    : AddStationDlg(res::IDD_ADDTOFAVORITELIST, NewFavoriteSlot::instance(), services, parent)
{
}

AddToFavoriteListDlg::~AddToFavoriteListDlg() = default;

bool AddToFavoriteListDlg::OnInitDialog()
{
    AddStationDlg::OnInitDialog();
    switch (languageId()) {
    case platform::kLangChinese:
        platform::applyTexts(*this, kChinese);
        break;
    case platform::kLangEnglish:
        writeFields();
        update();
        break;
    default:
        break;
    }
    return true;
}

std::optional<platform::ColourAnswer> AddToFavoriteListDlg::OnCtlColor(platform::CtlColor)
{
    // Never themed, whatever the settings say.
    return std::nullopt;
}

} // namespace orvo::favorites
