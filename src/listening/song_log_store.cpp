// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_log_store.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace orvo::listening {

using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the songs in one SQLite table, over a Qt connection that the methods look up by name
// instead of holding it as an object. open() checks or creates the files, connects, switches to
// WAL and makes the table, and has to succeed before songs can be added or read. add() inserts and
// prunes in one transaction, which leaves at most `keep` unstarred songs. Failures come back as
// text for the caller to show.
constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner;
constexpr QFile::Permissions kOthersRights =
    QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;

// Qt's connection names are global to the process, and adding one twice replaces the first. The
// counter gives each store its own: orvo-song-log-0, then orvo-song-log-1.
QAtomicInt g_connections;

QString errorOf(const QSqlQuery& query)
{
    return query.lastError().text();
}

// The database and the two files SQLite keeps beside it in WAL mode are the user's alone, and
// none is a link (SQLite would follow it).
std::optional<QString> checkFiles(const QString& path)
{
    for (const QString& file : {path, path + u"-wal"_s, path + u"-shm"_s}) {
        const QFileInfo info(file);
        // Asked before exists(), which follows a link: a link whose target is gone would otherwise
        // pass as a file not yet made.
        if (info.isSymLink()) {
            return u"%1 is a link; the song log is not kept there"_s.arg(file);
        }
        // Acts just when group or others hold some right: 0644 is set to 0600, while 0400 stays as
        // it is.
        if (info.exists() && (info.permissions() & kOthersRights) != 0) {
            QFile(file).setPermissions(kOwnerOnly);
        }
    }
    if (!QFileInfo::exists(path)) {
        // Made 0600 here, before SQLite opens it: SQLite gives its -wal and -shm the same mode.
        QFile file(path);
        // NewOnly makes this fail if something has appeared at the path since the check. The file
        // stays empty, which SQLite takes for a new database.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnly)) {
            return u"cannot create %1: %2"_s.arg(path, file.errorString());
        }
    }
    return std::nullopt;
}

} // namespace

SongLogStore::SongLogStore() : m_connection(u"orvo-song-log-%1"_s.arg(g_connections.fetchAndAddRelaxed(1))) {}

