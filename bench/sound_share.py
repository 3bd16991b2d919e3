#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""How much of the time after the first sound is sound: this program beside cvlc and mpv.

A file output is not paced (latency.py), so it cannot show a hole in the sound: a player whose
cache runs dry still writes every sample it decodes, only later. Here every player plays to a
real sound server, a PulseAudio server of the script's own with one null sink, whose monitor
`parec` records while the player plays. The recording is cut in windows of 20 ms; a window is
sound when one sample in it is above a thousandth of full scale (the test tone is far louder).
Per run: the first sound (seconds from the player's exec, the sound server's own latency
included), the share of windows from the first sound to the end that are sound, the longest
silence after the first sound and the silences of 100 ms or more (holes: when, how long). Runs are
interleaved (every player once per round, in a rotating order); the table gives the median and
the range.

The stations are the local test station's (tests/station/kinds.py), sent in real time. Without
a DISPLAY it starts Xvfb with jwm for this program's window. cvlc refuses to run as root: it is
started as nobody through runuser then, so the sound server's socket is in a folder others may
enter (the script's own temporary folder, removed at the end).

  sound_share.py --program build/rel/src/app/orvoradio2 [--runs 3] [--seconds 42] [--kinds REGEX]
"""

import argparse
import os
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import latency  # noqa: E402  (the players, the station and the display, as the latency runs start them)

SINK = "orvo_share"
RATE = 22050
WINDOW_S = 0.02
SILENCE = 1 / 1000
# A silence at least this long after the first sound counts as a hole.
HOLE_S = 0.1

KINDS = {
    "Ogg FLAC, ~700 kbit/s": "/kinds/ogg-flac.ogg",
    "Vorbis, low rate": "/kinds/vorbis-low.ogg",
    "Opus, 64 kbit/s": "/kinds/opus.ogg",
    "MP3, sent in real time": "/stream.mp3",
    # Served by cvlc where it is installed (tests/station/kinds.py): Windows Media Audio in ASF.
    "MMSH (cvlc serving WMA)": "mmsh://",
}


class PulseServer:
    """A PulseAudio server with one null sink, on a socket in `folder`."""

    def __init__(self, folder, started):
        self.socket = os.path.join(folder, "native")
        env = dict(os.environ, HOME=folder, XDG_RUNTIME_DIR=folder, XDG_CONFIG_HOME=folder)
        self.log = open(os.path.join(folder, "pulse.log"), "wb")
        started.add(subprocess.Popen(
            ["pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes",
             "-L", f"module-native-protocol-unix auth-anonymous=1 socket={self.socket}",
             "-L", f"module-null-sink sink_name={SINK} sink_properties=device.description=Orvo_Share"],
            env=env, stdout=self.log, stderr=subprocess.STDOUT))
        self.env = {"PULSE_SERVER": f"unix:{self.socket}"}
        deadline = time.monotonic() + 15
        while time.monotonic() < deadline:
            info = subprocess.run(["pactl", "info"], env=dict(os.environ, **self.env), capture_output=True, text=True)
            if f"Default Sink: {SINK}" in info.stdout:
                os.chmod(self.socket, 0o777)  # cvlc plays as nobody
                return
            time.sleep(0.1)
        raise SystemExit("the PulseAudio server did not start")


class Recorder:
    """parec on the sink's monitor, raw mono S16LE; remembers when its first bytes came."""

    def __init__(self, env):
        self.proc = subprocess.Popen(["parec", f"--device={SINK}.monitor", "--format=s16le", f"--rate={RATE}",
                                      "--channels=1", "--raw", "--latency-msec=20"],
                                     env=dict(os.environ, **env), stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.data = bytearray()
        self.first_bytes_at = None
        self.thread = threading.Thread(target=self._read, daemon=True)
        self.thread.start()

    def _read(self):
        while True:
            chunk = self.proc.stdout.read1(65536)
            if not chunk:
                return
            if self.first_bytes_at is None:
                self.first_bytes_at = time.monotonic() - len(chunk) / 2 / RATE
            self.data += chunk

    def stop(self):
        latency.stop(self.proc)
        self.thread.join(5)
        return bytes(self.data)


def windows(data):
    """One bool per window: whether it holds sound."""
    count = len(data) // 2
    per = int(RATE * WINDOW_S)
    limit = int(SILENCE * 32768)
    samples = memoryview(data[:count * 2]).cast("h")
    return [max(map(abs, samples[at:at + per])) > limit for at in range(0, count - per + 1, per)]


def measure(sounding, recording_started, player_started):
    """(first sound in s from exec, share after it, longest silence in s, holes as (from s, seconds)) or None."""
    if True not in sounding:
        return None
    first = sounding.index(True)
    after = sounding[first:]
    offset = recording_started - player_started
    holes = []
    run = 0
    for index, on in enumerate(after + [True]):
        if not on:
            run += 1
            continue
        if run * WINDOW_S >= HOLE_S:
            holes.append((round(offset + (first + index - run) * WINDOW_S, 2), round(run * WINDOW_S, 2)))
        run = 0
    longest = max((length for _, length in holes), default=0)
    return offset + first * WINDOW_S, sum(after) / len(after), longest, holes


def play_once(player, url, display, pulse, seconds, out):
    recorder = Recorder(pulse.env)
    time.sleep(0.5)  # the monitor runs before the player starts
    player.env = dict(player.env, **pulse.env)
    started = time.monotonic()
    proc = player.popen(url, out, display)
    try:
        time.sleep(seconds)
    finally:
        data = recorder.stop()
        latency.end_group(proc)
    if recorder.first_bytes_at is None:
        return None
    return measure(windows(data), recorder.first_bytes_at, started)


def players(program, workdir):
    table = []
    if program:
        folder = latency.orvo_data_dir(workdir, "orvo")
        table.append(latency.Player("this program", [program, "--data-dir", folder, "{url}"]))
    if shutil.which("cvlc"):
        table.append(latency.Player("cvlc", latency.as_nobody(["cvlc", "--no-dbus", "--no-video", "--aout=pulse",
                                                               "{url}"])))
    if shutil.which("mpv"):
        table.append(latency.Player("mpv", ["mpv", "--no-config", "--ytdl=no", "--no-video", "--ao=pulse", "{url}"]))
    return table


def cell(results):
    done = [r for r in results if r]
    if not done:
        return "no sound"
    shares = [r[1] * 100 for r in done]
    firsts = [r[0] for r in done]
    return (f"{statistics.median(shares):.1f} % ({min(shares):.1f}–{max(shares):.1f}); "
            f"longest silence {max(r[2] for r in done):.2f} s, holes {sum(len(r[3]) for r in done)}; "
            f"first sound {statistics.median(firsts):.2f} s")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", help="this program's executable (orvoradio2)")
    parser.add_argument("--runs", type=int, default=3, help="rounds")
    parser.add_argument("--seconds", type=float, default=42, help="how long each player plays")
    parser.add_argument("--kinds", default="", help="regular expression: the kinds of station to play")
    parser.add_argument("--only", help="regular expression: only the players whose name matches")
    args = parser.parse_args()

    started = latency.Started()
    workdir = tempfile.mkdtemp(prefix="orvo-share-")
    os.chmod(workdir, 0o755)
    try:
        display = latency.start_display(started)
        pulse_dir = os.path.join(workdir, "pulse")
        os.makedirs(pulse_dir)
        os.chmod(pulse_dir, 0o755)
        pulse = PulseServer(pulse_dir, started)
        proc, port = latency.start_station(workdir, "station", 0, kinds=True)
        started.add(proc)
        mmsh_port = latency.station_info(workdir, "station").get("mmsh_port", 0)
        stations = {kind: f"{path}127.0.0.1:{mmsh_port}" if path == "mmsh://" else f"http://127.0.0.1:{port}{path}"
                    for kind, path in KINDS.items()
                    if (not args.kinds or re.search(args.kinds, kind)) and (path != "mmsh://" or mmsh_port)}
        table = players(args.program, workdir)
        if args.only:
            table = [p for p in table if re.search(args.only, p.name)]
        out = os.path.join(workdir, "unused.wav")
        results = {(p.name, k): [] for p in table for k in stations}
        for run in range(args.runs):
            order = table[run % len(table):] + table[:run % len(table)]
            for player in order:
                for kind, url in stations.items():
                    result = play_once(player, url, display, pulse, args.seconds, out)
                    results[(player.name, kind)].append(result)
                    print(f"# round {run + 1}, {player.name}, {kind}: {result}", flush=True)
                    time.sleep(0.5)
        print()
        print(f"Sound after the first sound, PulseAudio null sink, {args.seconds:.0f} s per run, median (range) of "
              f"{args.runs} interleaved runs")
        print()
        print("| station | " + " | ".join(p.name for p in table) + " |")
        print("|---|" + "---|" * len(table))
        for kind in stations:
            print(f"| {kind} | " + " | ".join(cell(results[(p.name, kind)]) for p in table) + " |")
    finally:
        started.end()
        shutil.rmtree(workdir, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
