// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/address_guard.h"

#include <QHostInfo>
#include <QPointer>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

struct Range4 {
    quint32 base;
    int bits;
};

// What is not the public internet (IANA's special-purpose registry, the ranges that matter).
constexpr std::array kNotPublic4{
    Range4{0x00000000, 8},  // "this network"
    Range4{0x0A000000, 8},  // private
    Range4{0x64400000, 10}, // shared address space (carrier-grade NAT)
    Range4{0x7F000000, 8},  // loopback
    Range4{0xA9FE0000, 16}, // link-local
    Range4{0xAC100000, 12}, // private
    Range4{0xC0000000, 24}, // protocol assignments
    Range4{0xC0000200, 24}, // documentation
    Range4{0xC0A80000, 16}, // private
    Range4{0xC6120000, 15}, // benchmarking
    Range4{0xC6336400, 24}, // documentation
    Range4{0xCB007100, 24}, // documentation
    Range4{0xE0000000, 4},  // multicast
    Range4{0xF0000000, 4},  // reserved, and the broadcast address
};

bool isPublic4(quint32 address)
{
    for (const Range4& range : kNotPublic4) {
        const quint32 mask = ~quint32{0} << (32 - range.bits);
        if ((address & mask) == range.base) {
            return false;
        }
    }
    return true;
}

quint32 ipv4At(const Q_IPV6ADDR& bytes, int offset)
{
    return (quint32{bytes[offset]} << 24) | (quint32{bytes[offset + 1]} << 16) | (quint32{bytes[offset + 2]} << 8) |
           quint32{bytes[offset + 3]};
}

bool startsWith(const Q_IPV6ADDR& bytes, std::initializer_list<quint8> prefix)
{
    int i = 0;
    for (const quint8 byte : prefix) {
        if (bytes[i++] != byte) {
            return false;
        }
    }
    return true;
}

bool isPublic6(const Q_IPV6ADDR& bytes)
{
    const quint8 first = bytes[0];
    if (first == 0xFF) {
        return false; // multicast
    }
    if ((first & 0xFE) == 0xFC) {
        return false; // unique local
    }
    if (first == 0xFE && (bytes[1] & 0xC0) == 0x80) {
        return false; // link-local
    }
    if (first == 0xFE && (bytes[1] & 0xC0) == 0xC0) {
        return false; // site-local, deprecated but still routed inside some networks
    }
    if (startsWith(bytes, {0x00, 0x64, 0xFF, 0x9B})) {
        return isPublic4(ipv4At(bytes, 12)); // NAT64
    }
    if (startsWith(bytes, {0x20, 0x02})) {
        return isPublic4(ipv4At(bytes, 2)); // 6to4
    }
    if (startsWith(bytes, {0x20, 0x01, 0x0D, 0xB8})) {
        return false; // documentation
    }
    bool zeroPrefix = true;
    for (int i = 0; i < 10; ++i) {
        zeroPrefix = zeroPrefix && bytes[i] == 0;
    }
    // ::, ::1, IPv4-compatible (::a.b.c.d) and IPv4-mapped (::ffff:a.b.c.d): never public as
    // they stand; a mapped one is read as the IPv4 address it carries.
    if (zeroPrefix && bytes[10] == 0xFF && bytes[11] == 0xFF) {
        return isPublic4(ipv4At(bytes, 12));
    }
    return !zeroPrefix;
}

} // namespace

bool isPublicAddress(const QHostAddress& address)
{
    switch (address.protocol()) {
    case QAbstractSocket::IPv4Protocol:
        return isPublic4(address.toIPv4Address());
    case QAbstractSocket::IPv6Protocol:
        return isPublic6(address.toIPv6Address());
    default:
        return false;
    }
}

AddressGuard::AddressGuard(QStringList trustedHosts) : m_trusted(std::move(trustedHosts))
{
    for (QString& host : m_trusted) {
        host = host.toLower();
    }
}

QUrl AddressGuard::pinned(const QUrl& url, const QHostAddress& address)
{
    if (address.isNull() || url.scheme() != u"http"_s) {
        return url;
    }
    QUrl pinnedUrl = url;
    pinnedUrl.setHost(address.toString());
    return pinnedUrl;
}

void AddressGuard::check(const QUrl& url, QObject* context, std::function<void(const Verdict&)> done) const
{
    const QString host = url.host().toLower();
    const auto later = [context, done](Verdict verdict) {
        QMetaObject::invokeMethod(
            context, [done, verdict] { done(verdict); }, Qt::QueuedConnection);
    };
    if (host.isEmpty()) {
        later({false, {}, u"no host"_s});
        return;
    }
    if (m_trusted.contains(host)) {
        later({true, {}, {}});
        return;
    }
    const auto judge = [host](const QList<QHostAddress>& addresses) -> Verdict {
        if (addresses.isEmpty()) {
            return {false, {}, u"%1 was not found"_s.arg(host)};
        }
        // Every address the name has: a connection may go to any of them.
        for (const QHostAddress& address : addresses) {
            if (!isPublicAddress(address)) {
                return {false, {}, u"%1 is not on the public internet (%2)"_s.arg(host, address.toString())};
            }
        }
        return {true, addresses.first(), {}};
    };
    if (QHostAddress literal; literal.setAddress(host)) {
        later(judge({literal}));
        return;
    }
    QHostInfo::lookupHost(host, context, [judge, done](const QHostInfo& info) {
        done(judge(info.error() == QHostInfo::NoError ? info.addresses() : QList<QHostAddress>{}));
    });
}

} // namespace orvo::directory
