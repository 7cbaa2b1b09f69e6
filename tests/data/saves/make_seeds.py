#!/usr/bin/env python3
"""Seed corpora for the save fuzz targets: plain BSON save documents (bson/) and whole save files
(file/: encrypted with the shipped key, a UTF-16 text save, and damaged ones). Run from anywhere."""
import hashlib, json, os, struct, subprocess

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.abspath(os.path.join(here, "..", "..", ".."))
enc = json.load(open(os.path.join(root, "resources", "Settings", "SaveEncryption.json")))
key = hashlib.pbkdf2_hmac("sha1", bytes.fromhex(enc["keyData"]), bytes.fromhex(enc["salt"]), 1000, 16)

def cstr(s): return s.encode() + b"\0"
def element(name, value):
    if isinstance(value, bool): return b"\x08" + cstr(name) + (b"\1" if value else b"\0")
    if isinstance(value, int):
        if -2**31 <= value < 2**31: return b"\x10" + cstr(name) + struct.pack("<i", value)
        return b"\x12" + cstr(name) + struct.pack("<q", value)
    if isinstance(value, float): return b"\x01" + cstr(name) + struct.pack("<d", value)
    if isinstance(value, str): return b"\x02" + cstr(name) + struct.pack("<i", len(value.encode()) + 1) + cstr(value)
    if value is None: return b"\x0a" + cstr(name)
    if isinstance(value, tuple) and value[0] == "date": return b"\x09" + cstr(name) + struct.pack("<q", value[1])
    if isinstance(value, list): return b"\x04" + cstr(name) + document({str(i): v for i, v in enumerate(value)})
    return b"\x03" + cstr(name) + document(value)
def document(d):
    body = b"".join(element(k, v) for k, v in d.items())
    return struct.pack("<i", len(body) + 5) + body + b"\0"

saves = {
    "current": {"header": {"saveDate": ("date", 1766469013123), "serializationVersion": 8},
                "Progress": {"level": 7, "bigNumber": 5000000000, "ratio": 0.25, "name": "Zo\u00eb", "mood": "Angry",
                             "lastPlayed": ("date", 915246000003), "points": [{"x": 1, "y": 2}]},
                "Wallet": {"coins": 70}, "Unknown": {"a": None, "b": True}},
    "old_version": {"header": {"saveDate": ("date", 0), "serializationVersion": "7"}, "Wallet": {"coins": 1}},
    "no_header": {"Progress": {"level": 2, "mood": 1}},
    "bad_record": {"header": {"saveDate": ("date", 0), "serializationVersion": 8}, "Progress": {"level": "x"}},
}
def encrypt(plain, iv):
    return iv + subprocess.run(["openssl", "enc", "-aes-128-cbc", "-K", key.hex(), "-iv", iv.hex()],
                               input=plain, capture_output=True, check=True).stdout
for name, save in saves.items():
    doc = document(save)
    open(os.path.join(here, "bson", name), "wb").write(doc)
    open(os.path.join(here, "file", name + ".dat"), "wb").write(encrypt(doc, bytes(range(16))))
text = json.dumps({"header": {"saveDate": "2026-12-23T06:30:13.123Z", "serializationVersion": 8},
                   "Wallet": {"coins": 5}})
open(os.path.join(here, "file", "utf16_text.dat"), "wb").write(b"\xff\xfe" + text.encode("utf-16-le"))
good = open(os.path.join(here, "file", "current.dat"), "rb").read()
open(os.path.join(here, "file", "truncated.dat"), "wb").write(good[:-16])
open(os.path.join(here, "file", "empty.dat"), "wb").write(b"")
