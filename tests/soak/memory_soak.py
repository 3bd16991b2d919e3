#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A radio left on all day: the program plays each kind of station for an hour, and its memory
is read every minute. Fails when any kind's private memory, after its first ten minutes, is
above cvlc's on the same station by more than 2 MB (with --beside-cvlc), or above a fixed bound
(without), or when it still grows after those ten minutes (its highest in the second half of
the rest above its highest in the first half by 1 MB or more).

Every kind plays in a program of its own, all at once, against the local test station, with
the sound written to a file (a file output is not paced, so this is the engine's own memory,
without a sound server). The programs run on a real X server (Xvfb with jwm, whose tray takes
the program's tray icon), as a user's desktop runs them: the offscreen platform loads neither
the X libraries nor the tray, so it reads a few MB low. Each sample reads the resident memory
(RSS), the proportional share (PSS) and the private memory written (Private_Dirty) from
/proc/PID/smaps_rollup; Private_Dirty is what the program itself costs the machine, the part
no other process shares. With --beside-cvlc, one `cvlc --no-dbus` per kind plays the same
address to the same kind of file output and is sampled the same way, for its figures beside
ours. Prints one row per sample and the curve per kind at the end.

The HLS kinds run 15 minutes before they loop. A loop is a discontinuity, which starts the
engine's HLS reader afresh and empties what it keeps of the segments already read (up to 5 MiB,
reached after some ten minutes of a 64 kbit/s station): with the station's usual minute-long
loops the soak never saw that memory, which a real station, looping never, always holds.

  memory_soak.py --program build/rel/src/app/orvoradio2 [--minutes 60] [--interval 60]
                 [--private-limit-mb 16] [--beside-cvlc] [--json samples.json]
