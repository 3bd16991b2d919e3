// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "e2e/support/x_desktop.h"

#include <QProcess>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

using namespace Qt::Literals::StringLiterals;

namespace orvo::e2e {
namespace {

// Answers questions about an X display by asking the server again on each call, over an xcb
// connection of its own; only the connection and the root window are kept. windowsOf walks the
// tree from the root and sorts a process's windows into kinds, and viewableWindow, mainWindow and
// describeWindows build on its result. The property readers share one helper for 32-bit items. Key
// grabs turn a keysym into a keycode first and act on the root window. xdotool stands apart: it
// runs an external program and touches none of this state.
constexpr int kXdotoolTimeoutMs = 15000;
// Counted in 32-bit units, as the property request wants it: 1024 words are 4096 bytes, so a
// longer list or title is cut there.
constexpr std::uint32_t kMaxPropertyWords = 1024;
constexpr int kBadWindowDepth = 64; // deeper than any real tree: a loop guard

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); } // xcb hands out malloc'd replies
};
template <class T> using Reply = std::unique_ptr<T, FreeDeleter>;

} // namespace

// xcb_connect hands out an object even when connecting fails, and that one has to be given back
// here too, so there is no error check.
void XDesktop::Disconnect::operator()(xcb_connection_t* connection) const
{
    xcb_disconnect(connection);
}

// A failed connection shows in xcb_connection_has_error, not as a null pointer; m_root then stays
// 0. The root is that of the first screen, as the iterator is never advanced.
XDesktop::XDesktop(const QString& display) : m_connection(xcb_connect(display.toLatin1().constData(), nullptr))
{
    if (xcb_connection_has_error(m_connection.get()) == 0) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection.get())).data->root;
    }
}

XDesktop::~XDesktop() = default;

// No root window has the id 0, so 0 means that the constructor found no server. A connection lost
// later does not change the answer.
bool XDesktop::isConnected() const
{
    return m_root != 0;
}

std::uint32_t XDesktop::atom(const char* name) const
{
    xcb_connection_t* c = m_connection.get();
    // The 0 (only_if_exists) makes the server create an unknown atom, so XCB_ATOM_NONE comes back
    // only when the request itself fails.
    const Reply<xcb_intern_atom_reply_t> reply(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : std::uint32_t{XCB_ATOM_NONE};
}

QString XDesktop::atomName(std::uint32_t value) const
{
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_atom_name_reply_t> reply(xcb_get_atom_name_reply(c, xcb_get_atom_name(c, value), nullptr));
    if (!reply) {
        return {};
    }
    // The name in the reply has no terminating zero, so its length must go along.
    return QString::fromLatin1(xcb_get_atom_name_name(reply.get()), xcb_get_atom_name_name_length(reply.get()));
}

namespace {

// The 32-bit items of a property (atoms, cardinals, windows); empty when absent.
QList<std::uint32_t> words(xcb_connection_t* c, XWindow window, std::uint32_t property, std::uint32_t type)
{
    QList<std::uint32_t> result;
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(c, xcb_get_property(c, 0, window, property, type, 0, kMaxPropertyWords), nullptr));
    // An absent property comes with format 0. One of another type than asked for comes with its
    // real format but no value, which gives a count of 0 below.
    if (!reply || reply->format != 32) {
        return result;
    }
    const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    // The length is in bytes: three atoms are 12 bytes, and 12 / 4 = 3 items.
    const int count = xcb_get_property_value_length(reply.get()) / 4;
    for (int i = 0; i < count; ++i) {
        result.append(data[i]);
    }
    return result;
}

} // namespace

// XCB_WINDOW_NONE both for the root, which has no parent, and for a window that is gone; either
// ends the climb in isInside.
XWindow XDesktop::parentOf(XWindow window) const
{
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, window), nullptr));
    return tree ? tree->parent : XWindow{XCB_WINDOW_NONE};
}

// Climbs from parent to parent, one round trip a step. The comparison comes after the step, so a
// window does not count as inside itself.
bool XDesktop::isInside(XWindow window, XWindow ancestor) const
{
    XWindow current = window;
    for (int depth = 0; depth < kBadWindowDepth && current != XCB_WINDOW_NONE && current != m_root; ++depth) {
        current = parentOf(current);
        if (current == ancestor) {
            return true;
        }
    }
    return false;
}

std::optional<XWindow> XDesktop::trayOwner() const
{
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, atom("_NET_SYSTEM_TRAY_S0")), nullptr));
    if (!owner || owner->owner == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    return owner->owner;
}

