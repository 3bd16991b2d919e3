// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/directory_client.h"

#include "directory/address_guard.h"
#include "directory/directory_parse.h"
#include "directory/directory_request.h"
#include "directory/server_discovery.h"

#include <QNetworkReply>
#include <QNetworkRequest>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

// A click's answer is the station's address; nobody reads it.
constexpr qint64 kClickBodyBytes = 64 * 1024;
// Qt's own buffer of a reply: what we have not read yet stays within this.
constexpr qint64 kReadBufferBytes = 256 * 1024;

// In the constructor this gives the guard its trusted hosts: only servers named in the options
// count, since those found later by discovery are never added.
QStringList hostsOf(const QList<QUrl>& servers)
{
    QStringList hosts;
    for (const QUrl& server : servers) {
        hosts.append(server.host());
    }
    return hosts;
}

} // namespace

// A null handle is ignored, so a caller may cancel without knowing whether the request has already
// ended.
void cancel(const RequestHandle& request)
{
    if (request) {
        request->cancel();
    }
}

DirectoryRequest::DirectoryRequest(QNetworkAccessManager& network, Target target, QString userAgent, int timeoutMs,
                                   qint64 maxBytes, std::function<void(const Body&)> done)
    : m_network(network), m_target(std::move(target)), m_userAgent(std::move(userAgent)), m_timeoutMs(timeoutMs),
      m_maxBytes(maxBytes), m_done(std::move(done))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, &DirectoryRequest::onTimeout);
}

DirectoryRequest::~DirectoryRequest()
{
    dropReply();
}

// An empty list is answered with NoServer before start() returns, so the callback can run inside
// this call.
void DirectoryRequest::start(const QList<QUrl>& addresses)
{
    m_addresses = addresses;
    if (m_addresses.isEmpty()) {
        answer(Body{{}, DirectoryError{DirectoryErrorKind::NoServer, {}}});
        return;
    }
    tryNext();
}

// Ends the request without calling its callback: with m_answered set, answer() returns early and a
// guard verdict that arrives later is dropped.
void DirectoryRequest::cancel()
{
    m_answered = true;
    dropReply();
    deleteLater();
}

void DirectoryRequest::tryNext()
{
    dropReply();
    // Reached when every address has failed, or when failTry() moved m_next to the end. Only the
    // last failure's text is reported.
    if (m_next >= m_addresses.size()) {
        answer(Body{{}, DirectoryError{DirectoryErrorKind::Unreachable, m_lastFailure}});
        return;
    }
    QUrl url = m_addresses.at(m_next++);
    if (!m_target.path.isEmpty()) {
        // Joins the two paths with a single slash, provided the target's path starts with one: a
        // base of "/api/" and a target of "/list" give "/api/list".
        url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) + m_target.path);
        url.setQuery(m_target.query, QUrl::StrictMode);
    }
    m_redirects = 0;
    // The limit is per server, not per request: at 5000 ms, three silent directory servers take 15
    // seconds to end in Unreachable.
    m_timer.start(m_timeoutMs);
    send(url);
}

void DirectoryRequest::send(const QUrl& url)
{
    // Keeps the URL with its host name, before pinning swaps in an IP address, because
    // followedRedirect() resolves relative redirects against it.
    m_asked = url;
    if (m_guard == nullptr) {
        get(url, {});
        return;
    }
    m_guard->check(url, this, [this, url](const AddressGuard::Verdict& verdict) {
        // The verdict comes later from the event loop. A timeout or cancel() may have ended the
        // request by then, and going on would open a connection nobody waits for.
        if (m_answered) {
            return;
        }
        if (!verdict.allowed) {
            failTry(verdict.reason);
            return;
        }
        // For http the connection goes to the checked address, and the original host and port
        // travel in the Host header. When pinning changes nothing, as for https, the header is
        // left to Qt.
        const QUrl target = AddressGuard::pinned(url, verdict.address);
        get(target, target == url ? QString() : url.authority(QUrl::FullyEncoded));
    });
}

void DirectoryRequest::get(const QUrl& url, const QString& hostHeader)
{
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::UserAgentHeader, m_userAgent);
    request.setRawHeader("Accept", "application/json");
    if (!hostHeader.isEmpty()) {
        request.setRawHeader("Host", hostHeader.toUtf8());
    }
    // A guarded request follows its redirects itself: each new address is checked first.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, m_guard != nullptr
                                                                       ? QNetworkRequest::ManualRedirectPolicy
                                                                       : QNetworkRequest::NoLessSafeRedirectPolicy);
    // Bytes from an earlier server or redirect step must not end up in front of this reply's body.
    m_buffer.clear();
    m_reply = m_network.get(request);
    m_reply->setReadBufferSize(kReadBufferBytes);
    connect(m_reply, &QNetworkReply::readyRead, this, &DirectoryRequest::onReadyRead);
    connect(m_reply, &QNetworkReply::finished, this, &DirectoryRequest::onFinished);
}

