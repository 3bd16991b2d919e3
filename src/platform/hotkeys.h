// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <memory>

namespace orvo::platform {

// System-wide key combinations that reach the program whichever window has the focus, also
// while its windows are hidden.
class GlobalHotkeys : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(GlobalHotkeys)
public:
    ~GlobalHotkeys() override;

    // False when the combination cannot be had (another program holds it, the key is unknown,
    // or the desktop offers no global keys); nothing else happens then. Registering an id
    // again replaces its earlier combination.
    virtual bool registerHotkey(int id, Qt::KeyboardModifiers modifiers, Qt::Key key) = 0;
    // Releases the combination of `id`; an id never registered is fine.
    virtual void unregisterHotkey(int id) = 0;
    // What the combination of `id` does, in words, where the desktop shows its shortcuts to the
    // user (the portal's settings); backends that show nothing ignore it.
    virtual void describeHotkey(int id, const QString& description);

signals:
    void activated(int id);

protected:
    explicit GlobalHotkeys(QObject* parent = nullptr);
};

// The backend for the desktop the program runs on: X11 key grabs under the xcb platform, the
// desktop portal's global shortcuts under Wayland, otherwise (offscreen) one that registers
// nothing.
std::unique_ptr<GlobalHotkeys> createGlobalHotkeys();

} // namespace orvo::platform
