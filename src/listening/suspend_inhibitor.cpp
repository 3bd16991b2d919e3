// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "listening/suspend_inhibitor.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>

#include <array>

namespace orvo::listening {

using namespace Qt::Literals::StringLiterals;

namespace {

// org.freedesktop.portal.Inhibit: 4 is "suspend"; 8 (idle) would keep the screen saver off too.
constexpr uint kPortalSuspend = 4;
// org.gnome.SessionManager.Inhibit: 4 is "suspending the session or computer".
constexpr uint kGnomeSuspend = 4;

// ask() walks this order, starting at m_firstService. onPortalResponse() relies on the portal
// being at index 0, so a change of order here needs one there too.
constexpr std::array kServices{InhibitService::Portal, InhibitService::GnomeSession, InhibitService::PowerManagement};

const QString kPortalService = u"org.freedesktop.portal.Desktop"_s;
const QString kRequestInterface = u"org.freedesktop.portal.Request"_s;
constexpr uint kResponseSuccess = 0;

const char* nameOf(InhibitService service)
{
    switch (service) {
    case InhibitService::Portal:
        return "org.freedesktop.portal.Inhibit";
    case InhibitService::GnomeSession:
        return "org.gnome.SessionManager";
    case InhibitService::PowerManagement:
        return "org.freedesktop.PowerManagement";
    }
    return "";
}

} // namespace

SuspendInhibitor::SuspendInhibitor(QDBusConnection bus, QString applicationId, QString reason, QObject* parent)
    : QObject(parent), m_bus(std::move(bus)), m_applicationId(std::move(applicationId)), m_reason(std::move(reason))
{
}

SuspendInhibitor::~SuspendInhibitor()
{
    // The bus ends every hold of a connection that closes; this lets go at once all the same.
    m_wanted = false;
    release();
}

std::optional<InhibitService> SuspendInhibitor::holder() const
{
    return m_hold ? std::optional(m_hold->service) : std::nullopt;
}

void SuspendInhibitor::onPlayingChanged(bool playing)
{
    m_wanted = playing;
    settle();
}

// Brings the hold into line with m_wanted, after playback changes and after a grant. While a
// request is out it does nothing, so a second one does not start beside it. If playback stops in
// that time, only m_wanted changes; the grant then stores the hold and calls settle() again, which
// releases it.
void SuspendInhibitor::settle()
{
    if (m_asking) {
        return; // the answer settles it
    }
    if (m_wanted && !m_hold) {
        ask(0);
    } else if (!m_wanted && m_hold) {
        release();
    }
}

// Asks one service and returns; the reply's handler goes on with attempt + 1 when that service
// fails, until each has had its turn.
void SuspendInhibitor::ask(int attempt)
{
    if (attempt >= static_cast<int>(kServices.size())) {
        // The warning is given once per object, the signal each time a round ends without a hold.
        // m_hold stays empty, so the next start of playback begins a new round.
        if (!m_toldUnanswered) {
            m_toldUnanswered = true;
            qWarning("orvoradio2: the desktop does not answer a request to stay awake (%s, %s, %s); "
                     "the computer may suspend while the radio plays",
                     nameOf(InhibitService::Portal), nameOf(InhibitService::GnomeSession),
                     nameOf(InhibitService::PowerManagement));
        }
        emit unanswered();
        return;
    }
    // With m_firstService at 1, attempts 0, 1 and 2 give the indexes 1, 2 and 0: GnomeSession,
    // PowerManagement, then Portal.
    const int index = (m_firstService + attempt) % static_cast<int>(kServices.size());
    const InhibitService service = kServices.at(static_cast<size_t>(index));
    QDBusMessage call;
    switch (service) {
    case InhibitService::Portal: {
        call = QDBusMessage::createMethodCall(kPortalService, u"/org/freedesktop/portal/desktop"_s,
                                              u"org.freedesktop.portal.Inhibit"_s, u"Inhibit"_s);
        // A new number for each request gives each its own path, so a late signal for an earlier
        // request is not taken for this one's.
        const QString token = u"orvoradio2_%1"_s.arg(++m_token);
        // Watched before asking: the desktop may refuse before its handle comes back.
        m_askedHandle = portalRequestPath(token);
        m_askedRefused = false;
        m_askedAttempt = attempt;
        watchPortalRequest(m_askedHandle, true);
        // No window to name: the program may be hidden in the tray.
        call << QString() << kPortalSuspend << QVariantMap{{u"reason"_s, m_reason}, {u"handle_token"_s, token}};
        break;
    }
    case InhibitService::GnomeSession:
        call = QDBusMessage::createMethodCall(u"org.gnome.SessionManager"_s, u"/org/gnome/SessionManager"_s,
                                              u"org.gnome.SessionManager"_s, u"Inhibit"_s);
        // The arguments must have the D-Bus types the method declares: a plain 0 would go out as a
        // signed int and not match. This 0 is the window's id, none here.
        call << m_applicationId << uint{0} << m_reason << kGnomeSuspend;
        break;
    case InhibitService::PowerManagement:
        call = QDBusMessage::createMethodCall(u"org.freedesktop.PowerManagement"_s,
                                              u"/org/freedesktop/PowerManagement/Inhibit"_s,
                                              u"org.freedesktop.PowerManagement.Inhibit"_s, u"Inhibit"_s);
        call << m_applicationId << m_reason;
        break;
    }
    m_asking = true;
    // The watcher is a child of this object and the handler is bound to it, so no reply is handled
    // after destruction.
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, attempt, index, service](QDBusPendingCallWatcher* finished) {
                finished->deleteLater();
                m_asking = false;
                const QDBusMessage reply = finished->reply();
                // The flag is cleared only when the portal is asked and may be left over from an
                // earlier attempt, so it counts for the portal's reply alone.
                const bool refused = service == InhibitService::Portal && m_askedRefused;
                // An error reply, which is also what a missing service or a timeout gives, moves
                // on to the next service, as does a reply without a handle or cookie.
                if (refused || reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
                    if (service == InhibitService::Portal) {
                        watchPortalRequest(m_askedHandle, false);
                        m_askedHandle.clear();
                    }
                    // When playback ended during the wait, the round stops here: nothing was
                    // granted, so there is nothing to release.
                    if (m_wanted) {
                        ask(attempt + 1);
                    }
                    return;
                }
                Hold hold{service, {}, 0};
                const QVariant answer = reply.arguments().constFirst();
                if (service == InhibitService::Portal) {
                    hold.handle = qvariant_cast<QDBusObjectPath>(answer).path();
                    if (hold.handle != m_askedHandle) {
                        // An older portal names its own request: watch that one instead.
                        watchPortalRequest(m_askedHandle, false);
                        watchPortalRequest(hold.handle, true);
                    }
                    m_askedHandle.clear();
                } else {
                    hold.cookie = answer.toUInt();
                }
                m_hold = hold;
                m_firstService = index;
                emit holdingChanged(true);
                settle(); // playback may have ended meanwhile
            });
}

