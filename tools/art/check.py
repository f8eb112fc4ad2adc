"""Checks every generated picture against its manifest line: exact size, real
transparency where the game crops or masks it, and the card frame's window.

Usage: check.py MANIFEST
"""
import sys
from PIL import Image

bad = 0
for line in open(sys.argv[1], encoding="utf-8"):
    svg, png, w, h, name = line.rstrip("\n").split("\t")
    im = Image.open(png)
    problems = []
    opaque = name.startswith(("scenario_", "preview_", "ui_bg_"))
    if im.size != (int(w), int(h)):
        problems.append(f"size {im.size}, want {w}x{h}")
    a = im.convert("RGBA").getchannel("A")
    lo, hi = a.getextrema()
    if opaque and lo != 255:
        problems.append("backdrop has transparent pixels")
    if not opaque and lo != 0:
        problems.append("no fully transparent pixel")
    if hi != 255:
        problems.append("no opaque pixel")
    if name == "frame":
        W, H = im.size
        cx, cy = int(W * 0.5), int(H * 0.55)
        if a.getpixel((cx, cy)) != 0:
            problems.append("art window not transparent")
    if name.startswith("fig_"):
        box = a.getbbox()
        if box and box[3] - box[1] < box[2] - box[0]:
            problems.append(f"used rectangle {box} is not portrait")
    if problems:
        bad += 1
        print(f"{png}: " + "; ".join(problems))
print("check:", "FAILED" if bad else "ok", f"({bad} bad)")
sys.exit(1 if bad else 0)
