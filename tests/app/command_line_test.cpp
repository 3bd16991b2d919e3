// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The command line is read before there is an application object or a display.
#include "app/orvoradio2.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::app {
namespace {

AppOptions parse(const QStringList& arguments, const QString& workingFolder = QDir::tempPath())
{
    CommandLine commandLine;
    return commandLine.parse(QStringList{u"orvoradio2"_s} + arguments, workingFolder);
}

TEST(CommandLine, HelpAndVersionAreRequestsNotErrors)
{
    for (const QString& option : {u"--help"_s, u"-h"_s}) {
        const AppOptions options = parse({option});
        EXPECT_TRUE(options.showHelp) << option.toStdString();
        EXPECT_TRUE(options.error.isEmpty()) << option.toStdString();
    }
    for (const QString& option : {u"--version"_s, u"-v"_s}) {
        const AppOptions options = parse({option});
        EXPECT_TRUE(options.showVersion) << option.toStdString();
        EXPECT_TRUE(options.error.isEmpty()) << option.toStdString();
    }
    CommandLine commandLine;
    commandLine.parse({u"orvoradio2"_s}, QDir::tempPath());
    const QString help = commandLine.helpText();
    for (const char* word :
         {"--data-dir", "--audio-output", "--startup-stream", "--directory-server", "--version", "address"}) {
        EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
    }
}

TEST(CommandLine, MistakesSayWhatIsWrong)
{
    struct Case {
        QStringList arguments;
        const char* named; // a word the message must hold
    };
    for (const Case& c : {Case{{u"--bogus"_s}, "bogus"}, Case{{u"--audio-output=speaker"_s}, "speaker"},
                          Case{{u"--data-dir"_s}, "data-dir"}, Case{{u"http://a/1"_s, u"http://a/2"_s}, "one"},
                          Case{{u"--directory-server=file:///etc"_s}, "file:///etc"},
                          Case{{u"--directory-server=javascript:x"_s}, "javascript:x"},
                          Case{{u"http://127.0.0.1/"_s + QString(8 * 1024, u'x')}, "longer than 8192 bytes"},
                          Case{{u"--startup-stream=http://127.0.0.1/"_s + QString(8 * 1024, u'x')}, "8192"}}) {
        const AppOptions options = parse(c.arguments);
        EXPECT_TRUE(options.error.contains(QLatin1String(c.named))) << options.error.toStdString();
        EXPECT_FALSE(options.showHelp);
    }
}

TEST(CommandLine, OptionsAndTheAddress)
{
    const AppOptions options =
        parse({u"--data-dir=/tmp/orvo-data"_s, u"--audio-output=null"_s, u"--startup-stream=http://127.0.0.1:1/s"_s,
               u"--directory-server=http://127.0.0.1:8080"_s, u"http://127.0.0.1:8000/x.mp3"_s});
    EXPECT_TRUE(options.error.isEmpty()) << options.error.toStdString();
    EXPECT_EQ(options.dataDir, u"/tmp/orvo-data"_s);
    EXPECT_EQ(dataFolderOf(options), u"/tmp/orvo-data"_s);
    EXPECT_EQ(options.audioOutput, u"null"_s);
    EXPECT_EQ(options.startupStream, u"http://127.0.0.1:1/s"_s);
    EXPECT_EQ(options.url, u"http://127.0.0.1:8000/x.mp3"_s);
    EXPECT_EQ(options.directoryServer, u"http://127.0.0.1:8080"_s);
    // The bound is 8 KB of UTF-8, the address's own bytes.
    const QString longest = u"http://127.0.0.1/"_s + QString(8 * 1024 - 17, u'x');
    EXPECT_EQ(parse({longest}).url, longest);
    EXPECT_FALSE(parse({u"http://127.0.0.1/"_s + QString(2731, u'电')}).error.isEmpty());
}

// A file manager or a shell names a playlist by its path; the player needs an address that
// does not depend on the folder it runs in (the program moves into its data folder).
TEST(CommandLine, LocalFilesBecomeFileAddresses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const QString& name : {u"list.pls"_s, u"My List.m3u"_s, u"电台.xspf"_s}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const QString root = dir.path();
    struct Case {
        QString argument;
        QString address;
    };
    const QList<Case> cases{
        {u"list.pls"_s, u"file://"_s + root + u"/list.pls"_s},
        {u"./list.pls"_s, u"file://"_s + root + u"/list.pls"_s},
        {u"My List.m3u"_s, u"file://"_s + root + u"/My%20List.m3u"_s},
        {u"电台.xspf"_s, u"file://"_s + root + u"/%E7%94%B5%E5%8F%B0.xspf"_s},
        {root + u"/list.pls"_s, u"file://"_s + root + u"/list.pls"_s},
        // A missing absolute file is still a file: the player says it cannot open it.
        {u"/nonexistent/list.pls"_s, u"file:///nonexistent/list.pls"_s},
        // Addresses stay as they are.
        {u"http://127.0.0.1:8000/list.pls"_s, u"http://127.0.0.1:8000/list.pls"_s},
        {u"file:///tmp/a.pls"_s, u"file:///tmp/a.pls"_s},
        {u"mms://127.0.0.1/live"_s, u"mms://127.0.0.1/live"_s},
        {u"missing.pls"_s, u"missing.pls"_s},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(addressFromArgument(c.argument, root), c.address) << c.argument.toStdString();
    }
    EXPECT_EQ(parse({u"list.pls"_s}, root).url, u"file://"_s + root + u"/list.pls"_s);
}

} // namespace
} // namespace orvo::app
