#!/usr/bin/env python3
# SPDX-FileCopyrightText: 2026 OrvoRadio developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A local copy of the community station directory for the tests (127.0.0.1, plain HTTP).

Answers the directory's JSON API from the fixtures in tests/data/directory, in the directory's
own format. Python standard library only.

  /json/stations/search        the stations of stations.json, filtered by name (part, any case),
                               country, language, tag, codec, bitrateMin; ordered by votes,
                               clickcount, bitrate, name, country or tags (reverse=true: most
                               first); offset and limit honoured. Names that pick another answer:
                                 hostile     hostile.json (markup, control characters, bad
                                             addresses, huge and missing numbers)
                                 many        250 generated stations (paging)
                                 flood       1,000 generated stations from offset on, whatever
                                             the limit, and never an end (a directory that
                                             ignores the page size)
                                 malformed   malformed.json (cut off)
                                 notalist    not_a_list.json (an object)
                                 oversized   a valid JSON array of about 9 MB
                                 slow        the answer after --slow seconds
  /json/countries /json/languages /json/tags /json/codecs    the lists of the fixtures
  /json/url/<stationuuid>      counts the click (logged) and answers {"ok": true, "url": ...}
  /json/stations/byuuid        the stations of stations.json whose stationuuid is one of uuids=
                               (comma-separated; also /json/stations/byuuid/<uuid>); a station
                               given with --moved UUID=URL answers with that address instead
  /favicon/<name>.png          a small PNG
  /redirect?to=<address>       302 to that address (a favicon that leads elsewhere)
  anything else                404
With --fail every request is answered 503 (a server that is down for maintenance).

