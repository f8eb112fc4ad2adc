"""The water, forest and transformed figures (same canvas and light as figures.py)."""
import math
import random

from lib import ellipse, smooth, limb, fire, sparks, eye, mix, tone, form, shadow, diamond, MOON
from figures import _glow_disc, shag, claws, teeth, lobisomem, caipora_enfurecida_figure, _caipora_body


def vitoria_regia(d):
    out = [_glow_disc(d, 500, 200, 330, "#f4f0c8", 0.45)]
    moon = d.rad([(0, "#fffbe8"), (0.8, "#f1eac4"), (1, "#d8e8d0")])
    out.append(f'<circle cx="500" cy="170" r="110" fill="{moon}"/>')
    out.append(f'<circle cx="470" cy="150" r="18" fill="#c8c8a8" opacity="0.4"/><circle cx="535" cy="200" r="24" fill="#c8c8a8" opacity="0.35"/>')
    # the maiden of the moon rising from the flower, pale and luminous
    maiden = []
    hair = smooth([(455, 330), (500, 300), (548, 330), (575, 470), (600, 640), (540, 600), (500, 480), (460, 600), (400, 640), (425, 470)], t=0.6)
    maiden.append(form(d, hair, "#2a4a6a", rim="#e8fbff", off=(-6, 6), light=0.4))
    dress = smooth([(460, 420), (540, 420), (580, 600), (610, 760), (390, 760), (420, 600)], t=0.5)
    maiden.append(form(d, dress, "#dff4f4", rim="#ffffff", off=(-8, 6), light=0.2, dark=0.3))
    for sx in (-1, 1):
        maiden.append(form(d, limb([(500 + sx * 40, 440), (500 + sx * 110, 360), (500 + sx * 130, 260)], [34, 26, 20]), "#e8d4c4", rim="#fff", off=(-4, 4)))
    maiden.append(form(d, ellipse(500, 370, 44, 54), "#ecd8c8", rim="#fff", off=(-6, 4)))
    for ex in (484, 516):
        maiden.append(f'<path d="M{ex - 9},372 Q{ex},378 {ex + 9},372" stroke="#2a3a4a" stroke-width="3.5" fill="none" stroke-linecap="round"/>')
    maiden.append(f'<path d="M490,398 Q500,404 510,398" stroke="#b05a6a" stroke-width="3" fill="none"/>')
    out.append(d.glow(f'<path d="{dress}" fill="#e8fbff"/>', 26, 0.6))
    out.append('<g opacity="0.92">' + "".join(maiden) + '</g>')
    # the lily pad, seen low across the water, with its raised rim
    out.append(f'<path d="{ellipse(500, 930, 460, 140)}" fill="#0a3a3a" opacity="0.6" filter="{d.blur(16)}"/>')
    pad = ellipse(500, 900, 440, 120)
    out.append(form(d, pad, "#2f7a3a", rim="#b8f08a", off=(0, 12), light=0.4))
    out.append(f'<path d="{ellipse(500, 880, 410, 96)}" fill="{d.lin([(0, "#4a9a48"), (1, "#1f5a2a")])}" stroke="#8ac85a" stroke-width="3"/>')
    veins = "".join(f'<path d="M500,880 L{500 + math.cos(a) * 400:.0f},{880 + math.sin(a) * 92:.0f}" stroke="#1f5a2a" stroke-width="4"/>'
                    for a in [i * math.pi / 8 for i in range(16)])
    out.append(veins)
    out.append(f'<path d="M500,880 L905,880 L880,850Z" fill="#0a2a1a" opacity="0.9"/>')
    # the flower: white outer petals blushing pink at the heart
    petals = []
    for ring, (n, ln, col) in enumerate([(12, 150, "#f8f4ee"), (10, 115, "#f6d2dc"), (8, 80, "#ee9ab4")]):
        for i in range(n):
            a = math.pi * (1.0 + i / (n - 1)) if ring == 0 else math.pi * (1.08 + 0.84 * i / (n - 1))
            x, y = 500 + math.cos(a) * 30, 830
            ex, ey = x + math.cos(a) * ln, y + math.sin(a) * ln * 0.75
            petals.append(form(d, limb([(x, y), ((x + ex) / 2, (y + ey) / 2), (ex, ey)], [30, 46 - ring * 6, 6]), col, rim="#ffffff",
                               off=(0, 6), light=0.2, dark=0.3, sw=2))
    out.append("".join(petals))
    out.append(d.glow(f'<circle cx="500" cy="800" r="40" fill="#ffe08a"/>', 16, 0.9))
    out.append(f'<circle cx="500" cy="800" r="26" fill="#ffd24a"/>')
    out.append(sparks(d, 500, 600, 340, 380, 30, 51, "#f4ffe8", 3.5))
    rip = "".join(f'<path d="{ellipse(500, 1000 + i * 26, 380 + i * 50, 24 + i * 6)}" fill="none" stroke="#9ff5ea" stroke-width="3" opacity="{0.45 - i * 0.12:.2f}"/>' for i in range(3))
    out.append(rip)
    return out


