// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/icy_reader.h"

#include "recording/file_names.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>

namespace orvo::recording {

using namespace Qt::Literals::StringLiterals;

namespace {

// Stations send UTF-8 mostly, Latin-1 often; bytes that are not valid UTF-8 are read as Latin-1.
QString decodeText(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = QString::fromLatin1(bytes);
    }
    return text;
}

} // namespace

std::optional<QString> icyStreamTitle(QByteArrayView block)
{
    static constexpr QByteArrayView kKey = "StreamTitle='";
    const qsizetype start = block.indexOf(kKey);
    if (start < 0) {
        return std::nullopt;
    }
    const qsizetype from = start + kKey.size();
    // The title may hold quotes itself: it ends at the last "';" before the next field or the end.
    qsizetype end = block.indexOf("';"_ba, from);
    const qsizetype next = block.indexOf("';Stream"_ba, from);
    if (next >= 0) {
        end = next;
    } else {
        const qsizetype last = block.lastIndexOf("';"_ba);
        end = last >= from ? last : end;
    }
    if (end < 0) {
        end = block.indexOf('\0', from);
        end = end < 0 ? block.size() : end;
    }
    return plainTitle(decodeText(block.sliced(from, end - from)));
}

IcyReader::IcyReader(ReaderLimits limits, QObject* parent)
    : QObject(parent), m_limits(limits), m_network(new QNetworkAccessManager(this))
{
}

IcyReader::~IcyReader()
{
    close();
}

void IcyReader::open(const QString& address)
{
    close();
    m_depth = 0;
    request(QUrl::fromUserInput(address));
}

void IcyReader::close()
{
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        reply->disconnect(this);
        // A reply that already failed (an HTTP error) must not be aborted again: Qt warns.
        if (!reply->isFinished() && reply->error() == QNetworkReply::NoError) {
            reply->abort();
        }
        reply->deleteLater();
    }
}

