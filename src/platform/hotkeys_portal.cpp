// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/hotkeys_portal.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QKeySequence>
#include <QTimer>

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace {

// One entry of the portal's shortcut lists, a(sa{sv}): the id and its options.
struct PortalShortcutEntry {
    QString id;
    QVariantMap options;
};

QDBusArgument& operator<<(QDBusArgument& argument, const PortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument << entry.id << entry.options;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, PortalShortcutEntry& entry)
{
    argument.beginStructure();
    argument >> entry.id >> entry.options;
    argument.endStructure();
    return argument;
}

} // namespace

Q_DECLARE_METATYPE(PortalShortcutEntry)

namespace orvo::platform {
namespace {

const QString kService = u"org.freedesktop.portal.Desktop"_s;
const QString kPath = u"/org/freedesktop/portal/desktop"_s;
const QString kInterface = u"org.freedesktop.portal.GlobalShortcuts"_s;
const QString kRequestInterface = u"org.freedesktop.portal.Request"_s;
const QString kSessionInterface = u"org.freedesktop.portal.Session"_s;

// The portal's answers: 0 success, 1 the user cancelled, 2 anything else.
constexpr uint kResponseSuccess = 0;

QString sessionHandleOf(const QVariant& value)
{
    // Portals before 1.17 send the handle as a string although the documentation says object path.
    if (value.metaType() == QMetaType::fromType<QDBusObjectPath>()) {
        return value.value<QDBusObjectPath>().path();
    }
    return value.toString();
}

} // namespace

QString portalTrigger(Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    // The portal's trigger notation: upper-case modifier names, then the key's keysym name,
    // joined by '+'.
    QString keyName;
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        keyName = QChar(u'a' + (key - Qt::Key_A));
    } else if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        keyName = QChar(u'0' + (key - Qt::Key_0));
    } else if (key >= Qt::Key_F1 && key <= Qt::Key_F35) {
        keyName = u"F%1"_s.arg(key - Qt::Key_F1 + 1);
    } else {
        return {};
    }
    QStringList parts;
    if (modifiers & Qt::ControlModifier) {
        parts.append(u"CTRL"_s);
    }
    if (modifiers & Qt::AltModifier) {
        parts.append(u"ALT"_s);
    }
    if (modifiers & Qt::ShiftModifier) {
        parts.append(u"SHIFT"_s);
    }
    if (modifiers & Qt::MetaModifier) {
        parts.append(u"LOGO"_s);
    }
    parts.append(keyName);
    return parts.join(u'+');
}

PortalHotkeys::PortalHotkeys(const QDBusConnection& bus, QObject* parent) : GlobalHotkeys(parent), m_bus(bus)
{
    qDBusRegisterMetaType<PortalShortcutEntry>();
    qDBusRegisterMetaType<QList<PortalShortcutEntry>>();
}

PortalHotkeys::~PortalHotkeys()
{
    closeSession();
}

bool PortalHotkeys::registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    if (m_state == State::Unavailable) {
        return false;
    }
    const QString trigger = portalTrigger(modifiers, key);
    if (trigger.isEmpty()) {
        return false;
    }
    const auto described = m_descriptions.find(id);
    m_shortcuts[id] = Shortcut{trigger, described != m_descriptions.end() ? described->second : QString()};
    scheduleSync();
    return true;
}

void PortalHotkeys::unregisterHotkey(int id)
{
    if (m_shortcuts.erase(id) != 0) {
        scheduleSync();
    }
}

void PortalHotkeys::describeHotkey(int id, const QString& description)
{
    m_descriptions[id] = description;
    if (const auto found = m_shortcuts.find(id); found != m_shortcuts.end()) {
        found->second.description = description;
    }
}

void PortalHotkeys::scheduleSync()
{
    m_dirty = true;
    if (!m_syncScheduled) {
        m_syncScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_syncScheduled = false;
            sync();
        });
    }
}

