// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "overtime/playlistdlg.h"

#include "overtime/addplaylistdlg.h"
#include "overtime/new_overtime_slot.h"
#include "platform/list_view.h"
#include "platform/message_boxes.h"
#include "resources/resource_ids.h"

#include <QItemSelectionModel>

#include <utility>

using namespace Qt::Literals::StringLiterals;

namespace orvo::overtime {
namespace {

using platform::MessageAnswer;
using platform::MessageButtons;

// Rows read from the file carry seven spaces in column 0; rows added later carry nothing.
constexpr station_list::EditorLook kLook{
    {{{{"  ", "选"}, 22, 23}, {{"Name", "名字"}, 100, 100}, {{"Address", "地址"}, 340, 340}}},
    {nullptr, "超时列表编辑"},
    {nullptr, "编辑"},
    "       ",
};

// The same texts in every system language.
const QString kConfirmCaption = u"deleteing All Confirm"_s;
const QString kAllDeleteQuestion = u"You will deleteing All ListAddress??"_s;
const QString kConfirmQuestion = u"Confirm it!?"_s;
const QString kAllDeletedText = u"All Deleted!!!"_s;
// Filled like printf: the space flag puts a blank before a row number that is not negative.
constexpr const char* kSelectedRowFormat = "the selected s% d line";

} // namespace

PlayListDlg::PlayListDlg(platform::Services& services, QWidget* parent, document::DocumentFile file)
    : StationListEditor(resources::IDD_PLAYLIST, kLook, NewOverTimeSlot::instance(), services, parent),
      m_file(std::move(file))
{
}

PlayListDlg::~PlayListDlg() = default;

QList<Station> PlayListDlg::readRows()
{
    return ReadOverTimeStations(m_file);
}

SaveResult PlayListDlg::saveRows(const QList<Station>& rows)
{
    return ReplaceOverTimeStations([this](const QString& text) { services().messages.show(this, text); }, rows, m_file);
}

void PlayListDlg::openAddDialog()
{
    // Owned by the editor (Qt parent) and deleted when it ends.
    auto* dialog = new AddPlayListDlg(services(), this);
    dialog->createModeless();
}

bool PlayListDlg::confirmDelete()
{
    return services().messages.show(this, kConfirmQuestion, kConfirmCaption, MessageButtons::YesNo) ==
           MessageAnswer::Yes;
}

void PlayListDlg::allDelete()
{
    platform::MessageBoxes& messages = services().messages;
    if (messages.show(this, kAllDeleteQuestion, kConfirmCaption, MessageButtons::YesNoCancel) != MessageAnswer::Yes ||
        messages.show(this, kConfirmQuestion, kConfirmCaption, MessageButtons::YesNo) != MessageAnswer::Yes) {
        return;
    }
    // Unlike every other change, this one reaches the file at once.
    const SaveResult cleared =
        ClearOverTimeStations([this](const QString& text) { services().messages.show(this, text); }, m_file);
    if (!cleared) {
        reportSaveFailure(cleared);
        return;
    }
    rememberFileAsRead();
    // What the file still holds outside `Playlist1` shows while the message is up; the list
    // then ends empty all the same.
    list()->deleteAllItems();
    addFileRows(readRows());
    messages.show(this, kAllDeletedText);
    list()->deleteAllItems();
}

void PlayListDlg::OnHeaderClick(int)
{
    const platform::ListView* view = list();
    const QItemSelectionModel* selection = view->selectionModel();
    for (int row = 0; row < view->itemCount(); ++row) {
        if (selection->isRowSelected(row)) {
            services().messages.show(this, QString::asprintf(kSelectedRowFormat, row));
        }
    }
}

} // namespace orvo::overtime
