#!/usr/bin/env python3
"""Serves the game's page folder on 127.0.0.1 (scripts/play-web, the browser tests and the
benchmark). Files go out gzip-compressed to browsers that accept it, as a web server in front of
the game would send them, with the WebAssembly type that streaming compilation needs. Files with
a content hash in their names may be kept for a year; the rest (the page, its service worker
and manifest, the icons) are checked again each time by their ETag and Last-Modified, and a
browser that has them gets a 304 with no body.

  serve.py [--port N] [--port-file FILE] FOLDER
--port 0 picks a free port; --port-file writes the port chosen, once the server listens.
"""
import argparse
import email.utils
import gzip
import hashlib
import http.server
import os
import re
import sys
import threading

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".png": "image/png",
    ".webmanifest": "application/manifest+json",
}
HASHED = re.compile(r"\.[0-9a-f]{12}\.(js|wasm|data)$")


class Handler(http.server.BaseHTTPRequestHandler):
    folder = "."
    cache = {}
    lock = threading.Lock()

    def log_message(self, fmt, *args):
        pass

    def body(self, path, compressed):
        key = (path, compressed, os.path.getmtime(path))
        with self.lock:
            if key not in self.cache:
                with open(path, "rb") as f:
                    data = f.read()
                self.cache[key] = gzip.compress(data, 9) if compressed else data
            return self.cache[key]

    def do_GET(self):
        name = self.path.split("?", 1)[0].split("#", 1)[0].lstrip("/") or "index.html"
        path = os.path.realpath(os.path.join(self.folder, name))
        if not path.startswith(os.path.realpath(self.folder) + os.sep) or not os.path.isfile(path):
            self.send_error(404, "not found")
            return
        compressed = "gzip" in self.headers.get("Accept-Encoding", "")
        data = self.body(path, compressed)
        plain = self.body(path, False)
        etag = '"%s"' % hashlib.sha256(plain).hexdigest()[:20]
        modified = email.utils.formatdate(os.path.getmtime(path), usegmt=True)
        fresh = self.headers.get("If-None-Match") == etag or (
            "If-None-Match" not in self.headers and self.headers.get("If-Modified-Since") == modified)
        self.send_response(304 if fresh else 200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        self.send_header("ETag", etag)
        self.send_header("Last-Modified", modified)
        self.send_header("Vary", "Accept-Encoding")
        if HASHED.search(name):
            self.send_header("Cache-Control", "public, max-age=31536000, immutable")
        else:
            self.send_header("Cache-Control", "no-cache")
        if fresh:
            self.end_headers()
            return
        self.send_header("Content-Length", str(len(data)))
        # Cross-origin isolation: the page's clock then counts in microseconds (the frame
        # times of the report), and nothing from elsewhere can be embedded.
        self.send_header("Cross-Origin-Opener-Policy", "same-origin")
        self.send_header("Cross-Origin-Embedder-Policy", "require-corp")
        if compressed:
            self.send_header("Content-Encoding", "gzip")
        self.end_headers()
        self.wfile.write(data)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--port", type=int, default=8018)
    ap.add_argument("--port-file")
    ap.add_argument("folder")
    a = ap.parse_args()
    if not os.path.isfile(os.path.join(a.folder, "index.html")):
        sys.exit(f"serve.py: no index.html in {a.folder}")
    Handler.folder = a.folder
    server = http.server.ThreadingHTTPServer(("127.0.0.1", a.port), Handler)
    if a.port_file:
        with open(a.port_file + ".tmp", "w") as f:
            f.write(str(server.server_address[1]))
        os.replace(a.port_file + ".tmp", a.port_file)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
