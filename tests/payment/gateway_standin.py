#!/usr/bin/env python3
"""A stand-in of the payment gateway for the tests: HTTPS on loopback with the certificate it is
given, POST /pay/gateway. Each request is appended to the log (one JSON object a line) and answered
with the next entry of the script file, a JSON list the test writes:
  {"fields": {...}, "sign": "good" | "bad" | "none", "action": "reply" | "reset" | "delay" | "http500" | "raw",
   "delay": seconds, "raw": "body text"}
A field value "$name" takes the value of the request's field of that name. Replies are signed with
the merchant key as the gateway signs them."""
import argparse
import hashlib
import json
import os
import socket
import ssl
import struct
import sys
import threading
import time
import xml.etree.ElementTree as ET
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

lock = threading.Lock()


def sign(fields, key):
    text = "&".join(f"{k}={v}" for k, v in sorted(fields.items()) if k != "sign" and v != "")
    return hashlib.md5((text + "&key=" + key).encode("utf-8")).hexdigest().upper()


def next_reply(path):
    with lock:
        try:
            with open(path, encoding="utf-8") as f:
                script = json.load(f)
        except (OSError, ValueError):
            script = []
        entry = script.pop(0) if script else {"action": "http500"}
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
        fields, parsed = {}, True
        try:
            text = body.decode("utf-8")
            root = ET.fromstring(text[1:] if text.startswith("\ufeff") else text)
            order = []
            for child in root:
                fields[child.tag] = child.text or ""
                order.append(child.tag)
        except Exception:
            parsed, order = False, []
        opts = self.server.opts
        record = {
            "path": self.path,
            "content_type": self.headers.get("Content-Type", ""),
            "bom": body.startswith(b"\xef\xbb\xbf"),
            "body": body.decode("utf-8", "replace"),
            "parsed": parsed,
            "fields": fields,
            "order": order,
            "sign_ok": parsed and fields.get("sign") == sign(fields, opts.merchant_key),
        }
        with lock:
            with open(opts.log, "a", encoding="utf-8") as f:
                f.write(json.dumps(record, ensure_ascii=False) + "\n")
        entry = next_reply(opts.script)
        action = entry.get("action", "reply")
        if action == "reset":
            # The request arrived; the connection dies before any answer.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.close_connection = True
            self.connection.close()
            return
        if action == "delay":
            time.sleep(float(entry.get("delay", 5)))
        if action == "http500":
            self.answer(500, b"gateway error")
            return
        if action == "raw":
            self.answer(200, entry.get("raw", "").encode("utf-8"))
            return
        out = {}
        for k, v in entry.get("fields", {}).items():
            out[k] = fields.get(v[1:], "") if isinstance(v, str) and v.startswith("$") else str(v)
        mode = entry.get("sign", "good")
        if mode == "good":
            out["sign"] = sign(out, opts.merchant_key)
        elif mode == "bad":
            out["sign"] = sign(out, opts.merchant_key + "x")
        xml = "<xml>" + "".join(f"<{k}><![CDATA[{v}]]></{k}>" for k, v in out.items()) + "</xml>"
        self.answer(200, xml.encode("utf-8"))

    def answer(self, status, data):
        try:
            self.send_response(status)
            self.send_header("Content-Type", "text/xml; charset=UTF-8")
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
    ap.add_argument("--merchant-key", required=True)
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
