"""Composes a card face the way the game draws it (ground, cropped figure in
the art window, frame, badge diamonds) so the layout can be checked by eye.

Usage: preview_face.py OUT.png [figure.png] [width]
"""
import sys
from PIL import Image, ImageDraw

ROOT = "assets/card_game_new/"
out = sys.argv[1]
fig = sys.argv[2] if len(sys.argv) > 2 else None
w = int(sys.argv[3]) if len(sys.argv) > 3 else 563
h = round(w * 1480 / 1126)
ground = Image.open(ROOT + "Asset cards/Background-frame-Neutro_Player_frente.png").convert("RGBA").resize((w, h))
face = ground.copy()
if fig:
    art = Image.open(fig).convert("RGBA")
    box = art.getchannel("A").getbbox()
    if box:
        art = art.crop(box)
    ax, ay, aw, ah = 0.07 * w, 0.205 * h, 0.86 * w, 0.69 * h
    s = min(aw / art.width, ah / art.height)
    a2 = art.resize((max(1, round(art.width * s)), max(1, round(art.height * s))), Image.LANCZOS)
    face.alpha_composite(a2, (round(ax + (aw - a2.width) / 2), round(ay + (ah - a2.height) / 2)))
frame = Image.open(ROOT + "Asset cards/Frame-Neutro-frente.png").convert("RGBA").resize((w, h))
face.alpha_composite(frame)
dr = ImageDraw.Draw(face)
r = max(4, 0.067 * w)
for fx, fy in ((0.5, 0.175), (0.88, 0.5), (0.5, 0.89), (0.12, 0.5)):
    cx, cy = fx * w, fy * h
    dr.polygon([(cx, cy - r), (cx + r, cy), (cx, cy + r), (cx - r, cy)], fill="#08100e", outline="#b6a474")
    dr.text((cx - 4, cy - 6), "5", fill="#f4ead0")
dr.text((w / 2 - 30, 0.07 * h), "TITULO", fill="#f4ead0")
face.save(out)
