// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listening/song_list.h"
#include "listening/song_record.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QThread>

namespace orvo::listening {

class SongLogStore;

// The song log as the window thread sees it: every call only hands the work to the log's own
// thread and returns at once; results come back as signals. Nothing here waits on the disk.
class SongLog final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SongLog)
public:
    // Opens (or makes) the database at `path` on the log's thread, once a first song or a
    // reader asks for it: a station that never names its songs costs no database.
    explicit SongLog(QString path, QObject* parent = nullptr);
    // Finishes what was handed over, then closes the database.
    ~SongLog() override;

    void add(const SongRecord& song);
    void setStarred(qint64 id, bool starred);
    // Every song, newest first, ready to be searched: answered by loaded(). Made on the log's
    // thread, so that the window thread only takes it.
    void requestAll();
    // Writes the log (or its starred songs) as CSV to `file`: answered by exported().
    void exportCsv(const QString& file, bool starredOnly);

signals:
    void added(const orvo::listening::SongRecord& song);
    void loaded(const orvo::listening::SongList& songs);
    void exported(const QString& file, const QString& error); // error empty: written
    // The database could not be opened or written; the program goes on without the log.
    void failed(const QString& error);

private:
    // On the log's thread only: the store, opened at its first use.
    SongLogStore& store();

    const QString m_path;
    QThread m_thread;
    QObject* m_worker;     // lives on m_thread, deleted there
    SongLogStore* m_store; // owned by m_worker's thread, null until first used
};

} // namespace orvo::listening
