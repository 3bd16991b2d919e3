// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "station_list/station_list_editor.h"

#include "platform/dialog_texts.h"
#include "platform/list_view.h"
#include "platform/message_boxes.h"
#include "playlists/list_merge.h"
#include "playlists/list_text.h"
#include "playlists/playlist_fetch.h"
#include "playlists/playlist_write.h"
#include "resources/resource_ids.h"
#include "resources/text_pair.h"
#include "station_list/list_transfer_prompts.h"

#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QMouseEvent>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvo::station_list {
namespace {

using platform::ControlText;
using platform::ListView;

// The buttons' Chinese texts, the same in both editors; caption and edit label come with the
// look. Only a Chinese system sets them.
constexpr std::array kButtons{
    ControlText{resources::IDOK, {nullptr, "完成"}},
    ControlText{resources::IDCANCEL, {nullptr, "取消修改"}},
    ControlText{resources::IDC_BUTTON_ADDNEW, {nullptr, "添加新列表"}},
    ControlText{resources::IDC_BUTTON_DELETE, {nullptr, "删除所选择"}},
    ControlText{resources::IDC_BUTTON_ALLDELETE, {nullptr, "全部删除"}},
    ControlText{resources::IDC_BUTTON_UPLOAD, {nullptr, "上传列表"}},
    ControlText{resources::IDC_BUTTON_DOWNLOAD, {nullptr, "下载列表"}},
    ControlText{resources::IDC_BUTTON_INSTEAD, {nullptr, "交换位置"}},
    ControlText{resources::IDC_BUTTON_INLINEOK, {nullptr, "完成"}},
};

// Instead exchanges two rows; a third ticked row is one too many.
const QString kOnlyTwoText = u"只能选择二个"_s;

// These indexes must agree with the order of ListColumns: OnInitDialog() inserts the headings by
// position, and rows() reads the cells back by these two numbers. Column 0 holds the tick box and
// the row's mark.
constexpr int kNameColumn = 1;
constexpr int kAddressColumn = 2;
// A row's directory identity rides unseen on its name cell, so that it moves with the name
// (Instead) and is gone with the row (Delete).
constexpr int kUuidRole = Qt::UserRole + 1;
// Between the inline editor's label and its name edit, in dialog units.
constexpr QRect kLabelGap{0, 0, 2, 0};

// Filled with the file's name.
constexpr resources::TextPair kFileChangedQuestion{
    "%1 has changed since this list was opened. Overwrite it with this list?",
    "%1 在打开此列表后已被修改。要用此列表覆盖它吗？",
};

// Filled with the count and the file's name.
constexpr resources::TextPair kUploaded{"%1 stations were written to %2.", "已将 %1 个电台写入 %2。"};
// Filled with the file's name and the system's reason.
constexpr resources::TextPair kFileUnreadable{"%1 could not be read: %2", "无法读取 %1：%2"};
// Takes the place of the system's reason in kFileUnreadable, so a pipe named radio.m3u gives
// "radio.m3u could not be read: it is not a file".
constexpr resources::TextPair kNotAFile{"it is not a file", "它不是文件"};

} // namespace

// Keeps references to the look and the slot, so both must outlive the editor. The rows are not
// read here: readRows() and fileName() are pure virtual and can be asked only once the subclass is
// built, which is why OnInitDialog() does it.
StationListEditor::StationListEditor(int templateId, const EditorLook& look, HandOverSlot& slot,
                                     platform::Services& services, QWidget* parent)
    : LiveFieldsDialog(templateId, services, parent), m_look(look), m_slot(slot), m_prompts(makeDialogTransferPrompts())
{
}

// Defined here because the header only declares ListTransferPrompts, and m_prompts needs the
// complete type to delete it.
StationListEditor::~StationListEditor() = default;

ListView* StationListEditor::list() const
{
    return item<ListView>(resources::IDC_LIST);
}

// The list view is the only store of the rows, so whatever its cells hold now is what OK, Upload
// and the merge of a download work on. A row without an identity yields an empty string for it.
QList<Station> StationListEditor::rows() const
{
    QList<Station> result;
    const ListView* view = list();
    for (int row = 0; row < view->itemCount(); ++row) {
        const QTableWidgetItem* name = view->item(row, kNameColumn);
        result.append({view->itemText(row, kNameColumn), view->itemText(row, kAddressColumn),
                       name != nullptr ? name->data(kUuidRole).toString() : QString()});
    }
    return result;
}

