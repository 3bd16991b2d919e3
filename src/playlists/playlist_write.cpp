// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/playlist_write.h"

#include <QFile>
#include <QXmlStreamWriter>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playlists {
namespace {

// One line of text: what would break a line (or hide in it) becomes a space.
QString oneLine(const QString& text)
{
    // Characters are replaced one for one and never removed, so the length stays the same: a
    // carriage return and line feed between two words become two spaces.
    QString out = text;
    for (QChar& c : out) {
        // U+2028 and U+2029 are in separator categories of their own, not Other_Control, so they
        // are tested by name.
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) {
            c = u' ';
        }
    }
    return out;
}

// The address closes an entry, so the lines describing it go before it. An empty list still gives
// the "#EXTM3U" line.
QByteArray m3u(const QList<Station>& stations)
{
    QByteArray out = "#EXTM3U\n";
    for (const Station& station : stations) {
        if (!station.stationUuid.isEmpty()) {
            out += "#RADIOBROWSERUUID:" + oneLine(station.stationUuid).toUtf8() + '\n';
        }
        out += "#EXTINF:-1," + oneLine(station.name).toUtf8() + '\n';
        out += oneLine(station.address).toUtf8() + '\n';
    }
    return out;
}

QByteArray pls(const QList<Station>& stations)
{
    QByteArray out = "[playlist]\n";
    for (qsizetype i = 0; i < stations.size(); ++i) {
        const Station& station = stations.at(i);
        // Keys count from 1: the station at index 0 gets File1, Title1 and Length1.
        const QByteArray n = QByteArray::number(i + 1);
        out += "File" + n + '=' + oneLine(station.address).toUtf8() + '\n';
        out += "Title" + n + '=' + oneLine(station.name).toUtf8() + '\n';
        out += "Length" + n + "=-1\n";
        if (!station.stationUuid.isEmpty()) {
            out += "RadioBrowserUuid" + n + '=' + oneLine(station.stationUuid).toUtf8() + '\n';
        }
    }
    // Equals the highest N written above, and is 0 for an empty list.
    out += "NumberOfEntries=" + QByteArray::number(stations.size()) + '\n';
    out += "Version=2\n";
    return out;
}

QByteArray xspf(const QList<Station>& stations)
{
    QByteArray out;
    QXmlStreamWriter xml(&out);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument();
    xml.writeStartElement(u"playlist"_s);
    xml.writeAttribute(u"version"_s, u"1"_s);
    // Has to come before trackList is opened: the declaration applies to the element started last,
    // here playlist.
    xml.writeDefaultNamespace(u"http://xspf.org/ns/0/"_s);
    xml.writeStartElement(u"trackList"_s);
    for (const Station& station : stations) {
        xml.writeStartElement(u"track"_s);
        // The writer escapes characters such as "&" and "<" itself; oneLine() is still needed, as
        // XML 1.0 forbids most control characters.
        xml.writeTextElement(u"location"_s, oneLine(station.address));
        xml.writeTextElement(u"title"_s, oneLine(station.name));
        if (!station.stationUuid.isEmpty()) {
            xml.writeTextElement(u"identifier"_s, u"urn:uuid:"_s + oneLine(station.stationUuid));
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return out;
}

// Reads errno, so call it before any cleanup that may overwrite errno.
document::SaveResult failed(const QString& what)
{
    return {false, what + u": "_s + QString::fromLocal8Bit(std::strerror(errno))};
}

} // namespace

QString extensionOf(WriteFormat format)
{
    switch (format) {
    case WriteFormat::M3u:
        return u"m3u"_s;
    case WriteFormat::Pls:
        return u"pls"_s;
    case WriteFormat::Xspf:
        return u"xspf"_s;
    }
    return {};
}

QByteArray writePlaylist(const QList<Station>& stations, WriteFormat format)
{
    switch (format) {
    case WriteFormat::M3u:
        return m3u(stations);
    case WriteFormat::Pls:
        return pls(stations);
    case WriteFormat::Xspf:
        return xspf(stations);
    }
    return {};
}

document::SaveResult savePlaylistFile(const QString& path, const QList<Station>& stations, WriteFormat format)
{
    const QByteArray bytes = writePlaylist(stations, format);
    const QByteArray target = QFile::encodeName(path);
    // A name in the target's own directory keeps both on one file system, which rename() needs.
    // mkostemp() overwrites the six X's in place, so this array then holds the real name.
    QByteArray temporary = target + ".XXXXXX";
    // mkstemp makes the file 0600 and never opens one that is there (nor a link).
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        return failed(u"cannot create a file beside %1"_s.arg(path));
    }
    qsizetype written = 0;
    // write() may take fewer bytes than offered: if it takes 6 of 10, the next pass offers the
    // remaining 4.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, static_cast<size_t>(bytes.size() - written));
        // Interrupted by a signal before anything was written: the same bytes are offered again.
        if (n < 0 && errno == EINTR) {
            continue;
        }
        // Zero counts as a failure too, otherwise the loop could spin without progress.
        if (n <= 0) {
            // The message is built first because close() and unlink() can change errno.
            document::SaveResult result = failed(u"cannot write %1"_s.arg(path));
            ::close(fd);
            ::unlink(temporary.constData());
            return result;
        }
        written += n;
    }
    // The data is flushed before the rename, so that a crash does not leave the final name on
    // unwritten content.
    const bool synced = ::fsync(fd) == 0;
    // close() stands first in the condition so that it runs even when the sync failed; the other
    // way round, the descriptor would leak.
    if (::close(fd) != 0 || !synced) {
        document::SaveResult result = failed(u"cannot write %1"_s.arg(path));
        ::unlink(temporary.constData());
        return result;
    }
    // The old file stays untouched until this step, so each failure above leaves it as it was.
    if (::rename(temporary.constData(), target.constData()) != 0) {
        document::SaveResult result = failed(u"cannot write %1"_s.arg(path));
        ::unlink(temporary.constData());
        return result;
    }
    return {true, {}};
}

} // namespace orvo::playlists
