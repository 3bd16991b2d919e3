// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// What another local user, or a leftover of an older version, can do to the program's lock files
// and its hand-over socket, and what the owner's program does about it. Each case sets up a
// data folder, lets a hostile process act (as another local user where the case says so: the
// test makes that user with useradd when it runs as root), and then checks the owner's program.
#include "app/orvoradio2.h"
#include "desktop/single_instance.h"
#include "document/file_lock.h"
#include "document/private_files.h"
#include "favorites/favorites_file.h"
#include "overtime/overtime_file.h"
#include "recording/recording_files.h"
#include "settings/config_file.h"
#include "support/data_folder_in.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

using namespace Qt::Literals::StringLiterals;

namespace orvo {
namespace {

constexpr int kWaitMs = 10000;
const char* const kHostileUser = "orvohostile";

// The hostile process: holds flock() on files, may first write a lock file's content, and
// listens on sockets, printing every byte it is sent. It says "ready" once all is in place and
// lets go when its standard input closes (or it is killed), so no case waits on it unbounded.
const QString kHostileScript = uR"(
import fcntl, os, select, socket, sys
held, servers, clients = [], [], []
for arg in sys.argv[1:]:
    action, _, path = arg.partition('=')
    if action == 'hold':
        fd = os.open(path, os.O_RDONLY)
        fcntl.flock(fd, fcntl.LOCK_EX)
        held.append(fd)
    elif action == 'forge':
        target, _, socket_path = path.partition(',')
        fd = os.open(target, os.O_RDWR | os.O_CREAT, 0o666)
        fcntl.flock(fd, fcntl.LOCK_EX)
        os.write(fd, b'1\n' + socket_path.encode() + b'\n')
        held.append(fd)
    elif action == 'mkdir':
        os.makedirs(path, exist_ok=True)
        os.chmod(path, 0o777)
    elif action == 'link':
        target, _, link_path = path.partition(',')
        os.symlink(target, link_path)
    elif action == 'listen':
        s = socket.socket(socket.AF_UNIX)
        s.bind(path)
        os.chmod(path, 0o777)
        s.listen(8)
        servers.append(s)
print('ready', flush=True)
while True:
    ready = select.select([sys.stdin] + servers + clients, [], [])[0]
    for r in ready:
        if r is sys.stdin:
            if not os.read(0, 1024):
                sys.exit(0)
        elif r in servers:
            clients.append(r.accept()[0])
        else:
            data = r.recv(4096)
            if data:
                print('received', data.decode(errors='replace'), flush=True)
                r.sendall(b'ok\n')
            else:
                clients.remove(r)
)"_s;

std::optional<passwd> hostileUser()
{
    const passwd* entry = ::getpwnam(kHostileUser);
    return entry != nullptr ? std::optional<passwd>(*entry) : std::nullopt;
}

// Made once and kept for later runs: parallel test programs may look for it at the same time,
// so a useradd that loses the race is fine as long as the user exists afterwards.
std::optional<passwd> makeHostileUser()
{
    for (int attempt = 0; attempt < 5 && !hostileUser(); ++attempt) {
        QProcess::execute(u"useradd"_s, {u"--system"_s, u"--no-create-home"_s, u"--shell"_s, u"/usr/sbin/nologin"_s,
                                         QString::fromLatin1(kHostileUser)});
        if (!hostileUser()) {
            QThread::msleep(200);
        }
    }
    return hostileUser();
}

QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

mode_t modeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
}

ino_t inodeOf(const QString& path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

void setMode(const QString& path, mode_t mode)
{
    ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0) << path.toStdString();
}

class HostileFixture;

struct HostileCase {
    const char* label;
    bool otherUser; // the hostile process runs as another local user
    // Prepares the data folder and returns what the hostile process does (empty: none).
    std::function<QStringList(HostileFixture&)> prepare;
    std::function<void(HostileFixture&)> check;
};