// True means the reply was a redirect and has been dealt with, either followed or failed, so the
// caller must not read it as an answer. Without a guard Qt follows redirects itself and this
// returns false.
bool DirectoryRequest::followedRedirect()
{
    const QVariant target = m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute);
    if (m_guard == nullptr || !target.isValid()) {
        return false;
    }
    const QUrl next = m_asked.resolved(target.toUrl());
    // Counts before comparing: if kMaxRedirects were 5, the fifth redirect would be followed and
    // the sixth would fail the try.
    if (++m_redirects > kMaxRedirects) {
        failTry(u"more than %1 redirects"_s.arg(kMaxRedirects));
    } else if (next.scheme() != u"https"_s && (next.scheme() != u"http"_s || m_asked.scheme() == u"https"_s)) {
        failTry(u"a redirect to %1"_s.arg(next.scheme())); // never from https down to http
    } else {
        dropReply();
        send(next);
    }
    return true;
}

void DirectoryRequest::onReadyRead()
{
    if (!m_reply || (m_guard != nullptr && m_reply->attribute(QNetworkRequest::RedirectionTargetAttribute).isValid())) {
        return; // a redirect's own body is not the answer
    }
    // A declared length over the limit ends the request before any of the body is read. The header
    // may be missing, so the bytes are counted below as well.
    const QVariant length = m_reply->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > m_maxBytes) {
        answer(Body{{}, DirectoryError{DirectoryErrorKind::TooLarge, {}}});
        return;
    }
    // Asks for one byte more than the limit allows, to tell a full body from one that is too long:
    // with a limit of 100 and 90 bytes held it reads up to 11, and 101 means TooLarge.
    m_buffer.append(m_reply->read(m_maxBytes + 1 - m_buffer.size()));
    if (m_buffer.size() > m_maxBytes) {
        answer(Body{{}, DirectoryError{DirectoryErrorKind::TooLarge, {}}});
    }
}

void DirectoryRequest::onFinished()
{
    if (!m_reply || m_answered) {
        return;
    }
    m_timer.stop();
    // Qt also reports HTTP statuses such as 404 or 500 as errors, so these move on to the next
    // server too.
    if (m_reply->error() != QNetworkReply::NoError) {
        failTry(m_reply->errorString());
        return;
    }
    if (followedRedirect()) {
        return;
    }
    // Collects what is still unread. This can itself answer TooLarge, hence the check of
    // m_answered after it.
    onReadyRead();
    if (!m_answered) {
        answer(Body{m_buffer, std::nullopt});
    }
}

void DirectoryRequest::onTimeout()
{
    failTry(u"no answer within %1 s"_s.arg(m_timeoutMs / 1000.0));
}

void DirectoryRequest::failTry(const QString& detail)
{
    // Read before tryNext(), which drops the reply. When the guard refused there is no reply yet,
    // and the detail stands alone.
    const QUrl server = m_reply ? m_reply->url() : QUrl();
    m_lastFailure = server.host().isEmpty() ? detail : u"%1: %2"_s.arg(server.host(), detail);
    if (m_target.path.isEmpty()) {
        // A whole address (a favicon) has no other server.
        m_next = static_cast<int>(m_addresses.size());
    }
    tryNext();
}

// Gives the callback at most one result. It is moved to a local and run last, after the request's
// own state is settled, so it may freely cancel or start requests.
void DirectoryRequest::answer(const Body& body)
{
    if (m_answered) {
        return;
    }
    m_answered = true;
    m_timer.stop();
    dropReply();
    const auto done = std::move(m_done);
    deleteLater();
    if (done) {
        done(body);
    }
}

