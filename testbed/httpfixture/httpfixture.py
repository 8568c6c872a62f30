#!/usr/bin/env python3
"""The web servers of the tests: a small HTTP/1.1 server on the loopback interface that serves
the files of a fixture folder and fails on purpose, per path. Not shipped.

    httpfixture.py --root DIR [--port N] [--port-file FILE] [--log FILE] [--faults FILE]
                   [--fault PATH=MODE ...] [--proxy] [--lifetime S] [--stall S]

--root       the folder whose files are served: the request path names a file below it (the
             query is ignored), so /html/rawdata2.php is DIR/html/rawdata2.php.
--port       the port to listen on; 0 (the default) takes a free one.
--port-file  written (whole, at once) with the port number once the server listens; the port is
             also printed on standard output as "port N".
--log        every request is appended as one line: the request line, a tab, the User-Agent,
             a tab, the Accept header ("-" for a header that was not sent).
--faults     a fault table read again at every request, so that a test can change it while the
             server runs. One line per path: PATH MODE... ("#" starts a comment; PATH "*" matches
             every path). --fault PATH=MODE adds an entry on the command line; the file wins.
--proxy      proxy mode: only absolute-URI requests (GET http://host/path HTTP/1.1) are
             accepted, and they are answered from the server's own folder by the URI's path; the
             host in the URI is never contacted (a name that does not resolve proves the hop).
             Without --proxy an absolute-URI request is refused with 400.
--lifetime   the server ends by itself after this many seconds (default 600).
--stall      how long a stalled reply keeps the connection at most (default 30 s).

Modes (several may be given on one line, e.g. "oversize:100000 nolength"):
  ok             the file as it is (also what a path without an entry gets)
  NNN            a reply with that status (404, 500, ...) and a short text body
  stall          reads the request and sends nothing
  stall-body     sends the headers and the first half of the body, then nothing
  short          announces the whole length, sends the first half and closes
  oversize[:N]   announces and sends N bytes (default 70 MiB), the file repeated, streamed
  nolength       sends no Content-Length: the body ends when the connection closes
  drip[:MS[:B]]  sends the body B bytes (default 64) at a time, one piece every MS ms (default 100)
  redirect:URL   302 with Location URL

Bounded: loopback only, one request per connection, request heads up to 16 KB, at most 32
connections at a time, bodies streamed from the file in 64 KB pieces.
"""

import argparse
import email.utils
import os
import posixpath
import signal
import socket
import socketserver
import sys
import threading
import time
import urllib.parse

MAX_HEAD = 16 * 1024
MAX_CONNECTIONS = 32
MAX_FAULT_FILE = 64 * 1024
CHUNK = 64 * 1024
DEFAULT_OVERSIZE = 70 * 1024 * 1024

REASONS = {200: "OK", 302: "Found", 400: "Bad Request", 403: "Forbidden", 404: "Not Found",
           405: "Method Not Allowed", 431: "Request Header Fields Too Large",
           500: "Internal Server Error", 501: "Not Implemented", 502: "Bad Gateway",
           503: "Service Unavailable"}


