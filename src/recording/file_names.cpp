// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/file_names.h"

#include "document/invisible_marks.h"

namespace orvo::recording {

using namespace Qt::Literals::StringLiterals;

namespace {

// Direction marks count as controls: in a file name they can make "….exe" read as "….mp3".
bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || document::isInvisibleFormatMark(c);
}

QString withoutControls(const QString& text)
{
    QString out;
    out.reserve(text.size());
    // Walked as UTF-32 so that a character outside the BMP, two QChars in UTF-16, is tested and
    // copied whole.
    for (const char32_t c : text.toUcs4()) {
        if (!isControl(c)) {
            out += QString::fromUcs4(&c, 1);
        }
    }
    return out;
}

// What a name may not hold anywhere: the separators, and what FAT and NTFS refuse.
bool isReserved(QChar c)
{
    return QStringView(u"/\\:*?\"<>|").contains(c);
}

QString safePart(const QString& text)
{
    QString out = withoutControls(text);
    for (QChar& c : out) {
        if (isReserved(c)) {
            c = u'_';
        }
    }
    // Collapses inner runs of white space to one space and trims the ends, so a text of nothing
    // but blanks comes out empty and fileStem() can test for that.
    return out.simplified();
}

} // namespace

QString plainTitle(const QString& text)
{
    return withoutControls(text).trimmed();
}

QString fileStem(const QString& station, const QString& title, const QDateTime& startedAt)
{
    QString name = safePart(station);
    QString song = safePart(title);
    // Tested after cleaning, so a title of only spaces or control characters also falls back to
    // the start time. The time is written with dashes because a colon is reserved.
    if (song.isEmpty()) {
        song = startedAt.toString(u"yyyy-MM-dd HH-mm-ss"_s);
    }
    // Without a station name the " - " is left out too, so the stem does not begin with a bare
    // separator.
    name = name.isEmpty() ? song : name + u" - "_s + song;
    // A leading dot hides the file (and "." or ".." would name a folder).
    qsizetype first = 0;
    while (first < name.size() && (name[first] == u'.' || name[first] == u' ')) {
        ++first;
    }
    name.remove(0, first);
    while (!name.isEmpty() && (name.back() == u'.' || name.back() == u' ')) {
        name.chop(1);
    }
    // A stem made only of dots and spaces has been eaten from both ends; "_" keeps the result from
    // being empty.
    return name.isEmpty() ? u"_"_s : name;
}

QString fileName(const QString& stem, int number, const QString& extension)
{
    const QString tail = (number > 1 ? u" (%1)"_s.arg(number) : QString()) + extension;
    // The tail is paid for first, so the number and extension are never cut. For number 2 and
    // ".mp3" the tail " (2).mp3" takes 8 bytes and leaves 192 for the stem.
    const qsizetype room = kMaxFileNameBytes - tail.toUtf8().size();
    QString kept;
    qsizetype used = 0;
    const QList<uint> codePoints = stem.toUcs4();
    for (const uint c : codePoints) {
        const auto point = static_cast<char32_t>(c);
        const QString one = QString::fromUcs4(&point, 1);
        // Measured in UTF-8 because the limit is in bytes: "é" costs 2 and most emoji 4, whatever
        // their length in QChars.
        const qsizetype size = one.toUtf8().size();
        if (used + size > room) {
            break;
        }
        kept += one;
        used += size;
    }
    // Cut short, the stem may now end in what a name may not end in.
    while (!kept.isEmpty() && (kept.back() == u'.' || kept.back() == u' ')) {
        kept.chop(1);
    }
    if (kept.isEmpty()) {
        kept = u"_"_s;
    }
    return kept + tail;
}

ArtistAndTitle splitArtistAndTitle(const QString& streamTitle)
{
    const qsizetype dash = streamTitle.indexOf(" - "_L1);
    if (dash < 0) {
        return {QString(), streamTitle.trimmed()};
    }
    // The 3 is the length of " - ". Later separators stay in the title: "A - B - C" gives artist
    // "A" and title "B - C".
    return {streamTitle.first(dash).trimmed(), streamTitle.sliced(dash + 3).trimmed()};
}

} // namespace orvo::recording
