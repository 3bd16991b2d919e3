// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_csv.h"

#include <QFileInfo>
#include <QSaveFile>

namespace orvo::listening {

using namespace Qt::Literals::StringLiterals;

// Turns logged songs into CSV text and puts bytes on disk in one step. songsCsv() builds the whole
// file in memory and passes its text columns through csvField(); writeFileAtomically() takes
// finished bytes, so that a failed write leaves an earlier file as it was.
QString csvField(const QString& text)
{
    QString field = text;
    if (!field.isEmpty() && (field.front() == u'=' || field.front() == u'+' || field.front() == u'-' ||
                             field.front() == u'@' || field.front() == u'\t' || field.front() == u'\r')) {
        field.prepend(u'\'');
    }
    // The apostrophe is already in place here, so it ends up inside the quotes: =a,b becomes
    // "'=a,b".
    if (field.contains(u',') || field.contains(u'"') || field.contains(u'\n') || field.contains(u'\r')) {
        field.replace(u"\""_s, u"\"\""_s);
        field = u'"' + field + u'"';
    }
    return field;
}

QByteArray songsCsv(const QList<SongRecord>& songs)
{
    QString text = u"\uFEFFTime,Title,Station,Address,Starred\r\n"_s;
    for (const SongRecord& song : songs) {
        // Qt writes a local time in ISO form without its offset; a time with a fixed offset shows
        // it, as in 20:15:00+02:00.
        text +=
            csvField(song.heardAt.toLocalTime().toOffsetFromUtc(song.heardAt.offsetFromUtc()).toString(Qt::ISODate)) +
            u',' + csvField(song.title) + u',' + csvField(song.station) + u',' + csvField(song.address) + u',' +
            (song.starred ? u"yes"_s : QString()) + u"\r\n"_s;
    }
    return text.toUtf8();
}

document::SaveResult writeFileAtomically(const QString& file, const QByteArray& bytes)
{
    if (QFileInfo(file).isSymLink()) {
        return {false, u"%1 is a link"_s.arg(file)};
    }
    // Unbuffered: QSaveFile::commit() of Qt 6.4 ignores an error in flushing its buffer.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return {false, out.errorString()};
    }
    out.setPermissions(QFile::ReadOwner | QFile::WriteOwner);
    // After a short write commit() is skipped, and QSaveFile's destructor drops the temporary
    // file.
    if (out.write(bytes) != bytes.size() || !out.commit()) {
        return {false, out.errorString()};
    }
    return {true, {}};
}

} // namespace orvo::listening
