// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "directory/address_guard.h"
#include "directory/directory_request.h"
#include "directory/directory_station.h"

#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QUrlQuery>

#include <functional>
#include <memory>
#include <optional>

namespace orvo::directory {

class ServerDiscovery;

// A response is read up to this many bytes; a larger one is an error, never held whole.
inline constexpr qint64 kMaxBodyBytes = 8 * 1024 * 1024;
inline constexpr int kRequestTimeoutMs = 10000;

struct ClientOptions {
    // The servers to ask, in this order. Empty: found through DNS (the directory's SRV record,
    // else the addresses behind all.api.radio-browser.info), in random order.
    QList<QUrl> servers;
    // Stands in for DNS where it is set (tests: discovery that finds nothing).
    std::function<QList<QUrl>()> discover;
    QString userAgent;
    int timeoutMs = kRequestTimeoutMs;
    qint64 maxBodyBytes = kMaxBodyBytes;
};

// What a request gives when it ends: the body, or why there is none.
struct Body {
    QByteArray bytes;
    std::optional<DirectoryError> error;
};

// A request under way. Cancelling it (or destroying its context object) means its callback
// never runs; a request that has ended is gone, and so is its handle.
using RequestHandle = QPointer<DirectoryRequest>;
void cancel(const RequestHandle& request);

// The client of the community station directory (radio-browser). Everything is asynchronous;
// each answer arrives once through its callback on the thread of the client, unless the
// request was cancelled or its `context` was destroyed first. A server that fails (refused,
// timed out, an HTTP error) hands the request to the next one; when all have failed, the
// answer is the error of the last.
class DirectoryClient final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DirectoryClient)
public:
    explicit DirectoryClient(ClientOptions options, QObject* parent = nullptr);
    ~DirectoryClient() override;

    RequestHandle search(const SearchQuery& query, int offset, QObject* context,
                         std::function<void(const StationPage&)> done);
    RequestHandle facet(Facet facet, QObject* context, std::function<void(const FacetList&)> done);
    // Tells the directory that the station was played, as it asks its clients to; nobody
    // waits for the answer.
    void countClick(const QUuid& uuid);
    // Any page of the directory (the path and query), up to `maxBytes`.
    RequestHandle get(const QString& path, const QUrlQuery& query, qint64 maxBytes, QObject* context,
                      std::function<void(const Body&)> done);
    // An address outside the directory (a station's favicon), up to `maxBytes`, with no
    // failover; only a public address is fetched (see AddressGuard), redirects included.
    RequestHandle fetch(const QUrl& address, qint64 maxBytes, QObject* context, std::function<void(const Body&)> done);

    const ClientOptions& options() const { return m_options; }
    QNetworkAccessManager& network() { return m_network; }
    // The servers found so far (empty until the first discovery has ended).
    const QList<QUrl>& servers() const { return m_servers; }

private:
    friend class DirectoryRequest;
    // Runs `ready` with the servers once they are known (at once when they are).
    void withServers(QObject* context, std::function<void(const QList<QUrl>&)> ready);
    void discoveryEnded(const QList<QUrl>& servers);

    ClientOptions m_options;
    QNetworkAccessManager m_network;
    QList<QUrl> m_servers;
    // Favicons and other whole addresses reach only the public internet, or the servers the
    // options name.
    AddressGuard m_guard;
    std::unique_ptr<ServerDiscovery> m_discovery;
    QList<std::pair<QPointer<QObject>, std::function<void(const QList<QUrl>&)>>> m_waiting;
};

} // namespace orvo::directory
