#!/usr/bin/env python3
"""A small HTTPS server on loopback for the tests of the program's network code.

Everything lives in the folder given with --dir: the server makes a throwaway
certificate authority there (ca.pem) and a server certificate it signed for
the subject alternative names given with --names, with the openssl program.
It listens on 127.0.0.1 at a port the system picks, and with the same routes
and log without TLS at a second one (the plain HTTP that clients must refuse).
Once both listen it writes "PORT <https port> <plain port>" to the file
"ports" (or "ERROR <text>" if it cannot start), and answers each request from
routes.json (read afresh for every request, so a test can change it between
requests). Every request is appended to requests.jsonl as one JSON line,
before the answer is sent:
  {"method": ..., "path": ..., "content_type": ..., "body_hex": ...}
The server ends when its folder is removed.

A route is an object; every key is optional:
  status          the response status (200)
  body            the body as text (UTF-8)
  body_b64        the body as Base64 bytes
  repeat          {"byte": "a", "count": N}: N copies of one byte, sent in pieces
  content_length  "auto" (the body's length), "omit" (no header: the body ends
                  when the connection closes) or a text sent as it is
  location        a Location header (use with a 3xx status)
  stall_before    seconds to wait before answering at all
  stall_after     send this many body bytes, then wait stall_seconds (60)
  close_after     send this many body bytes, then close the connection
Paths without a route get 404.
"""

import argparse
import base64
import json
import os
import socket
import ssl
import subprocess
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

PIECE = 65536
OPENSSL = "/usr/bin/openssl"


class Handler(BaseHTTPRequestHandler):
    # HTTP/1.0: one request per connection, and a body without Content-Length
    # ends when the connection closes.
    protocol_version = "HTTP/1.0"

    def log_message(self, format, *args):
        pass

    def do_GET(self):
        self.answer(b"")

    def do_POST(self):
        length = int(self.headers.get("Content-Length") or 0)
        self.answer(self.rfile.read(length))

    def answer(self, request_body):
        self.server.record(
            {
                "method": self.command,
                "path": self.path,
                "content_type": self.headers.get("Content-Type"),
                "body_hex": request_body.hex(),
            }
        )
        route = self.server.route(self.path)
        if route is None:
            route = {"status": 404, "body": "not found"}
        if "stall_before" in route:
            time.sleep(route["stall_before"])

        if "repeat" in route:
            size = route["repeat"]["count"]
            fill = route["repeat"]["byte"].encode("latin-1")
            body = None
        else:
            body = base64.b64decode(route["body_b64"]) if "body_b64" in route else route.get("body", "").encode()
            size = len(body)

        self.send_response(route.get("status", 200))
        if "location" in route:
            self.send_header("Location", route["location"])
        content_length = route.get("content_length", "auto")
        if content_length == "auto":
            self.send_header("Content-Length", str(size))
        elif content_length != "omit":
            self.send_header("Content-Length", content_length)
        self.end_headers()

        limit = size
        if "stall_after" in route:
            limit = min(limit, route["stall_after"])
        if "close_after" in route:
            limit = min(limit, route["close_after"])
        sent = 0
        while sent < limit:
            count = min(PIECE, limit - sent)
            self.wfile.write(body[sent : sent + count] if body is not None else fill * count)
            sent += count
        self.wfile.flush()
        if "stall_after" in route:
            time.sleep(route.get("stall_seconds", 60))


class Server(ThreadingHTTPServer):
    daemon_threads = True

    def __init__(self, context, routes_file, log_file):
        super().__init__(("127.0.0.1", 0), Handler)
        # None: plain HTTP.
        self.context = context
        self.routes_file = routes_file
        self.log_file = log_file
        self.log_lock = threading.Lock()

    def route(self, path):
        try:
            with open(self.routes_file, encoding="utf-8") as routes:
                return json.load(routes).get(path)
        except FileNotFoundError:
            return None

    def record(self, entry):
        with self.log_lock, open(self.log_file, "a", encoding="utf-8") as log:
            log.write(json.dumps(entry) + "\n")

    # The TLS handshake happens on the connection's own thread, so a client
    # that stalls or refuses the certificate holds up nobody else.
    def process_request_thread(self, request, client_address):
        try:
            # Headers and body go out as separate writes; without this each
            # answer would wait for the client's delayed acknowledgement.
            request.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
            if self.context is not None:
                request = self.context.wrap_socket(request, server_side=True)
        except (ssl.SSLError, OSError):
            self.shutdown_request(request)
            return
        super().process_request_thread(request, client_address)

    def handle_error(self, request, client_address):
        # A client that hung up (time-out, refused redirect) is expected here.
        pass


def make_certificates(folder, names):
    """A throwaway authority and a server certificate it signed, both with
    RSA keys, valid for two days. Not P-256, though quicker to make: wine's
    check of an ECDSA signature fails when its r or s is shorter than 32
    bytes, which one certificate in a hundred or so has."""

    def run(*args):
        subprocess.run([OPENSSL, *args], cwd=folder, check=True, stdin=subprocess.DEVNULL, capture_output=True)

    with open(os.path.join(folder, "server.ext"), "w", encoding="utf-8") as ext:
        ext.write(f"subjectAltName={names}\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n")
    new_key = ["-newkey", "rsa:2048", "-nodes"]
    run("req", "-x509", *new_key, "-keyout", "ca.key", "-out", "ca.pem", "-days", "2",
        "-subj", "/CN=Vantrel test authority")
    run("req", *new_key, "-keyout", "server.key", "-out", "server.csr", "-subj", "/CN=Vantrel test server")
    run("x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial",
        "-out", "server.pem", "-days", "2", "-extfile", "server.ext")


def announce(folder, line):
    """Writes the ports file whole, so that a reader never sees half of it."""
    part = os.path.join(folder, "ports.part")
    with open(part, "w", encoding="utf-8") as ports:
        ports.write(line + "\n")
    os.replace(part, os.path.join(folder, "ports"))


def end_with_folder(folder):
    # Not every test program can end the server itself (under wine it has no
    # handle on it), but each removes the folder.
    while os.path.isdir(folder):
        time.sleep(0.1)
    os._exit(0)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dir", required=True)
    parser.add_argument("--names", required=True)
    args = parser.parse_args()

    folder = args.dir
    threading.Thread(target=end_with_folder, args=(folder,), daemon=True).start()
    try:
        make_certificates(folder, args.names)
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(os.path.join(folder, "server.pem"), os.path.join(folder, "server.key"))
        routes = os.path.join(folder, "routes.json")
        log = os.path.join(folder, "requests.jsonl")
        server = Server(context, routes, log)
        plain = Server(None, routes, log)
    except (OSError, ssl.SSLError, subprocess.CalledProcessError) as error:
        detail = getattr(error, "stderr", b"") or b""
        announce(folder, f"ERROR {error} {detail.decode(errors='replace')}".strip().replace("\n", " "))
        return 1
    plain.log_lock = server.log_lock
    threading.Thread(target=plain.serve_forever, daemon=True).start()
    announce(folder, f"PORT {server.server_address[1]} {plain.server_address[1]}")
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
