// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/mmsh_source.h"

#include "player/playback_limits.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::player {
namespace {

// Fetches an MMSH stream over a TCP socket for a reader that blocks. open() asks twice, each time
// on a new connection: the describe request brings the header from which the streams are chosen,
// the play request starts the data that read() hands on. Both go through ask(), which connects,
// sends, feeds the answer to an MmshAnswer and follows redirects. cancel() may come from another
// thread: it sets a flag and writes to the m_wake pipe, which is polled beside whatever is being
// waited for. The socket and the answer have no lock, so open(), read() and close() must not
// overlap.
constexpr int kHttpPort = 80;
// Redirects followed from one address, as the engine's HTTP access follows them.
constexpr int kMaxRedirects = 5;
// How long the describe request may take in all, and a connection to be made; the stream
// after it may then wait as long as the station makes it (the player's checks decide).
constexpr int kAnswerTimeoutMs = static_cast<int>(limits::kStallPeriodMs);
constexpr std::size_t kReadBytes = 16 * 1024;

bool isRedirect(int status)
{
    constexpr int kMovedPermanently = 301;
    constexpr int kPermanentRedirect = 308;
    constexpr int kNotModified = 304;
    // 304 lies within the range but names no other address to go to.
    return status >= kMovedPermanently && status <= kPermanentRedirect && status != kNotModified;
}

QByteArray errorText(int error)
{
    return QByteArray(std::strerror(error));
}

} // namespace

MmshSource::MmshSource(QUrl url, ErrorSink errors) : m_url(std::move(url)), m_errors(std::move(errors))
{
    // Without the pipe a wait could not be woken, so open() refuses to start when it is missing.
    if (::pipe2(m_wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_wake[0] = m_wake[1] = -1;
    }
}

MmshSource::~MmshSource()
{
    closeSocket();
    for (int& end : m_wake) {
        if (end >= 0) {
            ::close(end);
            end = -1;
        }
    }
}

void MmshSource::cancel()
{
    // The flag is set before the byte is written, so a woken wait finds it set. The byte is not
    // read out again: the pipe stays readable and later waits end at once too.
    m_cancelled.store(true, std::memory_order_release);
    if (m_wake[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &byte, 1);
    }
}

void MmshSource::report(const QByteArray& message) const
{
    // Once cancelled, a failure is the result of the cancelling and is not told as an error.
    if (m_errors && !m_cancelled.load(std::memory_order_acquire)) {
        m_errors(message);
    }
}

bool MmshSource::open()
{
    if (m_wake[0] < 0) {
        return false;
    }
    MmshAnswer describe;
    const bool described =
        ask(mmshDescribeRequest, describe, [](const MmshAnswer& answer) { return answer.header().has_value(); });
    closeSocket();
    if (!described || !describe.headerFacts()) {
        return false;
    }
    // The play answer needs a fresh parser, and m_handedOn is an offset into that parser's output,
    // so both start over together.
    m_answer = MmshAnswer();
    m_handedOn = 0;
    // What comes before the first packet need not wait: the header is handed on at once.
    const QList<int> streams = chosenStreams(*describe.headerFacts());
    // On success the socket stays open, and read() goes on from what m_answer has taken in so far.
    return ask([&streams](const QUrl& url) { return mmshPlayRequest(url, streams); }, m_answer,
               [](const MmshAnswer& answer) { return answer.header().has_value(); });
}

// Returns true once the answer is streaming and `enough` is content with it; `enough` is not asked
// while the head is still coming in.
bool MmshSource::ask(const std::function<QByteArray(const QUrl&)>& request, MmshAnswer& answer,
                     const std::function<bool(const MmshAnswer&)>& enough)
{
    QUrl url = m_url;
    // Counts 0 to 5, so at most six requests go out: the first and five redirects.
    for (int redirects = 0; redirects <= kMaxRedirects; ++redirects) {
        closeSocket();
        if (!connectTo(url)) {
            return false;
        }
        const QByteArray sent = request(url);
        qsizetype written = 0;
        while (written < sent.size()) {
            if (!waitFor(POLLOUT, kAnswerTimeoutMs)) {
                return false;
            }
            // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error; otherwise
            // SIGPIPE could end the program.
            const ssize_t n = ::send(m_socket, sent.constData() + written,
                                     static_cast<std::size_t>(sent.size() - written), MSG_NOSIGNAL);
            if (n < 0 && errno != EAGAIN && errno != EINTR) {
                report("connection failed: " + errorText(errno));
                return false;
            }
            // EAGAIN and EINTR count as nothing sent, and the loop waits again; a partial send
            // goes on from where it stopped.
            written += std::max<ssize_t>(n, 0);
        }
        std::array<char, kReadBytes> buffer{};
        while (answer.state() == MmshAnswer::State::Head ||
               (answer.state() == MmshAnswer::State::Streaming && !enough(answer))) {
            if (!waitFor(POLLIN, kAnswerTimeoutMs)) {
                return false;
            }
            const ssize_t n = ::recv(m_socket, buffer.data(), buffer.size(), 0);
            if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
                continue;
            }
            if (n <= 0) {
                report(n == 0 ? QByteArray("MMSH: the station closed the connection")
                              : "connection failed: " + errorText(errno));
                return false;
            }
            answer.take(buffer.data(), n);
        }
        if (answer.state() == MmshAnswer::State::Streaming) {
            return true;
        }
        if (answer.state() == MmshAnswer::State::Failed) {
            report("MMSH: not a Windows Media stream");
            return false;
        }
        // Ended before the stream: an HTTP error, or a redirect to follow.
        const QUrl next = url.resolved(QUrl(answer.location()));
        if (!isRedirect(answer.httpStatus()) || answer.location().isEmpty() || !next.isValid()) {
            report("HTTP " + QByteArray::number(answer.httpStatus()) + " error");
            return false;
        }
        url = next;
        if (url.scheme() == "http"_L1) {
            url.setScheme(u"mmsh"_s);
        }
        // The old answer is in its Ended state and would skip the reading loop of the next round.
        answer = MmshAnswer();
    }
    report("HTTP too many redirects error");
    return false;
}

