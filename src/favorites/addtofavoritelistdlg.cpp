// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/addtofavoritelistdlg.h"

#include "favorites/new_favorite_slot.h"
#include "resources/resource_ids.h"
#include "station_list/dialog_texts.h"

#include <array>

namespace orvo::favorites {
namespace {

constexpr std::array kChineseItems{
    station_list::ItemText{res::IDOK, "保存到收藏夹"},     station_list::ItemText{res::IDCANCEL, "算了"},
    station_list::ItemText{res::IDC_LABEL_NAME, "名字"},   station_list::ItemText{res::IDC_LABEL_ADDRESS, "地址"},
    station_list::ItemText{res::IDC_LABEL_DETAIL, "备注"},
};
constexpr station_list::DialogTexts kChinese{"添加到收藏夹列表", kChineseItems};

} // namespace

AddToFavoriteListDlg::AddToFavoriteListDlg(platform::Services& services, QWidget* parent)
    : LiveFieldsDialog(res::IDD_ADDTOFAVORITELIST, services, parent)
{
}

AddToFavoriteListDlg::~AddToFavoriteListDlg() = default;

void AddToFavoriteListDlg::DoDataExchange(platform::DataExchange& exchange)
{
    exchange.text(res::IDC_EDIT1, m_name);
    exchange.text(res::IDC_EDIT_ADDRESS, m_address);
    exchange.text(res::IDC_EDIT_DETAIL, m_detail);
}

bool AddToFavoriteListDlg::OnInitDialog()
{
    LiveFieldsDialog::OnInitDialog();
    m_name.clear();
    m_address.clear();
    m_detail.clear();
    switch (languageId()) {
    case platform::kLangChinese:
        station_list::applyTexts(*this, kChinese);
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

void AddToFavoriteListDlg::OnOK()
{
    UpdateData(true);
    if (m_name.isEmpty() || m_address.isEmpty()) {
        return;
    }
    NewFavoriteSlot::instance().post(m_name, m_address);
    EndDialog(platform::IDOK);
}

std::optional<platform::ColourAnswer> AddToFavoriteListDlg::OnCtlColor(platform::CtlColor)
{
    // Never themed, whatever the settings say.
    return std::nullopt;
}

} // namespace orvo::favorites
