# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The kinds of station beside the plain MP3 stream, served under /kinds/ by station.py.

Each kind is made at the first request from the tone of tests/data/audio with ffmpeg and kept
in the station's fixture folder for its lifetime; nothing large is committed.

Paths:
  /kinds/hls/PLAYLIST          live HLS (a sliding window over looped segments): ts.m3u8
                               (MPEG-TS + AAC), fmp4.m3u8 (fMP4/CMAF + AAC), mp3.m3u8 (MP3
                               segments), aac.m3u8 (packed ADTS AAC segments), tv.m3u8 (H.264
                               video and AAC in MPEG-TS, a TV station's sound), master.m3u8 (a
                               master playlist naming ts.m3u8)
  /kinds/hls/endless.m3u8      a hostile live HLS playlist whose segments (endless.ts) never end:
                               the first MPEG-TS segment over and over, in real time for calm=S
                               seconds (default 3), then as fast as the client reads
  /kinds/auth/hls/ts.m3u8      the MPEG-TS HLS kind, playlist and segments behind the password below
  /kinds/hls.pls /kinds/hls.m3u     a PLS or M3U naming /kinds/hls/ts.m3u8
  /kinds/moov-first.m4a /kinds/moov-last.m4a   AAC in MP4 served as a file, with Range requests
  /kinds/ogg-flac.ogg          Ogg FLAC at some 700 kbit/s (the tone under noise), real time
  /kinds/vorbis-low.ogg        Vorbis at some 20 kbit/s, real time
  /kinds/opus.ogg              Opus at 64 kbit/s, real time
  /kinds/nameless.mp3          the tone as a plain MP3 stream that names nothing (no icy-name, no title)
  /kinds/quiet.mp3             the tone as /stream.mp3 sends it, 12 dB quieter (QUIET_DB), real time:
                               a station mastered softer than the others
  /kinds/redirect308           308 to /stream.mp3
  /kinds/mirrors-refused.pls   a PLS whose first entry is refused, the second /stream.mp3
  /kinds/mirrors-404.m3u       an M3U whose first entry answers 404, the second /stream.mp3
  /kinds/mirrors-silent.m3u    an M3U whose first entry accepts and never answers, the second /stream.mp3
  /kinds/relative.m3u          an M3U naming the stream by a relative address (../stream.mp3)
  /kinds/extended.m3u8         an extended M3U without HLS tags, naming ../stream.mp3, served as
                               application/vnd.apple.mpegurl (the type HLS playlists have)
  mmsh://127.0.0.1:PORT        the tone over MMSH, served by cvlc (Mmsh below), where VLC is installed
  /kinds/auth/stream.mp3       /stream.mp3 behind HTTP Basic authentication (user "listener",
                               password "secret"); 401 without it
