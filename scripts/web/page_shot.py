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
        self.heard = []  # the console's lines since the last open
        self.console = sys.stdout

    def say(self, line):
        self.heard.append(line)
        print("console:", line, file=self.console, flush=True)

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


class Tab:
    """One page of the browser, driven over its own DevTools connection."""

    def __init__(self, ws_url, width, height, console):
        self.width, self.height = width, height
        self.tools = DevTools(ws_url)
        self.tools.console = console
        self.tools.call("Runtime.enable")
        self.tools.call("Page.enable")
        self.tools.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                        deviceScaleFactor=1, mobile=True)

    def evaluate(self, expression):
        """The value of `expression` in the page; a promise is waited for."""
        return self.tools.call("Runtime.evaluate", expression=expression, awaitPromise=True).get("result", {}).get("value")

    def open(self, url, until=None, seconds=8.0):
        """Opens `url` and lets it run `seconds`, or until the expression `until` (on Module) is set;
        returns the console's lines meanwhile."""
        self.tools.heard = []
        self.tools.call("Page.navigate", url="about:blank")  # nothing of the last page is read as this one's
        self.tools.call("Page.navigate", url=url)
        self.tools.say(f"--- {url}")
        end = time.monotonic() + seconds
        while time.monotonic() < end:  # keeps reading the console while the page runs
            if until and self.evaluate(f"typeof Module === 'object' ? {until} : undefined") is not None:
                break
            time.sleep(0.25)
        else:
            if until:
                self.tools.say(f"--- {until} was not set within {seconds} s")
        return list(self.tools.heard)

    def clear_storage(self, url):
        """Empties the origin's storage (IndexedDB included): the next page starts as a first visit."""
        origin = "/".join(url.split("/")[:3])
        self.tools.call("Page.navigate", url="about:blank")
        self.tools.call("Storage.clearDataForOrigin", origin=origin, storageTypes="all")

    def tap(self, x, y):
        point = [{"x": x * self.width, "y": y * self.height}]
        self.tools.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=point)
        time.sleep(0.1)
        self.tools.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
        self.tools.say(f"--- tapped at {point[0]['x']:.0f},{point[0]['y']:.0f}")

    def screenshot(self, path):
        shot = self.tools.call("Page.captureScreenshot", format="png")
        with open(path, "wb") as f:
            f.write(base64.b64decode(shot["data"]))


class Browser:
    """Headless Chromium with one page of the given size, for a `with` block; `console` gets the page's
    console lines as they come. The page's methods (open, evaluate, screenshot, ...) are the browser's;
    new_tab() opens another page of the same browser (the same storage)."""

    def __init__(self, width, height, console=sys.stdout):
        self.width, self.height, self.console = width, height, console

    def __enter__(self):
        self.profile = tempfile.mkdtemp(prefix="page-shot-")
        self.port = free_port()
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--disable-crash-reporter", "--no-first-run",
             "--use-angle=swiftshader", "--enable-unsafe-swiftshader", f"--remote-debugging-port={self.port}",
             f"--user-data-dir={self.profile}", f"--window-size={self.width},{self.height}", "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            deadline = time.monotonic() + 90  # a loaded machine takes its time to start a browser
            while True:
                try:
                    pages = json.load(urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json"))
                    target = next(p for p in pages if p["type"] == "page")
                    break
                except (OSError, StopIteration):
                    if time.monotonic() > deadline:
                        raise RuntimeError("Chromium did not open its DevTools port")
                    time.sleep(0.2)
            self.tab = Tab(target["webSocketDebuggerUrl"], self.width, self.height, self.console)
        except BaseException:
            self.__exit__()
            raise
        return self

    def __exit__(self, *_):
        self.process.terminate()
        try:
            self.process.wait(timeout=10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        shutil.rmtree(self.profile, ignore_errors=True)

    def new_tab(self):
        """Another page of this browser, on about:blank; close it with close_tab."""
        request = urllib.request.Request(f"http://127.0.0.1:{self.port}/json/new?about:blank", method="PUT")
        target = json.load(urllib.request.urlopen(request))
        tab = Tab(target["webSocketDebuggerUrl"], self.width, self.height, self.console)
        tab.target_id = target["id"]
        return tab

    def close_tab(self, tab):
        tab.tools.sock.close()
        urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/close/{tab.target_id}").read()

    def __getattr__(self, name):  # the first page's methods
        return getattr(self.__dict__["tab"], name)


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
    with Browser(width, height) as browser:
        browser.open(args.url, "Module.splotterExitCode" if args.until_exit else None, args.seconds)
        if args.until_exit:
            print(f"exit code {browser.evaluate('Module.splotterExitCode')}")
        if args.then_url:
            browser.open(args.then_url, None, args.seconds)
        if args.tap:
            browser.tap(*(float(v) for v in args.tap.split(",")))
            time.sleep(3)
            browser.evaluate("1")  # the console of those seconds
        browser.screenshot(args.out)
    print(f"wrote {args.out}")


if __name__ == "__main__":
    sys.exit(main())