// Sets up the columns, then the event filters, then the rows, and starts the slot timer last.
bool StationListEditor::OnInitDialog()
{
    LiveFieldsDialog::OnInitDialog();
    setAppIcon();

    ListView* view = list();
    const bool chinese = language() == resources::Language::Chinese;
    for (int column = 0; column < static_cast<int>(m_look.columns.size()); ++column) {
        const ColumnHeading& heading = m_look.columns.at(static_cast<std::size_t>(column));
        view->insertColumn(column, resources::text(language(), heading.text),
                           chinese ? heading.chineseWidth : heading.englishWidth);
    }
    // Qt delivers the mouse events of a scroll area to its viewport, so the filters go there, on
    // the list for double clicks and on its header for header clicks. A filter on the view itself
    // would not see them.
    view->viewport()->installEventFilter(this);
    view->horizontalHeader()->viewport()->installEventFilter(this);
    connect(view->horizontalHeader(), &QHeaderView::sectionResized, this, [this] { m_headerResized = true; });

    // Stamped before reading: a write that lands during the read counts as a change.
    rememberFileAsRead();
    addFileRows(readRows());
    if (chinese) {
        SetDlgItemText(resources::IDC_LABEL_EDIT, resources::text(language(), m_look.editLabel));
        platform::applyTexts(*this, kButtons, m_look.caption);
        fitEditLabel();
    }
    // An entry posted while no editor was open belongs to no list the user still sees.
    m_slot.clear();
    // Started after the slot is cleared, so a tick finds only an entry posted while this editor is
    // open.
    SetTimer(kSlotTimerId, kSlotTimerPeriodMs);
    return true;
}

void StationListEditor::fitEditLabel()
{
    // The label's place is made for "Edit"; a longer text ("编辑所选") would be cut off. It may
    // take the room left of the name edit, keeping a small gap and its right alignment.
    auto* label = item<QLabel>(resources::IDC_LABEL_EDIT);
    const QWidget* nameEdit = GetDlgItem(resources::IDC_EDIT1);
    const int needed = label->fontMetrics().horizontalAdvance(label->text());
    QRect place = label->geometry();
    if (needed <= place.width()) {
        return;
    }
    // QRect's right edge is inclusive, hence the + 1 in the next step. With a label at 10 to 39, a
    // name edit at 60, a gap of 4 and a text 50 wide, the right edge becomes 56 and the left 56 +
    // 1 - 50 = 7, which is 50 pixels again. The label grows to the left only for what the free
    // room does not give, and stops at 0.
    place.setRight(std::max(place.right(), nameEdit->geometry().left() - mapDialogRect(kLabelGap).width()));
    place.setLeft(std::max(0, place.right() + 1 - needed));
    label->setGeometry(place);
}

void StationListEditor::DoDataExchange(platform::DataExchange& exchange)
{
    exchange.text(resources::IDC_EDIT1, m_editName);
    exchange.text(resources::IDC_EDIT2, m_editAddress);
}

void StationListEditor::addRow(const QString& mark, const Station& row)
{
    ListView* view = list();
    const int index = view->insertItem(view->itemCount(), mark);
    view->setItemText(index, kNameColumn, row.name);
    view->setItemText(index, kAddressColumn, row.address);
    // With no identity the role stays unset, which rows() reads back as an empty string.
    if (!row.stationUuid.isEmpty()) {
        view->item(index, kNameColumn)->setData(kUuidRole, row.stationUuid);
    }
}

void StationListEditor::addFileRows(const QList<Station>& rows)
{
    addRows(QString::fromUtf8(m_look.fileRowMark), rows);
}

// Hands all texts to the view in one call, then makes a second pass for the identities, because
// the name cells that carry them exist only after appendItems().
void StationListEditor::addRows(const QString& mark, const QList<Station>& rows)
{
    ListView* view = list();
    // Must be taken before the append, as it is where the new rows begin: with 5 rows present and
    // 3 added, the identities go to rows 5, 6 and 7.
    const int first = view->itemCount();
    QList<QStringList> texts;
    texts.reserve(rows.size());
    for (const Station& row : rows) {
        QStringList columns(kAddressColumn + 1);
        columns[0] = mark;
        columns[kNameColumn] = row.name;
        columns[kAddressColumn] = row.address;
        texts.append(std::move(columns));
    }
    view->appendItems(texts);
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows.at(i).stationUuid.isEmpty()) {
            view->item(first + i, kNameColumn)->setData(kUuidRole, rows.at(i).stationUuid);
        }
    }
}

