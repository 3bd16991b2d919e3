// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/window_frame.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <QWindow>

#if QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <thread>
#endif

using namespace Qt::Literals::StringLiterals;

namespace orvo::platform {
namespace {

#if QT_CONFIG(xcb)

// The xcb reply functions hand back memory from malloc that the caller must release with free, so
// the default deleter of unique_ptr would be wrong for them.
struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template <class T> using XcbPtr = std::unique_ptr<T, FreeDeleter>;

// How long a request for the frame waits for the window manager's answer at most, and how often
// it looks.
constexpr std::chrono::milliseconds kAnswerWait{250};
constexpr std::chrono::milliseconds kAnswerPoll{2};

// Null on every platform but xcb, which callers take as "no X server to ask". The connection
// belongs to Qt: use it, but do not close it.
xcb_connection_t* x11Connection()
{
    if (QGuiApplication::platformName() != u"xcb"_s) {
        return nullptr;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 != nullptr ? x11->connection() : nullptr;
}

// The 1 asks the server only to look the name up, not to create it. A name no client has
// registered gives XCB_ATOM_NONE, and so does a failed request.
xcb_atom_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const XcbPtr<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, static_cast<uint16_t>(std::strlen(name)), name), nullptr));
    return atom ? atom->atom : static_cast<xcb_atom_t>(XCB_ATOM_NONE);
}

// The extents the window manager announces on the window: left, right, top, bottom.
std::optional<QMargins> announcedExtents(xcb_connection_t* connection, xcb_window_t window)
{
    const xcb_atom_t extents = atomNamed(connection, "_NET_FRAME_EXTENTS");
    if (extents == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const XcbPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    // Four 32-bit numbers make 16 bytes. A missing property has format 0 and gives nullopt, which
    // keeps "not announced" apart from an announced frame of zero.
    if (!property || property->format != 32 || xcb_get_property_value_length(property.get()) != 16) {
        return std::nullopt;
    }
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(property.get()));
    // QMargins takes left, top, right, bottom, so the two middle values change places: an
    // announced 1, 2, 30, 4 becomes left 1, top 30, right 2, bottom 4.
    return QMargins(static_cast<int>(value[0]), static_cast<int>(value[2]), static_cast<int>(value[1]),
                    static_cast<int>(value[3]));
}

// Without announced extents: the window's place in the frame window, the root's child that
// holds it. A window that is a child of the root itself has no frame.
QMargins frameFromTree(xcb_connection_t* connection, xcb_window_t window)
{
    xcb_window_t frame = window;
    // Climbs one parent at a time, since a window manager may nest several windows around ours,
    // and stops with `frame` at the root's direct child.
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
    // The offset counts from inside the frame's border, and X widths leave the border out, so it
    // is added here and twice below. A frame of 808 x 634 with border 1, holding a window of 800 x
    // 600 at (4, 30), gives left 5, top 31, right 808 + 2 - 800 - 5 = 5 and bottom 634 + 2 - 600 -
    // 31 = 5.
    const int left = offset->dst_x + outer->border_width;
    const int top = offset->dst_y + outer->border_width;
    return QMargins(left, top, outer->width + 2 * outer->border_width - inner->width - left,
                    outer->height + 2 * outer->border_width - inner->height - top);
}

// Whether the window manager says it answers requests for the frame of a window not yet shown.
bool answersFrameRequests(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t request)
{
    const xcb_atom_t supported = atomNamed(connection, "_NET_SUPPORTED");
    if (supported == XCB_ATOM_NONE) {
        return false;
    }
    const XcbPtr<xcb_get_property_reply_t> property(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, root, supported, XCB_ATOM_ATOM, 0, 1024), nullptr));
    if (!property || property->format != 32) {
        return false;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
    // The length comes in bytes and an atom takes four. An empty list gives count 0, and the
    // search then finds nothing.
    const int count = xcb_get_property_value_length(property.get()) / 4;
    return std::find(atoms, atoms + count, request) != atoms + count;
}

#endif

} // namespace

QMargins windowFrameMargins(const QWindow& window)
{
#if QT_CONFIG(xcb)
    // The handle is tested first because winId() would create the native window, which a mere
    // query must not do.
    if (xcb_connection_t* connection = x11Connection(); connection != nullptr && window.handle() != nullptr) {
        const auto id = static_cast<xcb_window_t>(window.winId());
        return announcedExtents(connection, id).value_or(frameFromTree(connection, id));
    }
#endif
    return window.frameMargins();
}

void setWindowTranslucency(QWidget& window, double opacity)
{
    if (clientPlacesWindows()) {
        window.setWindowOpacity(opacity);
        return;
    }
    // The window's background brush (the theme's picture included), painted with the alpha
    // before the window paints itself; the window itself leaves its background clear.
    class TranslucentBackground final : public QObject {
    public:
        // As a child of the widget, the filter is deleted together with it.
        TranslucentBackground(QWidget& widget, double alpha) : QObject(&widget), m_widget(widget), m_alpha(alpha) {}
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            // A filter runs before the widget's own paint handling. The painter ends with this
            // block, as only one may be active on a widget at a time, and returning false lets the
            // widget draw its contents on top.
            if (watched == &m_widget && event->type() == QEvent::Paint) {
                QPainter painter(&m_widget);
                painter.setOpacity(m_alpha);
                painter.fillRect(m_widget.rect(), m_widget.palette().brush(QPalette::Window));
            }
            return false;
        }

    private:
        QWidget& m_widget;
        double m_alpha;
    };
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.installEventFilter(new TranslucentBackground(window, opacity));
}

bool clientPlacesWindows()
{
    return !QGuiApplication::platformName().startsWith(u"wayland"_s);
}

QMargins requestFrameMargins(QWindow& window)
{
#if QT_CONFIG(xcb)
    xcb_connection_t* connection = x11Connection();
    if (connection == nullptr) {
        return {};
    }
    // Here winId() is meant to create the native window if there is none yet: the request and its
    // answer both need an X window id.
    const auto id = static_cast<xcb_window_t>(window.winId());
    if (const std::optional<QMargins> known = announcedExtents(connection, id)) {
        return *known;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_atom_t request = atomNamed(connection, "_NET_REQUEST_FRAME_EXTENTS");
    // Asking a window manager that does not list the request would cost the whole wait for
    // nothing.
    if (screen == nullptr || request == XCB_ATOM_NONE || !answersFrameRequests(connection, screen->root, request)) {
        return {};
    }
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = request;
    // The event goes to the root window, with the masks under which a window manager listens
    // there; the message's `window` field says whose frame is meant.
    xcb_send_event(connection, 0, screen->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    // The answer is a property the window manager sets on the window: look until it is there.
    const auto deadline = std::chrono::steady_clock::now() + kAnswerWait;
    // This blocks the calling thread, for about kAnswerWait at worst. Each look asks the server
    // directly, so no event loop has to run meanwhile.
    while (std::chrono::steady_clock::now() < deadline) {
        if (const std::optional<QMargins> answer = announcedExtents(connection, id)) {
            return *answer;
        }
        std::this_thread::sleep_for(kAnswerPoll);
    }
#else
    Q_UNUSED(window);
#endif
    return {};
}

} // namespace orvo::platform
