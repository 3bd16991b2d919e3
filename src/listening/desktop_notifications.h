// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "listening/song_notifier.h"

#include <QDBusConnection>
#include <QObject>

#include <optional>

namespace orvo::listening {

// The desktop's notification server (org.freedesktop.Notifications on the session bus). Each
// notice replaces the one shown before (replaces_id), so they never pile up. Calls are
// asynchronous: a server that is slow or missing never holds up the window. A server that does
// not answer is named once on standard error; later notices are still offered, since a server
// may start later in the session.
class DesktopNotifications final : public QObject, public NoticeSink {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(DesktopNotifications)
public:
    DesktopNotifications(QDBusConnection bus, QString applicationName, QString desktopEntry, QObject* parent = nullptr);

    void show(const SongNotice& notice) override;

    // The server's id of the notice shown last; 0 before the first answer.
    uint lastId() const { return m_lastId; }

signals:
    // A call was answered (shown, or failed): for tests that wait for the server.
    void answered(bool shown);

private:
    void send(const SongNotice& notice);

    QDBusConnection m_bus;
    QString m_applicationName;
    QString m_desktopEntry;
    uint m_lastId = 0;
    bool m_calling = false;
    bool m_toldMissing = false;
    // A notice that came while the last call was unanswered: sent once it is, so that it can
    // name the id to replace.
    std::optional<SongNotice> m_next;
};

// `text` for a notification body: the servers that understand markup would take a title's "<b>"
// or "&amp;" as theirs, so the three markup characters are written as entities.
QString bodyText(const QString& text);

} // namespace orvo::listening
