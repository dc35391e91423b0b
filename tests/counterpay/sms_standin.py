#!/usr/bin/env python3
"""A stand-in of the SMS gateway for the tests: HTTPS on loopback with the certificate it is given,
POST /shortMessage. Each request is appended to the log (one JSON object a line: path, content type,
raw body, decoded fields in order) and answered by the next entry of the script file, a JSON list:
  {"action": "accept" | "reject" | "delay" | "http500", "body": "reply text", "delay": seconds}
An empty script accepts with "0"."""
import argparse
import json
import os
import ssl
import sys
import threading
import time
import urllib.parse
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()


def next_entry(path):
    with lock:
        try:
            with open(path, encoding="utf-8") as f:
                script = json.load(f)
        except (OSError, ValueError):
            script = []
        entry = script.pop(0) if script else {"action": "accept"}
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(script, f)
        os.replace(path + ".tmp", path)
        return entry


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_POST(self):
        body = self.rfile.read(int(self.headers.get("Content-Length", "0")))
        raw = body.decode("ascii", "replace")
        pairs = urllib.parse.parse_qsl(raw, keep_blank_values=True, encoding="utf-8")
        record = {
            "path": self.path,
            "content_type": self.headers.get("Content-Type", ""),
            "body": raw,
            "order": [k for k, _ in pairs],
            "fields": dict(pairs),
        }
        with lock:
            with open(self.server.opts.log, "a", encoding="utf-8") as f:
                f.write(json.dumps(record, ensure_ascii=False) + "\n")
        entry = next_entry(self.server.opts.script)
        action = entry.get("action", "accept")
        if action == "delay":
            time.sleep(float(entry.get("delay", 5)))
        if action == "http500":
            self.answer(500, b"gateway error")
            return
        default = "-1 account refused" if action == "reject" else "0"
        self.answer(200, entry.get("body", default).encode("utf-8"))

    def answer(self, status, data):
        try:
            self.send_response(status)
            self.send_header("Content-Type", "text/plain; charset=UTF-8")
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        except OSError:
            pass


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--log", required=True)
    opts = ap.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(opts.cert, opts.key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    server.opts = opts
    print(f"PORT {server.server_address[1]}", flush=True)
    # Ends with the test: its stdin closes when the test process goes away.
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()


if __name__ == "__main__":
    main()
