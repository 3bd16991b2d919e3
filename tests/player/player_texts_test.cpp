// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "player/player_texts.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;
using orvo::player::errorStatusText;
using orvo::player::FailureReason;
using orvo::player::failureReasonFromLog;
using orvo::player::StatusKind;
using orvo::player::statusText;

namespace {

constexpr orvo::resources::Language kEnglish = orvo::resources::Language::English;
constexpr orvo::resources::Language kChinese = orvo::resources::Language::Chinese;

struct LogCase {
    const char* line; // as libVLC 3.0 logs it at error level
    const char* english;
    const char* chinese;
};

// The reason shown for an error comes only from these log lines; if libVLC's wording drifts,
// the status line falls back to "cannot open the address" and this table says so.
const LogCase kLogCases[] = {
    {"HTTP 404 error", "Error: HTTP 404", "错误: HTTP 404"},
    {"error: HTTP/1.0 403 Forbidden", "Error: HTTP 403", "错误: HTTP 403"},
    {"connection failed: Connection refused", "Error: connection refused", "错误: 连接被拒绝"},
    {"connection failed: Connection timed out", "Error: connection timed out", "错误: 连接超时"},
    {"connection failed: No route to host", "Error: network unreachable", "错误: 网络不可达"},
    {"cannot resolve radio.example port 80 : Name or service not known", "Error: host not found", "错误: 找不到主机"},
    {"connection failed: Protocol error", "Error: Protocol error", "错误: Protocol error"},
    {"Your input can't be opened", "Error: cannot open the address", "错误: 无法打开该地址"},
    {"HTTP connection failure", "Error: cannot open the address", "错误: 无法打开该地址"},
    {"  error: HTTP/1.1 503 Service Unavailable\n", "Error: HTTP 503", "错误: HTTP 503"},
    {"HTTP 40 error", "Error: cannot open the address", "错误: 无法打开该地址"},
    {"HTTP 4O4 error", "Error: cannot open the address", "错误: 无法打开该地址"},
    {"HTTP 404", "Error: cannot open the address", "错误: 无法打开该地址"},
    {"error: HTTP/1 404 Not Found", "Error: cannot open the address", "错误: 无法打开该地址"},
    {"connection failed: ", "Error: cannot open the address", "错误: 无法打开该地址"},
};

} // namespace

TEST(FailureReason, ReadsTheReasonFromEngineLogLines)
{
    for (const LogCase& c : kLogCases) {
        SCOPED_TRACE(c.line);
        const FailureReason reason = failureReasonFromLog(c.line);
        EXPECT_EQ(errorStatusText(kEnglish, reason), QString::fromUtf8(c.english));
        EXPECT_EQ(errorStatusText(kChinese, reason), QString::fromUtf8(c.chinese));
    }
}

// libVLC logs "connection failure" before "Connection refused", and "HTTP 404 error" before a
// second, vaguer line: the player keeps the strongest, so the order must not matter.
TEST(FailureReason, SpecificReasonsOutrankGenericOnes)
{
    const FailureReason http = failureReasonFromLog("HTTP 404 error");
    const FailureReason refused = failureReasonFromLog("connection failed: Connection refused");
    const FailureReason other = failureReasonFromLog("connection failed: Protocol error");
    const FailureReason none = failureReasonFromLog("Your input can't be opened");
    EXPECT_GT(http.strength(), refused.strength());
    EXPECT_GT(refused.strength(), other.strength());
    EXPECT_GT(other.strength(), none.strength());
}

TEST(StatusText, IsShortAndInTheSystemLanguage)
{
    struct Case {
        orvo::resources::Language language;
        StatusKind kind;
        QString detail;
        int percent;
        QString expected;
    };
    const Case cases[] = {
        {kEnglish, StatusKind::Playing, u"Morning Show"_s, 0, u"Playing: Morning Show"_s},
        {kChinese, StatusKind::Playing, u"早间新闻"_s, 0, u"正在播放: 早间新闻"_s},
        {kEnglish, StatusKind::Playing, {}, 0, u"Playing"_s},
        {kEnglish, StatusKind::Buffering, {}, 45, u"Buffering 45%"_s},
        {kChinese, StatusKind::Buffering, {}, 45, u"正在缓冲 45%"_s},
        {kEnglish, StatusKind::Connecting, {}, 0, u"Connecting..."_s},
        {kChinese, StatusKind::Connecting, {}, 0, u"正在连接..."_s},
        {kEnglish, StatusKind::Stopped, {}, 0, u"Stopped"_s},
        {kChinese, StatusKind::Stopped, {}, 0, u"已停止"_s},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected.toStdString());
        EXPECT_EQ(statusText(c.language, c.kind, c.detail, c.percent), c.expected);
    }
}

// What is shown of an address is what the user gave, less a password: window titles and MPRIS
// are read by every program of the session.
TEST(AddressForDisplay, LeavesOutOnlyThePassword)
{
    const struct {
        QString given;
        QString shown;
    } cases[] = {
        {u"http://listener:secret@radio.test:8000/live"_s, u"http://listener@radio.test:8000/live"_s},
        {u"HTTP://Listener:s%40cret@Radio.Test/live?x=1"_s, u"HTTP://Listener@Radio.Test/live?x=1"_s},
        {u"http://listener@radio.test/live"_s, u"http://listener@radio.test/live"_s},
        {u"http://radio.test:8000/live"_s, u"http://radio.test:8000/live"_s},
        {u"http://radio.test/a:b@c"_s, u"http://radio.test/a:b@c"_s},
        {u"http://radio.test/live?who=a:b@c"_s, u"http://radio.test/live?who=a:b@c"_s},
        {u"http://user:pa:ss@radio.test/"_s, u"http://user@radio.test/"_s},
        {u"radio.test:8000"_s, u"radio.test:8000"_s},
        {QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given.toStdString());
        EXPECT_EQ(orvo::player::addressForDisplay(c.given).toStdString(), c.shown.toStdString());
    }
}
