// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QObject>
#include <QTimer>
#include <QUrl>

#include <functional>

class QDnsLookup;

namespace orvo::directory {

// Finds the directory's servers as the directory asks its clients to: the SRV record
// `_api._tcp.radio-browser.info`, else the addresses of all.api.radio-browser.info named by
// their reverse lookup (HTTPS needs the name). The servers come in random order, so that the
// load spreads. The whole search has a bound: what was found by then is the answer.
class ServerDiscovery final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(ServerDiscovery)
public:
    explicit ServerDiscovery(std::function<void(const QList<QUrl>&)> done, QObject* parent = nullptr);
    ~ServerDiscovery() override;
    void start();

private:
    void srvEnded();
    void lookUpAddresses();
    void finish();

    std::function<void(const QList<QUrl>&)> m_done;
    QDnsLookup* m_srv = nullptr;
    QTimer m_bound;
    QList<QUrl> m_found;
    int m_reversePending = 0;
    bool m_finished = false;
};

// https://<host>, for a host name a lookup gave.
QUrl serverAddress(const QString& host);

} // namespace orvo::directory
