#!/usr/bin/env python3
"""A stand-in of the SMS gateway for the tests: HTTPS on loopback with the certificate it is given,
POST /shortMessage. Each request is appended to the log (path, content type, raw body, decoded
fields in order) and answered by the next entry of the script file, a JSON list:
  {"action": "accept" | "reject" | "delay" | "http500", "body": "reply text", "delay": seconds}
An empty script accepts with "0"."""
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from standin_server import StandInHandler, next_entry, serve  # noqa: E402


class Handler(StandInHandler):
    def do_POST(self):
        raw = self.read_body().decode("ascii", "replace")
        pairs = urllib.parse.parse_qsl(raw, keep_blank_values=True, encoding="utf-8")
        self.record({
            "path": self.path,
            "content_type": self.headers.get("Content-Type", ""),
            "body": raw,
            "order": [k for k, _ in pairs],
            "fields": dict(pairs),
        })
        entry = next_entry(self.server.opts.script, {"action": "accept"})
        action = entry.get("action", "accept")
        if action == "delay":
            time.sleep(float(entry.get("delay", 5)))
        if action == "http500":
            self.answer(500, b"gateway error")
            return
        default = "-1 account refused" if action == "reject" else "0"
        self.answer(200, entry.get("body", default).encode("utf-8"))


if __name__ == "__main__":
    serve(Handler)
