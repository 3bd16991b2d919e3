// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Real players read what Upload writes: cvlc plays the first entry of each written list (M3U,
// PLS, XSPF) from the local test station, mpv the M3U and PLS (it reads no XSPF). And lists fetched from the station
// come in whole, or are refused at their bounds.
#include "e2e/support/test_station.h"
#include "e2e/support/wav_level.h"
#include "playlists/playlist_fetch.h"
#include "playlists/playlist_read.h"
#include "playlists/playlist_write.h"
#include "support/printers.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playlists::test {
namespace {

constexpr int kPlaySeconds = 4;
// The test tone is loud; silence or a player that never started stays below this.
constexpr double kHeardLevel = 0.01;

struct Player {
    const char* name;
    // {list} and {out} are filled in.
    QStringList arguments;
    // mpv (0.35) reads no XSPF at all: a list VLC itself wrote fails there the same way.
    bool readsXspf = true;
};

QList<Player> players()
{
    return {
        {"cvlc",
         {u"--no-dbus"_s, u"--no-video"_s, u"--aout=afile"_s, u"--audiofile-wav"_s, u"--audiofile-file={out}"_s,
          u"--run-time=%1"_s.arg(kPlaySeconds), u"--play-and-exit"_s, u"{list}"_s}},
        {"mpv",
         {u"--no-config"_s, u"--ytdl=no"_s, u"--no-video"_s, u"--ao=pcm"_s, u"--ao-pcm-file={out}"_s,
          u"--length=%1"_s.arg(kPlaySeconds), u"{list}"_s},
         false},
    };
}

class PlaylistPlayersE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_station.start()) << m_station.errorString().toStdString();
    }

    // cvlc will not run as root: there it runs as nobody, who is then given the folder and
    // the list (the list stays the user's alone, its owner the player's user).
    void runAs(QProcess& process, const QString& program, QStringList arguments, const QString& list)
    {
        if (::geteuid() != 0) {
            process.start(program, arguments);
            return;
        }
        const passwd* nobody = ::getpwnam("nobody");
        ASSERT_NE(nobody, nullptr);
        for (const QString& path : {m_dir.path(), list}) {
            ASSERT_EQ(::chown(QFile::encodeName(path).constData(), nobody->pw_uid, nobody->pw_gid), 0);
        }
        arguments.prepend(program);
        arguments.prepend(u"--"_s);
        arguments.prepend(u"nobody"_s);
        arguments.prepend(u"-u"_s);
        process.start(u"runuser"_s, arguments);
    }

    QTemporaryDir m_dir;
    e2e::TestStation m_station{m_dir.path()};
};

TEST_F(PlaylistPlayersE2E, CvlcAndMpvPlayTheFirstEntryOfEveryWrittenList)
{
    for (const Player& player : players()) {
        if (QStandardPaths::findExecutable(QString::fromLatin1(player.name)).isEmpty()) {
            ADD_FAILURE() << player.name << " is not installed (scripts/deps.sh test installs it)";
            continue;
        }
        for (const WriteFormat format : {WriteFormat::M3u, WriteFormat::Pls, WriteFormat::Xspf}) {
            if (format == WriteFormat::Xspf && !player.readsXspf) {
                continue;
            }
            const QString kind = QString::fromLatin1(player.name) + u'-' + extensionOf(format);
            SCOPED_TRACE(kind.toStdString());
            // The first entry is the one that plays; the second would be refused.
            const QList<Station> stations{
                {u"北京音乐广播 & «Test» 🎧"_s, m_station.url(u"/stream.mp3?list="_s + kind),
                 u"9617a958-0601-11e8-ae97-52543be04c81"_s},
                {u"Second"_s, m_station.refusedUrl()},
            };
            const QString list = m_dir.filePath(u"stations-"_s + kind + u'.' + extensionOf(format));
            ASSERT_TRUE(savePlaylistFile(list, stations, format));
            const QString out = m_dir.filePath(kind + u".wav"_s);
            QStringList arguments;
            for (const QString& argument : player.arguments) {
                arguments.append(QString(argument).replace(u"{list}"_s, list).replace(u"{out}"_s, out));
            }
            QProcess process;
            process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            process.setStandardOutputFile(QProcess::nullDevice());
            runAs(process, QString::fromLatin1(player.name), arguments, list);
            ASSERT_TRUE(process.waitForStarted(5000));
            if (!process.waitForFinished((kPlaySeconds + 15) * 1000)) {
                process.kill();
                process.waitForFinished(2000);
            }
            int asked = 0;
            for (const e2e::StationLogEntry& entry : m_station.log()) {
                asked += entry.path == u"/stream.mp3"_s && entry.query == u"list="_s + kind ? 1 : 0;
            }
            EXPECT_GE(asked, 1);
            EXPECT_GT(e2e::wavLevel(out), kHeardLevel);
        }
    }
}

FetchResult fetch(const QString& address, int timeoutMs = kFetchTimeoutMs, qint64 maxBytes = kMaxListBytes)
{
    PlaylistFetch fetching(nullptr, timeoutMs, maxBytes);
    QSignalSpy finished(&fetching, &PlaylistFetch::finished);
    fetching.start(address);
    if (!finished.wait(timeoutMs + 5000)) {
        return {{}, {}, {}, FetchError::Failed, u"no answer from the test"_s};
    }
    return finished.first().first().value<FetchResult>();
}

TEST_F(PlaylistPlayersE2E, AFetchedListComesInWholeOrIsRefusedAtItsBounds)
{
    const FetchResult pls = fetch(m_station.url(u"/list.pls"_s));
    ASSERT_FALSE(pls.error) << pls.detail.toStdString();
    const ReadList read = readPlaylist(pls.bytes, {pls.finalAddress, pls.declaredCharset});
    ASSERT_FALSE(read.stations.isEmpty());
    EXPECT_EQ(read.stations.first().address, m_station.url(u"/stream.mp3"_s));

    // The list names itself: it gives no station, and nothing loops.
    const FetchResult self = fetch(m_station.url(u"/self.m3u"_s));
    ASSERT_FALSE(self.error);
    const ReadList itself = readPlaylist(self.bytes, {self.finalAddress});
    EXPECT_TRUE(itself.stations.isEmpty());
    EXPECT_EQ(itself.withoutAddress, 1);

    struct Refused {
        const char* what;
        QString address;
        FetchError error;
        int timeoutMs = kFetchTimeoutMs;
    };
    const Refused refused[] = {
        {"an address of 100 MB", m_station.url(u"/huge.m3u?mb=100"_s), FetchError::TooLarge},
        {"a list without end", m_station.url(u"/endless.m3u"_s), FetchError::TooLarge},
        {"a server that never answers", m_station.url(u"/silent"_s), FetchError::TimedOut, 1500},
        {"not found", m_station.url(u"/missing"_s), FetchError::Failed},
        {"refused", m_station.refusedUrl(u"/list.m3u"_s), FetchError::Failed},
        {"not the web", u"file:///etc/passwd"_s, FetchError::BadAddress},
        {"an address longer than any", u"http://127.0.0.1/"_s + QString(3000, u'a'), FetchError::BadAddress},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.what);
        const FetchResult result = fetch(r.address, r.timeoutMs);
        ASSERT_TRUE(result.error);
        EXPECT_EQ(*result.error, r.error) << result.detail.toStdString();
        EXPECT_TRUE(result.bytes.isEmpty());
        EXPECT_FALSE(fetchErrorText(result, resources::Language::English).isEmpty());
        EXPECT_FALSE(fetchErrorText(result, resources::Language::Chinese).isEmpty());
    }
}

} // namespace
} // namespace orvo::playlists::test
