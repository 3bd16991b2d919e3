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

// Only a Chinese system sets them; the others keep the template's.
constexpr resources::TextPair kCaption{nullptr, "添加到收藏夹列表"};
// The first text of each pair is null because OnInitDialog applies this table only in its Chinese
// branch.
constexpr std::array kTexts{
    ControlText{resources::IDOK, {nullptr, "保存到收藏夹"}},
    ControlText{resources::IDCANCEL, {nullptr, "算了"}},
    ControlText{resources::IDC_LABEL_NAME, {nullptr, "名字"}},
    ControlText{resources::IDC_LABEL_ADDRESS, {nullptr, "地址"}},
    ControlText{resources::IDC_LABEL_DETAIL, {nullptr, "备注"}},
};

} // namespace

// Passing the process-wide slot to the base is what links this dialog to the editors:
// FavoriteEditDlg hands the same instance to its own base.
AddToFavoriteListDlg::AddToFavoriteListDlg(platform::Services& services, QWidget* parent)
    : AddStationDlg(resources::IDD_ADDTOFAVORITELIST, NewFavoriteSlot::instance(), services, parent)
{
}

AddToFavoriteListDlg::~AddToFavoriteListDlg() = default;

bool AddToFavoriteListDlg::OnInitDialog()
{
    AddStationDlg::OnInitDialog();
    // Language and locale are tested separately, giving three outcomes: Chinese replaces the
    // texts, the en-US locale only writes the fields again and repaints, and anything else stays
    // as the base left it.
    if (language() == resources::Language::Chinese) {
        platform::applyTexts(*this, kTexts, kCaption);
    } else if (localeId() == resources::kLocaleEnUs) {
        writeFields();
        update();
    }
    return true;
}

std::optional<platform::ColourAnswer> AddToFavoriteListDlg::OnCtlColor(platform::CtlColor)
{
    // Never themed, whatever the settings say.
    return std::nullopt;
}

} // namespace orvo::favorites
