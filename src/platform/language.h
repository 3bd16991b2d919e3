// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/services.h"

#include <QString>

namespace orvo::platform {

// The platform's language id of a locale name as Qt gives it ("zh_CN", "en_US", "C"): zh_CN
// 2052, zh_TW 1028, en_US 1033, zh_HK 3076, zh_MO 5124, zh_SG 4100 and so on, each locale its
// own id. A locale missing from the table is the invariant locale, 127.
int languageIdForLocaleName(const QString& name);

// The system's default locale, read once when made.
class SystemLanguage final : public LanguageSource {
public:
    SystemLanguage();
    int systemDefaultLanguageId() const override { return m_id; }

private:
    int m_id;
};

} // namespace orvo::platform
