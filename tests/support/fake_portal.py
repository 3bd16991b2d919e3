#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for the XDG desktop portal's GlobalShortcuts interface on a private session bus.

It answers as xdg-desktop-portal documents it (CreateSession and BindShortcuts return a request
handle and answer through that request's Response signal; sessions have Close; Activated
announces a pressed shortcut) and binds every shortcut to its preferred trigger, as a desktop
whose user agrees would. Each call it receives becomes one JSON line in the --log file.

Tests drive it through org.orvo.FakePortal at /org/orvo/FakePortal:
  Activate(s shortcut_id)                 Activated for the newest open session
  ActivateFor(o session, s shortcut_id)   Activated naming any session handle

--mode=bind         the portal with GlobalShortcuts (default)
--mode=no-interface a portal whose desktop has no global shortcuts (the interface is missing)
--mode=refuse       CreateSession answers 2 (the desktop refused)
--mode=bind-at-session  as Plasma 5.27: binds the shortcuts given in CreateSession's options
                    and lists them in its answer
"""

import argparse
import json
import sys

import dbus
import dbus.mainloop.glib
import dbus.service
from gi.repository import GLib

BUS_NAME = "org.freedesktop.portal.Desktop"
PATH = "/org/freedesktop/portal/desktop"
IFACE = "org.freedesktop.portal.GlobalShortcuts"
REQUEST_IFACE = "org.freedesktop.portal.Request"
SESSION_IFACE = "org.freedesktop.portal.Session"


def plain(value):
    """dbus-python values as JSON values."""
    if isinstance(value, (dbus.Dictionary, dict)):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, (dbus.Boolean, bool)):
        return bool(value)
    if isinstance(value, (dbus.String, dbus.ObjectPath, str)):
        return str(value)
    return int(value)


class Log:
    def __init__(self, path):
        self.path = path

    def write(self, **entry):
        with open(self.path, "a", encoding="utf-8") as out:
            out.write(json.dumps(entry) + "\n")


class Request(dbus.service.Object):
    def __init__(self, bus, path):
        super().__init__(bus, path)

    @dbus.service.signal(REQUEST_IFACE, signature="ua{sv}")
    def Response(self, response, results):
        pass

    @dbus.service.method(REQUEST_IFACE)
    def Close(self):
        pass


class Session(dbus.service.Object):
    def __init__(self, portal, path):
        super().__init__(portal.bus, path)
        self.portal = portal
        self.path = path

    @dbus.service.method(SESSION_IFACE)
    def Close(self):
        self.portal.log.write(call="Close", session=self.path)
        self.portal.sessions.pop(self.path, None)
        self.remove_from_connection()


def sender_part(sender):
    return sender[1:].replace(".", "_")


class Portal(dbus.service.Object):
    def __init__(self, bus, log, mode):
        super().__init__(bus, PATH)
        self.bus = bus
        self.log = log
        self.mode = mode
        self.sessions = {}
        self.newest = None

    def answer(self, sender, token, response, results):
        path = "%s/request/%s/%s" % (PATH, sender_part(sender), token)
        request = Request(self.bus, path)

        def respond():
            request.Response(dbus.UInt32(response), dbus.Dictionary(results, signature="sv"))
            request.remove_from_connection()
            return False

        # The answer comes after the call returns, as the real portal's does.
        GLib.timeout_add(20, respond)
        return dbus.ObjectPath(path)

    @dbus.service.method(IFACE, in_signature="a{sv}", out_signature="o", sender_keyword="sender")
    def CreateSession(self, options, sender=None):
        self.log.write(call="CreateSession", options=plain(options))
        token = str(options.get("handle_token", "t"))
        if self.mode == "refuse":
            return self.answer(sender, token, 2, {})
        session_path = "%s/session/%s/%s" % (PATH, sender_part(sender), options.get("session_handle_token", "s"))
        self.sessions[session_path] = Session(self, session_path)
        self.newest = session_path
        # xdg-desktop-portal 1.16 sends the handle as a string.
        results = {"session_handle": dbus.String(session_path)}
        if self.mode == "bind-at-session":
            results["shortcuts"] = self.bound(options.get("shortcuts", []))
        return self.answer(sender, token, 0, results)

    @staticmethod
    def bound(shortcuts):
        return dbus.Array([dbus.Struct((sid, dbus.Dictionary(
            {"description": opts.get("description", ""),
             "trigger_description": opts.get("preferred_trigger", "")}, signature="sv")))
            for sid, opts in shortcuts], signature="(sa{sv})")

    @dbus.service.method(IFACE, in_signature="oa(sa{sv})sa{sv}", out_signature="o", sender_keyword="sender")
    def BindShortcuts(self, session, shortcuts, parent_window, options, sender=None):
        self.log.write(call="BindShortcuts", session=str(session), shortcuts=plain(shortcuts),
                       parent_window=str(parent_window), options=plain(options))
        return self.answer(sender, str(options.get("handle_token", "t")), 0, {"shortcuts": self.bound(shortcuts)})

    @dbus.service.signal(IFACE, signature="osta{sv}")
    def Activated(self, session, shortcut_id, timestamp, options):
        pass


class NoShortcutsPortal(dbus.service.Object):
    """The portal object of a desktop without global shortcuts: other interfaces only."""

    @dbus.service.method("org.freedesktop.portal.Settings", in_signature="ss", out_signature="v")
    def Read(self, namespace, key):
        raise dbus.exceptions.DBusException("not found", name="org.freedesktop.portal.Error.NotFound")


class Control(dbus.service.Object):
    def __init__(self, bus, portal):
        super().__init__(bus, "/org/orvo/FakePortal")
        self.portal = portal

    @dbus.service.method("org.orvo.FakePortal", in_signature="s")
    def Activate(self, shortcut_id):
        if self.portal.newest in self.portal.sessions:
            self.portal.Activated(dbus.ObjectPath(self.portal.newest), shortcut_id, dbus.UInt64(0),
                                  dbus.Dictionary({}, signature="sv"))

    @dbus.service.method("org.orvo.FakePortal", in_signature="os")
    def ActivateFor(self, session, shortcut_id):
        self.portal.Activated(session, shortcut_id, dbus.UInt64(0), dbus.Dictionary({}, signature="sv"))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("--mode", choices=["bind", "bind-at-session", "no-interface", "refuse"], default="bind")
    args = parser.parse_args()

    dbus.mainloop.glib.DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = Log(args.log)
    if args.mode == "no-interface":
        NoShortcutsPortal(bus, PATH)
    else:
        Control(bus, Portal(bus, log, args.mode))
    # The name last: whoever sees it may call at once.
    name = dbus.service.BusName(BUS_NAME, bus, do_not_queue=True)
    print("ready", flush=True)
    loop = GLib.MainLoop()
    GLib.timeout_add_seconds(600, loop.quit)  # ends by itself even if a test crashes
    loop.run()
    del name
    return 0


if __name__ == "__main__":
    sys.exit(main())
