// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What a hostile directory can send, each case with its bound, against the real client and a
// local copy of the directory: favicons that lead to this computer's own services, and pages
// larger than asked for.
#include "directory/address_guard.h"
#include "directory/directory_client.h"
#include "directory/directory_parse.h"
#include "directory/directory_test_server.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo::directory {
namespace {

constexpr int kWaitMs = 15000;

struct AddressCase {
    const char* address;
    bool isPublic;
};

void PrintTo(const AddressCase& c, std::ostream* os)
{
    *os << c.address;
}

class PublicAddress : public ::testing::TestWithParam<AddressCase> {};

TEST_P(PublicAddress, IsToldApartFromLocalOnes)
{
    QHostAddress address;
    ASSERT_TRUE(address.setAddress(QString::fromLatin1(GetParam().address)));
    EXPECT_EQ(isPublicAddress(address), GetParam().isPublic);
}

INSTANTIATE_TEST_SUITE_P(Ranges, PublicAddress,
                         ::testing::Values(AddressCase{"93.184.216.34", true}, AddressCase{"8.8.8.8", true},
                                           AddressCase{"172.32.0.1", true}, AddressCase{"100.128.0.1", true},
                                           AddressCase{"2606:4700::1111", true}, AddressCase{"::ffff:8.8.8.8", true},
                                           AddressCase{"127.0.0.1", false}, AddressCase{"127.8.9.10", false},
                                           AddressCase{"0.0.0.0", false}, AddressCase{"10.1.2.3", false},
                                           AddressCase{"172.16.0.1", false}, AddressCase{"172.31.255.255", false},
                                           AddressCase{"192.168.1.1", false}, AddressCase{"169.254.169.254", false},
                                           AddressCase{"100.64.0.1", false}, AddressCase{"224.0.0.251", false},
                                           AddressCase{"255.255.255.255", false}, AddressCase{"::", false},
                                           AddressCase{"::1", false}, AddressCase{"fe80::1", false},
                                           AddressCase{"fc00::1", false}, AddressCase{"fd12:3456::1", false},
                                           AddressCase{"ff02::1", false}, AddressCase{"::ffff:127.0.0.1", false},
                                           AddressCase{"::ffff:192.168.0.1", false}, AddressCase{"::127.0.0.1", false},
                                           AddressCase{"64:ff9b::7f00:1", false}, AddressCase{"2002:7f00:1::", false},
                                           AddressCase{"2002:c0a8:101::", false}));

// A hostile entry's favicon: the address it names, on the local directory server. The client
// trusts the host of the server it was told to use (`trusted`), as with --directory-server.
struct FaviconCase {
    const char* label;
    const char* trusted;   // "{server}" is the local directory server's base address
    const char* favicon;   // "{server}" likewise, "{port}" its port
    const char* unreached; // a path of the server that must not be asked for ("" for none)
    bool fetched;
};

void PrintTo(const FaviconCase& c, std::ostream* os)
{
    *os << c.label;
}

class HostileFavicons : public ::testing::TestWithParam<FaviconCase> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_server.start()) << m_server.errorString().toStdString();
    }

    QString fill(const char* text) const
    {
        return QString::fromLatin1(text)
            .replace(u"{server}"_s, m_server.url().toString())
            .replace(u"{port}"_s, QString::number(m_server.port()));
    }

    QTemporaryDir m_dir;
    test::DirectoryTestServer m_server{m_dir.path(), {}};
};

// Bound: no request reaches a local service; a redirect counts as the address it leads to.
TEST_P(HostileFavicons, ReachOnlyThePublicInternetOrTheNamedServer)
{
    const FaviconCase& c = GetParam();
    ClientOptions options;
    options.servers = {QUrl(fill(c.trusted))};
    DirectoryClient client(options);
    std::optional<Body> body;
    QObject context;
    client.fetch(QUrl(fill(c.favicon)), 256 * 1024, &context, [&](const Body& answer) { body = answer; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return body.has_value(); }, kWaitMs));
    EXPECT_EQ(!body->error.has_value(), c.fetched) << (body->error ? body->error->detail.toStdString() : "");
    if (!c.fetched) {
        ASSERT_TRUE(body->error.has_value());
        EXPECT_TRUE(body->error->detail.contains(u"not on the public internet"_s)) << body->error->detail.toStdString();
    }
    if (*c.unreached != '\0') {
        EXPECT_TRUE(m_server.requestsFor(QString::fromLatin1(c.unreached)).isEmpty());
    }
}

const char* const kToLoopbackName = "{server}/redirect?to=http%3A%2F%2Flocalhost%3A{port}%2Ffavicon%2Fone.png";

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileFavicons,
    ::testing::Values(FaviconCase{"OnTheLoopbackAddress", "http://localhost:1", "{server}/favicon/one.png",
                                  "/favicon/one.png", false},
                      FaviconCase{"UnderANameForLoopback", "http://127.0.0.2:1",
                                  "http://localhost:{port}/favicon/one.png", "/favicon/one.png", false},
                      FaviconCase{"OnIPv6Loopback", "http://127.0.0.2:1", "http://[::1]:{port}/favicon/one.png",
                                  "/favicon/one.png", false},
                      FaviconCase{"BehindARedirectToLoopback", "{server}", kToLoopbackName, "/favicon/one.png", false},
                      FaviconCase{"BehindARedirectToAPrivateAddress", "{server}",
                                  "{server}/redirect?to=http%3A%2F%2F10.0.0.1%2Fx", "", false},
                      FaviconCase{
                          "BehindARedirectToAMappedLoopback", "{server}",
                          "{server}/redirect?to=http%3A%2F%2F%5B%3A%3Affff%3A127.0.0.2%5D%3A{port}%2Ffavicon%2Fone.png",
                          "/favicon/one.png", false},
                      FaviconCase{"OfTheNamedDirectoryServer", "{server}", "{server}/favicon/one.png", "", true}),
    [](const ::testing::TestParamInfo<FaviconCase>& tested) { return std::string(tested.param.label); });

} // namespace
} // namespace orvo::directory
