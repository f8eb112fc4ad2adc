"""The four duel scenarios, their previews, the torch flame sheets and the
stone socket. Every socket, hand column, torch bowl and lamp is placed from the
scenario table below, the same numbers the game lays the duel out with."""
import math
import random

from lib import (Doc, rrect, diamond, ellipse, smooth, limb, canopy, crowns, palm, stars, sparks, mix, flame, fire)

SW, SH = 4036, 2271
SCENARIOS = {
    1: dict(fire="warm", flames=[(590, 390), (3555, 410), (544, 1859), (3480, 1867)],
            rims=[(493, 380, 200, 23), (3470, 400, 190, 23), (436, 1858, 222, 25), (3360, 1866, 216, 25)],
            lamps=[], light="#ff9c36", hands=(210, 3826), hand_w=400,
            cols=(1206, 1759, 2308), rows=(174, 782, 1390), slot=(510, 586)),
    2: dict(fire="blue", flames=[(879, 615), (3161, 615)], rims=[(810, 603, 131, 21), (3092, 603, 131, 21)],
            lamps=[], light="#53d8ff", hands=(280, 3756), hand_w=430,
            cols=(1341, 1810, 2282), rows=(311, 877, 1444), slot=(420, 529)),
    3: dict(fire="none", flames=[], rims=[], lamps=[(714, 252), (3625, 285), (420, 1686), (530, 398)],
            light="#ffc15a", hands=(200, 3836), hand_w=360,
            cols=(1276, 1781, 2285), rows=(177, 797, 1410), slot=(470, 590)),
    4: dict(fire="none", flames=[], rims=[], lamps=[(700, 190), (3325, 190)], light="#ffb44a",
            hands=(260, 3776), hand_w=430, cols=(1205, 1763, 2320), rows=(220, 805, 1390), slot=(500, 580)),
}

# Materials per scenario: stone of the sockets, inlay and the ground tones.
LOOK = {
    1: dict(stone="#4a5650", inlay="#d9b866", sky=("#0d3a3c", "#072028", "#030c10"), ground="#0c1f18", moss="#2f6a2a"),
    2: dict(stone="#4a5264", inlay="#6ad8ff", sky=("#0c1a3a", "#0a1428", "#04060e"), ground="#101626", glyph="#6ad8ff",
            moss="#1f4a3a"),
    3: dict(stone="#5a4632", inlay="#f2c94c", sky=("#143a44", "#0a2630", "#041016"), ground="#1a1208"),
    4: dict(stone="#585a66", inlay="#c8c8e0", sky=("#1a2236", "#101626", "#05070c"), ground="#0e1018", moss="#4a5a4a"),
}