// getaddrinfo() cannot be interrupted, so it runs on a detached thread while this one waits for
// its result, a cancel or the time limit. The caller owns the returned list and must free it; null
// means failed, cancelled or too late.
addrinfo* MmshSource::resolve(const QByteArray& host, const QByteArray& port)
{
    // Shared with the thread that looks the name up, which may outlive this reader.
    struct Lookup {
        QByteArray host;
        QByteArray port;
        addrinfo* found = nullptr;
        std::atomic<bool> done{false};
        int signal[2] = {-1, -1};
        // Runs when the last holder lets go, be it the reader or the lookup thread, and frees a
        // result that nobody took.
        ~Lookup()
        {
            if (found != nullptr) {
                ::freeaddrinfo(found);
            }
            for (const int end : signal) {
                if (end >= 0) {
                    ::close(end);
                }
            }
        }
    };
    auto lookup = std::make_shared<Lookup>();
    lookup->host = host;
    lookup->port = port;
    if (::pipe2(lookup->signal, O_CLOEXEC | O_NONBLOCK) != 0) {
        return nullptr;
    }
    std::thread([lookup] {
        addrinfo hints{};
        hints.ai_family = AF_UNSPEC;
        hints.ai_socktype = SOCK_STREAM;
        addrinfo* found = nullptr;
        if (::getaddrinfo(lookup->host.constData(), lookup->port.constData(), &hints, &found) == 0) {
            lookup->found = found;
        }
        // Set after `found` is written, and on failure too: the release store makes `found`
        // visible to the acquiring reader, and a failed lookup ends the wait early.
        lookup->done.store(true, std::memory_order_release);
        const char byte = 1;
        [[maybe_unused]] const ssize_t written = ::write(lookup->signal[1], &byte, 1);
    }).detach();
    std::array<pollfd, 2> fds{pollfd{lookup->signal[0], POLLIN, 0}, pollfd{m_wake[0], POLLIN, 0}};
    while (!m_cancelled.load(std::memory_order_acquire) && !lookup->done.load(std::memory_order_acquire)) {
        const int ready = ::poll(fds.data(), fds.size(), kAnswerTimeoutMs);
        if (ready == 0 || (ready < 0 && errno != EINTR) || fds[1].revents != 0) {
            break;
        }
    }
    // While `done` is unset, `found` belongs to the other thread and must not be touched.
    if (!lookup->done.load(std::memory_order_acquire)) {
        return nullptr;
    }
    return std::exchange(lookup->found, nullptr);
}

