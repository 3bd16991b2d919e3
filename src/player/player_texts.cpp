// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_texts.h"

#include "resources/text_pair.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

using namespace Qt::Literals::StringLiterals;

namespace orvo::player {
namespace {

using resources::TextPair;

constexpr TextPair kReady{"Ready", "就绪"};
constexpr TextPair kConnecting{"Connecting...", "正在连接..."};
constexpr TextPair kBuffering{"Buffering %1%", "正在缓冲 %1%"};  // %1: percent
constexpr TextPair kPlayingTitle{"Playing: %1", "正在播放: %1"}; // %1: title
constexpr TextPair kPlaying{"Playing", "正在播放"};
constexpr TextPair kPaused{"Paused", "已暂停"};
constexpr TextPair kStopped{"Stopped", "已停止"};
constexpr TextPair kEnded{"Stream ended", "播放结束"};
constexpr TextPair kError{"Error: %1", "错误: %1"}; // %1: reason
constexpr TextPair kRefused{"connection refused", "连接被拒绝"};
constexpr TextPair kTimedOut{"connection timed out", "连接超时"};
constexpr TextPair kHostNotFound{"host not found", "找不到主机"};
constexpr TextPair kUnreachable{"network unreachable", "网络不可达"};
constexpr TextPair kCannotOpen{"cannot open the address", "无法打开该地址"};
constexpr TextPair kNoAudio{"no audio from this address", "该地址没有音频"};
constexpr TextPair kPlaylistLoop{"the playlist leads back to itself", "播放列表指向自身"};
constexpr TextPair kPlaylistTooDeep{"playlists nested too deep", "播放列表嵌套过深"};
constexpr TextPair kPlaylistTooLarge{"the playlist is too large", "播放列表过大"};
constexpr TextPair kBeyondBound{"This station sends more than the player can hold",
                                "此电台发送的数据超出了播放器的承受能力"};

// Socket errors as the engine logs them (strerror texts, compared without case).
struct SocketError {
    const char* text;
    FailureReason::Kind kind;
};
// Compared with the whole error text, not a part of it. Two wordings share Unreachable, so the
// user sees one message for both.
constexpr std::array kSocketErrors{
    SocketError{"connection refused", FailureReason::Kind::ConnectionRefused},
    SocketError{"connection timed out", FailureReason::Kind::TimedOut},
    SocketError{"network is unreachable", FailureReason::Kind::Unreachable},
    SocketError{"no route to host", FailureReason::Kind::Unreachable},
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool startsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

std::string_view trimmedAscii(std::string_view text)
{
    constexpr std::string_view kBlanks = " \t\r\n\f\v";
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// The number of the three digits that follow `prefix` at the start of `text`.
std::optional<int> threeDigitsAfter(std::string_view text, std::string_view prefix)
{
    constexpr int kDigits = 3;
    constexpr int kBase = 10;
    if (!startsWith(text, prefix) || text.size() < prefix.size() + kDigits) {
        return std::nullopt;
    }
    int value = 0;
    for (std::size_t i = prefix.size(); i < prefix.size() + kDigits; ++i) {
        if (!isDigit(text[i])) {
            return std::nullopt;
        }
        value = value * kBase + (text[i] - '0');
    }
    return value;
}

} // namespace

// A larger number is the more telling reason: "HTTP 404" gives 3, a refused connection 2, an
// unlisted error 1. There is no default case, so a compiler can point out a new Kind that has no
// rank; the last return serves only values outside the enum.
int FailureReason::strength() const
{
    switch (kind) {
    case Kind::None:
        return 0;
    case Kind::Other:
        return 1;
    case Kind::HostNotFound:
    case Kind::ConnectionRefused:
    case Kind::TimedOut:
    case Kind::Unreachable:
        return 2;
    case Kind::HttpStatus:
        return 3;
    case Kind::NoAudio:
    case Kind::PlaylistLoop:
    case Kind::PlaylistTooDeep:
    case Kind::PlaylistTooLarge:
        return 4; // the player's own finding; nothing the log says afterwards explains more
    }
    return 0;
}

FailureReason failureReasonFromLog(std::string_view message)
{
    // Read by hand rather than by regular expressions: the first error line of a station would
    // otherwise load and compile a regular-expression engine, half a megabyte kept for the day.
    const std::string_view line = trimmedAscii(message);
    FailureReason reason;
    // The http access logs "HTTP 404 error"; its fallback logs "error: HTTP/1.0 404 Not Found".
    constexpr std::string_view kAccessPrefix = "HTTP ";
    constexpr std::string_view kFallbackPrefix = "error: HTTP/";
    constexpr std::size_t kStatusDigits = 3;
    std::optional<int> status = threeDigitsAfter(line, kAccessPrefix);
    if (status && !startsWith(line.substr(kAccessPrefix.size() + kStatusDigits), " error")) {
        status.reset();
    }
    if (!status && startsWith(line, kFallbackPrefix)) {
        const std::string_view version = line.substr(kFallbackPrefix.size()); // "1.0 404 Not Found"
        if (version.size() > 3 && isDigit(version[0]) && version[1] == '.' && isDigit(version[2])) {
            status = threeDigitsAfter(version.substr(3), " ");
        }
    }
    if (status) {
        reason.kind = FailureReason::Kind::HttpStatus;
        reason.httpStatus = *status;
        return reason;
    }
    if (startsWith(line, "cannot resolve ")) {
        reason.kind = FailureReason::Kind::HostNotFound;
        return reason;
    }
    constexpr std::string_view kConnectFailed = "connection failed: ";
    if (startsWith(line, kConnectFailed) && line.size() > kConnectFailed.size()) {
        const std::string_view rest = trimmedAscii(line.substr(kConnectFailed.size()));
        const QString error = QString::fromUtf8(rest.data(), static_cast<qsizetype>(rest.size()));
        for (const auto& known : kSocketErrors) {
            if (error.compare(QLatin1StringView(known.text), Qt::CaseInsensitive) == 0) {
                reason.kind = known.kind;
                return reason;
            }
        }
        reason.kind = FailureReason::Kind::Other;
        reason.detail = error;
    }
    return reason;
}

QString statusText(resources::Language language, StatusKind kind, const QString& detail, int percent)
{
    const auto say = [language](const TextPair& text) { return resources::text(language, text); };
    switch (kind) {
    case StatusKind::Ready:
        return say(kReady);
    case StatusKind::Connecting:
        return say(kConnecting);
    case StatusKind::Buffering:
        return say(kBuffering).arg(percent);
    case StatusKind::Playing:
        return detail.isEmpty() ? say(kPlaying) : say(kPlayingTitle).arg(detail);
    case StatusKind::Paused:
        return say(kPaused);
    case StatusKind::Stopped:
        return say(kStopped);
    case StatusKind::Ended:
        return say(kEnded);
    case StatusKind::Error:
        return say(kError).arg(detail.isEmpty() ? say(kCannotOpen) : detail);
    case StatusKind::BeyondBound:
        return say(kBeyondBound);
    }
    return {};
}

QString errorStatusText(resources::Language language, const FailureReason& reason)
{
    const auto say = [language](const TextPair& text) { return resources::text(language, text); };
    QString why;
    switch (reason.kind) {
    case FailureReason::Kind::None:
        break;
    case FailureReason::Kind::HttpStatus:
        why = u"HTTP %1"_s.arg(reason.httpStatus);
        break;
    case FailureReason::Kind::ConnectionRefused:
        why = say(kRefused);
        break;
    case FailureReason::Kind::TimedOut:
        why = say(kTimedOut);
        break;
    case FailureReason::Kind::HostNotFound:
        why = say(kHostNotFound);
        break;
    case FailureReason::Kind::Unreachable:
        why = say(kUnreachable);
        break;
    case FailureReason::Kind::Other:
        why = reason.detail;
        break;
    case FailureReason::Kind::NoAudio:
        why = say(kNoAudio);
        break;
    case FailureReason::Kind::PlaylistLoop:
        why = say(kPlaylistLoop);
        break;
    case FailureReason::Kind::PlaylistTooDeep:
        why = say(kPlaylistTooDeep);
        break;
    case FailureReason::Kind::PlaylistTooLarge:
        why = say(kPlaylistTooLarge);
        break;
    }
    return statusText(language, StatusKind::Error, why);
}

QString addressForDisplay(const QString& address)
{
    // By hand, not through QUrl: the address keeps the user's own spelling.
    const qsizetype scheme = address.indexOf("://"_L1);
    if (scheme < 0) {
        return address;
    }
    const qsizetype authority = scheme + 3;
    qsizetype end = address.size();
    for (const QChar stop : {u'/', u'?', u'#'}) {
        const qsizetype at = address.indexOf(stop, authority);
        if (at >= 0 && at < end) {
            end = at;
        }
    }
    const qsizetype at = address.lastIndexOf(u'@', end - 1);
    if (at < authority) {
        return address;
    }
    const qsizetype colon = address.indexOf(u':', authority);
    if (colon < 0 || colon > at) {
        return address;
    }
    return address.left(colon) + address.mid(at);
}

} // namespace orvo::player
