// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// The piece a killed copy left behind, taken over at the next start. The killed copy is a child
// process that writes with the real writer and ends with _exit(), as kill -9 would end it:
// no destructor runs, the temporary file stays.
#include "recording/orphan_pieces.h"
#include "recording/recording_files.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo::recording {
namespace {

const QDateTime kStart(QDate(2026, 12, 16), QTime(21, 5, 9));

QByteArray audio(const char* name)
{
    QFile file(QStringLiteral(ORVO_AUDIO_DIR) + u'/' + QString::fromLatin1(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// What the killed copy had written of its piece.
enum class Left {
    Song,        // a song's worth of audio, its title known
    NoAudio,     // killed just after the piece began
    OlderNoNote, // a song, from a version that kept no note beside its pieces
};

struct OrphanCase {
    const char* label;
    const char* audioFile;
    StreamKind kind;
    Left left;
    QStringList expected; // what incomplete/ then holds (wildcards)
};

void PrintTo(const OrphanCase& c, std::ostream* os)
{
    *os << c.label;
}

class OrphanedPieces : public ::testing::TestWithParam<OrphanCase> {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString folder() const { return m_dir.filePath(u"Music/OrvoRadio2"_s); }
    QString incomplete() const { return folder() + u"/incomplete"_s; }

    // A copy that records and is killed; returns once it is gone.
    void recordAndDie(const QByteArray& bytes, StreamKind kind, Left left)
    {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto* writer = new PieceWriter(folder(), u"Jazz"_s, kind, [] { return kStart; });
            if (writer->prepare()) {
                ::_exit(1);
            }
            writer->beginPiece();
            if (left != Left::NoAudio) {
                writer->titlePiece(u"Artist - Song"_s);
                writer->writePiece(bytes, false); // larger than a block: it reaches the disk
            }
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        if (left == Left::OlderNoNote) {
            for (const QString& name : entries(incomplete())) {
                if (name.endsWith(u".info"_s)) {
                    QFile::remove(incomplete() + u'/' + name);
                }
            }
        }
    }

    QTemporaryDir m_dir;
};

// Bound: no hidden piece outlives the next start; what holds audio is kept where cut pieces go.
TEST_P(OrphanedPieces, BecomeVisiblePiecesAtTheNextStart)
{
    const OrphanCase& c = GetParam();
    recordAndDie(audio(c.audioFile), c.kind, c.left);
    ASSERT_EQ(entries(incomplete()).filter(u".part"_s).size(), 1) << entries(incomplete()).join(u' ').toStdString();

    recoverOrphanedPieces(folder(), QDateTime::currentDateTime().addSecs(1));
    const QStringList left = entries(incomplete());
    ASSERT_EQ(left.size(), c.expected.size()) << left.join(u' ').toStdString();
    for (qsizetype i = 0; i < left.size(); ++i) {
        EXPECT_TRUE(QRegularExpression::fromWildcard(c.expected.at(i)).match(left.at(i)).hasMatch())
            << left.at(i).toStdString();
    }
    if (c.kind == StreamKind::Mp3 && c.left == Left::Song) {
        const QString file = incomplete() + u"/Jazz - Artist - Song.mp3"_s;
        TagLib::MPEG::File mp3(QFile::encodeName(file).constData(), false);
        ASSERT_NE(mp3.ID3v2Tag(), nullptr);
        EXPECT_EQ(QString::fromStdString(mp3.ID3v2Tag()->title().to8Bit(true)), u"Song"_s);
        EXPECT_EQ(QString::fromStdString(mp3.ID3v2Tag()->artist().to8Bit(true)), u"Artist"_s);
        EXPECT_EQ(QFileInfo(file).size(), 2048 + audio(c.audioFile).size()) << "the room holds the tag";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OrphanedPieces,
    ::testing::Values(OrphanCase{"Mp3Song", "tone.mp3", StreamKind::Mp3, Left::Song, {u"Jazz - Artist - Song.mp3"_s}},
                      OrphanCase{"AacSong", "tone.aac", StreamKind::Aac, Left::Song, {u"Jazz - Artist - Song.aac"_s}},
                      OrphanCase{
                          "OggSong", "long.ogg", StreamKind::OggVorbis, Left::Song, {u"Jazz - Artist - Song.ogg"_s}},
                      OrphanCase{"NoAudioIsRemoved", "tone.mp3", StreamKind::Mp3, Left::NoAudio, {}},
                      OrphanCase{"AnOlderVersionsPieceIsNamedByItsTime",
                                 "tone.mp3",
                                 StreamKind::Mp3,
                                 Left::OlderNoNote,
                                 {u"2*-*-* *-*-*.mp3"_s}}),
    [](const ::testing::TestParamInfo<OrphanCase>& tested) { return std::string(tested.param.label); });

// A piece that a running copy writes is held locked: it is never taken over, nor is a piece
// begun after the start (a recording the user began at once).
TEST(OrphanedPiecesOfRunningCopies, AreLeftAlone)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath(u"rec"_s);
    PieceWriter running(folder, u"Jazz"_s, StreamKind::Mp3, [] { return kStart; });
    ASSERT_FALSE(running.prepare());
    running.beginPiece();
    running.writePiece(audio("tone.mp3"), false);
    const QStringList before = entries(folder + u"/incomplete"_s);
    EXPECT_TRUE(recoverOrphanedPieces(folder, QDateTime::currentDateTime().addSecs(1)).isEmpty());
    EXPECT_TRUE(recoverOrphanedPieces(folder, QDateTime::currentDateTime().addSecs(-60)).isEmpty());
    EXPECT_EQ(entries(folder + u"/incomplete"_s), before);
    running.endPiece(false);
    EXPECT_EQ(running.files().size(), 1);
}

} // namespace
} // namespace orvo::recording
