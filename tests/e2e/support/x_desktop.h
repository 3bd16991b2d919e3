// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <optional>

struct xcb_connection_t;

namespace orvo::e2e {

using XWindow = std::uint32_t;

// What the X server knows about one window of a program.
enum class WindowKind {
    Main,      // a normal top-level window of its own (no transient owner)
    Dialog,    // a top-level window transient for another (dialogs, message boxes)
    PopupMenu, // a menu opened from a menu bar, a tray icon or a context click
    TrayIcon,  // an icon docked in the tray
    Other,
};

struct WindowRecord {
    XWindow id = 0;
    WindowKind kind = WindowKind::Other;
    bool viewable = false;
};

// Looks at a display the way a user's desktop shows it: which windows a process has, their
// titles, states, geometry and the icons docked in the tray. An X client of its own, so it
// reads what the window manager and the program published, not what the program believes.
class XDesktop final {
public:
    explicit XDesktop(const QString& display);
    ~XDesktop();
    XDesktop(const XDesktop&) = delete;
    XDesktop& operator=(const XDesktop&) = delete;

    bool isConnected() const;

    // Every window whose _NET_WM_PID is `pid`, mapped or not, found by walking the whole tree.
    QList<WindowRecord> windowsOf(qint64 pid) const;
    // The first viewable window of `pid` of `kind`.
    std::optional<XWindow> viewableWindow(qint64 pid, WindowKind kind) const;
    // The main window, viewable or not (it stays known while hidden once it was made).
    std::optional<XWindow> mainWindow(qint64 pid) const;

    QString title(XWindow window) const;
    QStringList netWmState(XWindow window) const;
    std::optional<std::uint32_t> cardinal(XWindow window, const char* property) const;
    // ICCCM WM_STATE: 0 withdrawn, 1 normal, 3 iconic; nullopt when the property is absent.
    std::optional<int> wmState(XWindow window) const;
    bool isViewable(XWindow window) const;
    // The window's own rectangle in root coordinates.
    QRect geometry(XWindow window) const;
    // The outer rectangle: the window plus the frame the window manager put around it.
    QRect frameGeometry(XWindow window) const;

    // Grabs Alt+`keysym`, with the extra modifiers `locks` (the lock keys' bits), on the root
    // window as another program would, and holds it until ungrabAltKey. Gives the X error code
    // (10 is BadAccess: someone else holds it), 0 when granted, -1 when no key gives `keysym`.
    int grabAltKey(std::uint32_t keysym, std::uint16_t locks = 0) const;
    void ungrabAltKey(std::uint32_t keysym, std::uint16_t locks = 0) const;
    // grabAltKey without the locks, released again at once when granted.
    int tryGrabAltKey(std::uint32_t keysym) const;

    // One line per window of `pid` (kind, whether viewable, its states and title), for
    // failure messages.
    QString describeWindows(qint64 pid) const;

private:
    std::uint32_t atom(const char* name) const;
    QString atomName(std::uint32_t atom) const;
    std::optional<XWindow> trayOwner() const;
    // The key that gives `keysym`, 0 when none does.
    std::uint8_t keycodeOf(std::uint32_t keysym) const;
    bool isInside(XWindow window, XWindow ancestor) const;
    XWindow parentOf(XWindow window) const;
    void sync() const;

    struct Disconnect {
        void operator()(xcb_connection_t* connection) const;
    };
    std::unique_ptr<xcb_connection_t, Disconnect> m_connection;
    XWindow m_root = 0;
};

// Runs xdotool on `environment`'s display; false when it fails or hangs.
bool xdotool(const QProcessEnvironment& environment, const QStringList& arguments);

} // namespace orvo::e2e
