#!/usr/bin/env python3
"""The browser test: the web build in headless Chromium, driven over its DevTools protocol.

    browser_test.py URL DESKTOP_SHOTS OUT_DIR

URL is the page as scripts/web-serve serves it; DESKTOP_SHOTS the folder of the desktop build's
offscreen screenshots of the same frames (home.png, level.png, result.png, made by scripts/web-test)
and its headless run of the bot's five levels (levels5.log).
Checks, each on fresh storage unless said:
  1. the page boots to the home screen (a first frame is drawn, then the frame it is held at);
  2. home, a level in play and a result window (home and the level held at a set frame on the fixed
     step, the result at the bot's quitting once the window has opened) look like the desktop's
     pictures of the same frames (a loose bound on the pixel difference, below);
  3. the bot plays 5 levels and the program ends with its save confirmed in the browser's storage;
  4. the page is opened again on that storage and the game goes on at the saved level;
  5. remote config over the browser's fetch, from a server of the test's own: a document is read
     and its keys become the game's; one longer than the cap is refused; one that never comes is
     given up after the start-up wait while the frames go on;
  6. a second tab of the same origin, while the first lives, refuses the data folder with the
     desktop's message and writes nothing to the storage.
The bot's five levels must be the desktop's (DESKTOP_SHOTS/levels5.log, its headless run): the
page steps on the same fixed step however long its frames take.
Prints the figures it saw (first frame after page load, frame times) and writes the pictures and
the console to OUT_DIR. Exits 1 on the first check that fails.
"""
import http.server
import os
import re
import threading
import struct
import sys
import time
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from page_shot import Browser  # noqa: E402

WIDTH, HEIGHT = 720, 1280
# The same frames as the desktop pictures (scripts/web-test makes those with these numbers).
# A shot of None frames is of the run's end: the bot quits once the result window has opened, so the
# picture waits for that state, not for a number of frames.
SHOTS = {
    "home": ("frames=150", 150),
    "level": ("level=1&frames=240", 240),
    "result": ("level=1&autoplay=1&levels=1", None),  # the bot has won; "Level complete!" is open
}
# Pictures are compared in blocks of 8x8 pixels, averaged, so text rasterised a little differently
# (another font hinting, no multisampling in the page) or a ball a pixel off does not count; what
# counts is the layout and its colours. A picture passes when the mean difference of its blocks is
# at most MEAN_BOUND (of 255, per channel) and at most FAR_SHARE of its blocks differ by more than
# FAR_BLOCK. A missing panel, a wrong screen or a black canvas is far beyond both.
BLOCK = 8
MEAN_BOUND = 6.0
FAR_BLOCK = 64
FAR_SHARE = 0.04


