// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "document/data_folder.h"
#include "document/file_stamp.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace orvo::app {

// The titles one rebuilt submenu lists, read from their file again only when the file changed
// since the last reading (same identity, size and times: document::FileChangeCheck). Every menu
// opening asks for them; with unchanged files an opening parses nothing, and the list it gets
// is the very same object as the last time, which the menu compares at no cost.
class StampedTitles final {
public:
    using Reader = std::function<QStringList(const QString& fileName)>;
    StampedTitles(QString fileName, Reader reader);

    // The titles as the file holds them now.
    const QStringList& titles();
    // How many times the file was read so far.
    int readCount() const { return m_reads; }

private:
    document::FileChangeCheck m_check;
    Reader m_reader;
    QStringList m_titles;
    int m_reads = 0;
};

// The two files behind the rebuilt submenus: the favorites' titles (Favorites.xml) and the
// History titles (the Session entries of Config.xml).
struct MenuTitleFiles {
    StampedTitles favorites;
    StampedTitles history;
};

// Reads Favorites.xml and Config.xml of `folder`.
MenuTitleFiles menuTitleFiles(const document::DataFolder& folder);

} // namespace orvo::app
