// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The recorder against the local test station: real connections, real files, decoded by ffmpeg.
#include "document/document_test_util.h"
#include "e2e/support/test_station.h"
#include "recording/recorder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::recording {
namespace {

using document::test::readBytes;

constexpr int kWaitMs = 30000;
const QString kStation = u"Orvo Test Station"_s;

// Runs the event loop until `condition` holds; false when it still does not after `timeoutMs`.
bool runUntil(const std::function<bool()>& condition, int timeoutMs = kWaitMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(10);
    }
    return true;
}

struct Decoded {
    int exitCode = -1;
    QString errors;
};

// ffmpeg decodes the whole file and says nothing at its error level when every frame is whole.
Decoded decode(const QString& file)
{
    QProcess ffmpeg;
    ffmpeg.start(u"ffmpeg"_s, {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-i"_s, file, u"-f"_s, u"null"_s, u"-"_s});
    ffmpeg.waitForFinished(60000);
    return {ffmpeg.exitCode(), QString::fromUtf8(ffmpeg.readAllStandardError())};
}

// A tag of the file (ID3v2) or of its stream (an Ogg comment header), as ffprobe reads it.
QString probeTag(const QString& file, const QString& tag)
{
    QProcess ffprobe;
    ffprobe.start(u"ffprobe"_s, {u"-v"_s, u"error"_s, u"-show_entries"_s, u"format_tags=%1:stream_tags=%1"_s.arg(tag),
                                 u"-of"_s, u"default=noprint_wrappers=1:nokey=1"_s, file});
    ffprobe.waitForFinished(30000);
    return QString::fromUtf8(ffprobe.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).value(0).trimmed();
}

// The bytes after an ID3v2 tag (its size is in its header).
QByteArray withoutId3(const QByteArray& bytes)
{
    if (!bytes.startsWith("ID3") || bytes.size() < 10) {
        return bytes;
    }
    const auto b = [&](int i) { return static_cast<qsizetype>(static_cast<unsigned char>(bytes[i])); };
    const qsizetype size = (b(6) << 21) | (b(7) << 14) | (b(8) << 7) | b(9);
    return bytes.sliced(std::min(bytes.size(), 10 + size));
}

class RecorderE2E : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        m_dir.setAutoRemove(qEnvironmentVariableIsEmpty("ORVO_KEEP_TEST_FILES"));
        ASSERT_TRUE(QDir().mkpath(songsDir()));
        e2e::TestStation::Options options;
        options.songsDir = songsDir();
        options.lifetimeSeconds = 180;
        m_station = std::make_unique<e2e::TestStation>(m_dir.path(), options);
        ASSERT_TRUE(m_station->start()) << m_station->errorString().toStdString();
        Recorder::Options recorderOptions;
        recorderOptions.reconnectDelayMs = 200;
        m_recorder = std::make_unique<Recorder>(recorderOptions);
        QObject::connect(m_recorder.get(), &Recorder::failed,
                         [this](RecordingProblem problem, const QString&) { m_problems.push_back(problem); });
    }
    void TearDown() override
    {
        m_recorder.reset();
        if (m_station) {
            m_station->stop();
        }
    }

    QString songsDir() const { return m_dir.filePath(u"songs"_s); }
    QString folder() const { return m_dir.filePath(u"Music/OrvoRadio2"_s); }
    QString incomplete() const { return folder() + u"/incomplete"_s; }
    // The station's record of song `number` on the one connection of `path` from the recorder.
    QString songFile(const QString& path, int number, int connection = 0) const
    {
        QList<int> ids;
        for (const e2e::StationLogEntry& entry : m_station->log()) {
            if (entry.event == "request"_L1 && entry.path == path) {
                ids.append(entry.id);
            }
        }
        if (connection >= ids.size()) {
            return {};
        }
        return songsDir() + u"/%1/%2.audio"_s.arg(ids.at(connection)).arg(number);
    }
    static QStringList names(const QString& dir) { return QDir(dir).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

    // Records `query` of `path` until the station has begun song 5, then stops: songs 2, 3 and 4
    // lie between title changes, 1 and 5 are pieces.
    void recordFiveSongs(const QString& path, const QString& query)
    {
        m_recorder->start(m_station->url(path + u'?' + query), folder());
        ASSERT_TRUE(m_recorder->isRecording());
        // Song 5 long enough to be kept (a file players open) when the recording stops; a
        // chained song's own header pages are not audio.
        const qint64 enough = kMinPieceBytes + 1000 + (query.startsWith(u"meta=chain"_s) ? 4000 : 0);
        ASSERT_TRUE(runUntil([&] { return QFileInfo(songFile(path, 5)).size() > enough; }))
            << m_station->logTail(10).toStdString();
        runUntil([] { return false; }, 700); // the recorder reads twice a second
        ASSERT_TRUE(runUntil([&] { return m_recorder->files().size() >= 4; }));
        m_recorder->stop();
        EXPECT_FALSE(m_recorder->isRecording());
        EXPECT_TRUE(m_problems.empty());
    }

    QTemporaryDir m_dir;
    std::unique_ptr<e2e::TestStation> m_station;
    std::unique_ptr<Recorder> m_recorder;
    std::vector<RecordingProblem> m_problems;
};

struct SongStream {
    const char* path;
    const char* query;
    const char* extension;
    bool tags;
    bool headersRepeated; // Ogg with ICY titles: every file starts with the stream's header pages
};

// Names the case in test listings by its address, not by its bytes.
void PrintTo(const SongStream& stream, std::ostream* out)
{
    *out << stream.path << '?' << stream.query;
}

class RecordsEachSong : public RecorderE2E, public ::testing::WithParamInterface<SongStream> {};

// Three title changes: one complete file per song between two of them, named after it,
// holding exactly the audio bytes the station sent for it, decodable from end to end.
TEST_P(RecordsEachSong, OneWholeFilePerSongBetweenTitleChanges)
{
    const SongStream& stream = GetParam();
    const QString path = QString::fromLatin1(stream.path);
    const QString extension = QString::fromLatin1(stream.extension);
    recordFiveSongs(path, QString::fromLatin1(stream.query));

    const auto name = [&](int n) { return kStation + u" - Artist %1 - Song %1"_s.arg(n) + extension; };
    EXPECT_EQ(names(folder()), (QStringList{name(2), name(3), name(4)}));
    EXPECT_EQ(names(incomplete()), (QStringList{name(1), name(5)}));

    const QByteArray headers = stream.headersRepeated
                                   ? readBytes(QFileInfo(songFile(path, 1)).dir().filePath(u"headers.audio"_s))
                                   : QByteArray();
    for (int n = 2; n <= 4; ++n) {
        const QString file = folder() + u'/' + name(n);
        SCOPED_TRACE(file.toStdString());
        const QByteArray bytes = readBytes(file);
        EXPECT_EQ(bytes.startsWith("ID3"), stream.tags);
        const QByteArray sent = readBytes(songFile(path, n));
        ASSERT_FALSE(sent.isEmpty());
        EXPECT_TRUE(withoutId3(bytes) == headers + sent)
            << "file " << bytes.size() << " bytes, station sent " << sent.size() << " + headers " << headers.size();
        const Decoded decoded = decode(file);
        EXPECT_EQ(decoded.exitCode, 0);
        EXPECT_EQ(decoded.errors, QString());
        if (stream.tags || !stream.headersRepeated) {
            // ID3v2 written here, or the chained song's own comment header (the ICY Ogg files
            // keep the station's header pages as they were: their names carry the title).
            EXPECT_EQ(probeTag(file, u"title"_s), u"Song %1"_s.arg(n));
            EXPECT_EQ(probeTag(file, u"artist"_s), u"Artist %1"_s.arg(n));
        }
        if (stream.tags) {
            EXPECT_EQ(probeTag(file, u"album"_s), kStation);
        }
    }
    for (const QString& piece : names(incomplete())) {
        const Decoded decoded = decode(incomplete() + u'/' + piece);
        EXPECT_EQ(decoded.exitCode, 0) << piece.toStdString();
        EXPECT_EQ(decoded.errors, QString()) << piece.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, RecordsEachSong,
                         ::testing::Values(SongStream{"/songs.mp3", "every=1.5", ".mp3", true, false},
                                           SongStream{"/songs.aac", "every=3", ".aac", true, false},
                                           SongStream{"/songs.ogg", "every=4", ".ogg", false, true},
                                           SongStream{"/songs.opus", "every=4", ".opus", false, true},
                                           SongStream{"/songs.ogg", "meta=chain", ".ogg", false, false},
                                           SongStream{"/songs.opus", "meta=chain", ".opus", false, false}),
                         [](const ::testing::TestParamInfo<SongStream>& param) {
                             return QString::fromLatin1(param.param.path + 7).replace(u'.', u'_').toStdString() +
                                    (QByteArrayView(param.param.query).startsWith("meta") ? "_chain" : "_icy");
                         });

// A title naming folders, with control characters and a thousand characters, gives a plain
// file in the recording folder.
TEST_F(RecorderE2E, AHostileTitleGivesASafeFileName)
{
    const QByteArray prefix = "../../a/b \x01\x1B[2J\x7F" + QByteArray(1000, 'x');
    recordFiveSongs(u"/songs.mp3"_s,
                    u"every=1.5&prefix="_s + QString::fromLatin1(QUrl::toPercentEncoding(QString::fromLatin1(prefix))));
    const QStringList files = names(folder());
    ASSERT_EQ(files.size(), 3);
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        EXPECT_LE(file.toUtf8().size(), 200);
        // Slashes gone, the dots harmless inside a name, the escape's bytes gone; the long titles
        // cut to the same name, which is never overwritten.
        EXPECT_TRUE(file.startsWith(kStation + u" - .._.._a_b [2Jxxx"_s));
        EXPECT_TRUE(file.endsWith(u"x.mp3"_s) || file.endsWith(u"x (2).mp3"_s) || file.endsWith(u"x (3).mp3"_s));
        EXPECT_EQ(decode(folder() + u'/' + file).errors, QString());
    }
    // Nothing but the files and the incomplete folder: no folder named by a title.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{u"incomplete"_s});
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath(u"a"_s)));
}