class Fixture:
    def __init__(self, args):
        self.root = os.path.realpath(args.root)
        self.log_path = args.log
        self.faults_path = args.faults
        self.proxy = args.proxy
        self.stall_seconds = args.stall
        self.cli_faults = {}
        for entry in args.fault or []:
            path, _, mode = entry.partition("=")
            self.cli_faults[path] = mode.split()
        self.log_lock = threading.Lock()
        self.slots = threading.BoundedSemaphore(MAX_CONNECTIONS)

    def log(self, request_line, headers):
        if not self.log_path:
            return
        line = "\t".join([request_line, headers.get("user-agent", "-"), headers.get("accept", "-")])
        line = "".join(c if c >= " " or c == "\t" else "?" for c in line)
        with self.log_lock, open(self.log_path, "a", encoding="latin-1", errors="replace") as f:
            f.write(line + "\n")

    def faults(self):
        table = dict(self.cli_faults)
        if self.faults_path:
            try:
                with open(self.faults_path, "r", encoding="latin-1") as f:
                    text = f.read(MAX_FAULT_FILE)
            except OSError:
                text = ""
            for raw in text.splitlines():
                words = raw.split("#", 1)[0].split()
                if words:
                    table[words[0]] = words[1:]
        return table

    def modes_for(self, path):
        table = self.faults()
        return table.get(path, table.get("*", []))

    def resolve(self, path):
        """The file of a request path, or None when there is none inside the root."""
        clean = posixpath.normpath("/" + urllib.parse.unquote(path, encoding="latin-1")).lstrip("/")
        full = os.path.realpath(os.path.join(self.root, clean))
        if full != self.root and not full.startswith(self.root + os.sep):
            return None
        return full if os.path.isfile(full) else None


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        fx = self.server.fixture
        if not fx.slots.acquire(blocking=False):
            return  # too many connections: closed at once
        try:
            self.serve(fx)
        except (OSError, ValueError):
            pass  # the peer went away or sent junk: nothing to answer
        finally:
            fx.slots.release()

    def read_head(self):
        sock = self.request
        sock.settimeout(10)
        data = b""
        while b"\r\n\r\n" not in data and b"\n\n" not in data:
            if len(data) > MAX_HEAD:
                return None
            piece = sock.recv(4096)
            if not piece:
                break
            data += piece
        return data

    def serve(self, fx):
        head = self.read_head()
        if head is None:
            self.reply(431, b"request head too large\n")
            return
        text = head.decode("latin-1")
        lines = text.replace("\r\n", "\n").split("\n")
        request_line = lines[0]
        headers = {}
        for line in lines[1:]:
            if not line:
                break
            name, sep, value = line.partition(":")
            if sep:
                headers[name.strip().lower()] = value.strip()
        fx.log(request_line, headers)
        parts = request_line.split()
        if len(parts) != 3 or not parts[2].startswith("HTTP/"):
            self.reply(400, b"malformed request line\n")
            return
        method, target, _version = parts
        if method not in ("GET", "HEAD"):
            self.reply(501 if method != "CONNECT" else 405, b"only GET and HEAD\n")
            return
        absolute = target.lower().startswith(("http://", "https://"))
        if fx.proxy != absolute:
            self.reply(400, b"absolute URI expected (proxy)\n" if fx.proxy else b"not a proxy\n")
            return
        path = urllib.parse.urlsplit(target).path if absolute else target.split("?", 1)[0]
        path = path or "/"
        self.respond(fx, method, path, fx.modes_for(path))

    def respond(self, fx, method, path, modes):
        status, length, nolength, drip, oversize, cut, stall = 200, None, False, None, None, None, False
        for mode in modes:
            name, _, arg = mode.partition(":")
            if name.isdigit() and len(name) == 3:
                self.reply(int(name), f"fixture status {name} for {path}\n".encode())
                return
            if name == "stall":
                self.hold(fx.stall_seconds)
                return
            if name == "redirect":
                self.reply(302, b"moved\n", [("Location", arg)])
                return
            if name == "stall-body":
                stall = True
            elif name == "short":
                cut = True
            elif name == "nolength":
                nolength = True
            elif name == "oversize":
                oversize = int(arg) if arg else DEFAULT_OVERSIZE
            elif name == "drip":
                ms, _, size = arg.partition(":")
                drip = ((int(ms) if ms else 100) / 1000.0, int(size) if size else 64)
        file = fx.resolve(path)
        if file is None and oversize is None:
            self.reply(404, f"no file for {path}\n".encode())
            return
        length = oversize if oversize is not None else os.path.getsize(file)
        send = length // 2 if (cut or stall) else length
        extra = [] if nolength else [("Content-Length", str(length))]
        # Cacheable, as a plain static file server would have it: a client that caches shows it.
        if file is not None:
            extra += [("Last-Modified", email.utils.formatdate(os.path.getmtime(file), usegmt=True)),
                      ("Cache-Control", "max-age=600")]
        self.send_head(status, extra, content_type_of(path))
        if method == "HEAD":
            return
        sent = 0
        for piece in self.body(file, send):
            if drip:
                for i in range(0, len(piece), drip[1]):
                    time.sleep(drip[0])
                    self.request.sendall(piece[i:i + drip[1]])
            else:
                self.request.sendall(piece)
            sent += len(piece)
        if stall:
            self.hold(fx.stall_seconds)

    def body(self, file, count):
        """count bytes of the file, repeated as often as needed; filler when there is no file."""
        if file is None or os.path.getsize(file) == 0:
            filler = b"x" * CHUNK
            while count > 0:
                yield filler[:count]
                count -= min(count, CHUNK)
            return
        while count > 0:
            with open(file, "rb") as f:
                while count > 0:
                    piece = f.read(min(CHUNK, count))
                    if not piece:
                        break
                    count -= len(piece)
                    yield piece

    def hold(self, seconds):
        """Keeps the connection open and silent until the peer closes it or the time is up."""
        sock = self.request
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            sock.settimeout(max(0.05, min(0.5, end - time.monotonic())))
            try:
                if not sock.recv(4096):
                    return
            except socket.timeout:
                continue

    def send_head(self, status, headers, content_type="text/plain"):
        lines = [f"HTTP/1.1 {status} {REASONS.get(status, 'Status')}", f"Content-Type: {content_type}",
                 "Connection: close"]
        lines += [f"{k}: {v}" for k, v in headers]
        self.request.sendall(("\r\n".join(lines) + "\r\n\r\n").encode("latin-1"))

    def reply(self, status, body, headers=()):
        self.send_head(status, [("Content-Length", str(len(body)))] + list(headers))
        self.request.sendall(body)


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def content_type_of(path):
    """The Content-Type of a site file, by its name's ending (the query left out)."""
    name = path.split("?", 1)[0].lower()
    for ending, kind in ((".php", "text/html"), (".html", "text/html"), (".htm", "text/html"),
                         (".png", "image/png"), (".bin", "application/octet-stream")):
        if name.endswith(ending):
            return kind
    return "text/plain"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--root", required=True)
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--port-file")
    parser.add_argument("--log")
    parser.add_argument("--faults")
    parser.add_argument("--fault", action="append")
    parser.add_argument("--proxy", action="store_true")
    parser.add_argument("--lifetime", type=float, default=600)
    parser.add_argument("--stall", type=float, default=30)
    args = parser.parse_args()
    if not os.path.isdir(args.root):
        sys.exit(f"httpfixture: no folder {args.root}")

    server = Server(("127.0.0.1", args.port), Handler)
    server.fixture = Fixture(args)
    port = server.server_address[1]
    if args.port_file:
        tmp = args.port_file + ".tmp"
        with open(tmp, "w") as f:
            f.write(f"{port}\n")
        os.replace(tmp, args.port_file)
    print(f"port {port}", flush=True)

    # Ends by itself after its lifetime, so that a server a test forgot cannot linger.
    timer = threading.Timer(args.lifetime, lambda: os._exit(0))
    timer.daemon = True
    timer.start()
    signal.signal(signal.SIGTERM, lambda *_: os._exit(0))
    server.serve_forever()


if __name__ == "__main__":
    main()