void StationListEditor::takePendingEntry()
{
    if (const std::optional<Station> station = m_slot.take()) {
        addRow(QString(), *station);
    }
}

void StationListEditor::OnTimer(int id)
{
    if (id == kSlotTimerId) {
        takePendingEntry();
    }
}

void StationListEditor::OnCommand(int id)
{
    switch (id) {
    case resources::IDC_BUTTON_ADDNEW:
        openAddDialog();
        break;
    case resources::IDC_BUTTON_DELETE:
        deleteTicked();
        break;
    case resources::IDC_BUTTON_ALLDELETE:
        allDelete();
        break;
    case resources::IDC_BUTTON_INSTEAD:
        exchangeTicked();
        break;
    case resources::IDC_BUTTON_INLINEOK:
        applyInlineEdit();
        break;
    case resources::IDC_BUTTON_UPLOAD:
        upload();
        break;
    case resources::IDC_BUTTON_DOWNLOAD:
        download();
        break;
    // Other ids need nothing here; OK is handled in OnOK().
    default:
        break;
    }
}

// Takes ownership and destroys the earlier prompts. The pointer must not be null, since download()
// and upload() use it unchecked.
void StationListEditor::setTransferPrompts(std::unique_ptr<ListTransferPrompts> prompts)
{
    m_prompts = std::move(prompts);
}

// The fetch object stays after its first use, so a set pointer alone does not mean that a fetch is
// running.
bool StationListEditor::isDownloading() const
{
    return m_fetch != nullptr && m_fetch->isRunning();
}

// A file is read at once, while an address is fetched in the background and comes back through
// fetched(). Both ways end in receiveList().
void StationListEditor::download()
{
    if (isDownloading()) {
        return;
    }
    const std::optional<DownloadSource> source =
        m_prompts->askDownloadSource(GetDlgItem(resources::IDC_BUTTON_DOWNLOAD), language());
    if (!source) {
        return;
    }
    if (!source->file.isEmpty()) {
        downloadFile(source->file);
    } else {
        downloadAddress(source->address);
    }
}

void StationListEditor::downloadFile(const QString& file)
{
    const QFileInfo info(file);
    // A pipe or a device would block the window while it is read, or never end.
    if (info.exists() && !info.isFile() && !info.isDir()) {
        // The two-string arg() fills both places in one pass, so a "%2" within the file's name is
        // left as it is.
        services().messages.show(
            this,
            resources::text(language(), kFileUnreadable).arg(info.fileName(), resources::text(language(), kNotAFile)));
        return;
    }
    // Bounded before it is read: a list is held whole in memory.
    if (info.size() > playlists::kMaxListBytes) {
        services().messages.show(this, playlists::readErrorText(playlists::ReadError::TooLarge, language()));
        return;
    }
    QFile input(file);
    // A folder and a missing file get past the not-a-file check, and a missing one also has size
    // 0. open() then fails for them, and errorString() tells the user why.
    if (!input.open(QIODevice::ReadOnly)) {
        services().messages.show(
            this, resources::text(language(), kFileUnreadable).arg(QFileInfo(file).fileName(), input.errorString()));
        return;
    }
    // Asks for one byte more than allowed, so that a file that grew after the size check still
    // shows as too long instead of being cut to a length that looks valid.
    const QByteArray bytes = input.read(playlists::kMaxListBytes + 1);
    // Made absolute first, because fromLocalFile() would keep a relative path relative. The
    // charset is empty, as a file has no server to declare one; fetched() passes the declared
    // charset here.
    receiveList(
        bytes, {QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()), {}, playlists::legacyEncodingFor(localeId())});
}

void StationListEditor::downloadAddress(const QString& address)
{
    // Refused before the button is disabled: no fetch would follow to enable it again.
    if (!playlists::acceptedListAddress(address)) {
        services().messages.show(
            this, playlists::fetchErrorText({{}, {}, {}, playlists::FetchError::BadAddress, {}}, language()));
        return;
    }
    // Made and connected once, then used for every later address. Connecting on each download
    // would run fetched() several times for one list.
    if (m_fetch == nullptr) {
        m_fetch = new playlists::PlaylistFetch(this);
        connect(m_fetch, &playlists::PlaylistFetch::finished, this, &StationListEditor::fetched);
    }
    // One list at a time: the button says so until the fetch has ended.
    GetDlgItem(resources::IDC_BUTTON_DOWNLOAD)->setEnabled(false);
    // Started after the button is disabled. If the fetch ended within start(), the opposite order
    // would disable the button after fetched() had enabled it.
    m_fetch->start(address);
}

