// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "playlists/playlist_read.h"
#include "resources/language.h"

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>

class QNetworkReply;

namespace orvo::playlists {

// A list is fetched within this time, redirects included; a station's stream sent in its place
// would never end, so the size bound ends it too.
inline constexpr int kFetchTimeoutMs = 15000;
inline constexpr int kMaxFetchRedirects = 5;

enum class FetchError {
    BadAddress, // not an http or https address
    Failed,     // refused, not found, another HTTP error, a TLS error
    TimedOut,
    TooLarge,
};

struct FetchResult {
    QByteArray bytes;
    QUrl finalAddress;          // where the list came from after redirects
    QByteArray declaredCharset; // the reply's charset, empty when it named none
    std::optional<FetchError> error;
    QString detail; // the system's reason, for the message
};

// `text` as an address a list may be fetched from: http or https with a host, at most
// kMaxAddressLength long. nullopt otherwise.
std::optional<QUrl> acceptedListAddress(const QString& text);

// One list fetched from the web. Everything is asynchronous: finished() comes once, on this
// object's thread, unless the fetch was destroyed first (closing the dialog that asked for it
// ends it).
class PlaylistFetch final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PlaylistFetch)
public:
    explicit PlaylistFetch(QObject* parent = nullptr, int timeoutMs = kFetchTimeoutMs, qint64 maxBytes = kMaxListBytes);
    ~PlaylistFetch() override;

    void start(const QString& address);
    bool isRunning() const { return !m_reply.isNull(); }

signals:
    void finished(const orvo::playlists::FetchResult& result);

private:
    void onReadyRead();
    void onFinished();
    void finish(FetchResult result);
    void dropReply();

    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_reply;
    QTimer m_timer;
    qint64 m_maxBytes;
    QByteArray m_buffer;
};

// Why a fetch failed, in English or Chinese, with the system's reason.
QString fetchErrorText(const FetchResult& result, resources::Language language);

} // namespace orvo::playlists
