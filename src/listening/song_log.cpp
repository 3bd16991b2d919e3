// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/song_log.h"

#include "listening/song_csv.h"
#include "listening/song_log_store.h"

namespace orvo::listening {

SongLog::SongLog(QString path, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_worker(new QObject), m_store(nullptr)
{
    qRegisterMetaType<SongRecord>();
    qRegisterMetaType<SongList>();
    m_thread.setObjectName(QStringLiteral("song log"));
    m_worker->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread.start(QThread::LowPriority);
}

SongLogStore& SongLog::store()
{
    if (m_store != nullptr) {
        return *m_store;
    }
    // Made on the log's thread: an SQL connection is used by the thread that opened it.
    auto* store = new SongLogStore;
    connect(m_worker, &QObject::destroyed, m_worker, [store] { delete store; });
    m_store = store;
    if (std::optional<QString> problem = store->open(m_path)) {
        // Told from the owner's thread, at its next turn of the event loop.
        QMetaObject::invokeMethod(
            this, [this, problem = *problem] { emit failed(problem); }, Qt::QueuedConnection);
    }
    return *m_store;
}

SongLog::~SongLog()
{
    // Queued work runs in order: once this empty call has run, every song handed over is kept.
    QMetaObject::invokeMethod(
        m_worker, [] {}, Qt::BlockingQueuedConnection);
    m_thread.quit();
    m_thread.wait();
}

void SongLog::add(const SongRecord& song)
{
    QMetaObject::invokeMethod(m_worker, [this, song] {
        if (!store().isOpen()) {
            return;
        }
        LogResult<SongRecord> kept = m_store->add(song);
        if (kept.value) {
            emit added(*kept.value);
        } else {
            emit failed(kept.error);
        }
    });
}

void SongLog::setStarred(qint64 id, bool starred)
{
    QMetaObject::invokeMethod(m_worker, [this, id, starred] {
        if (!store().isOpen()) {
            return;
        }
        if (std::optional<QString> problem = m_store->setStarred(id, starred)) {
            emit failed(*problem);
        }
    });
}

void SongLog::requestAll()
{
    QMetaObject::invokeMethod(m_worker, [this] {
        LogResult<QList<SongRecord>> songs = store().all();
        SongList list;
        list.reset(songs.value.value_or(QList<SongRecord>()));
        emit loaded(list);
    });
}

void SongLog::exportCsv(const QString& file, bool starredOnly)
{
    QMetaObject::invokeMethod(m_worker, [this, file, starredOnly] {
        LogResult<QList<SongRecord>> songs = store().all(starredOnly);
        if (!songs.value) {
            emit exported(file, songs.error);
            return;
        }
        const document::SaveResult written = writeFileAtomically(file, songsCsv(*songs.value));
        emit exported(file, written.error);
    });
}

} // namespace orvo::listening
