#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Stand-ins for the desktop services a radio left on all day talks to, on a private session bus.

Each answers as its documented interface does, and writes every call it receives as one JSON
line to the --log file:

  notifications  org.freedesktop.Notifications: Notify (ids from 1; a known replaces_id keeps
                 its id), CloseNotification, GetCapabilities, GetServerInformation
  portal         org.freedesktop.portal.Inhibit on org.freedesktop.portal.Desktop: Inhibit gives
                 a request handle whose Request.Close ends the inhibition
  portal-refuse  the portal object without the Inhibit interface (a desktop whose portal has no
                 backend for it): Inhibit answers UnknownMethod
  gnome          org.gnome.SessionManager: Inhibit gives a cookie, Uninhibit takes it
  power          org.freedesktop.PowerManagement.Inhibit: Inhibit gives a cookie, UnInhibit
  slow-portal    the portal, answering Inhibit after --delay-ms
  portal-deny    the portal, whose desktop then refuses: Response 2 on the request it gave

--serve takes any of them, comma-separated.
"""

import argparse
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib


def plain(value):
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, (dbus.Boolean, bool)):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath, str)):
        return str(value)
    if isinstance(value, dbus.Byte):
        return int(value)
    return int(value)


class Log:
    def __init__(self, path):
        self.path = path

    def write(self, **entry):
        with open(self.path, "a", encoding="utf-8") as out:
            out.write(json.dumps(entry) + "\n")


class Notifications(dbus.service.Object):
    IFACE = "org.freedesktop.Notifications"

    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.next_id = 1
        self.shown = set()

    @dbus.service.method(IFACE, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout):
        if replaces_id != 0 and replaces_id in self.shown:
            nid = int(replaces_id)
        else:
            nid = self.next_id
            self.next_id += 1
        self.shown.add(nid)
        self.log.write(call="Notify", app_name=str(app_name), replaces_id=int(replaces_id), app_icon=str(app_icon),
                       summary=str(summary), body=str(body), hints=plain(hints), expire_timeout=int(expire_timeout),
                       id=nid)
        return dbus.UInt32(nid)

    @dbus.service.method(IFACE, in_signature="u")
    def CloseNotification(self, nid):
        self.log.write(call="CloseNotification", id=int(nid))
        self.shown.discard(int(nid))

    @dbus.service.method(IFACE, out_signature="as")
    def GetCapabilities(self):
        return ["body", "body-markup"]

    @dbus.service.method(IFACE, out_signature="ssss")
    def GetServerInformation(self):
        return ("fake", "orvo", "1", "1.2")


class Request(dbus.service.Object):
    def __init__(self, bus, path, log):
        super().__init__(bus, path)
        self.path = path
        self.log = log

    @dbus.service.signal("org.freedesktop.portal.Request", signature="ua{sv}")
    def Response(self, response, results):
        pass

    @dbus.service.method("org.freedesktop.portal.Request")
    def Close(self):
        self.log.write(call="Close", handle=self.path)
        self.remove_from_connection()


class Portal(dbus.service.Object):
    def __init__(self, bus, log, delay_ms, deny=False):
        super().__init__(bus, "/org/freedesktop/portal/desktop")
        self.bus = bus
        self.log = log
        self.delay_ms = delay_ms
        self.deny = deny

    @dbus.service.method("org.freedesktop.portal.Inhibit", in_signature="sua{sv}", out_signature="o",
                         sender_keyword="sender", async_callbacks=("reply", "error"))
    def Inhibit(self, window, flags, options, sender=None, reply=None, error=None):
        token = str(options.get("handle_token", "t"))
        path = "/org/freedesktop/portal/desktop/request/%s/%s" % (sender[1:].replace(".", "_"), token)
        self.log.write(call="Inhibit", window=str(window), flags=int(flags), options=plain(options), handle=path)
        request = Request(self.bus, path, self.log)
        if self.deny:
            def refuse():
                request.Response(dbus.UInt32(2), dbus.Dictionary({}, signature="sv"))
                return False
            GLib.timeout_add(20, refuse)
        if self.delay_ms:
            GLib.timeout_add(self.delay_ms, lambda: reply(dbus.ObjectPath(path)) and False)
        else:
            reply(dbus.ObjectPath(path))


class PortalWithoutInhibit(dbus.service.Object):
    @dbus.service.method("org.freedesktop.portal.Settings", in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        raise dbus.exceptions.DBusException("not found", name="org.freedesktop.portal.Error.NotFound")


class Gnome(dbus.service.Object):
    IFACE = "org.gnome.SessionManager"

    def __init__(self, bus, log):
        super().__init__(bus, "/org/gnome/SessionManager")
        self.log = log
        self.cookie = 100

    @dbus.service.method(IFACE, in_signature="susu", out_signature="u")
    def Inhibit(self, app_id, toplevel_xid, reason, flags):
        self.cookie += 1
        self.log.write(call="Inhibit", service="gnome", app_id=str(app_id), flags=int(flags), reason=str(reason),
                       cookie=self.cookie)
        return dbus.UInt32(self.cookie)

    @dbus.service.method(IFACE, in_signature="u")
    def Uninhibit(self, cookie):
        self.log.write(call="Uninhibit", service="gnome", cookie=int(cookie))


class Power(dbus.service.Object):
    IFACE = "org.freedesktop.PowerManagement.Inhibit"

    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/PowerManagement/Inhibit")
        self.log = log
        self.cookie = 200

    @dbus.service.method(IFACE, in_signature="ss", out_signature="u")
    def Inhibit(self, application, reason):
        self.cookie += 1
        self.log.write(call="Inhibit", service="power", application=str(application), reason=str(reason),
                       cookie=self.cookie)
        return dbus.UInt32(self.cookie)

    @dbus.service.method(IFACE, in_signature="u")
    def UnInhibit(self, cookie):
        self.log.write(call="UnInhibit", service="power", cookie=int(cookie))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--serve", required=True)
    parser.add_argument("--delay-ms", type=int, default=0)
    args = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = Log(args.log)
    names = []
    for service in args.serve.split(","):
        if service == "notifications":
            Notifications(bus, log)
            names.append("org.freedesktop.Notifications")
        elif service in ("portal", "slow-portal", "portal-deny"):
            Portal(bus, log, args.delay_ms if service == "slow-portal" else 0, deny=service == "portal-deny")
            names.append("org.freedesktop.portal.Desktop")
        elif service == "portal-refuse":
            PortalWithoutInhibit(bus, "/org/freedesktop/portal/desktop")
            names.append("org.freedesktop.portal.Desktop")
        elif service == "gnome":
            Gnome(bus, log)
            names.append("org.gnome.SessionManager")
        elif service == "power":
            Power(bus, log)
            names.append("org.freedesktop.PowerManagement")
        else:
            print("unknown service " + service, file=sys.stderr)
            return 2
    # The names last: whoever sees them may call at once.
    held = [dbus.service.BusName(name, bus, do_not_queue=True) for name in names]
    print("ready", flush=True)
    loop = GLib.MainLoop()
    GLib.timeout_add_seconds(600, loop.quit)  # ends by itself even if a test crashes
    loop.run()
    del held
    return 0


if __name__ == "__main__":
    sys.exit(main())