// Atoms and the tray's owner are fetched once, before the walk, since each costs a round trip.
// Parents come before their children and siblings from the bottom of the stack up, which decides
// what "first" means in viewableWindow and mainWindow.
QList<WindowRecord> XDesktop::windowsOf(qint64 pid) const
{
    QList<WindowRecord> found;
    if (!isConnected()) {
        return found;
    }
    xcb_connection_t* c = m_connection.get();
    const std::uint32_t pidAtom = atom("_NET_WM_PID");
    const std::uint32_t typeAtom = atom("_NET_WM_WINDOW_TYPE");
    const QList<std::uint32_t> menuTypes{atom("_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"),
                                         atom("_NET_WM_WINDOW_TYPE_POPUP_MENU"), atom("_NET_WM_WINDOW_TYPE_MENU")};
    const std::uint32_t normalType = atom("_NET_WM_WINDOW_TYPE_NORMAL");
    const std::uint32_t tooltipType = atom("_NET_WM_WINDOW_TYPE_TOOLTIP");
    const std::optional<XWindow> tray = trayOwner();

    // A std::function, because the lambda has to call itself by name.
    const std::function<void(XWindow, int)> walk = [&](XWindow parent, int depth) {
        if (depth > kBadWindowDepth) {
            return;
        }
        const Reply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(c, xcb_query_tree(c, parent), nullptr));
        // A window can vanish between being listed and being asked; its branch is then skipped and
        // the walk goes on.
        if (!tree) {
            return;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        const int count = xcb_query_tree_children_length(tree.get());
        for (int i = 0; i < count; ++i) {
            const XWindow window = children[i];
            const QList<std::uint32_t> pids = words(c, window, pidAtom, XCB_ATOM_CARDINAL);
            if (!pids.isEmpty() && pids.first() == static_cast<std::uint32_t>(pid)) {
                WindowRecord record;
                record.id = window;
                const Reply<xcb_get_window_attributes_reply_t> attributes(
                    xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
                // Viewable needs every ancestor mapped too: a mapped window inside an unmapped
                // frame does not count.
                record.viewable = attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
                const bool overrideRedirect = attributes && attributes->override_redirect != 0;
                const QList<std::uint32_t> types = words(c, window, typeAtom, XCB_ATOM_ATOM);
                // Only the presence of the property matters, not which window it names.
                const bool transient = !words(c, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW).isEmpty();
                const bool menuType = std::any_of(types.begin(), types.end(),
                                                  [&](std::uint32_t type) { return menuTypes.contains(type); });
                // The order decides where several cases fit: a docked icon is a tray icon whatever
                // its type, and a popup that is also transient for a window is a menu, not a
                // dialog.
                if (tray && isInside(window, *tray)) {
                    record.kind = WindowKind::TrayIcon;
                } else if (menuType || (overrideRedirect && !types.contains(tooltipType))) {
                    // A menu without a parent (the tray's) is typed as a normal window; like
                    // every popup it goes around the window manager.
                    record.kind = WindowKind::PopupMenu;
                } else if (transient) {
                    record.kind = WindowKind::Dialog;
                } else if (types.isEmpty() || types.first() == normalType) {
                    // A window without any type counts as a main window. The list is in order of
                    // preference, so only its first entry is compared; what fits no case stays
                    // Other.
                    record.kind = WindowKind::Main;
                }
                found.append(record);
            }
            // Goes down whether or not the window matched, because a window manager puts program
            // windows inside frames of its own.
            walk(window, depth + 1);
        }
    };
    walk(m_root, 0);
    return found;
}

std::optional<XWindow> XDesktop::viewableWindow(qint64 pid, WindowKind kind) const
{
    for (const WindowRecord& record : windowsOf(pid)) {
        if (record.kind == kind && record.viewable) {
            return record.id;
        }
    }
    return std::nullopt;
}

std::optional<XWindow> XDesktop::mainWindow(qint64 pid) const
{
    for (const WindowRecord& record : windowsOf(pid)) {
        if (record.kind == WindowKind::Main) {
            return record.id;
        }
    }
    return std::nullopt;
}

QString XDesktop::title(XWindow window) const
{
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, atom("_NET_WM_NAME"), atom("UTF8_STRING"), 0, kMaxPropertyWords), nullptr));
    // _NET_WM_NAME holds UTF-8 bytes, so format 8 is expected here where the helper for words
    // wants 32.
    if (!reply || reply->format != 8) {
        return {};
    }
    return QString::fromUtf8(static_cast<const char*>(xcb_get_property_value(reply.get())),
                             xcb_get_property_value_length(reply.get()));
}

QStringList XDesktop::netWmState(XWindow window) const
{
    QStringList names;
    for (const std::uint32_t value : words(m_connection.get(), window, atom("_NET_WM_STATE"), XCB_ATOM_ATOM)) {
        names.append(atomName(value));
    }
    return names;
}

// Gives the first item only, and nullopt, not 0, when the property is absent or not a CARDINAL.
std::optional<std::uint32_t> XDesktop::cardinal(XWindow window, const char* property) const
{
    const QList<std::uint32_t> values = words(m_connection.get(), window, atom(property), XCB_ATOM_CARDINAL);
    if (values.isEmpty()) {
        return std::nullopt;
    }
    return values.first();
}

