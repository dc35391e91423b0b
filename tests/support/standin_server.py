"""What the HTTPS stand-ins of the tests share: the loopback TLS server with the certificate the test
made, the script file of answers (a JSON list the test writes, taken one entry per request), the
request log (one JSON object a line) and the plain answer. A stand-in gives its request handler's
do_POST and its own options; the server ends when the test closes its input."""
import argparse
import json
import os
import ssl
import sys
import threading
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()


def next_entry(path, default):
    """Takes the first entry of the script file, or the default when the script is empty."""
    with lock:
        try:
            with open(path, encoding="utf-8") as f:
                script = json.load(f)
        except (OSError, ValueError):
            script = []
        entry = script.pop(0) if script else dict(default)
        with open(path + ".tmp", "w", encoding="utf-8") as f:
            json.dump(script, f)
        os.replace(path + ".tmp", path)
        return entry


class StandInHandler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"
    content_type = "text/plain; charset=UTF-8"

    def log_message(self, *args):
        pass

    def read_body(self):
        return self.rfile.read(int(self.headers.get("Content-Length", "0")))

    def record(self, entry):
        with lock:
            with open(self.server.opts.log, "a", encoding="utf-8") as f:
                f.write(json.dumps(entry, ensure_ascii=False) + "\n")

    def answer(self, status, data):
        try:
            self.send_response(status)
            self.send_header("Content-Type", self.content_type)
            self.send_header("Content-Length", str(len(data)))
            self.end_headers()
            self.wfile.write(data)
        except OSError:
            pass


def serve(handler, add_options=None):
    ap = argparse.ArgumentParser()
    ap.add_argument("--cert", required=True)
    ap.add_argument("--key", required=True)
    ap.add_argument("--script", required=True)
    ap.add_argument("--log", required=True)
    if add_options:
        add_options(ap)
    opts = ap.parse_args()
    server = ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
    ctx.load_cert_chain(opts.cert, opts.key)
    server.socket = ctx.wrap_socket(server.socket, server_side=True)
    server.opts = opts
    print(f"PORT {server.server_address[1]}", flush=True)
    # Ends with the test: its stdin closes when the test process goes away.
    threading.Thread(target=lambda: (sys.stdin.read(), os._exit(0)), daemon=True).start()
    server.serve_forever()
