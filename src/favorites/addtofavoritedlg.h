// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "favorites/favorites_file.h"
#include "platform/live_fields_dialog.h"

#include <functional>

namespace orvo::favorites {

// "Add current Station": takes a name and an address and appends them to the favorites file
// at once. On a Chinese system it offers the address that is playing and a hint in the name
// edit, which goes away when the user enters that edit.
//
// A save that fails is reported and the dialog stays open, so nothing typed is lost.
class AddToFavoriteDlg final : public platform::LiveFieldsDialog {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(AddToFavoriteDlg)
public:
    // `currentAddress` gives the main window's current address (empty when none was chosen).
    AddToFavoriteDlg(platform::Services& services, std::function<QString()> currentAddress, QWidget* parent,
                     document::DocumentFile file);
    ~AddToFavoriteDlg() override;

    const QString& name() const { return m_name; }
    const QString& address() const { return m_address; }

    // The name edit's hint on a Chinese system: the address is filled in, only a name is needed.
    static const QString kHintText;

protected:
    bool OnInitDialog() override;
    void DoDataExchange(platform::DataExchange& exchange) override;
    void OnOK() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::function<QString()> m_currentAddress;
    document::DocumentFile m_file;
    QString m_name;
    QString m_address;
};

} // namespace orvo::favorites
