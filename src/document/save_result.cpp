// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/save_result.h"

#include "resources/text_pair.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace orvo::document {

// Turns a failed SaveResult into text for the user, bilingual or in one language; neither function
// looks at `ok`, so the caller tests it first.
QString saveFailureText(const SaveResult& result, const QString& fileName)
{
    QString text = u"Could not save %1 / 无法保存 %1"_s.arg(fileName);
    if (!result.error.isEmpty()) {
        text += u'\n' + result.error;
    }
    return text;
}

QString settingsSaveFailureText(const SaveResult& result, const QString& fileName, resources::Language language)
{
    constexpr resources::TextPair kNotSaved{"The settings could not be saved to %1: %2", "设置未能保存到 %1：%2"};
    // Both values go in with one arg() call, so a "%2" within the path itself is not replaced by
    // the reason.
    return resources::text(language, kNotSaved).arg(QFileInfo(fileName).absoluteFilePath(), result.error);
}

} // namespace orvo::document
