// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/language.h"

#include <QLocale>

#include <array>
#include <string_view>

namespace orvo::platform {
namespace {

struct LocaleId {
    std::string_view name;
    int id;
};

// The platform's own number of each locale a desktop is likely to run in. Each Chinese locale
// has its own (resources/language.h): only zh_CN chooses the Chinese texts.
constexpr std::array kLocaleIds{
    LocaleId{"zh_CN", resources::kLocaleZhCn},
    LocaleId{"zh_TW", resources::kLocaleZhTw},
    LocaleId{"en_US", resources::kLocaleEnUs},
    LocaleId{"zh_HK", resources::kLocaleZhHk},
    LocaleId{"zh_MO", resources::kLocaleZhMo},
    LocaleId{"zh_SG", resources::kLocaleZhSg},
    LocaleId{"en_GB", 2057},
    LocaleId{"en_AU", 3081},
    LocaleId{"en_CA", 4105},
    LocaleId{"en_NZ", 5129},
    LocaleId{"en_IE", 6153},
    LocaleId{"en_IN", 16393},
    LocaleId{"de_DE", 1031},
    LocaleId{"de_AT", 3079},
    LocaleId{"de_CH", 2055},
    LocaleId{"fr_FR", 1036},
    LocaleId{"fr_CA", 3084},
    LocaleId{"fr_BE", 2060},
    LocaleId{"ja_JP", 1041},
    LocaleId{"ko_KR", 1042},
    LocaleId{"ru_RU", 1049},
    LocaleId{"es_ES", 3082},
    LocaleId{"es_MX", 2058},
    LocaleId{"it_IT", 1040},
    LocaleId{"pt_BR", 1046},
    LocaleId{"pt_PT", 2070},
    LocaleId{"nl_NL", 1043},
    LocaleId{"pl_PL", 1045},
    LocaleId{"sv_SE", 1053},
    LocaleId{"tr_TR", 1055},
};

} // namespace

int localeIdForName(const QString& name)
{
    // "zh_CN.UTF-8", "de_DE@euro" and "zh-CN" all name the same locale.
    QString bare = name.trimmed();
    for (const QChar end : {QLatin1Char('.'), QLatin1Char('@')}) {
        if (const qsizetype at = bare.indexOf(end); at >= 0) {
            bare.truncate(at);
        }
    }
    bare.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QByteArray key = bare.toLatin1();
    const std::string_view wanted(key.constData(), static_cast<std::size_t>(key.size()));
    for (const LocaleId& entry : kLocaleIds) {
        if (entry.name == wanted) {
            return entry.id;
        }
    }
    return resources::kLocaleInvariant;
}

SystemLocale systemLocale()
{
    return SystemLocale(localeIdForName(QLocale::system().name()));
}

} // namespace orvo::platform