bool MmshSource::connectTo(const QUrl& url)
{
    // The encoded host is plain ASCII, so toLatin1() loses nothing of an international name.
    const QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    const QByteArray port = QByteArray::number(url.port(kHttpPort));
    addrinfo* found = resolve(host, port);
    if (found == nullptr) {
        report("cannot resolve " + host + " port " + port);
        return false;
    }
    int lastError = ECONNREFUSED;
    // Tries the addresses in the resolver's order. The first that connects leaves the loop with
    // m_socket open; a failed one is closed and set to -1, which the test after the loop relies
    // on.
    for (const addrinfo* address = found; address != nullptr && !m_cancelled.load(); address = address->ai_next) {
        m_socket =
            ::socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, address->ai_protocol);
        if (m_socket < 0) {
            lastError = errno;
            continue;
        }
        if (::connect(m_socket, address->ai_addr, address->ai_addrlen) == 0) {
            break;
        }
        if (errno == EINPROGRESS && waitFor(POLLOUT, kAnswerTimeoutMs)) {
            int error = 0;
            socklen_t length = sizeof(error);
            // Writable says only that the connection attempt is over; SO_ERROR tells whether it
            // succeeded.
            if (::getsockopt(m_socket, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0) {
                break;
            }
            lastError = error;
        } else {
            // A cancelled wait can leave EINPROGRESS in errno, which is no final error, so it is
            // turned into a timeout.
            lastError = errno == EINPROGRESS ? ETIMEDOUT : errno;
        }
        closeSocket();
    }
    ::freeaddrinfo(found);
    if (m_socket < 0) {
        report("connection failed: " + errorText(lastError));
        return false;
    }
    return true;
}

// True means the socket has something to tell, an error or hang-up included, which the caller's
// next socket call brings out. A negative timeout waits without limit.
bool MmshSource::waitFor(short events, int timeoutMs)
{
    std::array<pollfd, 2> fds{pollfd{m_socket, events, 0}, pollfd{m_wake[0], POLLIN, 0}};
    while (!m_cancelled.load(std::memory_order_acquire)) {
        const int ready = ::poll(fds.data(), fds.size(), timeoutMs);
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready == 0) {
            // poll() leaves errno alone on a timeout, and connectTo() reads it afterwards.
            errno = ETIMEDOUT;
            return false;
        }
        // A wake-up wins even when the socket is ready as well.
        return ready > 0 && fds[1].revents == 0;
    }
    return false;
}

// Returns the number of bytes copied, 0 at the stream's end, or -1 on failure or cancel. It loops
// because received data need not complete any output.
ssize_t MmshSource::read(unsigned char* buffer, std::size_t size)
{
    std::array<char, kReadBytes> incoming{};
    QByteArray& output = m_answer.output();
    while (m_handedOn >= output.size()) {
        // Everything was handed on, so the buffer is emptied to keep it from growing with the
        // stream.
        output.clear();
        m_handedOn = 0;
        // Looked at only once the output is used up, so the last bytes before an end still reach
        // the reader.
        if (m_answer.state() != MmshAnswer::State::Streaming) {
            return m_answer.state() == MmshAnswer::State::Ended ? 0 : -1;
        }
        if (m_socket < 0 || !waitFor(POLLIN, -1)) {
            return -1;
        }
        const ssize_t n = ::recv(m_socket, incoming.data(), incoming.size(), 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
            continue;
        }
        if (n <= 0) {
            // A station that closes its stream has ended it, as one that says so.
            return n == 0 ? 0 : -1;
        }
        m_answer.take(incoming.data(), n);
    }
    // With 5000 bytes waiting and room for 4096, this call gives 4096 and the next 904, without
    // touching the socket.
    const std::size_t count = std::min(size, static_cast<std::size_t>(output.size() - m_handedOn));
    std::memcpy(buffer, output.constData() + m_handedOn, count);
    m_handedOn += static_cast<qsizetype>(count);
    return static_cast<ssize_t>(count);
}

void MmshSource::close()
{
    // The wake pipe stays open until destruction, since cancel() may still write to it.
    closeSocket();
}

void MmshSource::closeSocket()
{
    if (m_socket >= 0) {
        ::close(m_socket);
        // Makes a second call harmless: the system may have given the old number to another file
        // by then.
        m_socket = -1;
    }
}

} // namespace orvo::player
