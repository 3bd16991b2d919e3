// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The directory client against a local copy of the directory: what it asks, how it pages,
// how it moves on from a failing server, and how every failure comes back as a value.
#include "directory/directory_client.h"
#include "directory/directory_test_server.h"
#include "directory/favicon_cache.h"

#include <QFileInfo>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

// Runs a DirectoryClient against a DirectoryTestServer on this machine and checks both ends: the
// page or list the client gives its callback, and the requests the server recorded. The tests
// build their client from options(), which names the servers in the order they are to be asked.
// Most then go through search(), which runs the event loop until the callback has come and returns
// its page. SetUp starts the server first, since url() and the recorded requests depend on it.
// kWaitMs is an upper limit; a wait ends as soon as its condition holds.
constexpr int kWaitMs = 15000;
const QString kUserAgent = u"OrvoRadio2/2.1"_s;

class DirectoryClientTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test goes on against a
    // server that did not start.
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
    }

    ClientOptions options(QList<QUrl> servers) const
    {
        ClientOptions result;
        result.servers = std::move(servers);
        result.userAgent = kUserAgent;
        return result;
    }

    // Turns the client's callback into a return value. When no answer comes in time the failure is
    // recorded and an empty page returned, so the caller can go on without touching an unset
    // optional.
    StationPage search(DirectoryClient& client, const SearchQuery& query, int offset = 0)
    {
        std::optional<StationPage> answer;
        // The request is tied to this object. Once it is destroyed on return, a late answer can no
        // longer write into the locals that the callback captured by reference.
        QObject context;
        client.search(query, offset, &context, [&](const StationPage& page) { answer = page; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, kWaitMs));
        return answer.value_or(StationPage{});
    }

    static QStringList names(const StationPage& page)
    {
        QStringList result;
        for (const DirectoryStation& station : page.stations) {
            result.append(station.station.name);
        }
        return result;
    }

    // A port on 127.0.0.1 where nothing listens.
    static QUrl refusedServer()
    {
        // Listening without a port number lets the system pick a free one. The number has to be
        // read before close(), because a closed QTcpServer reports port 0.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost);
        const quint16 port = probe.serverPort();
        probe.close();
        return QUrl(u"http://127.0.0.1:%1"_s.arg(port));
    }

    QTemporaryDir m_dir;
    // Declared after m_dir because its initializer reads m_dir.path(); members are built in the
    // order of declaration.
    test::DirectoryTestServer m_server{m_dir.path(), {}};
};

TEST_F(DirectoryClientTest, SearchGivesTheStationsMostVotedFirst)
{
    DirectoryClient client(options({m_server.url()}));
    const StationPage page = search(client, {});
    ASSERT_FALSE(page.error) << page.error->detail.toStdString();
    EXPECT_EQ(names(page), (QStringList{u"Test Station One"_s, u"北京音乐广播"_s, u"Radio Two Classics"_s,
                                        u"Jazz Ogg Night"_s, u"Old MMS News"_s}));
    // The list holds the requests as the server saw them, so this proves that one search sends one
    // request and that the user agent and the hidebroken filter really travelled.
    const QList<QJsonObject> asked = m_server.requestsFor(u"/json/stations/search"_s);
    ASSERT_EQ(asked.size(), 1);
    EXPECT_EQ(asked.first().value(u"user_agent"_s).toString(), kUserAgent);
    EXPECT_EQ(asked.first().value(u"query"_s).toObject().value(u"hidebroken"_s).toString(), u"true"_s);
}

TEST_F(DirectoryClientTest, FiltersReachTheDirectory)
{
    DirectoryClient client(options({m_server.url()}));
    struct Case {
        SearchQuery query;
        QStringList expected;
    };
    // The query fields stand in the order name, country, language, tag, codec, bitrate. "ONE"
    // finds "Test Station One", so case does not matter. Germany alone gives two stations, and
    // adding jazz and OGG leaves one, so filters combine. The last case shows that finding nothing
    // is an empty page and not an error.
    const QList<Case> cases{
        {{u"ONE"_s, {}, {}, {}, {}, 0}, {u"Test Station One"_s}},
        {{{}, u"Germany"_s, {}, {}, {}, 0}, {u"Test Station One"_s, u"Jazz Ogg Night"_s}},
        {{{}, {}, u"english"_s, {}, {}, 0}, {u"Radio Two Classics"_s, u"Jazz Ogg Night"_s, u"Old MMS News"_s}},
        {{{}, u"Germany"_s, {}, u"jazz"_s, u"OGG"_s, 0}, {u"Jazz Ogg Night"_s}},
        {{{}, {}, {}, {}, {}, 128}, {u"Test Station One"_s, u"北京音乐广播"_s}},
        {{u"nothing like it"_s, {}, {}, {}, {}, 0}, {}},
    };
    for (const Case& c : cases) {
        const StationPage page = search(client, c.query);
        EXPECT_FALSE(page.error);
        EXPECT_EQ(names(page), c.expected) << c.query.name.toStdString() << " " << c.query.country.toStdString();
    }
}

