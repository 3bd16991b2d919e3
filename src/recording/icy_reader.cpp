// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "recording/icy_reader.h"

#include "recording/file_names.h"
#include "resources/build_settings.h"

#include <QSslSocket>
#include <QStringDecoder>
#include <QTcpSocket>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>

namespace orvo::recording {

using namespace Qt::Literals::StringLiterals;

namespace {

// Half a second of any station up to 1 Mbit/s in one system call.
constexpr qsizetype kReadChunk = 64 * 1024;

// Stations send UTF-8 mostly, Latin-1 often; bytes that are not valid UTF-8 are read as Latin-1.
QString decodeText(QByteArrayView bytes)
{
    // Stateless, so a sequence cut off at the end counts as an error at once instead of being held
    // for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = QString::fromLatin1(bytes);
    }
    return text;
}

} // namespace

// Returns nothing when the block has no StreamTitle field, but an empty string when the field is
// there and empty, so callers can tell the two apart.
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
    // In "StreamTitle='a';b';StreamUrl='c';" this finds the quote after "b", where the first "';"
    // would give only "a" and the last would take in the address.
    const qsizetype next = block.indexOf("';Stream"_ba, from);
    if (next >= 0) {
        end = next;
    } else {
        const qsizetype last = block.lastIndexOf("';"_ba);
        // The last "';" of the block may lie before the title begins; then it is not the title's
        // end.
        end = last >= from ? last : end;
    }
    if (end < 0) {
        // With no closing quote the title runs to the first zero byte, since blocks are padded
        // with zeros, or else to the end of the block.
        end = block.indexOf('\0', from);
        end = end < 0 ? block.size() : end;
    }
    return plainTitle(decodeText(block.sliced(from, end - from)));
}

IcyReader::IcyReader(ReaderLimits limits, QObject* parent) : QObject(parent), m_limits(limits)
{
    m_poll.setInterval(m_limits.pollIntervalMs);
    connect(&m_poll, &QTimer::timeout, this, &IcyReader::poll);
    m_stall.setSingleShot(true);
    m_stall.setInterval(m_limits.stallTimeoutMs);
    connect(&m_stall, &QTimer::timeout, this, [this] { fail(u"timed out"_s); });
}

IcyReader::~IcyReader()
{
    close();
}

// Only here are the redirect and playlist counters reset. request() leaves them alone, because
// redirects and playlist entries come through it as well and must add up.
void IcyReader::open(const QString& address)
{
    close();
    m_depth = 0;
    m_redirects = 0;
    request(QUrl::fromUserInput(address));
}

void IcyReader::close()
{
    m_poll.stop();
    m_stall.stop();
    if (m_socket) {
        QTcpSocket* socket = m_socket.release();
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater(); // its own signals may be on their way
    }
    // A reader waits, most of a day, for a recording to begin: it holds no buffer meanwhile.
    m_readBuffer = QByteArray();
}

void IcyReader::request(const QUrl& url)
{
    close();
    m_url = url;
    m_reply = {};
    m_reply.sniffLimit = m_limits.sniffBytes;
    const QString scheme = url.scheme().toLower();
    const bool secure = scheme == "https"_L1;
    m_secure = secure;
    if ((scheme != "http"_L1 && !secure) || url.host().isEmpty() || (secure && !QSslSocket::supportsSsl())) {
        // MMS, RTSP, files…: the player's engine reads them, this reader does not.
        QMetaObject::invokeMethod(
            this, [this, scheme] { emit unrecordable(scheme.isEmpty() ? u"?"_s : scheme.toUpper()); },
            Qt::QueuedConnection);
        return;
    }
    // Unbuffered: what arrives stays in the system's buffer until the timer reads it, and Qt
    // stops watching the socket until then.
    const QIODevice::OpenMode mode = QIODevice::ReadWrite | QIODevice::Unbuffered;
    if (secure) {
        auto socket = std::make_unique<QSslSocket>();
        connect(socket.get(), &QSslSocket::encrypted, this, &IcyReader::onConnected);
        socket->connectToHostEncrypted(url.host(), static_cast<quint16>(url.port(443)), mode);
        m_socket = std::move(socket);
    } else {
        m_socket = std::make_unique<QTcpSocket>();
        connect(m_socket.get(), &QTcpSocket::connected, this, &IcyReader::onConnected);
        m_socket->connectToHost(url.host(), static_cast<quint16>(url.port(80)), mode);
    }
    connect(m_socket.get(), &QTcpSocket::readyRead, this, [this] {
        if (!m_reply.checked) {
            readHeaders();
        }
    });
    connect(m_socket.get(), &QTcpSocket::disconnected, this, [this] { onClosed(u"end of stream"_s); });
    connect(m_socket.get(), &QTcpSocket::errorOccurred, this, [this](QAbstractSocket::SocketError error) {
        onClosed(error == QAbstractSocket::RemoteHostClosedError ? u"end of stream"_s : m_socket->errorString());
    });
    m_stall.start();
}