void PrintTo(const HostileCase& c, std::ostream* os)
{
    *os << c.label;
}

class HostileFixture : public ::testing::TestWithParam<HostileCase> {
public:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        // Laid out as older versions left it: folders 0755, lock files 0644, so that another
        // user can reach and open them.
        setMode(m_dir.path(), 0755);
        m_data = m_dir.filePath(u"data"_s);
        ASSERT_TRUE(QDir().mkpath(m_data));
        setMode(m_data, 0755);
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    }

    void TearDown() override
    {
        stopHostile();
        qputenv("XDG_RUNTIME_DIR", m_savedRuntime);
        for (const QString& path : m_cleanUp) {
            if (!QFile::remove(path)) {
                QDir().rmdir(path);
            }
        }
    }

    QString data(const QString& name = {}) const { return name.isEmpty() ? m_data : QDir(m_data).filePath(name); }
    QString outside(const QString& name) const { return m_dir.filePath(name); }
    void cleanUpLater(const QString& path) { m_cleanUp.append(path); }
    // A folder that the other user makes, open to all, in a folder like /tmp (anyone may add to
    // it, the sticky bit keeps each entry its owner's).
    QString shared(const QString& name = {})
    {
        const QString pub = m_dir.filePath(u"pub"_s);
        if (!QFileInfo::exists(pub)) {
            EXPECT_TRUE(QDir().mkpath(pub));
            setMode(pub, 01777);
        }
        const QString folder = QDir(pub).filePath(u"shared"_s);
        return name.isEmpty() ? folder : QDir(folder).filePath(name);
    }

    // A lock file as an older version made it: readable by everyone.
    void legacyLockFile(const QString& path, const QByteArray& content = {})
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        setMode(path, 0644);
    }

    bool startHostile(const QStringList& actions, bool asOtherUser)
    {
        // The system's own: a user's shims (pyenv in root's home) are out of the other user's reach.
        QString python = QStandardPaths::findExecutable(u"python3"_s, {u"/usr/bin"_s, u"/bin"_s});
        if (python.isEmpty()) {
            python = QStandardPaths::findExecutable(u"python3"_s);
        }
        if (python.isEmpty()) {
            return false;
        }
        QStringList arguments{u"-c"_s, kHostileScript};
        arguments += actions;
        QString program = python;
        if (asOtherUser) {
            // setpriv runs the script in its own place (no child left behind when it is killed).
            arguments.prepend(python);
            arguments = QStringList{u"--reuid=%1"_s.arg(m_other->pw_uid), u"--regid=%1"_s.arg(m_other->pw_gid),
                                    u"--clear-groups"_s, u"--"_s} +
                        arguments;
            program = u"setpriv"_s;
        }
        m_hostile = std::make_unique<QProcess>();
        m_hostile->start(program, arguments);
        if (!m_hostile->waitForStarted(kWaitMs)) {
            return false;
        }
        while (!m_hostileOutput.contains("ready\n")) {
            if (!m_hostile->waitForReadyRead(kWaitMs)) {
                ADD_FAILURE() << "hostile process: " << m_hostile->readAllStandardError().toStdString();
                return false;
            }
            m_hostileOutput += m_hostile->readAllStandardOutput();
        }
        return true;
    }

    // Ends the hostile process; what it received stays readable.
    void stopHostile()
    {
        if (!m_hostile) {
            return;
        }
        m_hostile->closeWriteChannel();
        if (!m_hostile->waitForFinished(kWaitMs)) {
            m_hostile->kill();
            m_hostile->waitForFinished(kWaitMs);
        }
        m_hostileOutput += m_hostile->readAllStandardOutput();
        m_hostile.reset();
    }

    QByteArray hostileOutput() const { return m_hostileOutput; }

    // A later start of the owner's program, blocking as the real one does, from a thread of its
    // own while this thread's event loop lets the running copy answer.
    std::pair<desktop::SingleInstance::Claim, bool> laterStart(const QString& address)
    {
        std::atomic<int> claim{-1};
        std::atomic<bool> handedOver{false};
        std::unique_ptr<QThread> thread(QThread::create([&] {
            desktop::SingleInstance later(test::dataFolderIn(m_data));
            const desktop::SingleInstance::Claim got = later.claim();
            claim = static_cast<int>(got);
            handedOver = got == desktop::SingleInstance::Claim::Taken && later.handOver(address, kWaitMs);
        }));
        thread->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return thread->isFinished(); }, 3 * kWaitMs));
        thread->wait();
        return {static_cast<desktop::SingleInstance::Claim>(claim.load()), handedOver.load()};
    }

    std::optional<passwd> m_other;

