// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "recording/stream_kind.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <optional>

class QTcpSocket;

namespace orvo::recording {

// Bounds on what a station may make the reader do.
struct ReaderLimits {
    int stallTimeoutMs = 15000; // no byte for this long ends the connection
    // The stream is read this often, all that arrived at once: a reader woken by every packet
    // costs several times the CPU of the player that plays the same stream.
    int pollIntervalMs = 500;
    qsizetype maxReadPerPoll = 1024 * 1024; // the rest waits in the system's buffer for the next poll
    qsizetype maxHeaderBytes = 16 * 1024;
    int maxRedirects = 5;
    int maxPlaylistDepth = 3; // a playlist naming a playlist naming…
    qsizetype maxPlaylistBytes = 64 * 1024;
    qsizetype maxMetaInterval = 1024 * 1024; // a larger icy-metaint is not believed
    qsizetype sniffBytes = 4096;             // audio looked at before its kind is decided
};

// Reads an HTTP/ICY station over a Qt socket (TLS for https): asks for ICY metadata, takes the
// metadata blocks out of the audio, reports the titles as plain text, follows redirects and
// PLS/M3U playlists (their first http entry) within bounds. Answers "ICY 200 OK" as well as
// HTTP. The audio comes out exactly as the station sent it, in order with the titles. Once the
// headers are read, the socket is read on a timer, not on every packet: a plain connection by
// the system's recv into one buffer, so that Qt neither watches the socket nor wakes the event
// loop in between.
class IcyReader final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(IcyReader)
public:
    explicit IcyReader(ReaderLimits limits = {}, QObject* parent = nullptr);
    ~IcyReader() override;

    void open(const QString& address);
    void close();
    bool isOpen() const { return m_socket != nullptr; }

signals:
    // The kind of audio is known (from the type and the first bytes) and the station's name,
    // when it sends one (icy-name).
    void started(orvo::recording::StreamKind kind, const QString& stationName);
    void audio(const QByteArray& bytes);
    void title(const QString& title);
    // The connection ended or could not be made; `reason` is for people ("HTTP 404", Qt's text).
    void ended(const QString& reason);
    // What the station sends is not something that can be written as it comes.
    void unrecordable(const QString& what);

private:
    void request(const QUrl& url);
    void onConnected();
    void readHeaders();
    bool acceptHeaders(QByteArrayView head);
    void poll();
    std::optional<QString> readPlain();
    std::optional<QString> readSecure();
    void onClosed(const QString& reason);
    void endStream(const QString& reason);
    void fail(const QString& reason);
    void takeBody(QByteArrayView data);
    void take(QByteArrayView data);
    void emitAudio(QByteArrayView data);
    void metaBlock(QByteArrayView block);
    void resolvePlaylist();

    ReaderLimits m_limits;
    std::unique_ptr<QTcpSocket> m_socket;
    bool m_secure = false;
    QByteArray m_readBuffer; // one recv's worth, kept from one poll to the next while connected
    QTimer m_poll;
    QTimer m_stall;             // until the headers are read
    QElapsedTimer m_sinceBytes; // then: the poll ends a connection silent for too long
    QUrl m_url;
    int m_depth = 0;
    int m_redirects = 0;
    // What one request's reply has shown so far; anew with every request (a redirect, a
    // playlist's entry).
    struct Reply {
        QByteArray head; // the headers, until they are whole
        bool checked = false;
        bool started = false;
        bool playlist = false;
        QString contentType;
        QString stationName;
        qsizetype sniffLimit = 0;
        QByteArray sniffed; // audio held back until its kind is known, or a playlist's body
        qsizetype metaInterval = 0;
        qsizetype untilMeta = 0;
        qsizetype metaRemaining = -1; // -1: not inside a metadata block
        QByteArray meta;
        // Stations repeat the same block until the song changes: it is read once.
        QByteArray lastMeta;
        std::optional<QString> lastTitle;
    };
    Reply m_reply;
};

// The StreamTitle of an ICY metadata block, as plain text; nullopt when the block has none.
std::optional<QString> icyStreamTitle(QByteArrayView block);

} // namespace orvo::recording