std::optional<int> XDesktop::wmState(XWindow window) const
{
    const std::uint32_t wmStateAtom = atom("WM_STATE");
    // WM_STATE is its own type, hence the same atom twice. A second item, the icon window, is
    // ignored.
    const QList<std::uint32_t> values = words(m_connection.get(), window, wmStateAtom, wmStateAtom);
    if (values.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<int>(values.first());
}

bool XDesktop::isViewable(XWindow window) const
{
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

QRect XDesktop::geometry(XWindow window) const
{
    xcb_connection_t* c = m_connection.get();
    const Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr));
    // A window's own position is relative to its parent, often a frame, so its corner (0, 0) is
    // translated to the root instead.
    const Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, window, m_root, 0, 0), nullptr));
    if (!geometry || !origin) {
        return {};
    }
    return {origin->dst_x, origin->dst_y, geometry->width, geometry->height};
}

QRect XDesktop::frameGeometry(XWindow window) const
{
    // left, right, top, bottom, as the window manager publishes them for pagers and programs.
    const QList<std::uint32_t> extents =
        words(m_connection.get(), window, atom("_NET_FRAME_EXTENTS"), XCB_ATOM_CARDINAL);
    const QRect inner = geometry(window);
    // Without a usable set of four extents the window counts as having no frame.
    if (extents.size() != 4 || inner.isNull()) {
        return inner;
    }
    // Extents 4, 4, 24, 4 around a 400x300 window at (100, 100) give 408x328 at (96, 76). The cast
    // comes before the minus because negating an unsigned value would wrap.
    return inner.adjusted(-static_cast<int>(extents[0]), -static_cast<int>(extents[2]), static_cast<int>(extents[1]),
                          static_cast<int>(extents[3]));
}

std::uint8_t XDesktop::keycodeOf(std::uint32_t keysym) const
{
    xcb_key_symbols_t* symbols = xcb_key_symbols_alloc(m_connection.get());
    const Reply<xcb_keycode_t> codes(xcb_key_symbols_get_keycode(symbols, keysym));
    xcb_key_symbols_free(symbols);
    // The list of keycodes ends with XCB_NO_SYMBOL; the first is taken when several keys give the
    // keysym.
    return codes ? codes.get()[0] : std::uint8_t{XCB_NO_SYMBOL};
}

int XDesktop::grabAltKey(std::uint32_t keysym, std::uint16_t locks) const
{
    const xcb_keycode_t code = keycodeOf(keysym);
    if (code == XCB_NO_SYMBOL) {
        return -1;
    }
    xcb_connection_t* c = m_connection.get();
    // The checked form keeps an error for xcb_request_check rather than the event queue. Modifiers
    // must match exactly: Alt is 8 and Caps Lock 2, so locks = 2 grabs the combination 10 and not
    // plain Alt. The grab belongs to this connection and ends with it at the latest.
    const xcb_void_cookie_t cookie =
        xcb_grab_key_checked(c, 1, m_root, XCB_MOD_MASK_1 | locks, code, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    const Reply<xcb_generic_error_t> error(xcb_request_check(c, cookie));
    return error ? error->error_code : 0;
}

void XDesktop::ungrabAltKey(std::uint32_t keysym, std::uint16_t locks) const
{
    const xcb_keycode_t code = keycodeOf(keysym);
    if (code == XCB_NO_SYMBOL) {
        return;
    }
    xcb_ungrab_key(m_connection.get(), code, m_root, XCB_MOD_MASK_1 | locks);
    // The ungrab is only queued until now; after sync the server has handled it, and another
    // client can take the key.
    sync();
}

int XDesktop::tryGrabAltKey(std::uint32_t keysym) const
{
    const int error = grabAltKey(keysym);
    // Released only when granted, since a refused grab leaves nothing to give back.
    if (error == 0) {
        ungrabAltKey(keysym);
    }
    return error;
}

QString XDesktop::describeWindows(qint64 pid) const
{
    QString text;
    for (const WindowRecord& record : windowsOf(pid)) {
        const std::optional<int> state = wmState(record.id);
        // Each arg fills the lowest marker left in the string, so the title, which may itself
        // contain something like %1, has to come last.
        text += u"0x%1 kind=%2 viewable=%3 WM_STATE=%4 [%5] title=\"%6\"\n"_s.arg(record.id, 0, 16)
                    .arg(static_cast<int>(record.kind))
                    .arg(record.viewable ? 1 : 0)
                    .arg(state ? QString::number(*state) : u"none"_s)
                    .arg(netWmState(record.id).join(u' '))
                    .arg(title(record.id));
    }
    return text;
}

void XDesktop::sync() const
{
    xcb_connection_t* c = m_connection.get();
    // The server handles a client's requests in order, so a reply to this small one shows that the
    // earlier ones are done. The answer itself is thrown away.
    std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
}

bool xdotool(const QProcessEnvironment& environment, const QStringList& arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(u"xdotool"_s, arguments);
    // Also false when the program could not be started; kill then has nothing to do.
    if (!process.waitForFinished(kXdotoolTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    // The exit code means something only after a normal exit, so a crash is ruled out first.
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace orvo::e2e
