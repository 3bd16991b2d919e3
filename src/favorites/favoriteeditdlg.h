// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "favorites/favorites_file.h"
#include "station_list/station_list_editor.h"

namespace orvo::favorites {

// The favorites editor: the favorites file's stations as rows, reworked in the list and
// written back on OK. Delete removes the ticked rows without asking; All Delete empties the
// list after one question (the file changes only on OK); Add New opens AddToFavoriteListDlg.
class FavoriteEditDlg final : public station_list::StationListEditor {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(FavoriteEditDlg)
public:
    FavoriteEditDlg(platform::Services& services, QWidget* parent, document::DocumentFile file);
    ~FavoriteEditDlg() override;

protected:
    QList<Station> readRows() override;
    SaveResult saveRows(const QList<Station>& rows) override;
    QString fileName() const override { return m_file.path; }
    void openAddDialog() override;
    void allDelete() override;

private:
    document::DocumentFile m_file;
};

} // namespace orvo::favorites