def socket(d, x, y, w, h, stone, inlay, glow_col=None, moss=None, glyph=None):
    """One recessed stone socket filling (x, y, w, h)."""
    out = []
    r = min(w, h) * 0.07
    out.append(f'<path d="{rrect(x + 10, y + 22, w, h, r)}" fill="#000" opacity="0.6" filter="{d.blur(14)}"/>')
    slab = d.lin([(0, mix(stone, "#fff4dc", 0.25)), (0.5, stone), (1, mix(stone, "#000", 0.5))], 0, 0, 1, 1)
    out.append(f'<path d="{rrect(x, y, w, h, r)}" fill="{slab}" stroke="#0a0c0c" stroke-width="4"/>')
    # chipped stone texture
    rnd = random.Random(int(x * 7 + y))
    chips = "".join(f'<path d="{ellipse(x + rnd.uniform(0.05, 0.95) * w, y + rnd.uniform(0.03, 0.97) * h, rnd.uniform(4, 14), rnd.uniform(3, 9))}"/>'
                    for _ in range(26))
    out.append(f'<g fill="#000" opacity="0.18">{chips}</g>')
    ins = min(w, h) * 0.085
    ix, iy, iw, ih = x + ins, y + ins, w - 2 * ins, h - 2 * ins
    well = d.lin([(0, mix(stone, "#000", 0.75)), (1, mix(stone, "#000", 0.55))], 0, 0, 0, 1)
    out.append(f'<path d="{rrect(ix, iy, iw, ih, r * 0.6)}" fill="{well}"/>')
    # inner shadow from the rim onto the well
    out.append(f'<g clip-path="{d.clip(rrect(ix, iy, iw, ih, r * 0.6))}"><path d="{rrect(ix - 6, iy - 6, iw + 12, ih + 12, r)}" fill="none" '
               f'stroke="#000" stroke-width="{ins * 0.9:.0f}" opacity="0.7" filter="{d.blur(ins * 0.25)}"/></g>')
    out.append(f'<path d="{rrect(ix, iy, iw, ih, r * 0.6)}" fill="none" stroke="{mix(stone, "#fff", 0.35)}" stroke-width="3" opacity="0.6"/>')
    # inlay line and corner gems
    m = ins * 0.45
    out.append(f'<path d="{rrect(x + m, y + m, w - 2 * m, h - 2 * m, r * 0.8)}" fill="none" stroke="{inlay}" stroke-width="4" opacity="0.75"/>')
    for cx, cy in ((x + m, y + m), (x + w - m, y + m), (x + m, y + h - m), (x + w - m, y + h - m)):
        out.append(f'<path d="{diamond(cx, cy, 13, 13)}" fill="{inlay}"/>')
    out.append(f'<path d="{diamond(x + w / 2, y + h / 2, w * 0.09, w * 0.11)}" fill="none" stroke="{inlay}" stroke-width="3" opacity="0.25"/>')
    if moss:
        rnd2 = random.Random(int(x + y * 3))
        tufts = "".join(f'<path d="{ellipse(x + fx * w + rnd2.uniform(-20, 20), y + h - 6 + rnd2.uniform(-8, 4), rnd2.uniform(18, 46), rnd2.uniform(8, 16))}"/>'
                        for fx in (0.04, 0.1, 0.9, 0.96, rnd2.uniform(0.2, 0.8)))
        out.append(f'<g fill="{moss}" opacity="0.85">{tufts}</g>')
    if glyph:
        gx, gy = x + w / 2, y + h - ins * 0.5
        out.append(f'<path d="M{gx - 40},{gy}h80M{gx},{gy - 10}v20M{gx - 24},{gy - 8}l-10,8l10,8M{gx + 24},{gy - 8}l10,8l-10,8" '
                   f'stroke="{glyph}" stroke-width="3" fill="none" opacity="0.8"/>')
    if glow_col:
        out.append(f'<path d="{rrect(ix, iy, iw, ih, r * 0.6)}" fill="none" stroke="{glow_col}" stroke-width="6" opacity="0.35" filter="{d.blur(6)}"/>')
    return "".join(out)


def hand_column(d, cx, w, stone, inlay, top=110, bottom=2170):
    wide = w + 70
    x = cx - wide / 2
    out = [f'<path d="{rrect(x + 12, top + 24, wide, bottom - top, 60)}" fill="#000" opacity="0.55" filter="{d.blur(18)}"/>']
    body = d.lin([(0, mix(stone, "#000", 0.55)), (0.5, mix(stone, "#000", 0.2)), (1, mix(stone, "#000", 0.6))], 0, 0, 1, 0)
    out.append(f'<path d="{rrect(x, top, wide, bottom - top, 60)}" fill="{body}" stroke="#05070a" stroke-width="5"/>')
    out.append(f'<path d="{rrect(x + 22, top + 22, wide - 44, bottom - top - 44, 44)}" fill="{mix(stone, "#000", 0.78)}"/>')
    out.append(f'<path d="{rrect(x + 22, top + 22, wide - 44, bottom - top - 44, 44)}" fill="none" stroke="{inlay}" stroke-width="4" opacity="0.55"/>')
    for yy in (top + 22, bottom - 22):
        out.append(f'<path d="{diamond(cx, yy, 30, 30)}" fill="{inlay}" stroke="#05070a" stroke-width="3"/>')
    # a carved rail of small lozenges down each side of the column
    studs = "".join(diamond(xx, yy, 7, 11) for yy in range(top + 120, bottom - 100, 90) for xx in (x + 11, x + wide - 11))
    out.append(f'<path d="{studs}" fill="{inlay}" opacity="0.45"/>')
    return "".join(out)