def read_png(path):
    """(width, height, rows of RGB bytes) of an 8-bit, non-interlaced RGB or RGBA PNG."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG")
    at, idat, header = 8, b"", None
    while at < len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        at += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"{path}: only 8-bit RGB or RGBA, not interlaced")
    channels = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for x in range(stride):
            left = line[x - channels] if x >= channels else 0
            up = previous[x]
            corner = previous[x - channels] if x >= channels else 0
            if kind == 1:
                line[x] = (line[x] + left) & 255
            elif kind == 2:
                line[x] = (line[x] + up) & 255
            elif kind == 3:
                line[x] = (line[x] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[x] = (line[x] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line) if channels == 3 else bytes(b for i, b in enumerate(line) if i % 4 != 3))
        previous = line
    return width, height, rows


def blocks(picture):
    width, height, rows = picture
    out = []
    for by in range(0, height - BLOCK + 1, BLOCK):
        for bx in range(0, width - BLOCK + 1, BLOCK):
            sums = [0, 0, 0]
            for y in range(by, by + BLOCK):
                row = rows[y]
                for x in range(bx * 3, (bx + BLOCK) * 3, 3):
                    sums[0] += row[x]
                    sums[1] += row[x + 1]
                    sums[2] += row[x + 2]
            out.append(tuple(s / (BLOCK * BLOCK) for s in sums))
    return out


def difference(page_png, desktop_png):
    """(mean block difference, share of far blocks) of two pictures of the same size."""
    page, desktop = read_png(page_png), read_png(desktop_png)
    if page[:2] != desktop[:2]:
        raise AssertionError(f"{page_png} is {page[0]}x{page[1]}, {desktop_png} {desktop[0]}x{desktop[1]}")
    a, b = blocks(page), blocks(desktop)
    per_block = [sum(abs(x - y) for x, y in zip(p, q)) / 3 for p, q in zip(a, b)]
    return sum(per_block) / len(per_block), sum(1 for d in per_block if d > FAR_BLOCK) / len(per_block)


# Every file of the data folder in the browser's storage (Emscripten's IDBFS database "/data"), with
# its time and size: any write changes it.
STORED_FILES = """new Promise(function (done, failed) {
  var opening = indexedDB.open("/data");
  opening.onerror = function () { failed(String(opening.error)); };
  opening.onsuccess = function () {
    var db = opening.result, files = [];
    if (!db.objectStoreNames.contains("FILE_DATA")) { db.close(); return done(""); }
    db.transaction("FILE_DATA", "readonly").objectStore("FILE_DATA").openCursor().onsuccess = function (e) {
      var cursor = e.target.result;
      if (!cursor) { db.close(); return done(files.sort().join("\\n")); }
      var v = cursor.value;
      files.push(cursor.key + " " + new Date(v.timestamp).getTime() + " " + (v.contents ? v.contents.length : "folder"));
      cursor.continue();
    };
  };
})"""

PROBE_KEY = "webtest_probe_key"


class ParameterServer(http.server.BaseHTTPRequestHandler):
    """The remote-config documents of part 5, served across origins as a config service would be."""

    def do_GET(self):
        if self.path == "/slow.json":
            time.sleep(12)  # past the start-up wait
        body = {"/ok.json": '{"parameters": {"%s": "1"}}' % PROBE_KEY,
                "/big.json": '{"parameters": {"a": "' + "x" * (5 << 20) + '"}}',
                "/slow.json": '{"parameters": {}}'}.get(self.path)
        try:
            self.send_response(200 if body else 404)
            self.send_header("Access-Control-Allow-Origin", "*")
            self.send_header("Cross-Origin-Resource-Policy", "cross-origin")
            self.send_header("Content-Type", "application/json")
            self.end_headers()
            if body:
                self.wfile.write(body.encode())
        except (BrokenPipeError, ConnectionResetError):
            pass  # the page gave up on it, as it should

    def log_message(self, *_):
        pass


def serve_parameters():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), ParameterServer)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return f"http://127.0.0.1:{server.server_address[1]}"


class Failed(Exception):
    pass


def check(condition, what):
    if not condition:
        raise Failed(what)
    print(f"ok: {what}", flush=True)


def main():
    url, desktop_shots, out = sys.argv[1].rstrip("/") + "/", sys.argv[2], sys.argv[3]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(desktop_shots, "levels5.log")) as f:
        desktop_levels = re.findall(r"^Level \d+: .*$", f.read(), re.M)
    console_path = os.path.join(out, "console.txt")
    with open(console_path, "w") as console, Browser(WIDTH, HEIGHT, console) as browser:
        def page(query, until, seconds, fresh=True):
            if fresh:
                browser.clear_storage(url)
            lines = browser.open(url + "?" + query, until, seconds)
            return "\n".join(lines)

        try:
            # 1 and 2: the three screens, each held at its frame.
            figures = {}
            for name, (query, frames) in SHOTS.items():
                if frames:
                    text = page(query, "Module.splotterHeldFrames", 240)
                    check(f"Held at frame {frames}" in text, f"{name}: the page ran {frames} frames and held the last")
                else:
                    text = page(query, "Module.splotterExitCode", 240)
                    check(browser.evaluate("Module.splotterExitCode") == 0, f"{name}: the run ended on its last window")
                first = re.search(r"First frame drawn (\d+) ms after the page began loading", text)
                check(first is not None, f"{name}: the page drew its first game frame")
                figures.setdefault("first frame (ms after page load)", []).append(int(first.group(1)))
                shot = os.path.join(out, f"{name}.png")
                browser.screenshot(shot)
                mean, far = difference(shot, os.path.join(desktop_shots, f"{name}.png"))
                print(f"{name}: mean block difference {mean:.2f} of 255, {far:.1%} of blocks far off", flush=True)
                check(mean <= MEAN_BOUND and far <= FAR_SHARE,
                      f"{name}: the page's picture is the desktop's (mean {mean:.2f} <= {MEAN_BOUND}, far {far:.1%} <= {FAR_SHARE:.0%})")

            # 3: five levels by the bot, the last save confirmed in storage before the exit code is set.
            text = page("autoplay=1&levels=5", "Module.splotterExitCode", 900)
            check(re.search(r"^Levels ended: 5 ", text, re.M) is not None, "the bot ended 5 levels")
            # The page steps on the fixed step however long its frames are, so the bot plays the very
            # game it plays on the desktop's fixed step: the same levels, won or lost alike, scored alike.
            played = re.findall(r"^Level \d+: .*$", text, re.M)
            print("page:    " + "; ".join(played), flush=True)
            print("desktop: " + "; ".join(desktop_levels), flush=True)
            check(played == desktop_levels, "the bot played the 5 levels as on the desktop's fixed step")
            code = browser.evaluate("Module.splotterExitCode")
            check(code == 0, f"the run ended with exit code 0 and its save in the browser's storage (got {code})")
            saved = re.search(r"saved level (\d+)", text)
            check(saved is not None, "the run saved a level")
            median = re.search(r"Frame times \(real time of each frame\): median ([\d.]+) ms", text)
            if median:
                figures["median frame (ms), 5 levels"] = [float(median.group(1))]

            # 4: the same storage again: the game goes on at the saved level.
            text = page("autoplay=1&levels=1", "Module.splotterExitCode", 600, fresh=False)
            first_level = re.search(r"^Level (\d+): ", text, re.M)
            check(first_level is not None and first_level.group(1) == saved.group(1),
                  f"after the reload the game went on at the saved level {saved.group(1)} "
                  f"(played {first_level.group(1) if first_level else 'nothing'})")

            # 5: remote config through fetch; the held frame says the frames went on meanwhile.
            params = serve_parameters()
            cases = [  # document, frames, what the console must say, what it must not
                ("ok.json", 150, "Keys from FBRC.*" + PROBE_KEY, "Remote config loading error"),
                ("big.json", 150, "sent more than 4194304 bytes|announced \\d+ bytes, more than", None),
                ("slow.json", 900, "Configs fetching timeout reached", None),
            ]
            for document, frames, said, not_said in cases:
                text = page(f"remote-config={params}/{document}&frames={frames}", "Module.splotterHeldFrames", 300)
                check(f"Held at frame {frames}" in text, f"remote config {document}: the frames went on to {frames}")
                check(re.search(said, text) is not None, f"remote config {document}: the console says /{said}/")
                if not_said:
                    check(re.search(not_said, text) is None, f"remote config {document}: the console does not say /{not_said}/")

            # 6: a second tab of the origin finds the data folder the first one's: it says what the
            # desktop says beside another copy, does not start, and writes nothing to the storage.
            page("level=1&frames=300", "Module.splotterHeldFrames", 240)
            time.sleep(1)  # the held page's last copy to storage, if one was under way, has landed
            before = browser.evaluate(STORED_FILES)
            check(before.count("\n") > 0, "the first tab's storage holds its files")
            second = browser.new_tab()
            try:
                text = "\n".join(second.open(url + "?level=1&autoplay=1&levels=1", "Module.splotterExitCode", 120))
                refusal = "splotter: the data folder /data is in use by another splotter; exiting"
                check(refusal in text, "the second tab says the data folder is in use")
                check(second.evaluate("document.getElementById('status').textContent") == refusal,
                      "the second tab shows the refusal on the page")
                check(second.evaluate("Module.splotterExitCode") == 3, "the second tab ends with the folder-in-use code")
                check("First frame drawn" not in text, "the second tab did not start the game")
                time.sleep(1)
                check(browser.evaluate(STORED_FILES) == before, "the second tab wrote nothing to the storage")
            finally:
                browser.close_tab(second)
        except Failed as e:
            print(f"FAILED: {e} (the page's console is in {console_path})", flush=True)
            return 1
    for name, values in figures.items():
        print(f"figure: {name}: {', '.join(str(v) for v in values)}")
    print("browser test passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
