// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "playlists/playlist_fetch.h"

#include "playlists/list_merge.h"
#include "playlists/station_address.h"
#include "resources/text_pair.h"

#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playlists {
namespace {

// Qt's own buffer of a reply: what we have not read yet stays within this.
constexpr qint64 kReadBufferBytes = 256 * 1024;

constexpr resources::TextPair kBadAddress{"Only http and https addresses can be downloaded.",
                                          "只能下载 http 和 https 地址。"};
constexpr resources::TextPair kFailed{"The list could not be downloaded: %1", "无法下载列表：%1"};
constexpr resources::TextPair kTimedOut{"The list was not downloaded within %1 seconds.",
                                        "列表未能在 %1 秒内下载完成。"};

// A header such as text/csv; charset="GB18030" gives GB18030; a reply without a content type gives
// an empty name.
QByteArray charsetOf(const QVariant& contentType)
{
    static const QRegularExpression charset(uR"(charset\s*=\s*"?([A-Za-z0-9._:-]+))"_s,
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(contentType.toString());
    return match.hasMatch() ? match.captured(1).toLatin1() : QByteArray();
}

} // namespace

std::optional<QUrl> acceptedListAddress(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.size() > kMaxAddressLength) {
        return std::nullopt;
    }
    // Strict mode refuses a malformed address, where Qt's default mode would try to repair it.
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty() || (scheme != u"http"_s && scheme != u"https"_s)) {
        return std::nullopt;
    }
    return url;
}

PlaylistFetch::PlaylistFetch(QObject* parent, int timeoutMs, qint64 maxBytes) : QObject(parent), m_maxBytes(maxBytes)
{
    // Replies are deleted in dropReply() alone, so Qt must not delete them by itself.
    m_network.setAutoDeleteReplies(false);
    m_timer.setSingleShot(true);
    m_timer.setInterval(timeoutMs);
    connect(&m_timer, &QTimer::timeout, this, [this] { finish(FetchResult{{}, {}, {}, FetchError::TimedOut, {}}); });
}

PlaylistFetch::~PlaylistFetch()
{
    dropReply();
}

void PlaylistFetch::start(const QString& address)
{
    // Starting again drops a fetch still under way, and no finished() comes for that one.
    dropReply();
    m_buffer.clear();
    const std::optional<QUrl> url = acceptedListAddress(address);
    if (!url) {
        // Answered from the event loop, as every other end of a fetch is.
        QTimer::singleShot(0, this, [this] { finish(FetchResult{{}, {}, {}, FetchError::BadAddress, {}}); });
        return;
    }
    QNetworkRequest request(*url);
    // Redirects may go from http to https but not back from https to http.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxFetchRedirects);
    request.setRawHeader("Accept", "audio/x-mpegurl, audio/x-scpls, application/xspf+xml, video/x-ms-asf, "
                                   "application/json, text/csv, */*;q=0.5");
    m_reply = m_network.get(request);
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &PlaylistFetch::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &PlaylistFetch::onFinished);
    // The timer is not restarted as data arrives, so one interval covers connecting, redirects and
    // the whole body, and a slow trickle still ends.
    m_timer.start();
}

void PlaylistFetch::onReadyRead()
{
    if (!m_reply) {
        return;
    }
    // A declared length over the bound ends the fetch before the body is read. A reply that
    // declares none, or too small a one, is caught by the count below.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maxBytes) {
        finish(FetchResult{{}, {}, {}, FetchError::TooLarge, {}});
        return;
    }
    // Asks for one byte more than the bound leaves, to tell a full list from one too long: with a
    // bound of 100 and 90 bytes held it reads up to 11, so 100 in all is accepted and 101 is too
    // large.
    m_buffer.append(m_reply->read(m_maxBytes + 1 - m_buffer.size()));
    if (m_buffer.size() > m_maxBytes) {
        finish(FetchResult{{}, {}, {}, FetchError::TooLarge, {}});
    }
}

void PlaylistFetch::onFinished()
{
    if (!m_reply) {
        return;
    }
    // HTTP statuses such as 404 count as errors here as well, so the body of an error page is not
    // taken for a list.
    if (m_reply->error() != QNetworkReply::NoError) {
        finish(FetchResult{{}, {}, {}, FetchError::Failed, m_reply->errorString()});
        return;
    }
    // Takes in what the reply still holds. This may itself end the fetch through finish(), which
    // clears m_reply; hence the check after it.
    onReadyRead();
    if (!m_reply) {
        return; // too large: answered already
    }
    // The address and charset are taken from the reply now, because finish() drops it.
    FetchResult result{std::move(m_buffer),
                       m_reply->url(),
                       charsetOf(m_reply->header(QNetworkRequest::ContentTypeHeader)),
                       std::nullopt,
                       {}};
    finish(std::move(result));
}

// The one place that emits finished(). The timer is stopped and the reply dropped first, so
// neither can end the same fetch a second time, and isRunning() is already false when the receiver
// is called.
void PlaylistFetch::finish(FetchResult result)
{
    m_timer.stop();
    dropReply();
    m_buffer.clear();
    emit finished(result);
}

void PlaylistFetch::dropReply()
{
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        // Cleared and disconnected before abort(), which emits finished() at once and would
        // otherwise lead back into onFinished().
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        // Deleted later, as this may run inside one of the reply's own signals.
        reply->deleteLater();
    }
}

QString fetchErrorText(const FetchResult& result, resources::Language language)
{
    const auto text = [language](const resources::TextPair& pair) { return resources::text(language, pair); };
    switch (result.error.value_or(FetchError::Failed)) {
    case FetchError::BadAddress:
        return text(kBadAddress);
    case FetchError::Failed:
        return text(kFailed).arg(result.detail);
    case FetchError::TimedOut:
        return text(kTimedOut).arg(kFetchTimeoutMs / 1000);
    case FetchError::TooLarge:
        // Shares its wording with a list found too large on reading.
        return readErrorText(ReadError::TooLarge, language);
    }
    return {};
}

} // namespace orvo::playlists
