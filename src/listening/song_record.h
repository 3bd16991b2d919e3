// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

namespace orvo::listening {

// One song heard: when it began, what it was called, the station that played it.
struct SongRecord {
    qint64 id = 0; // the log's own number, 0 before it was kept
    QDateTime heardAt;
    QString title;
    QString station; // the station's name; empty when it was chosen without one
    QString address;
    bool starred = false;
};

} // namespace orvo::listening

Q_DECLARE_METATYPE(orvo::listening::SongRecord)