void StationListEditor::fetched(const playlists::FetchResult& result)
{
    // Comes before the error check, so Download works again after a failed fetch as well as a good
    // one.
    GetDlgItem(resources::IDC_BUTTON_DOWNLOAD)->setEnabled(true);
    if (result.error) {
        services().messages.show(this, playlists::fetchErrorText(result, language()));
        return;
    }
    receiveList(result.bytes, {result.finalAddress, result.declaredCharset, playlists::legacyEncodingFor(localeId())});
}

void StationListEditor::receiveList(QByteArrayView bytes, const playlists::ReadOptions& options)
{
    const playlists::ReadList read = playlists::readPlaylist(bytes, options);
    // A list that cannot be read leaves the rows untouched.
    if (read.error) {
        services().messages.show(this, playlists::readErrorText(*read.error, language()));
        return;
    }
    // Compares with the rows as they are now, not as they were when Download was pressed, so what
    // the user added or deleted during a fetch counts.
    const playlists::MergedList merged = playlists::mergeInto(rows(), read);
    // The mark is empty, as for a station from the slot; the look's mark is only for rows that
    // come through addFileRows().
    addRows(QString(), merged.added);
    services().messages.show(this, playlists::mergeSummary(merged, language()));
}

// Writes a copy in the chosen format. The editor stays open, and its own list is still saved only
// by OK.
void StationListEditor::upload()
{
    const std::optional<UploadTarget> target =
        m_prompts->askUploadTarget(GetDlgItem(resources::IDC_BUTTON_UPLOAD), language());
    if (!target) {
        return;
    }
    const QList<Station> stations = rows();
    const document::SaveResult saved = playlists::savePlaylistFile(target->file, stations, target->format);
    if (!saved) {
        services().messages.show(this, document::saveFailureText(saved, target->file));
        return;
    }
    const resources::TextPair& text = kUploaded;
    // The count is filled in first and the name last, so a percent sign and digit in the file's
    // name is not taken for a place to fill.
    services().messages.show(
        this, resources::text(language(), text).arg(stations.size()).arg(QFileInfo(target->file).fileName()));
}

void StationListEditor::deleteTicked()
{
    if (!confirmDelete()) {
        return;
    }
    ListView* view = list();
    // Goes from the last row up, since a deletion moves only the rows below it, which are done.
    // Going down with rows 2 and 3 ticked, deleting 2 would move 3 into its place and the loop
    // would skip it.
    for (int row = view->itemCount() - 1; row >= 0; --row) {
        if (view->check(row)) {
            view->deleteItem(row);
        }
    }
}

void StationListEditor::exchangeTicked()
{
    ListView* view = list();
    int first = -1;
    int second = -1;
    int ticked = 0;
    for (int row = 0; row < view->itemCount(); ++row) {
        if (!view->check(row)) {
            continue;
        }
        ++ticked;
        if (ticked == 1) {
            first = row;
        } else if (ticked == 2) {
            second = row;
        } else {
            // Clearing every tick also ends the count: no later row is ticked any more.
            services().messages.show(this, kOnlyTwoText);
            for (int other = 0; other < view->itemCount(); ++other) {
                view->setCheck(other, false);
            }
        }
    }
    // Stays -1 with no row or one row ticked, and nothing happens. With rows 1, 4 and 6 ticked,
    // row 6 brings the message and clears the ticks, but first and second still hold 1 and 4, and
    // those two are exchanged.
    if (second < 0) {
        return;
    }
    // Column 0 is left out, so marks and ticks stay at their positions. Pressing Instead again
    // with the same two ticks puts the rows back.
    for (const int column : {kNameColumn, kAddressColumn}) {
        const QString firstText = view->itemText(first, column);
        view->setItemText(first, column, view->itemText(second, column));
        view->setItemText(second, column, firstText);
    }
    // The identity belongs to the name and address: it moves with them.
    QTableWidgetItem* firstName = view->item(first, kNameColumn);
    QTableWidgetItem* secondName = view->item(second, kNameColumn);
    if (firstName != nullptr && secondName != nullptr) {
        // An unset identity is exchanged like any other value: if only the first row had one,
        // afterwards only the second has it.
        const QVariant firstUuid = firstName->data(kUuidRole);
        firstName->setData(kUuidRole, secondName->data(kUuidRole));
        secondName->setData(kUuidRole, firstUuid);
    }
}

