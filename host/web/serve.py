#!/usr/bin/env python3
"""Serves the web site from loopback: the right MIME types (WebAssembly among them), a
Content-Security-Policy that lets the page load only from its own origin, and no caching, so a
rebuilt site is what the next reload shows. Prints the address to open."""

import argparse
import functools
import http.server
import os
import sys
from pathlib import Path

CONTENT_SECURITY_POLICY = "; ".join([
    "default-src 'self'",
    # WebAssembly needs its own word to be compiled under a policy.
    "script-src 'self' 'wasm-unsafe-eval'",
    "style-src 'self'",
    "img-src 'self' blob: data:",
    "media-src 'self'",
    "connect-src 'self'",
    "object-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
    "frame-ancestors 'none'",
])

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".json": "application/json",
    ".wasm": "application/wasm",
    ".png": "image/png",
    ".jpg": "image/jpeg",
    ".mp3": "audio/mpeg",
    ".plist": "application/xml",
    ".csv": "text/csv; charset=utf-8",
    ".ttf": "font/ttf",
    ".txt": "text/plain; charset=utf-8",
}


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, **TYPES}
    mounts: dict = {}

    def translate_path(self, path):
        # Extra folders (the tests' scripts) appear under their own prefix.
        clean = path.split("?", 1)[0].split("#", 1)[0]
        for prefix, folder in self.mounts.items():
            if clean.startswith(prefix + "/"):
                relative = clean[len(prefix) + 1:]
                return str(Path(folder) / super().translate_path("/" + relative)[len(self.directory) + 1:])
        return super().translate_path(path)

    def send_head(self):
        # The program and the lists go out compressed where the site has a .gz beside them.
        path = self.translate_path(self.path)
        packed = path + ".gz"
        if "gzip" in self.headers.get("Accept-Encoding", "") and os.path.isfile(packed):
            try:
                body = open(packed, "rb")
            except OSError:
                return super().send_head()
            self.send_response(200)
            self.send_header("Content-Type", self.guess_type(path))
            self.send_header("Content-Encoding", "gzip")
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
            self.end_headers()
            return body
        return super().send_head()

    def end_headers(self):
        self.send_header("Content-Security-Policy", CONTENT_SECURITY_POLICY)
        self.send_header("X-Content-Type-Options", "nosniff")
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, format, *args):
        if self.server.verbose:
            super().log_message(format, *args)


def main() -> None:
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("site", type=Path)
    parser.add_argument("--port", type=int, default=0, help="0: any free port")
    parser.add_argument("--mount", action="append", default=[], metavar="PREFIX=DIR",
                        help="also serve DIR under /PREFIX/")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    if not (args.site / "index.html").exists():
        sys.exit(f"serve: no site in {args.site}: build it with cmake --build --preset web")
    Handler.mounts = {"/" + m.split("=", 1)[0].strip("/"): m.split("=", 1)[1] for m in args.mount}
    handler = functools.partial(Handler, directory=str(args.site))
    with http.server.ThreadingHTTPServer(("127.0.0.1", args.port), handler) as server:
        server.verbose = args.verbose
        print(f"Sparkle Salon is served at http://127.0.0.1:{server.server_port}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    main()
