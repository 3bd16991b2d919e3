// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_title.h"

#include "document/plain_line.h"

#include <QUrl>

#include <array>

namespace orvo::listening {

using namespace Qt::Literals::StringLiterals;

namespace {

// What the player's status line says while it connects, in both languages: never a song.
constexpr std::array kConnectingTexts{u"Connecting...", u"Connecting\u2026", u"正在连接...", u"正在连接\u2026"};

} // namespace

QString cleanTitle(const QString& title)
{
    return document::plainLine(title, kMaxTitleLength);
}

bool isSongTitle(const QString& title, const QString& address, const QString& stationName)
{
    if (title.isEmpty()) {
        return false;
    }
    const QString given = address.trimmed();
    if (!given.isEmpty()) {
        const QUrl url(given);
        // The address can come back as a title in several spellings, so each is compared. The last
        // decodes every percent code: an address with a%2Fb in it also matches a title with a/b.
        if (title == given || title == url.toString(QUrl::RemovePassword) || title == url.toString() ||
            title == QUrl::fromPercentEncoding(given.toUtf8())) {
            return false;
        }
    }
    // Case is ignored here, unlike for the address: "RADIO ONE" from a station named "Radio One"
    // is no song. Only the name is trimmed, as the title is expected to have gone through
    // cleanTitle().
    if (!stationName.isEmpty() && title.compare(stationName.trimmed(), Qt::CaseInsensitive) == 0) {
        return false;
    }
    for (const char16_t* connecting : kConnectingTexts) {
        if (title == QStringView(connecting)) {
            return false;
        }
    }
    return true;
}

} // namespace orvo::listening
