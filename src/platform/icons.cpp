// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/icons.h"

#include <QFile>

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {

QIcon resourceIcon(int iconId)
{
    // QIcon accepts any file name and only fails when drawn; look for the file first so a
    // missing picture gives a null icon.
    for (const QString& suffix : {u"svg"_s, u"png"_s}) {
        const QString path = u":/icons/%1.%2"_s.arg(iconId).arg(suffix);
        if (QFile::exists(path)) {
            return QIcon(path);
        }
    }
    return {};
}

} // namespace orvo::platform
