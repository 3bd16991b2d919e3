#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""What the program costs, and whether it survives, on each fault of the local test station.

For every case the program starts offscreen with AutoPlayOnStart on the case's address (its
reconnect check runs as it would for a user), plays for --seconds, and is ended. Reported per
case: peak memory (VmHWM), mean CPU over the run in percent of one core, the requests the
station saw for the case's path, and whether the program was still alive at the end.

  faults.py --program build/dev/src/app/orvoradio2 [--seconds 40] [--only self.m3u,zeros]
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
CLK_TCK = os.sysconf("SC_CLK_TCK")

# name, path on the station (or a full address), what it stands for
CASES = [
    ("stream", "/stream.mp3", "a station that works"),
    ("stall", "/stall.mp3?after=5", "stops sending after 5 s, keeps the connection open"),
    ("self.m3u", "/self.m3u", "an M3U whose only entry is itself"),
    ("self.pls", "/self.pls", "a PLS whose only entry is itself"),
    ("nested", "/nested.m3u", "playlists nested without end"),
    ("huge", "/huge.m3u?mb=50", "a 50 MB playlist"),
    ("endless", "/endless.m3u", "a playlist that never ends"),
    ("zeros", "/zeros", "an endless stream of zero bytes"),
    ("dev-zero", "file:///dev/zero", "the local file /dev/zero"),
]


def start_station(workdir):
    port_file = os.path.join(workdir, "port.json")
    log = os.path.join(workdir, "station.jsonl")
    proc = subprocess.Popen(
        [sys.executable, STATION, "--port-file", port_file, "--log", log, "--lifetime", "900"],
        stdout=subprocess.DEVNULL,
    )
    deadline = time.monotonic() + 15
    while not os.path.exists(port_file):
        if time.monotonic() > deadline or proc.poll() is not None:
            raise SystemExit("the test station did not start")
        time.sleep(0.02)
    with open(port_file, encoding="utf-8") as f:
        return proc, json.load(f)["port"], log


def write_data(folder):
    files = {
        "Config.xml": "<OrvoRadio>\n  <General>\n    <AutoPlayOnStart>true</AutoPlayOnStart>\n  </General>\n</OrvoRadio>\n",
        "Favorites.xml": '<OrvoRadio version="Orvo Radio Favorites 2.0">\n</OrvoRadio>\n',
        "Playlist.xml": "<OrvoRadio>\n<Playlist1>\n</Playlist1>\n</OrvoRadio>\n",
    }
    for name, text in files.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as f:
            f.write(text)


def proc_figures(pid):
    """(peak RSS in kB, CPU seconds) of a running process, or None when it is gone."""
    try:
        with open(f"/proc/{pid}/status", encoding="utf-8") as f:
            status = f.read()
        with open(f"/proc/{pid}/stat", encoding="utf-8") as f:
            stat = f.read()
    except OSError:
        return None
    if "State:\tZ" in status:
        return None
    hwm = next((int(line.split()[1]) for line in status.splitlines() if line.startswith("VmHWM:")), 0)
    fields = stat[stat.rindex(")") + 2 :].split()
    return hwm, (int(fields[11]) + int(fields[12])) / CLK_TCK


def requests(log, path):
    count = 0
    with open(log, encoding="utf-8") as f:
        for line in f:
            entry = json.loads(line)
            if entry.get("event") == "request" and entry.get("path") == path:
                count += 1
    return count


def run_case(program, name, address, seconds):
    with tempfile.TemporaryDirectory(prefix=f"orvo-fault-{name}-") as work:
        station, port, log = start_station(work)
        data = os.path.join(work, "data")
        os.mkdir(data)
        write_data(data)
        url = address if "://" in address else f"http://127.0.0.1:{port}{address}"
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen", XDG_RUNTIME_DIR=work, HOME=work)
        app = subprocess.Popen(
            [program, f"--data-dir={data}", "--audio-output=null", f"--startup-stream={url}"],
            env=env,
            stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL,
        )
        peak, cpu, alive = 0, 0.0, True
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            time.sleep(0.25)
            figures = proc_figures(app.pid)
            if figures is None or app.poll() is not None:
                alive = False
                break
            peak, cpu = max(peak, figures[0]), figures[1]
        elapsed = seconds - max(0.0, deadline - time.monotonic())
        if app.poll() is None:
            app.send_signal(signal.SIGTERM)
            try:
                app.wait(10)
            except subprocess.TimeoutExpired:
                app.kill()
                app.wait()
        exit_code = app.returncode
        station.send_signal(signal.SIGTERM)
        station.wait(10)
        path = address.split("?")[0] if "://" not in address else None
        count = requests(log, path) if path else None
        return {
            "case": name,
            "alive": alive,
            "exit": exit_code,
            "seconds": round(elapsed, 1),
            "peak_rss_mb": round(peak / 1024, 1),
            "cpu_percent": round(100 * cpu / elapsed, 1) if elapsed > 0 else 0,
            "requests": count,
        }


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True, help="the orvoradio2 executable")
    parser.add_argument("--seconds", type=float, default=40, help="how long each case runs")
    parser.add_argument("--only", default="", help="comma-separated case names")
    args = parser.parse_args()
    only = {name for name in args.only.split(",") if name}
    print(f"{'case':10} {'alive':>5} {'exit':>5} {'peak MB':>8} {'CPU %':>6} {'requests':>8}  what")
    for name, address, what in CASES:
        if only and name not in only:
            continue
        r = run_case(args.program, name, address, args.seconds)
        requests_text = "-" if r["requests"] is None else str(r["requests"])
        print(
            f"{name:10} {str(r['alive']):>5} {str(r['exit']):>5} {r['peak_rss_mb']:8.1f} {r['cpu_percent']:6.1f} "
            f"{requests_text:>8}  {what}",
            flush=True,
        )
    return 0


if __name__ == "__main__":
    sys.exit(main())