def pai_do_mato(d):
    """A giant whose body is a tree trunk, with a bearded human face and goat's legs."""
    out = [_glow_disc(d, 500, 420, 460, "#9aff8a", 0.18), shadow(d, 500, 1052, 300, 28)]
    bark = "#5a4630"
    fur = "#6a5a44"
    hoof = "#1e1812"
    # goat legs: thigh forward, hock back, hooves
    for sx, col in ((-1, fur), (1, mix(fur, "#000", 0.25))):
        x = 500 + sx * 95
        leg = limb([(x, 700), (x + sx * 30, 820), (x - sx * 10, 900), (x + sx * 20, 1010)], [120, 80, 46, 38])
        out.append(form(d, leg, col, rim="#d8f0a8", off=(10, 6)))
        hx = x + sx * 20
        out.append(f'<path d="M{hx - 34},{1004} L{hx + 34},{1004} L{hx + 28},{1046} L{hx + 2},{1046} L{hx},{1026} L{hx - 2},{1046} L{hx - 28},{1046}Z" '
                   f'fill="{hoof}" stroke="#05080c" stroke-width="3"/>')
        for k in range(5):
            y = 760 + k * 40
            out.append(f'<path d="M{x - 30},{y} q{sx * 12},14 {sx * 4},30" stroke="{mix(col, "#000", 0.4)}" stroke-width="4" fill="none"/>')
    # the trunk body: wide, furrowed bark, roots flaring at the hips
    trunk = smooth([(380, 240), (500, 200), (620, 240), (680, 420), (700, 620), (660, 740), (560, 760), (440, 760),
                    (340, 740), (300, 620), (320, 420)], t=0.5)
    out.append(form(d, trunk, bark, rim="#d8f0a8", off=(14, 8), light=0.25))
    c = d.clip(trunk)
    r = random.Random(7)
    grooves = []
    for i in range(16):
        x0 = 330 + i * 24 + r.uniform(-8, 8)
        grooves.append(f'<path d="M{x0:.0f},220 q{r.uniform(-30, 30):.0f},260 {r.uniform(-20, 20):.0f},540" '
                       f'stroke="{r.choice(["#2e2216", "#3a2c1c", "#7a6446"])}" stroke-width="{r.uniform(4, 9):.1f}" fill="none"/>')
    grooves.append(f'<path d="{ellipse(560, 520, 30, 44)}" fill="#2a1e12"/><path d="{ellipse(560, 520, 16, 26)}" fill="#140e08"/>')
    out.append(f'<g clip-path="{c}">' + "".join(grooves) + '</g>')
    # branch arms, one resting on a young tree used as a staff
    out.append(form(d, limb([(830, 90), (815, 520), (826, 1040)], [44, 40, 50]), "#4a3a24", off=(8, 4)))
    for y, sgn in ((180, 1), (320, -1)):
        out.append(f'<path d="{ellipse(826 + sgn * 60, y - 40, 28, 14)}" fill="#3a8a3a"/>')
    arms = limb([(640, 330), (740, 420), (800, 470)], [96, 76, 58]) + limb([(360, 330), (270, 450), (250, 580)], [96, 76, 58])
    out.append(form(d, arms, bark, rim="#d8f0a8", off=(10, 6), light=0.25))
    for (x, y), a in (((250, 600), 1.7), ((808, 475), 0.1)):
        for k in range(4):
            an = a + (k - 1.5) * 0.35
            out.append(form(d, limb([(x, y), (x + math.cos(an) * 70, y + math.sin(an) * 70)], [22, 6]), "#4a3a24", off=(4, 2), sw=2))
    # twigs and leaves growing from the shoulders and head
    for (x, y), sgn in (((400, 250), -1), ((600, 250), 1), ((470, 150), -1), ((540, 140), 1)):
        out.append(form(d, limb([(x, y), (x + sgn * 50, y - 90), (x + sgn * 90, y - 140)], [18, 10, 3]), "#4a3a24", off=(4, 2), sw=2))
        out.append(f'<path d="{ellipse(x + sgn * 96, y - 150, 28, 13)}" fill="#3ea848" transform="rotate({sgn * 30} {x + sgn * 96} {y - 150})"/>')
    # the human face on the trunk, and a long beard of grey moss
    out.append(form(d, ellipse(500, 300, 86, 92), "#8a6a48", rim="#ffe0b0", off=(8, 4)))
    beard = smooth([(420, 330), (580, 330), (610, 470), (560, 640), (500, 700), (440, 640), (390, 470)], t=0.5)
    out.append(form(d, beard, "#a8a888", rim="#f4f8d8", off=(8, 6)))
    for k in range(9):
        x = 430 + k * 18
        out.append(f'<path d="M{x},{360 + (k % 3) * 10} q{(k - 4) * 4},120 {(k - 4) * 8},{220 - abs(k - 4) * 18}" stroke="#7a7a5c" stroke-width="4" fill="none"/>')
    brow = smooth([(410, 262), (500, 236), (590, 262), (566, 284), (434, 284)], t=0.5)
    out.append(form(d, brow, "#6a6a4a", off=(4, 4)))
    out.append(eye(d, 468, 296, 12, "#ffe68a", 0.9))
    out.append(eye(d, 532, 296, 12, "#ffe68a", 0.9))
    out.append(f'<path d="M500,300 q-14,30 -6,44 h16" stroke="#4a3420" stroke-width="5" fill="none"/>')
    # the laugh that shakes the leaves
    out.append(f'<path d="M462,364 Q500,400 538,364 Q500,380 462,364Z" fill="#2a1208" stroke="#1a0a04" stroke-width="3"/>')
    out.append(sparks(d, 500, 500, 380, 460, 22, 71, "#d8ffb0", 3.5))
    return out


