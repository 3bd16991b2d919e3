// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "playback/last_station.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvo::playback {

namespace {

// A state file is a few hundred bytes; anything much larger is not ours.
constexpr qint64 kMaxFileBytes = 64 * 1024;
constexpr int kMaxVolume = 100;

const QString kAddressKey = u"address"_s;
const QString kNameKey = u"name"_s;
const QString kUuidKey = u"stationUuid"_s;
const QString kVolumeKey = u"volume"_s;

} // namespace

LastStation readLastStation(const QString& path)
{
    const QFileInfo info(path);
    // QFileInfo::isFile() follows links, so a link needs a test of its own; a missing file fails
    // isFile().
    if (info.isSymLink() || !info.isFile() || info.size() > kMaxFileBytes) {
        return {};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    // Broken JSON gives a null document, whose object() is empty: the strings then come out empty
    // and the volume stays unset.
    const QJsonObject object = QJsonDocument::fromJson(file.read(kMaxFileBytes)).object();
    LastStation last;
    last.station = {object.value(kAddressKey).toString(), object.value(kNameKey).toString(),
                    object.value(kUuidKey).toString()};
    if (const QJsonValue volume = object.value(kVolumeKey); volume.isDouble()) {
        // A stored 140 reads as 100, and -5 as 0.
        last.volume = std::clamp(volume.toInt(), 0, kMaxVolume);
    }
    return last;
}

bool writeLastStation(const QString& path, const LastStation& last)
{
    const QFileInfo info(path);
    // QSaveFile would follow a link and replace its target, so a link is turned down here, a
    // dangling one included.
    if (info.isSymLink() || (info.exists() && !info.isFile())) {
        return false;
    }
    if (!info.exists()) {
        // Made the user's alone before anything is in it: the save keeps the mode it finds.
        QFile made(path);
        // NewOnly fails when the file has appeared since the check above, so a file made by
        // someone else in between is not taken over.
        if (!made.open(QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
            return false;
        }
    }
    QJsonObject object;
    object.insert(kAddressKey, last.station.address);
    object.insert(kNameKey, last.station.name);
    object.insert(kUuidKey, last.station.stationUuid);
    if (last.volume) {
        object.insert(kVolumeKey, *last.volume);
    }
    const QByteArray bytes = QJsonDocument(object).toJson();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return false;
    }
    // After a short write commit() is not reached, and QSaveFile drops its temporary file: the old
    // state stays whole.
    return file.write(bytes) == bytes.size() && file.commit();
}

// Reads from m_path because `path` has been moved from by then; m_path must stay declared before
// m_last.
LastStationFile::LastStationFile(QString path, int delayMs, QObject* parent)
    : QObject(parent), m_path(std::move(path)), m_last(readLastStation(m_path))
{
    // With one thread the saves run in the order they were queued, so an older state cannot
    // overwrite a newer one.
    m_saver.setMaxThreadCount(1);
    m_delay.setSingleShot(true);
    m_delay.setInterval(delayMs);
    connect(&m_delay, &QTimer::timeout, this, &LastStationFile::save);
}

LastStationFile::~LastStationFile()
{
    flush();
}

void LastStationFile::setStation(const ChosenStation& station)
{
    if (station.address.isEmpty() ||
        (station.address == m_last.station.address && station.name == m_last.station.name &&
         station.stationUuid == m_last.station.stationUuid)) {
        return;
    }
    m_last.station = station;
    // Starting a running timer begins the wait again: with 1500 ms, changes at 0, 500 and 1000 ms
    // give one save at 2500 ms.
    m_delay.start();
}

void LastStationFile::setVolume(int volume)
{
    // An unset volume equals no number, so the first one given is saved even when it is 0.
    if (m_last.volume == volume) {
        return;
    }
    m_last.volume = volume;
    m_delay.start();
}

void LastStationFile::flush()
{
    if (m_delay.isActive()) {
        m_delay.stop();
        save();
    }
    // Waits even when the timer was idle: a save queued earlier may still be writing.
    m_saver.waitForDone();
}

void LastStationFile::save()
{
    // The task takes copies, so the saver's thread does not touch members that may change
    // meanwhile.
    m_saver.start([path = m_path, last = m_last] {
        if (!writeLastStation(path, last)) {
            qWarning("Could not save %s", qUtf8Printable(path));
        }
    });
}

} // namespace orvo::playback
