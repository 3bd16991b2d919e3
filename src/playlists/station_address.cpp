// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/station_address.h"

#include <algorithm>
#include <array>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playlists {
namespace {

struct SchemePort {
    const char* scheme;
    int defaultPort;
};
// The schemes the player plays, with the port an address means when it names none.
constexpr std::array kSchemes{
    SchemePort{"http", 80}, SchemePort{"https", 443}, SchemePort{"mms", 1755},
    SchemePort{"mmsh", 80}, SchemePort{"rtsp", 554},
};

// The comparison is case-sensitive against lower-case names, so callers pass the scheme in lower
// case. The pointer refers to the static table and is nullptr for a scheme not in it.
const SchemePort* schemeOf(const QString& scheme)
{
    const auto found = std::find_if(kSchemes.begin(), kSchemes.end(),
                                    [&scheme](const SchemePort& s) { return scheme == QLatin1String(s.scheme); });
    return found != kSchemes.end() ? &*found : nullptr;
}

bool isUnsafe(QChar c)
{
    // Other_Format catches invisible characters that isSpace() lets through, such as the
    // zero-width space U+200B.
    return c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
}

} // namespace

std::optional<QString> acceptedStationAddress(const QString& entry, const QUrl& base)
{
    const QString text = entry.trimmed();
    if (text.isEmpty() || text.size() > kMaxAddressLength ||
        std::any_of(text.cbegin(), text.cend(), [](QChar c) { return isUnsafe(c); })) {
        return std::nullopt;
    }
    // Strict mode refuses a malformed entry, such as one with a stray "%", where the tolerant mode
    // would repair it.
    QUrl url(text, QUrl::StrictMode);
    if (!url.isValid()) {
        return std::nullopt;
    }
    // An absolute entry stays as it was written, so that a list read back is the list written.
    QString accepted = text;
    if (url.isRelative()) {
        if (!base.isValid() || base.isRelative() || schemeOf(base.scheme().toLower()) == nullptr) {
            return std::nullopt;
        }
        url = base.resolved(url);
        accepted = url.toString(QUrl::FullyEncoded);
    }
    // Checked after resolving, so both kinds of entry pass the same test. The length is measured
    // again because resolving and percent-encoding can make the text longer.
    if (url.host().isEmpty() || schemeOf(url.scheme().toLower()) == nullptr || accepted.size() > kMaxAddressLength) {
        return std::nullopt;
    }
    return accepted;
}

QString addressKey(const QString& address)
{
    QUrl url(address.trimmed());
    // Text that is no absolute URL serves as its own key, trimmed.
    if (!url.isValid() || url.isRelative()) {
        return address.trimmed();
    }
    url.setScheme(url.scheme().toLower());
    url.setHost(url.host().toLower());
    if (const SchemePort* scheme = schemeOf(url.scheme()); scheme != nullptr && url.port() == scheme->defaultPort) {
        url.setPort(-1);
    }
    url.setFragment(QString());
    if (url.path().isEmpty()) {
        url.setPath(u"/"_s);
    }
    return url.toString(QUrl::FullyEncoded | QUrl::NormalizePathSegments);
}

} // namespace orvo::playlists