def brazier(d, fx, fy, rim, metal="#8a6a3a", ember="#ff9a3a"):
    """A torch bowl whose front lip is exactly the rim rectangle, so the game can
    draw that strip again over the foot of the flame."""
    rx, ry, rw, rh = rim
    cx = rx + rw / 2
    out = [f'<path d="{ellipse(fx, fy - 40, rw * 1.6, rw * 1.1)}" fill="{ember}" opacity="0.22" filter="{d.blur(rw * 0.35)}"/>']
    bowl = f"M{rx + 4},{ry + rh}C{rx + rw * 0.12},{ry + rh + rw * 0.42} {rx + rw * 0.88},{ry + rh + rw * 0.42} {rx + rw - 4},{ry + rh}Z"
    out.append(f'<path d="{bowl}" fill="{d.lin([(0, mix(metal, "#000", 0.2)), (1, mix(metal, "#000", 0.7))])}" stroke="#0a0604" stroke-width="4"/>')
    out.append(f'<path d="M{cx - 20},{ry + rh + rw * 0.3}L{cx - 30},{ry + rh + rw * 0.55}H{cx + 30}L{cx + 20},{ry + rh + rw * 0.3}Z" fill="{mix(metal, "#000", 0.5)}"/>')
    # embers in the bowl's mouth
    out.append(f'<path d="{ellipse(cx, ry + 2, rw * 0.42, rh * 0.5)}" fill="{ember}" filter="{d.blur(4)}"/>')
    # the front lip: a metal band filling the rim rectangle
    lip = d.lin([(0, mix(metal, "#fff4dc", 0.45)), (0.5, metal), (1, mix(metal, "#000", 0.5))], 0, 0, 0, 1)
    out.append(f'<path d="{rrect(rx, ry, rw, rh, rh * 0.45)}" fill="{lip}" stroke="#0a0604" stroke-width="3"/>')
    out.append(f'<path d="M{rx + 8},{ry + rh * 0.35}H{rx + rw - 8}" stroke="{mix(ember, "#fff", 0.4)}" stroke-width="2" opacity="0.6"/>')
    return "".join(out)


def lantern(d, x, y, col, chain=260):
    out = [f'<path d="M{x},{y - 60 - chain}V{y - 60}" stroke="#2a2418" stroke-width="6"/>',
           f'<path d="{ellipse(x, y, 240, 200)}" fill="{col}" opacity="0.28" filter="{d.blur(70)}"/>',
           f'<path d="{ellipse(x, y, 70, 80)}" fill="{col}" opacity="0.6" filter="{d.blur(22)}"/>']
    body = f"M{x - 34},{y - 52}H{x + 34}L{x + 44},{y + 40}L{x + 26},{y + 62}H{x - 26}L{x - 44},{y + 40}Z"
    out.append(f'<path d="{body}" fill="{mix(col, "#fff", 0.45)}" stroke="#2a1a0a" stroke-width="6"/>')
    out.append(f'<path d="M{x},{y - 52}V{y + 62}M{x - 40},{y}H{x + 40}" stroke="#2a1a0a" stroke-width="5"/>')
    out.append(f'<path d="M{x - 44},{y - 52}H{x + 44}L{x + 24},{y - 80}H{x - 24}Z" fill="#2a1a0a"/>')
    out.append(f'<circle cx="{x}" cy="{y + 4}" r="16" fill="#fffbe0"/>')
    return "".join(out)


def tree_trunk(d, x, w, col, top=-50, bottom=SH + 50, seed=0):
    r = random.Random(seed)
    pts = [(x + r.uniform(-20, 20), y) for y in range(top, bottom + 1, 300)]
    widths = [w * r.uniform(0.85, 1.1) for _ in pts]
    widths[-1] = w * 1.6
    d_ = limb(pts, widths)
    body = d.lin([(0, mix(col, "#000", 0.6)), (0.35, mix(col, "#fff", 0.08)), (1, mix(col, "#000", 0.7))], 0, 0, 1, 0)
    out = [f'<path d="{d_}" fill="{body}" stroke="#05070a" stroke-width="4"/>']
    bark = "".join(f'<path d="M{x + r.uniform(-w * 0.35, w * 0.35):.0f},{y:.0f} q{r.uniform(-20, 20):.0f},120 {r.uniform(-10, 10):.0f},{r.uniform(160, 320):.0f}"/>'
                   for y in range(top, bottom, 90))
    out.append(f'<g stroke="#05070a" stroke-width="5" fill="none" opacity="0.45">{bark}</g>')
    return "".join(out)


