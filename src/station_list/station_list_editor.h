// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/file_stamp.h"
#include "document/save_result.h"
#include "platform/live_fields_dialog.h"
#include "playlists/playlist_read.h"
#include "resources/text_pair.h"
#include "station/station.h"
#include "station_list/hand_over_slot.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <memory>
#include <optional>

namespace orvo::platform {
class ListView;
}
namespace orvo::playlists {
class PlaylistFetch;
struct FetchResult;
} // namespace orvo::playlists

namespace orvo::station_list {

class ListTransferPrompts;

// A column's heading and its width in pixels, which differs between the two languages.
struct ColumnHeading {
    resources::TextPair text;
    int englishWidth;
    int chineseWidth;
};
using ListColumns = std::array<ColumnHeading, 3>; // tick box, name, address

// What tells the two list editors apart on screen. The buttons' Chinese texts are the same in
// both editors; caption and edit label have Chinese texts only (the others keep the template's).
struct EditorLook {
    ListColumns columns;
    resources::TextPair caption;
    resources::TextPair editLabel; // the inline editor's label
    const char* fileRowMark;       // column 0 of the rows read from the file
};

// The list editor that the favorites and the OverTime list share: a list view of stations
// (tick box, name, address) that the user reworks, then writes to the file with OK. Add New
// opens an add dialog that posts to the list's hand-over slot, which timer 1 polls; Delete
// removes the ticked rows, Instead exchanges the first two ticked rows, and a double click
// opens the inline editor (edits 1001 and 1002, button 1042, label 1043) on a row. Subclasses
// bring the file, the add dialog, their All Delete and their questions.
//
// Download brings the stations of a list (a file, or an address fetched without waiting on
// it) into the rows, as Add New does: OK writes them, Cancel drops them. Stations already in
// the rows are not added twice, and a message says what came in. Upload writes the rows to a
// list file another player reads (M3U, PLS or XSPF). Both keep each station's directory
// identity, which rows carry unseen.
//
// A save that fails is reported and the editor stays open with its rows, so the user can try
// again or copy them; the list holds any number of rows. When the file has changed since the
// editor read it (another dialog or another copy of the program wrote it), OK first asks
// whether to overwrite it; No keeps the editor open with its rows.
class StationListEditor : public platform::LiveFieldsDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(StationListEditor)
public:
    static constexpr int kSlotTimerId = 1;
    static constexpr int kSlotTimerPeriodMs = 1000;

    ~StationListEditor() override;

    // What timer 1 does: takes a pending station from the slot as the new last row (column 0
    // empty). At most one station per tick. Public so tests need not wait for the timer.
    void takePendingEntry();

    platform::ListView* list() const;
    // Column 1 and 2 of every row, first to last, with each row's identity: what OK writes.
    QList<Station> rows() const;

    // The questions of Download and Upload (tests answer them).
    void setTransferPrompts(std::unique_ptr<ListTransferPrompts> prompts);
    // What Download does with a list's bytes once it has them: the new stations become the
    // last rows, and a message says what came in (or why nothing did).
    void receiveList(QByteArrayView bytes, const playlists::ReadOptions& options);
    // A list is being fetched: Download waits for it.
    bool isDownloading() const;

protected:
    StationListEditor(int templateId, const EditorLook& look, HandOverSlot& slot, platform::Services& services,
                      QWidget* parent);

    virtual QList<Station> readRows() = 0;
    virtual document::SaveResult saveRows(const QList<Station>& rows) = 0;
    // Named in the message of a failed save.
    virtual QString fileName() const = 0;
    virtual void openAddDialog() = 0;
    virtual void allDelete() = 0;
    // Delete goes on only when this says so.
    virtual bool confirmDelete() { return true; }
    // A click on the header of column `column` of the list.
    virtual void OnHeaderClick(int /*column*/) {}

    // Appends `rows` with the file rows' mark in column 0.
    void addFileRows(const QList<Station>& rows);
    void reportSaveFailure(const document::SaveResult& result);
    // The editor itself has just written the file: that change needs no question at OK.
    void rememberFileAsRead();

    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    void OnOK() override;
    void OnTimer(int id) override;
    void OnCommand(int id) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fitEditLabel();
    void addRow(const QString& mark, const Station& row);
    void addRows(const QString& mark, const QList<Station>& rows);
    void download();
    void downloadFile(const QString& file);
    void downloadAddress(const QString& address);
    void fetched(const playlists::FetchResult& result);
    void upload();
    void deleteTicked();
    void exchangeTicked();
    void openInlineEditor(int row);
    void applyInlineEdit();
    void watchHeader(QEvent* event);
    bool mayOverwriteFile();

    const EditorLook& m_look;
    HandOverSlot& m_slot;
    std::unique_ptr<ListTransferPrompts> m_prompts;
    // The fetch of a downloaded list, while one runs (a child of the editor: closing it ends it).
    playlists::PlaylistFetch* m_fetch = nullptr;
    // The file as the editor read it; made once fileName() can be asked.
    std::optional<document::FileChangeCheck> m_fileCheck;
    // Bound to the inline editor's edits 1001 and 1002.
    QString m_editName;
    QString m_editAddress;
    int m_editRow = -1;
    // A header click is a press and a release on the same section without resizing it.
    int m_pressedSection = -1;
    bool m_headerResized = false;
};

} // namespace orvo::station_list