void IcyReader::onConnected()
{
    m_poll.start();
    QByteArray target = m_url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) {
        target = "/";
    }
    if (m_url.hasQuery()) {
        target += '?' + m_url.query(QUrl::FullyEncoded).toLatin1();
    }
    const QByteArray host = m_url.host(QUrl::FullyEncoded).toLatin1() +
                            (m_url.port() > 0 ? ':' + QByteArray::number(m_url.port()) : QByteArray());
    // HTTP/1.0: the stream comes as it is, never in chunks. Its own agent, so that a station
    // (and our tests) can tell the recorder from the player.
    m_socket->write("GET " + target + " HTTP/1.0\r\nHost: " + host + "\r\nUser-Agent: " + resources::build::kUserAgent +
                    " (recording)\r\nAccept: */*\r\nIcy-MetaData: 1\r\nConnection: close\r\n\r\n");
}

void IcyReader::readHeaders()
{
    m_reply.head.append(m_socket->read(m_limits.maxHeaderBytes + 1 - m_reply.head.size()));
    qsizetype end = m_reply.head.indexOf("\r\n\r\n");
    qsizetype skip = 4;
    if (end < 0) {
        end = m_reply.head.indexOf("\n\n");
        skip = 2;
    }
    if (end < 0) {
        if (m_reply.head.size() > m_limits.maxHeaderBytes) {
            fail(u"headers too long"_s);
        }
        return;
    }
    const QByteArray body = m_reply.head.sliced(end + skip);
    if (!acceptHeaders(QByteArrayView(m_reply.head).first(end)) || !m_socket) {
        return;
    }
    m_reply.checked = true;
    m_reply.head.clear();
    m_stall.stop();
    m_sinceBytes.start();
    takeBody(body);
}

bool IcyReader::acceptHeaders(QByteArrayView head)
{
    const QList<QByteArray> lines = head.toByteArray().replace("\r", "").split('\n');
    // "HTTP/1.1 200 OK", or "ICY 200 OK" from the old SHOUTcast servers.
    const QList<QByteArray> status = lines.value(0).split(' ');
    bool ok = false;
    const int code = status.value(1).toInt(&ok);
    if (!ok || !(status.value(0).startsWith("HTTP/") || status.value(0) == "ICY")) {
        fail(u"not HTTP"_s);
        return false;
    }
    QHash<QByteArray, QByteArray> fields;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon > 0) {
            fields.insert(lines[i].first(colon).trimmed().toLower(), lines[i].sliced(colon + 1).trimmed());
        }
    }
    if (code >= 300 && code < 400 && fields.contains("location")) {
        const QUrl next = m_url.resolved(QUrl::fromEncoded(fields.value("location")));
        // No step down from https to http, and no end of redirects.
        if (++m_redirects > m_limits.maxRedirects || (m_url.scheme() == "https"_L1 && next.scheme() != "https"_L1)) {
            fail(u"too many redirects"_s);
            return false;
        }
        request(next);
        return false;
    }
    if (code >= 300 || code < 200) {
        fail(u"HTTP %1"_s.arg(code));
        return false;
    }
    m_reply.contentType = QString::fromLatin1(fields.value("content-type"));
    m_reply.stationName = plainTitle(decodeText(fields.value("icy-name")));
    const QByteArray metaint = fields.value("icy-metaint");
    const qsizetype interval = metaint.toLongLong(&ok);
    if (ok && interval > 0 && interval <= m_limits.maxMetaInterval) {
        m_reply.metaInterval = interval;
        m_reply.untilMeta = interval;
    } else if (!metaint.isEmpty()) {
        close();
        emit unrecordable(u"icy-metaint"_s);
        return false;
    }
    return true;
}