"""

import argparse
import ctypes
import ctypes.util
import json
import os
import pwd
import shutil
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STATION = os.path.join(HERE, "..", "station", "station.py")

KINDS = {
    "ICY MP3": "/stream.mp3",
    "HLS TS": "/kinds/hls/ts.m3u8",
    "HLS fMP4": "/kinds/hls/fmp4.m3u8",
    "Ogg FLAC": "/kinds/ogg-flac.ogg",
    "Vorbis low": "/kinds/vorbis-low.ogg",
    "mirror list": "/kinds/mirrors-refused.pls",
    "HLS AAC": "/kinds/hls/aac.m3u8",
    "HLS TV": "/kinds/hls/tv.m3u8",
    # Where cvlc serves it (see tests/station/kinds.py); left out where it does not.
    "MMSH": "mmsh",
}

HLS_MINUTES = 15
SETTLED_MINUTE = 10
# Private memory is what judges: RSS on a real X server is mostly the shared Qt and X libraries,
# which every Qt program on the desktop maps once. Beside cvlc on the same station, the program
# may hold this much more, for its window, menus, fonts and tray.
BESIDE_CVLC_MARGIN_MB = 2.0
# Without cvlc: the bound every kind's private memory stays below from minute 10 on.
PRIVATE_LIMIT_MB = 16.0
# Flat: the highest private memory of the settled run's second half is less than this above
# the highest of its first half. Highest against highest, because an HLS kind's memory rises
# and falls with each loop of the station (the engine's store empties and fills again): a
# program that keeps what it no longer needs still shows, from one half to the next.
FLAT_GROWTH_MB = 1.0
START_TIMEOUT_S = 15
TRAY_SELECTION = b"_NET_SYSTEM_TRAY_S0"
# The figures read from smaps_rollup, in the order they are printed.
FIGURES = ("Rss", "Pss", "Private_Dirty")


def memory_mb(pid):
    """{Rss, Pss, Private_Dirty} in MB, or None once the process has ended."""
    figures = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup", encoding="ascii") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and parts[0].rstrip(":") in FIGURES:
                    figures[parts[0].rstrip(":")] = round(int(parts[1]) / 1024, 2)
    except OSError:
        return None
    return figures if len(figures) == len(FIGURES) else None


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except OSError:
        return None


def leaf_pid(pid):
    """The process that really plays: runuser starts cvlc as its child."""
    for _ in range(5):
        try:
            with open(f"/proc/{pid}/task/{pid}/children", encoding="ascii") as f:
                children = f.read().split()
        except OSError:
            return pid
        if not children:
            return pid
        pid = int(children[-1])
    return pid


def config(folder):
    os.makedirs(folder, mode=0o700, exist_ok=True)
    with open(os.path.join(folder, "Config.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<OrvoRadio>\n<General>\n<AutoPlayOnStart>false</AutoPlayOnStart>\n'
                "<EnableHotKey>false</EnableHotKey>\n</General>\n</OrvoRadio>\n")
    return folder


def tray_owned(display):
    """True once some client owns the tray selection of screen 0 (jwm, once its tray is up)."""
    library = ctypes.util.find_library("X11")
    if library is None:
        return True  # cannot ask: go on, the program waits for a tray by itself
    x11 = ctypes.CDLL(library)
    x11.XOpenDisplay.restype = ctypes.c_void_p
    x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
    x11.XInternAtom.restype = ctypes.c_ulong
    x11.XInternAtom.argtypes = [ctypes.c_void_p, ctypes.c_char_p, ctypes.c_int]
    x11.XGetSelectionOwner.restype = ctypes.c_ulong
    x11.XGetSelectionOwner.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
    x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
    connection = x11.XOpenDisplay(display.encode())
    if not connection:
        return False
    owned = x11.XGetSelectionOwner(connection, x11.XInternAtom(connection, TRAY_SELECTION, 0)) != 0
    x11.XCloseDisplay(connection)
    return owned


class XDesktop:
    """Xvfb with jwm (a window manager with a tray), as the e2e tests and scripts/run.sh use."""

    def __init__(self, work):
        read_end, write_end = os.pipe()
        self.server = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1280x800x24",
                                        "-nolisten", "tcp", "-noreset"], pass_fds=(write_end,),
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        number = b""
        with os.fdopen(read_end, "rb") as pipe:
            while not number.endswith(b"\n"):
                chunk = pipe.read(1)
                if not chunk:
                    raise RuntimeError("Xvfb gave no display number")
                number += chunk
        self.display = ":" + number.decode().strip()
        # jwm reads ~/.jwmrc first: a private, empty home makes it use the system's
        # configuration, which has a tray.
        home = os.path.join(work, "jwm-home")
        os.makedirs(home, mode=0o700)
        self.window_manager = subprocess.Popen(["jwm"], env=dict(os.environ, DISPLAY=self.display, HOME=home),
                                               stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + START_TIMEOUT_S
        while not tray_owned(self.display) and time.monotonic() < deadline:
            time.sleep(0.1)
        self.tray = tray_owned(self.display)

    def stop(self):
        for proc in (self.window_manager, self.server):
            proc.terminate()
            try:
                proc.wait(10)
            except subprocess.TimeoutExpired:
                proc.kill()
                proc.wait(10)


def start_station(work, minutes):
    port_file = os.path.join(work, "port.json")
    lifetime = minutes * 60 + 600
    station = subprocess.Popen([sys.executable, STATION, "--port-file", port_file, "--lifetime", str(lifetime),
                                "--kinds", "--mmsh", "--hls-minutes", str(HLS_MINUTES)], stdout=subprocess.DEVNULL)
    deadline = time.monotonic() + 120
    while not os.path.exists(port_file) and time.monotonic() < deadline and station.poll() is None:
        time.sleep(0.2)
    with open(port_file, encoding="utf-8") as f:
        return station, json.load(f)


def cvlc_command(address, out, folder):
    """cvlc as bench/latency.py starts it: it refuses to run as root, so then as nobody, with a
    folder of its own that only nobody can write."""
    argv = ["cvlc", "--no-dbus", "--no-video", "--aout=afile", "--audiofile-wav", f"--audiofile-file={out}", address]
    if os.geteuid() == 0 and shutil.which("runuser"):
        nobody = pwd.getpwnam("nobody")
        os.chown(folder, nobody.pw_uid, nobody.pw_gid)
        return ["runuser", "-u", "nobody", "--", "env", f"HOME={folder}"] + argv
    return argv


def settled_figure(rows, figure):
    """The highest value of a figure from minute SETTLED_MINUTE on (every sample if none is that late)."""
    values = [m[figure] for minute, m, _ in rows if m is not None and minute >= SETTLED_MINUTE]
    if not values:
        values = [m[figure] for _, m, _ in rows if m is not None]
    return max(values) if values else None


def settled_growth(rows, figure):
    """How much higher a figure went in the second half of the run from SETTLED_MINUTE than in
    its first half (None when a half has no sample)."""
    settled = [(minute, m[figure]) for minute, m, _ in rows if m is not None and minute >= SETTLED_MINUTE]
    if not settled:
        return None
    middle = (settled[0][0] + settled[-1][0]) / 2
    first = [value for minute, value in settled if minute < middle]
    second = [value for minute, value in settled if minute >= middle]
    return max(second) - max(first) if first and second else None


def judge(ours, theirs, private_limit_mb):
    """The reasons a kind fails, empty when it passes: ours and theirs are the program's and
    cvlc's samples (theirs None without cvlc)."""
    if not ours or ours[-1][1] is None:
        return ["ended"]
    reasons = []
    private = settled_figure(ours, "Private_Dirty")
    cvlc = settled_figure(theirs, "Private_Dirty") if theirs else None
    if cvlc is not None:
        if private > cvlc + BESIDE_CVLC_MARGIN_MB:
            reasons.append(f"private {private} MB, more than cvlc's {cvlc} MB + {BESIDE_CVLC_MARGIN_MB}")
    elif private > private_limit_mb:
        reasons.append(f"private {private} MB, above {private_limit_mb}")
    growth = settled_growth(ours, "Private_Dirty")
    if growth is not None and growth >= FLAT_GROWTH_MB:
        reasons.append(f"private grew {growth:+.1f} MB from the first half of the run to the second")
    return reasons


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--interval", type=float, default=60, help="seconds between samples")
    parser.add_argument("--private-limit-mb", type=float, default=PRIVATE_LIMIT_MB,
                        help="without --beside-cvlc: the highest private memory allowed from minute 10")
    parser.add_argument("--only", help="comma-separated kinds")
    parser.add_argument("--beside-cvlc", action="store_true", help="one cvlc per kind beside the program")
    parser.add_argument("--json", help="also write the samples here")
    args = parser.parse_args()
    kinds = {k: v for k, v in KINDS.items() if not args.only or k in args.only.split(",")}
    if args.beside_cvlc and shutil.which("cvlc") is None:
        print("cvlc is not installed: the program alone", flush=True)
        args.beside_cvlc = False

    work = tempfile.mkdtemp(prefix="orvo-soak-")
    desktop = XDesktop(work)
    print(f"X server {desktop.display}, jwm, tray {'up' if desktop.tray else 'not up'}", flush=True)
    station, info = start_station(work, args.minutes)
    port = info["port"]
    addresses = {name: f"http://127.0.0.1:{port}{path}" for name, path in kinds.items() if path != "mmsh"}
    if "MMSH" in kinds and info.get("mmsh_port"):
        addresses["MMSH"] = f"mmsh://127.0.0.1:{info['mmsh_port']}"
    kinds = [name for name in kinds if name in addresses]

    runtime = os.path.join(work, "runtime")
    os.makedirs(runtime, mode=0o700)
    env = dict(os.environ, DISPLAY=desktop.display, LANG="C.UTF-8", XDG_RUNTIME_DIR=runtime)
    env.pop("QT_QPA_PLATFORM", None)
    env.pop("WAYLAND_DISPLAY", None)
    players = {}  # (kind, player) -> Popen
    for name in kinds:
        slug = name.replace(" ", "-")
        folder = config(os.path.join(work, slug))
        out = os.path.join(work, slug + ".wav")
        players[(name, "orvo")] = subprocess.Popen(
            [args.program, "--data-dir", folder, f"--audio-output=wav:{out}", addresses[name]],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        if args.beside_cvlc:
            folder = os.path.join(work, slug + "-cvlc")
            os.makedirs(folder, mode=0o700)
            players[(name, "cvlc")] = subprocess.Popen(
                cvlc_command(addresses[name], os.path.join(folder, "out.wav"), folder),
                env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                start_new_session=True)

    samples = {name: {player: [] for (kind, player) in players if kind == name} for name in kinds}
    started = time.monotonic()
    header = "  ".join(f"{name + ' ' + player:>26}" for name, player in players)
    print(f"minute  {header}\n        " + "  ".join(f"{'RSS/PSS/private MB':>26}" for _ in players), flush=True)
    try:
        while True:
            minute = (time.monotonic() - started) / 60
            row = []
            for (name, player), proc in players.items():
                pid = leaf_pid(proc.pid)
                figures = memory_mb(pid)
                samples[name][player].append((round(minute, 2), figures, cpu_seconds(pid)))
                if figures is None:
                    row.append(f"{'ended':>26}")
                else:
                    row.append(f"{'/'.join(f'{figures[f]:.1f}' for f in FIGURES):>26}")
            print(f"{minute:6.1f}  " + "  ".join(row), flush=True)
            if minute >= args.minutes:
                break
            time.sleep(max(0.0, args.interval - ((time.monotonic() - started) % args.interval)))
    finally:
        for proc in players.values():
            try:
                os.killpg(proc.pid, signal.SIGTERM)
                proc.wait(10)
            except (OSError, subprocess.TimeoutExpired):
                try:
                    os.killpg(proc.pid, signal.SIGKILL)
                except OSError:
                    pass
        station.terminate()
        station.wait(10)
        desktop.stop()
        shutil.rmtree(work, ignore_errors=True)

    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump({"display": "Xvfb + jwm", "tray": desktop.tray, "interval_s": args.interval,
                       "figures_mb": list(FIGURES), "samples": samples}, f, indent=1)
    failed = []
    for name in kinds:
        for player, rows in samples[name].items():
            first = rows[0][1]
            last = rows[-1][1]
            described = ", ".join(
                f"{figure} first {first[figure] if first else None}, last {last[figure] if last else None}, "
                f"highest from minute {SETTLED_MINUTE} {settled_figure(rows, figure)}" for figure in FIGURES)
            print(f"{name} ({player}): {described} MB; CPU {rows[-1][2]} s")
        # The rule judges this program only: cvlc is the measure, and may grow as it will.
        rows, theirs = samples[name]["orvo"], samples[name].get("cvlc")
        if theirs:
            ours_mb, theirs_mb = settled_figure(rows, "Private_Dirty"), settled_figure(theirs, "Private_Dirty")
            if ours_mb is not None and theirs_mb is not None:
                print(f"{name}: private memory {ours_mb} MB, cvlc {theirs_mb} MB, {ours_mb - theirs_mb:+.1f} MB")
        reasons = judge(rows, theirs, args.private_limit_mb)
        if reasons:
            failed.append(f"{name} ({'; '.join(reasons)})")
    if failed:
        print("failed: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
