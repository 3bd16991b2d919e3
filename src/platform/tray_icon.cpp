// SPDX-FileCopyrightText: 2026 OrvoRadio developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/tray_icon.h"

#include "platform/icons.h"

#include <QCursor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QGuiApplication>
#include <QSystemTrayIcon>
#include <QTextDocument>

namespace orvo::platform {

using namespace Qt::Literals::StringLiterals;

TrayIcon::TrayIcon(QObject* parent) : QObject(parent) {}

TrayIcon::~TrayIcon() = default;

namespace {

// Qt's tray is a StatusNotifierItem wherever the desktop runs a watcher for them (Plasma, on
// X11 too, GNOME with its extension); elsewhere it is the X11 tray.
bool statusNotifierHostRuns()
{
    const QDBusConnection bus = QDBusConnection::sessionBus();
    return bus.isConnected() && bus.interface() != nullptr &&
           bus.interface()->isServiceRegistered(u"org.kde.StatusNotifierWatcher"_s).value();
}

} // namespace

SystemTrayIcon::SystemTrayIcon(const QString& tip, QObject* parent)
    : TrayIcon(parent), m_tray(std::make_unique<QSystemTrayIcon>(resourceIcon(kAppIconId))),
      m_statusNotifier(statusNotifierHostRuns())
{
    setTip(tip);
    connect(m_tray.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        switch (reason) {
        case QSystemTrayIcon::Context:
            emit rightButtonDown(QCursor::pos());
            break;
        case QSystemTrayIcon::Trigger:
            emit leftButtonDown();
            // A StatusNotifierItem host sends no double click: its activation (a click on the
            // icon) is the user asking for the program's window.
            if (m_statusNotifier) {
                emit doubleClicked();
            }
            break;
        case QSystemTrayIcon::DoubleClick:
            emit doubleClicked();
            break;
        case QSystemTrayIcon::MiddleClick:
        case QSystemTrayIcon::Unknown:
            break;
        }
    });
}

SystemTrayIcon::~SystemTrayIcon() = default;

void SystemTrayIcon::add()
{
    if (!m_added && isAvailable()) {
        m_tray->show();
        m_added = true;
    }
}

void SystemTrayIcon::remove()
{
    if (m_added) {
        m_tray->hide();
        m_added = false;
    }
}

bool SystemTrayIcon::isAvailable() const
{
    return !QGuiApplication::platformName().startsWith(u"wayland"_s) || QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTrayIcon::setMenu(QMenu* menu)
{
    m_tray->setContextMenu(menu);
}

void SystemTrayIcon::setTip(const QString& text)
{
    m_tray->setToolTip(plainTextTip(text));
}

QString plainTextTip(const QString& text)
{
    // Qt takes a text for markup only when its first line looks like markup; any other text is
    // shown as it is, and unlike markup it is never broken to a width of the tool tip's choosing.
    if (!Qt::mightBeRichText(text)) {
        return text;
    }
    QString markup = text.toHtmlEscaped();
    markup.replace(u'\n', u"<br>"_s);
    return u"<nobr>"_s + markup + u"</nobr>"_s;
}

} // namespace orvo::platform
