// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playlists/playlist_write.h"
#include "resources/language.h"

#include <QString>

#include <memory>
#include <optional>

class QWidget;

namespace orvo::station_list {

// Where Download takes a list from: a file, or an address on the web (exactly one is set).
struct DownloadSource {
    QString file;
    QString address;
};

// Where Upload writes the list, and in which format.
struct UploadTarget {
    QString file;
    playlists::WriteFormat format = playlists::WriteFormat::M3u;
};

// The questions Download and Upload ask: file dialogs and an address, which block on the user.
// A seam, so that tests answer them.
class ListTransferPrompts {
public:
    virtual ~ListTransferPrompts() = default;
    // nullopt: the user cancelled. `anchor` is the button that asked.
    virtual std::optional<DownloadSource> askDownloadSource(QWidget* anchor, resources::Language language) = 0;
    virtual std::optional<UploadTarget> askUploadTarget(QWidget* anchor, resources::Language language) = 0;
};

// The prompts of the desktop: a small menu (a file or an address), the file dialogs, a line for
// the address.
std::unique_ptr<ListTransferPrompts> makeDialogTransferPrompts();

// The format a file name's ending names; nullopt for any other ending.
std::optional<playlists::WriteFormat> formatOfFileName(const QString& file);

} // namespace orvo::station_list
