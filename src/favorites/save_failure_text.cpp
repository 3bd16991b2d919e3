// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "favorites/save_failure_text.h"

using namespace Qt::Literals::StringLiterals;

namespace orvo::favorites {

// Builds the message from the file name and puts the save's own error on a second line, which is
// left out when empty.
QString saveFailureText(const settings::SaveResult& result, const QString& fileName)
{
    QString text = u"Could not save %1 / 无法保存 %1"_s.arg(fileName);
    if (!result.error.isEmpty()) {
        text += u'\n' + result.error;
    }
    return text;
}

} // namespace orvo::favorites
