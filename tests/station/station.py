#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A local radio station for the tests and the benchmark.

Serves an endless MP3 stream, paced in real time, from a small audio file, with ICY metadata
for clients that ask for it, the same stream behind the usual playlist formats, and a few
broken endpoints (404, a server that never answers, a stream that drops) and the faults of
real stations (a stream that stalls, playlists that name themselves, nest without end or never
end, hostile titles). Every request is written to a JSON-lines log that the tests read. Python
standard library only.

Paths:
  /stream.mp3                  the endless stream (ICY metadata when "Icy-MetaData: 1"); with
                               --burst, each connection first gets that many bytes at once
  /drop.mp3?after=N            the stream, closed by the server after N seconds (default --drop-after)
  /stall.mp3?after=N           the stream for N seconds (default --stall-after), then not another
                               byte on the open connection until the client gives up
  Any stream takes title=T: its own ICY title for this connection, percent-encoded bytes sent
  as they are (markup, control characters, broken UTF-8)
  /list.pls /list.m3u /list.asx /list.xspf   playlists naming /stream.mp3
  /self.m3u /self.pls          a playlist whose only entry is its own address
  /nested.m3u?level=N          a playlist naming /nested.m3u?level=N+1, without end
  /huge.m3u?mb=N               an M3U of N megabytes (default 50), thousands of entries
  /endless.m3u                 an M3U that never ends, sent as fast as the client reads
  /zeros                       an "audio/mpeg" stream of zero bytes, as fast as the client reads
  /missing (and any unknown path)            404
  /silent                      accepts the request and never answers
  /control/title?text=T        changes the ICY title of all streams
  /control/drop                closes every open stream connection now
  /control/state               JSON with the current title and the number of open streams
  /kinds/...                   HLS, M4A, Ogg FLAC, low-rate Vorbis, 308, mirror lists: see kinds.py

Songs (for the recording tests; see "Songs on a schedule" below):
  /songs.mp3 /songs.aac        MP3 or AAC (ADTS) frames; the ICY title changes every `every`
                               seconds of audio (default 3): "Artist N - Song N", or prefix=P
                               (percent-encoded bytes) for "P N"
  /songs.ogg /songs.opus       Ogg Vorbis or Opus; meta=icy (default): one logical stream, titles
                               as ICY metadata; meta=chain: each song its own logical stream
                               (one loop of the file), titled by its comment header
  With --songs-dir DIR, each connection's audio bytes of song N go to DIR/<id>/<N>.audio (Ogg
  header pages of an ICY stream to DIR/<id>/headers.audio), and a "song" event is logged.