// A double click on another row while the inline editor is open moves it there: the row number and
// both texts are replaced, and what was typed for the earlier row is dropped.
void StationListEditor::openInlineEditor(int row)
{
    const ListView* view = list();
    m_editRow = row;
    m_editName = view->itemText(row, kNameColumn);
    m_editAddress = view->itemText(row, kAddressColumn);
    ShowItem(resources::IDC_LABEL_EDIT, true);
    // Puts the two members into the edits while the edits may still be hidden, so they appear with
    // this row's texts.
    writeFields();
    for (const int id : {resources::IDC_EDIT1, resources::IDC_EDIT2, resources::IDC_BUTTON_INLINEOK}) {
        ShowItem(id, true);
    }
    update();
}

void StationListEditor::applyInlineEdit()
{
    for (const int id :
         {resources::IDC_LABEL_EDIT, resources::IDC_EDIT2, resources::IDC_EDIT1, resources::IDC_BUTTON_INLINEOK}) {
        ShowItem(id, false);
    }
    writeFields();
    // A row deleted while the inline editor was open takes nothing (the number may be past
    // the end now).
    ListView* view = list();
    view->setItemText(m_editRow, kNameColumn, m_editName);
    view->setItemText(m_editRow, kAddressColumn, m_editAddress);
    m_editRow = -1;
    update();
}

void StationListEditor::rememberFileAsRead()
{
    // Replaces any earlier check, so mayOverwriteFile() compares with the file as it was at the
    // latest call.
    m_fileCheck.emplace(fileName());
    m_fileCheck->needsReading();
}

bool StationListEditor::mayOverwriteFile()
{
    // Without a check there is nothing to compare with, so the save goes on unasked.
    if (!m_fileCheck || !m_fileCheck->differsFromLastRead()) {
        return true;
    }
    const QString question = resources::text(language(), kFileChangedQuestion).arg(QFileInfo(fileName()).fileName());
    // Anything but Yes counts as a refusal, including a message closed without an answer.
    return services().messages.show(this, question, {}, platform::MessageButtons::YesNo) ==
           platform::MessageAnswer::Yes;
}

// The order matters: the question comes before the file is touched, and the base class's OnOK() is
// reached only after a successful save, so a refusal or a failure keeps the rows on screen.
void StationListEditor::OnOK()
{
    if (!mayOverwriteFile()) {
        return;
    }
    const document::SaveResult saved = saveRows(rows());
    if (!saved) {
        reportSaveFailure(saved);
        return;
    }
    LiveFieldsDialog::OnOK();
}

void StationListEditor::reportSaveFailure(const document::SaveResult& result)
{
    services().messages.show(this, document::saveFailureText(result, fileName()));
}

bool StationListEditor::eventFilter(QObject* watched, QEvent* event)
{
    const ListView* view = list();
    if (view != nullptr && watched == view->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int row = view->hitTest(mouse->position().toPoint());
        // A negative row means that the double click hit no row, such as the empty space under the
        // last one.
        if (mouse->button() == Qt::LeftButton && row >= 0) {
            openInlineEditor(row);
        }
    } else if (view != nullptr && watched == view->horizontalHeader()->viewport()) {
        watchHeader(event);
    }
    // The event is passed on in every case: the filter only watches, and the list and header still
    // do their own work with it.
    return LiveFieldsDialog::eventFilter(watched, event);
}

// Builds a click from a press and a later release. A press on section 1 released on section 2 is
// no click, nor is a drag of a section's border, which sets m_headerResized through the signal
// connected in OnInitDialog().
void StationListEditor::watchHeader(QEvent* event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    // The second press of a double click arrives as MouseButtonDblClick and is ignored here, so
    // its release finds no pressed section and a double click counts as one click.
    if (!press && event->type() != QEvent::MouseButtonRelease) {
        return;
    }
    // This cast relies on the type check above, which lets only mouse presses and releases
    // through.
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton) {
        return;
    }
    const int section = list()->horizontalHeader()->logicalIndexAt(mouse->position().toPoint());
    if (press) {
        m_pressedSection = section;
        // Drops resizes noted before this press, such as those from setting up the columns; only
        // one made during the press matters.
        m_headerResized = false;
        return;
    }
    // A release outside the sections gives -1. It needs its own test, because m_pressedSection is
    // also -1 when no press came before.
    const bool clicked = section >= 0 && section == m_pressedSection && !m_headerResized;
    // Reset before OnHeaderClick(), so the subclass's handler starts with no press pending even if
    // it opens a message.
    m_pressedSection = -1;
    if (clicked) {
        OnHeaderClick(section);
    }
}

} // namespace orvo::station_list