void IcyReader::request(const QUrl& url)
{
    m_checked = false;
    m_started = false;
    m_playlist = false;
    m_contentType.clear();
    m_stationName.clear();
    m_sniffed.clear();
    m_metaInterval = 0;
    m_untilMeta = 0;
    m_metaRemaining = -1;
    m_meta.clear();
    m_sniffLimit = m_limits.sniffBytes;
    const QString scheme = url.scheme().toLower();
    if (scheme != "http"_L1 && scheme != "https"_L1) {
        // MMS, RTSP, files…: the player's engine reads them, this reader does not.
        QMetaObject::invokeMethod(
            this, [this, scheme] { emit unrecordable(scheme.isEmpty() ? u"?"_s : scheme.toUpper()); },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest req(url);
    req.setRawHeader("Icy-MetaData", "1");
    // Its own agent, so that a station (and our tests) can tell the recorder from the player.
    req.setHeader(QNetworkRequest::UserAgentHeader, u"OrvoRadio/2.1 (recording)"_s);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    req.setMaximumRedirectsAllowed(m_limits.maxRedirects);
    req.setTransferTimeout(m_limits.stallTimeoutMs);
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    m_reply = m_network->get(req);
    m_reply->setReadBufferSize(m_limits.readBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &IcyReader::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &IcyReader::onFinished);
}

bool IcyReader::checkReply()
{
    if (m_checked) {
        return true;
    }
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status >= 300) {
        const QString reason = u"HTTP %1"_s.arg(status);
        close();
        emit ended(reason);
        return false;
    }
    m_checked = true;
    m_contentType = QString::fromLatin1(m_reply->rawHeader("Content-Type"));
    m_stationName = plainTitle(decodeText(m_reply->rawHeader("icy-name")));
    bool ok = false;
    const qsizetype interval = m_reply->rawHeader("icy-metaint").trimmed().toLongLong(&ok);
    if (ok && interval > 0 && interval <= m_limits.maxMetaInterval) {
        m_metaInterval = interval;
        m_untilMeta = interval;
    } else if (!m_reply->rawHeader("icy-metaint").isEmpty()) {
        close();
        emit unrecordable(u"icy-metaint"_s);
        return false;
    }
    return true;
}

void IcyReader::onReadyRead()
{
    if (!m_reply || !checkReply()) {
        return;
    }
    if (m_playlist) {
        // Gathered whole, within its bound, and read when the reply ends.
        m_sniffed.append(m_reply->read(m_limits.maxPlaylistBytes + 1 - m_sniffed.size()));
        if (m_sniffed.size() > m_limits.maxPlaylistBytes) {
            close();
            emit unrecordable(u"playlist"_s);
        }
        return;
    }
    const QByteArray data = m_reply->readAll();
    take(data);
}

void IcyReader::take(QByteArrayView data)
{
    while (!data.isEmpty() && m_reply) {
        if (m_metaRemaining >= 0) {
            const qsizetype n = std::min(m_metaRemaining, data.size());
            m_meta.append(data.first(n));
            data = data.sliced(n);
            m_metaRemaining -= n;
            if (m_metaRemaining == 0) {
                metaBlock(m_meta);
                m_meta.clear();
                m_metaRemaining = -1;
                m_untilMeta = m_metaInterval;
            }
            continue;
        }
        if (m_metaInterval > 0 && m_untilMeta == 0) {
            m_metaRemaining = static_cast<unsigned char>(data[0]) * 16;
            data = data.sliced(1);
            if (m_metaRemaining == 0) {
                m_metaRemaining = -1;
                m_untilMeta = m_metaInterval;
            }
            continue;
        }
        const qsizetype n = m_metaInterval > 0 ? std::min(m_untilMeta, data.size()) : data.size();
        emitAudio(data.first(n));
        data = data.sliced(n);
        m_untilMeta -= m_metaInterval > 0 ? n : 0;
    }
}

void IcyReader::emitAudio(QByteArrayView data)
{
    if (m_started) {
        emit audio(data.toByteArray());
        return;
    }
    m_sniffed.append(data);
    if (m_sniffed.size() < m_sniffLimit) {
        return;
    }
    const StreamKind kind = detectStreamKind(m_contentType, m_sniffed);
    if (kind == StreamKind::Playlist && m_metaInterval == 0) {
        m_playlist = true; // the rest of the body follows in onReadyRead
        return;
    }
    if (!isRecordable(kind)) {
        close();
        emit unrecordable(kind == StreamKind::Hls ? u"HLS"_s : m_contentType.section(u';', 0, 0).trimmed());
        return;
    }
    m_started = true;
    emit started(kind, m_stationName);
    const QByteArray held = std::exchange(m_sniffed, {});
    if (m_reply) {
        emit audio(held);
    }
}

void IcyReader::metaBlock(QByteArrayView block)
{
    if (const std::optional<QString> streamTitle = icyStreamTitle(block)) {
        if (!m_started) {
            // The kind is decided on fewer bytes than usual: the title belongs after them.
            m_sniffLimit = 0;
            emitAudio({});
            if (!m_reply || !m_started) {
                return;
            }
        }
        emit title(*streamTitle);
    }
}

void IcyReader::resolvePlaylist()
{
    const QString entry = firstPlaylistEntry(m_sniffed);
    const QUrl base = m_reply ? m_reply->url() : QUrl();
    close();
    if (entry.isEmpty() || m_depth >= m_limits.maxPlaylistDepth) {
        emit unrecordable(u"playlist"_s);
        return;
    }
    ++m_depth;
    request(base.resolved(QUrl(entry)));
}

void IcyReader::onFinished()
{
    if (!m_reply) {
        return;
    }
    if (m_reply->error() == QNetworkReply::NoError && checkReply()) {
        take(m_reply->readAll());
        if (!m_reply) {
            return;
        }
        if (!m_started && !m_sniffed.isEmpty()) {
            const StreamKind kind = detectStreamKind(m_contentType, m_sniffed);
            if (m_playlist || kind == StreamKind::Playlist) {
                resolvePlaylist();
                return;
            }
            m_sniffLimit = 0;
            emitAudio({});
            if (!m_reply) {
                return;
            }
        }
    }
    if (!m_reply) {
        return;
    }
    const QString reason = m_reply->error() == QNetworkReply::NoError ? u"end of stream"_s : m_reply->errorString();
    close();
    emit ended(reason);
}

} // namespace orvo::recording
