"""Draws the scenario table's geometry (sockets, hand columns, flames, rims,
lamps) over each scenario picture, to see that art and data agree.

Usage: overlay_check.py OUT_DIR
"""
import os
import sys
from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(__file__))
from scenarios import SCENARIOS, SW, SH  # noqa: E402

out = sys.argv[1]
os.makedirs(out, exist_ok=True)
k = 0.25
for n, s in SCENARIOS.items():
    im = Image.open(f"assets/current/scenarios/scenario_{n}.png").convert("RGB")
    im = im.resize((round(SW * k), round(SH * k)))
    dr = ImageDraw.Draw(im)
    sw, sh = s["slot"]
    for y in s["rows"]:
        for x in s["cols"]:
            dr.rectangle([x * k, y * k, (x + sw) * k, (y + sh) * k], outline="#ff00ff", width=2)
    for cx in s["hands"]:
        w = s["hand_w"]
        dr.rectangle([(cx - w / 2) * k, 0, (cx + w / 2) * k, SH * k], outline="#00ff00", width=1)
    fw = {1: 128, 2: 144}.get(n, 0)
    for x, y in s["flames"]:
        dr.rectangle([(x - fw / 2) * k, (y - fw * 1.25) * k, (x + fw / 2) * k, y * k], outline="#ffff00", width=1)
    for x, y, w, h in s["rims"]:
        dr.rectangle([x * k, y * k, (x + w) * k, (y + h) * k], outline="#00ffff", width=1)
    for x, y in s["lamps"]:
        dr.ellipse([(x - 20) * k, (y - 20) * k, (x + 20) * k, (y + 20) * k], outline="#ff8800", width=2)
    im.save(os.path.join(out, f"scenario_{n}_overlay.png"))
