#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""CPU of the program playing the local test station for --seconds, without and with recording.

Starts a private display (Xvfb + jwm) and the test station, starts the program on a stream whose
title changes every --every seconds, and reads its CPU seconds (run time, /proc) over the
same span of time after it plays: once as it is, once after Recording > Begin Recording was
chosen with the mouse and the keyboard (as a user does). Rounds alternate the two. Prints a table
and the extra CPU of recording in percent. Only 127.0.0.1 is reached.

CPU time is the scheduler's run time of every thread (/proc/PID/task/*/schedstat, nanoseconds):
the clock ticks of /proc/PID/stat count in 10 ms steps, about what recording costs in a minute.
The main thread, where the recorder reads and writes, is also shown on its own: the engine's
threads vary from run to run by more than the whole recording costs.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import latency  # noqa: E402 - the shared helpers: processes, display, station, /proc usage

# The menu bar in the main window's client area: File's title, then the titles to its right.
FILE_TITLE = (14, 9)
RECORDING_MENU_STEPS = 4  # File, Favorites, Playing, Presets… the Recording menu is the fifth


def window_of(pid, display, timeout=20):
    env = dict(os.environ, DISPLAY=display)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], env=env,
                               capture_output=True, text=True).stdout.split()
        if found:
            return found[-1]
        time.sleep(0.2)
    raise SystemExit("the program's window did not show")


def begin_recording(window, display):
    env = dict(os.environ, DISPLAY=display)

    def xdo(*args):
        subprocess.run(["xdotool", *args], env=env, check=True)

    xdo("windowactivate", "--sync", window)
    xdo("mousemove", "--window", window, str(FILE_TITLE[0]), str(FILE_TITLE[1]))
    xdo("click", "1")
    time.sleep(0.3)
    for _ in range(RECORDING_MENU_STEPS):
        xdo("key", "Right")
        time.sleep(0.1)
    xdo("key", "Return")  # the first item: Begin Recording


def recorder_connections(log_path, path):
    """Requests for `path` made by the recorder (its own User-Agent), from the station's log."""
    import json

    count = 0
    with open(log_path, encoding="utf-8") as f:
        for line in f:
            entry = json.loads(line)
            if entry.get("event") == "request" and entry.get("path") == path and "(recording)" in entry.get("agent", ""):
                count += 1
    return count


def cpu_seconds(pid):
    """(all threads, the main thread) in seconds of run time."""
    total = main = 0
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/schedstat", encoding="ascii") as f:
                ns = int(f.read().split()[0])
        except OSError:
            continue  # a thread that ended in between
        total += ns
        main += ns if int(tid) == pid else 0
    return total / 1e9, main / 1e9


def spread(values):
    mean = sum(values) / len(values)
    return mean, min(values), max(values)


def run(program, workdir, display, url, seconds, record, round_number):
    name = f"{'rec' if record else 'play'}-{round_number}"
    folder = latency.orvo_data_dir(workdir, name)
    music = os.path.join(workdir, name + "-music")
    with open(os.path.join(folder, "Config.xml"), "r+", encoding="utf-8") as f:
        text = f.read().replace("</General>", f"<RecordingFolder>{music}</RecordingFolder>\n</General>")
        f.seek(0)
        f.write(text)
    player = latency.Player(name, [program, "--data-dir", folder, "--audio-output=wav:{out}", "{url}"])
    out = os.path.join(workdir, name + ".wav")
    proc = player.popen(url, out, display)
    try:
        window = window_of(proc.pid, display)
        time.sleep(3)  # playing
        if record:
            begin_recording(window, display)
            time.sleep(1)
        before = cpu_seconds(proc.pid)
        time.sleep(seconds)
        after = cpu_seconds(proc.pid)
        files = sum(len(files) for _, _, files in os.walk(music)) if os.path.isdir(music) else 0
        return after[0] - before[0], after[1] - before[1], files
    finally:
        latency.end_group(proc)
        try:
            os.remove(out)
        except OSError:
            pass


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--seconds", type=int, default=60)
    parser.add_argument("--rounds", type=int, default=2)
    parser.add_argument("--every", type=float, default=15, help="seconds between title changes")
    args = parser.parse_args()
    if not shutil.which("xdotool"):
        raise SystemExit("xdotool is needed to choose the menu item")

    started = latency.Started()
    with tempfile.TemporaryDirectory(prefix="orvo-recording-bench-") as workdir:
        try:
            display = latency.start_display(started)
            station, port = latency.start_station(workdir, "station", 0)
            started.add(station)
            log_path = os.path.join(workdir, "station.log.jsonl")
            path = "/songs.mp3"
            url = f"http://127.0.0.1:{port}{path}?every={args.every}"
            results = {False: [], True: []}
            for round_number in range(args.rounds):
                for record in (False, True):
                    before = recorder_connections(log_path, path)
                    cpu, main, files = run(args.program, workdir, display, url, args.seconds, record, round_number)
                    recorded = recorder_connections(log_path, path) - before
                    if record and (recorded != 1 or files == 0):
                        raise SystemExit(f"recording did not start ({recorded} connections, {files} files)")
                    results[record].append((cpu, main))
                    print(f"round {round_number + 1}: {'recording' if record else 'playing  '} "
                          f"{cpu:.3f} s CPU in {args.seconds} s (main thread {main * 1000:.1f} ms)" +
                          (f", {files} files" if record else ""), flush=True)
        finally:
            started.end()
    rows = {record: (spread([cpu for cpu, _ in results[record]]), spread([main for _, main in results[record]]))
            for record in (False, True)}
    print()
    print(f"| {args.seconds} s of a 64 kbit/s MP3 station | CPU seconds, mean of {args.rounds} (range) "
          "| share of one core | main thread, mean (range) |")
    print("|---|---|---|---|")
    for record, label in ((False, "playing"), (True, "playing and recording")):
        (mean, low, high), (main, main_low, main_high) = rows[record]
        print(f"| {label} | {mean:.3f} s ({low:.3f}–{high:.3f}) | {100 * mean / args.seconds:.2f} % "
              f"| {main * 1000:.1f} ms ({main_low * 1000:.1f}–{main_high * 1000:.1f}) |")
    plain, recording = rows[False][0][0], rows[True][0][0]
    extra_main = rows[True][1][0] - rows[False][1][0]
    print(f"\nrecording adds {100 * (recording - plain) / plain:+.1f} % CPU; "
          f"its main thread {extra_main * 1000:+.1f} ms ({100 * extra_main / plain:+.1f} % of playing)")


if __name__ == "__main__":
    main()
