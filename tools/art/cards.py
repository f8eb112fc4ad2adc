"""Card frame, the two art grounds and the card backs."""
import math
import random
import zlib

from lib import Doc, rrect, diamond, ellipse, canopy, crowns, palm, stars, smooth, limb, fire, sparks

W, H = 1126, 1480
MARGIN = 8
CORNER = 58
CARD = rrect(MARGIN, MARGIN, W - 2 * MARGIN, H - 2 * MARGIN, CORNER)
# Art window and badge centres of the card face (fractions of the card).
WIN = (0.07 * W, 0.205 * H, 0.86 * W, 0.69 * H)
BADGES = {"top": (0.5 * W, 0.175 * H), "right": (0.88 * W, 0.5 * H),
          "bottom": (0.5 * W, 0.89 * H), "left": (0.12 * W, 0.5 * H)}
BADGE_R = 0.067 * W
TITLE = (0.255 * W, 0.04 * H, 0.56 * W, 0.076 * H)

GOLD = "#f2c94c"
IVORY = "#f0ede0"
INK = "#06121a"


def gold_metal(doc, horizontal=False):
    stops = [(0, "#7a5a22"), (0.18, "#f6dc8a"), (0.36, "#b88a36"), (0.55, "#fff0b8"),
             (0.72, "#a77a2c"), (1, "#5e4118")]
    return doc.lin(stops, 0, 0, 1, 1) if not horizontal else doc.lin(stops, 0, 0, 1, 0)


def leaf(x, y, ln, ang, w=0.32):
    """A pointed leaf outline from its stem point."""
    ca, sa = math.cos(ang), math.sin(ang)

    def p(u, v):
        return (x + ca * u * ln - sa * v * ln, y + sa * u * ln + ca * v * ln)
    pts = [p(0, 0), p(0.3, -w * 0.8), p(0.7, -w * 0.55), p(1, 0), p(0.7, w * 0.55), p(0.3, w * 0.8)]
    return smooth(pts, closed=True, t=0.6)


def filigree(cx, cy, sx, sy, scale=1.0):
    """A corner flourish mirrored by (sx, sy): a gem, two swept scrolls and a
    pair of leaves pointing along the edges."""
    k = scale
    parts = [diamond(cx + sx * 18 * k, cy + sy * 18 * k, 16 * k, 16 * k)]
    for a, b in ((1, 0), (0, 1)):
        # a thin scroll running along one edge, thick at the corner
        pts = [(cx + sx * (40 * a + 8 * b) * k, cy + sy * (40 * b + 8 * a) * k),
               (cx + sx * (90 * a + 14 * b) * k, cy + sy * (90 * b + 14 * a) * k),
               (cx + sx * (150 * a + 6 * b) * k, cy + sy * (150 * b + 6 * a) * k)]
        parts.append(limb(pts, [12 * k, 7 * k, 1]))
        ang = math.atan2(sy * (b * 1.0 + 0.35 * a), sx * (a * 1.0 + 0.35 * b))
        parts.append(leaf(cx + sx * (34 * a + 30 * b) * k, cy + sy * (34 * b + 30 * a) * k, 52 * k, ang, 0.3))
    return "".join(parts)


def window_path(inset=0, r=16):
    x, y, w, h = WIN
    return rrect(x + inset, y + inset, w - 2 * inset, h - 2 * inset, r)


