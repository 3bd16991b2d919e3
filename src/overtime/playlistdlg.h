// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "overtime/overtime_file.h"
#include "station_list/station_list_editor.h"

namespace orvo::overtime {

// The OverTime list editor: the stations of the OverTime file as rows, reworked in the list
// and written back on OK. Delete asks first; All Delete asks twice and then empties the file
// at once. A click on a column header names each selected row. Add New opens AddPlayListDlg.
class PlayListDlg final : public station_list::StationListEditor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlayListDlg)
public:
    PlayListDlg(platform::Services& services, QWidget* parent, document::DocumentFile file);
    ~PlayListDlg() override;

protected:
    QList<Station> readRows() override;
    SaveResult saveRows(const QList<Station>& rows) override;
    QString fileName() const override { return m_file.path; }
    void openAddDialog() override;
    void allDelete() override;
    bool confirmDelete() override;
    void OnHeaderClick(int column) override;

private:
    document::DocumentFile m_file;
};

} // namespace orvo::overtime