def _seahorse(d, body_col, fin_col, female=False):
    out = []
    spine = [(540, 250), (610, 370), (620, 520), (570, 660), (520, 770), (540, 880), (620, 930), (680, 890), (660, 820), (610, 830)]
    widths = [140, 180, 220, 210, 160, 100, 66, 44, 30, 14]
    # dorsal fin on the back, translucent rays
    fin = smooth([(640, 470), (740, 440), (770, 540), (720, 620), (630, 620)], t=0.5)
    out.append(form(d, fin, fin_col, rim="#ffffff", off=(-6, 4), light=0.4))
    for i in range(6):
        y = 470 + i * 28
        out.append(f'<path d="M640,{y} L{740 + (i % 2) * 14},{y - 20 + i * 8}" stroke="#ffffff" stroke-width="2" opacity="0.5"/>')
    body = limb(spine, widths)
    out.append(form(d, body, body_col, rim="#fff6e0", off=(-12, 10), light=0.35))
    # belly (a rounded pouch on the male)
    belly = smooth([(520, 420), (560, 480), (570, 600), (540, 700), (470, 690), (440, 560), (470, 460)], t=0.6)
    if not female:
        belly = smooth([(520, 420), (580, 500), (600, 640), (540, 740), (430, 720), (400, 580), (450, 460)], t=0.6)
    out.append(form(d, belly, mix(body_col, "#fff4dc", 0.35), rim="#ffffff", off=(-8, 6), light=0.2, dark=0.3))
    # rings across the body
    for i in range(1, len(spine) - 2):
        (x0, y0), (x1, y1) = spine[i - 1], spine[i + 1]
        ln = math.hypot(x1 - x0, y1 - y0)
        nx, ny = (y1 - y0) / ln, -(x1 - x0) / ln
        x, y = spine[i]
        w = widths[i] / 2 * 0.95
        out.append(f'<path d="M{x - nx * w:.0f},{y - ny * w:.0f} Q{x + (x1 - x0) * 0.08:.0f},{y + (y1 - y0) * 0.08:.0f} {x + nx * w:.0f},{y + ny * w:.0f}" '
                   f'stroke="{mix(body_col, "#000", 0.45)}" stroke-width="4" fill="none" opacity="0.6"/>')
    for i in range(10):
        t = i / 9
        x = 600 + 30 * math.sin(t * 3)
        out.append(f'<circle cx="{x:.0f}" cy="{330 + t * 420:.0f}" r="7" fill="{mix(body_col, "#fff", 0.4)}" opacity="0.7"/>')
    # head with the long tube snout and the crown
    head = smooth([(480, 180), (560, 150), (620, 210), (600, 300), (520, 310), (470, 280)], t=0.6)
    out.append(form(d, head, body_col, rim="#fff6e0", off=(-10, 8), light=0.35))
    snout = limb([(490, 250), (400, 265), (320, 272)], [70, 36, 34])
    out.append(form(d, snout, body_col, rim="#fff6e0", off=(-6, 8), light=0.35))
    out.append(f'<path d="{ellipse(318, 272, 8, 17)}" fill="{mix(body_col, "#000", 0.6)}"/>')
    crown = "".join(limb([(540 + i * 22, 170), (545 + i * 26, 120 - (i % 2) * 20)], [24, 4]) for i in range(4))
    out.append(form(d, crown, fin_col, rim="#fff", off=(-4, 4), sw=2))
    out.append(eye(d, 540, 230, 22, "#fff4c8" if not female else "#ffe0ea", 0.4))
    # the star shining on the forehead
    star = " ".join(f"{'M' if i == 0 else 'L'}{505 + math.cos(-math.pi / 2 + i * math.pi / 5) * (46 if i % 2 == 0 else 19):.1f},"
                    f"{196 + math.sin(-math.pi / 2 + i * math.pi / 5) * (46 if i % 2 == 0 else 19):.1f}" for i in range(10)) + "Z"
    out.append(d.glow(f'<circle cx="505" cy="196" r="52" fill="#fff8d0"/>', 14, 0.9))
    out.append(f'<path d="{star}" fill="#fffbe6" stroke="#f2c94c" stroke-width="3" stroke-linejoin="round"/>')
    if female:
        out.append(f'<path d="M520,208 l-8,-14 M532,204 l-2,-16 M546,204 l4,-15 M558,208 l9,-13" stroke="#1a0a10" stroke-width="4" stroke-linecap="round"/>')
        out.append(d.glow(f'<circle cx="520" cy="560" r="26" fill="#fff0f6"/>', 10, 0.8))
        out.append(f'<circle cx="520" cy="560" r="20" fill="{d.rad([(0, "#ffffff"), (1, "#f0c8d8")], 0.35, 0.35, 0.7)}"/>')
    # pectoral fin behind the head
    out.append(form(d, smooth([(600, 280), (660, 260), (660, 320)], t=0.5), fin_col, rim="#fff", off=(-4, 4), sw=2))
    # seaweed and bubbles
    for x, h, sgn in ((230, 520, 1), (300, 380, -1), (780, 420, 1)):
        out.append(form(d, limb([(x, 1080), (x + sgn * 40, 1080 - h * 0.35), (x - sgn * 30, 1080 - h * 0.7), (x + sgn * 20, 1080 - h)],
                                [40, 34, 24, 4]), "#2a8a6a", rim="#b8ffd8", off=(-6, 4)))
    r = random.Random(8 if female else 9)
    for _ in range(14):
        x, y, rr = r.uniform(260, 460), r.uniform(80, 700), r.uniform(6, 22)
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{rr:.0f}" fill="#dffcff" fill-opacity="0.12" stroke="#dffcff" stroke-width="2.5" opacity="0.8"/>')
    # the lucky side: a twinkle of chance
    out.append(sparks(d, 560, 560, 320, 420, 22, 18 if female else 19, "#fff6c8", 4))
    return out


