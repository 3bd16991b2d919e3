// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/hotkeys_x11.h"

#include <QCoreApplication>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace orvo::platform {
namespace {

constexpr xcb_keysym_t kNumLockKeysym = 0xff7f;
// The modifiers a combination may hold; other state bits (locks, mouse buttons) are ignored
// when a key press is matched.
constexpr std::uint16_t kComboModifiers = XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); } // xcb hands out malloc'd replies
};
template <class T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

xcb_keysym_t keysymFor(Qt::Key key)
{
    if (key >= Qt::Key_A && key <= Qt::Key_Z) {
        return static_cast<xcb_keysym_t>('a' + (key - Qt::Key_A)); // X names letters by their lower case
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        return static_cast<xcb_keysym_t>('0' + (key - Qt::Key_0));
    }
    if (key >= Qt::Key_F1 && key <= Qt::Key_F24) {
        return static_cast<xcb_keysym_t>(0xffbe + (key - Qt::Key_F1));
    }
    if (key == Qt::Key_Space) {
        return 0x20;
    }
    return 0;
}

std::uint16_t xModifiers(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t mask = 0;
    if (modifiers.testFlag(Qt::ShiftModifier)) {
        mask |= XCB_MOD_MASK_SHIFT;
    }
    if (modifiers.testFlag(Qt::ControlModifier)) {
        mask |= XCB_MOD_MASK_CONTROL;
    }
    if (modifiers.testFlag(Qt::AltModifier)) {
        mask |= XCB_MOD_MASK_1;
    }
    if (modifiers.testFlag(Qt::MetaModifier)) {
        mask |= XCB_MOD_MASK_4;
    }
    return mask;
}

std::vector<std::uint8_t> keycodesFor(xcb_key_symbols_t* symbols, xcb_keysym_t keysym)
{
    std::vector<std::uint8_t> codes;
    const XcbPtr<xcb_keycode_t> found(xcb_key_symbols_get_keycode(symbols, keysym));
    for (const xcb_keycode_t* code = found.get(); code != nullptr && *code != XCB_NO_SYMBOL; ++code) {
        codes.push_back(*code);
    }
    return codes;
}

} // namespace

X11Hotkeys::X11Hotkeys(xcb_connection_t* connection, std::uint32_t rootWindow, QObject* parent)
    : GlobalHotkeys(parent), m_connection(connection), m_root(rootWindow), m_symbols(xcb_key_symbols_alloc(connection))
{
    // NumLock sits on whichever of Mod1..Mod5 the keyboard map gives it.
    const std::vector<std::uint8_t> numLockCodes = keycodesFor(m_symbols, kNumLockKeysym);
    const XcbPtr<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr));
    if (mapping) {
        const xcb_keycode_t* codes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        for (int modifier = 0; modifier < 8; ++modifier) {
            for (int i = 0; i < perModifier; ++i) {
                const xcb_keycode_t code = codes[modifier * perModifier + i];
                if (code != 0 && std::find(numLockCodes.begin(), numLockCodes.end(), code) != numLockCodes.end()) {
                    m_numLockMask = static_cast<std::uint16_t>(1u << modifier);
                }
            }
        }
    }
    QCoreApplication::instance()->installNativeEventFilter(this);
}

X11Hotkeys::~X11Hotkeys()
{
    // The connection belongs to Qt and is gone once the application object is.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->removeNativeEventFilter(this);
        for (const auto& [id, grab] : m_grabs) {
            ungrab(grab);
        }
        xcb_flush(m_connection);
    }
    xcb_key_symbols_free(m_symbols);
}

std::vector<std::uint16_t> X11Hotkeys::lockVariants(std::uint16_t modifiers) const
{
    std::vector<std::uint16_t> variants{modifiers, static_cast<std::uint16_t>(modifiers | XCB_MOD_MASK_LOCK)};
    if (m_numLockMask != 0) {
        variants.push_back(static_cast<std::uint16_t>(modifiers | m_numLockMask));
        variants.push_back(static_cast<std::uint16_t>(modifiers | m_numLockMask | XCB_MOD_MASK_LOCK));
    }
    return variants;
}

void X11Hotkeys::ungrab(const Grab& grab)
{
    for (const std::uint8_t code : grab.keycodes) {
        for (const std::uint16_t variant : lockVariants(grab.modifiers)) {
            xcb_ungrab_key(m_connection, code, m_root, variant);
        }
    }
}

bool X11Hotkeys::registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key)
{
    unregisterHotkey(id);
    const xcb_keysym_t keysym = keysymFor(key);
    if (keysym == 0) {
        return false;
    }
    const std::vector<std::uint8_t> codes = keycodesFor(m_symbols, keysym);
    if (codes.empty()) {
        return false;
    }
    const std::uint16_t mask = xModifiers(modifiers);
    // X lets one client grab a combination twice; two of our ids must not share one.
    for (const auto& [otherId, other] : m_grabs) {
        const bool sharesKey = std::any_of(codes.begin(), codes.end(), [&other](std::uint8_t code) {
            return std::find(other.keycodes.begin(), other.keycodes.end(), code) != other.keycodes.end();
        });
        if (sharesKey && other.modifiers == mask) {
            return false;
        }
    }

    struct Request {
        std::uint8_t code;
        std::uint16_t modifiers;
        xcb_void_cookie_t cookie;
    };
    std::vector<Request> requests;
    for (const std::uint8_t code : codes) {
        for (const std::uint16_t variant : lockVariants(mask)) {
            // Not owner events: presses always arrive on the root window, also when one of our
            // own windows has the focus.
            requests.push_back({code, variant,
                                xcb_grab_key_checked(m_connection, 0, m_root, variant, code, XCB_GRAB_MODE_ASYNC,
                                                     XCB_GRAB_MODE_ASYNC)});
        }
    }
    // Another client holding any variant answers BadAccess; the combination is then not ours
    // at all, so the variants that were granted are given back.
    bool refused = false;
    std::vector<const Request*> granted;
    for (const Request& request : requests) {
        const XcbPtr<xcb_generic_error_t> error(xcb_request_check(m_connection, request.cookie));
        if (error) {
            refused = true;
        } else {
            granted.push_back(&request);
        }
    }
    if (refused) {
        for (const Request* request : granted) {
            xcb_ungrab_key(m_connection, request->code, m_root, request->modifiers);
        }
        xcb_flush(m_connection);
        return false;
    }
    m_grabs[id] = Grab{codes, mask};
    return true;
}

void X11Hotkeys::unregisterHotkey(int id)
{
    const auto found = m_grabs.find(id);
    if (found == m_grabs.end()) {
        return;
    }
    ungrab(found->second);
    m_grabs.erase(found);
    xcb_flush(m_connection);
}

bool X11Hotkeys::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    // Press and release share one layout.
    const auto* key = static_cast<const xcb_key_press_event_t*>(message);
    const std::uint16_t modifiers = key->state & kComboModifiers;
    for (const auto& [id, grab] : m_grabs) {
        if (grab.modifiers == modifiers &&
            std::find(grab.keycodes.begin(), grab.keycodes.end(), key->detail) != grab.keycodes.end()) {
            if (type == XCB_KEY_PRESS) {
                // Delivered from the event loop, like any posted message: a handler may open
                // a message box, which must not run its loop inside Qt's event dispatch.
                QMetaObject::invokeMethod(
                    this, [this, hotkey = id] { emit activated(hotkey); }, Qt::QueuedConnection);
            }
            return true;
        }
    }
    return false;
}

} // namespace orvo::platform