private:
    QTemporaryDir m_dir;
    QString m_data;
    QByteArray m_savedRuntime;
    QStringList m_cleanUp;
    std::unique_ptr<QProcess> m_hostile;
    QByteArray m_hostileOutput;
};

using Claim = desktop::SingleInstance::Claim;
const station::Station kStation{u"Jazz"_s, u"http://127.0.0.1:8000/jazz"_s};
const settings::GeneralStates kStates = {true, false, true, true, true, true, true, false};

// The owner's running copy: it takes the folder and listens; a later start must reach it.
void expectTheOwnersCopyRunsAndIsReached(HostileFixture& f)
{
    desktop::SingleInstance running(test::dataFolderIn(f.data()));
    ASSERT_EQ(running.claim(), Claim::Ours) << running.problem().toStdString();
    EXPECT_TRUE(running.problem().isEmpty()) << running.problem().toStdString();
    EXPECT_EQ(modeOf(f.data(u".orvoradio2.lock"_s)), 0600u);
    EXPECT_EQ(QFileInfo(running.socketPath()).path(), f.data()) << "the socket lives in the data folder";
    ASSERT_TRUE(running.listen());
    QSignalSpy requests(&running, &desktop::SingleInstance::requested);
    const auto [claim, handedOver] = f.laterStart(u"http://127.0.0.1:8000/later"_s);
    EXPECT_EQ(claim, Claim::Taken);
    EXPECT_TRUE(handedOver);
    ASSERT_TRUE(requests.count() == 1 || requests.wait(kWaitMs));
    EXPECT_EQ(requests.takeFirst().at(0).toString(), u"http://127.0.0.1:8000/later"_s);
}