# Both are golden, as their stories tell; the sea around them tells them apart (night-blue for
# him, rose moonlight for her).
def cavalo_marinho_macho(d):
    return [_glow_disc(d, 540, 520, 460, "#5ad8ff", 0.3)] + _seahorse(d, "#d9a423", "#ffe28a")


def cavalo_marinho_femea(d):
    return [_glow_disc(d, 540, 520, 460, "#ff8ab0", 0.28)] + _seahorse(d, "#e8b83a", "#ffd0a0", female=True)


def chupa_cabra(d):
    out = [_glow_disc(d, 480, 320, 360, "#ff3a4a", 0.18), shadow(d, 500, 1050, 300, 26)]
    skin = "#5a6a5e"
    dark = mix(skin, "#000", 0.35)
    # tail
    out.append(form(d, limb([(600, 760), (720, 860), (800, 980), (740, 1050)], [90, 60, 30, 6]), dark, rim="#c8a8ff", off=(-8, 8)))
    # spines down the back
    sp = []
    for i in range(9):
        t = i / 8
        x, y = 560 + t * 160, 260 + t * 560
        ln = 100 - abs(t - 0.35) * 80
        sp.append(f"M{x - 16:.0f},{y:.0f}L{x + ln * 0.9:.0f},{y - ln * 0.5:.0f}L{x + 10:.0f},{y + 34:.0f}Z")
    out.append(form(d, "".join(sp), "#3a2a4a", rim="#ff6a8a", off=(-4, 4), sw=2))
    # crouching legs
    for sx, col in ((-1, skin), (1, dark)):
        out.append(form(d, limb([(520 + sx * 60, 760), (520 + sx * 150, 880), (520 + sx * 90, 960), (520 + sx * 120, 1040)], [130, 80, 50, 40]), col,
                        rim="#c8a8ff", off=(-8, 8)))
        out.append(claws(520 + sx * 120, 1040, math.pi / 2 - sx * 1.0, 3, 36, 0.4))
    # lean body, hunched
    body = smooth([(430, 330), (560, 280), (680, 420), (690, 620), (620, 800), (460, 800), (400, 620), (390, 450)], t=0.6)
    out.append(form(d, body, skin, rim="#c8a8ff", off=(-12, 8)))
    out.append(f'<path d="M450,520 Q540,560 630,520 M455,600 Q540,640 625,600 M470,680 Q540,710 610,680" stroke="{dark}" stroke-width="6" fill="none"/>')
    # arms raised with long claws
    for sx in (-1, 1):
        out.append(form(d, limb([(540 + sx * 110, 400), (540 + sx * 210, 500), (540 + sx * 180, 360)], [70, 50, 40]), skin, rim="#c8a8ff", off=(-6, 6)))
        out.append(claws(540 + sx * 180, 350, -math.pi / 2 + sx * 0.3, 4, 60, 0.3))
    # head: long skull, huge red eyes, fangs
    head = smooth([(380, 260), (440, 170), (560, 160), (620, 230), (580, 330), (500, 380), (410, 340)], t=0.6)
    out.append(form(d, head, skin, rim="#c8a8ff", off=(-10, 8)))
    for ex, ang in ((455, 20), (560, -20)):
        out.append(d.glow(f'<path d="{ellipse(ex, 255, 40, 24)}" fill="#ff2a2a" transform="rotate({ang} {ex} 255)"/>', 14, 0.9))
        out.append(f'<path d="{ellipse(ex, 255, 36, 20)}" fill="#e81a2a" stroke="#1a0606" stroke-width="4" transform="rotate({ang} {ex} 255)"/>')
        out.append(f'<path d="{ellipse(ex - 8, 248, 10, 6)}" fill="#ffc8c8" transform="rotate({ang} {ex} 255)"/>')
    out.append(f'<path d="M445,318 Q500,350 560,318 Q500,372 445,318Z" fill="#2a0a10"/>')
    out.append(f'<path d="M462,326 l8,34 l8,-30 M532,326 l-8,34 l-8,-30" fill="#fff8e6" stroke="#3a2a1a" stroke-width="2"/>')
    return out


