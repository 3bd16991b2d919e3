// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "directory/directory_station.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

namespace orvo::directory {

class AddressGuard;
struct Body;

// One GET, tried on each server in turn until one answers: the body is read up to a bound,
// each try has a time-out. It deletes itself once it has answered or was cancelled.
class DirectoryRequest final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DirectoryRequest)
public:
    struct Target {
        QString path; // "/json/..." on each server; empty: `addresses` are whole addresses
        QString query;
    };

    DirectoryRequest(QNetworkAccessManager& network, Target target, QString userAgent, int timeoutMs, qint64 maxBytes,
                     std::function<void(const Body&)> done);
    ~DirectoryRequest() override;

    // Whole addresses are then only fetched where `guard` allows, redirects included, which the
    // request follows itself (each one checked) up to kMaxRedirects. The guard outlives it.
    void setGuard(const AddressGuard* guard) { m_guard = guard; }
    static constexpr int kMaxRedirects = 5;

    // Starts with the first of `addresses`; none at all answers NoServer.
    void start(const QList<QUrl>& addresses);
    void cancel();

private:
    void tryNext();
    void send(const QUrl& url);
    void get(const QUrl& url, const QString& hostHeader);
    bool followedRedirect();
    void onReadyRead();
    void onFinished();
    void onTimeout();
    void failTry(const QString& detail);
    void answer(const Body& body);
    void dropReply();

    QNetworkAccessManager& m_network;
    Target m_target;
    QString m_userAgent;
    int m_timeoutMs;
    qint64 m_maxBytes;
    std::function<void(const Body&)> m_done;
    QList<QUrl> m_addresses;
    int m_next = 0;
    QPointer<QNetworkReply> m_reply;
    QByteArray m_buffer;
    QTimer m_timer;
    QString m_lastFailure;
    bool m_answered = false;
    const AddressGuard* m_guard = nullptr;
    QUrl m_asked; // the address this try asked for, before any pinning
    int m_redirects = 0;
};

} // namespace orvo::directory
