// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
// Internal to the platform library: only the factory of hotkeys.cpp makes one.
#pragma once

#include "platform/hotkeys.h"

#include <QAbstractNativeEventFilter>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <cstdint>
#include <map>
#include <vector>

namespace orvo::platform {

// Grabs the keys on the root window of the X server that Qt's xcb platform talks to, and
// picks the key presses out of Qt's event stream before Qt looks at them.
class X11Hotkeys final : public GlobalHotkeys, public QAbstractNativeEventFilter {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(X11Hotkeys)
public:
    X11Hotkeys(xcb_connection_t* connection, std::uint32_t rootWindow, QObject* parent = nullptr);
    ~X11Hotkeys() override;

    bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) override;
    void unregisterHotkey(int id) override;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

private:
    struct Grab {
        std::vector<std::uint8_t> keycodes;
        std::uint16_t modifiers;
    };

    // The combination with every state of CapsLock and NumLock, which X counts as modifiers.
    std::vector<std::uint16_t> lockVariants(std::uint16_t modifiers) const;
    void ungrab(const Grab& grab);

    xcb_connection_t* m_connection;
    std::uint32_t m_root;
    xcb_key_symbols_t* m_symbols;
    std::uint16_t m_numLockMask = 0;
    std::map<int, Grab> m_grabs;
};

} // namespace orvo::platform