def _ruby(d, cx, cy, rx, ry):
    """A cut ruby with glow and facets: the salamander's gem head."""
    out = [d.glow(f'<path d="{ellipse(cx, cy, rx * 1.3, ry * 1.3)}" fill="#ff2a4a"/>', rx * 0.6, 0.9)]
    out.append(f'<path d="M{cx},{cy - ry}L{cx + rx},{cy - ry * 0.25}L{cx + rx * 0.6},{cy + ry}L{cx - rx * 0.6},{cy + ry}L{cx - rx},{cy - ry * 0.25}Z" '
               f'fill="{d.lin([(0, "#ff6a7a"), (0.5, "#d8102a"), (1, "#6a0414")], 0, 0, 0.4, 1)}" stroke="#ffd0d6" stroke-width="3"/>')
    out.append(f'<path d="M{cx},{cy - ry}L{cx + rx * 0.35},{cy - ry * 0.1}L{cx},{cy + ry}L{cx - rx * 0.35},{cy - ry * 0.1}Z" fill="#ff8a9a" opacity="0.55"/>')
    out.append(f'<path d="M{cx - rx},{cy - ry * 0.25}H{cx + rx}" stroke="#ffd0d6" stroke-width="2" opacity="0.7"/>')
    out.append(f'<circle cx="{cx - rx * 0.3}" cy="{cy - ry * 0.45}" r="{rx * 0.14}" fill="#fff" opacity="0.9"/>')
    return "".join(out)


