// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "player/mmsh_stream.h"

#include <QByteArray>
#include <QUrl>

#include <atomic>
#include <cstddef>
#include <functional>
#include <sys/types.h>

struct addrinfo;

namespace orvo::player {

// An MMSH station read by the player itself and handed to libVLC as a plain ASF stream with
// its preroll cleared (see mmsh_stream.h for why). open(), read() and close() run on libVLC's
// input thread, which they block while they wait for the network; cancel() comes from any
// thread and makes every wait of theirs end at once, as the engine's stop must not wait on a
// station that sends nothing.
class MmshSource {
public:
    // What went wrong, in the words the engine's own access logs, so that the status line
    // names the same reasons ("connection failed: Connection refused", "HTTP 404 error").
    using ErrorSink = std::function<void(const QByteArray&)>;

    MmshSource(QUrl url, ErrorSink errors);
    ~MmshSource();
    MmshSource(const MmshSource&) = delete;
    MmshSource& operator=(const MmshSource&) = delete;

    // Asks for the header, then plays the stream chosen from it; false when the station does
    // not answer MMSH.
    bool open();
    // Up to `size` bytes of the ASF stream, waiting until some come; 0 at its end, -1 when
    // the connection failed or the read was cancelled.
    ssize_t read(unsigned char* buffer, std::size_t size);
    void close();
    void cancel();

private:
    // Sends the request made for the address on a new connection and reads the answer until
    // `enough` says so; a redirect is followed. False on an error (reported) or a cancel.
    bool ask(const std::function<QByteArray(const QUrl&)>& request, MmshAnswer& answer,
             const std::function<bool(const MmshAnswer&)>& enough);
    bool connectTo(const QUrl& url);
    // The addresses of `host`, looked up on a thread of their own, as a name server that does
    // not answer holds the lookup for many seconds and the engine's stop waits for this one;
    // nothing on a cancel or after the answer time.
    addrinfo* resolve(const QByteArray& host, const QByteArray& port);
    // Waits until the socket is ready for `events`, or the cancel; false on the cancel or a
    // timeout.
    bool waitFor(short events, int timeoutMs);
    void closeSocket();
    void report(const QByteArray& message) const;

    QUrl m_url;
    ErrorSink m_errors;
    int m_socket = -1;
    int m_wake[2] = {-1, -1}; // written by cancel(), read by nobody: it only wakes poll()
    std::atomic<bool> m_cancelled{false};
    MmshAnswer m_answer;
    qsizetype m_handedOn = 0; // of m_answer.output()
};

} // namespace orvo::player