TEST_F(DirectoryClientTest, PagesAHundredAtATime)
{
    DirectoryClient client(options({m_server.url()}));
    // The test directory has 250 stations under this name. Offset 0 gives a full page of 100 with
    // maybeMore set; offset 200 gives the remaining 50, and the short page clears it.
    const SearchQuery many{u"many"_s, {}, {}, {}, {}, 0};
    const StationPage first = search(client, many, 0);
    ASSERT_EQ(first.stations.size(), 100);
    EXPECT_TRUE(first.maybeMore);
    EXPECT_EQ(first.stations.first().station.name, u"Generated 000"_s);
    const StationPage last = search(client, many, 200);
    ASSERT_EQ(last.stations.size(), 50);
    EXPECT_FALSE(last.maybeMore);
    // The offset counts stations, not pages: offset 200 starts at "Generated 200".
    EXPECT_EQ(last.stations.first().station.name, u"Generated 200"_s);
}

// The directory's servers are volunteers' machines: one down must not stop the search.
TEST_F(DirectoryClientTest, AFailingServerHandsTheRequestToTheNext)
{
    test::DirectoryTestServer failing(m_dir.path(), {.fail = true});
    ASSERT_TRUE(failing.start());
    // Two kinds of failure come before the good server: a refused connection, then a server that
    // takes the request and fails it.
    DirectoryClient client(options({refusedServer(), failing.url(), m_server.url()}));
    const StationPage page = search(client, {});
    ASSERT_FALSE(page.error) << page.error->detail.toStdString();
    EXPECT_EQ(page.stations.size(), 5);
    // One recorded request shows that the failing server was really asked, and that it was not
    // tried again before the client moved on.
    EXPECT_EQ(failing.requestsFor(u"/json/stations/search"_s).size(), 1);
}

TEST_F(DirectoryClientTest, FailuresComeBackAsErrors)
{
    test::DirectoryTestServer failing(m_dir.path(), {.fail = true});
    ASSERT_TRUE(failing.start());
    struct Case {
        const char* what;
        QList<QUrl> servers;
        QString name;
        DirectoryErrorKind kind;
        QString detail; // a part of it
    };
    // A case with an empty detail checks the kind alone, because every string contains the empty
    // one. The last three ask a single server, where the searched name selects the bad answer.
    const QList<Case> cases{
        {"every server down", {refusedServer(), failing.url()}, {}, DirectoryErrorKind::Unreachable, u"127.0.0.1"_s},
        {"malformed", {m_server.url()}, u"malformed"_s, DirectoryErrorKind::Malformed, {}},
        {"an object", {m_server.url()}, u"notalist"_s, DirectoryErrorKind::Malformed, {}},
        {"oversized", {m_server.url()}, u"oversized"_s, DirectoryErrorKind::TooLarge, {}},
    };
    for (const Case& c : cases) {
        DirectoryClient client(options(c.servers));
        const StationPage page = search(client, {c.name, {}, {}, {}, {}, 0});
        // The error must be present before the lines below read through it, so this check is
        // fatal.
        ASSERT_TRUE(page.error) << c.what;
        EXPECT_EQ(page.error->kind, c.kind) << c.what;
        EXPECT_TRUE(page.error->detail.contains(c.detail)) << c.what << ": " << page.error->detail.toStdString();
        EXPECT_TRUE(page.stations.isEmpty()) << c.what;
    }
}

TEST_F(DirectoryClientTest, ASilentServerTimesOutAndTheNextAnswers)
{
    test::DirectoryTestServer slow(m_dir.path(), {.slowSeconds = 5});
    ASSERT_TRUE(slow.start());
    ClientOptions twoServers = options({slow.url(), m_server.url()});
    // Far below the server's five seconds, so the first request has to run into the limit. It is
    // set before the client is built from these options.
    twoServers.timeoutMs = 500;
    DirectoryClient client(twoServers);
    const StationPage page = search(client, {u"slow"_s, {}, {}, {}, {}, 0});
    ASSERT_FALSE(page.error);
    EXPECT_EQ(page.stations.size(), 5);
    EXPECT_EQ(m_server.requestsFor(u"/json/stations/search"_s).size(), 1);
}

TEST_F(DirectoryClientTest, NoServerFoundIsAnError)
{
    ClientOptions none = options({});
    // With no servers listed the client turns to discover. An empty result there is NoServer,
    // which is kept apart from Unreachable, where servers were known but none answered.
    none.discover = [] { return QList<QUrl>{}; };
    DirectoryClient client(none);
    const StationPage page = search(client, {});
    ASSERT_TRUE(page.error);
    EXPECT_EQ(page.error->kind, DirectoryErrorKind::NoServer);
}