SongLogStore::~SongLogStore()
{
    if (QSqlDatabase::contains(m_connection)) {
        {
            // The inner block ends the life of `db` before removeDatabase(), which must not run
            // while a QSqlDatabase of that name is still held.
            QSqlDatabase db = QSqlDatabase::database(m_connection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connection);
    }
}

bool SongLogStore::isOpen() const
{
    // contains() comes first because Qt does not know the name before open(). The `false` keeps
    // database() from opening a closed connection by itself.
    return QSqlDatabase::contains(m_connection) && QSqlDatabase::database(m_connection, false).isOpen();
}

std::optional<QString> SongLogStore::open(const QString& path)
{
    if (!QSqlDatabase::isDriverAvailable(u"QSQLITE"_s)) {
        return u"Qt's SQLite driver is missing (Debian: libqt6sql6-sqlite)"_s;
    }
    if (std::optional<QString> problem = checkFiles(path)) {
        return problem;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, m_connection);
    db.setDatabaseName(path);
    // Another copy of the program (another data folder's) never shares this file; the wait
    // only covers a checkpoint of our own.
    db.setConnectOptions(u"QSQLITE_BUSY_TIMEOUT=2000"_s);
    if (!db.open()) {
        return u"cannot open %1: %2"_s.arg(path, db.lastError().text());
    }
    QSqlQuery query(db);
    // WAL: a write never waits for a reader, and a crash loses at most the last song.
    if (!query.exec(u"PRAGMA journal_mode=WAL"_s) || !query.next() ||
        query.value(0).toString().compare(u"wal"_s, Qt::CaseInsensitive) != 0) {
        return u"cannot keep %1 in WAL mode: %2"_s.arg(path, errorOf(query));
    }
    // Run at each open; IF NOT EXISTS leaves a filled table alone. AUTOINCREMENT never reuses an
    // id, so the order of ids stays the order of insertion after pruning. The index suits queries
    // that pick by star and sort by id, as the prune and all(true) do.
    const QStringList schema{
        u"PRAGMA synchronous=NORMAL"_s,
        u"CREATE TABLE IF NOT EXISTS songs (id INTEGER PRIMARY KEY AUTOINCREMENT, heard_at INTEGER NOT NULL, "
        "title TEXT NOT NULL, station TEXT NOT NULL, address TEXT NOT NULL, starred INTEGER NOT NULL DEFAULT 0)"_s,
        u"CREATE INDEX IF NOT EXISTS songs_by_star ON songs (starred, id)"_s,
    };
    for (const QString& statement : schema) {
        if (!query.exec(statement)) {
            return u"cannot prepare %1: %2"_s.arg(path, errorOf(query));
        }
    }
    return std::nullopt;
}

LogResult<SongRecord> SongLogStore::add(const SongRecord& song, int keep)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen()) {
        return {std::nullopt, u"the song log is not open"_s};
    }
    db.transaction();
    QSqlQuery insert(db);
    // A station chosen without a name comes as a null text, which Qt binds as NULL.
    insert.prepare(u"INSERT INTO songs (heard_at, title, station, address, starred) "
                   "VALUES (?, COALESCE(?, ''), COALESCE(?, ''), COALESCE(?, ''), ?)"_s);
    // Milliseconds since the epoch, free of any time zone; all() turns them back into local time.
    insert.addBindValue(song.heardAt.toMSecsSinceEpoch());
    insert.addBindValue(song.title);
    insert.addBindValue(song.station);
    insert.addBindValue(song.address);
    insert.addBindValue(song.starred ? 1 : 0);
    if (!insert.exec()) {
        db.rollback();
        return {std::nullopt, errorOf(insert)};
    }
    SongRecord kept = song;
    kept.id = insert.lastInsertId().toLongLong();
    QSqlQuery prune(db);
    // The inner query finds the newest unstarred song past the limit. With keep 3 and unstarred
    // ids 9, 8, 7, 5, 2, OFFSET 3 gives 5, so 5 and 2 go. With three or fewer it gives NULL, the
    // comparison is not true, and nothing is deleted.
    prune.prepare(u"DELETE FROM songs WHERE starred = 0 AND id <= "
                  "(SELECT id FROM songs WHERE starred = 0 ORDER BY id DESC LIMIT 1 OFFSET ?)"_s);
    prune.addBindValue(keep);
    if (!prune.exec()) {
        db.rollback();
        return {std::nullopt, errorOf(prune)};
    }
    if (!db.commit()) {
        return {std::nullopt, db.lastError().text()};
    }
    return {kept, {}};
}

std::optional<QString> SongLogStore::setStarred(qint64 id, bool starred)
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    QSqlQuery query(db);
    // An id no longer in the table, such as a pruned one, changes no row and still counts as
    // success.
    query.prepare(u"UPDATE songs SET starred = ? WHERE id = ?"_s);
    query.addBindValue(starred ? 1 : 0);
    query.addBindValue(id);
    if (!query.exec()) {
        return errorOf(query);
    }
    return std::nullopt;
}

LogResult<QList<SongRecord>> SongLogStore::all(bool starredOnly) const
{
    QSqlDatabase db = QSqlDatabase::database(m_connection, false);
    if (!db.isOpen()) {
        return {std::nullopt, u"the song log is not open"_s};
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    // Sorted by id, not by heard_at, so that a system clock set back does not shuffle the songs.
    const QString select = u"SELECT id, heard_at, title, station, address, starred FROM songs "_s +
                           (starredOnly ? u"WHERE starred = 1 "_s : QString()) + u"ORDER BY id DESC"_s;
    if (!query.exec(select)) {
        return {std::nullopt, errorOf(query)};
    }
    QList<SongRecord> songs;
    while (query.next()) {
        // Filled by position: the columns of the SELECT have to keep the order of SongRecord's
        // fields.
        songs.append({query.value(0).toLongLong(), QDateTime::fromMSecsSinceEpoch(query.value(1).toLongLong()),
                      query.value(2).toString(), query.value(3).toString(), query.value(4).toString(),
                      query.value(5).toInt() != 0});
    }
    return {std::move(songs), {}};
}

} // namespace orvo::listening
