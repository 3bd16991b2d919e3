// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "document/document_test_util.h"
#include "recording/recording_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace Qt::Literals::StringLiterals;

namespace orvo::recording {
namespace {

// Checks, on a real temporary folder, how a PieceWriter turns pieces of a radio stream into files:
// their names, folders, permissions and ID3 tags, and the failures it reports. The fixture builds
// writers whose clock stands still at kStart, so a name made from the time can be predicted. A
// test that writes calls prepare() first, then sends its pieces in the order begin, title, write,
// end. It then looks at the result from outside, through files(), folder listings and the bytes on
// disk.
const QDateTime kStart(QDate(2026, 12, 16), QTime(21, 5, 9));

// The mask cuts the file type off st_mode and keeps the permission bits. When stat fails the test
// goes on with the zeroed struct, so the mode comes back as 0 and the caller's comparison fails
// too.
mode_t modeOf(const QString& path)
{
    struct stat info {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_mode & 07777;
}

// Hidden files are listed so that a leftover with a leading dot would show up. Folders are not,
// which is why incomplete/ is missing from the lists of its parent. A folder that does not exist
// gives an empty list.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class RecordingFiles : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    // Two levels below the temporary folder, neither of which exists at the start: prepare() has
    // to make both, and the mode checks look at both.
    QString folder() const { return m_dir.filePath(u"music/OrvoRadio2"_s); }
    std::unique_ptr<PieceWriter> writer(StreamKind kind, const QString& station = u"Test FM"_s)
    {
        return std::make_unique<PieceWriter>(folder(), station, kind, [] { return kStart; });
    }
    // Sends one whole piece in the order the writer expects. The false given to writePiece marks
    // the bytes as audio rather than stream headers; `complete` decides between the folder itself
    // and incomplete/.
    static void piece(PieceWriter& out, const QString& title, const QByteArray& audio, bool complete)
    {
        out.beginPiece();
        out.titlePiece(title);
        out.writePiece(audio, false);
        out.endPiece(complete);
    }

    QTemporaryDir m_dir;
};

// A trailing slash is dropped, "~/Radio" and the relative "Radio" both end up below the home
// folder, and a setting of nothing but blanks counts as no setting.
TEST_F(RecordingFiles, TheFolderComesFromTheSettingElseTheMusicFolder)
{
    const QString unconfigured = defaultRecordingFolder();
    EXPECT_EQ(recordingFolder(u"/srv/radio/"_s, unconfigured), u"/srv/radio"_s);
    EXPECT_EQ(recordingFolder(u"~/Radio"_s, unconfigured), QDir::homePath() + u"/Radio"_s);
    EXPECT_EQ(recordingFolder(u"Radio"_s, unconfigured), QDir::homePath() + u"/Radio"_s);
    EXPECT_TRUE(unconfigured.endsWith(u"/OrvoRadio2"_s));
    EXPECT_EQ(recordingFolder(std::nullopt, unconfigured), unconfigured);
    EXPECT_EQ(recordingFolder(u"  "_s, unconfigured), unconfigured);
}

// Songs go to the folder, pieces to incomplete/, nothing is ever overwritten, and every file
// and folder made is the user's alone.
TEST_F(RecordingFiles, NamesEachSongAndNeverOverwrites)
{
    const auto out = writer(StreamKind::OggVorbis);
    // prepare() returns a failure if there is one, so an empty result means the folders are ready.
    ASSERT_FALSE(out->prepare());
    // Exactly the smallest size at which an incomplete piece is kept; one byte less, as further
    // down, leaves no file. A different byte for each piece shows afterwards which one a file
    // holds.
    const auto audio = [](char c) { return QByteArray(kMinPieceBytes, c); };
    // Three pieces with one title: the incomplete one goes to incomplete/ under the plain name, so
    // the two complete ones become "Song.ogg" and "Song (2).ogg". A name taken in one folder does
    // not count in the other.
    piece(*out, u"Artist - Song"_s, audio('1'), false);
    piece(*out, u"Artist - Song"_s, audio('2'), true);
    piece(*out, u"Artist - Song"_s, audio('3'), true);
    // Without a title the name comes from the clock: 21:05:09 on kStart's day gives "2026-12-16
    // 21-05-09".
    piece(*out, QString(), audio('4'), true);
    out->beginPiece(); // nothing but headers: no file
    out->writePiece(audio('h'), true);
    out->endPiece(true);
    piece(*out, u"A moment"_s, audio('5').chopped(1), false); // a piece too short to be a file
    piece(*out, u"Short"_s, "6", true);                       // a song, however short

    // Sorted by character: a space comes before a dot, so "Song (2).ogg" stands ahead of
    // "Song.ogg".
    EXPECT_EQ(entries(folder()),
              (QStringList{u"Test FM - 2026-12-16 21-05-09.ogg"_s, u"Test FM - Artist - Song (2).ogg"_s,
                           u"Test FM - Artist - Song.ogg"_s, u"Test FM - Short.ogg"_s}));
    const QString incomplete = folder() + u"/incomplete"_s;
    EXPECT_EQ(entries(incomplete), QStringList{u"Test FM - Artist - Song.ogg"_s});
    EXPECT_EQ(document::test::readBytes(folder() + u"/Test FM - Artist - Song (2).ogg"_s), audio('3'));
    // Four files in the folder and one in incomplete/. The piece of headers and the one that was
    // too short are not reported.
    EXPECT_EQ(out->files().size(), 5);
    for (const QString& file : out->files()) {
        EXPECT_EQ(modeOf(file), 0600u) << file.toStdString();
    }
    EXPECT_EQ(modeOf(folder()), 0700u);
    EXPECT_EQ(modeOf(incomplete), 0700u);
    EXPECT_EQ(modeOf(m_dir.filePath(u"music"_s)), 0700u);
}

// The tag is written into room left for it at the start of the file; one too large for that
// room is written before a copy of the audio. Either way the audio follows the tag unchanged.
TEST_F(RecordingFiles, Mp3AndAacFilesCarryTheirTagsFirst)
{
    // The title alone takes at least 3000 bytes of the tag.
    const QString longTitle = QString(3000, u'x');
    const struct {
        const char* name;
        QString streamTitle;
        QString title;
        QString artist;
    } cases[] = {
        {"a tag that fits its room", u"The Artist - A Song - Live"_s, u"A Song - Live"_s, u"The Artist"_s},
        {"a tag larger than its room", u"The Artist - "_s + longTitle, longTitle, u"The Artist"_s},
    };
    for (const auto& c : cases) {
        for (const StreamKind kind : {StreamKind::Mp3, StreamKind::Aac}) {
            SCOPED_TRACE(c.name);
            const auto out = writer(kind, u"Radio 三"_s);
            ASSERT_FALSE(out->prepare());
            const QByteArray audio(kMinPieceBytes, 'a');
            piece(*out, c.streamTitle, audio, true);
            ASSERT_EQ(out->files().size(), 1);
            const QString file = out->files().front();
            const QByteArray bytes = document::test::readBytes(file);
            // An ID3v2 header is 10 bytes: the three letters, two version bytes, a flag byte and
            // four size bytes. These two checks stop the test before the loop below could read
            // past the end.
            ASSERT_TRUE(bytes.startsWith("ID3"));
            ASSERT_GE(bytes.size(), 10);
            // The tag says how long it is ("synchsafe", 7 bits a byte): what follows is the audio as it came.
            qsizetype tagSize = 10;
            // The stored size leaves out the header, so the count starts at 10. Size bytes 0, 0,
            // 2, 1 would add 2 << 7 and 1, which makes 267 in total.
            for (int i = 6; i < 10; ++i) {
                tagSize += qsizetype(static_cast<unsigned char>(bytes[i])) << (7 * (9 - i));
            }
            // sliced() must not start past the end of the data. With the limit, a tag that claims
            // too much fails the comparison instead of breaking the test program.
            EXPECT_TRUE(bytes.sliced(std::min(tagSize, bytes.size())) == audio);

            // The false skips reading the audio properties: the audio here is a run of one letter,
            // without MPEG frames.
            TagLib::MPEG::File mp3(QFile::encodeName(file).constData(), false);
            ASSERT_NE(mp3.ID3v2Tag(), nullptr);
            EXPECT_EQ(QString::fromStdString(mp3.ID3v2Tag()->title().to8Bit(true)), c.title);
            EXPECT_EQ(QString::fromStdString(mp3.ID3v2Tag()->artist().to8Bit(true)), c.artist);
            EXPECT_EQ(QString::fromStdString(mp3.ID3v2Tag()->album().to8Bit(true)), u"Radio 三"_s);
            EXPECT_EQ(mp3.ID3v2Tag()->year(), 2026u);
            // TRSN is the ID3v2 frame for the name of an internet radio station. Its presence is
            // checked, not its text.
            EXPECT_FALSE(mp3.ID3v2Tag()->frameListMap()["TRSN"].isEmpty());
            QFile::remove(file);
        }
    }
}

// A full disk ends the recording with a reason, and leaves no half file behind.
TEST_F(RecordingFiles, AFullDiskIsReportedAndLeavesNoHalfFile)
{
    for (const StreamKind kind : {StreamKind::Mp3, StreamKind::OggOpus}) {
        const auto out = writer(kind);
        ASSERT_FALSE(out->prepare());
        {
            // Stands in for the full disk while this block lasts. The first 3000 bytes of audio
            // are below 4096 by themselves, the 33000 of both writes are not, so the failure has
            // to come no later than the second write.
            const document::test::FileSizeLimit limit(4096);
            ASSERT_TRUE(limit.active());
            out->beginPiece();
            out->writePiece(QByteArray(3000, 'a'), false);
            out->writePiece(QByteArray(30000, 'b'), false);
            EXPECT_EQ(out->failure().error, WriteError::DiskFull) << "told while the song goes on";
            out->endPiece(true);
        }
        // Ending the piece as complete must neither clear the failure nor turn what was written
        // into a song.
        EXPECT_EQ(out->failure().error, WriteError::DiskFull);
        EXPECT_TRUE(out->files().isEmpty());
        EXPECT_EQ(entries(folder()), QStringList());
        EXPECT_EQ(entries(folder() + u"/incomplete"_s), QStringList());
    }
}

// The obstacle is the parent folder "music", but the failure has to name the recording folder that
// was asked for.
TEST_F(RecordingFiles, AFolderThatCannotBeWrittenIsReported)
{
    if (::geteuid() == 0) {
        // root writes into read-only folders; a folder below a file can be made by nobody.
        document::test::writeBytes(m_dir.filePath(u"music"_s), "a file");
    } else {
        // Mode 0500 lets the owner list and enter the folder but not create anything in it, so the
        // recording folder below cannot be made.
        ASSERT_TRUE(QDir().mkpath(m_dir.filePath(u"music"_s)));
        ASSERT_EQ(::chmod(QFile::encodeName(m_dir.filePath(u"music"_s)).constData(), 0500), 0);
    }
    const auto out = writer(StreamKind::Mp3);
    const std::optional<WriteFailure> failure = out->prepare();
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->error, WriteError::FolderUnwritable);
    EXPECT_EQ(failure->path, folder());
    ::chmod(QFile::encodeName(m_dir.filePath(u"music"_s)).constData(), 0700);
}

} // namespace
} // namespace orvo::recording