void IcyReader::poll()
{
    if (!m_socket) {
        return;
    }
    if (m_socket->state() == QAbstractSocket::UnconnectedState) {
        // A read found the end and Qt let the socket go without a word.
        onClosed(u"end of stream"_s);
        return;
    }
    if (m_socket->state() != QAbstractSocket::ConnectedState) {
        return;
    }
    if (!m_reply.checked) {
        readHeaders();
        return;
    }
    const std::optional<QString> ended = m_secure ? readSecure() : readPlain();
    if (ended && m_socket) {
        endStream(*ended);
    } else if (m_socket && m_sinceBytes.hasExpired(m_limits.stallTimeoutMs)) {
        fail(u"timed out"_s);
    }
}

std::optional<QString> IcyReader::readPlain()
{
    // Past Qt: its read would watch the socket again, and every packet until the next poll
    // would wake the event loop for nothing.
    const QTcpSocket* const socket = m_socket.get();
    const int fd = static_cast<int>(socket->socketDescriptor());
    if (m_readBuffer.isEmpty()) {
        m_readBuffer = QByteArray(kReadChunk, Qt::Uninitialized);
    }
    for (qsizetype taken = 0; taken < m_limits.maxReadPerPoll && m_socket.get() == socket;) {
        const ssize_t got = ::recv(fd, m_readBuffer.data(), static_cast<size_t>(m_readBuffer.size()), MSG_DONTWAIT);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return std::nullopt;
        }
        if (got == 0 || (got < 0 && errno == ECONNRESET)) {
            return u"end of stream"_s;
        }
        if (got < 0) {
            return QString::fromLocal8Bit(std::strerror(errno));
        }
        m_sinceBytes.start();
        taken += got;
        // Held here: what the body ends (a fault, a full disk) closes the reader and lets its
        // buffer go while these bytes are still being read.
        const QByteArray read = m_readBuffer;
        takeBody(QByteArrayView(read.constData(), got));
        if (got < read.size()) {
            return std::nullopt; // all there was: what comes now waits for the next poll
        }
    }
    return std::nullopt;
}

