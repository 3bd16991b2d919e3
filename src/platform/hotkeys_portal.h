// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the platform library: only the factory of hotkeys.cpp makes one (and its tests).
#pragma once

#include "platform/hotkeys.h"

#include <QDBusConnection>
#include <QString>
#include <QVariantMap>

#include <map>

class QDBusObjectPath;

namespace orvo::platform {

// The desktop's own global shortcuts, through the XDG desktop portal
// (org.freedesktop.portal.GlobalShortcuts): where the display server lets no program grab keys
// (Wayland), the desktop binds them for us and tells us when one is pressed. Every call is
// asynchronous; the desktop may ask the user first, may give other keys, or none.
class PortalHotkeys final : public GlobalHotkeys {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(PortalHotkeys)
public:
    explicit PortalHotkeys(const QDBusConnection& bus, QObject* parent = nullptr);
    ~PortalHotkeys() override;

    // True while the portal has not refused: whether the desktop binds the keys is its own
    // decision, told later (or never). The registrations of one turn of the event loop go to the
    // portal together, as the portal binds a session's shortcuts in one request.
    bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) override;
    void unregisterHotkey(int id) override;
    void describeHotkey(int id, const QString& description) override;

    // False once the portal is known to be missing or has refused; the reason was printed.
    bool isAvailable() const { return m_state != State::Unavailable; }

signals:
    // The portal answered a binding: the shortcuts it holds for this session now.
    void bindingAnswered(int shortcutCount);

private Q_SLOTS:
    // Slots by name: Qt DBus connects signals of the bus only to these.
    void onSessionResponse(uint response, const QVariantMap& results);
    void onBindResponse(uint response, const QVariantMap& results);
    void onActivated(const QDBusObjectPath& session, const QString& shortcutId, qulonglong timestamp,
                     const QVariantMap& options);

private:
    enum class State { Idle, CreatingSession, Ready, Binding, Unavailable };
    struct Shortcut {
        QString trigger;
        QString description;
    };

    void scheduleSync();
    void sync();
    void createSession();
    void bind();
    void closeSession();
    // The registered shortcuts as the portal takes them, a(sa{sv}).
    QVariant shortcutList() const;
    // Where the portal will answer the request made with `token` (its documented path).
    QString requestPath(const QString& token) const;
    QString nextToken();
    void watchResponse(const QString& path, const char* slot);
    void unwatchResponse(const QString& path, const char* slot);
    void giveUp(const QString& why);

    QDBusConnection m_bus;
    State m_state = State::Idle;
    bool m_syncScheduled = false;
    bool m_dirty = false;
    bool m_watchingActivated = false;
    int m_tokenCount = 0;
    QString m_sessionHandle;
    QString m_pendingRequest;
    std::map<int, Shortcut> m_shortcuts;
    std::map<int, QString> m_descriptions;
};

// The trigger the portal's shortcut format gives a combination ("ALT+a", "CTRL+SHIFT+F5");
// empty for a key it has no name for.
QString portalTrigger(Qt::KeyboardModifiers modifiers, Qt::Key key);

} // namespace orvo::platform