def _sky(d, look):
    a, b, c = look["sky"]
    return f'<rect width="{SW}" height="{SH}" fill="{d.lin([(0, a), (0.55, b), (1, c)])}"/>'


# The picker's previews: a vignette of each scenario's own scenery (its light, trees, ruins or
# graves), cropped from the picture without the board, so the four tell apart at slot size.
VIGNETTE = {1: (200, 200, 2000, 1125), 2: (300, 420, 1900, 1069), 3: (2100, 100, 1936, 1089), 4: (200, 520, 1800, 1012)}


def scene(n, vignette=False):
    s = SCENARIOS[n]
    look = LOOK[n]
    d = Doc(SW, SH, view=VIGNETTE[n] if vignette else None)
    out = [_sky(d, look)]
    cols, rows, (sw, sh) = s["cols"], s["rows"], s["slot"]
    bx0, bx1 = cols[0] - 90, cols[2] + sw + 90
    by0, by1 = rows[0] - 80, rows[2] + sh + 90
    light = s["light"]
    if n == 1:
        out.append(stars(101, 0, 0, SW, 900, 220, 4, "#e9fff6"))
        out.append(f'<circle cx="2020" cy="160" r="420" fill="#bff5e4" opacity="0.15" filter="{d.blur(120)}"/>')
        out.append(f'<path d="{crowns(5, -100, SW + 100, 700, 140, 320, 26)}" fill="#0c3234"/>')
        out.append(f'<path d="{palm(900, 1300, 1000, 0.1, 9, 11, 40)}{palm(3150, 1300, 1050, -0.12, 9, 12, 40)}" fill="#0a2628"/>')
        out.append(f'<path d="{crowns(6, -100, SW + 100, 1200, 160, 360, 22)}" fill="#082022"/>')
        out.append(f'<rect y="1500" width="{SW}" height="800" fill="{look["ground"]}"/>')
        out.append(tree_trunk(d, 600, 260, "#3a2a1c", seed=1) + tree_trunk(d, 3520, 260, "#3a2a1c", seed=2))
        ferns = "".join(f'<path d="{limb([(x, SH + 20), (x + 60 * math.cos(a), SH - 200), (x + 180 * math.cos(a), SH - 330)], [50, 34, 4])}"/>'
                        for x, a in [(i * 130 + 40, (i * 1.7) % 3.0) for i in range(32)])
        out.append(f'<g fill="#0a2a1a">{ferns}</g>')
        vines = "".join(f'<path d="M{x},-10 q{30 - (x % 3) * 30},{200} {10},{300 + (x % 5) * 80}"/>' for x in (760, 930, 1060, 2980, 3120, 3300))
        out.append(f'<g stroke="#123a22" stroke-width="16" fill="none" stroke-linecap="round">{vines}</g>')
        for mx, my in ((700, 2150), (760, 2190), (3420, 2160), (3470, 2200), (3380, 2210)):
            out.append(f'<path d="{ellipse(mx, my - 40, 60, 40)}" fill="#8affd8" opacity="0.35" filter="{d.blur(20)}"/>'
                       f'<path d="M{mx - 8},{my}V{my - 40}H{mx + 8}V{my}Z" fill="#cfe8d8"/>'
                       f'<path d="M{mx - 36},{my - 36}Q{mx},{my - 80} {mx + 36},{my - 36}Z" fill="#5ad8b0"/>')
        out.append(sparks(d, 2020, 1100, 1900, 1000, 40, 105, "#e6f6a0", 5))
    elif n == 2:
        out.append(stars(102, 0, 0, SW, 700, 160, 4, "#e0f4ff"))
        # ruined arcade in the back
        arch = []
        for i in range(7):
            x = i * 640 - 80
            arch.append(f"M{x},{SH}V620A260,260 0 0 1 {x + 520},620V{SH}H{x + 440}V680A180,180 0 0 0 {x + 80},680V{SH}Z")
        out.append(f'<path d="{"".join(arch)}" fill="#141e34" stroke="#0a0e1a" stroke-width="6"/>')
        blocks = "".join(f'<path d="M{i * 640 - 80},{700 + j * 180}h80" />' for i in range(7) for j in range(8))
        out.append(f'<g stroke="#0a0e1a" stroke-width="5">{blocks}</g>')
        out.append(f'<path d="{crowns(7, -100, SW + 100, 420, 80, 200, 30)}" fill="#0c1424" opacity="0.8"/>')
        out.append(f'<rect y="1650" width="{SW}" height="700" fill="{look["ground"]}"/>')
        # the torch pillars
        for (fx, fy), (rx, ry, rw, rh) in zip(s["flames"], s["rims"]):
            px = rx + rw / 2
            pil = d.lin([(0, "#1a2234"), (0.4, "#3a4660"), (1, "#10141e")], 0, 0, 1, 0)
            out.append(f'<path d="M{px - 80},{ry + 90}H{px + 80}V{SH}H{px - 80}Z" fill="{pil}" stroke="#05070a" stroke-width="5"/>')
            out.append(f'<path d="M{px - 110},{ry + 70}H{px + 110}V{ry + 110}H{px - 110}Z" fill="#3a4660" stroke="#05070a" stroke-width="5"/>')
        vines = "".join(f'<path d="M{x},0 q{40 * ((x // 300) % 2 * 2 - 1)},{300} 0,{500 + (x % 7) * 60}"/>' for x in range(150, SW, 330))
        out.append(f'<g stroke="#143a2a" stroke-width="18" fill="none" stroke-linecap="round">{vines}</g>')
        for cx0, cy0 in ((640, 2120), (3420, 2130), (1100, 2180), (2950, 2170)):
            shards = "".join(f'<path d="M{cx0 + dx - 22},{cy0}L{cx0 + dx},{cy0 - hh}L{cx0 + dx + 22},{cy0}Z"/>' for dx, hh in ((-50, 120), (0, 200), (46, 150)))
            out.append(f'<g fill="#6ad8ff" opacity="0.35" filter="{d.blur(18)}">{shards}</g><g fill="#9fe8ff" stroke="#0a2a4a" stroke-width="4">{shards}</g>')
        out.append(sparks(d, 2020, 1000, 1900, 900, 34, 106, "#72e6ff", 5))
    elif n == 3:
        out.append(stars(103, 0, 0, SW, 1200, 200, 4, "#f0fff0"))
        out.append(f'<circle cx="3260" cy="520" r="120" fill="#f4f0c8" opacity="0.9"/>')
        out.append(f'<circle cx="3260" cy="520" r="360" fill="#f4f0c8" opacity="0.15" filter="{d.blur(90)}"/>')
        # great branches crossing the scene
        for pts, wd in (([(-100, 2000), (800, 1820), (1900, 1950), (3000, 1800), (4200, 1950)], 240),
                        ([(-100, 700), (500, 620), (900, 760)], 120), ([(4200, 600), (3600, 560), (3200, 700)], 120)):
            out.append(f'<path d="{limb(pts, [wd] * len(pts))}" fill="#2a1c10" stroke="#05070a" stroke-width="5"/>')
        r = random.Random(3)
        leaves = []
        for _ in range(420):
            x, y = r.uniform(-100, SW + 100), r.choice([r.uniform(-100, 500), r.uniform(1900, SH + 100), r.uniform(-100, SH)])
            if 900 < x < 3150 and 60 < y < 2060:
                continue
            a = r.uniform(0, 6.28)
            ln = r.uniform(90, 220)
            leaves.append(f'<path d="{ellipse(x, y, ln, ln * 0.4)}" fill="{r.choice(["#0f3a24", "#14482c", "#0a2a1a", "#1c5a34"])}" transform="rotate({a * 57:.0f} {x:.0f} {y:.0f})"/>')
        out.append("".join(leaves))
        # wooden platform under the board
        plank = "".join(f'<path d="M{bx0 - 120},{y}H{bx1 + 120}"/>' for y in range(by0 - 40, by1 + 80, 120))
        if not vignette:
            out.append(f'<path d="{rrect(bx0 - 120, by0 - 40, bx1 - bx0 + 240, by1 - by0 + 120, 40)}" fill="#3a2816" stroke="#05070a" stroke-width="6"/>')
            out.append(f'<g stroke="#1a120a" stroke-width="6">{plank}</g>')
            for x in (bx0 - 120, bx1 + 120):
                out.append(f'<path d="M{x},{by0 - 40}V-20" stroke="#8a7a5a" stroke-width="10"/>')
    else:
        out.append(stars(104, 0, 0, SW, 900, 180, 4, "#e0e8ff"))
        out.append(f'<circle cx="840" cy="620" r="160" fill="#e8ecf4" opacity="0.85"/>')
        out.append(f'<circle cx="840" cy="620" r="480" fill="#c8d4f0" opacity="0.14" filter="{d.blur(110)}"/>')
        out.append(f'<path d="{canopy(44, -100, SW + 100, 900, 220, 40, 0.7)}" fill="#121828"/>')
        # dead trees
        for x, sgn in ((900, 1), (3150, -1)):
            br = [limb([(x, SH), (x + sgn * 40, 1200), (x - sgn * 20, 600)], [120, 80, 40])]
            for k in range(5):
                yy = 700 + k * 140
                br.append(limb([(x, yy), (x + sgn * (200 + k * 40), yy - 160), (x + sgn * (280 + k * 60), yy - 300)], [40, 20, 4]))
            out.append(f'<path d="{"".join(br)}" fill="#0a0c14"/>')
        out.append(f'<rect y="1500" width="{SW}" height="800" fill="{look["ground"]}"/>')
        # tombstones and crosses beyond the board
        r = random.Random(8)
        for _ in range(22):
            x = r.choice([r.uniform(600, 1050), r.uniform(2960, 3460)])
            y = r.uniform(1350, 2150)
            h = r.uniform(140, 260)
            if r.random() < 0.5:
                g = f'<path d="M{x - h * 0.3},{y}V{y - h * 0.7}A{h * 0.3},{h * 0.3} 0 0 1 {x + h * 0.3},{y - h * 0.7}V{y}Z"/>'
            else:
                g = f'<path d="M{x - 12},{y}V{y - h}H{x + 12}V{y}Z M{x - h * 0.3},{y - h * 0.75}H{x + h * 0.3}V{y - h * 0.62}H{x - h * 0.3}Z"/>'
            out.append(f'<g fill="#2a2e3a" stroke="#05070a" stroke-width="4">{g}</g>')
        # iron fence
        fence = "".join(f'<path d="M{x},{SH}V{2010}l10,-30l10,30V{SH}"/>' for x in range(0, SW, 70))
        out.append(f'<g fill="#0a0a10">{fence}<rect y="2060" width="{SW}" height="16"/></g>')
        # mist
        out.append(f'<path d="{ellipse(2000, 2150, 2300, 260)}" fill="#a8b8d8" opacity="0.16" filter="{d.blur(80)}"/>')
        # lamp posts
        for x, y in s["lamps"]:
            out.append(f'<path d="M{x - 140},{y - 90}H{x}M{x - 140},{y - 100}V{SH}" stroke="#0a0a10" stroke-width="26" fill="none"/>')
    # a warm glow where every light source stands
    for p in s["flames"] + s["lamps"]:
        out.append(f'<path d="{ellipse(p[0], p[1], 520, 420)}" fill="{light}" opacity="0.16" filter="{d.blur(140)}"/>')
    # the board slab (scenario 3 has its platform) and the nine sockets
    if n != 3 and not vignette:
        slab = d.lin([(0, mix(look["stone"], "#000", 0.45)), (1, mix(look["stone"], "#000", 0.75))], 0, 0, 0, 1)
        out.append(f'<path d="{rrect(bx0 + 16, by0 + 30, bx1 - bx0, by1 - by0, 70)}" fill="#000" opacity="0.5" filter="{d.blur(30)}"/>')
        out.append(f'<path d="{rrect(bx0, by0, bx1 - bx0, by1 - by0, 70)}" fill="{slab}" stroke="#05070a" stroke-width="6"/>')
        out.append(f'<path d="{rrect(bx0 + 26, by0 + 26, bx1 - bx0 - 52, by1 - by0 - 52, 50)}" fill="none" stroke="{look["inlay"]}" stroke-width="5" opacity="0.5"/>')
    if not vignette:
        for y in rows:
            for x in cols:
                out.append(socket(d, x, y, sw, sh, look["stone"], look["inlay"], moss=look.get("moss"), glyph=look.get("glyph")))
        for cx in s["hands"]:
            out.append(hand_column(d, cx, s["hand_w"], look["stone"], look["inlay"]))
    # torches after the columns so they stand in front of them
    metal = "#8a6a3a" if s["fire"] == "warm" else "#6a7a9a"
    ember = "#ff9a3a" if s["fire"] == "warm" else "#6ad8ff"
    for (fx, fy), rim in zip(s["flames"], s["rims"]):
        if n == 1:
            rx, ry, rw, rh = rim
            # iron bracket from the trunk to the bowl
            tx = 600 if fx < SW / 2 else 3520
            out.append(f'<path d="M{tx},{ry + rw * 0.55}L{rx + rw / 2},{ry + rh + rw * 0.4}" stroke="#1a1410" stroke-width="22"/>')
        out.append(brazier(d, fx, fy, rim, metal, ember))
        if vignette:
            # the game animates the torches; the still preview paints their flame
            if s["fire"] == "warm":
                out.append(fire(d, fx, fy + 10, 150, 260, 0.05, fx))
            else:
                out.append(fire(d, fx, fy + 10, 130, 240, 0.05, fx, hot="#f0ffff", mid="#6ad8ff", cool="#1a5ad8"))
    for x, y in s["lamps"]:
        out.append(lantern(d, x, y, light, chain=30 if n == 4 else 320))
    vig = d.rad([(0, "#000", 0), (0.7, "#000", 0.12), (1, "#000", 0.55)], 0.5, 0.5, 0.75)
    vx, vy, vw, vh = d.view
    out.append(f'<rect x="{vx}" y="{vy}" width="{vw}" height="{vh}" fill="{vig}"/>')
    d.add(*out)
    return d.render()