// A right-to-left override in a title would make "Song\u202E3pm.exe.mp3" read as a program's
// name: it reaches neither the file name nor the tag, nor do the other direction marks.
TEST_F(RecorderE2E, DirectionMarksInATitleReachNeitherTheFileNameNorTheTag)
{
    const QString prefix = u"Art\u2066ist - Song\u202E3pm.exe\u200F"_s;
    recordFiveSongs(u"/songs.mp3"_s, u"every=1.5&prefix="_s + QString::fromLatin1(QUrl::toPercentEncoding(prefix)));
    const QStringList files = names(folder());
    ASSERT_EQ(files.size(), 3);
    for (int n = 2; n <= 4; ++n) {
        const QString file = kStation + u" - Artist - Song3pm.exe %1.mp3"_s.arg(n);
        ASSERT_TRUE(files.contains(file)) << files.join(u'|').toStdString();
        EXPECT_EQ(probeTag(folder() + u'/' + file, u"title"_s), u"Song3pm.exe %1"_s.arg(n));
        EXPECT_EQ(probeTag(folder() + u'/' + file, u"artist"_s), u"Artist"_s);
    }
}

// A drop cuts the song under way into incomplete/; the recorder connects again and goes on.
TEST_F(RecorderE2E, GoesOnAcrossADrop)
{
    const QString path = u"/songs.mp3"_s;
    m_recorder->start(m_station->url(path + u"?every=1.5"_s), folder());
    ASSERT_TRUE(runUntil([&] { return QFile::exists(songFile(path, 3)); }));
    ASSERT_TRUE(m_station->dropStreams());
    ASSERT_TRUE(runUntil([&] { return QFile::exists(songFile(path, 3, 1)); })) << "connected again";
    ASSERT_TRUE(runUntil([&] { return !names(folder()).isEmpty() && names(incomplete()).size() >= 3; }));
    EXPECT_TRUE(m_recorder->isRecording());
    m_recorder->stop();
    EXPECT_TRUE(m_problems.empty());
    for (const QString& piece : names(incomplete()) + names(folder())) {
        const QString file =
            QFileInfo::exists(incomplete() + u'/' + piece) ? incomplete() + u'/' + piece : folder() + u'/' + piece;
        EXPECT_EQ(decode(file).errors, QString()) << piece.toStdString();
    }
}