const HostileCase kHostileCases[] = {
    {"AnotherUserHoldingTheLocksOfTheFilesFailsTheSavesWithinTheBound", true,
     [](HostileFixture& f) {
         EXPECT_TRUE(favorites::ReplaceFavorites([](const QString&) {}, {}, f.data(u"Favorites.xml"_s)));
         for (const QString& name : {u"Favorites.xml"_s, u"Playlist.xml"_s, u"Config.xml"_s}) {
             f.legacyLockFile(f.data(name + u".lock"_s));
         }
         return QStringList{u"hold="_s + f.data(u"Favorites.xml.lock"_s), u"hold="_s + f.data(u"Playlist.xml.lock"_s),
                            u"hold="_s + f.data(u"Config.xml.lock"_s)};
     },
     [](HostileFixture& f) {
         const QString favoritesFile = f.data(u"Favorites.xml"_s);
         const QByteArray before = readBytes(favoritesFile);
         const auto ignore = [](const QString&) {};
         // The window's thread waits for the lock: its events go on meanwhile (a timer here,
         // painting and MPRIS in the program), it does not freeze for the wait.
         int ticks = 0;
         QTimer ticking;
         QObject::connect(&ticking, &QTimer::timeout, [&ticks] { ++ticks; });
         ticking.start(50);
         const document::SaveResult appended = favorites::AppendFavorite(ignore, kStation, favoritesFile);
         ticking.stop();
         EXPECT_GE(ticks, document::kLockWaitMs / 50 / 2) << "events handled while the lock was waited for";
         EXPECT_FALSE(appended);
         EXPECT_EQ(appended.error, document::lockBusyText(favoritesFile));
         EXPECT_EQ(readBytes(favoritesFile), before);
         const document::SaveResult listed =
             overtime::ReplaceOverTimeStations({}, {kStation}, f.data(u"Playlist.xml"_s));
         EXPECT_EQ(listed.error, document::lockBusyText(f.data(u"Playlist.xml"_s)));
         EXPECT_FALSE(QFile::exists(f.data(u"Playlist.xml"_s)));
         const document::SaveResult configured = settings::writeGeneral(f.data(u"Config.xml"_s), kStates);
         EXPECT_EQ(configured.error, document::lockBusyText(f.data(u"Config.xml"_s)));
         for (const QString& name : {u"Favorites.xml.lock"_s, u"Playlist.xml.lock"_s, u"Config.xml.lock"_s}) {
             EXPECT_EQ(modeOf(f.data(name)), 0600u) << "tightened: " << name.toStdString();
         }
         // Once the other program lets go, the same save goes through.
         f.stopHostile();
         EXPECT_TRUE(favorites::AppendFavorite(ignore, kStation, favoritesFile));
         EXPECT_EQ(favorites::ReadFavorites(favoritesFile), QList<station::Station>{kStation});
     }},
    {"AnotherUserHoldingTheLockOfACrashedCopyDoesNotStopTheOwner", true,
     [](HostileFixture& f) {
         // As a copy of an older version left it when it crashed.
         f.legacyLockFile(f.data(u".orvoradio2.lock"_s), "4242\nOrvoRadio2\nlocalhost\n");
         return QStringList{u"hold="_s + f.data(u".orvoradio2.lock"_s)};
     },
     [](HostileFixture& f) {
         const ino_t squatted = inodeOf(f.data(u".orvoradio2.lock"_s));
         expectTheOwnersCopyRunsAndIsReached(f);
         EXPECT_NE(inodeOf(f.data(u".orvoradio2.lock"_s)), squatted) << "a new lock file took its place";
     }},
    {"ALockFileThatIsALinkIsNotFollowed", false,
     [](HostileFixture& f) {
         f.legacyLockFile(f.outside(u"target"_s), "precious");
         EXPECT_TRUE(QFile::link(f.outside(u"target"_s), f.data(u"Favorites.xml.lock"_s)));
         EXPECT_TRUE(QFile::link(f.outside(u"target"_s), f.data(u".orvoradio2.lock"_s)));
         return QStringList{};
     },
     [](HostileFixture& f) {
         const QString favoritesFile = f.data(u"Favorites.xml"_s);
         const document::SaveResult appended =
             favorites::AppendFavorite([](const QString&) {}, kStation, favoritesFile);
         EXPECT_EQ(appended.error, document::lockRefusedText(document::FileLock::lockFileName(favoritesFile)));
         EXPECT_FALSE(QFile::exists(favoritesFile));

         desktop::SingleInstance start(test::dataFolderIn(f.data()));
         EXPECT_EQ(start.claim(), Claim::Refused);
         EXPECT_EQ(start.problem(), document::lockRefusedText(f.data(u".orvoradio2.lock"_s)));
         EXPECT_EQ(readBytes(f.outside(u"target"_s)), "precious");
         EXPECT_EQ(modeOf(f.outside(u"target"_s)), 0644u);
     }},
    // Without XDG_RUNTIME_DIR older versions listened in /tmp under a name anyone could work out.
    {"AnotherUsersSocketsInSharedFoldersReceiveNothing", true,
     [](HostileFixture& f) {
         qunsetenv("XDG_RUNTIME_DIR");
         const QByteArray key = QFileInfo(f.data()).canonicalFilePath().toUtf8();
         const QString name =
             u"orvoradio2-"_s +
             QString::fromLatin1(QCryptographicHash::hash(key, QCryptographicHash::Sha256).toHex().left(16));
         const QString runtime = u"/tmp/runtime-"_s + QString::fromLocal8Bit(::getpwuid(::geteuid())->pw_name);
         QStringList actions{u"listen="_s + QDir(u"/tmp"_s).filePath(name)};
         f.cleanUpLater(QDir(u"/tmp"_s).filePath(name));
         if (!QFileInfo::exists(runtime)) {
             actions += {u"mkdir="_s + runtime, u"listen="_s + QDir(runtime).filePath(name)};
             f.cleanUpLater(QDir(runtime).filePath(name));
             f.cleanUpLater(runtime);
         }
         return actions;
     },
     [](HostileFixture& f) {
         expectTheOwnersCopyRunsAndIsReached(f);
         f.stopHostile();
         EXPECT_FALSE(f.hostileOutput().contains("received")) << f.hostileOutput().toStdString();
     }},
    {"ASecondStartWithAnotherRuntimeFolderFindsTheRunningCopy", false,
     [](HostileFixture& f) {
         const QString other = f.outside(u"other-runtime"_s);
         EXPECT_TRUE(QDir().mkpath(other));
         setMode(other, 0700);
         qputenv("XDG_RUNTIME_DIR", QFile::encodeName(other));
         return QStringList{};
     },
     [](HostileFixture& f) { expectTheOwnersCopyRunsAndIsReached(f); }},
    // A data folder open to everyone (--data-dir in a shared folder): a lock file there may be
    // anybody's, and it may name anybody's socket.
    {"ALockFileForgedInAFolderOpenToAllIsNotFollowed", true,
     [](HostileFixture& f) {
         setMode(f.data(), 0777);
         return QStringList{u"listen="_s + f.data(u".orvoradio2.socket"_s),
                            u"forge="_s + f.data(u".orvoradio2.lock"_s) + u',' + f.data(u".orvoradio2.socket"_s)};
     },
     [](HostileFixture& f) {
         desktop::SingleInstance start(test::dataFolderIn(f.data()));
         EXPECT_EQ(start.claim(), Claim::Refused);
         EXPECT_TRUE(start.problem().contains(u"can be written by other users"_s)) << start.problem().toStdString();
         EXPECT_FALSE(start.handOver(u"http://127.0.0.1:8000/secret?token=1"_s, kWaitMs));
         f.stopHostile();
         EXPECT_FALSE(f.hostileOutput().contains("received")) << f.hostileOutput().toStdString();
     }},
    // The running copy could not make its socket: a later start learns so from the lock file.
    {"ARunningCopyThatCannotBeReachedIsSaidSoAtOnce", false,
     [](HostileFixture& f) {
         f.legacyLockFile(f.data(u".orvoradio2.socket"_s), "not a socket");
         return QStringList{};
     },
     [](HostileFixture& f) {
         desktop::SingleInstance running(test::dataFolderIn(f.data()));
         ASSERT_EQ(running.claim(), Claim::Ours);
         EXPECT_FALSE(running.problem().isEmpty());
         EXPECT_FALSE(running.listen());
         const auto [claim, handedOver] = f.laterStart(u"http://127.0.0.1:8000/later"_s);
         EXPECT_EQ(claim, Claim::Refused);
         EXPECT_FALSE(handedOver);
         desktop::SingleInstance later(test::dataFolderIn(f.data()));
         ASSERT_EQ(later.claim(), Claim::Refused);
         EXPECT_TRUE(later.problem().contains(QString::number(::getpid()))) << later.problem().toStdString();
     }},
    // Its socket was removed by hand: the copy still runs, so its lock is not taken over.
    {"ARunningCopyWhoseSocketIsGoneKeepsTheFolder", false, [](HostileFixture&) { return QStringList{}; },
     [](HostileFixture& f) {
         desktop::SingleInstance running(test::dataFolderIn(f.data()));
         ASSERT_EQ(running.claim(), Claim::Ours);
         ASSERT_TRUE(QFile::remove(running.socketPath()));
         const ino_t lock = inodeOf(f.data(u".orvoradio2.lock"_s));
         desktop::SingleInstance later(test::dataFolderIn(f.data()));
         EXPECT_EQ(later.claim(), Claim::Refused);
         EXPECT_TRUE(later.problem().contains(u"does not answer"_s)) << later.problem().toStdString();
         EXPECT_EQ(inodeOf(f.data(u".orvoradio2.lock"_s)), lock);
     }},
    // Bound: nothing written outside the data folder, nothing of the victim's copied anywhere.
    {"ADataFolderAnotherUserCanWriteIsRefusedAndItsLinksAreNeverWrittenThrough", true,
     [](HostileFixture& f) {
         f.legacyLockFile(f.outside(u"bashrc"_s), "precious");
         return QStringList{u"mkdir="_s + f.shared(),
                            u"link="_s + f.outside(u"bashrc"_s) + u',' + f.shared(u"Favorites.xml"_s)};
     },
     [](HostileFixture& f) {
         const QString shared = f.shared();
         const std::optional<QString> refused = app::createDataFolder(shared);
         ASSERT_TRUE(refused.has_value());
         EXPECT_TRUE(refused->contains(shared)) << refused->toStdString();
         EXPECT_TRUE(refused->contains(u"其他用户"_s)) << "in both languages: " << refused->toStdString();
         // Even a writer that is handed a file there never follows the link.
         EXPECT_FALSE(
             favorites::AppendFavorite([](const QString&) {}, kStation, QDir(shared).filePath(u"Favorites.xml"_s)));
         EXPECT_EQ(readBytes(f.outside(u"bashrc"_s)), "precious");
         EXPECT_EQ(modeOf(f.outside(u"bashrc"_s)), 0644u);
         EXPECT_FALSE(QFileInfo::exists(QDir(shared).filePath(u"Favorites.xml.bak"_s)));
     }},
    {"AFileThatIsALinkInTheUsersOwnFolderIsRefusedNotFollowed", false,
     [](HostileFixture& f) {
         setMode(f.data(), 0700);
         f.legacyLockFile(f.outside(u"bashrc"_s), "precious");
         EXPECT_TRUE(QFile::link(f.outside(u"bashrc"_s), f.data(u"Favorites.xml"_s)));
         EXPECT_TRUE(QFile::link(f.outside(u"bashrc"_s), f.data(u"Playlist.xml"_s)));
         EXPECT_TRUE(QFile::link(f.outside(u"bashrc"_s), f.data(u"Config.xml"_s)));
         return QStringList{};
     },
     [](HostileFixture& f) {
         const auto ignore = [](const QString&) {};
         const document::SaveResult favorites =
             favorites::ReplaceFavorites(ignore, {kStation}, f.data(u"Favorites.xml"_s));
         EXPECT_FALSE(favorites);
         EXPECT_TRUE(favorites.error.contains(u"is a link"_s)) << favorites.error.toStdString();
         EXPECT_TRUE(favorites::ReadFavorites(f.data(u"Favorites.xml"_s)).isEmpty()) << "not read through the link";
         EXPECT_FALSE(overtime::ReplaceOverTimeStations({}, {kStation}, f.data(u"Playlist.xml"_s)));
         EXPECT_FALSE(settings::writeGeneral(f.data(u"Config.xml"_s), kStates));
         EXPECT_EQ(readBytes(f.outside(u"bashrc"_s)), "precious");
         EXPECT_TRUE(QFileInfo(f.data(u"Favorites.xml"_s)).isSymLink());
     }},
    // An ill-formed file is copied aside before a save writes over it; the copy is as private
    // as the file should have been, whatever mode the file had.
    {"ABackupCopyIsTheUsersAloneWhateverTheModeOfItsFile", false,
     [](HostileFixture& f) {
         f.legacyLockFile(f.data(u"Favorites.xml"_s), "<OrvoRadio><Station><Title>cut");
         f.legacyLockFile(f.data(u"Playlist.xml"_s), "<OrvoRadio><Playlist1>cut");
         return QStringList{};
     },
     [](HostileFixture& f) {
         EXPECT_TRUE(favorites::AppendFavorite([](const QString&) {}, kStation, f.data(u"Favorites.xml"_s)));
         EXPECT_TRUE(overtime::ReplaceOverTimeStations({}, {kStation}, f.data(u"Playlist.xml"_s)));
         for (const QString& name :
              {u"Favorites.xml"_s, u"Favorites.xml.bak"_s, u"Playlist.xml"_s, u"Playlist.xml.bak"_s}) {
             EXPECT_EQ(modeOf(f.data(name)), 0600u) << name.toStdString();
         }
         EXPECT_EQ(readBytes(f.data(u"Favorites.xml.bak"_s)), "<OrvoRadio><Station><Title>cut");
     }},
    {"ADataFolderThatAnOlderVersionLeftOpenToReadingIsTightened", false,
     [](HostileFixture& f) {
         EXPECT_EQ(modeOf(f.data()), 0755u);
         return QStringList{};
     },
     [](HostileFixture& f) {
         EXPECT_EQ(app::createDataFolder(f.data()), std::nullopt);
         EXPECT_EQ(modeOf(f.data()), 0700u);
     }},
    // Bound: no piece lands in the victim's folder; the recording ends at once, saying why.
    {"ARecordingFolderAnotherUserCanWriteOrReplaceGetsNoPieces", true,
     [](HostileFixture& f) {
         EXPECT_TRUE(QDir().mkpath(f.outside(u"victim"_s)));
         setMode(f.outside(u"victim"_s), 0700);
         return QStringList{u"mkdir="_s + f.shared(),
                            u"link="_s + f.outside(u"victim"_s) + u',' + f.shared(u"incomplete"_s)};
     },
     [](HostileFixture& f) {
         // The shared folder itself, and a folder of the user's own inside it (which the other
         // user may rename away and put another in its place).
         const QString own = f.shared(u"mine"_s);
         ASSERT_TRUE(QDir().mkpath(own));
         setMode(own, 0700);
         for (const QString& folder : {f.shared(), own}) {
             recording::PieceWriter writer(folder, u"Jazz"_s, recording::StreamKind::Mp3);
             const std::optional<recording::WriteFailure> failure = writer.prepare();
             ASSERT_TRUE(failure.has_value()) << folder.toStdString();
             EXPECT_EQ(failure->error, recording::WriteError::FolderNotPrivate) << folder.toStdString();
             writer.beginPiece();
             writer.writePiece(QByteArray(4096, 'x'), false);
             writer.endPiece(false);
             EXPECT_TRUE(writer.files().isEmpty());
         }
         EXPECT_TRUE(
             QDir(f.outside(u"victim"_s)).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
     }},
};

TEST_P(HostileFixture, TheOwnersProgramIsUnaffected)
{
    const HostileCase& c = GetParam();
    if (c.otherUser) {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root to make another local user (useradd) and act as it (setpriv)";
        }
        m_other = makeHostileUser();
        ASSERT_TRUE(m_other.has_value()) << "useradd " << kHostileUser << " failed";
    }
    const QStringList actions = c.prepare(*this);
    if (!actions.isEmpty()) {
        ASSERT_TRUE(startHostile(actions, c.otherUser));
    }
    c.check(*this);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileFixture, ::testing::ValuesIn(kHostileCases),
                         [](const ::testing::TestParamInfo<HostileCase>& tested) {
                             return std::string(tested.param.label);
                         });

} // namespace
} // namespace orvo
