// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/stream_kind.h"

#include "recording/frame_splitter.h"

#include <QStringList>
#include <QUrl>

namespace orvo::recording {

using namespace Qt::Literals::StringLiterals;

namespace {

// Decides what a station sends and what may be done with it. Detection looks at the first bytes
// and falls back on the declared content type when they say nothing, because the bytes are what
// ends up in the file. The resulting kind then answers the other questions: which extension a file
// gets, whether it can be recorded, whether it is Ogg and whether it takes an ID3 tag. For
// playlists, a small parser finds the first web address to go on with.
bool startsWith(QByteArrayView data, QByteArrayView prefix)
{
    return data.size() >= prefix.size() && data.first(prefix.size()) == prefix;
}

// The codec of an Ogg stream, from the first packet of its first page.
StreamKind oggCodec(QByteArrayView head)
{
    // An Ogg page header has 27 bytes, the last being the number of entries in the segment table
    // that follows. The packet begins after that table: with one entry at 27 + 1 = 28. A table
    // longer than the data leaves an empty packet, hence OggOther.
    if (head.size() < 28) {
        return StreamKind::OggOther;
    }
    const qsizetype segments = static_cast<unsigned char>(head[26]);
    const QByteArrayView packet = head.sliced(std::min(head.size(), 27 + segments));
    if (startsWith(packet, "\x01vorbis")) {
        return StreamKind::OggVorbis;
    }
    if (startsWith(packet, "OpusHead")) {
        return StreamKind::OggOpus;
    }
    return StreamKind::OggOther;
}

// The order matters: text formats and tags have clear markers and are tried before the frame
// checks, which look for bit patterns.
StreamKind fromBytes(QByteArrayView head)
{
    if (startsWith(head, "OggS")) {
        return oggCodec(head);
    }
    // Trimming lets a playlist begin with blank lines. The marker that tells HLS from a plain M3U
    // has to appear within these 512 bytes.
    const QByteArray text = head.first(std::min<qsizetype>(head.size(), 512)).toByteArray().trimmed();
    if (text.startsWith("#EXTM3U") || text.startsWith("#EXTINF")) {
        return text.contains("#EXT-X-") ? StreamKind::Hls : StreamKind::Playlist;
    }
    if (text.toLower().startsWith("[playlist]") || text.startsWith("http://") || text.startsWith("https://")) {
        return StreamKind::Playlist;
    }
    if (startsWith(head, "ID3")) {
        return StreamKind::Mp3; // an ID3v2 tag leads MP3 files; AAC streams do not carry one
    }
    // A sync word alone can be chance; two frames in a row with the same parameters are not.
    if (MpegFrameSplitter::syncedAt(head, 0)) {
        return StreamKind::Mp3;
    }
    if (AdtsFrameSplitter::syncedAt(head, 0)) {
        return StreamKind::Aac;
    }
    return StreamKind::Unknown;
}

StreamKind fromType(const QString& contentType)
{
    // Parameters are cut off and case is ignored: "Audio/AACP; charset=utf-8" is compared as
    // "audio/aacp".
    const QString type = contentType.section(u';', 0, 0).trimmed().toLower();
    if (type == "audio/mpeg"_L1 || type == "audio/mp3"_L1 || type == "audio/mpeg3"_L1 || type == "audio/x-mpeg"_L1) {
        return StreamKind::Mp3;
    }
    if (type == "audio/aac"_L1 || type == "audio/aacp"_L1 || type == "audio/x-aac"_L1) {
        return StreamKind::Aac;
    }
    // These types do not tell the codec. Vorbis is an assumption that lasts only while no bytes
    // are there; real Ogg pages are settled by oggCodec().
    if (type == "audio/ogg"_L1 || type == "application/ogg"_L1 || type == "audio/vorbis"_L1) {
        return StreamKind::OggVorbis;
    }
    if (type == "audio/opus"_L1) {
        return StreamKind::OggOpus;
    }
    if (type == "application/vnd.apple.mpegurl"_L1 || type == "application/x-mpegurl"_L1) {
        return StreamKind::Hls;
    }
    // HLS is sometimes sent under these M3U types as well; its own tags in the body then win over
    // this answer.
    if (type == "audio/x-scpls"_L1 || type == "audio/x-mpegurl"_L1 || type == "audio/mpegurl"_L1) {
        return StreamKind::Playlist;
    }
    return StreamKind::Unknown;
}

} // namespace

StreamKind detectStreamKind(const QString& contentType, QByteArrayView head)
{
    // An Ogg page sent as "audio/mpeg" is therefore treated as Ogg, and gets the extension and
    // header handling it needs.
    const StreamKind byBytes = fromBytes(head);
    if (byBytes != StreamKind::Unknown) {
        return byBytes;
    }
    const StreamKind byType = fromType(contentType);
    // An Ogg type over bytes that are not Ogg pages is not written as Ogg.
    if (isOgg(byType) && !head.isEmpty()) {
        return StreamKind::Unknown;
    }
    return byType;
}

QString fileExtension(StreamKind kind)
{
    switch (kind) {
    case StreamKind::Mp3:
        return u".mp3"_s;
    case StreamKind::Aac:
        return u".aac"_s;
    case StreamKind::OggVorbis:
        return u".ogg"_s;
    case StreamKind::OggOpus:
        return u".opus"_s;
    case StreamKind::OggOther:
        return u".oga"_s;
    case StreamKind::Unknown:
    case StreamKind::Playlist:
    case StreamKind::Hls:
        // No extension marks a kind as not recordable, since isRecordable() tests for just that.
        // The switch has no default, so a compiler can warn when a new kind is not handled.
        break;
    }
    return {};
}

bool isRecordable(StreamKind kind)
{
    return !fileExtension(kind).isEmpty();
}

bool isOgg(StreamKind kind)
{
    return kind == StreamKind::OggVorbis || kind == StreamKind::OggOpus || kind == StreamKind::OggOther;
}

// For these kinds PieceWriter puts a tag before the audio. Ogg must begin with a page, so a tag in
// front would not fit there.
bool takesId3Tags(StreamKind kind)
{
    return kind == StreamKind::Mp3 || kind == StreamKind::Aac;
}

QString firstPlaylistEntry(QByteArrayView body)
{
    const QStringList lines = QString::fromUtf8(body).split(u'\n');
    for (QString line : lines) {
        // Also removes the carriage return that is left when lines end in CRLF.
        line = line.trimmed();
        // PLS: "File1=http://…"; M3U: the address alone on its line.
        if (line.startsWith("file"_L1, Qt::CaseInsensitive) && line.contains(u'=')) {
            // Taken from the first "=" to the end of the line, so an address with its own "="
            // stays whole: "File1=a?id=7" gives "a?id=7".
            line = line.section(u'=', 1).trimmed();
        }
        const QUrl url(line, QUrl::StrictMode);
        // This check also passes over section names, comments, titles and local or relative paths.
        // The first match in the order of the text is returned, whatever its number: File2 wins
        // when it stands above File1.
        if (url.isValid() && (url.scheme() == "http"_L1 || url.scheme() == "https"_L1) && !url.host().isEmpty()) {
            return line;
        }
    }
    // An empty string means that the playlist names no http or https address.
    return {};
}

} // namespace orvo::recording