TEST_F(RecorderE2E, AFullDiskEndsTheRecordingWithAReason)
{
    {
        const document::test::FileSizeLimit limit(20000);
        ASSERT_TRUE(limit.active());
        m_recorder->start(m_station->url(u"/songs.mp3?every=100"_s), folder());
        ASSERT_TRUE(runUntil([&] { return !m_recorder->isRecording(); }));
    }
    EXPECT_EQ(m_problems, std::vector<RecordingProblem>{RecordingProblem::DiskFull});
    EXPECT_EQ(names(incomplete()), QStringList()) << "no half file";
    EXPECT_TRUE(runUntil([&] { return m_station->openCount(u"/songs.mp3"_s) == 0; })) << "its connection closed";
}

TEST_F(RecorderE2E, AFolderThatCannotBeWrittenEndsTheRecordingWithAReason)
{
    const QString readOnly = m_dir.filePath(u"Music"_s);
    ASSERT_TRUE(QDir().mkpath(readOnly));
    bool mounted = false;
    if (::geteuid() == 0) {
        // root writes through permissions: a file system mounted read-only stops it.
        mounted = ::mount("tmpfs", QFile::encodeName(readOnly).constData(), "tmpfs", MS_RDONLY, "size=64k") == 0;
        if (!mounted) {
            GTEST_SKIP() << "root without mount: no folder it cannot write";
        }
    } else {
        ASSERT_EQ(::chmod(QFile::encodeName(readOnly).constData(), 0500), 0);
    }
    m_recorder->start(m_station->url(u"/songs.mp3"_s), folder());
    const bool ended = runUntil([&] { return !m_recorder->isRecording(); });
    if (mounted) {
        ::umount(QFile::encodeName(readOnly).constData());
    } else {
        ::chmod(QFile::encodeName(readOnly).constData(), 0700);
    }
    ASSERT_TRUE(ended);
    EXPECT_EQ(m_problems, std::vector<RecordingProblem>{RecordingProblem::FolderUnwritable});
}