def flame_sheet(blue):
    """Twelve looping frames of 64 x 80, the flame's foot at the bottom centre."""
    d = Doc(768, 80)
    if blue:
        hot, mid, cool = "#f0ffff", "#6ad8ff", "#1a5ad8"
    else:
        hot, mid, cool = "#fff6c0", "#ffa53a", "#e2401c"
    out = []
    g_out = d.lin([(0, hot), (0.35, mid), (1, cool, 0.7)], 0, 1, 0, 0)
    g_in = d.lin([(0, "#ffffff"), (0.6, hot), (1, mid, 0.3)], 0, 1, 0, 0)
    for f in range(12):
        ph = f / 12 * 2 * math.pi
        x0 = f * 64 + 32
        frag = [f'<path d="{ellipse(x0, 62, 22, 18)}" fill="{mid}" opacity="0.45" filter="{d.blur(5)}"/>']
        for k, (dx, hh, ww) in enumerate(((-9, 46, 24), (9, 50, 24), (0, 70, 34))):
            h = hh * (1 + 0.12 * math.sin(ph * (k + 1) + k))
            lean = 0.12 * math.sin(ph + k * 1.3)
            frag.append(f'<path d="{flame(x0 + dx, 79, ww, h, lean, 3 + k)}" fill="{g_out}" opacity="0.9"/>')
        h = 40 * (1 + 0.1 * math.sin(ph * 2))
        frag.append(f'<path d="{flame(x0, 79, 18, h, 0.08 * math.sin(ph + 2), 9)}" fill="{g_in}"/>')
        out.append(f'<g clip-path="{d.clip(f"M{f * 64},0h64v80h-64Z")}">' + "".join(frag) + '</g>')
    d.add(*out)
    return d.render()


def stone_socket():
    d = Doc(1025, 1500)
    d.add(socket(d, 36, 79, 953, 1346, LOOK[1]["stone"], LOOK[1]["inlay"]))
    return d.render()


def jobs():
    for n in range(1, 5):
        yield (f"scenario_{n}", (lambda k=n: scene(k)), f"assets/current/scenarios/scenario_{n}.png", SW, SH)
        yield (f"preview_{n}", (lambda k=n: scene(k, vignette=True)), f"assets/current/scenarios/preview_{n}.png", 640, 360)
    yield ("flame_warm", lambda: flame_sheet(False), "assets/current/vfx/flame_loop_12.png", 768, 80)
    yield ("flame_blue", lambda: flame_sheet(True), "assets/current/vfx/flame_loop_blue_12.png", 768, 80)
    yield ("stone_socket", stone_socket, "assets/presentation_proof/stone_socket.png", 1025, 1500)