void PortalHotkeys::sync()
{
    switch (m_state) {
    case State::Idle:
        if (!m_shortcuts.empty()) {
            createSession();
        }
        break;
    case State::Ready:
        if (m_shortcuts.empty()) {
            // Closing the session releases every shortcut the desktop bound for it.
            closeSession();
            m_state = State::Idle;
            m_dirty = false;
        } else if (m_dirty) {
            bind();
        }
        break;
    case State::CreatingSession:
    case State::Binding:
        break; // the answer syncs again
    case State::Unavailable:
        break;
    }
}

QString PortalHotkeys::nextToken()
{
    return u"orvoradio2_%1"_s.arg(++m_tokenCount);
}

QString PortalHotkeys::requestPath(const QString& token) const
{
    // The portal's documented request path: the caller's unique name without its ':' and with
    // '.' as '_', then the token. Watched before the call, so no answer can come unheard.
    QString sender = m_bus.baseService();
    sender.remove(0, 1).replace(u'.', u'_');
    return kPath + u"/request/"_s + sender + u'/' + token;
}

void PortalHotkeys::watchResponse(const QString& path, const char* slot)
{
    m_bus.connect(kService, path, kRequestInterface, u"Response"_s, this, slot);
}

void PortalHotkeys::unwatchResponse(const QString& path, const char* slot)
{
    m_bus.disconnect(kService, path, kRequestInterface, u"Response"_s, this, slot);
}

void PortalHotkeys::createSession()
{
    if (!m_bus.isConnected()) {
        giveUp(u"no session bus"_s);
        return;
    }
    m_state = State::CreatingSession;
    const QString token = nextToken();
    m_pendingRequest = requestPath(token);
    watchResponse(m_pendingRequest, SLOT(onSessionResponse(uint, QVariantMap)));
    if (!m_watchingActivated) {
        // Once for the object's life: every session of ours is told apart by its handle.
        m_watchingActivated = m_bus.connect(kService, kPath, kInterface, u"Activated"_s, this,
                                            SLOT(onActivated(QDBusObjectPath, QString, qulonglong, QVariantMap)));
    }

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"CreateSession"_s);
    // The shortcuts go with the session too: Plasma 5.27's portal (Debian 12) binds only those
    // given here, from an earlier draft of the interface; BindShortcuts then opens its settings.
    // Other portals ignore the option.
    call << QVariantMap{{u"handle_token"_s, token},
                        {u"session_handle_token"_s, u"orvoradio2_session"_s},
                        {u"shortcuts"_s, shortcutList()}};
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            // No portal on the bus, or one whose desktop has no global shortcuts.
            unwatchResponse(m_pendingRequest, SLOT(onSessionResponse(uint, QVariantMap)));
            giveUp(reply.error().message());
        } else if (reply.value().path() != m_pendingRequest) {
            // An older portal that makes up its own request path.
            unwatchResponse(m_pendingRequest, SLOT(onSessionResponse(uint, QVariantMap)));
            m_pendingRequest = reply.value().path();
            watchResponse(m_pendingRequest, SLOT(onSessionResponse(uint, QVariantMap)));
        }
    });
}

void PortalHotkeys::onSessionResponse(uint response, const QVariantMap& results)
{
    unwatchResponse(m_pendingRequest, SLOT(onSessionResponse(uint, QVariantMap)));
    if (m_state != State::CreatingSession) {
        return;
    }
    m_sessionHandle = sessionHandleOf(results.value(u"session_handle"_s));
    if (response != kResponseSuccess || m_sessionHandle.isEmpty()) {
        giveUp(u"the desktop refused a shortcuts session (answer %1)"_s.arg(response));
        return;
    }
    m_state = State::Ready;
    // A portal that bound the shortcuts with the session (Plasma 5.27) says so in its answer;
    // asking again would only open its shortcut settings at every start.
    const auto bound = qdbus_cast<QList<PortalShortcutEntry>>(results.value(u"shortcuts"_s));
    const bool allBound = std::all_of(m_shortcuts.begin(), m_shortcuts.end(), [&bound](const auto& entry) {
        return std::any_of(bound.begin(), bound.end(), [&entry](const PortalShortcutEntry& given) {
            return given.id == QString::number(entry.first);
        });
    });
    if (!m_shortcuts.empty() && allBound) {
        m_dirty = false;
        emit bindingAnswered(static_cast<int>(bound.size()));
    }
    sync();
}