"""

import argparse
import json
import os
import signal
import socket
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote_to_bytes, urlsplit

import kinds

HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_AUDIO = os.path.join(HERE, "..", "data", "audio", "tone.mp3")

# Small so that titles show up quickly: at 64 kbit/s one block goes out every half second.
ICY_METAINT = 4096

# MPEG audio frame tables (layer III only: that is what the fixture holds).
_BITRATES_V1 = [0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0]
_BITRATES_V2 = [0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160, 0]
_RATES = {3: [44100, 48000, 32000], 2: [22050, 24000, 16000], 0: [11025, 12000, 8000]}


def split_frames(data):
    """Returns [(bytes, seconds)] for each MPEG layer III frame of `data`, skipping ID3 tags and junk."""
    frames = []
    pos = 0
    if data[:3] == b"ID3" and len(data) >= 10:
        size = (data[6] << 21) | (data[7] << 14) | (data[8] << 7) | data[9]
        pos = 10 + size
    while pos + 4 <= len(data):
        b1, b2 = data[pos + 1], data[pos + 2]
        if data[pos] != 0xFF or (b1 & 0xE0) != 0xE0:
            pos += 1
            continue
        version = (b1 >> 3) & 3  # 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
        layer = (b1 >> 1) & 3  # 1: layer III
        bitrate_index = b2 >> 4
        rate_index = (b2 >> 2) & 3
        if version == 1 or layer != 1 or bitrate_index in (0, 15) or rate_index == 3:
            pos += 1
            continue
        padding = (b2 >> 1) & 1
        rate = _RATES[version][rate_index]
        if version == 3:
            kbps = _BITRATES_V1[bitrate_index]
            samples = 1152
            length = 144000 * kbps // rate + padding
        else:
            kbps = _BITRATES_V2[bitrate_index]
            samples = 576
            length = 72000 * kbps // rate + padding
        if pos + length > len(data):
            break
        frames.append((data[pos : pos + length], samples / rate))
        pos += length
    return frames


class Station:
    """State shared by all request threads."""

    def __init__(self, args):
        with open(args.audio, "rb") as f:
            self.frames = split_frames(f.read())
        if not self.frames:
            raise SystemExit(f"no MPEG audio frames in {args.audio}")
        self.name = args.name
        self.drop_after = args.drop_after
        self.burst = args.burst
        self.stall_after = args.stall_after
        self.songs_dir = args.songs_dir
        self.song_units = load_song_units()
        self.stopping = threading.Event()
        self._lock = threading.Lock()
        self._title = args.title
        self._log = open(args.log, "a", encoding="utf-8") if args.log else None
        self._next_id = 0
        self._streams = {}  # id -> socket, for /control/drop
        self.port = 0
        self.refused_port = 0
        # HLS, M4A, Ogg, redirects, mirror lists...: see kinds.py.
        self.kinds = kinds.Kinds(args.audio, hls_minutes=args.hls_minutes)
        self.mmsh = None

    @property
    def title(self):
        with self._lock:
            return self._title

    @title.setter
    def title(self, text):
        with self._lock:
            self._title = text

    def log(self, **entry):
        entry["time"] = time.time()
        line = json.dumps(entry, ensure_ascii=False)
        with self._lock:
            if self._log:
                self._log.write(line + "\n")
                self._log.flush()

    def new_id(self):
        with self._lock:
            self._next_id += 1
            return self._next_id

    def add_stream(self, ident, sock):
        with self._lock:
            self._streams[ident] = sock

    def remove_stream(self, ident):
        with self._lock:
            self._streams.pop(ident, None)

    def open_streams(self):
        with self._lock:
            return len(self._streams)

    def drop_all(self):
        with self._lock:
            socks = list(self._streams.values())
        for s in socks:
            try:
                s.shutdown(socket.SHUT_RDWR)
            except OSError:
                pass
        return len(socks)

    def url(self, path):
        return f"http://127.0.0.1:{self.port}{path}"


def burst_seconds(frames, burst_bytes):
    """How much audio the first `burst_bytes` of the stream hold, in whole frames.

    Public Icecast servers send a new listener a burst of what they buffered (64 KB by default)
    and go on in real time from there: a player that starts once its cache is full starts at
    once. Starting the stream's clock that much earlier sends the burst with the first chunk.
    """
    seconds = 0.0
    sent = 0
    index = 0
    while sent < burst_bytes:
        data, length = frames[index]
        index = (index + 1) % len(frames)
        sent += len(data)
        seconds += length
    return seconds


def icy_block(title):
    """`title` as str (sent as UTF-8) or bytes (sent as they are)."""
    raw = title if isinstance(title, bytes) else title.encode("utf-8")
    text = b"StreamTitle='" + raw + b"';"
    blocks = (len(text) + 15) // 16
    if blocks > 255:
        text = text[: 255 * 16]
        blocks = 255
    return bytes([blocks]) + text.ljust(blocks * 16, b"\0")


# ---- Songs on a schedule (recording tests) -------------------------------------------------
# Streams whose title changes while they play, in the kinds a recorder writes as they come, and
# a record of exactly which audio bytes each song of each connection had. With ICY metadata the
# new song begins at the first frame (or Ogg page) that starts at or after the metadata block
# that first carries its title: the frame that block interrupted still belongs to the song before
# (for Ogg: the first page from there that does not begin with the rest of a packet).

SONG_METAINT = 1024
SONG_KINDS = {
    "/songs.mp3": ("audio/mpeg", "mp3"),
    "/songs.aac": ("audio/aac", "aac"),
    "/songs.ogg": ("audio/ogg", "ogg"),
    "/songs.opus": ("audio/ogg", "opus"),
}
_ADTS_RATES = [96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000, 7350]


def split_adts(data):
    """[(bytes, seconds)] for each ADTS frame of `data`."""
    frames = []
    pos = 0
    while pos + 7 <= len(data):
        if data[pos] != 0xFF or (data[pos + 1] & 0xF6) != 0xF0:
            pos += 1
            continue
        length = ((data[pos + 3] & 3) << 11) | (data[pos + 4] << 3) | (data[pos + 5] >> 5)
        rate = _ADTS_RATES[(data[pos + 2] >> 2) & 0x0F]
        frames.append((data[pos : pos + length], 1024 / rate))
        pos += length
    return frames


def _ogg_crc_table():
    table = []
    for i in range(256):
        r = i << 24
        for _ in range(8):
            r = ((r << 1) ^ 0x04C11DB7) if r & 0x80000000 else (r << 1)
        table.append(r & 0xFFFFFFFF)
    return table


_OGG_CRC = _ogg_crc_table()


def ogg_page(flags, granule, serial, sequence, laces, body):
    """One Ogg page with its checksum."""
    header = bytearray(b"OggS\0" + bytes([flags]) + granule.to_bytes(8, "little", signed=True))
    header += serial.to_bytes(4, "little") + sequence.to_bytes(4, "little") + bytes(4) + bytes([len(laces)])
    page = header + bytes(laces) + body
    crc = 0
    for b in page:
        crc = ((crc << 8) ^ _OGG_CRC[((crc >> 24) ^ b) & 0xFF]) & 0xFFFFFFFF
    page[22:26] = crc.to_bytes(4, "little")
    return bytes(page)


def split_ogg(data):
    """[(flags, granule, laces, body)] for each page of `data`."""
    pages = []
    pos = 0
    while pos + 27 <= len(data) and data[pos : pos + 4] == b"OggS":
        count = data[pos + 26]
        laces = list(data[pos + 27 : pos + 27 + count])
        start = pos + 27 + count
        body = data[start : start + sum(laces)]
        pages.append((data[pos + 5], int.from_bytes(data[pos + 6 : pos + 14], "little", signed=True), laces, body))
        pos = start + sum(laces)
    return pages


def ogg_packets(pages):
    """The packets of `pages`, in order."""
    packets, current = [], b""
    for _, _, laces, body in pages:
        offset = 0
        for lace in laces:
            current += body[offset : offset + lace]
            offset += lace
            if lace < 255:
                packets.append(current)
                current = b""
    return packets


def continues_packet(kind, data):
    """An Ogg page that begins with the rest of a packet: no file can begin with it."""
    return kind in ("ogg", "opus") and bool(data[5] & 0x01)


def lacing(packet):
    return [255] * (len(packet) // 255) + [len(packet) % 255]


class OggSong:
    """An Ogg file cut into header packets and audio pages, to be sent as a chain or one stream."""

    def __init__(self, data):
        pages = split_ogg(data)
        heads = 0
        while heads < len(pages) and pages[heads][1] in (0, -1):
            heads += 1
        self.header_packets = ogg_packets(pages[:heads])
        self.audio = pages[heads:]  # (flags, granule, laces, body)
        ident = self.header_packets[0]
        self.rate = 48000 if ident.startswith(b"OpusHead") else int.from_bytes(ident[12:16], "little")
        self.opus = ident.startswith(b"OpusHead")

    def comment_packet(self, title):
        artist, _, song = title.partition(" - ")
        fields = [f"TITLE={song or title}".encode()] + ([f"ARTIST={artist}".encode()] if song else [])
        body = b"".join(len(f).to_bytes(4, "little") + f for f in fields)
        vendor = b"OrvoTestStation"
        head = b"OpusTags" if self.opus else b"\x03vorbis"
        tail = b"" if self.opus else b"\x01"
        return head + len(vendor).to_bytes(4, "little") + vendor + len(fields).to_bytes(4, "little") + body + tail

    def header_pages(self, serial, title=None):
        """The identification page, then one page with the other header packets."""
        packets = list(self.header_packets)
        if title is not None:
            packets[1] = self.comment_packet(title)
        first = ogg_page(0x02, 0, serial, 0, lacing(packets[0]), packets[0])
        laces = [lace for packet in packets[1:] for lace in lacing(packet)]
        return [(first, 0.0), (ogg_page(0, 0, serial, 1, laces, b"".join(packets[1:])), 0.0)]


def load_song_units():
    """{kind: list of (bytes, seconds)} for the frame kinds, {kind: OggSong} for the Ogg ones."""
    audio = os.path.join(HERE, "..", "data", "audio")
    units = {}
    with open(os.path.join(audio, "tone.mp3"), "rb") as f:
        units["mp3"] = split_frames(f.read())
    with open(os.path.join(audio, "tone.aac"), "rb") as f:
        units["aac"] = split_adts(f.read())
    for kind in ("ogg", "opus"):
        # Chained: each song one whole short file. One logical stream: a longer file, so that
        # a test's songs never meet the loop (its last page ends trimmed, which looping breaks).
        with open(os.path.join(audio, f"tone.{kind}"), "rb") as f:
            units[kind + "-chain"] = OggSong(f.read())
        with open(os.path.join(audio, f"long.{kind}"), "rb") as f:
            units[kind] = OggSong(f.read())
    return units


def song_title(prefix, number):
    if prefix is None:
        return f"Artist {number} - Song {number}"
    return prefix + f" {number}".encode()


def frame_song_units(frames, every):
    """Endless (bytes, seconds, song number) of looped frames, the song changing every `every` s."""
    clock, index = 0.0, 0
    while True:
        data, seconds = frames[index]
        index = (index + 1) % len(frames)
        yield data, seconds, int(clock // every) + 1
        clock += seconds


def ogg_icy_units(song, every, record):
    """One logical stream looping the file's audio pages, granules and sequence carried on."""
    for data, seconds in song.header_pages(serial=1):
        record(data)
        yield data, seconds, 1
    sequence, base, clock, last = 2, 0, 0.0, 0
    while True:
        for flags, granule, laces, body in song.audio:
            seconds = max(0, granule - last) / song.rate
            last = granule
            yield ogg_page(flags & ~0x04, base + granule, 1, sequence, laces, body), seconds, int(clock // every) + 1
            sequence += 1
            clock += seconds
        base += last
        last = 0


def ogg_chain_units(song, prefix):
    """Each loop of the file its own logical stream, titled in its comment header."""
    number = 0
    while True:
        number += 1
        title = song_title(prefix, number)
        title = title.decode("utf-8", "replace") if isinstance(title, bytes) else title
        for data, seconds in song.header_pages(serial=number, title=title):
            yield data, seconds, number
        last, sequence = 0, 2
        for flags, granule, laces, body in song.audio:
            yield ogg_page(flags, granule, number, sequence, laces, body), max(0, granule - last) / song.rate, number
            last = granule
            sequence += 1


class SongRecord:
    """Writes each song's audio bytes of one connection to <dir>/<id>/<N>.audio."""

    def __init__(self, station, ident):
        self.station = station
        self.ident = ident
        self.folder = os.path.join(station.songs_dir, str(ident)) if station.songs_dir else None
        self.number = None
        self.file = None
        if self.folder:
            os.makedirs(self.folder, exist_ok=True)

    def headers(self, data):
        if self.folder:
            with open(os.path.join(self.folder, "headers.audio"), "ab") as f:
                f.write(data)

    def song(self, number, title):
        self.close()
        self.number = number
        if self.folder:
            self.file = open(os.path.join(self.folder, f"{number}.audio"), "wb")
        text = title.decode("utf-8", "replace") if isinstance(title, bytes) else title
        self.station.log(event="song", id=self.ident, number=number, title=text)

    def write(self, data):
        if self.file:
            self.file.write(data)
            self.file.flush()  # tests watch the size grow

    def close(self):
        if self.file:
            self.file.close()
            self.file = None


class Handler(BaseHTTPRequestHandler):
    server_version = "OrvoTestStation/1"
    protocol_version = "HTTP/1.0"

    @property
    def station(self):
        return self.server.station

    def log_message(self, format, *args):  # noqa: A002 - the base class's name
        pass  # the JSON log is the record; stderr stays quiet

    def do_GET(self):
        parts = urlsplit(self.path)
        query = parse_qs(parts.query)
        ident = self.station.new_id()
        self.station.log(
            event="request",
            id=ident,
            path=parts.path,
            query=parts.query,
            icy=self.headers.get("Icy-MetaData", "") == "1",
            agent=self.headers.get("User-Agent", ""),
        )
        playlists = {
            "/list.pls": ("audio/x-scpls", self.pls),
            "/list.m3u": ("audio/x-mpegurl", self.m3u),
            "/list.asx": ("video/x-ms-asf", self.asx),
            "/list.xspf": ("application/xspf+xml", self.xspf),
        }
        title = self.raw_title(parts.query)
        if parts.path == "/stream.mp3":
            self.stream(ident, parts.path, None, title=title)
        elif parts.path == "/drop.mp3":
            after = float(query.get("after", [self.station.drop_after])[0])
            self.stream(ident, parts.path, after, title=title)
        elif parts.path == "/stall.mp3":
            after = float(query.get("after", [self.station.stall_after])[0])
            self.stream(ident, parts.path, after, stall=True, title=title)
        elif parts.path in playlists:
            mime, body = playlists[parts.path]
            self.reply(200, mime, body(self.station.url("/stream.mp3")))
        elif parts.path == "/self.m3u":
            self.reply(200, "audio/x-mpegurl", self.m3u(self.station.url(self.path)))
        elif parts.path == "/self.pls":
            self.reply(200, "audio/x-scpls", self.pls(self.station.url(self.path)))
        elif parts.path == "/nested.m3u":
            level = int(query.get("level", ["0"])[0])
            self.reply(200, "audio/x-mpegurl", self.m3u(self.station.url(f"/nested.m3u?level={level + 1}")))
        elif parts.path == "/huge.m3u":
            size = int(float(query.get("mb", ["50"])[0]) * 1024 * 1024)
            self.flood(ident, parts.path, "audio/x-mpegurl", self.m3u_entries(), size)
        elif parts.path == "/endless.m3u":
            self.flood(ident, parts.path, "audio/x-mpegurl", self.m3u_entries(), None)
        elif parts.path == "/zeros":
            self.flood(ident, parts.path, "audio/mpeg", iter(lambda: bytes(16384), None), None)
        elif kinds.serve(self, ident, parts.path, query):
            pass
        elif parts.path == "/silent":
            self.silent(ident)
        elif parts.path in SONG_KINDS:
            self.songs(ident, parts.path, query)
        elif parts.path == "/control/title":
            self.station.title = query.get("text", [""])[0]
            self.reply(200, "text/plain", "ok\n")
        elif parts.path == "/control/drop":
            self.reply(200, "text/plain", f"{self.station.drop_all()}\n")
        elif parts.path == "/control/state":
            state = {"title": self.station.title, "streams": self.station.open_streams()}
            self.reply(200, "application/json", json.dumps(state) + "\n")
        else:
            self.reply(404, "text/plain", "not found\n")

    @staticmethod
    def raw_title(query):
        for pair in query.split("&"):
            name, _, value = pair.partition("=")
            if name == "title":
                return unquote_to_bytes(value.replace("+", " "))
        return None

    def m3u_entries(self):
        """Blocks of an M3U naming the stream over and over, each entry a distinct address."""
        yield b"#EXTM3U\n"
        number = 0
        while True:
            block = bytearray()
            for _ in range(256):
                number += 1
                block += f"#EXTINF:-1,Entry {number}\n{self.station.url('/stream.mp3')}?entry={number}\n".encode()
            yield bytes(block)

    def flood(self, ident, path, mime, blocks, size):
        """Sends `blocks` as fast as the client takes them: `size` bytes, or without end when None."""
        self.send_response(200)
        self.send_header("Content-Type", mime)
        if size is not None:
            self.send_header("Content-Length", str(size))
        self.end_headers()
        sent = 0
        reason = "stopped"
        try:
            for block in blocks:
                if self.station.stopping.is_set():
                    break
                if size is not None:
                    block = block[: size - sent]
                self.wfile.write(block)
                sent += len(block)
                if size is not None and sent >= size:
                    reason = "done"
                    break
        except (BrokenPipeError, ConnectionResetError, OSError):
            reason = "client"
        self.station.log(event="closed", id=ident, path=path, reason=reason, bytes=sent)
        self.close_connection = True

    def reply(self, code, mime, text):
        body = text.encode("utf-8")
        self.send_response(code)
        self.send_header("Content-Type", mime)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass  # the client went away first; nothing to tell it

    def pls(self, url):
        return f"[playlist]\nNumberOfEntries=1\nFile1={url}\nTitle1={self.station.name}\nLength1=-1\nVersion=2\n"

    def m3u(self, url):
        return f"#EXTM3U\n#EXTINF:-1,{self.station.name}\n{url}\n"

    def asx(self, url):
        return (
            '<asx version="3.0">\n'
            f"  <title>{self.station.name}</title>\n"
            f'  <entry><title>{self.station.name}</title><ref href="{url}"/></entry>\n'
            "</asx>\n"
        )

    def xspf(self, url):
        return (
            '<?xml version="1.0" encoding="UTF-8"?>\n'
            '<playlist version="1" xmlns="http://xspf.org/ns/0/">\n'
            f"  <trackList><track><location>{url}</location><title>{self.station.name}</title></track></trackList>\n"
            "</playlist>\n"
        )

    def silent(self, ident):
        # Holds the connection open without a byte of answer until the client gives up.
        reason = self.hold_open()
        self.station.log(event="closed", id=ident, path="/silent", reason=reason, bytes=0)
        self.close_connection = True

    def hold_open(self):
        """Waits, sending nothing, until the client closes ("client") or the station stops ("stopped")."""
        self.connection.settimeout(0.2)
        while not self.station.stopping.is_set():
            try:
                if self.connection.recv(1024) == b"":
                    return "client"
            except socket.timeout:
                continue
            except OSError:
                return "client"
        return "stopped"

    def stream(self, ident, path, drop_after, stall=False, title=None):
        """The real-time stream; after `drop_after` seconds it is closed, or held open silent when `stall`."""
        want_icy = self.headers.get("Icy-MetaData", "") == "1"
        self.send_response(200)
        self.send_header("Content-Type", "audio/mpeg")
        self.send_header("Cache-Control", "no-cache")
        self.send_header("icy-name", self.station.name)
        self.send_header("icy-br", "64")
        if want_icy:
            self.send_header("icy-metaint", str(ICY_METAINT))
        self.end_headers()
        self.wfile.flush()

        self.station.add_stream(ident, self.connection)
        frames = self.station.frames
        start = time.monotonic() - burst_seconds(frames, self.station.burst)
        clock = 0.0  # seconds of audio sent so far
        until_meta = ICY_METAINT
        sent = 0
        index = 0
        reason = "stopped"
        try:
            while not self.station.stopping.is_set():
                if drop_after is not None and clock >= drop_after:
                    if stall:
                        self.station.log(event="stalled", id=ident, path=path, bytes=sent)
                        reason = self.hold_open()
                    else:
                        reason = "dropped"
                    break
                # Real time: send every frame whose moment has come, then sleep to the next one.
                now = time.monotonic() - start
                chunk = bytearray()
                while clock <= now:
                    data, seconds = frames[index]
                    index = (index + 1) % len(frames)
                    clock += seconds
                    chunk += data
                if not chunk:
                    time.sleep(min(clock - now, 0.05))
                    continue
                if want_icy:
                    out = bytearray()
                    view = memoryview(bytes(chunk))
                    while len(view) >= until_meta:
                        out += view[:until_meta]
                        view = view[until_meta:]
                        out += icy_block(self.station.title if title is None else title)
                        until_meta = ICY_METAINT
                    out += view
                    until_meta -= len(view)
                    chunk = out
                self.wfile.write(chunk)
                sent += len(chunk)
        except (BrokenPipeError, ConnectionResetError, OSError):
            reason = "client"
        finally:
            self.station.remove_stream(ident)
            self.station.log(event="closed", id=ident, path=path, reason=reason, bytes=sent)
            self.close_connection = True


    def songs(self, ident, path, query):
        """A stream whose songs change on a schedule (see "Songs on a schedule")."""
        mime, kind = SONG_KINDS[path]
        every = float(query.get("every", ["3"])[0])
        chain = kind in ("ogg", "opus") and query.get("meta", ["icy"])[0] == "chain"
        prefix = None
        for pair in urlsplit(self.path).query.split("&"):
            name, _, value = pair.partition("=")
            if name == "prefix":
                prefix = unquote_to_bytes(value.replace("+", " "))
        want_icy = self.headers.get("Icy-MetaData", "") == "1" and not chain
        # Titles often, so that a change lands close to its moment even in a slow Ogg stream.
        metaint = int(query.get("metaint", [str(SONG_METAINT)])[0])
        record = SongRecord(self.station, ident)
        units = self.station.song_units[kind + "-chain" if chain else kind]
        if chain:
            source = ogg_chain_units(units, prefix)
        elif kind in ("ogg", "opus"):
            source = ogg_icy_units(units, every, record.headers)
        else:
            source = frame_song_units(units, every)

        self.send_response(200)
        self.send_header("Content-Type", mime)
        self.send_header("icy-name", self.station.name)
        if want_icy:
            self.send_header("icy-metaint", str(metaint))
        self.end_headers()
        self.wfile.flush()
        self.station.add_stream(ident, self.connection)

        start = time.monotonic()
        clock = 0.0
        until_meta = metaint
        sent_title = None
        pending = None  # (audio offset, song number): the next song begins at the first unit from there
        position = 0
        reason = "stopped"
        try:
            while not self.station.stopping.is_set():
                now = time.monotonic() - start
                if clock > now:
                    time.sleep(min(clock - now, 0.05))
                    continue
                data, seconds, number = next(source)
                if record.number is None:
                    record.song(number, song_title(prefix, number))
                    sent_title = number if want_icy else None
                elif chain and number != record.number:
                    record.song(number, song_title(prefix, number))
                elif pending is not None and position >= pending[0] and not continues_packet(kind, data):
                    record.song(pending[1], song_title(prefix, pending[1]))
                    pending = None
                out = bytearray()
                view = memoryview(data)
                while want_icy and len(view) >= until_meta:
                    out += view[:until_meta]
                    view = view[until_meta:]
                    if number != sent_title and pending is None:
                        pending = (position + len(data) - len(view), number)
                    sent_title = number
                    title = song_title(prefix, number)
                    out += icy_block(title)
                    until_meta = metaint
                out += view
                if want_icy:
                    until_meta -= len(view)
                record.write(data)
                position += len(data)
                clock += seconds
                self.wfile.write(bytes(out))
        except (BrokenPipeError, ConnectionResetError, OSError):
            reason = "client"
        finally:
            record.close()
            self.station.remove_stream(ident)
            self.station.log(event="closed", id=ident, path=path, reason=reason, bytes=position)
            self.close_connection = True


class Server(ThreadingHTTPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, address, station):
        self.station = station
        super().__init__(address, Handler)


def free_port():
    with socket.socket(socket.AF_INET, socket.SOCK_STREAM) as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def write_port_file(path, station):
    info = {"port": station.port, "refused_port": station.refused_port, "pid": os.getpid(),
            "mmsh_port": station.mmsh.port if station.mmsh else 0}
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump(info, f)
    os.replace(tmp, path)  # readers never see half a file


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=0, help="port to listen on (default: a free one)")
    parser.add_argument("--port-file", help="write {port, refused_port, pid, mmsh_port} as JSON here once listening")
    parser.add_argument("--lifetime", type=float, default=600, help="seconds until the station stops by itself")
    parser.add_argument("--title", default="Test Tone", help="ICY stream title")
    parser.add_argument("--name", default="Orvo Test Station", help="station name (icy-name, playlists)")
    parser.add_argument("--drop-after", type=float, default=3.0, help="seconds /drop.mp3 plays")
    parser.add_argument("--stall-after", type=float, default=3.0, help="seconds /stall.mp3 plays before it stalls")
    parser.add_argument("--log", help="JSON-lines request log")
    parser.add_argument("--burst", type=int, default=0, help="bytes of audio sent at once to each new stream listener")
    parser.add_argument("--audio", default=DEFAULT_AUDIO, help="MP3 file looped as the stream")
    parser.add_argument("--kinds", action="store_true", help="make every /kinds/ fixture before listening")
    parser.add_argument("--songs-dir", help="where the /songs.* streams write each song's audio bytes")
    parser.add_argument("--hls-minutes", type=float, default=0,
                        help="the HLS kinds run this long before they loop (default: about a minute)")
    parser.add_argument("--mmsh", action="store_true", help="also serve the tone over MMSH through cvlc (mmsh_port)")
    args = parser.parse_args()

    station = Station(args)
    server = Server(("127.0.0.1", args.port), station)
    station.port = server.server_address[1]
    # A port where nothing listens: taken from the system and given back at once.
    station.refused_port = free_port()
    while station.refused_port == station.port:
        station.refused_port = free_port()

    def stop(*_):
        station.stopping.set()
        # shutdown() waits for serve_forever(), which runs on this very thread: call it from another.
        threading.Thread(target=server.shutdown, daemon=True).start()

    signal.signal(signal.SIGTERM, stop)
    signal.signal(signal.SIGINT, stop)
    timer = threading.Timer(args.lifetime, stop)
    timer.daemon = True
    timer.start()

    if args.kinds:
        station.kinds.make_all()
    if args.mmsh:
        station.mmsh = kinds.Mmsh(args.audio, free_port(), args.lifetime)
    if args.port_file:
        write_port_file(args.port_file, station)
    print(f"port {station.port} refused_port {station.refused_port}", flush=True)
    station.log(event="start", port=station.port)
    try:
        server.serve_forever(poll_interval=0.1)
    finally:
        station.stopping.set()
        timer.cancel()
        server.server_close()
        station.log(event="stop", port=station.port)
        station.kinds.remove()
        if station.mmsh:
            station.mmsh.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main())
