// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/menu_titles.h"

#include "favorites/favorites_file.h"
#include "settings/config_file.h"

#include <utility>

namespace orvo::app {

StampedTitles::StampedTitles(QString fileName, Reader reader)
    : m_check(std::move(fileName)), m_reader(std::move(reader))
{
}

const QStringList& StampedTitles::titles()
{
    if (m_check.needsReading()) {
        QStringList fresh = m_reader(m_check.fileName());
        ++m_reads;
        // Unchanged titles keep the list the menus already show, so they see at once that they
        // need not rebuild.
        if (fresh != m_titles) {
            m_titles = std::move(fresh);
        }
    }
    return m_titles;
}

MenuTitleFiles menuTitleFiles(const document::DataFolder& folder)
{
    const document::DocumentFile favorites = folder.file(favorites::kFavoritesFileName);
    const document::DocumentFile config = folder.file(settings::kConfigFileName);
    return {
        StampedTitles(favorites.path, [favorites](const QString&) { return favorites::ReadFavoriteTitles(favorites); }),
        StampedTitles(config.path, [config](const QString&) { return settings::readSessionTitles(config); })};
}

} // namespace orvo::app
