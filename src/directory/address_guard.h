// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QHostAddress>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

namespace orvo::directory {

// True for an address of the public internet; false for loopback, link-local, private, shared
// (carrier-grade NAT), multicast, broadcast, unspecified and reserved ranges, IPv4 and IPv6,
// including IPv4 addresses carried in IPv6 ones (mapped, NAT64, 6to4).
bool isPublicAddress(const QHostAddress& address);

// Keeps what a directory entry names (a favicon) from reaching this computer's or its
// network's own services: any local user or a hostile directory could otherwise make the
// program send requests to them as the rows scroll into view. The hosts of a directory server
// the user named on the command line are trusted: their own pictures come from there.
class AddressGuard final {
public:
    explicit AddressGuard(QStringList trustedHosts = {});

    struct Verdict {
        bool allowed = false;
        // The address to connect to: the one that was checked, so that a second lookup (a name
        // whose answer changes) cannot lead elsewhere. Null for a trusted host.
        QHostAddress address;
        QString reason; // why not, when not allowed
    };

    // Looks `url`'s host up and answers once, from the event loop of `context`'s thread
    // (never before check() returns), unless `context` is destroyed first.
    void check(const QUrl& url, QObject* context, std::function<void(const Verdict&)> done) const;

    // `url` with its host replaced by `address` (the Host header keeps the name); unchanged for
    // https, where the certificate check ties the connection to the name.
    static QUrl pinned(const QUrl& url, const QHostAddress& address);

private:
    QStringList m_trusted;
};

} // namespace orvo::directory
