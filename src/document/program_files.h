// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

namespace orvo::document {

// What the program's files (Config.xml, Favorites.xml, Playlist.xml) share: their elements sit
// below an `OrvoRadio` root, and a file the program makes anew starts with this declaration.
inline const QString kRootTag = QStringLiteral("OrvoRadio");
inline const QString kNewFileDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");

} // namespace orvo::document
