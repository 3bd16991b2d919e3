// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/server_discovery.h"

#include <QDnsLookup>
#include <QHostAddress>
#include <QHostInfo>
#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

// Runs one asynchronous search and hands its result to m_done at most once. start() sends the SRV
// query, srvEnded() turns the records into addresses or falls back to lookUpAddresses(), and
// finish() delivers what m_found holds. The callbacks share m_found, and the m_bound timer may end
// the search between any two of them.
const QString kSrvName = u"_api._tcp.radio-browser.info"_s;
const QString kAllServers = u"all.api.radio-browser.info"_s;
// DNS lookups have no time-out of their own.
constexpr int kDiscoveryBoundMs = 8000;

} // namespace

QUrl serverAddress(const QString& host)
{
    QUrl url;
    url.setScheme(u"https"_s);
    url.setHost(host);
    return url;
}

ServerDiscovery::ServerDiscovery(std::function<void(const QList<QUrl>&)> done, QObject* parent)
    : QObject(parent), m_done(std::move(done))
{
    m_bound.setSingleShot(true);
    connect(&m_bound, &QTimer::timeout, this, &ServerDiscovery::finish);
}

ServerDiscovery::~ServerDiscovery() = default;

void ServerDiscovery::start()
{
    m_bound.start(kDiscoveryBoundMs);
    m_srv = new QDnsLookup(QDnsLookup::SRV, kSrvName, this);
    connect(m_srv, &QDnsLookup::finished, this, &ServerDiscovery::srvEnded);
    m_srv->lookup();
}

void ServerDiscovery::srvEnded()
{
    if (m_srv->error() == QDnsLookup::NoError) {
        for (const QDnsServiceRecord& record : m_srv->serviceRecords()) {
            QString host = record.target();
            // DNS may write a full name with the root's dot at its end. A target that is the dot
            // alone becomes empty and is skipped.
            if (host.endsWith(u'.')) {
                host.chop(1);
            }
            if (!host.isEmpty()) {
                m_found.append(serverAddress(host));
            }
        }
    }
    // A failed query and one without usable records both end up here.
    if (m_found.isEmpty()) {
        lookUpAddresses();
    } else {
        finish();
    }
}

void ServerDiscovery::lookUpAddresses()
{
    QHostInfo::lookupHost(kAllServers, this, [this](const QHostInfo& info) {
        const QList<QHostAddress> addresses = info.addresses();
        if (addresses.isEmpty()) {
            finish();
            return;
        }
        // Set to the full count before the answers count it down: with three addresses the third
        // answer finishes, in whatever order they come.
        m_reversePending = static_cast<int>(addresses.size());
        for (const QHostAddress& address : addresses) {
            QHostInfo::lookupHost(address.toString(), this, [this, address](const QHostInfo& reverse) {
                // Without a name the certificate cannot be checked: such an address is no server.
                const QString name = reverse.hostName();
                if (reverse.error() == QHostInfo::NoError && !name.isEmpty() && QHostAddress(name).isNull()) {
                    m_found.append(serverAddress(name));
                }
                // Failed lookups count too; otherwise one nameless address would hold the search
                // until the timer.
                if (--m_reversePending == 0) {
                    finish();
                }
            });
        }
    });
}

void ServerDiscovery::finish()
{
    if (m_finished) {
        return;
    }
    m_finished = true;
    m_bound.stop();
    QList<QUrl> servers = m_found;
    // std::unique removes only neighbouring duplicates, so the sort must come first.
    std::sort(servers.begin(), servers.end());
    servers.erase(std::unique(servers.begin(), servers.end()), servers.end());
    std::shuffle(servers.begin(), servers.end(), *QRandomGenerator::global());
    m_done(servers);
}

} // namespace orvo::directory