TEST_F(RecorderE2E, WhatCannotBeRecordedEndsTheRecordingWithAReason)
{
    const std::pair<QString, RecordingProblem> cases[] = {
        {u"mms://127.0.0.1/live"_s, RecordingProblem::Unrecordable},
        {m_station->url(u"/missing"_s), RecordingProblem::Unreachable},
        {m_station->refusedUrl(), RecordingProblem::Unreachable},
        {m_station->url(u"/self.m3u"_s), RecordingProblem::Unrecordable}, // a playlist naming itself, within bounds
    };
    for (const auto& [address, problem] : cases) {
        SCOPED_TRACE(address.toStdString());
        m_problems.clear();
        m_recorder->start(address, folder());
        ASSERT_TRUE(runUntil([&] { return !m_recorder->isRecording(); }));
        EXPECT_EQ(m_problems, std::vector<RecordingProblem>{problem});
    }
}

// A PLS leads to its first http entry, which is recorded.
TEST_F(RecorderE2E, RecordsTheStationAPlaylistNames)
{
    m_recorder->start(m_station->url(u"/list.pls"_s), folder());
    ASSERT_TRUE(runUntil([&] { return m_station->openCount(u"/stream.mp3"_s) == 1; }));
    EXPECT_TRUE(m_recorder->isRecording());
    QThread::msleep(1500);
    QCoreApplication::processEvents();
    m_recorder->stop();
    ASSERT_EQ(names(incomplete()).size(), 1);
    EXPECT_EQ(names(incomplete()).front(), kStation + u" - Test Tone.mp3"_s);
}

} // namespace
} // namespace orvo::recording
