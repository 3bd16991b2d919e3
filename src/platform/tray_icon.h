// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QPoint>
#include <QString>

#include <memory>

class QMenu;
class QSystemTrayIcon;

namespace orvo::platform {

// The program's one icon in the notification area. Its icon is fixed when it is made.
class TrayIcon : public QObject {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(TrayIcon)
public:
    ~TrayIcon() override;

    // Puts the icon into the notification area; when it is there already nothing happens, so
    // there is never more than one.
    virtual void add() = 0;
    virtual void remove() = 0;
    virtual bool isAdded() const = 0;
    // Whether the desktop shows the icon at all, so that a window hidden to the tray can be had
    // back from it.
    virtual bool isAvailable() const { return true; }
    // Whether the desktop shows the icon's menu itself (a StatusNotifierItem host draws it from
    // the menu it is given, and sends no right click): the menu must then be given up front.
    virtual bool showsMenuItself() const { return false; }
    virtual void setMenu(QMenu* menu) { Q_UNUSED(menu); }
    // The text shown when the pointer rests on the icon, shown as plain text whatever it
    // holds (it carries stream titles); lines are kept.
    virtual void setTip(const QString& text) = 0;

signals:
    void leftButtonDown();
    // `globalPos`: the cursor in screen coordinates, where the menu opens.
    void rightButtonDown(QPoint globalPos);
    void doubleClicked();

protected:
    explicit TrayIcon(QObject* parent = nullptr);
};

// The desktop's notification area, through QSystemTrayIcon. The icon is the application's
// (icon 135 of the resources).
class SystemTrayIcon final : public TrayIcon {
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SystemTrayIcon)
public:
    explicit SystemTrayIcon(const QString& tip, QObject* parent = nullptr);
    ~SystemTrayIcon() override;

    void add() override;
    void remove() override;
    bool isAdded() const override { return m_added; }
    // On X11 always: an icon docks by itself once a tray starts, so hiding is never final. On
    // Wayland only where the desktop hosts StatusNotifierItems (Qt's tray there).
    bool isAvailable() const override;
    bool showsMenuItself() const override { return m_statusNotifier; }
    void setMenu(QMenu* menu) override;
    void setTip(const QString& text) override;

private:
    std::unique_ptr<QSystemTrayIcon> m_tray;
    bool m_statusNotifier;
    bool m_added = false;
};

// What to give a tool tip so that it shows exactly `text`: tool tips take a text whose first
// line looks like markup for rich text, where a title such as "<b>" would vanish or change the
// look.
QString plainTextTip(const QString& text);

} // namespace orvo::platform
