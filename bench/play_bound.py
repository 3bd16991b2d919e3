#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""How far every kind of honest station stays from the bound of the play, and what the bound
does to a station that goes beyond it.

The bound (src/player/playback_limits.h): the program may grow 256 MB above what it was when the
station began, and the engine may not keep a core busy for 10 s. Each kind plays in a program of
its own, all at once, against the local test station, sound written to a file; a program with no
station gives the idle size. Every second the resident memory and the processor time are read.
Per kind: the highest memory above the idle program, and the highest share of a core over any
10 s (all the program's threads: an upper bound of the engine's). Then the hostile HLS station
whose segment never ends: its peak, how long it took to stop, and whether it was asked again.

  play_bound.py --program build/rel/src/app/orvoradio2 [--seconds 60] [--margin 0.25]

Fails (status 1) when an honest kind comes within --margin of the bound (a quarter of it by
default: 64 MB, or a quarter of a core over 10 s), or when the hostile station is still asked
for after its flood began, or is never stopped.
"""

import argparse
import json
import os
import signal
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STATION = os.path.join(HERE, "..", "tests", "station", "station.py")

KINDS = {
    "MP3, real time": "/stream.mp3",
    "HLS, MPEG-TS + AAC": "/kinds/hls/ts.m3u8",
    "HLS master playlist": "/kinds/hls/master.m3u8",
    "HLS fMP4": "/kinds/hls/fmp4.m3u8",
    "HLS packed AAC": "/kinds/hls/aac.m3u8",
    "HLS H.264 + AAC": "/kinds/hls/tv.m3u8",
    "HLS behind a PLS": "/kinds/hls.pls",
    "mirror list, first refused": "/kinds/mirrors-refused.pls",
    "mirror list, first 404": "/kinds/mirrors-404.m3u",
    "308 redirect": "/kinds/redirect308",
    "M4A, moov last": "/kinds/moov-last.m4a",
    "Ogg FLAC, ~700 kbit/s": "/kinds/ogg-flac.ogg",
    "Vorbis, low rate": "/kinds/vorbis-low.ogg",
    "extended M3U typed as HLS": "/kinds/extended.m3u8",
    "MMSH": "mmsh",
}
HOSTILE = "/kinds/hls/endless.m3u8"
CORE_WINDOW = 10
LIMIT_MB = 256


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status", encoding="ascii") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return None


def cpu_seconds(pid):
    try:
        with open(f"/proc/{pid}/stat", encoding="ascii") as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return (int(fields[11]) + int(fields[12])) / os.sysconf("SC_CLK_TCK")
    except OSError:
        return None


def data_folder(work, name):
    folder = os.path.join(work, "".join(c if c.isalnum() else "-" for c in name))
    os.makedirs(folder, mode=0o700, exist_ok=True)
    with open(os.path.join(folder, "Config.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<OrvoRadio>\n<General>\n<AutoPlayOnStart>false</AutoPlayOnStart>\n'
                "<EnableHotKey>false</EnableHotKey>\n</General>\n</OrvoRadio>\n")
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--margin", type=float, default=0.25, help="share of the bound an honest kind may reach")
    args = parser.parse_args()

    work = tempfile.mkdtemp(prefix="orvo-bound-")
    port_file = os.path.join(work, "port.json")
    log = os.path.join(work, "station.jsonl")
    station = subprocess.Popen([sys.executable, STATION, "--port-file", port_file, "--log", log, "--lifetime",
                                str(args.seconds + 600), "--kinds", "--mmsh"], stdout=subprocess.DEVNULL)
    deadline = time.monotonic() + 180
    while not os.path.exists(port_file) and time.monotonic() < deadline and station.poll() is None:
        time.sleep(0.2)
    with open(port_file, encoding="utf-8") as f:
        info = json.load(f)
    base = f"http://127.0.0.1:{info['port']}"
    addresses = {name: base + path for name, path in KINDS.items() if path != "mmsh"}
    if info.get("mmsh_port"):
        addresses["MMSH"] = f"mmsh://127.0.0.1:{info['mmsh_port']}"
    addresses = {"(idle: no station)": None, **addresses}

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="C.UTF-8")
    players = {}

    def launch(name, address):
        folder = data_folder(work, name)
        command = [args.program, "--data-dir", folder, f"--audio-output=wav:{folder}/out.wav"]
        return subprocess.Popen(command + ([address] if address else []), env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)

    for name, address in addresses.items():
        players[name] = launch(name, address)
    samples = {name: [] for name in players}
    started = time.monotonic()
    try:
        while time.monotonic() - started < args.seconds:
            for name, proc in players.items():
                samples[name].append((time.monotonic() - started, rss_mb(proc.pid), cpu_seconds(proc.pid)))
            time.sleep(1)
    finally:
        for proc in players.values():
            try:
                os.killpg(proc.pid, signal.SIGTERM)
                proc.wait(10)
            except (OSError, subprocess.TimeoutExpired):
                os.killpg(proc.pid, signal.SIGKILL)

    idle_rows = [rss for _, rss, _ in samples.pop("(idle: no station)") if rss is not None]
    idle = max(idle_rows)
    print(f"idle program: {idle:.1f} MB; bound {LIMIT_MB} MB above it, and {CORE_WINDOW} s of a whole core")
    print(f"{'kind':<30} {'peak MB':>8} {'above idle':>11} {'of bound':>9} {'core, worst 10 s':>17}")
    failed = []
    for name, rows in samples.items():
        memory = [rss for _, rss, _ in rows if rss is not None]
        if not memory:
            print(f"{name:<30} ended")
            failed.append(name)
            continue
        worst = 0.0
        for i, (t, _, cpu) in enumerate(rows):
            later = [(t2, c2) for t2, _, c2 in rows[i:] if t2 - t >= CORE_WINDOW and c2 is not None]
            if later and cpu is not None:
                t2, c2 = later[0]
                worst = max(worst, (c2 - cpu) / (t2 - t))
        above = max(memory) - idle
        print(f"{name:<30} {max(memory):8.1f} {above:11.1f} {above / LIMIT_MB:8.1%} {worst:16.1%}")
        if above / LIMIT_MB > args.margin or worst > args.margin:
            failed.append(name)

    # The hostile station, alone, sampled four times a second.
    since = sum(1 for _ in open(log, encoding="utf-8"))
    proc = launch("hostile", base + HOSTILE)
    began = time.monotonic()
    peak = 0.0
    stopped_at = None
    rows = []
    try:
        while time.monotonic() - began < 30:
            rss = rss_mb(proc.pid)
            rows.append((time.monotonic() - began, rss))
            if rss is not None:
                peak = max(peak, rss)
            time.sleep(0.25)
    finally:
        os.killpg(proc.pid, signal.SIGTERM)
        proc.wait(10)
    with open(log, encoding="utf-8") as f:
        entries = [json.loads(line) for line in f][since:]
    playlists = [e["time"] for e in entries if e.get("event") == "request" and e.get("path") == HOSTILE]
    flood = 3.0  # the segment comes in real time for its first 3 s
    for t, rss in rows:
        if t > flood and rss is not None and stopped_at is None and rss == rows[-1][1]:
            stopped_at = t
    last = rows[-1][1]
    print(f"endless HLS segment: peak {peak:.0f} MB ({peak - idle:.0f} above idle), settled at {last:.0f} MB "
          f"from {stopped_at or 0:.1f} s (the flood begins at {flood:.0f} s); its playlist asked "
          f"{len(playlists)} times in 30 s, the last {playlists[-1] - playlists[0]:.1f} s after the first"
          if playlists else "endless HLS segment: never asked")
    # Asked every two seconds while it plays: asked well after its flood began, it was not
    # stopped (or was started again).
    if not playlists or playlists[-1] - playlists[0] > flood + 10 or last is None or last - idle > LIMIT_MB:
        failed.append("endless HLS segment")
    station.terminate()
    station.wait(10)
    if failed:
        print("too near the bound, or not held to it: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