def frame(owner_tint=None, prismatic=False):
    """The card frame: enamel band, gold trim, title plate and badge settings,
    transparent outside the card and inside the art window."""
    d = Doc(W, H)
    hole = window_path(4, 14)
    m = d.mask_path(CARD, hole)
    enamel = d.lin([(0, "#0f3537"), (0.45, "#0a2427"), (1, "#061519")], 0, 0, 0.3, 1)
    if prismatic:
        enamel = d.lin([(0, "#1c1438"), (0.3, "#0e2b44"), (0.6, "#102a2a"), (1, "#2a1030")], 0, 0, 1, 1)
    metal = gold_metal(d)
    g = [f'<g mask="{m}">']
    g.append(f'<path d="{CARD}" fill="{enamel}"/>')
    # faint woven lozenge pattern on the enamel
    pat = []
    for yy in range(40, H, 56):
        for xx in range(28 + (yy // 56 % 2) * 28, W, 56):
            pat.append(diamond(xx, yy, 10, 14))
    g.append(f'<path d="{"".join(pat)}" fill="none" stroke="#58c2b4" stroke-width="1.3" opacity="0.10"/>')
    # soft inner shading toward the window
    g.append(f'<path d="{window_path(-40, 40)}" fill="none" stroke="#000" stroke-width="60" opacity="0.35" filter="{d.blur(20)}"/>')
    # outer metal band
    g.append(f'<path d="{CARD}" fill="none" stroke="{metal}" stroke-width="26"/>')
    g.append(f'<path d="{rrect(MARGIN + 20, MARGIN + 20, W - 2 * MARGIN - 40, H - 2 * MARGIN - 40, CORNER - 18)}" '
             f'fill="none" stroke="#e9cf86" stroke-width="3" opacity="0.85"/>')
    g.append(f'<path d="{rrect(MARGIN + 2, MARGIN + 2, W - 2 * MARGIN - 4, H - 2 * MARGIN - 4, CORNER - 2)}" '
             f'fill="none" stroke="#3a2708" stroke-width="3"/>')
    # window lip
    g.append(f'<path d="{window_path(-10, 22)}" fill="none" stroke="{metal}" stroke-width="16"/>')
    g.append(f'<path d="{window_path(-20, 30)}" fill="none" stroke="#e9cf86" stroke-width="2.5" opacity="0.7"/>')
    g.append(f'<path d="{window_path(3, 14)}" fill="none" stroke="#2b1c06" stroke-width="5"/>')
    # corner flourishes
    fl = []
    for sx, sy, cx, cy in [(1, 1, 52, 52), (-1, 1, W - 52, 52), (1, -1, 52, H - 52), (-1, -1, W - 52, H - 52)]:
        fl.append(filigree(cx, cy, sx, sy, 1.0))
    g.append(f'<path d="{"".join(fl)}" fill="{metal}" opacity="0.95"/>')
    # title plate: a banner with pointed ends
    tx, ty, tw, th = TITLE
    pad = 22
    plate = (f"M{tx - pad - 40},{ty + th / 2}L{tx - pad},{ty - 6}H{tx + tw + pad}L{tx + tw + pad + 40},{ty + th / 2}"
             f"L{tx + tw + pad},{ty + th + 6}H{tx - pad}Z")
    g.append(f'<path d="{plate}" fill="#000" opacity="0.5" filter="{d.blur(8)}" transform="translate(0,6)"/>')
    pfill = d.lin([(0, "#0b2a2b"), (0.5, "#051416"), (1, "#0b2224")], 0, 0, 0, 1)
    g.append(f'<path d="{plate}" fill="{pfill}" stroke="{metal}" stroke-width="7" stroke-linejoin="round"/>')
    inner = (f"M{tx - pad - 22},{ty + th / 2}L{tx - pad + 6},{ty + 4}H{tx + tw + pad - 6}L{tx + tw + pad + 22},{ty + th / 2}"
             f"L{tx + tw + pad - 6},{ty + th - 4}H{tx - pad + 6}Z")
    g.append(f'<path d="{inner}" fill="none" stroke="#c9a85a" stroke-width="1.6" opacity="0.7"/>')
    # small gems at the plate ends
    for gx in (tx - pad - 64, tx + tw + pad + 64):
        g.append(f'<path d="{diamond(gx, ty + th / 2, 16, 22)}" fill="{metal}"/>')
        g.append(f'<path d="{diamond(gx, ty + th / 2, 8, 12)}" fill="#2fb8b0"/>')
    # bottom band ornament
    by = (WIN[1] + WIN[3] + H - MARGIN) / 2 + 12
    for sgn in (-1, 1):
        x0 = W / 2 + sgn * 130
        leaves = "".join(leaf(x0 + sgn * i * 46, by + 8, 56, math.pi * (0 if sgn > 0 else 1) + (-0.5 if i % 2 else 0.5) * 0.6, 0.3)
                         for i in range(6))
        g.append(f'<path d="{leaves}" fill="{metal}" opacity="0.75"/>')
        g.append(f'<path d="M{x0},{by + 8}H{x0 + sgn * 290}" stroke="{metal}" stroke-width="3"/>')
    g.append('</g>')
    # badge settings: a gold diamond ring around where the face draws its badges
    r = BADGE_R
    for name, (cx, cy) in BADGES.items():
        g.append(f'<path d="{diamond(cx, cy, r + 26)}" fill="#000" opacity="0.55" filter="{d.blur(10)}"/>')
        g.append(f'<path d="{diamond(cx, cy, r + 18)}" fill="{metal}"/>')
        g.append(f'<path d="{diamond(cx, cy, r + 7)}" fill="#1d1405"/>')
        g.append(f'<path d="{diamond(cx, cy, r + 13)}" fill="none" stroke="#fff1c2" stroke-width="1.5" opacity="0.6"/>')
        # little spurs along the axis, away from the centre
        for ax, ay in ((1, 0), (-1, 0), (0, 1), (0, -1)):
            px, py = cx + ax * (r + 30), cy + ay * (r + 30)
            g.append(f'<path d="{diamond(px, py, 7, 7)}" fill="{metal}"/>')
    d.add(*g)
    return d.render()


def forest_ground(d, rival=False, moon_disc=True):
    """Night-forest ground used behind the art (and on the rival back)."""
    if rival:
        sky = d.lin([(0, "#3a1224"), (0.45, "#1d0c22"), (1, "#090814")], 0, 0, 0, 1)
        halo_c, far, mid, near = "#ff6a3a", "#2a1330", "#1a0b1f", "#0c0610"
    else:
        sky = d.lin([(0, "#12484c"), (0.45, "#0b2b37"), (1, "#051019")], 0, 0, 0, 1)
        halo_c, far, mid, near = "#7fe0d0", "#0f3a40", "#0a2830", "#04141a"
    out = [f'<path d="{CARD}" fill="{sky}"/>']
    out.append(stars(11 if rival else 7, 60, 260, W - 60, 800, 70, 2.4, "#ffd9c2" if rival else "#e9fff6"))
    halo = d.rad([(0, halo_c, 0.55), (0.35, halo_c, 0.18), (1, halo_c, 0)])
    out.append(f'<path d="{ellipse(W / 2, 640, 560, 520)}" fill="{halo}"/>')
    if not rival and not moon_disc:
        out.append(d.glow(f'<circle cx="{W * 0.72}" cy="420" r="110" fill="#bff5e4"/>', 70, 0.35))
    elif not rival:
        moon = d.rad([(0, "#fffbe8"), (0.7, "#f3ecc8"), (1, "#cfe8d6")])
        out.append(d.glow(f'<circle cx="{W * 0.72}" cy="420" r="90" fill="#bff5e4"/>', 40, 0.6))
        out.append(f'<circle cx="{W * 0.72}" cy="420" r="62" fill="{moon}" opacity="0.9"/>')
        out.append(f'<circle cx="{W * 0.72 - 18}" cy="404" r="14" fill="#9fb9a8" opacity="0.35"/>'
                   f'<circle cx="{W * 0.72 + 20}" cy="436" r="20" fill="#9fb9a8" opacity="0.3"/>'
                   f'<circle cx="{W * 0.72 + 14}" cy="392" r="8" fill="#9fb9a8" opacity="0.3"/>')
    else:
        ember = d.rad([(0, "#ffb05a", 0.9), (0.5, "#ff5a2a", 0.35), (1, "#ff3a2a", 0)])
        out.append(f'<path d="{ellipse(W / 2, 1250, 620, 280)}" fill="{ember}"/>')
    # layered forest edges, far to near
    out.append(f'<path d="{crowns(3 if rival else 2, 0, W, 1010, 40, 90, 16)}" fill="{far}" opacity="0.85"/>')
    out.append(f'<path d="{palm(150, 1130, 380, 0.12, 8, 4, 12)}{palm(980, 1120, 420, -0.15, 8, 5, 12)}" fill="{mid}"/>')
    out.append(f'<path d="{crowns(9 if rival else 8, -40, W + 40, 1160, 60, 130, 12)}" fill="{mid}"/>')
    out.append(f'<path d="{canopy(21, -20, W + 20, 1330, 60, 30, 0.6)}" fill="{near}"/>')
    # fireflies / embers
    out.append(sparks(d, W / 2, 900, 460, 260, 26, 5, "#ffcf7a" if rival else "#d8ff9a", 3.2))
    # vignette
    vig = d.rad([(0, "#000", 0), (0.7, "#000", 0.15), (1, "#000", 0.6)])
    out.append(f'<path d="{CARD}" fill="{vig}"/>')
    return "".join(out)


def background(rival):
    d = Doc(W, H)
    c = d.clip(CARD)
    # No moon disc behind the art: several figures bring their own moon.
    d.add(f'<g clip-path="{c}">', forest_ground(d, rival, moon_disc=False), '</g>')
    return d.render()


# ---- card backs ----------------------------------------------------------
def sigil(d, cx, cy, s, metal, gem="#2fb8b0"):
    """The game's mark: a crescent moon cradled by two leaves over a diamond."""
    out = []
    out.append(f'<path d="{diamond(cx, cy, 150 * s, 200 * s)}" fill="none" stroke="{metal}" stroke-width="{10 * s}"/>')
    out.append(f'<path d="{diamond(cx, cy, 122 * s, 166 * s)}" fill="none" stroke="{metal}" stroke-width="{3 * s}" opacity="0.8"/>')
    moon = (f"M{cx - 60 * s},{cy - 40 * s}A{70 * s},{70 * s} 0 1 0 {cx + 60 * s},{cy - 40 * s}"
            f"A{58 * s},{58 * s} 0 1 1 {cx - 60 * s},{cy - 40 * s}Z")
    out.append(f'<path d="{moon}" fill="{metal}"/>')
    out.append(f'<path d="{leaf(cx, cy + 70 * s, 120 * s, -math.pi * 0.78, 0.3)}{leaf(cx, cy + 70 * s, 120 * s, -math.pi * 0.22, 0.3)}" fill="{metal}"/>')
    out.append(d.glow(f'<path d="{diamond(cx, cy - 12 * s, 22 * s, 30 * s)}" fill="{gem}"/>', 10 * s, 0.9))
    out.append(f'<path d="{diamond(cx, cy - 12 * s, 18 * s, 26 * s)}" fill="{gem}" stroke="#fff7d6" stroke-width="{2 * s}"/>')
    return "".join(out)


def back(kind):
    """Card backs share one layout: a metal border, a field and the sigil."""
    d = Doc(W, H)
    c = d.clip(CARD)
    metal = gold_metal(d)
    body = [f'<g clip-path="{c}">']
    # A stable seed: str hashes change from run to run, and the backs must not.
    rng = random.Random(zlib.crc32(kind.encode()) % 1000)
    gem = "#2fb8b0"
    if kind == "modal":  # the basic back: teal enamel and a lozenge lattice
        body.append(f'<path d="{CARD}" fill="{d.rad([(0, "#14514f"), (0.6, "#0a2b31"), (1, "#04121a")], 0.5, 0.45, 0.75)}"/>')
        lat = "".join(diamond(x, y, 36, 48) for y in range(0, H + 96, 96) for x in range((y // 96 % 2) * 36, W + 72, 72))
        body.append(f'<path d="{lat}" fill="none" stroke="#d9b866" stroke-width="2" opacity="0.22"/>')
    elif kind == "fogo":
        body.append(f'<path d="{CARD}" fill="{d.rad([(0, "#ff9a3a"), (0.35, "#b02a12"), (0.75, "#3a0a0c"), (1, "#12040a")], 0.5, 0.6, 0.8)}"/>')
        for i in range(9):
            x = 60 + i * 126
            body.append(fire(d, x, H + 40, 170, 420 + rng.random() * 380, (rng.random() - 0.5) * 0.2, 40 + i,
                             tongues=5, glow=False).replace('opacity="0.92"', 'opacity="0.35"'))
        body.append(sparks(d, W / 2, H / 2, 480, 660, 60, 9, "#ffd27a", 4))
        gem = "#ff5a2a"
    elif kind == "folha":
        body.append(f'<path d="{CARD}" fill="{d.rad([(0, "#3f8a3a"), (0.55, "#14401f"), (1, "#061a10")], 0.5, 0.45, 0.8)}"/>')
        lv = []
        for i in range(120):
            x, y = rng.uniform(-40, W + 40), rng.uniform(-40, H + 40)
            lv.append(f'<path d="{leaf(x, y, rng.uniform(70, 170), rng.uniform(0, 6.28), 0.3)}" '
                      f'fill="{rng.choice(["#1f5c2a", "#2e7a34", "#174a22", "#3c8f3c"])}" opacity="{rng.uniform(0.35, 0.8):.2f}"/>')
        body.append("".join(lv))
        gem = "#9be870"
    elif kind == "modal_art":  # a painted moonlit river scene
        body.append(forest_ground(d, False))
        river = d.lin([(0, "#8fe6d8", 0.7), (1, "#0a2a33", 0.2)], 0, 0, 0, 1)
        body.append(f'<path d="M{W * 0.42},1010 C{W * 0.5},1100 {W * 0.2},1250 {W * 0.3},{H} H{W * 0.78} C{W * 0.7},1250 {W * 0.62},1100 {W * 0.58},1010Z" fill="{river}"/>')
    elif kind == "premium":
        body.append(f'<path d="{CARD}" fill="#07070c"/>')
        prism = d.lin([(0, "#ff6ad5", 0.5), (0.2, "#ffd36a", 0.4), (0.4, "#6affc1", 0.4), (0.6, "#6ab8ff", 0.5),
                       (0.8, "#c56aff", 0.4), (1, "#ff6ad5", 0.5)], 0, 0, 1, 1)
        body.append(f'<path d="{CARD}" fill="{prism}" opacity="0.55"/>')
        rays = []
        for i in range(36):
            a = i * math.pi / 18
            rays.append(f"M{W / 2},{H / 2}L{W / 2 + math.cos(a) * 1400},{H / 2 + math.sin(a) * 1400}"
                        f"L{W / 2 + math.cos(a + 0.05) * 1400},{H / 2 + math.sin(a + 0.05) * 1400}Z")
        body.append(f'<path d="{"".join(rays)}" fill="#ffe9a8" opacity="0.12"/>')
        body.append(stars(17, 40, 40, W - 40, H - 40, 140, 3, "#fff6da"))
        gem = "#ff4fa3"
    elif kind == "enemy":
        body.append(f'<path d="{CARD}" fill="{d.rad([(0, "#6a1420"), (0.55, "#2a0a18"), (1, "#0a050c")], 0.5, 0.45, 0.8)}"/>')
        lat = "".join(diamond(x, y, 36, 48) for y in range(0, H + 96, 96) for x in range((y // 96 % 2) * 36, W + 72, 72))
        body.append(f'<path d="{lat}" fill="none" stroke="#ff8a6a" stroke-width="2" opacity="0.16"/>')
        gem = "#ff3a3a"
    vig = d.rad([(0, "#000", 0), (0.75, "#000", 0.2), (1, "#000", 0.65)])
    body.append(f'<path d="{CARD}" fill="{vig}"/>')
    body.append(sigil(d, W / 2, H / 2, 1.55, metal, gem))
    body.append('</g>')
    body.append(f'<path d="{CARD}" fill="none" stroke="{metal}" stroke-width="30"/>')
    body.append(f'<path d="{rrect(MARGIN + 44, MARGIN + 44, W - 2 * MARGIN - 88, H - 2 * MARGIN - 88, CORNER - 30)}" '
                f'fill="none" stroke="{metal}" stroke-width="6"/>')
    fl = "".join(filigree(cx, cy, sx, sy, 1.1) for sx, sy, cx, cy in
                 [(1, 1, 70, 70), (-1, 1, W - 70, 70), (1, -1, 70, H - 70), (-1, -1, W - 70, H - 70)])
    body.append(f'<path d="{fl}" fill="{metal}"/>')
    d.add(*body)
    return d.render()