"""

import base64
import math
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import urllib.request

HLS_SEGMENT_SECONDS = 2
# The Ogg streams repeat the tone this many times more (some 65 s) before they start over: a
# stream that starts over sends the same serial number again, which no player follows.
OGG_LOOPS = 12
# The live HLS kinds, each with the type of its segments.
HLS_KINDS = {"ts": "video/mp2t", "fmp4": "video/mp4", "mp3": "audio/mpeg", "aac": "audio/aac", "tv": "video/mp2t"}
HLS_WINDOW = 5
# How much softer /kinds/quiet.mp3 is than the tone itself.
QUIET_DB = 12
AUTH_USER = "listener"
AUTH_PASSWORD = "secret"

_NOISE = "anoisesrc=color=white:amplitude=1.0:sample_rate=44100"
_STEREO_44K = "aresample=44100,pan=stereo|c0=c0|c1=c0"

# name -> (ffmpeg arguments after the input, output file name inside the kind's folder)
_RECIPES = {
    "ts": (["-c:a", "aac", "-b:a", "64k", "-f", "hls", "-hls_time", str(HLS_SEGMENT_SECONDS),
            "-hls_list_size", "0", "-hls_segment_filename", "{dir}/seg%03d.ts"], "index.m3u8"),
    "fmp4": (["-c:a", "aac", "-b:a", "64k", "-f", "hls", "-hls_time", str(HLS_SEGMENT_SECONDS),
              "-hls_list_size", "0", "-hls_segment_type", "fmp4", "-hls_fmp4_init_filename", "init.mp4",
              "-hls_segment_filename", "{dir}/seg%03d.m4s"], "index.m3u8"),
    "mp3": (["-c:a", "libmp3lame", "-b:a", "64k", "-f", "segment", "-segment_time", str(HLS_SEGMENT_SECONDS),
             "-segment_format", "mp3", "-segment_list", "{dir}/index.m3u8", "-segment_list_type", "m3u8"],
            "seg%03d.mp3"),
    "aac": (["-c:a", "aac", "-b:a", "64k", "-f", "segment", "-segment_time", str(HLS_SEGMENT_SECONDS),
             "-segment_format", "adts", "-segment_list", "{dir}/index.m3u8", "-segment_list_type", "m3u8"],
            "seg%03d.aac"),
    # Its segments are named apart from the audio-only MPEG-TS kind's: a segment is looked up
    # by its file name in every kind's folder.
    "tv": (["-map", "0:a", "-map", "1:v", "-shortest", "-c:a", "aac", "-b:a", "64k", "-c:v", "libx264",
            "-preset", "ultrafast", "-g", "25", "-pix_fmt", "yuv420p", "-f", "hls", "-hls_time",
            str(HLS_SEGMENT_SECONDS), "-hls_list_size", "0", "-hls_segment_filename", "{dir}/tv%03d.ts"],
           "index.m3u8"),
    "moov-first": (["-c:a", "aac", "-b:a", "96k", "-movflags", "+faststart", "-f", "mp4"], "audio.m4a"),
    "moov-last": (["-c:a", "aac", "-b:a", "96k", "-f", "mp4"], "audio.m4a"),
    # As the tone's own MP3 (22.05 kHz mono, 64 kbit/s), bare frames that may loop: no tag, no
    # header frame.
    "quiet": (["-af", f"volume=-{QUIET_DB}dB", "-c:a", "libmp3lame", "-b:a", "64k", "-ar", "22050", "-ac", "1",
               "-write_xing", "0", "-id3v2_version", "0", "-f", "mp3"], "audio.mp3"),
}


class Kinds:
    """The fixtures of one station process, made on first use."""

    def __init__(self, audio, folder=None, hls_minutes=0):
        self.audio = audio
        # How long the HLS kinds run before they loop (and a discontinuity starts them over);
        # 0 keeps the tone's usual dozen repeats, about a minute.
        self.hls_minutes = hls_minutes
        self.folder = folder or tempfile.mkdtemp(prefix="orvo-station-kinds-")
        self.started = time.monotonic()
        self._lock = threading.Lock()
        self._kind_locks = {}
        self._made = {}
        self._seconds = {}

    def make_all(self):
        """Makes every kind now, several at once (a test that plays them all wants them ready)."""
        names = list(HLS_KINDS)
        loops = {"moov-first": 5, "moov-last": 5, "ogg-flac": OGG_LOOPS, "vorbis-low": OGG_LOOPS, "opus": OGG_LOOPS}
        threads = [threading.Thread(target=self.make, args=(name, self._hls_loops())) for name in names]
        threads += [threading.Thread(target=self.make, args=(name, count)) for name, count in loops.items()]
        for thread in threads:
            thread.start()
        for thread in threads:
            thread.join()

    def remove(self):
        shutil.rmtree(self.folder, ignore_errors=True)

    def make(self, name, loops=11):
        """The folder of kind `name`, made on the first call (about a minute of audio)."""
        with self._lock:
            lock = self._kind_locks.setdefault(name, threading.Lock())
        with lock:
            if name in self._made:
                return self._made[name]
            out = os.path.join(self.folder, name)
            os.makedirs(out, exist_ok=True)
            command = ["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-stream_loop", str(loops),
                       "-i", self.audio]
            if name == "ogg-flac":
                command += ["-f", "lavfi", "-i", _NOISE, "-filter_complex",
                            f"[0:a]{_STEREO_44K}[t];[t][1:a]amix=inputs=2:duration=first[m]", "-map", "[m]",
                            "-c:a", "flac", "-sample_fmt", "s16", "-f", "ogg", os.path.join(out, "audio.ogg")]
            elif name == "vorbis-low":
                # Noise keeps the encoder near its lowest rate rather than far below it.
                command += ["-f", "lavfi", "-i", _NOISE.replace("1.0:sample_rate=44100", "0.3:sample_rate=22050"),
                            "-filter_complex", "[0:a][1:a]amix=inputs=2:duration=first[m]", "-map", "[m]",
                            "-ac", "1", "-ar", "22050", "-c:a", "libvorbis", "-b:a", "16k", "-f", "ogg",
                            os.path.join(out, "audio.ogg")]
            elif name == "opus":
                command += ["-c:a", "libopus", "-b:a", "64k", "-f", "ogg", os.path.join(out, "audio.ogg")]
            else:
                if name == "tv":
                    command += ["-f", "lavfi", "-i", "testsrc2=size=320x180:rate=25"]
                arguments, target = _RECIPES[name]
                command += [a.replace("{dir}", out) for a in arguments] + [os.path.join(out, target)]
            subprocess.run(command, check=True, stdin=subprocess.DEVNULL, timeout=120)
            self._made[name] = out
            return out

    def seconds(self, file):
        """The length of an audio file, by ffprobe (asked once per file)."""
        with self._lock:
            if file not in self._seconds:
                probe = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of",
                                        "default=noprint_wrappers=1:nokey=1", file], check=True, capture_output=True,
                                       text=True, stdin=subprocess.DEVNULL, timeout=30)
                self._seconds[file] = float(probe.stdout.strip())
            return self._seconds[file]

    def _hls_loops(self):
        """How often ffmpeg repeats the tone for an HLS kind."""
        if not self.hls_minutes:
            return 11
        return max(11, math.ceil(self.hls_minutes * 60 / self.seconds(self.audio)) - 1)

    def hls_segments(self, name):
        """[(file name, seconds)] of an HLS kind, from the playlist ffmpeg wrote."""
        out = self.make(name, self._hls_loops())
        segments = []
        duration = None
        with open(os.path.join(out, "index.m3u8"), encoding="utf-8") as f:
            for line in f:
                line = line.strip()
                if line.startswith("#EXTINF:"):
                    duration = float(line[len("#EXTINF:"):].split(",")[0])
                elif line and not line.startswith("#") and duration is not None:
                    segments.append((line, duration))
                    duration = None
        return out, segments

    def live_playlist(self, name):
        """A live media playlist: a window sliding in real time over the segments, looped."""
        out, segments = self.hls_segments(name)
        target = max(seconds for _, seconds in segments)
        count = len(segments)
        # Segment number n is file n % count; a loop starts a new discontinuity.
        now = int((time.monotonic() - self.started) / HLS_SEGMENT_SECONDS) + HLS_WINDOW
        first = now - HLS_WINDOW + 1
        lines = ["#EXTM3U", "#EXT-X-VERSION:7" if name == "fmp4" else "#EXT-X-VERSION:3",
                 f"#EXT-X-TARGETDURATION:{int(target + 0.999)}", f"#EXT-X-MEDIA-SEQUENCE:{first}",
                 f"#EXT-X-DISCONTINUITY-SEQUENCE:{first // count}"]
        if name == "fmp4":
            lines.append('#EXT-X-MAP:URI="init.mp4"')
        for number in range(first, now + 1):
            if number % count == 0 and number != first:
                lines.append("#EXT-X-DISCONTINUITY")
            file, seconds = segments[number % count]
            lines += [f"#EXTINF:{seconds:.3f},", f"{file}?n={number}"]
        return "\n".join(lines) + "\n"


def _paced(handler, ident, path, mime, data, seconds):
    """Sends `data` (`seconds` of audio) over and over at its own average rate."""
    rate = len(data) / seconds
    handler.send_response(200)
    handler.send_header("Content-Type", mime)
    handler.send_header("Cache-Control", "no-cache")
    handler.end_headers()
    start = time.monotonic()
    sent = 0
    reason = "stopped"
    try:
        while not handler.station.stopping.is_set():
            due = int((time.monotonic() - start) * rate)
            if due <= sent:
                time.sleep(0.05)
                continue
            chunk = bytearray()
            while sent + len(chunk) < due:
                offset = (sent + len(chunk)) % len(data)
                chunk += data[offset: offset + (due - sent - len(chunk))]
            handler.wfile.write(chunk)
            sent += len(chunk)
    except (BrokenPipeError, ConnectionResetError, OSError):
        reason = "client"
    handler.station.log(event="closed", id=ident, path=path, reason=reason, bytes=sent)
    handler.close_connection = True


def _file(handler, mime, data):
    """A file with Range requests (one range), as a web server sends it."""
    first, last = 0, len(data) - 1
    wanted = handler.headers.get("Range", "")
    partial = wanted.startswith("bytes=")
    if partial:
        low, _, high = wanted[len("bytes="):].split(",")[0].partition("-")
        if low:
            first = int(low)
            last = min(int(high), last) if high else last
        else:
            first = max(0, len(data) - int(high))
        if first > last:
            handler.send_response(416)
            handler.send_header("Content-Range", f"bytes */{len(data)}")
            handler.send_header("Content-Length", "0")
            handler.end_headers()
            return
    handler.send_response(206 if partial else 200)
    handler.send_header("Content-Type", mime)
    handler.send_header("Accept-Ranges", "bytes")
    handler.send_header("Content-Length", str(last - first + 1))
    if partial:
        handler.send_header("Content-Range", f"bytes {first}-{last}/{len(data)}")
    handler.end_headers()
    try:
        handler.wfile.write(data[first: last + 1])
    except (BrokenPipeError, ConnectionResetError):
        pass


def _read(path):
    with open(path, "rb") as f:
        return f.read()


def _authorized(handler):
    """True when the request carries the password; else answers 401."""
    expected = "Basic " + base64.b64encode(f"{AUTH_USER}:{AUTH_PASSWORD}".encode()).decode()
    if handler.headers.get("Authorization", "") == expected:
        return True
    handler.send_response(401)
    handler.send_header("WWW-Authenticate", 'Basic realm="station"')
    handler.send_header("Content-Length", "0")
    handler.end_headers()
    return False


def _endless_segment(handler, ident, path, kinds, calm):
    """A segment that never ends: real audio at its own pace for `calm` seconds, so that the
    player plays as from any station, then more of it for ever, as fast as the client reads (no
    length: the reply ends only with the connection)."""
    out, segments = kinds.hls_segments("ts")
    data = _read(os.path.join(out, segments[0][0]))
    rate = len(data) / segments[0][1]
    handler.send_response(200)
    handler.send_header("Content-Type", "video/mp2t")
    handler.end_headers()
    start = time.monotonic()
    sent = 0
    reason = "stopped"
    try:
        while not handler.station.stopping.is_set():
            if time.monotonic() - start < calm:
                chunk = 1880  # ten TS packets
                if sent + chunk > (time.monotonic() - start) * rate + len(data):
                    time.sleep(0.02)
                    continue
                offset = sent % len(data)
                handler.wfile.write(data[offset: offset + chunk])
                sent += len(data[offset: offset + chunk])
                continue
            handler.wfile.write(data)
            sent += len(data)
    except (BrokenPipeError, ConnectionResetError, OSError):
        reason = "client"
    handler.station.log(event="closed", id=ident, path=path, reason=reason, bytes=sent)
    handler.close_connection = True


def _serve_hls(handler, ident, path, kinds, file, query):
    """A live playlist of an HLS kind, the master playlist, or a segment of any kind."""
    if file == "endless.m3u8":
        # A live window as any station's, each of its segments the endless one; calm=S (default
        # 3) seconds of it come in real time before the flood.
        calm = query.get("calm", ["3"])[0]
        now = int((time.monotonic() - kinds.started) / HLS_SEGMENT_SECONDS) + HLS_WINDOW
        first = now - HLS_WINDOW + 1
        lines = ["#EXTM3U", "#EXT-X-VERSION:3", f"#EXT-X-TARGETDURATION:{HLS_SEGMENT_SECONDS}",
                 f"#EXT-X-MEDIA-SEQUENCE:{first}"]
        for number in range(first, now + 1):
            lines += [f"#EXTINF:{HLS_SEGMENT_SECONDS}.000,", f"endless.ts?n={number}&calm={calm}"]
        handler.reply(200, "application/vnd.apple.mpegurl", "\n".join(lines) + "\n")
    elif file.startswith("endless.ts"):
        _endless_segment(handler, ident, path, kinds, float(query.get("calm", ["3"])[0]))
    elif file == "master.m3u8":
        body = "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=80000,CODECS=\"mp4a.40.2\"\nts.m3u8\n"
        handler.reply(200, "application/vnd.apple.mpegurl", body)
    elif file.endswith(".m3u8") and file[:-5] in HLS_KINDS:
        handler.reply(200, "application/vnd.apple.mpegurl", kinds.live_playlist(file[:-5]))
    else:
        # A segment: /kinds/hls/seg007.ts?n=… is looked for in every HLS kind's folder.
        for kind, mime in HLS_KINDS.items():
            candidate = os.path.join(kinds.folder, kind, os.path.basename(file))
            if os.path.dirname(file) == "" and os.path.isfile(candidate):
                _file(handler, mime, _read(candidate))
                break
        else:
            handler.reply(404, "text/plain", "not found\n")


def serve(handler, ident, path, query):
    """Answers a request under /kinds/; False when `path` is none of them."""
    if not path.startswith("/kinds/"):
        return False
    kinds = handler.station.kinds
    url = handler.station.url
    name = path[len("/kinds/"):]
    if name.startswith("auth/") and not _authorized(handler):
        return True
    if name.startswith("hls/") or name.startswith("auth/hls/"):
        _serve_hls(handler, ident, path, kinds, name[name.index("hls/") + len("hls/"):], query)
        return True
    if name == "hls.pls":
        handler.reply(200, "audio/x-scpls", handler.pls(url("/kinds/hls/ts.m3u8")))
    elif name == "hls.m3u":
        handler.reply(200, "audio/x-mpegurl", handler.m3u(url("/kinds/hls/ts.m3u8")))
    elif name in ("moov-first.m4a", "moov-last.m4a"):
        _file(handler, "audio/mp4", _read(os.path.join(kinds.make(name[:-4], loops=5), "audio.m4a")))
    elif name in ("ogg-flac.ogg", "vorbis-low.ogg", "opus.ogg"):
        file = os.path.join(kinds.make(name[:-4], loops=OGG_LOOPS), "audio.ogg")
        _paced(handler, ident, path, "audio/ogg", _read(file), kinds.seconds(file))
    elif name == "quiet.mp3":
        file = os.path.join(kinds.make("quiet", loops=0), "audio.mp3")
        _paced(handler, ident, path, "audio/mpeg", _read(file), kinds.seconds(file))
    elif name == "nameless.mp3":
        # A plain stream that names nothing: no icy-name, no title, no tags.
        frames = handler.station.frames
        _paced(handler, ident, path, "audio/mpeg", b"".join(data for data, _ in frames),
               sum(seconds for _, seconds in frames))
    elif name == "redirect308":
        handler.send_response(308)
        handler.send_header("Location", url("/stream.mp3"))
        handler.send_header("Content-Length", "0")
        handler.end_headers()
    elif name == "mirrors-refused.pls":
        refused = f"http://127.0.0.1:{handler.station.refused_port}/stream.mp3"
        body = (f"[playlist]\nNumberOfEntries=2\nFile1={refused}\nTitle1=Mirror 1\n"
                f"File2={url('/stream.mp3')}\nTitle2=Mirror 2\nVersion=2\n")
        handler.reply(200, "audio/x-scpls", body)
    elif name == "mirrors-404.m3u":
        body = f"#EXTM3U\n#EXTINF:-1,Mirror 1\n{url('/missing')}\n#EXTINF:-1,Mirror 2\n{url('/stream.mp3')}\n"
        handler.reply(200, "audio/x-mpegurl", body)
    elif name == "mirrors-silent.m3u":
        body = f"#EXTM3U\n#EXTINF:-1,Mirror 1\n{url('/silent')}\n#EXTINF:-1,Mirror 2\n{url('/stream.mp3')}\n"
        handler.reply(200, "audio/x-mpegurl", body)
    elif name == "relative.m3u":
        handler.reply(200, "audio/x-mpegurl", "#EXTM3U\n#EXTINF:-1,Relative\n../stream.mp3\n")
    elif name == "extended.m3u8":
        handler.reply(200, "application/vnd.apple.mpegurl", "#EXTM3U\n#EXTINF:-1,Extended\n../stream.mp3\n")
    elif name == "auth/stream.mp3":
        handler.stream(ident, path, None)
    else:
        handler.reply(404, "text/plain", "not found\n")
    return True


class Mmsh:
    """The tone looped over MMSH (`mmsh://127.0.0.1:PORT`) as Windows Media Audio, served by cvlc,
    as old Windows Media stations still are (MP3 inside ASF plays for a second or two in VLC).
    The process ends with the station, or after `lifetime` seconds should the station be killed.
    VLC refuses to run as root: then it runs as `nobody`, from a copy of the
    tone that user can read. `port` stays 0 where cvlc is not installed or does not come up."""

    def __init__(self, audio, port, lifetime):
        self.port = 0
        self._process = None
        self._folder = None
        cvlc = shutil.which("cvlc")
        if cvlc is None:
            return
        self._folder = tempfile.mkdtemp(prefix="orvo-station-mmsh-")
        # VLC's server ends the stream where its input loops back: the tone is made some ten
        # minutes long instead (copied, not encoded).
        tone = os.path.join(self._folder, "tone" + os.path.splitext(audio)[1])
        subprocess.run(["ffmpeg", "-hide_banner", "-loglevel", "error", "-y", "-stream_loop", "120", "-i", audio,
                        "-c", "copy", tone], check=True, stdin=subprocess.DEVNULL, timeout=60)
        command = ["timeout", str(int(lifetime) + 5), cvlc, "-I", "dummy", "--no-dbus", "--no-audio", "--loop", tone,
                   "--sout", "#transcode{acodec=wma2,ab=64,channels=2,samplerate=44100}"
                   f":std{{access=mmsh,mux=asfh,dst=127.0.0.1:{port}}}"]
        if os.geteuid() == 0:
            os.chmod(self._folder, 0o755)
            os.chmod(tone, 0o644)
            command = ["runuser", "-u", "nobody", "--"] + command
        env = dict(os.environ, HOME=self._folder)
        self._process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL, env=env, start_new_session=True)
        # Listening comes before the stream's header is ready; a player asking before that is
        # refused. Ready is when a player's first request gets the header.
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and self._process.poll() is None:
            if self._answers_header(port):
                self.port = port
                return
            time.sleep(0.1)
        self.stop()

    @staticmethod
    def _answers_header(port):
        request = urllib.request.Request(f"http://127.0.0.1:{port}/", headers={"User-Agent": "NSPlayer/7.10.0.3059"})
        try:
            with urllib.request.urlopen(request, timeout=1) as reply:
                return reply.status == 200 and len(reply.read(1)) == 1
        except OSError:
            return False

    def stop(self):
        if self._process is not None and self._process.poll() is None:
            os.killpg(self._process.pid, signal.SIGTERM)
            try:
                self._process.wait(timeout=5)
            except subprocess.TimeoutExpired:
                os.killpg(self._process.pid, signal.SIGKILL)
                self._process.wait()
        self._process = None
        if self._folder is not None:
            shutil.rmtree(self._folder, ignore_errors=True)
            self._folder = None