void DirectoryRequest::dropReply()
{
    if (m_reply) {
        QNetworkReply* reply = m_reply;
        m_reply = nullptr;
        // abort() emits finished() at once. Disconnecting first keeps that from reaching
        // onFinished() and counting as another failed try.
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
}

// The guard is built from m_options because the parameter has been moved from, so m_options must
// be declared before m_servers and m_guard.
DirectoryClient::DirectoryClient(ClientOptions options, QObject* parent)
    : QObject(parent), m_options(std::move(options)), m_servers(m_options.servers), m_guard(hostsOf(m_options.servers))
{
    // Qt 6 keeps connections per host alive; the directory's servers are few.
    m_network.setAutoDeleteReplies(false);
}

DirectoryClient::~DirectoryClient() = default;

RequestHandle DirectoryClient::search(const SearchQuery& query, int offset, QObject* context,
                                      std::function<void(const StationPage&)> done)
{
    return get(searchPath(), searchQuery(query, offset), m_options.maxBodyBytes, context,
               [done = std::move(done)](const Body& body) {
                   if (body.error) {
                       done(StationPage{{}, false, body.error});
                   } else {
                       done(parseStations(body.bytes));
                   }
               });
}

RequestHandle DirectoryClient::facet(Facet facet, QObject* context, std::function<void(const FacetList&)> done)
{
    return get(facetPath(facet), facetQuery(), m_options.maxBodyBytes, context,
               [done = std::move(done)](const Body& body) {
                   if (body.error) {
                       done(FacetList{{}, body.error});
                   } else {
                       done(parseFacets(body.bytes));
                   }
               });
}

// Nobody is told whether the click was counted: failures are dropped with the body. A null id
// sends nothing.
void DirectoryClient::countClick(const QUuid& uuid)
{
    if (!uuid.isNull()) {
        get(clickPath(uuid), {}, kClickBodyBytes, this, [](const Body&) {});
    }
}

RequestHandle DirectoryClient::get(const QString& path, const QUrlQuery& query, qint64 maxBytes, QObject* context,
                                   std::function<void(const Body&)> done)
{
    auto request = std::make_unique<DirectoryRequest>(
        m_network, DirectoryRequest::Target{path, query.toString(QUrl::FullyEncoded)}, m_options.userAgent,
        m_options.timeoutMs, maxBytes, std::move(done));
    RequestHandle handle(request.get());
    if (context != nullptr) {
        // Ties the request to its context, so the callback is not run for an object that is gone.
        connect(context, &QObject::destroyed, handle, &DirectoryRequest::cancel);
    }
    // Runs at once when servers are known, otherwise after discovery. The request may have been
    // deleted by then, so the handle is tested first.
    withServers(handle, [handle](const QList<QUrl>& servers) {
        if (handle) {
            handle->start(servers);
        }
    });
    request.release()->setParent(this);
    return handle;
}

RequestHandle DirectoryClient::fetch(const QUrl& address, qint64 maxBytes, QObject* context,
                                     std::function<void(const Body&)> done)
{
    // The empty target marks a whole address: tryNext() leaves its path and query alone, and
    // failTry() gives up after one failure.
    auto* request = new DirectoryRequest(m_network, DirectoryRequest::Target{}, m_options.userAgent,
                                         m_options.timeoutMs, maxBytes, std::move(done));
    request->setParent(this);
    // Must come before start(), since send() decides by the guard whether the address is checked.
    request->setGuard(&m_guard);
    RequestHandle handle(request);
    if (context != nullptr) {
        connect(context, &QObject::destroyed, request, &DirectoryRequest::cancel);
    }
    request->start({address});
    return handle;
}

void DirectoryClient::withServers(QObject* context, std::function<void(const QList<QUrl>&)> ready)
{
    if (!m_servers.isEmpty()) {
        ready(m_servers);
        return;
    }
    m_waiting.append({QPointer<QObject>(context), std::move(ready)});
    if (m_options.discover) {
        // Answered from the event loop, as DNS would be.
        QTimer::singleShot(0, this, [this] { discoveryEnded(m_options.discover()); });
        return;
    }
    // One discovery serves all who wait: requests made while it runs only join m_waiting.
    if (!m_discovery) {
        m_discovery = std::make_unique<ServerDiscovery>(
            [this](const QList<QUrl>& servers) {
                // Not deleted from inside its own callback.
                m_discovery.release()->deleteLater();
                discoveryEnded(servers);
            },
            nullptr);
        m_discovery->start();
    }
}

void DirectoryClient::discoveryEnded(const QList<QUrl>& servers)
{
    // An empty list is not kept: the next request looks again.
    m_servers = servers;
    // The queue is emptied before the callbacks run. With no servers found, a request answers
    // NoServer at once, and its callback may start a new request that joins m_waiting during this
    // loop.
    const auto waiting = std::exchange(m_waiting, {});
    for (const auto& [context, ready] : waiting) {
        if (context) {
            ready(servers);
        }
    }
}

} // namespace orvo::directory
