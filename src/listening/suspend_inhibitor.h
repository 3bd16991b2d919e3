// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <optional>

namespace orvo::listening {

// The desktop interfaces that keep the computer from suspending on idle, in the order they
// are asked: the XDG portal (sandboxes, and every desktop of our time), then the session
// managers' own for desktops without one.
enum class InhibitService { Portal, GnomeSession, PowerManagement };

// Keeps the computer awake while the player plays: asks the desktop not to suspend on idle
// (suspend only: the screen still blanks and locks as the user set it) and lets go the moment
// playback ends. Calls are asynchronous; an end that comes while the desktop has not answered
// yet lets go as soon as it does. When nothing answers, standard error says so once and
// playback goes on as before.
class SuspendInhibitor final : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SuspendInhibitor)
public:
    SuspendInhibitor(QDBusConnection bus, QString applicationId, QString reason, QObject* parent = nullptr);
    ~SuspendInhibitor() override;

    // The interface that holds the computer awake now; nullopt when none does.
    std::optional<InhibitService> holder() const;

public slots:
    void onPlayingChanged(bool playing);

private slots:
    // The portal's answer on the request it gave: anything but 0 is the desktop's refusal.
    void onPortalResponse(uint response, const QVariantMap& results);

signals:
    // The desktop granted (true) or the program let go of (false) a hold: for tests.
    void holdingChanged(bool holding);
    // No interface answered a request.
    void unanswered();

private:
    struct Hold {
        InhibitService service;
        QString handle; // the portal's request object
        uint cookie = 0;
    };

    void settle();
    void ask(int serviceIndex);
    void release();
    void watchPortalRequest(const QString& handle, bool on);
    QString portalRequestPath(const QString& token) const;

    QDBusConnection m_bus;
    QString m_applicationId;
    QString m_reason;
    bool m_wanted = false;
    bool m_asking = false;
    std::optional<Hold> m_hold;
    // The interface that answered last; asked first next time.
    int m_firstService = 0;
    bool m_toldUnanswered = false;
    int m_token = 0;
    // The portal request being asked for, and whether the desktop refused it before its handle
    // came back.
    QString m_askedHandle;
    bool m_askedRefused = false;
    int m_askedAttempt = 0;
};

} // namespace orvo::listening
