// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/desktop_notifications.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

namespace orvo::listening {

using namespace Qt::Literals::StringLiterals;

namespace {

// Shows song notices through the desktop's notification service over D-Bus, one call at a time. A
// notice goes out at once when no call is pending; otherwise it waits in m_next. The answer brings
// the id that the next notice names as the one to replace, and then sends the waiting notice.
const QString kService = u"org.freedesktop.Notifications"_s;
const QString kPath = u"/org/freedesktop/Notifications"_s;
const QString kInterface = u"org.freedesktop.Notifications"_s;
// The server's default time on screen.
constexpr int kDefaultTimeout = -1;

} // namespace

// Applied to the body only; the summary is sent as it is. "R&B" becomes "R&amp;B".
QString bodyText(const QString& text)
{
    return text.toHtmlEscaped();
}

DesktopNotifications::DesktopNotifications(QDBusConnection bus, QString applicationName, QString desktopEntry,
                                           QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_applicationName(std::move(applicationName)),
      m_desktopEntry(std::move(desktopEntry))
{
}

void DesktopNotifications::show(const SongNotice& notice)
{
    if (m_calling) {
        // Only the newest notice waits: of three songs during one slow call, the middle one is
        // never shown.
        m_next = notice;
        return;
    }
    send(notice);
}

void DesktopNotifications::send(const SongNotice& notice)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"Notify"_s);
    // A song is not urgent and not worth keeping once the next one plays: transient where the
    // server keeps a list, low urgency.
    const QVariantMap hints{{u"desktop-entry"_s, m_desktopEntry},
                            {u"category"_s, u"x-orvoradio2.song"_s},
                            {u"urgency"_s, QVariant::fromValue<uchar>(0)},
                            {u"transient"_s, true}};
    // The order and types of the arguments are fixed by the Notify method. An id of 0, as before
    // the first answer, asks for a new notice.
    call << m_applicationName << m_lastId << notice.icon << notice.summary << bodyText(notice.body) << QStringList()
         << hints << kDefaultTimeout;
    m_calling = true;
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        // Cleared on failure too, or one failed call would leave every later notice waiting.
        m_calling = false;
        const QDBusPendingReply<uint> reply = *finished;
        if (reply.isError()) {
            if (!m_toldMissing) {
                m_toldMissing = true;
                qWarning("orvoradio2: no desktop notification server answers (%s); song changes are not announced",
                         qUtf8Printable(reply.error().name()));
            }
        } else {
            // A failed call keeps the former id, so the next notice still tries to replace the
            // last one shown.
            m_lastId = reply.value();
        }
        emit answered(!reply.isError());
        if (m_next) {
            // Copied before the reset, which destroys the stored notice.
            const SongNotice next = *m_next;
            m_next.reset();
            send(next);
        }
    });
}

} // namespace orvo::listening
