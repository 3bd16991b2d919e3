// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/hotkeys.h"

#include "platform/hotkeys_portal.h"
#include "platform/hotkeys_x11.h"

#include <QDBusConnection>
#include <QGuiApplication>

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {
namespace {

class NullHotkeys final : public GlobalHotkeys {
public:
    bool registerHotkey(int, Qt::KeyboardModifiers, Qt::Key) override { return false; }
    void unregisterHotkey(int) override {}
};

} // namespace

GlobalHotkeys::GlobalHotkeys(QObject* parent) : QObject(parent) {}

GlobalHotkeys::~GlobalHotkeys() = default;

void GlobalHotkeys::describeHotkey(int, const QString&) {}

std::unique_ptr<GlobalHotkeys> createGlobalHotkeys()
{
#if QT_CONFIG(xcb)
    // Offscreen tests and Wayland sessions may still have Qt's X11 interface, without a connection.
    if (QGuiApplication::platformName() == u"xcb"_s) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
        if (connection != nullptr) {
            const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
            if (screen != nullptr) {
                return std::make_unique<X11Hotkeys>(connection, screen->root);
            }
        }
    }
#endif
    // No Wayland protocol lets a client grab keys; the desktop binds them for us, if it will.
    if (QGuiApplication::platformName().startsWith(u"wayland"_s)) {
        return std::make_unique<PortalHotkeys>(QDBusConnection::sessionBus());
    }
    return std::make_unique<NullHotkeys>();
}

} // namespace orvo::platform
