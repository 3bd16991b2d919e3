#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""First audio, memory, CPU and start-up of this program, beside cvlc, mpv and Goodvibes.

Every player is the whole program, started as a user would start it, with the sound written
to a file: this program (`--audio-output=wav:F`), cvlc (`--aout=afile`), mpv (`--ao=pcm`) and
Goodvibes (a `filesink` as its GStreamer output), each when installed. "First audio" is the
time from starting the process to the first non-silent sample in that file, which it polls
every 5 ms. None of these file outputs waits for a clock: they write what the decoder gives
as soon as it gives it, so what is measured is how soon each program lets audio out, not a
sound card's latency.

Two local stations send the same endless 64 kbit/s MP3 stream: one strictly in real time,
one that first sends a 64 KB burst (as public Icecast servers do). The real-time one also
serves the other kinds timed (--kinds): live HLS on its own port, a mirror list whose first
entry is refused, a 308, M4A, Ogg FLAC, low-rate Vorbis and Opus, and Windows Media Audio over
MMSH (served by cvlc), asked for as mmsh:// and as mms://. This program is measured
twice: with the address on its command line and with AutoPlayOnStart. Runs are interleaved
(every program once per round, in a rotating order) so that a slow moment of a shared machine
hits all alike; the tables give the median and the range. Then every program plays the
real-time station for --play-seconds at once, and its peak memory (VmHWM) and CPU seconds are
read from /proc; this program is measured with its window shown and hidden to the tray. Last,
the time from start to the main window mapped on the screen, for this program and Goodvibes.

Without a DISPLAY it starts Xvfb with jwm (a window manager with a tray), and ends them.
cvlc refuses to run as root: it is started as nobody through runuser then.

  latency.py --program build/test/src/app/orvoradio2 [--runs 9] [--play-seconds 60]
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import struct
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STATION = os.path.join(HERE, "..", "tests", "station", "station.py")
CLK_TCK = os.sysconf("SC_CLK_TCK")
POLL_S = 0.005
BURST_BYTES = 64 * 1024
# A sample counts as sound from this fraction of full scale on (the test tone is far louder).
SILENCE = 1 / 1000

# The goals of the first-audio ratios against cvlc, per station.
GOALS = {"real time": 0.35, "burst": 0.9}

# The other kinds of station timed beside the two MP3 stations (paths of tests/station/kinds.py).
KINDS = {
    "HLS (TS + AAC, port not 80)": "/kinds/hls/ts.m3u8",
    "HLS master playlist": "/kinds/hls/master.m3u8",
    "HLS fMP4": "/kinds/hls/fmp4.m3u8",
    "HLS behind a PLS": "/kinds/hls.pls",
    "mirror list, first entry refused": "/kinds/mirrors-refused.pls",
    "mirror list, first entry 404": "/kinds/mirrors-404.m3u",
    "308 redirect": "/kinds/redirect308",
    "M4A, moov last": "/kinds/moov-last.m4a",
    "Ogg FLAC, ~700 kbit/s": "/kinds/ogg-flac.ogg",
    "Vorbis, low rate": "/kinds/vorbis-low.ogg",
    "HLS packed AAC": "/kinds/hls/aac.m3u8",
    "HLS H.264 + AAC (a TV station's sound)": "/kinds/hls/tv.m3u8",
    "extended M3U typed as HLS": "/kinds/extended.m3u8",
    # "auth:" asks with the test station's user and password in the address.
    "station behind a password": "auth:/kinds/auth/stream.mp3",
    "HLS behind a password": "auth:/kinds/auth/hls/ts.m3u8",
    "Opus, 64 kbit/s": "/kinds/opus.ogg",
    # Served by cvlc where it is installed (tests/station/kinds.py): Windows Media Audio in ASF,
    # asked for as mmsh://, and as mms:// (what old presets name; the server speaks only MMSH).
    "MMSH": "mmsh",
    "mms:// on a server that speaks only MMSH": "mms",
}


# ---- Processes -------------------------------------------------------------------------------


class Started:
    """Processes this script started, ended in reverse order and only by their own ids."""

    def __init__(self):
        self.procs = []

    def add(self, proc):
        self.procs.append(proc)
        return proc

    def end(self):
        for proc in reversed(self.procs):
            stop(proc)


def stop(proc):
    if proc.poll() is None:
        try:
            proc.send_signal(signal.SIGTERM)
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()