QVariant PortalHotkeys::shortcutList() const
{
    QList<PortalShortcutEntry> shortcuts;
    for (const auto& [id, shortcut] : m_shortcuts) {
        const QVariantMap options{
            {u"preferred_trigger"_s, shortcut.trigger},
            {u"description"_s, shortcut.description.isEmpty() ? shortcut.trigger : shortcut.description}};
        shortcuts.append(PortalShortcutEntry{QString::number(id), options});
    }
    return QVariant::fromValue(shortcuts);
}

void PortalHotkeys::bind()
{
    m_state = State::Binding;
    m_dirty = false;
    const QString token = nextToken();
    m_pendingRequest = requestPath(token);
    watchResponse(m_pendingRequest, SLOT(onBindResponse(uint, QVariantMap)));

    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface, u"BindShortcuts"_s);
    // No parent window: the program may be hidden in the tray, and the desktop asks on its own.
    call << QVariant::fromValue(QDBusObjectPath(m_sessionHandle)) << shortcutList() << QString()
         << QVariantMap{{u"handle_token"_s, token}};
    auto* watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* finished) {
        finished->deleteLater();
        const QDBusPendingReply<QDBusObjectPath> reply = *finished;
        if (reply.isError()) {
            unwatchResponse(m_pendingRequest, SLOT(onBindResponse(uint, QVariantMap)));
            giveUp(reply.error().message());
        } else if (reply.value().path() != m_pendingRequest) {
            unwatchResponse(m_pendingRequest, SLOT(onBindResponse(uint, QVariantMap)));
            m_pendingRequest = reply.value().path();
            watchResponse(m_pendingRequest, SLOT(onBindResponse(uint, QVariantMap)));
        }
    });
}

void PortalHotkeys::onBindResponse(uint response, const QVariantMap& results)
{
    unwatchResponse(m_pendingRequest, SLOT(onBindResponse(uint, QVariantMap)));
    if (m_state != State::Binding) {
        return;
    }
    m_state = State::Ready;
    if (response != kResponseSuccess) {
        // The user said no; the session stays, a later change may ask again.
        emit bindingAnswered(0);
    } else {
        const auto bound = qdbus_cast<QList<PortalShortcutEntry>>(results.value(u"shortcuts"_s));
        emit bindingAnswered(static_cast<int>(bound.size()));
    }
    sync();
}

void PortalHotkeys::onActivated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong,
                                const QVariantMap&)
{
    if (session.path() != m_sessionHandle || m_sessionHandle.isEmpty()) {
        return; // another session of ours, or one already closed
    }
    bool isNumber = false;
    const int id = shortcutId.toInt(&isNumber);
    if (isNumber && m_shortcuts.count(id) != 0) {
        emit activated(id);
    }
}

void PortalHotkeys::closeSession()
{
    if (m_sessionHandle.isEmpty()) {
        return;
    }
    // Sent without waiting for an answer: nothing here depends on it, and at exit nobody waits.
    m_bus.send(QDBusMessage::createMethodCall(kService, m_sessionHandle, kSessionInterface, u"Close"_s));
    m_sessionHandle.clear();
}

void PortalHotkeys::giveUp(const QString& why)
{
    if (m_state == State::Unavailable) {
        return;
    }
    m_state = State::Unavailable;
    m_sessionHandle.clear();
    qWarning("orvoradio2: no global hotkeys: the desktop portal offers no global shortcuts (%s)", qUtf8Printable(why));
}

} // namespace orvo::platform
