// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_title.h"

#include <QUrl>

#include <array>

namespace orvo::listening {

using namespace Qt::Literals::StringLiterals;

namespace {

bool isBidiControl(char16_t c)
{
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// What the player's status line says while it connects, in both languages: never a song.
constexpr std::array kConnectingTexts{u"Connecting...", u"Connecting\u2026", u"正在连接...", u"正在连接\u2026"};

} // namespace

QString cleanTitle(const QString& title)
{
    QString line;
    line.reserve(std::min(title.size(), kMaxTitleLength + 1));
    bool lastWasSpace = true; // drops leading spaces
    for (const QChar c : title) {
        if (line.size() > kMaxTitleLength) {
            break;
        }
        if (isBidiControl(c.unicode())) {
            continue;
        }
        const bool space = c.isSpace() || c.category() == QChar::Other_Control;
        if (space) {
            if (!lastWasSpace) {
                line.append(u' ');
            }
            lastWasSpace = true;
            continue;
        }
        line.append(c);
        lastWasSpace = false;
    }
    if (line.size() > kMaxTitleLength) {
        line.truncate(kMaxTitleLength);
        if (line.back().isHighSurrogate()) {
            line.chop(1);
        }
    }
    while (!line.isEmpty() && line.back() == u' ') {
        line.chop(1);
    }
    return line;
}

bool isSongTitle(const QString& title, const QString& address, const QString& stationName)
{
    if (title.isEmpty()) {
        return false;
    }
    const QString given = address.trimmed();
    if (!given.isEmpty()) {
        const QUrl url(given);
        if (title == given || title == url.toString(QUrl::RemovePassword) || title == url.toString() ||
            title == QUrl::fromPercentEncoding(given.toUtf8())) {
            return false;
        }
    }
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
