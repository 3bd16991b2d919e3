#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Start latency, memory and CPU of this program's player, against cvlc and mpv.

All three play the same endless MP3 stream from the local test station, which sends in real
time (no burst on connect), so the start delay is what each player waits for before it lets
audio out. "First audio" is:
  this player:  state 3, which it reaches when libVLC's cache is full (the driver prints it)
  cvlc:         libVLC's "Buffering 100%" / "Stream buffering done" in its -vv log
  mpv:          "starting audio playback" in its -v log
Each is timed from the moment its process is started (so start-up counts for all alike),
median of --runs. Then each plays for --play-seconds and its peak memory (VmHWM) and CPU
seconds (utime + stime) are read from /proc just before it is stopped.

cvlc refuses to run as root: it is started as nobody through runuser then.

  latency.py --driver build/bench/bench_player_latency [--runs 5] [--play-seconds 60]
"""

import argparse
import json
import os
import re
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
STATION = os.path.join(HERE, "..", "tests", "station", "station.py")
CLK_TCK = os.sysconf("SC_CLK_TCK")


def start_station(workdir):
    port_file = os.path.join(workdir, "port.json")
    proc = subprocess.Popen(
        [sys.executable, STATION, "--port-file", port_file, "--log", os.path.join(workdir, "log.jsonl"),
         "--lifetime", "1800"],
        stdout=subprocess.DEVNULL,
    )
    deadline = time.monotonic() + 15
    while not os.path.exists(port_file):
        if time.monotonic() > deadline or proc.poll() is not None:
            raise SystemExit("the test station did not start")
        time.sleep(0.02)
    with open(port_file, encoding="utf-8") as f:
        return proc, json.load(f)["port"]


def as_nobody(argv):
    if os.geteuid() == 0 and shutil.which("runuser"):
        return ["runuser", "-u", "nobody", "--"] + argv
    return argv


def players(driver, url):
    """name -> (argv, regex marking first audio)."""
    table = {}
    if driver:
        table["orvo"] = ([driver, url, "--seconds", "{seconds}"], re.compile(r"^first_audio_ms "))
    if shutil.which("cvlc"):
        table["cvlc"] = (
            as_nobody(["cvlc", "-vv", "--no-video", "--aout=alsa", "--alsa-audio-device=null", url]),
            re.compile(r"Buffering 100%|Stream buffering done"),
        )
    if shutil.which("mpv"):
        table["mpv"] = (
            ["mpv", "--no-config", "--ytdl=no", "--no-video", "--ao=null", "--msg-level=all=v", url],
            re.compile(r"starting audio playback"),
        )
    return table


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
        pid = int(children[0])
    return pid


def proc_usage(pid):
    peak_kb = None
    with open(f"/proc/{pid}/status", encoding="ascii") as f:
        for line in f:
            if line.startswith("VmHWM:"):
                peak_kb = int(line.split()[1])
    with open(f"/proc/{pid}/stat", encoding="ascii") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    cpu = (int(fields[11]) + int(fields[12])) / CLK_TCK  # utime, stime
    return peak_kb, cpu


def run(argv, marker, timeout, play_seconds=0):
    """Starts argv; returns (seconds to the marker or None, (peak kB, cpu s) after play_seconds)."""
    argv = [a.replace("{seconds}", str(play_seconds)) for a in argv]
    start = time.monotonic()
    proc = subprocess.Popen(argv, stdout=subprocess.PIPE, stderr=subprocess.STDOUT, bufsize=0)
    found = threading.Event()
    seen = {}

    def reader():
        buf = b""
        while True:
            chunk = proc.stdout.read(4096)
            if not chunk:
                return
            buf += chunk
            *lines, buf = re.split(rb"[\r\n]", buf)
            for line in lines:
                if not found.is_set() and marker.search(line.decode("utf-8", "replace")):
                    seen["t"] = time.monotonic() - start
                    found.set()

    thread = threading.Thread(target=reader, daemon=True)
    thread.start()
    found.wait(timeout)
    usage = None
    if found.is_set() and play_seconds:
        time.sleep(max(0.0, play_seconds - (time.monotonic() - start) - 0.5))
        try:
            usage = proc_usage(leaf_pid(proc.pid))
        except OSError:
            usage = None
    if proc.poll() is None:
        proc.send_signal(signal.SIGTERM)
        try:
            proc.wait(5)
        except subprocess.TimeoutExpired:
            proc.kill()
            proc.wait()
    thread.join(2)
    return seen.get("t"), usage


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--driver", help="bench_player_latency binary (this program's player)")
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--play-seconds", type=int, default=60)
    args = parser.parse_args()

    workdir = tempfile.mkdtemp(prefix="orvo-bench-")
    os.chmod(workdir, 0o755)
    station, port = start_station(workdir)
    url = f"http://127.0.0.1:{port}/stream.mp3"
    try:
        table = players(args.driver, url)
        print(f"station: {url} (64 kbit/s MP3, real time, no burst)")
        print(f"first audio, seconds from process start, median of {args.runs}:")
        medians = {}
        for name, (argv, marker) in table.items():
            times = []
            for _ in range(args.runs):
                t, _ = run(argv, marker, timeout=20)
                if t is not None:
                    times.append(t)
            if times:
                medians[name] = statistics.median(times)
                print(f"  {name:5s} {medians[name]:.3f}  (runs: {', '.join(f'{t:.3f}' for t in times)})")
            else:
                print(f"  {name:5s} no audio")
        if "orvo" in medians:
            for other in ("mpv", "cvlc"):
                if other in medians:
                    print(f"  orvo / {other}: {medians['orvo'] / medians[other]:.2f}")

        if args.play_seconds:
            print(f"playing {args.play_seconds} s (all three at once): peak memory (VmHWM), CPU seconds")
            results = {}

            def measure(name, argv, marker):
                results[name] = run(argv, marker, timeout=20, play_seconds=args.play_seconds)[1]

            threads = [threading.Thread(target=measure, args=(n, a, m)) for n, (a, m) in table.items()]
            for t in threads:
                t.start()
            for t in threads:
                t.join()
            for name in table:
                usage = results.get(name)
                if usage and usage[0] is not None:
                    print(f"  {name:5s} {usage[0] / 1024:6.1f} MB  {usage[1]:5.2f} s CPU")
                else:
                    print(f"  {name:5s} not measured")
    finally:
        station.terminate()
        station.wait(5)
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
