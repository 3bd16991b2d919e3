#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Processor time and wake-ups while playing: this program beside cvlc on the same station.

Both play the local real-time MP3 station at once, their sound written to a file (neither
output waits for a clock, so what is counted is the work of reading and decoding). Once both
have played for --settle seconds, the time on a processor and the context switches of every
thread are read from /proc, and again --seconds later. Rounds start both afresh; the
table gives the mean per round and the ratio to cvlc. Only 127.0.0.1 is reached.

  playing_cpu.py --program build/rel/src/app/orvoradio2 [--seconds 30] [--rounds 3]
"""

import argparse
import os
import shutil
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import latency  # noqa: E402 - the shared helpers: processes, display, station, players


def counters(pid):
    """(CPU seconds, context switches) of every thread of `pid`."""
    cpu = 0.0
    switches = 0
    for task in os.listdir(f"/proc/{pid}/task"):
        try:
            # Time on a processor in nanoseconds: /proc's clock ticks are 10 ms, too coarse for
            # a player that uses a few of them a second.
            with open(f"/proc/{pid}/task/{task}/schedstat", encoding="ascii") as f:
                cpu += int(f.read().split()[0]) / 1e9
            with open(f"/proc/{pid}/task/{task}/status", encoding="ascii") as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        switches += int(line.split()[1])
        except OSError:
            pass  # a thread that ended between the listing and the reading
    return cpu, switches


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--seconds", type=float, default=30)
    parser.add_argument("--settle", type=float, default=5)
    parser.add_argument("--rounds", type=int, default=3)
    args = parser.parse_args()
    if not shutil.which("cvlc"):
        raise SystemExit("cvlc is not installed")

    started = latency.Started()
    results = {}
    with tempfile.TemporaryDirectory(prefix="orvo-playing-cpu-") as workdir:
        # The program refuses a data folder inside a folder others can write: only the sound
        # files go to one (cvlc writes them as nobody).
        os.chmod(workdir, 0o755)
        outdir = os.path.join(workdir, "out")
        os.makedirs(outdir)
        os.chmod(outdir, 0o777)
        try:
            display = latency.start_display(started)
            station, port = latency.start_station(workdir, "station", 0)
            started.add(station)
            url = f"http://127.0.0.1:{port}/stream.mp3"
            table = [p for p in latency.players(args.program, workdir)
                     if p.name in ("this program, address given", "cvlc")]
            for round_number in range(args.rounds):
                procs = {}
                for player in table:
                    out = os.path.join(outdir, f"{round_number}-{len(procs)}.wav")
                    procs[player.name] = player.popen(url, out, display)
                try:
                    time.sleep(args.settle)
                    before = {name: counters(latency.leaf_pid(proc.pid)) for name, proc in procs.items()}
                    time.sleep(args.seconds)
                    after = {name: counters(latency.leaf_pid(proc.pid)) for name, proc in procs.items()}
                finally:
                    for proc in procs.values():
                        latency.end_group(proc)
                for name in procs:
                    cpu = after[name][0] - before[name][0]
                    wakeups = (after[name][1] - before[name][1]) / args.seconds
                    results.setdefault(name, []).append((cpu, wakeups))
                    print(f"round {round_number + 1}: {name}: {cpu:.2f} s CPU, {wakeups:.0f} wake-ups a second",
                          flush=True)
        finally:
            started.end()
    print(f"\n| {args.seconds:.0f} s of the real-time MP3 station, mean of {args.rounds} | CPU seconds | "
          "wake-ups a second |")
    print("|---|---|---|")
    means = {name: (sum(c for c, _ in rows) / len(rows), sum(w for _, w in rows) / len(rows))
             for name, rows in results.items()}
    for name, (cpu, wakeups) in means.items():
        print(f"| {name} | {cpu:.2f} s | {wakeups:.0f} |")
    if "cvlc" in means and means["cvlc"][0] > 0:
        for name, (cpu, _) in means.items():
            if name != "cvlc":
                print(f"\n{name}: {cpu / means['cvlc'][0]:.2f} × cvlc's CPU (goal ≤ 1.1)")


if __name__ == "__main__":
    main()