In the fixtures {station} becomes --station (the test station's base address), {station_host}
its host and port, {server} this server's own base address. Every request is written as one
JSON line to --log: path, query, User-Agent.
"""

import argparse
import json
import os
import struct
import sys
import threading
import time
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, urlsplit

HERE = os.path.dirname(os.path.abspath(__file__))
FIXTURES = os.path.join(HERE, "..", "data", "directory")


def png(colour):
    """A 16x16 PNG of one colour."""
    raw = b"".join(b"\x00" + bytes(colour) * 16 for _ in range(16))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", 16, 16, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


class Directory:
    def __init__(self, args):
        self.args = args
        self.lock = threading.Lock()
        self.server_base = ""

    def fixture(self, name):
        with open(os.path.join(FIXTURES, name), encoding="utf-8") as f:
            text = f.read()
        station = self.args.station.rstrip("/")
        host = urlsplit(station).netloc or "127.0.0.1"
        return text.replace("{station}", station).replace("{station_host}", host).replace("{server}", self.server_base)

    def log(self, entry):
        if not self.args.log:
            return
        with self.lock, open(self.args.log, "a", encoding="utf-8") as f:
            f.write(json.dumps(entry) + "\n")

    def many(self, first=0, count=250):
        station = self.args.station.rstrip("/")
        return [
            {
                "stationuuid": f"00000000-0000-4000-8000-{i:012d}",
                "name": f"Generated {i:03d}",
                "url_resolved": f"{station}/stream.mp3",
                "tags": "generated",
                "country": "Germany",
                "countrycode": "DE",
                "codec": "MP3",
                "bitrate": 128,
                "votes": 1000 - i,
                "clickcount": i,
            }
            for i in range(first, first + count)
        ]

    def search(self, query):
        one = lambda key: query.get(key, [""])[0]
        name = one("name")
        if name == "slow":
            time.sleep(self.args.slow)
            name = ""
        if name == "malformed":
            return 200, self.fixture("malformed.json").encode()
        if name == "notalist":
            return 200, self.fixture("not_a_list.json").encode()
        if name == "oversized":
            entry = json.dumps({"stationuuid": "x", "name": "x" * 900, "url_resolved": "http://127.0.0.1/x"})
            count = 9 * 1024 * 1024 // len(entry) + 1
            return 200, ("[" + ",".join([entry] * count) + "]").encode()
        if name == "flood":
            return 200, json.dumps(self.many(int(one("offset") or 0), 1000)).encode()
        if name == "hostile":
            return 200, self.fixture("hostile.json").encode()
        stations = self.many() if name == "many" else json.loads(self.fixture("stations.json"))
        if name not in ("", "many"):
            stations = [s for s in stations if name.lower() in s["name"].lower()]
        for key in ("country", "codec"):
            if one(key):
                stations = [s for s in stations if s.get(key, "").lower() == one(key).lower()]
        if one("language"):
            stations = [s for s in stations if one("language").lower() in s.get("language", "").lower().split(",")]
        if one("tag"):
            stations = [s for s in stations if one("tag").lower() in s.get("tags", "").lower().split(",")]
        if one("bitrateMin"):
            stations = [s for s in stations if s.get("bitrate", 0) >= int(one("bitrateMin"))]
        keys = {
            "votes": lambda s: s.get("votes", 0),
            "clickcount": lambda s: s.get("clickcount", 0),
            "bitrate": lambda s: s.get("bitrate", 0),
            "name": lambda s: s.get("name", "").lower(),
            "country": lambda s: s.get("country", "").lower(),
            "tags": lambda s: s.get("tags", "").lower(),
        }
        if one("order") in keys:
            stations.sort(key=keys[one("order")], reverse=one("reverse") == "true")
        offset = int(one("offset") or 0)
        limit = int(one("limit") or 100000)
        return 200, json.dumps(stations[offset : offset + limit]).encode()

    def by_uuid(self, uuids):
        moved = dict(entry.split("=", 1) for entry in self.args.moved)
        station = self.args.station.rstrip("/")
        found = []
        for s in json.loads(self.fixture("stations.json")):
            if s["stationuuid"] in uuids:
                found.append(s)
        for uuid, url in moved.items():
            if uuid in uuids:
                found = [s for s in found if s["stationuuid"] != uuid]
                url = url.replace("{station}", station)
                found.append({"stationuuid": uuid, "name": "Moved station", "url": url, "url_resolved": url,
                              "codec": "MP3", "bitrate": 128, "votes": 1, "clickcount": 1})
        return found

    def answer(self, path, query):
        if self.args.fail:
            return 503, b"Service Unavailable", "text/plain"
        if path == "/json/stations/byuuid" or path.startswith("/json/stations/byuuid/"):
            uuids = path[len("/json/stations/byuuid/"):] if path.startswith("/json/stations/byuuid/") else \
                query.get("uuids", [""])[0]
            return 200, json.dumps(self.by_uuid([u.strip().lower() for u in uuids.split(",")])).encode(), \
                "application/json"
        if path == "/json/stations/search":
            status, body = self.search(query)
            return status, body, "application/json"
        lists = {"/json/countries": "countries.json", "/json/languages": "languages.json",
                 "/json/tags": "tags.json", "/json/codecs": "codecs.json"}
        if path in lists:
            return 200, self.fixture(lists[path]).encode(), "application/json"
        if path.startswith("/json/url/"):
            uuid = path[len("/json/url/"):]
            body = {"ok": True, "message": "retrieved station url", "stationuuid": uuid, "name": "", "url": ""}
            return 200, json.dumps(body).encode(), "application/json"
        if path == "/redirect":
            return 302, query.get("to", [""])[0], "redirect"
        if path.startswith("/favicon/") and path.endswith(".png"):
            colour = (200, 40, 40) if "one" in path else (40, 90, 200)
            return 200, png(colour), "image/png"
        return 404, b"Not Found", "text/plain"


def make_handler(directory):
    class Handler(BaseHTTPRequestHandler):
        protocol_version = "HTTP/1.1"

        def log_message(self, *args):
            pass

        def do_GET(self):
            parts = urlsplit(self.path)
            query = parse_qs(parts.query, keep_blank_values=True)
            directory.log({"path": parts.path, "query": {k: v[0] for k, v in query.items()},
                           "user_agent": self.headers.get("User-Agent", ""), "time": time.time()})
            status, body, kind = directory.answer(parts.path, query)
            if kind == "redirect":
                location, body, kind = body, b"", "text/plain"
            try:
                self.send_response(status)
                if status == 302:
                    self.send_header("Location", location)
                self.send_header("Content-Type", kind)
                self.send_header("Content-Length", str(len(body)))
                self.end_headers()
                self.wfile.write(body)
            except (BrokenPipeError, ConnectionResetError):
                pass

    return Handler


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--port", type=int, default=0, help="port to listen on (default: a free one)")
    parser.add_argument("--station", default="http://127.0.0.1:9", help="base address of the test station")
    parser.add_argument("--log", help="JSON-lines request log")
    parser.add_argument("--fail", action="store_true", help="answer every request 503")
    parser.add_argument("--moved", action="append", default=[], metavar="UUID=URL",
                        help="byuuid answers the station UUID with the address URL ({station} filled in)")
    parser.add_argument("--slow", type=float, default=3.0, help="seconds the 'slow' search waits")
    parser.add_argument("--lifetime", type=float, default=600, help="seconds until the server stops by itself")
    args = parser.parse_args()

    directory = Directory(args)
    server = ThreadingHTTPServer(("127.0.0.1", args.port), make_handler(directory))
    server.daemon_threads = True
    port = server.server_address[1]
    directory.server_base = f"http://127.0.0.1:{port}"
    threading.Timer(args.lifetime, lambda: os._exit(0)).start()
    print(f"port {port}", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