TEST_F(DirectoryClientTest, FilterListsComeMostUsedFirst)
{
    DirectoryClient client(options({m_server.url()}));
    std::optional<FacetList> languages;
    QObject context;
    client.facet(Facet::Languages, &context, [&](const FacetList& list) { languages = list; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return languages.has_value(); }, kWaitMs));
    ASSERT_FALSE(languages->error);
    ASSERT_EQ(languages->entries.size(), 3);
    EXPECT_EQ(languages->entries.first().name, u"english"_s);
    // value(0) gives an empty object when nothing was recorded, so a missing request fails the
    // check below instead of reading past the end of the list.
    const QJsonObject asked = m_server.requestsFor(u"/json/languages"_s).value(0);
    EXPECT_EQ(asked.value(u"query"_s).toObject().value(u"order"_s).toString(), u"stationcount"_s);
}

TEST_F(DirectoryClientTest, AClickIsCountedByTheStationsIdentifier)
{
    DirectoryClient client(options({m_server.url()}));
    // The call takes no callback, so the server's record is the one place where its effect can be
    // seen.
    client.countClick(QUuid(u"9617a958-0601-11e8-ae97-52543be04c81"_s));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !m_server.requestsFor(u"/json/url/9617a958-0601-11e8-ae97-52543be04c81"_s).isEmpty(); }, kWaitMs));
}

// A search the user replaced must never land in the table after the new one.
TEST_F(DirectoryClientTest, ACancelledOrOrphanedRequestNeverAnswers)
{
    DirectoryClient client(options({m_server.url()}));
    bool cancelledAnswered = false;
    QObject context;
    // Cancelled before the event loop runs again, so the answer cannot have been delivered yet.
    cancel(client.search({}, 0, &context, [&](const StationPage&) { cancelledAnswered = true; }));
    bool orphanAnswered = false;
    {
        // Destroyed at the end of this block while its request is still under way; that alone must
        // silence the callback.
        QObject shortLived;
        client.search({}, 0, &shortLived, [&](const StationPage&) { orphanAnswered = true; });
    }
    std::optional<StationPage> later;
    // This third search has to be answered, which shows that the client still works and gives the
    // two earlier answers time to arrive.
    client.search({}, 0, &context, [&](const StationPage& page) { later = page; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return later.has_value(); }, kWaitMs));
    QTest::qWait(200);
    EXPECT_FALSE(cancelledAnswered);
    EXPECT_FALSE(orphanAnswered);
}

TEST_F(DirectoryClientTest, FaviconsAreFetchedOnceAndKeptForTheUserAlone)
{
    DirectoryClient client(options({m_server.url()}));
    const QString folder = m_dir.filePath(u"cache/favicons"_s);
    const QString address = m_server.url().toString() + u"/favicon/one.png"_s;
    {
        FaviconCache cache(client, folder);
        std::optional<QByteArray> fetched;
        QObject::connect(&cache, &FaviconCache::fetched,
                         [&](const QString&, const QByteArray& bytes) { fetched = bytes; });
        // A picture that is not stored yet returns nothing at once; its bytes come later through
        // the fetched signal.
        EXPECT_FALSE(cache.picture(address));
        EXPECT_FALSE(cache.picture(address)); // asked twice, fetched once
        ASSERT_TRUE(QTest::qWaitFor([&] { return fetched.has_value(); }, kWaitMs));
        EXPECT_TRUE(fetched->startsWith("\x89PNG"));
        EXPECT_TRUE(cache.picture(u"javascript:alert(1)"_s) == std::nullopt);
        const QFileInfo file(cache.fileOf(address));
        // Owner bits and the group's and others' bits; Qt's "user" bits repeat the owner's.
        constexpr QFile::Permissions kNotUser{0x7077};
        EXPECT_EQ(file.permissions() & kNotUser, QFile::ReadOwner | QFile::WriteOwner);
        // The folder needs the execute bit as well, since without it the owner could not reach the
        // files inside.
        EXPECT_EQ(QFileInfo(folder).permissions() & kNotUser, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // A new cache on the same folder has nothing in memory, so an immediate picture must come from
    // the disk.
    FaviconCache again(client, folder);
    const std::optional<QByteArray> fromDisk = again.picture(address);
    ASSERT_TRUE(fromDisk);
    EXPECT_TRUE(fromDisk->startsWith("\x89PNG"));
    // Counts the requests of both caches together: two early calls, one restart, one fetch.
    EXPECT_EQ(m_server.requestsFor(u"/favicon/one.png"_s).size(), 1);
}

} // namespace
} // namespace orvo::directory
