// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#endif

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {
namespace {

#if QT_CONFIG(xcb)

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// The extents the window manager announces on the window: left, right, top, bottom.
std::optional<QMargins> announcedExtents(xcb_connection_t* connection, xcb_window_t window)
{
    constexpr const char* kName = "_NET_FRAME_EXTENTS";
    const XcbPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(kName)), kName), nullptr));
    if (!atom || atom->atom == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const XcbPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom->atom, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16) {
        return std::nullopt;
    }
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                    static_cast<int>(value[3]));
}

// Without announced extents: the window's place in the frame window, the root's child that
// holds it. A window that is a child of the root itself has no frame.
QMargins frameFromTree(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_window_t frame = window;
    for (;;) {
        const XcbPtr<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection, xcb_query_tree(connection, frame), nullptr));
        if (!tree) {
            return {};
        }
        if (tree->parent == tree->root || tree->parent == XCB_WINDOW_NONE) {
            break;
        }
        frame = tree->parent;
    }
    if (frame == window) {
        return {};
    }
    const XcbPtr<xcb_translate_coordinates_reply_t> offset(xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, window, frame, 0, 0), nullptr));
    const XcbPtr<xcb_get_geometry_reply_t> outer(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, frame), nullptr));
    const XcbPtr<xcb_get_geometry_reply_t> inner(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, window), nullptr));
    if (!offset || !outer || !inner) {
        return {};
    }
    const int left = offset->dst_x + outer->border_width;
    const int top = offset->dst_y + outer->border_width;
    return QMargins(left, top, outer->width + 2 * outer->border_width - inner->width - left,
                    outer->height + 2 * outer->border_width - inner->height - top);
}

#endif

} // namespace

QMargins windowFrameMargins(const QWindow& window)
{
#if QT_CONFIG(xcb)
    if (QGuiApplication::platformName() == u"xcb"_s && window.handle() != nullptr) {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* connection = x11 != nullptr ? x11->connection() : nullptr;
        if (connection != nullptr) {
            const auto id = static_cast<xcb_window_t>(window.winId());
            return announcedExtents(connection, id).value_or(frameFromTree(connection, id));
        }
    }
#endif
    return window.frameMargins();
}

} // namespace orvo::platform