def start_station(workdir, name, burst, kinds=False):
    """The test station and its port; with `kinds` it also serves MMSH (station_info)."""
    port_file = os.path.join(workdir, f"{name}.port.json")
    proc = subprocess.Popen(
        [sys.executable, STATION, "--port-file", port_file, "--log", os.path.join(workdir, f"{name}.log.jsonl"),
         "--lifetime", "7200", "--burst", str(burst)] + (["--kinds", "--mmsh"] if kinds else []),
        stdout=subprocess.DEVNULL,
    )
    deadline = time.monotonic() + (90 if kinds else 15)
    while not os.path.exists(port_file):
        if time.monotonic() > deadline or proc.poll() is not None:
            raise SystemExit("the test station did not start")
        time.sleep(0.02)
    with open(port_file, encoding="utf-8") as f:
        return proc, json.load(f)["port"]


def station_info(workdir, name):
    """What the station named `name` wrote once it listened: port, refused_port, mmsh_port."""
    with open(os.path.join(workdir, f"{name}.port.json"), encoding="utf-8") as f:
        return json.load(f)


def start_display(started):
    """Xvfb with jwm when there is no display; returns the DISPLAY value."""
    if os.environ.get("DISPLAY"):
        return os.environ["DISPLAY"]
    if not shutil.which("Xvfb"):
        raise SystemExit("no DISPLAY and no Xvfb")
    read, write = os.pipe()
    started.add(subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x800x24", "-nolisten", "tcp"],
                                 pass_fds=(write,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
    os.close(write)
    with os.fdopen(read) as f:
        display = ":" + f.readline().strip()
    if shutil.which("jwm"):
        env = dict(os.environ, DISPLAY=display)
        started.add(subprocess.Popen(["jwm"], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))
        time.sleep(1)
    return display


def as_nobody(argv):
    if os.geteuid() == 0 and shutil.which("runuser"):
        return ["runuser", "-u", "nobody", "--"] + argv
    return argv


def leaf_pid(pid):
    """The process that really plays: runuser and dbus-run-session start it as a child."""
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


def proc_usage(pid):
    """(peak kB, CPU seconds, {Rss, Anonymous ... kB})"""
    peak_kb = None
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                peak_kb = int(line.split()[1])
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime, stime
    rollup = {}
    try:
        with open(f"/proc/{pid}/smaps_rollup", encoding="ascii") as f:
            for line in f:
                parts = line.split()
                if len(parts) == 3 and parts[2] == "kB":
                    rollup[parts[0].rstrip(":")] = int(parts[1])
    except OSError:
        pass
    return peak_kb, cpu, rollup


# ---- Sound in the output files ----------------------------------------------------------------


class SoundFile:
    """Finds the first non-silent sample of a WAV file (or of raw S16LE) while it is written."""

    def __init__(self, path, raw=False):
        self.path = path
        self.raw = raw
        self.offset = None  # of the first sample
        self.width = 2
        self.kind = "int"
        self.pos = 0

    def _header(self, data):
        if self.raw:
            return 0
        if len(data) < 12 or data[:4] != b"RIFF" or data[8:12] != b"WAVE":
            return None
        pos = 12
        while pos + 8 <= len(data):
            tag, size = data[pos:pos + 4], struct.unpack_from("<I", data, pos + 4)[0]
            if tag == b"fmt ":
                if pos + 8 + 16 > len(data):
                    return None
                fmt, _, _, _, _, bits = struct.unpack_from("<HHIIHH", data, pos + 8)
                self.width = max(1, bits // 8)
                self.kind = "float" if fmt == 3 else "int"
            elif tag == b"data":
                return pos + 8
            pos += 8 + size + (size & 1)
        return None

    def sounding(self):
        try:
            with open(self.path, "rb") as f:
                if self.offset is None:
                    self.offset = self._header(f.read(4096))
                    if self.offset is None:
                        return False
                    self.pos = self.offset
                f.seek(self.pos)
                data = f.read()
        except OSError:
            return False
        usable = len(data) - len(data) % self.width
        if self.kind == "float" and self.width == 4:
            values = struct.unpack(f"<{usable // 4}f", data[:usable])
            loud = any(abs(v) > SILENCE for v in values)
        elif self.width == 2:
            values = struct.unpack(f"<{usable // 2}h", data[:usable])
            loud = any(abs(v) > SILENCE * 32768 for v in values)
        else:
            loud = any(data[:usable])
        self.pos += usable
        return loud


# ---- The players ------------------------------------------------------------------------------


def orvo_data_dir(workdir, name, autoplay=False, hidden=False):
    folder = os.path.join(workdir, name)
    os.makedirs(folder, exist_ok=True)
    general = {
        "AlwaysOnTop": "false", "AutoPlayOnStart": "true" if autoplay else "false",
        "StartHidden": "true" if hidden else "false", "TrayOnClose": "true", "TrayOnMinimize": "true",
        "Enabletheme": "true", "EnableHotKey": "false", "EnableTransparent": "false",
    }
    with open(os.path.join(folder, "Config.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<OrvoRadio>\n<General>\n')
        f.writelines(f"<{key}>{value}</{key}>\n" for key, value in general.items())
        f.write("</General>\n</OrvoRadio>\n")
    return folder


def goodvibes_settings(home, out):
    """Goodvibes's settings in a key file of its own home: its output is a file sink to `out`."""
    config = os.path.join(home, ".config", "glib-2.0", "settings")
    os.makedirs(config, exist_ok=True)
    with open(os.path.join(config, "keyfile"), "w", encoding="utf-8") as f:
        f.write(f"[io/gitlab/Goodvibes/Core]\npipeline-enabled=true\npipeline-string='filesink location={out}'\n")


class Player:
    """How to start one program on an address with its sound going to `out`."""

    def __init__(self, name, argv, env=None, raw=False, setup=None):
        self.name = name
        self.argv = argv  # "{url}" and "{out}" are filled in
        self.env = env or {}
        self.raw = raw  # writes raw S16LE samples, not a WAV file
        self.setup = setup  # called with the output path before each start

    def popen(self, url, out, display):
        if self.setup:
            self.setup(out)
        argv = [a.replace("{url}", url).replace("{out}", out) for a in self.argv]
        env = dict(os.environ, DISPLAY=display, LANG="C.UTF-8", **self.env)
        env.pop("LC_ALL", None)
        env.pop("LANGUAGE", None)
        return subprocess.Popen(argv, env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                stderr=subprocess.DEVNULL, start_new_session=True)


def players(program, workdir, baseline=None):
    table = []
    if baseline:
        folder = orvo_data_dir(workdir, "orvo-baseline")
        table.append(Player("baseline build, address given", [baseline, "--data-dir", folder,
                                                              "--audio-output=wav:{out}", "{url}"]))
    if program:
        folder = orvo_data_dir(workdir, "orvo-url")
        table.append(Player("this program, address given", [program, "--data-dir", folder, "--audio-output=wav:{out}",
                                                            "{url}"]))
        folder = orvo_data_dir(workdir, "orvo-autoplay", autoplay=True)
        table.append(Player("this program, AutoPlayOnStart", [program, "--data-dir", folder,
                                                              "--audio-output=wav:{out}", "--startup-stream={url}"]))
    if shutil.which("cvlc"):
        # Without a session bus libVLC spends some 3 s trying to start one through X11.
        table.append(Player("cvlc", as_nobody(["cvlc", "--no-dbus", "--no-video", "--aout=afile", "--audiofile-wav",
                                               "--audiofile-file={out}", "{url}"])))
    if shutil.which("mpv"):
        table.append(Player("mpv", ["mpv", "--no-config", "--ytdl=no", "--no-video", "--ao=pcm",
                                    "--ao-pcm-file={out}", "{url}"]))
    if shutil.which("goodvibes") and shutil.which("dbus-run-session"):
        table.append(goodvibes_player(workdir))
    return table


def goodvibes_player(workdir):
    # Its own session bus and settings; it plays the address given on its command line.
    home = os.path.join(workdir, "goodvibes-home")
    env = {"HOME": home, "XDG_CONFIG_HOME": os.path.join(home, ".config"), "GSETTINGS_BACKEND": "keyfile",
           "XDG_DATA_HOME": os.path.join(home, ".local", "share"), "XDG_CACHE_HOME": os.path.join(home, ".cache")}
    return Player("Goodvibes", ["dbus-run-session", "--", "goodvibes", "{url}"], env=env, raw=True,
                  setup=lambda out: goodvibes_settings(home, out))


def first_audio(player, url, out, display, timeout=20):
    """Seconds from exec to the first non-silent sample in the output file, or None."""
    if os.path.exists(out):
        os.unlink(out)
    sound = SoundFile(out, raw=player.raw)
    start = time.monotonic()
    proc = player.popen(url, out, display)
    found = None
    try:
        while time.monotonic() - start < timeout:
            if sound.sounding():
                found = time.monotonic() - start
                break
            if proc.poll() is not None:
                break
            time.sleep(POLL_S)
    finally:
        end_group(proc)
    return found


def end_group(proc):
    """Ends a player and whatever it started (runuser's cvlc, dbus-run-session's bus)."""
    if proc.poll() is None:
        try:
            os.killpg(proc.pid, signal.SIGTERM)
        except ProcessLookupError:
            pass
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()


def usage_over(player, url, out, display, seconds, results):
    proc = player.popen(url, out, display)
    try:
        time.sleep(seconds)
        results[player.name] = proc_usage(leaf_pid(proc.pid)) if proc.poll() is None else None
    except OSError:
        results[player.name] = None
    finally:
        end_group(proc)


class WindowWatch:
    """Times MapNotify events of top-level windows, as seen by xev on the root window."""

    def __init__(self, display):
        self.proc = subprocess.Popen(["stdbuf", "-oL", "xev", "-root", "-event", "substructure"],
                                     env=dict(os.environ, DISPLAY=display), stdout=subprocess.PIPE,
                                     stderr=subprocess.DEVNULL, start_new_session=True)
        self.maps = []
        self.lock = threading.Lock()
        threading.Thread(target=self._read, daemon=True).start()
        time.sleep(0.5)

    def _read(self):
        # xev writes each event over two lines or more; "override NO" leaves out menus and tips.
        pending = False
        for line in iter(self.proc.stdout.readline, b""):
            now = time.monotonic()
            if line.startswith(b"MapNotify event"):
                pending = True
            elif pending:
                if b"override NO" in line:
                    with self.lock:
                        self.maps.append(now)
                pending = False

    def first_after(self, moment, timeout):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            with self.lock:
                later = [t for t in self.maps if t > moment]
            if later:
                return min(later) - moment
            time.sleep(POLL_S)
        return None

    def close(self):
        end_group(self.proc)


def window_mapped(player, url, out, display, watch, timeout=20):
    start = time.monotonic()
    proc = player.popen(url, out, display)
    try:
        return watch.first_after(start, timeout)
    finally:
        end_group(proc)


# ---- Reporting --------------------------------------------------------------------------------


def spread(values):
    if not values:
        return "no audio"
    return f"{statistics.median(values):.3f} s ({min(values):.3f}–{max(values):.3f})"


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", help="this program's executable (orvoradio2)")
    parser.add_argument("--baseline", help="another build of it to compare with, such as the last release")
    parser.add_argument("--runs", type=int, default=9, help="rounds of first-audio runs")
    parser.add_argument("--play-seconds", type=int, default=60, help="0 skips memory and CPU")
    parser.add_argument("--window-runs", type=int, default=5, help="0 skips the start-to-window runs")
    parser.add_argument("--only", help="regular expression: measure only the players whose name matches")
    parser.add_argument("--json", help="also write the raw figures here")
    parser.add_argument("--kinds", default="", help="regular expression: the other kinds of station to time "
                        "(HLS, mirror list...); '^$' for none")
    args = parser.parse_args()

    started = Started()
    workdir = tempfile.mkdtemp(prefix="orvo-bench-")
    os.chmod(workdir, 0o755)
    outdir = os.path.join(workdir, "out")
    os.makedirs(outdir)
    os.chmod(outdir, 0o777)  # cvlc writes here as nobody
    raw = {"first_audio": {}, "usage": {}, "window": {}}
    try:
        display = start_display(started)
        stations = {}
        for name, burst in (("real time", 0), ("burst", BURST_BYTES)):
            proc, port = start_station(workdir, name.replace(" ", "-"), burst, kinds=name == "real time")
            started.add(proc)
            stations[name] = f"http://127.0.0.1:{port}/stream.mp3"
            if name == "real time":
                # The other kinds, from the real-time station (tests/station/kinds.py).
                mmsh_port = station_info(workdir, name.replace(" ", "-")).get("mmsh_port", 0)
                for kind, path in KINDS.items():
                    if args.kinds and not re.search(args.kinds, kind):
                        continue
                    if path in ("mmsh", "mms"):
                        if mmsh_port:
                            stations[kind] = f"{path}://127.0.0.1:{mmsh_port}"
                    elif path.startswith("auth:"):
                        stations[kind] = f"http://listener:secret@127.0.0.1:{port}{path[len('auth:'):]}"
                    else:
                        stations[kind] = f"http://127.0.0.1:{port}{path}"
        table = players(args.program, workdir, args.baseline)
        if args.only:
            table = [p for p in table if re.search(args.only, p.name)]
        out = os.path.join(outdir, "sound.wav")

        print(f"First audio: seconds from exec to the first non-silent sample written, median (range) of "
              f"{args.runs} interleaved runs")
        times = {(p.name, s): [] for p in table for s in stations}
        for run in range(args.runs):
            order = table[run % len(table):] + table[:run % len(table)]
            for player in order:
                for station, url in stations.items():
                    t = first_audio(player, url, out, display)
                    if t is not None:
                        times[(player.name, station)].append(t)
                    time.sleep(0.2)
        print()
        # One row per station, one column per program: the kinds make the table long.
        print("| station | " + " | ".join(p.name for p in table) + " |")
        print("|---|" + "---|" * len(table))
        for station in stations:
            label = {"real time": "MP3, sent in real time", "burst": "MP3, a 64 KB burst first"}.get(station, station)
            print(f"| {label} | " + " | ".join(spread(times[(p.name, station)]) for p in table) + " |")
        raw["first_audio"] = {f"{p} / {s}": v for (p, s), v in times.items()}
        print()
        for player in table:
            if not player.name.startswith("this program"):
                continue
            for station in GOALS:
                ours, cvlc = times[(player.name, station)], times.get(("cvlc", station), [])
                if ours and cvlc:
                    ratio = statistics.median(ours) / statistics.median(cvlc)
                    verdict = "met" if ratio <= GOALS[station] else "missed"
                    print(f"- {player.name}, {station}: {ratio:.2f} × cvlc (goal ≤ {GOALS[station]}: {verdict})")

        if args.play_seconds:
            usage_table = list(table)
            if args.program and (not args.only or re.search(args.only, "this program, hidden")):
                folder = orvo_data_dir(workdir, "orvo-hidden", hidden=True)
                usage_table.append(Player("this program, hidden to the tray",
                                          [args.program, "--data-dir", folder, "--audio-output=wav:{out}", "{url}"]))
            usage_table = [p for p in usage_table if p.name != "this program, AutoPlayOnStart"]
            # This program's two rows play one after the other: a second instance of a program
            # that keeps to one instance would hand its address to the first and end.
            results = {}
            ours = [p for p in usage_table if p.name.startswith(("this program", "baseline"))]
            rounds = [[p for p in usage_table if p not in ours[1:]]] + [[p] for p in ours[1:]]
            for players_at_once in rounds:
                threads = []
                for index, player in enumerate(players_at_once):
                    path = os.path.join(outdir, f"usage{index}.wav")
                    threads.append(threading.Thread(target=usage_over, args=(player, stations["real time"], path,
                                                                             display, args.play_seconds, results)))
                for thread in threads:
                    thread.start()
                for thread in threads:
                    thread.join()
            print()
            print(f"Playing the real-time station for {args.play_seconds} s, the peers at once: peak memory (VmHWM), "
                  "memory at the end by kind (anonymous, file-backed), CPU seconds")
            print()
            print("| | peak | anonymous | file-backed | CPU |")
            print("|---|---|---|---|---|")
            for player in usage_table:
                usage = results.get(player.name)
                if usage and usage[0] is not None:
                    peak, cpu, rollup = usage
                    anon = rollup.get("Anonymous", 0) / 1024
                    filed = (rollup.get("Rss", 0) - rollup.get("Anonymous", 0)) / 1024
                    print(f"| {player.name} | {peak / 1024:.1f} MB | {anon:.1f} MB | {filed:.1f} MB | {cpu:.2f} s |")
                    raw["usage"][player.name] = {"peak_kb": peak, "cpu_s": cpu, "rollup": rollup}
                else:
                    print(f"| {player.name} | not measured | | | |")
            by_name = {name: value for name, value in raw["usage"].items()}
            gv = by_name.get("Goodvibes")
            if gv:
                for name in ("baseline build, address given", "this program, address given",
                             "this program, hidden to the tray"):
                    if name in by_name:
                        print(f"- {name}: peak {by_name[name]['peak_kb'] / gv['peak_kb']:.2f} × Goodvibes")

        window_players = [p for p in table if p.name in ("baseline build, address given", "this program, address given",
                                                         "Goodvibes")]
        if args.window_runs and window_players and shutil.which("xev"):
            watch = WindowWatch(display)
            mapped = {p.name: [] for p in window_players}
            try:
                for run in range(args.window_runs):
                    for player in window_players:
                        t = window_mapped(player, stations["real time"], out, display, watch)
                        if t is not None:
                            mapped[player.name].append(t)
                        time.sleep(0.3)
            finally:
                watch.close()
            print()
            print(f"Start to main window mapped, median (range) of {args.window_runs}:")
            print()
            for player in window_players:
                print(f"- {player.name}: {spread(mapped[player.name])}")
            raw["window"] = mapped
        if args.json:
            with open(args.json, "w", encoding="utf-8") as f:
                json.dump(raw, f, indent=1)
    finally:
        started.end()
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
