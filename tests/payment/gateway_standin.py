#!/usr/bin/env python3
"""A stand-in of the payment gateway for the tests: HTTPS on loopback with the certificate it is
given, POST /pay/gateway. Each request is appended to the log (one JSON object a line) and answered
with the next entry of the script file, a JSON list the test writes:
  {"fields": {...}, "sign": "good" | "bad" | "none", "action": "reply" | "reset" | "delay" | "http500" | "raw",
   "delay": seconds, "raw": "body text"}
A field value "$name" takes the value of the request's field of that name. Replies are signed with
the merchant key as the gateway signs them."""
import hashlib
import os
import socket
import struct
import sys
import time
import xml.etree.ElementTree as ET

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from standin_server import StandInHandler, next_entry, serve  # noqa: E402


def sign(fields, key):
    text = "&".join(f"{k}={v}" for k, v in sorted(fields.items()) if k != "sign" and v != "")
    return hashlib.md5((text + "&key=" + key).encode("utf-8")).hexdigest().upper()


class Handler(StandInHandler):
    content_type = "text/xml; charset=UTF-8"

    def do_POST(self):
        body = self.read_body()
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
        self.record(record)
        entry = next_entry(opts.script, {"action": "http500"})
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


if __name__ == "__main__":
    serve(Handler, lambda ap: ap.add_argument("--merchant-key", required=True))
