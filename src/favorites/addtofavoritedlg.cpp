// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/addtofavoritedlg.h"

#include "platform/dialog_texts.h"
#include "platform/message_boxes.h"
#include "resources/resource_ids.h"
#include "resources/text_pair.h"

#include <QEvent>
#include <QLineEdit>

#include <array>
#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvo::favorites {
namespace {

// Only a Chinese system sets them; the others keep the template's.
constexpr resources::TextPair kCaption{nullptr, "添加到收藏夹"};
constexpr std::array kTexts{
    platform::ControlText{resources::IDOK, {nullptr, "保存到收藏夹"}},
    platform::ControlText{resources::IDCANCEL, {nullptr, "算了"}},
    platform::ControlText{resources::IDC_LABEL_NAME, {nullptr, "名字"}},
    platform::ControlText{resources::IDC_LABEL_ADDRESS, {nullptr, "地址"}},
};

// A favorite without an address plays nothing (choosing it stopped the player), and one
// without a name is a blank line in the menu.
constexpr resources::TextPair kNoAddress{"Type the station's address first.", "请先填写电台的地址。"};
constexpr resources::TextPair kNoName{"Type a name for the station first.", "请先填写电台的名字。"};

} // namespace

// The comma is the ASCII one.
const QString AddToFavoriteDlg::kHintText = u"当前播放地址已经添加,仅需添加名字"_s;
const QString AddToFavoriteDlg::kEnglishHintText = u"The address playing is filled in: type a name"_s;

AddToFavoriteDlg::AddToFavoriteDlg(platform::Services& services, std::function<QString()> currentAddress,
                                   QWidget* parent, document::DocumentFile file, std::function<QString()> currentName)
    : LiveFieldsDialog(resources::IDD_ADDTOFAVORITE, services, parent), m_currentAddress(std::move(currentAddress)),
      m_currentName(std::move(currentName)), m_file(std::move(file))
{
}

QString AddToFavoriteDlg::hint() const
{
    return language() == resources::Language::Chinese ? kHintText : kEnglishHintText;
}

AddToFavoriteDlg::~AddToFavoriteDlg() = default;

void AddToFavoriteDlg::DoDataExchange(platform::DataExchange& exchange)
{
    exchange.text(resources::IDC_EDIT1, m_name);
    exchange.text(resources::IDC_EDIT2, m_address);
}

bool AddToFavoriteDlg::OnInitDialog()
{
    LiveFieldsDialog::OnInitDialog();
    setAppIcon();
    if (language() == resources::Language::Chinese) {
        platform::applyTexts(*this, kTexts, kCaption);
    }
    // The station that plays is offered in every language: with its own name where it gave one,
    // else with the hint, which goes when the user enters the name edit.
    if (const QString address = m_currentAddress ? m_currentAddress() : QString(); !address.isEmpty()) {
        const QString name = m_currentName ? m_currentName().trimmed() : QString();
        m_name = name.isEmpty() ? hint() : name;
        m_address = address;
    }
    writeFields();
    GetDlgItem(resources::IDC_EDIT1)->installEventFilter(this);
    return true;
}

bool AddToFavoriteDlg::eventFilter(QObject* watched, QEvent* event)
{
    // Only the untouched hint goes: a name the user typed is never cleared.
    if (watched == GetDlgItem(resources::IDC_EDIT1) && event->type() == QEvent::FocusIn && m_name == hint()) {
        m_name.clear();
        writeFields();
    }
    return LiveFieldsDialog::eventFilter(watched, event);
}

void AddToFavoriteDlg::OnOK()
{
    UpdateData(true);
    const auto refuse = [this](const resources::TextPair& text, int edit) {
        services().messages.show(this, resources::text(language(), text));
        GetDlgItem(edit)->setFocus(Qt::OtherFocusReason);
    };
    if (m_address.trimmed().isEmpty()) {
        refuse(kNoAddress, resources::IDC_EDIT2);
        return;
    }
    // The untouched hint is no name: stored, it would be the station's title in the menu.
    if (m_name.trimmed().isEmpty() || m_name == hint()) {
        refuse(kNoName, resources::IDC_EDIT1);
        return;
    }
    const auto notify = [this](const QString& text) { services().messages.show(this, text); };
    const SaveResult saved = AppendFavorite(notify, {m_name, m_address}, m_file);
    if (!saved) {
        services().messages.show(this, document::saveFailureText(saved, m_file.path));
        return;
    }
    EndDialog(platform::IDOK);
}

} // namespace orvo::favorites