QString SuspendInhibitor::portalRequestPath(const QString& token) const
{
    // As the portal documents it: the sender's unique name without its colon, dots as
    // underscores, then the token.
    QString sender = m_bus.baseService();
    // A unique name of :1.42 becomes 1_42, so with the token orvoradio2_3 the path ends in
    // 1_42/orvoradio2_3.
    sender.remove(0, 1).replace(u'.', u'_');
    return u"/org/freedesktop/portal/desktop/request/"_s + sender + u'/' + token;
}

void SuspendInhibitor::watchPortalRequest(const QString& handle, bool on)
{
    if (handle.isEmpty()) {
        return;
    }
    if (on) {
        // SLOT() is matched as text at run time: a change to the name or parameters of
        // onPortalResponse() must be made here and in the disconnect below, or the signal no
        // longer arrives though the code still compiles.
        m_bus.connect(kPortalService, handle, kRequestInterface, u"Response"_s, this,
                      SLOT(onPortalResponse(uint, QVariantMap)));
    } else {
        m_bus.disconnect(kPortalService, handle, kRequestInterface, u"Response"_s, this,
                         SLOT(onPortalResponse(uint, QVariantMap)));
    }
}

void SuspendInhibitor::onPortalResponse(uint response, const QVariantMap&)
{
    if (response == kResponseSuccess) {
        return;
    }
    // While the portal's call is still out there is no hold to drop, and asking the next service
    // now would leave two requests open. The refusal is only noted for the reply's handler.
    if (m_asking && !m_askedHandle.isEmpty()) {
        m_askedRefused = true; // the handle's answer settles it
        return;
    }
    if (m_hold && m_hold->service == InhibitService::Portal) {
        // The desktop took the request and then refused it: the session manager is asked.
        watchPortalRequest(m_hold->handle, false);
        m_hold.reset();
        emit holdingChanged(false);
        if (m_wanted) {
            // Attempt 1 counted from index 0 is GnomeSession, so the portal that has just refused
            // is left out of this round.
            m_firstService = 0;
            ask(1);
        }
    }
}

void SuspendInhibitor::release()
{
    if (!m_hold) {
        return;
    }
    // The hold is copied and cleared first, so holder() already gives nullopt when
    // holdingChanged(false) reaches its receivers.
    const Hold hold = *m_hold;
    m_hold.reset();
    QDBusMessage call;
    switch (hold.service) {
    case InhibitService::Portal:
        // The signal is dropped before the request is closed, so nothing more is heard from a
        // request already given up.
        watchPortalRequest(hold.handle, false);
        call = QDBusMessage::createMethodCall(kPortalService, hold.handle, kRequestInterface, u"Close"_s);
        break;
    case InhibitService::GnomeSession:
        call = QDBusMessage::createMethodCall(u"org.gnome.SessionManager"_s, u"/org/gnome/SessionManager"_s,
                                              u"org.gnome.SessionManager"_s, u"Uninhibit"_s);
        // The cookie from the Inhibit reply is what tells the service which hold to end.
        call << hold.cookie;
        break;
    case InhibitService::PowerManagement:
        call = QDBusMessage::createMethodCall(u"org.freedesktop.PowerManagement"_s,
                                              u"/org/freedesktop/PowerManagement/Inhibit"_s,
                                              u"org.freedesktop.PowerManagement.Inhibit"_s, u"UnInhibit"_s);
        call << hold.cookie;
        break;
    }
    // Nothing to wait for: a hold the desktop no longer knows is gone all the same.
    call.setAutoStartService(false);
    // With auto-start off, the bus does not launch a service merely to hand back a hold. send()
    // queues the message without waiting for a reply, so the destructor can use this path too.
    m_bus.send(call);
    emit holdingChanged(false);
}

} // namespace orvo::listening