def _lizard(d, cx, top, s, col, gem_head=True):
    """A salamander climbing upward; with gem_head its head is the ruby."""
    out = []
    k = s
    P = lambda x, y: (cx + x * k, top + y * k)
    spine = [P(0, 120), P(-30, 260), P(10, 420), P(40, 560), P(-20, 700), P(-110, 780), P(-160, 720)]
    body = limb(spine[:5], [150 * k, 180 * k, 170 * k, 120 * k, 60 * k])
    tail = limb(spine[3:], [110 * k, 60 * k, 30 * k, 6 * k])
    for (ax, ay), sx, sy in ((P(-20, 260), -1, -1), (P(20, 250), 1, -1), (P(20, 520), 1, 1), (P(50, 530), -1, 1)):
        leg = limb([(ax, ay), (ax + sx * 130 * k, ay + sy * 20 * k), (ax + sx * 160 * k, ay + sy * 110 * k * (-1 if sy < 0 else 1))], [60 * k, 44 * k, 30 * k])
        out.append(form(d, leg, col, rim="#ffe08a", off=(-6, 6)))
        fx, fy = ax + sx * 160 * k, ay + sy * 110 * k * (-1 if sy < 0 else 1)
        for t in range(4):
            a = -math.pi / 2 * (1 if sy < 0 else -1) + (t - 1.5) * 0.45
            out.append(f'<path d="M{fx},{fy} l{math.cos(a) * 40 * k:.0f},{math.sin(a) * 40 * k:.0f}" stroke="{col}" stroke-width="{12 * k:.0f}" stroke-linecap="round"/>'
                       f'<circle cx="{fx + math.cos(a) * 40 * k:.0f}" cy="{fy + math.sin(a) * 40 * k:.0f}" r="{8 * k:.0f}" fill="{mix(col, "#fff", 0.3)}"/>')
    out.append(form(d, tail, col, rim="#ffe08a", off=(-8, 6)))
    out.append(form(d, body, col, rim="#ffe08a", off=(-10, 8), light=0.35))
    # golden spots along the back
    for i in range(9):
        x, y = P(-10 + 20 * math.sin(i), 180 + i * 50)
        out.append(f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{(12 - i * 0.6) * k:.0f}" fill="#ffd24a" opacity="0.75"/>')
    if gem_head:
        head = smooth([P(0, -40), P(70, 30), P(80, 110), P(40, 160), P(-40, 160), P(-80, 110), P(-70, 30)], t=0.6)
        out.append(form(d, head, col, rim="#ffe08a", off=(-8, 6)))
        out.append(_ruby(d, *P(0, 50), 64 * k, 78 * k))
        for sx in (-1, 1):
            out.append(eye(d, *P(sx * 58, 112), 11 * k, "#ffd24a", 0.6, slit=True))
    else:
        out.append(form(d, ellipse(*P(0, 70), 80 * k, 100 * k), col, rim="#ffe08a", off=(-8, 6)))
    return out


def _princess(d, skin, dress, scales=False):
    """The Moorish princess standing, one hand lifted to the ruby on her brow. With scales, the
    lizard still shows in her arms and one cheek."""
    out = []
    scale = "#3aa85a"
    limb_col = scale if scales else skin
    dress_d = smooth([(440, 470), (560, 470), (620, 700), (700, 1040), (300, 1040), (380, 700)], t=0.5)
    out.append(form(d, dress_d, dress, rim="#ffe08a", off=(-10, 8)))
    out.append(f'<path d="M400,1040 Q500,980 600,1040 M420,560 Q500,600 580,560" stroke="#f2c94c" stroke-width="6" fill="none"/>')
    out.append(form(d, limb([(440, 480), (360, 600), (380, 720)], [48, 40, 32]), limb_col, rim="#ffe08a", off=(-6, 6)))
    out.append(form(d, limb([(560, 480), (640, 400), (610, 300)], [48, 40, 32]), limb_col, rim="#ffe08a", off=(-6, 6)))
    if not scales:
        for x, y in ((380, 700), (612, 300)):
            out.append(f'<circle cx="{x}" cy="{y}" r="12" fill="none" stroke="#f2c94c" stroke-width="5"/>')
    hair = smooth([(420, 260), (500, 200), (585, 260), (610, 420), (580, 520), (540, 440), (460, 440), (420, 520), (390, 420)], t=0.6)
    out.append(form(d, hair, "#1a1420", rim="#ff8a9a", off=(-8, 8)))
    out.append(form(d, limb([(500, 400), (500, 480)], [50, 56]), skin, off=(-6, 4)))
    out.append(form(d, ellipse(500, 340, 66, 80), skin, rim="#ffe0c0", off=(-8, 6)))
    if scales:
        for i in range(6):
            out.append(f'<path d="{diamond(540 + (i % 2) * 14, 330 + i * 12, 8, 6)}" fill="{scale}" opacity="0.85"/>')
    for ex in (476, 528):
        out.append(f'<path d="{ellipse(ex, 340, 15, 10)}" fill="#fff8d8"/>'
                   f'<path d="{ellipse(ex, 341, 4, 9)}" fill="#1a0a06"/>')
    out.append(f'<path d="M484,385 Q500,394 516,385" stroke="#9a2a3a" stroke-width="5" fill="none" stroke-linecap="round"/>')
    out.append(_ruby(d, 500, 280, 26, 30))
    return out


def teiniagua_transformada(d):
    # The princess shows herself whole: no lizard left in her, the ruby burning on her brow.
    out = [_glow_disc(d, 500, 330, 380, "#ff5a7a", 0.3), shadow(d, 500, 1050, 260, 24)]
    for x, y in ((270, 1030), (730, 1030), (690, 990)):
        out.append(f'<circle cx="{x}" cy="{y}" r="18" fill="#f2c94c" stroke="#7a5a12" stroke-width="3"/>')
    out += _princess(d, "#c8906a", "#7a1a3a")
    out.append(sparks(d, 500, 500, 320, 420, 26, 34, "#ffb0c0", 4))
    return out


def teiniagua_meia_transformacao(d):
    # The little lizard with the ruby on its head begins to take a girl's form: her shape rises
    # behind it like a glow, and long dark hair already streams from its head.
    out = [_glow_disc(d, 500, 300, 380, "#ff3a5a", 0.3)]
    rock = smooth([(180, 1060), (230, 700), (380, 520), (640, 500), (800, 700), (830, 1060)], t=0.5)
    out.append(form(d, rock, "#3a3440", rim="#ff9a8a", off=(0, 12), light=0.2))
    for x, y in ((300, 980), (700, 1000), (620, 930)):
        out.append(f'<circle cx="{x}" cy="{y}" r="18" fill="#f2c94c" stroke="#7a5a12" stroke-width="3"/>')
    girl = smooth([(500, 120), (560, 150), (580, 230), (560, 300), (640, 360), (680, 520), (700, 760), (300, 760),
                   (320, 520), (360, 360), (440, 300), (420, 230), (440, 150)], t=0.5)
    out.append(d.glow(f'<path d="{girl}" fill="#ffc0cc"/>', 24, 0.45))
    out.append(f'<path d="{girl}" fill="#ffe4ea" fill-opacity="0.22" stroke="#fff0f4" stroke-width="5" opacity="0.9"/>')
    hair = "".join(limb([(500 + sx * 36, 396), (500 + sx * 70, 450), (500 + sx * 92, 560), (500 + sx * 84, 680), (500 + sx * 110, 790)],
                        [44, 40, 34, 24, 4]) for sx in (-1, 1))
    out.append(form(d, hair, "#1a1420", rim="#ff8a9a", off=(-8, 8)))
    out += _lizard(d, 500, 400, 0.78, "#3aa85a")
    out.append(sparks(d, 500, 400, 340, 360, 26, 33, "#ffb0c0", 4))
    return out


def lobisomem_transformado_figure(d):
    out = [_glow_disc(d, 500, 260, 470, "#f4f0c8", 0.5)]
    moon = d.rad([(0, "#fffbe8"), (0.8, "#f1eac4"), (1, "#d8e0c8")])
    out.append(f'<circle cx="520" cy="250" r="230" fill="{moon}" opacity="0.95"/>')
    out.append(f'<circle cx="450" cy="200" r="36" fill="#c8c4a0" opacity="0.4"/><circle cx="600" cy="320" r="48" fill="#c8c4a0" opacity="0.35"/>')
    out.append(f'<g transform="translate(-50,10) scale(1.1)">' + "".join(lobisomem(d, "#4a4450", raised=True, eye_col="#ffe03a")) + '</g>')
    out.append(sparks(d, 500, 700, 420, 380, 24, 61, "#e8f0ff", 4))
    return out


FIGURES = [
    ("chupa_cabra", "chupa_cabra.png", chupa_cabra),
    ("vitoria_regia", "vitoria_regia.png", vitoria_regia),
    ("pai_do_mato", "pai_do_mato.png", pai_do_mato),
    ("cavalo_marinho_macho", "cavalo_marinho_macho.png", cavalo_marinho_macho),
    ("cavalo_marinho_femea", "cavalo_marinho_femea.png", cavalo_marinho_femea),
    ("teiniagua_meia_transformacao", "teiniagua_meia_transformacao.png", teiniagua_meia_transformacao),
    ("teiniagua_transformada", "teiniagua_transformada.png", teiniagua_transformada),
]

# Figures that only appear inside a complete card picture (not written alone).
COMPLETE_FIGURES = {
    "caipora_enfurecida": caipora_enfurecida_figure,
    "lobisomem_transformado": lobisomem_transformado_figure,
}
