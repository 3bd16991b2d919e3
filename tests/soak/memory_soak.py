#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A radio left on all day: the program plays each kind of station for an hour, and its memory
is read every minute. Fails when any kind is above the limit after its first ten minutes.

Every kind plays in a program of its own, all at once, against the local test station, with
the sound written to a file (a file output is not paced, so this is the engine's own memory,
without a sound server). Prints one row per sample and the curve per kind at the end.

The HLS kinds run 15 minutes before they loop. A loop is a discontinuity, which starts the
engine's HLS reader afresh and empties what it keeps of the segments already read (up to 5 MiB,
reached after some ten minutes of a 64 kbit/s station): with the station's usual minute-long
loops the soak never saw that memory, which a real station, looping never, always holds.

  memory_soak.py --program build/dev/src/app/orvoradio2 [--minutes 60] [--interval 60] [--limit-mb 40]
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


def config(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Config.xml"), "w", encoding="utf-8") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n<OrvoRadio>\n<General>\n<AutoPlayOnStart>false</AutoPlayOnStart>\n'
                "<EnableHotKey>false</EnableHotKey>\n</General>\n</OrvoRadio>\n")
    return folder


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--minutes", type=float, default=60)
    parser.add_argument("--interval", type=float, default=60, help="seconds between samples")
    parser.add_argument("--limit-mb", type=float, default=40)
    parser.add_argument("--only", help="comma-separated kinds")
    parser.add_argument("--json", help="also write the samples here")
    args = parser.parse_args()
    kinds = {k: v for k, v in KINDS.items() if not args.only or k in args.only.split(",")}

    work = tempfile.mkdtemp(prefix="orvo-soak-")
    port_file = os.path.join(work, "port.json")
    lifetime = args.minutes * 60 + 600
    station = subprocess.Popen([sys.executable, STATION, "--port-file", port_file, "--lifetime", str(lifetime),
                                "--kinds", "--mmsh", "--hls-minutes", str(HLS_MINUTES)], stdout=subprocess.DEVNULL)
    deadline = time.monotonic() + 120
    while not os.path.exists(port_file) and time.monotonic() < deadline and station.poll() is None:
        time.sleep(0.2)
    with open(port_file, encoding="utf-8") as f:
        info = json.load(f)
    port = info["port"]
    addresses = {name: f"http://127.0.0.1:{port}{path}" for name, path in kinds.items() if path != "mmsh"}
    if "MMSH" in kinds and info.get("mmsh_port"):
        addresses["MMSH"] = f"mmsh://127.0.0.1:{info['mmsh_port']}"
    kinds = {name: path for name, path in kinds.items() if name in addresses}

    env = dict(os.environ, QT_QPA_PLATFORM="offscreen", LANG="C.UTF-8")
    players = {}
    for name in kinds:
        folder = config(os.path.join(work, name.replace(" ", "-")))
        out = os.path.join(work, name.replace(" ", "-") + ".wav")
        players[name] = subprocess.Popen(
            [args.program, "--data-dir", folder, f"--audio-output=wav:{out}", addresses[name]],
            env=env, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)

    samples = {name: [] for name in kinds}
    started = time.monotonic()
    print("minute  " + "  ".join(f"{name:>11}" for name in kinds), flush=True)
    try:
        while True:
            minute = (time.monotonic() - started) / 60
            row = []
            for name, proc in players.items():
                value = rss_mb(proc.pid)
                samples[name].append((round(minute, 2), value, cpu_seconds(proc.pid)))
                row.append(f"{value:11.1f}" if value is not None else f"{'ended':>11}")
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
                os.killpg(proc.pid, signal.SIGKILL)
        station.terminate()
        station.wait(10)

    if args.json:
        with open(args.json, "w", encoding="utf-8") as f:
            json.dump(samples, f)
    failed = []
    for name, rows in samples.items():
        last = rows[-1][1]
        peak = max((v for _, v, _ in rows if v is not None), default=None)
        # Judged by the highest sample once every kind holds what it keeps (the HLS kinds
        # after some ten minutes): a kind whose fixture loops may be low at the last sample.
        settled_rows = [v for minute, v, _ in rows if v is not None and minute >= SETTLED_MINUTE]
        settled = max(settled_rows) if settled_rows else peak
        cpu = rows[-1][2]
        judged = f"highest from minute {SETTLED_MINUTE} {settled} MB, " if settled_rows else ""
        print(f"{name}: first {rows[0][1]} MB, last {last} MB, peak {peak} MB, {judged}CPU {cpu} s")
        if last is None or settled is None or settled > args.limit_mb:
            failed.append(name)
    if failed:
        print("above the limit or ended: " + ", ".join(failed))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