std::optional<QString> IcyReader::readSecure()
{
    const QByteArray data = m_socket->read(m_limits.maxReadPerPoll);
    if (!data.isEmpty()) {
        m_sinceBytes.start();
        takeBody(data);
        return std::nullopt;
    }
    // An unbuffered socket that is not watched does not notice that the station closed it: a
    // peek that finds the end does.
    char byte = 0;
    const ssize_t peeked = ::recv(static_cast<int>(m_socket->socketDescriptor()), &byte, 1, MSG_PEEK | MSG_DONTWAIT);
    if (peeked == 0 || (peeked < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
        return u"end of stream"_s;
    }
    return std::nullopt;
}

void IcyReader::takeBody(QByteArrayView data)
{
    if (m_reply.playlist) {
        // Gathered whole, within its bound, and read when the connection ends.
        m_reply.sniffed.append(data);
        if (m_reply.sniffed.size() > m_limits.maxPlaylistBytes) {
            close();
            emit unrecordable(u"playlist"_s);
        }
        return;
    }
    take(data);
}

// Closes first and signals last, so a slot that calls open() at once does not have its new
// connection closed here.
void IcyReader::fail(const QString& reason)
{
    close();
    emit ended(reason);
}

void IcyReader::take(QByteArrayView data)
{
    while (!data.isEmpty() && m_socket) {
        if (m_reply.metaRemaining >= 0) {
            const qsizetype n = std::min(m_reply.metaRemaining, data.size());
            m_reply.meta.append(data.first(n));
            data = data.sliced(n);
            m_reply.metaRemaining -= n;
            if (m_reply.metaRemaining == 0) {
                metaBlock(m_reply.meta);
                m_reply.meta.clear();
                m_reply.metaRemaining = -1;
                m_reply.untilMeta = m_reply.metaInterval;
            }
            continue;
        }
        if (m_reply.metaInterval > 0 && m_reply.untilMeta == 0) {
            m_reply.metaRemaining = static_cast<unsigned char>(data[0]) * 16;
            data = data.sliced(1);
            if (m_reply.metaRemaining == 0) {
                m_reply.metaRemaining = -1;
                m_reply.untilMeta = m_reply.metaInterval;
            }
            continue;
        }
        const qsizetype n = m_reply.metaInterval > 0 ? std::min(m_reply.untilMeta, data.size()) : data.size();
        emitAudio(data.first(n));
        data = data.sliced(n);
        m_reply.untilMeta -= m_reply.metaInterval > 0 ? n : 0;
    }
}

void IcyReader::emitAudio(QByteArrayView data)
{
    if (m_reply.started) {
        emit audio(data.toByteArray());
        return;
    }
    m_reply.sniffed.append(data);
    if (m_reply.sniffed.size() < m_reply.sniffLimit) {
        return;
    }
    const StreamKind kind = detectStreamKind(m_reply.contentType, m_reply.sniffed);
    if (kind == StreamKind::Playlist && m_reply.metaInterval == 0) {
        m_reply.playlist = true; // the rest of the body follows through takeBody
        return;
    }
    if (!isRecordable(kind)) {
        close();
        emit unrecordable(kind == StreamKind::Hls ? u"HLS"_s : m_reply.contentType.section(u';', 0, 0).trimmed());
        return;
    }
    m_reply.started = true;
    emit started(kind, m_reply.stationName);
    const QByteArray held = std::exchange(m_reply.sniffed, {});
    if (m_socket) {
        emit audio(held);
    }
}

void IcyReader::metaBlock(QByteArrayView block)
{
    if (block != m_reply.lastMeta) {
        m_reply.lastMeta = block.toByteArray();
        m_reply.lastTitle = icyStreamTitle(block);
    }
    if (const std::optional<QString> streamTitle = m_reply.lastTitle) {
        if (!m_reply.started) {
            // The kind is decided on fewer bytes than usual: the title belongs after them.
            m_reply.sniffLimit = 0;
            emitAudio({});
            if (!m_socket || !m_reply.started) {
                return;
            }
        }
        emit title(*streamTitle);
    }
}

void IcyReader::resolvePlaylist()
{
    const QString entry = firstPlaylistEntry(m_reply.sniffed);
    const QUrl base = m_url;
    close();
    if (entry.isEmpty() || m_depth >= m_limits.maxPlaylistDepth) {
        emit unrecordable(u"playlist"_s);
        return;
    }
    ++m_depth;
    request(base.resolved(QUrl(entry)));
}

void IcyReader::onClosed(const QString& reason)
{
    if (!m_socket) {
        return;
    }
    if (!m_reply.checked) {
        readHeaders(); // a short reply may close before its headers were looked at
        if (!m_socket || !m_reply.checked) {
            if (m_socket) {
                fail(reason);
            }
            return;
        }
    }
    // What came before the end.
    if (m_secure) {
        takeBody(m_socket->readAll());
    } else {
        readPlain();
    }
    if (m_socket) {
        endStream(reason);
    }
}

void IcyReader::endStream(const QString& reason)
{
    if (!m_reply.started && !m_reply.sniffed.isEmpty()) {
        const StreamKind kind = detectStreamKind(m_reply.contentType, m_reply.sniffed);
        if (m_reply.playlist || kind == StreamKind::Playlist) {
            resolvePlaylist();
            return;
        }
        m_reply.sniffLimit = 0;
        emitAudio({});
        if (!m_socket) {
            return;
        }
    }
    fail(reason);
}

} // namespace orvo::recording
