// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/startup_playback.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace orvo::test {
namespace {

using namespace Qt::Literals::StringLiterals;

const QString kStream = u"http://127.0.0.1:1/startup.mp3"_s;

struct AddressCase {
    const char* name;
    QString url;         // from the command line
    QByteArray children; // inside <General>; null: no Config.xml
    QString expected;
};

class StartupAddress : public ::testing::TestWithParam<AddressCase> {};

// What start-up plays before the window exists must be what the window would have played.
TEST_P(StartupAddress, IsTheCommandLineAddressElseTheStartupStreamOfAutoPlayOnStart)
{
    const AddressCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(u"Config.xml"_s);
    // Null and empty differ here: QByteArray() leaves the file out altogether, while an empty
    // literal would still write a Config.xml with an empty General.
    if (!c.children.isNull()) {
        // The file lives in this inner block so that it is closed, and its bytes written out,
        // before startupAddress() reads it.
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio><General>" + c.children +
                   "</General></OrvoRadio>\n");
    }
    app::AppOptions options;
    options.url = c.url;
    options.startupStream = kStream;
    EXPECT_EQ(app::startupAddress(options, config), c.expected);
}

// The value must be exactly "true": "True" gives an empty address. With the element given twice,
// as true and then false, one true is enough and kStream is chosen. An address from the command
// line wins even when AutoPlayOnStart is on.
INSTANTIATE_TEST_SUITE_P(
    App, StartupAddress,
    ::testing::Values(AddressCase{"NothingToPlay", {}, "<AutoPlayOnStart>false</AutoPlayOnStart>", {}},
                      AddressCase{"NoConfigFile", {}, QByteArray(), {}},
                      AddressCase{"AutoPlayOnStart", {}, "<AutoPlayOnStart>true</AutoPlayOnStart>", kStream},
                      AddressCase{"OnlyExactTrue", {}, "<AutoPlayOnStart>True</AutoPlayOnStart>", {}},
                      AddressCase{"AnyTrueOfTwo",
                                  {},
                                  "<AutoPlayOnStart>true</AutoPlayOnStart><AutoPlayOnStart>false</AutoPlayOnStart>",
                                  kStream},
                      AddressCase{"CommandLineFirst", u"http://given/"_s, "<AutoPlayOnStart>true</AutoPlayOnStart>",
                                  u"http://given/"_s}),
    [](const auto& p) { return std::string(p.param.name); });

struct LastCase {
    const char* name;
    QString url;
    QByteArray children;
    // When false, the last station is left default-constructed, as if nothing had played yet.
    bool lastKnown;
    QString expected;
    QString expectedName;
};

class StartupStation : public ::testing::TestWithParam<LastCase> {};

// Open Last Url plays the station that played last, with its name, instead of Auto Start's
// stream; the command line still comes first, and with nothing known Auto Start decides.
TEST_P(StartupStation, IsTheLastStationWhenOpenLastUrlIsOn)
{
    const LastCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString config = dir.filePath(u"Config.xml"_s);
    QFile file(config);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<OrvoRadio><General>" + c.children +
               "</General></OrvoRadio>\n");
    // Closed by hand because the object is still in scope when startupStation() reads the file;
    // until then the text may sit in QFile's buffer.
    file.close();
    app::AppOptions options;
    options.url = c.url;
    options.startupStream = kStream;
    playback::LastStation last;
    if (c.lastKnown) {
        // The address comes first here and the name second, as the expected values of the table
        // show.
        last.station = {u"http://127.0.0.1:1/last"_s, u"Last FM"_s, u"uuid-1"_s};
    }
    const playback::ChosenStation started = app::startupStation(options, config, last);
    EXPECT_EQ(started.address, c.expected);
    EXPECT_EQ(started.name, c.expectedName);
}

// With both switches on, a known last station wins and brings its name "Last FM"; with none known
// the same settings fall back to kStream. The start-up stream and a command line address come with
// an empty name, so the name of the last station must not leak into those cases.
INSTANTIATE_TEST_SUITE_P(
    App, StartupStation,
    ::testing::Values(
        LastCase{
            "LastStation", {}, "<OpenLastUrl>true</OpenLastUrl>", true, u"http://127.0.0.1:1/last"_s, u"Last FM"_s},
        LastCase{"InsteadOfAutoStart",
                 {},
                 "<AutoPlayOnStart>true</AutoPlayOnStart><OpenLastUrl>true</OpenLastUrl>",
                 true,
                 u"http://127.0.0.1:1/last"_s,
                 u"Last FM"_s},
        LastCase{"NothingKnownAutoStartDecides",
                 {},
                 "<AutoPlayOnStart>true</AutoPlayOnStart><OpenLastUrl>true</OpenLastUrl>",
                 false,
                 kStream,
                 {}},
        LastCase{
            "Off", {}, "<AutoPlayOnStart>true</AutoPlayOnStart><OpenLastUrl>false</OpenLastUrl>", true, kStream, {}},
        LastCase{
            "CommandLineFirst", u"http://given/"_s, "<OpenLastUrl>true</OpenLastUrl>", true, u"http://given/"_s, {}}),
    [](const auto& p) { return std::string(p.param.name); });

} // namespace
} // namespace orvo::test
