#!/usr/bin/env python3
"""Opens a page in headless Chromium, waits, and writes a PNG of it; prints the page's console.

    page_shot.py URL OUT.png [--seconds S] [--size WxH] [--until-exit] [--then URL2] [--tap X,Y]

--until-exit stops waiting as soon as the program says it is over (Module.splotterExitCode); --then
opens URL2 in the same browser (same storage) afterwards, waits again, and takes the picture of it.
--tap touches the page once at X,Y (fractions of its width and height) after the last wait, and
takes the picture three seconds later.

Talks to the browser over its DevTools protocol with a WebSocket client of its own (the standard
library has none): a text frame out per command, frames in until the answer with the same id.
"""
import argparse
import base64
import json
import os
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import time
import urllib.request


class DevTools:
    def __init__(self, ws_url):
        host_port, path = ws_url[len("ws://"):].split("/", 1)
        host, port = host_port.split(":")
        self.sock = socket.create_connection((host, int(port)), timeout=120)
        key = base64.b64encode(os.urandom(16)).decode()
        self.sock.sendall((f"GET /{path} HTTP/1.1\r\nHost: {host_port}\r\nUpgrade: websocket\r\n"
                           f"Connection: Upgrade\r\nSec-WebSocket-Key: {key}\r\nSec-WebSocket-Version: 13\r\n\r\n").encode())
        answer = b""
        while b"\r\n\r\n" not in answer:
            answer += self.sock.recv(4096)
        if b" 101 " not in answer.split(b"\r\n", 1)[0]:
            raise RuntimeError("DevTools refused the WebSocket: " + answer.decode(errors="replace"))
        self.buffer = answer.split(b"\r\n\r\n", 1)[1]
        self.next_id = 0

    def say(self, line):
        print("console:", line, flush=True)

    def _read(self, n):
        while len(self.buffer) < n:
            chunk = self.sock.recv(1 << 16)
            if not chunk:
                raise RuntimeError("DevTools closed the connection")
            self.buffer += chunk
        data, self.buffer = self.buffer[:n], self.buffer[n:]
        return data

    def _receive(self):
        message = b""
        while True:
            head = self._read(2)
            final, opcode, length = head[0] & 0x80, head[0] & 0x0F, head[1] & 0x7F
            if length == 126:
                length = struct.unpack(">H", self._read(2))[0]
            elif length == 127:
                length = struct.unpack(">Q", self._read(8))[0]
            message += self._read(length)  # the server never masks
            if opcode == 8:
                raise RuntimeError("DevTools closed the connection")
            if final:
                return json.loads(message)

    def _send(self, payload):
        data = payload.encode()
        mask = os.urandom(4)  # a client always masks
        if len(data) < 126:
            header = struct.pack(">BB", 0x81, 0x80 | len(data))
        elif len(data) < 1 << 16:
            header = struct.pack(">BBH", 0x81, 0x80 | 126, len(data))
        else:
            header = struct.pack(">BBQ", 0x81, 0x80 | 127, len(data))
        self.sock.sendall(header + mask + bytes(b ^ mask[i % 4] for i, b in enumerate(data)))

    def call(self, method, **params):
        self.next_id += 1
        self._send(json.dumps({"id": self.next_id, "method": method, "params": params}))
        while True:
            message = self._receive()
            if message.get("method") == "Runtime.consoleAPICalled":
                args = message["params"]["args"]
                self.say(" ".join(str(a.get("value", a.get("description", ""))) for a in args))
            elif message.get("method") == "Runtime.exceptionThrown":
                details = message["params"]["exceptionDetails"]
                self.say("exception: " + details.get("exception", {}).get("description", details.get("text", "")))
            if message.get("id") == self.next_id:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("url")
    parser.add_argument("out")
    parser.add_argument("--seconds", type=float, default=8.0, help="how long the page runs before the picture")
    parser.add_argument("--size", default="405x720")
    parser.add_argument("--until-exit", action="store_true")
    parser.add_argument("--then", dest="then_url")
    parser.add_argument("--tap")
    args = parser.parse_args()
    width, height = (int(v) for v in args.size.split("x"))

    profile = tempfile.mkdtemp(prefix="page-shot-")
    port = free_port()
    browser = subprocess.Popen(
        ["chromium", "--headless=new", "--no-sandbox", "--disable-crash-reporter", "--no-first-run", "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
         f"--remote-debugging-port={port}", f"--user-data-dir={profile}", f"--window-size={width},{height}", "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        deadline = time.monotonic() + 90  # a loaded machine takes its time to start a browser
        while True:
            try:
                pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{port}/json"))
                target = next(p for p in pages if p["type"] == "page")
                break
            except (OSError, StopIteration):
                if time.monotonic() > deadline:
                    raise RuntimeError("Chromium did not open its DevTools port")
                time.sleep(0.2)
        tools = DevTools(target["webSocketDebuggerUrl"])
        tools.call("Runtime.enable")
        tools.call("Page.enable")
        tools.call("Emulation.setDeviceMetricsOverride", width=width, height=height, deviceScaleFactor=1, mobile=True)
        for index, url in enumerate([args.url] + ([args.then_url] if args.then_url else [])):
            tools.call("Page.navigate", url=url)
            tools.say(f"--- {url}")
            end = time.monotonic() + args.seconds
            while time.monotonic() < end:  # keeps reading the console while the page runs
                answer = tools.call("Runtime.evaluate", expression="typeof Module === 'object' ? Module.splotterExitCode : undefined")
                code = answer.get("result", {}).get("value")
                if args.until_exit and index == 0 and code is not None:
                    print(f"exit code {code}")
                    break
                time.sleep(0.25)
        if args.tap:
            x, y = (float(v) for v in args.tap.split(","))
            point = [{"x": x * width, "y": y * height}]
            tools.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
            time.sleep(0.1)
            tools.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
            tools.say(f"--- tapped at {point[0]['x']:.0f},{point[0]['y']:.0f}")
            time.sleep(3)
            tools.call("Runtime.evaluate", expression="1")  # the console of those seconds
        shot = tools.call("Page.captureScreenshot", format="png")
        with open(args.out, "wb") as f:
            f.write(base64.b64decode(shot["data"]))
        print(f"wrote {args.out}")
    finally:
        browser.terminate()
        try:
            browser.wait(timeout=10)
        except subprocess.TimeoutExpired:
            browser.kill()
            browser.wait()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
