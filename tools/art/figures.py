"""The character pictures of the cards, one function per figure.

Every figure is drawn on a 1000 x 1100 transparent canvas: the card face crops
it to its used rectangle and fits it into the art window, so each one fills
the canvas height and stays a little narrower than tall. Light comes warm
from firelight on the lower left and cool from the moon on the upper right.
"""
import math
import random

from lib import (Doc, ellipse, smooth, limb, fire, sparks, eye, mix, tone, form, shadow,
                 diamond, WARM, MOON)

FW, FH = 1000, 1100
SKIN_DARK = "#6b3f28"
SKIN = "#a86a45"
SKIN_LIGHT = "#c98e66"


def _glow_disc(d, cx, cy, r, col, op=0.5):
    g = d.rad([(0, col, op), (0.5, col, op * 0.4), (1, col, 0)])
    return f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{g}"/>'


def _hoof(x, y, w=40, h=30, lean=0):
    return f"M{x - w / 2 + lean},{y - h}H{x + w / 2 + lean}L{x + w / 2 + 6},{y}H{x - w / 2 - 6}Z"


def _smile(x0, y0, x1, y1, sag):
    return f"M{x0},{y0}Q{(x0 + x1) / 2},{(y0 + y1) / 2 + sag} {x1},{y1}"


# ---------------------------------------------------------------------------
def mula_sem_cabeca(d):
    out = [shadow(d, 610, 1050, 260, 32)]
    out.append(_glow_disc(d, 300, 230, 380, "#ff8a2a", 0.45))
    dark = "#3a2419"
    far = "#24160f"
    # far legs first
    out.append(form(d, limb([(600, 620), (545, 770), (600, 895), (560, 1035)], [120, 70, 40, 34]), far, off=(12, 6)))
    out.append(f'<path d="{_hoof(560, 1050, 46, 26)}" fill="#8a8f99"/>')
    out.append(form(d, limb([(330, 560), (230, 600), (190, 520), (150, 570)], [80, 52, 38, 32]), far, off=(10, 10)))
    out.append(f'<path d="{_hoof(0, 0, 40, 26)}" fill="#8a8f99" transform="translate(146,600) rotate(-30)"/>')
    # tail
    out.append(form(d, limb([(735, 520), (810, 560), (850, 680), (820, 830)], [46, 60, 44, 6]), "#1c120c", off=(10, 4)))
    # body with neck
    body = smooth([(250, 300), (345, 262), (395, 350), (470, 405), (600, 428), (700, 462), (748, 545),
                   (728, 640), (660, 690), (540, 660), (400, 632), (322, 580), (262, 482), (236, 380)], t=0.6)
    out.append(form(d, body, dark, off=(16, 12), soft=8, light=0.25))
    # mane stub along the neck crest
    out.append(form(d, limb([(340, 280), (380, 340), (430, 392)], [40, 34, 10]), "#1a0f0a", off=(8, 6)))
    # near legs
    out.append(form(d, limb([(690, 600), (640, 770), (705, 890), (655, 1035)], [130, 78, 42, 36]), dark, off=(14, 8)))
    out.append(f'<path d="{_hoof(655, 1052, 50, 28)}" fill="#b8bec8" stroke="#2a2e36" stroke-width="3"/>')
    out.append(form(d, limb([(360, 600), (270, 690), (300, 600), (245, 640)], [90, 58, 40, 34]), dark, off=(10, 10)))
    out.append(f'<path d="{_hoof(0, 0, 44, 28)}" fill="#b8bec8" stroke="#2a2e36" stroke-width="3" transform="translate(238,672) rotate(-20)"/>')
    # bridle straps on the neck hint at the lost head
    out.append(f'<path d="M265,420 Q320,440 372,395" stroke="#8a5a2a" stroke-width="12" fill="none"/>')
    out.append(f'<circle cx="318" cy="430" r="9" fill="#e9c46a"/>')
    # the flaming neck
    out.append(f'<path d="{ellipse(296, 288, 56, 20)}" fill="#ffcf6a" transform="rotate(-22 296 288)"/>')
    out.append(fire(d, 290, 300, 210, 300, lean=-0.12, seed=5, tongues=8))
    out.append(fire(d, 300, 300, 120, 180, lean=0.05, seed=9, tongues=5, glow=False))
    out.append(sparks(d, 300, 150, 160, 120, 26, 4, "#ffd27a", 5))
    out.append(sparks(d, 620, 1030, 140, 30, 14, 8, "#ffe6a0", 4))
    return out


def saci_perere(d):
    out = []
    # whirlwind
    wind = []
    for i in range(7):
        y = 1040 - i * 55
        rx = 120 + i * 38
        wind.append(f'<path d="{ellipse(500 + (i % 2) * 14, y, rx, 26 + i * 3)}" fill="none" stroke="#cfeee6" '
                    f'stroke-width="{10 - i}" opacity="{0.55 - i * 0.05:.2f}" stroke-dasharray="{rx * 1.5} {rx * 0.6}"/>')
    out.append(d.glow("".join(wind), 6, 0.8))
    out.append("".join(wind))
    leaves = random.Random(2)
    for i in range(9):
        a = leaves.random() * 6.28
        x, y = 500 + math.cos(a) * (140 + i * 18), 960 - i * 38
        out.append(f'<path d="{ellipse(x, y, 16, 8)}" fill="#5aa04a" transform="rotate({a * 57} {x} {y})"/>')
    # the one leg
    out.append(form(d, limb([(505, 690), (520, 800), (505, 910)], [74, 58, 46]), SKIN_DARK, off=(10, 4)))
    out.append(form(d, smooth([(470, 900), (545, 905), (570, 935), (465, 940)]), SKIN_DARK, off=(6, 4)))
    # shorts
    out.append(form(d, smooth([(420, 610), (590, 610), (600, 700), (545, 730), (470, 730), (410, 700)]), "#c8262a", off=(10, 6)))
    # torso
    torso = smooth([(430, 440), (500, 418), (575, 440), (595, 560), (585, 630), (420, 630), (410, 560)])
    out.append(form(d, torso, SKIN_DARK, off=(12, 6)))
    # arms: left on hip, right holding the pipe
    out.append(form(d, limb([(430, 460), (360, 540), (420, 600)], [48, 40, 34]), SKIN_DARK, off=(8, 4)))
    out.append(form(d, limb([(575, 460), (650, 430), (610, 370)], [48, 40, 34]), SKIN_DARK, off=(8, 4)))
    # head
    head = ellipse(500, 335, 92, 100)
    out.append(form(d, head, SKIN_DARK, off=(14, 6), light=0.28))
    out.append(f'<path d="{ellipse(410, 345, 18, 26)}" fill="{SKIN_DARK}" stroke="#05080c" stroke-width="3"/>')
    out.append(f'<path d="{ellipse(590, 345, 18, 26)}" fill="{SKIN_DARK}" stroke="#05080c" stroke-width="3"/>')
    # eyes and grin
    for ex in (462, 542):
        out.append(f'<path d="{ellipse(ex, 328, 22, 17)}" fill="#fff8ea"/><circle cx="{ex + 6}" cy="330" r="10" fill="#1a0d08"/>'
                   f'<circle cx="{ex + 9}" cy="326" r="3.5" fill="#fff"/>')
    out.append(f'<path d="M440,300 Q462,286 484,298 M520,298 Q542,284 566,298" stroke="#1a0d08" stroke-width="7" fill="none" stroke-linecap="round"/>')
    out.append(f'<path d="M450,378 Q500,420 560,372 Q500,398 450,378Z" fill="#fff8ea" stroke="#3a1408" stroke-width="4"/>')
    # the pipe in the grin, smoke curling up
    out.append(f'<path d="M548,384 L640,360" stroke="#6b4423" stroke-width="10" stroke-linecap="round"/>')
    out.append(form(d, smooth([(622, 335), (668, 335), (662, 372), (628, 372)]), "#7a4a22", off=(6, 2), sw=2))
    out.append(d.glow(f'<circle cx="645" cy="336" r="14" fill="#ff8a2a"/>', 8, 0.9))
    smoke = f'<path d="M645,320 C610,280 690,250 650,210 C615,175 690,140 660,95" stroke="#d9e6e2" stroke-width="16" fill="none" stroke-linecap="round"/>'
    out.append(d.glow(smoke, 8, 0.5))
    # the red cap, its tip flopping to the side
    cap = smooth([(405, 300), (430, 230), (520, 180), (640, 150), (720, 210), (660, 215), (595, 250), (595, 300), (500, 285)], t=0.6)
    out.append(form(d, cap, "#d4232b", off=(12, 10), light=0.35))
    out.append(d.glow(f'<circle cx="712" cy="210" r="20" fill="#ffd27a"/>', 10, 0.6))
    return out


def iara(d):
    out = [_glow_disc(d, 540, 330, 380, "#9ff5ea", 0.35)]
    # rock
    rock = smooth([(230, 1070), (260, 900), (380, 820), (620, 800), (770, 880), (820, 1070)], t=0.5)
    out.append(form(d, rock, "#3a4c57", rim=MOON, off=(-14, 10), light=0.2))
    # water ripples at the base
    rip = "".join(f'<path d="{ellipse(520, 1070 + i * 8, 330 + i * 60, 16 + i * 4)}" fill="none" stroke="#9ff5ea" stroke-width="4" opacity="{0.5 - i * 0.12}"/>' for i in range(3))
    out.append(rip)
    # tail sweeping over the rock to a fin at the left
    tail = limb([(470, 650), (520, 780), (470, 880), (340, 930), (240, 900)], [210, 190, 140, 80, 40])
    out.append(form(d, tail, "#1f8f7a", rim=MOON, off=(-12, 10), light=0.35))
    scales = "".join(f'<path d="M{x},{y} q14,16 28,0" stroke="#9ff5c8" stroke-width="3" fill="none" opacity="0.5"/>'
                     for x, y in [(440 + (i % 4) * 34 + (i // 4 % 2) * 17, 720 + (i // 4) * 34) for i in range(20)])
    out.append(scales)
    fin = smooth([(250, 900), (150, 820), (120, 870), (170, 920), (120, 990), (180, 980), (260, 920)], t=0.5)
    out.append(form(d, fin, "#2fbfa0", rim=MOON, off=(-8, 6)))
    # hair behind
    hair = smooth([(400, 240), (470, 175), (560, 180), (610, 250), (640, 420), (700, 600), (690, 760), (610, 700),
                   (560, 560), (430, 520), (360, 600), (330, 480), (380, 330)], t=0.6)
    out.append(form(d, hair, "#121a26", rim="#5fd6c6", off=(-10, 8), light=0.2))
    # torso and arms
    torso = smooth([(420, 400), (500, 380), (570, 400), (590, 520), (560, 640), (450, 650), (410, 540)])
    out.append(form(d, torso, SKIN_LIGHT, rim=MOON, off=(-10, 6)))
    out.append(form(d, limb([(565, 430), (640, 560), (600, 700)], [50, 40, 34]), SKIN_LIGHT, rim=MOON, off=(-8, 4)))
    out.append(form(d, limb([(430, 430), (380, 560), (440, 640)], [50, 40, 34]), SKIN, rim=MOON, off=(-8, 4)))
    # shell top
    for sx in (460, 535):
        out.append(form(d, smooth([(sx - 36, 470), (sx, 440), (sx + 36, 470), (sx, 510)]), "#e8b4a0", rim="#fff", off=(-4, 4), sw=2))
    # head
    out.append(form(d, ellipse(500, 290, 72, 88), SKIN_LIGHT, rim=MOON, off=(-10, 6)))
    out.append(form(d, smooth([(425, 290), (440, 200), (520, 180), (585, 230), (580, 280), (520, 235), (460, 260)]), "#121a26",
                    rim="#5fd6c6", off=(-6, 6)))
    for ex in (472, 530):
        out.append(f'<path d="{ellipse(ex, 300, 16, 10)}" fill="#fffbe8"/><circle cx="{ex}" cy="301" r="7" fill="#127a6a"/>')
    out.append(f'<path d="M480,350 Q500,362 522,350" stroke="#8a2a3a" stroke-width="6" fill="none" stroke-linecap="round"/>')
    # water-lily in her hair and droplets of moonlight
    out.append(f'<path d="{ellipse(590, 240, 26, 18)}" fill="#f7d9e6" stroke="#b05a7a" stroke-width="3"/>')
    out.append(sparks(d, 520, 560, 330, 420, 22, 6, "#bff8ee", 3.5))
    return out


def boitata(d):
    out = [_glow_disc(d, 500, 550, 520, "#ff7a2a", 0.4), _glow_disc(d, 500, 300, 260, "#5ab8ff", 0.25)]
    spine = [(520, 1060), (340, 1010), (240, 900), (300, 780), (520, 740), (720, 690), (770, 570),
             (650, 470), (450, 450), (360, 370), (400, 280), (480, 240)]
    widths = [20, 50, 80, 100, 110, 118, 124, 128, 130, 132, 130, 124]
    body = limb(spine, widths)
    out.append(d.glow(f'<path d="{body}" fill="#ff5a1a"/>', 22, 0.8))
    skin = d.lin([(0, "#fff2a0"), (0.3, "#ffae34"), (0.7, "#e8461a"), (1, "#8a1a10")], 0, 0, 1, 1)
    out.append(d.body_shape(body, skin, rim="#fff7c2", off=(10, 10), soft=10, stroke="#5a0e06", sw=3))
    # fiery dorsal crest along the body
    r = random.Random(3)
    for i in range(1, len(spine) - 1):
        (x0, y0), (x1, y1) = spine[i - 1], spine[i + 1]
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy)
        nx, ny = dy / ln, -dx / ln
        x, y = spine[i]
        w = widths[i] / 2
        ang = math.degrees(math.atan2(ny, nx)) + 90
        out.append(f'<g transform="translate({x + nx * w * 0.8:.1f},{y + ny * w * 0.8:.1f}) rotate({ang:.1f})">'
                   + fire(d, 0, 10, w * 0.9, w * (1.2 + r.random() * 0.6), 0, 20 + i, tongues=4, glow=False) + '</g>')
    # belly scutes
    sc = []
    for i in range(2, len(spine) - 1):
        x, y = spine[i]
        sc.append(f'<path d="{ellipse(x, y, widths[i] * 0.18, widths[i] * 0.1)}" fill="#fff4b8" opacity="0.45"/>')
    out.append("".join(sc))
    # head
    head = smooth([(400, 300), (430, 210), (520, 160), (640, 170), (700, 220), (690, 280), (600, 320), (480, 340)], t=0.6)
    out.append(d.body_shape(head, skin, rim="#fff7c2", off=(8, 10), soft=8, stroke="#5a0e06", sw=4))
    out.append(f'<path d="M600,300 Q650,300 690,280 L700,300 Q640,330 590,318Z" fill="#3a0806"/>')
    out.append(f'<path d="M690,292 L760,300 L800,280 M760,300 L800,318" stroke="#ff3a2a" stroke-width="7" fill="none" stroke-linecap="round"/>')
    out.append(eye(d, 560, 225, 26, "#bff4ff", 1.0, pupil=True, slit=True))
    out.append(eye(d, 640, 215, 18, "#bff4ff", 0.9, pupil=True, slit=True))
    # blue heart-fire on the head crest
    out.append(f'<g>{fire(d, 520, 180, 150, 200, -0.2, 77, hot="#e8fbff", mid="#5ac8ff", cool="#1a4ad8", tongues=6)}</g>')
    out.append(sparks(d, 500, 520, 380, 460, 40, 11, "#ffd27a", 5))
    return out


def boto_cor_de_rosa(d):
    out = [_glow_disc(d, 480, 400, 400, "#ffb3c9", 0.28)]
    # water at the base
    water = smooth([(120, 1000), (300, 960), (500, 990), (700, 955), (880, 995), (880, 1090), (120, 1090)], t=0.5)
    out.append(f'<path d="{water}" fill="{d.lin([(0, "#2f7f86"), (1, "#06202a")])}" stroke="#9ff5ea" stroke-width="4"/>')
    # splash
    for i, (x, h) in enumerate([(420, 140), (480, 200), (560, 170), (630, 110), (360, 90)]):
        out.append(f'<path d="M{x - 18},990 Q{x},{990 - h} {x + 18},990Z" fill="#cff8f4" opacity="0.7"/>')
    out.append(sparks(d, 520, 880, 220, 90, 30, 5, "#e6fffc", 5))
    # body leaping up and to the left
    spine = [(600, 1000), (640, 850), (610, 680), (540, 520), (470, 400)]
    body = limb(spine, [40, 150, 210, 200, 170])
    pink = "#e98aa4"
    out.append(form(d, body, pink, rim="#ffe6ee", off=(14, 8), light=0.35, dark=0.45))
    # tail flukes
    out.append(form(d, smooth([(600, 990), (520, 1040), (560, 1060), (610, 1020), (650, 1070), (690, 1045)]), pink, off=(8, 6)))
    # flippers
    out.append(form(d, limb([(560, 640), (460, 690), (410, 740)], [60, 40, 8]), mix(pink, "#8a3a55", 0.3), off=(8, 6)))
    out.append(form(d, limb([(650, 640), (720, 720), (740, 780)], [50, 34, 6]), mix(pink, "#8a3a55", 0.5), off=(8, 6)))
    # head: rounded melon and a long thin beak
    head = smooth([(370, 420), (380, 330), (450, 280), (540, 300), (570, 380), (540, 460), (440, 470)], t=0.6)
    out.append(form(d, head, pink, rim="#ffe6ee", off=(12, 8), light=0.4))
    beak = limb([(400, 360), (320, 300), (250, 250)], [70, 40, 20])
    out.append(form(d, beak, mix(pink, "#ffffff", 0.1), rim="#ffe6ee", off=(8, 8)))
    out.append(f'<path d="M395,385 Q320,320 255,258" stroke="#7a2a40" stroke-width="4" fill="none"/>')
    out.append(f'<circle cx="455" cy="365" r="13" fill="#1a0a10"/><circle cx="451" cy="361" r="4" fill="#fff"/>')
    # the white hat of the man it becomes
    hat_y = 290
    out.append(form(d, ellipse(470, hat_y, 140, 34), "#f4efe2", rim="#ffffff", off=(6, 8), light=0.2, dark=0.35))
    crown = smooth([(395, hat_y), (410, hat_y - 90), (470, hat_y - 110), (530, hat_y - 90), (545, hat_y)], closed=True, t=0.4)
    out.append(form(d, crown, "#f4efe2", rim="#ffffff", off=(8, 6), light=0.2, dark=0.35))
    out.append(f'<path d="M400,{hat_y - 22} Q470,{hat_y - 6} 542,{hat_y - 22} L540,{hat_y - 44} Q470,{hat_y - 30} 404,{hat_y - 44}Z" fill="#2a2a2a"/>')
    return out


def _peccary(d, x, y, s=1.0, angry=False, white_lipped=False):
    """A peccary seen from the side, facing left, feet at y: collared, or white-lipped (the
    queixada, white about the jaw)."""
    out = []
    fur = "#3a3230" if not angry else "#3a2420"
    k = s
    P = lambda px, py: (x + px * k, y + py * k)
    for lx in (-120, 130):
        out.append(form(d, limb([P(lx + 30, -170), P(lx + 10, -80), P(lx, 0)], [60 * k, 40 * k, 30 * k]), mix(fur, "#000", 0.4), off=(6, 4)))
    body = smooth([P(-250, -200), P(-180, -300), P(0, -330), P(170, -310), P(260, -230), P(250, -140), P(120, -110),
                   P(-120, -110), P(-230, -140)], t=0.6)
    out.append(form(d, body, fur, off=(12, 8), light=0.25))
    # bristles along the back
    br = "".join(f'<path d="M{P(i, -300 - 20 * math.sin((i + 200) / 70))[0]:.0f},{P(i, -300)[1] + 12:.0f} l{-12 * k:.0f},{-40 * k:.0f} l{20 * k:.0f},{30 * k:.0f}" fill="{mix(fur, "#000", 0.3)}"/>'
                 for i in range(-170, 220, 28))
    out.append(br)
    # white collar band
    if not white_lipped:
        out.append(f'<path d="M{P(-170, -300)[0]},{P(-170, -300)[1]} Q{P(-140, -200)[0]},{P(-140, -200)[1]} {P(-180, -120)[0]},{P(-180, -120)[1]}" '
                   f'stroke="#d8d2c4" stroke-width="{22 * k}" fill="none" stroke-linecap="round"/>')
    head = smooth([P(-200, -280), P(-290, -260), P(-360, -200), P(-370, -160), P(-300, -140), P(-220, -150)], t=0.6)
    out.append(form(d, head, fur, off=(10, 6)))
    if white_lipped:
        jaw = smooth([P(-215, -160), P(-300, -150), P(-360, -158), P(-340, -138), P(-260, -128), P(-205, -140)], t=0.6)
        out.append(form(d, jaw, "#ece6d8", rim="#ffffff", off=(4, 3)))
    out.append(f'<path d="{ellipse(*P(-368, -178), 16 * k, 24 * k)}" fill="#c88a7a" stroke="#1a0a08" stroke-width="3"/>')
    out.append(f'<path d="M{P(-320, -150)[0]},{P(-320, -150)[1]} l{-6 * k},{-38 * k} l{14 * k},{30 * k}Z" fill="#f4efe2"/>')
    out.append(f'<path d="M{P(-230, -290)[0]},{P(-230, -290)[1]} l{-10 * k},{-50 * k} l{40 * k},{36 * k}Z" fill="{fur}" stroke="#05080c" stroke-width="3"/>')
    out.append(eye(d, *P(-285, -225), 9 * k, "#ff5a3a" if angry else "#ffcf6a", 0.8))
    for lx in (-150, 100):
        out.append(form(d, limb([P(lx + 30, -170), P(lx + 10, -80), P(lx - 5, 0)], [66 * k, 44 * k, 32 * k]), fur, off=(6, 4)))
        out.append(f'<path d="{ellipse(*P(lx - 5, -6), 20 * k, 10 * k)}" fill="#1a1412"/>')
    return out


def _caipora_body(d, cx, top, s=1.0, mood="calm", seated=False, hand_at=None):
    """The forest guardian: small, dark-skinned, wild red hair, leaf skirt, a staff."""
    out = []
    k = s
    P = lambda px, py: (cx + px * k, top + py * k)
    skin = "#7a4a30" if mood != "rage" else "#6a3424"
    hair = {"calm": "#e0682a", "rage": "#ff5a1a", "gentle": "#d87a3a"}[mood]
    # staff
    out.append(form(d, limb([P(170, -40), P(160, 300), P(150, 640)], [22 * k, 20 * k, 18 * k]), "#6a4322", off=(4, 2), sw=2))
    if mood == "rage":
        out.append(fire(d, *P(170, -20), 70 * k, 140 * k, 0, 61, tongues=4))
    else:
        out.append(f'<path d="{diamond(*P(170, -50), 18 * k, 30 * k)}" fill="#62e0a0" stroke="#0a3a22" stroke-width="3"/>')
        out.append(d.glow(f'<circle cx="{P(170, -50)[0]}" cy="{P(170, -50)[1]}" r="{24 * k}" fill="#9cffb8"/>', 12, 0.7))
    # legs
    if seated:
        out.append(form(d, limb([P(-30, 370), P(-100, 430), P(-110, 540)], [62 * k, 50 * k, 40 * k]), skin, off=(8, 4)))
        out.append(form(d, limb([P(40, 370), P(110, 440), P(100, 540)], [62 * k, 50 * k, 40 * k]), mix(skin, "#000", 0.25), off=(8, 4)))
    else:
        out.append(form(d, limb([P(-30, 370), P(-45, 520), P(-50, 650)], [62 * k, 50 * k, 42 * k]), skin, off=(8, 4)))
        out.append(form(d, limb([P(40, 370), P(55, 520), P(60, 650)], [62 * k, 50 * k, 42 * k]), skin, off=(8, 4)))
        for fx in (-60, 70):
            out.append(form(d, ellipse(*P(fx, 660), 42 * k, 18 * k), skin, off=(4, 3)))
    # torso
    torso = smooth([P(-80, 140), P(0, 120), P(80, 140), P(95, 270), P(75, 380), P(-75, 380), P(-95, 270)])
    out.append(form(d, torso, skin, off=(12, 6)))
    # body paint
    out.append(f'<path d="M{P(-60, 190)[0]},{P(-60, 190)[1]} Q{P(0, 230)[0]},{P(0, 230)[1]} {P(60, 190)[0]},{P(60, 190)[1]}" stroke="#f4efe2" stroke-width="{6 * k}" fill="none"/>')
    # leaf skirt
    lv = []
    for i in range(9):
        a = -0.9 + i * 0.22
        x0, y0 = P(-90 + i * 22, 350)
        lv.append(f'<path d="M{x0},{y0} q{-10 * k},{60 * k} {10 * k},{110 * k} q{20 * k},{-50 * k} {10 * k},{-110 * k}Z" '
                  f'fill="{["#2f8a3a", "#3ea848", "#24702e"][i % 3]}" stroke="#0a2a10" stroke-width="2"/>')
    out.append("".join(lv))
    # arms: one holds the staff
    out.append(form(d, limb([P(75, 160), P(140, 240), P(160, 300)], [46 * k, 38 * k, 32 * k]), skin, off=(6, 4)))
    out.append(form(d, ellipse(*P(162, 300), 26 * k, 22 * k), skin, off=(4, 3)))
    if mood == "rage":
        out.append(form(d, limb([P(-75, 160), P(-150, 100), P(-170, 20)], [46 * k, 38 * k, 32 * k]), skin, off=(6, 4)))
        out.append(form(d, ellipse(*P(-172, 10), 26 * k, 26 * k), skin, off=(4, 3)))
    elif hand_at:
        # the free hand reaches down and rests on something beside her
        hx, hy = hand_at
        ex, ey = P(-150, 270)
        out.append(form(d, limb([P(-75, 160), (ex, ey), (hx + 10 * k, hy - 20 * k)], [46 * k, 38 * k, 32 * k]), skin, off=(6, 4)))
        out.append(form(d, ellipse(hx, hy, 30 * k, 20 * k), skin, off=(4, 3)))
    else:
        out.append(form(d, limb([P(-75, 160), P(-130, 250), P(-100, 330)], [46 * k, 38 * k, 32 * k]), skin, off=(6, 4)))
    # hair: a wild crown of flame-like locks
    r = random.Random(12)
    locks = []
    n = 11
    for i in range(n):
        a = math.pi * (1.05 + 0.9 * i / (n - 1))
        L = (130 + r.random() * 50) * k * (1.3 if mood == "rage" else 1.0)
        bx, by = P(math.cos(a) * 60, 10 + math.sin(a) * 50)
        tx, ty = bx + math.cos(a) * L, by + math.sin(a) * L * 0.9 - 30 * k
        locks.append(limb([(bx, by), ((bx + tx) / 2 + 10 * k, (by + ty) / 2), (tx, ty)], [60 * k, 44 * k, 4]))
    hair_d = "".join(locks) + ellipse(*P(0, 20), 95 * k, 80 * k)
    out.append(d.body_shape(hair_d, tone(d, hair, 0.35, 0.4), rim="#ffe08a", off=(8, 10), soft=6, stroke="#3a1006", sw=3))
    if mood == "rage":
        # the hair bursts into flame
        out.append(f'<g opacity="0.9">{fire(d, *P(0, -10), 320 * k, 260 * k, 0.05, 404, tongues=10, glow=False)}</g>')
    # face
    out.append(form(d, ellipse(*P(0, 55), 70 * k, 78 * k), skin, off=(10, 5)))
    if mood == "gentle":
        for ex in (-28, 28):
            x, y = P(ex, 50)
            out.append(f'<path d="M{x - 14 * k},{y} Q{x},{y + 10 * k} {x + 14 * k},{y}" stroke="#1a0a06" stroke-width="{5 * k}" fill="none" stroke-linecap="round"/>')
        x, y = P(0, 95)
        out.append(f'<path d="M{x - 20 * k},{y} Q{x},{y + 14 * k} {x + 20 * k},{y}" stroke="#3a1408" stroke-width="{5 * k}" fill="none" stroke-linecap="round"/>')
    else:
        col = "#ff3a1a" if mood == "rage" else "#ffd24a"
        for ex in (-28, 28):
            out.append(eye(d, *P(ex, 45), 12 * k, col, 0.9 if mood == "rage" else 0.5))
        x, y = P(0, 40)
        brow = 16 if mood == "rage" else 4
        out.append(f'<path d="M{x - 50 * k},{y - 22 * k} L{x - 10 * k},{y - (22 - brow) * k} M{x + 50 * k},{y - 22 * k} L{x + 10 * k},{y - (22 - brow) * k}" stroke="#1a0a06" stroke-width="{7 * k}" stroke-linecap="round"/>')
        x, y = P(0, 98)
        if mood == "rage":
            out.append(f'<path d="M{x - 26 * k},{y - 4 * k} Q{x},{y - 16 * k} {x + 26 * k},{y - 4 * k} Q{x},{y + 20 * k} {x - 26 * k},{y - 4 * k}Z" fill="#3a0806" stroke="#1a0a06" stroke-width="3"/>'
                       f'<path d="M{x - 18 * k},{y - 6 * k} l6,10 l6,-10 M{x + 6 * k},{y - 8 * k} l6,10 l6,-10" fill="#fff"/>')
        else:
            out.append(f'<path d="M{x - 20 * k},{y} Q{x},{y + 8 * k} {x + 20 * k},{y}" stroke="#3a1408" stroke-width="{5 * k}" fill="none" stroke-linecap="round"/>')
    return out


def caipora(d):
    out = [_glow_disc(d, 500, 420, 420, "#7affc0", 0.22), shadow(d, 500, 1050, 330, 30)]
    out += _peccary(d, 520, 1045, 1.15)
    out += _caipora_body(d, 520, 270, 1.0, "calm", seated=True)
    out.append(sparks(d, 500, 500, 360, 420, 18, 21, "#c8ffb0", 3.5))
    return out


def caipora_passiva(d):
    out = [_glow_disc(d, 500, 450, 430, "#7affc0", 0.28), shadow(d, 500, 1040, 220, 26)]
    # a ring of ferns at her feet
    for i in range(12):
        a = math.pi * (0.95 + 1.1 * i / 11)
        x, y = 500 + math.cos(a) * 260, 1010 + math.sin(a) * 40
        out.append(f'<path d="M{x},{y + 30} q{-30 + i * 5},{-120} {math.cos(a) * 60},{-190} q{10},{80} {-math.cos(a) * 40 + 10},{190}Z" fill="{["#1f6a30", "#2a8a3a"][i % 2]}" stroke="#0a2a10" stroke-width="2"/>')
    # her white-lipped peccary at her side, her hand on its back
    out += _peccary(d, 420, 1040, 0.78, white_lipped=True)
    out += _caipora_body(d, 560, 230, 1.12, "gentle", seated=False, hand_at=(360, 790))
    out.append(sparks(d, 480, 560, 380, 420, 28, 22, "#d8ffb0", 3.5))
    return out


def caipora_enfurecida_figure(d):
    out = [_glow_disc(d, 500, 420, 500, "#ff5a1a", 0.35), shadow(d, 500, 1050, 360, 30)]
    out.append(sparks(d, 500, 450, 420, 420, 40, 31, "#ffb05a", 5))
    # alone: her peccary did not come back with her
    out += _caipora_body(d, 500, 200, 1.2, "rage", seated=False)
    # scorched leaves swirling around her feet
    out.append(d.glow(f'<path d="{ellipse(500, 1030, 260, 40)}" fill="#c45a2a"/>', 22, 0.45))
    return out


def shag(cx, cy, rx, ry, n=28, depth=0.18, seed=0, rot=0.0):
    """A fur-edged blob: an ellipse whose rim breaks into pointed tufts."""
    r = random.Random(seed)
    pts = []
    for i in range(n * 2):
        a = rot + math.pi * 2 * i / (n * 2)
        k = 1 + (depth * (0.6 + 0.4 * r.random()) if i % 2 == 0 else -depth * 0.2)
        pts.append((cx + math.cos(a) * rx * k, cy + math.sin(a) * ry * k))
    return "M" + "L".join(f"{x:.1f},{y:.1f}" for x, y in pts) + "Z"


def claws(x, y, ang, n=3, ln=34, spread=0.35, col="#f4efe2"):
    out = []
    for i in range(n):
        a = ang + (i - (n - 1) / 2) * spread
        ex, ey = x + math.cos(a) * ln, y + math.sin(a) * ln
        px, py = -math.sin(a) * 6, math.cos(a) * 6
        out.append(f'<path d="M{x + px:.1f},{y + py:.1f} Q{(x + ex) / 2 + px * 2:.1f},{(y + ey) / 2 + py * 2:.1f} {ex:.1f},{ey:.1f} '
                   f'L{x - px:.1f},{y - py:.1f}Z" fill="{col}" stroke="#1a1008" stroke-width="2"/>')
    return "".join(out)


def teeth(x0, y0, x1, y1, n, h, down=True, col="#fff8e6"):
    out = []
    for i in range(n):
        ax = x0 + (x1 - x0) * i / n
        ay = y0 + (y1 - y0) * i / n
        bx = x0 + (x1 - x0) * (i + 1) / n
        by = y0 + (y1 - y0) * (i + 1) / n
        s = h if down else -h
        out.append(f"M{ax:.1f},{ay:.1f}L{(ax + bx) / 2:.1f},{(ay + by) / 2 + s:.1f}L{bx:.1f},{by:.1f}Z")
    return f'<path d="{"".join(out)}" fill="{col}" stroke="#3a2a1a" stroke-width="1.5"/>'


def cuca(d):
    out = [_glow_disc(d, 330, 880, 300, "#8aff5a", 0.4), shadow(d, 500, 1050, 300, 28)]
    robe_c = "#4a2a6a"
    # robe, hunched
    robe = smooth([(430, 400), (560, 380), (640, 470), (700, 700), (760, 1040), (300, 1050), (360, 720), (390, 520)], t=0.5)
    out.append(form(d, robe, robe_c, off=(14, 8), light=0.3))
    out.append(f'<path d="M420,1040 Q470,900 450,700 M600,1040 Q610,860 590,660" stroke="#2a1440" stroke-width="8" fill="none" opacity="0.7"/>')
    # stars stitched on the robe
    for x, y in [(560, 820), (470, 930), (640, 960), (520, 620)]:
        out.append(f'<path d="{diamond(x, y, 10, 16)}" fill="#f2c94c"/>')
    # cauldron
    pot = smooth([(190, 880), (470, 880), (450, 1010), (380, 1050), (280, 1050), (210, 1010)], t=0.5)
    out.append(form(d, pot, "#2a2e34", off=(10, 8), light=0.3))
    out.append(form(d, ellipse(330, 880, 150, 32), "#6aff3a", rim="#e8ffc0", off=(0, 8), light=0.5, dark=0.2))
    out.append(sparks(d, 330, 800, 110, 70, 16, 14, "#c8ff8a", 8))
    steam = f'<path d="M300,860 C260,780 340,740 300,660 M380,860 C420,790 350,750 390,680" stroke="#b8ff9a" stroke-width="18" fill="none" stroke-linecap="round"/>'
    out.append(d.glow(steam, 10, 0.45))
    # arm stirring with a long spoon
    out.append(f'<path d="M470,620 L300,900" stroke="#7a5a32" stroke-width="14" stroke-linecap="round"/>')
    out.append(form(d, limb([(430, 460), (360, 560), (440, 640)], [70, 56, 48]), robe_c, off=(8, 6)))
    out.append(form(d, ellipse(450, 640, 34, 28), "#4f8a3a", off=(6, 4)))
    out.append(claws(470, 630, 0.9, 3, 28, 0.5))
    # yellow straggly hair falling from the back of the head
    hair = smooth([(560, 230), (660, 250), (720, 360), (740, 520), (680, 560), (640, 440), (590, 380)], t=0.6)
    out.append(form(d, hair, "#e8c23a", rim="#fff4b0", off=(-8, 8), light=0.3, dark=0.35))
    # alligator head: skull, long upper jaw, open lower jaw
    green = "#4f8a3a"
    lower = limb([(560, 400), (440, 412), (320, 405)], [70, 48, 34])
    out.append(form(d, lower, mix(green, "#000", 0.2), off=(8, 6)))
    out.append(teeth(330, 388, 540, 385, 9, -18))
    upper = limb([(590, 330), (450, 345), (290, 360)], [150, 92, 62])
    out.append(form(d, upper, green, off=(10, 10), light=0.35))
    out.append(teeth(300, 388, 540, 400, 10, 20))
    # scutes on the snout
    for i in range(5):
        x = 560 - i * 55
        out.append(f'<path d="{ellipse(x, 300 + i * 6, 14, 8)}" fill="{mix(green, "#fff", 0.25)}" opacity="0.6"/>')
    out.append(form(d, ellipse(570, 290, 52, 42), green, off=(8, 8)))
    out.append(eye(d, 575, 282, 18, "#ffd24a", 0.8, slit=True))
    out.append(f'<circle cx="300" cy="345" r="7" fill="#10200c"/>')
    # witch's pointed hat crowning it all
    hat = smooth([(500, 270), (560, 120), (620, 40), (640, 70), (630, 150), (670, 270)], t=0.5)
    out.append(form(d, hat, "#2a1440", off=(10, 6)))
    out.append(form(d, ellipse(585, 268, 130, 26), "#2a1440", off=(6, 6)))
    return out


def lobisomem(d, fur="#6a5e52", rage=False, raised=False, eye_col=None):
    out = [_glow_disc(d, 500, 250, 330, "#f4f0c8", 0.35), shadow(d, 500, 1052, 280, 28)]
    dark = mix(fur, "#000", 0.35)
    # far arm
    if raised:
        out.append(form(d, limb([(640, 420), (760, 340), (800, 200)], [100, 76, 60]), dark, rim=MOON, off=(-10, 8)))
        out.append(claws(805, 185, -1.4, 4, 56, 0.32))
    else:
        out.append(form(d, limb([(640, 420), (720, 580), (730, 730)], [90, 70, 56]), dark, rim=MOON, off=(-10, 8)))
        out.append(claws(735, 740, 1.5, 4, 40, 0.3))
    # legs, digitigrade
    for sx, col in ((-1, fur), (1, dark)):
        out.append(form(d, limb([(500 + sx * 60, 740), (500 + sx * 120, 860), (500 + sx * 80, 960), (500 + sx * 110, 1040)],
                                [120, 76, 50, 44]), col, rim=MOON, off=(-10, 8)))
        out.append(claws(500 + sx * 110, 1040, 0.2 if sx > 0 else math.pi - 0.2, 3, 30, 0.4))
    # torn trousers
    out.append(form(d, smooth([(400, 650), (600, 650), (640, 780), (590, 800), (560, 760), (520, 800), (470, 770), (430, 800), (380, 780)]),
                    "#2a3a5a", rim=MOON, off=(-8, 6)))
    # torso with a shaggy mane
    torso = smooth([(370, 400), (500, 370), (640, 400), (630, 560), (580, 690), (420, 690), (370, 560)])
    out.append(form(d, torso, fur, rim=MOON, off=(-12, 8)))
    out.append(f'<path d="M450,480 Q500,510 550,480 M440,560 Q500,590 560,560" stroke="{dark}" stroke-width="6" fill="none"/>')
    out.append(form(d, shag(500, 380, 190, 110, 26, 0.3, 4), fur, rim=MOON, off=(-10, 10)))
    # near arm
    if raised:
        out.append(form(d, limb([(360, 420), (240, 340), (200, 200)], [106, 80, 62]), fur, rim=MOON, off=(-10, 8)))
        out.append(claws(195, 185, -1.75, 4, 60, 0.32))
    else:
        out.append(form(d, limb([(360, 420), (290, 580), (280, 740)], [96, 72, 58]), fur, rim=MOON, off=(-10, 8)))
        out.append(claws(280, 752, 1.7, 4, 44, 0.3))
    # head in three-quarter view, snarling to the left
    for ex, tip in ((445, (405, 60)), (560, (585, 55))):
        ear = f"M{ex - 40},190L{tip[0]},{tip[1]}L{ex + 40},185Z"
        out.append(form(d, ear, dark, rim=MOON, off=(-6, 6)))
        out.append(f'<path d="M{ex - 18},175L{tip[0] + 4},{tip[1] + 40}L{ex + 18},172Z" fill="#8a5a5a" opacity="0.7"/>')
    out.append(form(d, shag(505, 240, 108, 96, 18, 0.16, 7), fur, rim=MOON, off=(-10, 8)))
    out.append(f'<path d="M345,300 L470,296 L470,336 L352,346Z" fill="#3a0608"/>')
    jaw = limb([(470, 330), (400, 345), (350, 350)], [56, 38, 26])
    out.append(form(d, jaw, dark, rim=MOON, off=(-6, 6)))
    out.append(teeth(356, 338, 462, 326, 5, -14))
    snout = limb([(490, 262), (410, 282), (340, 292)], [116, 80, 60])
    out.append(form(d, snout, mix(fur, "#fff", 0.12), rim=MOON, off=(-8, 8)))
    out.append(teeth(350, 314, 462, 306, 6, 18))
    out.append(f'<path d="M368,318 l6,30 l8,-28Z M440,310 l6,32 l8,-30Z" fill="#fff8e6" stroke="#3a2a1a" stroke-width="1.5"/>')
    out.append(f'<path d="{ellipse(334, 284, 20, 16)}" fill="#14100c"/><circle cx="328" cy="278" r="5" fill="#8a8a8a"/>')
    out.append(f'<path d="M420,228 Q460,212 490,226 M520,216 Q550,204 580,214" stroke="#14100c" stroke-width="9" fill="none" stroke-linecap="round"/>')
    col = eye_col or ("#ff4a2a" if rage else "#ffd24a")
    out.append(eye(d, 462, 242, 13, col, 0.9))
    out.append(eye(d, 548, 232, 12, col, 0.9))
    return out


def bicho_papao(d):
    out = [_glow_disc(d, 500, 450, 450, "#8a5aff", 0.25)]
    shade = "#141022"
    # smoky skirts
    r = random.Random(5)
    for i in range(7):
        x = 260 + i * 80
        out.append(d.glow(f'<path d="{ellipse(x, 960 + r.random() * 40, 90, 60)}" fill="#2a2040"/>', 20, 0.7))
    cloak = smooth([(500, 120), (640, 180), (720, 380), (780, 700), (860, 960), (720, 900), (640, 1010), (540, 930),
                    (440, 1020), (350, 910), (250, 990), (170, 940), (260, 700), (300, 380), (370, 190)], t=0.55)
    out.append(d.body_shape(cloak, tone(d, shade, 0.12, 0.5), rim="#9a7aff", off=(12, 10), soft=12, stroke="#05030a", sw=3))
    # long reaching arms with bony fingers
    for sx in (-1, 1):
        arm = limb([(500 + sx * 160, 430), (500 + sx * 300, 560), (500 + sx * 330, 700)], [80, 50, 34])
        out.append(d.body_shape(arm, tone(d, shade, 0.12, 0.5), rim="#9a7aff", off=(-sx * 8, 8), soft=8, stroke="#05030a", sw=3))
        hx, hy = 500 + sx * 330, 710
        for k in range(4):
            a = math.pi / 2 + sx * (-0.2 + k * 0.28)
            out.append(f'<path d="M{hx},{hy} q{math.cos(a) * 50},{math.sin(a) * 40} {math.cos(a) * 70 + sx * 10},{math.sin(a) * 110}" '
                       f'stroke="#2a2440" stroke-width="12" fill="none" stroke-linecap="round"/>')
            out.append(f'<path d="M{hx},{hy} q{math.cos(a) * 50},{math.sin(a) * 40} {math.cos(a) * 70 + sx * 10},{math.sin(a) * 110}" '
                       f'stroke="#b8a8ff" stroke-width="2" fill="none" opacity="0.6"/>')
    # hood opening
    out.append(f'<path d="{ellipse(500, 340, 130, 150)}" fill="#05030a"/>')
    out.append(eye(d, 450, 320, 26, "#fff6b0", 1.0, pupil=True, slit=True))
    out.append(eye(d, 555, 320, 26, "#fff6b0", 1.0, pupil=True, slit=True))
    grin = "M400,400 Q500,480 600,400 Q500,440 400,400Z"
    out.append(d.glow(f'<path d="{grin}" fill="#fff6b0"/>', 8, 0.6))
    out.append(f'<path d="{grin}" fill="#fffbe0"/>')
    out.append(f'<path d="M420,408 L430,432 M450,420 L458,446 M480,426 L486,452 M510,426 L514,452 M540,422 L544,446 M570,412 L574,436" stroke="#05030a" stroke-width="4"/>')
    return out


def corpo_seco(d):
    out = [_glow_disc(d, 500, 400, 420, "#b8d68a", 0.22), shadow(d, 500, 1048, 320, 26)]
    # cracked earth heaving away from him
    ground = smooth([(170, 1060), (220, 990), (380, 970), (500, 1000), (640, 960), (820, 990), (850, 1060)], t=0.5)
    out.append(form(d, ground, "#4a3a2a", off=(0, 10), light=0.3))
    out.append(f'<path d="M300,1000 l40,40 l-20,20 M600,990 l-30,50 l30,20 M450,1010 l20,40" stroke="#1a120a" stroke-width="5" fill="none"/>')
    for x, a in ((250, -1), (760, 1)):
        out.append(form(d, limb([(x, 1000), (x + a * 40, 900), (x + a * 20, 820), (x + a * 60, 760)], [30, 22, 12, 3]), "#3a2a1a", off=(6, 4)))
    # the dead tree he leans on, which died with him
    bark = "#4a3c2c"
    trunk = limb([(730, 1010), (722, 800), (742, 600), (720, 380), (748, 160)], [120, 96, 84, 70, 40])
    out.append(form(d, trunk, bark, rim="#d8f0b0", off=(-10, 6), light=0.25))
    branches = "".join(limb(b, w) for b, w in (
        ([(730, 420), (820, 330), (880, 300), (930, 210)], [40, 26, 14, 3]),
        ([(724, 560), (640, 470), (600, 380)], [30, 16, 3]),
        ([(746, 200), (700, 110), (716, 40)], [26, 12, 3]),
        ([(860, 310), (900, 360)], [10, 2]),
        ([(745, 240), (820, 150), (860, 130)], [20, 8, 2])))
    out.append(form(d, branches, bark, rim="#d8f0b0", off=(-6, 4), light=0.25))
    for y in range(660, 980, 70):
        out.append(f'<path d="M{704 + (y % 3) * 8},{y} q20,30 10,60" stroke="#1a120a" stroke-width="4" fill="none"/>')
    out.append('<g transform="rotate(6 500 1000)">')
    skin = "#8a7a5c"
    # legs: bones under leathery skin
    for sx in (-1, 1):
        out.append(form(d, limb([(500 + sx * 40, 640), (500 + sx * 70, 820), (500 + sx * 60, 990)], [54, 34, 30]), skin, rim="#d8f0b0", off=(-8, 6)))
        out.append(form(d, ellipse(500 + sx * 78, 996, 42, 14), skin, off=(4, 3)))
        out.append(f'<circle cx="{500 + sx * 70}" cy="820" r="20" fill="{mix(skin, "#fff", 0.15)}" stroke="#1a120a" stroke-width="3"/>')
    # rags
    rag = smooth([(400, 560), (610, 560), (640, 700), (600, 680), (580, 740), (540, 690), (500, 760), (460, 690), (420, 740), (380, 690)], t=0.4)
    out.append(form(d, rag, "#4a4438", rim="#d8f0b0", off=(-8, 6)))
    # gaunt torso with ribs, hunched forward
    torso = smooth([(410, 330), (500, 300), (600, 330), (610, 460), (580, 580), (420, 580), (395, 460)])
    out.append(form(d, torso, skin, rim="#d8f0b0", off=(-10, 6)))
    for i in range(5):
        y = 380 + i * 34
        out.append(f'<path d="M{430 + i * 4},{y} Q500,{y - 22} {570 - i * 4},{y}" stroke="#3a2e1c" stroke-width="6" fill="none" stroke-linecap="round"/>')
    # one arm dangling with its long fingers, the other propped against the tree
    out.append(form(d, limb([(405, 350), (340, 520), (330, 680)], [44, 30, 26]), skin, rim="#d8f0b0", off=(-6, 6)))
    for k in range(4):
        out.append(f'<path d="M330,690 l{-(k * 8 - 12)},{60 - abs(k - 1.5) * 8}" stroke="{skin}" stroke-width="8" stroke-linecap="round"/>')
    out.append(form(d, limb([(595, 350), (640, 470), (668, 410)], [44, 30, 26]), skin, rim="#d8f0b0", off=(-6, 6)))
    for k in range(4):
        out.append(f'<path d="M672,404 l{30 + k * 4},{-18 + k * 14}" stroke="{skin}" stroke-width="8" stroke-linecap="round"/>')
    # skull-like head, sunken eyes, a few white hairs
    out.append(form(d, smooth([(430, 200), (500, 140), (575, 200), (570, 290), (535, 330), (465, 330), (430, 290)]), skin, rim="#d8f0b0", off=(-8, 6)))
    for ex in (475, 530):
        out.append(f'<path d="{ellipse(ex, 235, 22, 26)}" fill="#100c06"/>')
        out.append(eye(d, ex, 238, 7, "#c8ff6a", 0.9, pupil=False))
    out.append(f'<path d="M500,260 l-10,30 h20Z" fill="#100c06"/>')
    out.append(teeth(470, 305, 530, 305, 6, 10, col="#e8dcb8"))
    out.append(f'<path d="M440,190 q-40,-60 -20,-110 M470,160 q-10,-60 20,-100 M540,160 q30,-50 10,-110" stroke="#d8d2c4" stroke-width="4" fill="none"/>')
    out.append('</g>')
    # flies
    out.append(sparks(d, 500, 200, 240, 160, 10, 41, "#20180c", 4))
    return out


def mapinguari(d):
    out = [_glow_disc(d, 500, 400, 460, "#ff9a5a", 0.2), shadow(d, 500, 1050, 330, 30)]
    fur = "#7a3a22"
    dark = mix(fur, "#000", 0.4)
    # short legs with feet turned backward
    for sx in (-1, 1):
        out.append(form(d, limb([(500 + sx * 120, 840), (500 + sx * 140, 960), (500 + sx * 130, 1030)], [150, 120, 100]), dark, off=(10, 6)))
        out.append(form(d, ellipse(500 + sx * 130 + 50, 1038, 80, 22), dark, off=(6, 4)))
        out.append(claws(500 + sx * 130 + 120, 1036, 0.05, 3, 30, 0.35))
    # huge shaggy body
    body = shag(500, 520, 330, 400, 34, 0.1, 9, 0.2)
    out.append(form(d, body, fur, off=(16, 10), soft=10, light=0.3))
    # arms with long claws
    for sx in (-1, 1):
        out.append(form(d, limb([(500 + sx * 280, 380), (500 + sx * 370, 560), (500 + sx * 350, 760)], [150, 110, 90]), fur, off=(10, 6)))
        out.append(claws(500 + sx * 350, 790, math.pi / 2 - sx * 0.3, 3, 70, 0.35))
    # the mouth in the belly
    mouth = smooth([(340, 620), (500, 580), (660, 620), (640, 720), (500, 780), (360, 720)], t=0.6)
    out.append(f'<path d="{mouth}" fill="#3a0808" stroke="#1a0404" stroke-width="6"/>')
    out.append(teeth(345, 625, 655, 625, 9, 34))
    out.append(teeth(365, 720, 635, 720, 7, 30, down=False))
    out.append(f'<path d="{ellipse(500, 700, 70, 22)}" fill="#a82a3a"/>')
    # one great eye on the brow
    out.append(f'<path d="{ellipse(500, 310, 84, 60)}" fill="{dark}"/>')
    out.append(eye(d, 500, 310, 40, "#ffd24a", 0.9))
    out.append(f'<path d="M410,270 Q500,230 590,270" stroke="#1a0a06" stroke-width="12" fill="none" stroke-linecap="round"/>')
    return out


def _backward_foot(d, x, y, col):
    """A foot turned backwards for a figure facing left: the heel leads on the left, the toes
    trail to the right, behind him."""
    out = []
    foot = smooth([(x - 62, y - 30), (x - 20, y - 44), (x + 40, y - 30), (x + 110, y - 18), (x + 118, y + 6),
                   (x + 40, y + 14), (x - 50, y + 12), (x - 74, y - 6)], t=0.45)
    out.append(form(d, foot, col, off=(6, 4)))
    out.append(f'<path d="M{x - 60},{y - 22} q-10,16 6,30" stroke="{mix(col, "#fff", 0.3)}" stroke-width="5" fill="none"/>')
    for t in range(5):
        ty = y - 16 + t * 6
        out.append(f'<path d="{ellipse(x + 118 + (2 - abs(t - 2)) * 7, ty, 16, 9)}" fill="{col}" stroke="#05080c" stroke-width="2.5"/>')
    return out


def curupira(d):
    # In three-quarter view, facing left (the bow aims left); his feet point the other way.
    out = [_glow_disc(d, 500, 230, 300, "#ff8a2a", 0.45)]
    # footprints on the trail behind him, toes pointing back the way he came
    for x, y in ((640, 1250), (780, 1230), (920, 1255)):
        out.append(f'<path d="{ellipse(x, y, 44, 15)}" fill="#0a1a10" stroke="#3a6a4a" stroke-width="3" opacity="0.8"/>')
        for t in range(5):
            out.append(f'<circle cx="{x + 52}" cy="{y - 12 + t * 6}" r="6" fill="#0a1a10" stroke="#3a6a4a" stroke-width="3" opacity="0.8"/>')
    out.append(shadow(d, 500, 1050, 260, 26))
    skin = "#8a5232"
    body = []
    for sx, col in ((-1, skin), (1, mix(skin, "#000", 0.2))):
        body.append(form(d, limb([(500 + sx * 40, 660), (500 + sx * 60, 840), (500 + sx * 55, 1000)], [68, 52, 42]), col, off=(8, 4)))
    # leaf loincloth
    body.append(form(d, smooth([(420, 600), (580, 600), (600, 700), (540, 740), (500, 700), (460, 740), (400, 700)]), "#2f8a3a", off=(8, 6)))
    # torso
    body.append(form(d, smooth([(420, 390), (500, 370), (580, 390), (595, 500), (580, 620), (420, 620), (405, 500)]), skin, off=(12, 6)))
    # arms: one raised holding a bow
    body.append(f'<path d="M720,150 Q820,420 700,700" stroke="#8a5a2a" stroke-width="14" fill="none" stroke-linecap="round"/>')
    body.append(f'<path d="M720,150 L700,700" stroke="#f4efe2" stroke-width="3"/>')
    body.append(form(d, limb([(575, 410), (660, 430), (740, 420)], [48, 40, 34]), skin, off=(6, 4)))
    body.append(form(d, ellipse(748, 420, 28, 24), skin, off=(4, 3)))
    body.append(form(d, limb([(425, 410), (360, 510), (400, 600)], [48, 40, 34]), skin, off=(6, 4)))
    # head with hair of living flame
    body.append(fire(d, 500, 272, 230, 330, 0.12, 88, tongues=8))
    body.append(form(d, ellipse(500, 290, 80, 88), skin, off=(10, 5)))
    body.append(fire(d, 505, 240, 170, 170, 0.1, 89, tongues=6, glow=False))
    for ex in (468, 532):
        body.append(f'<path d="{ellipse(ex, 295, 17, 13)}" fill="#fff8ea"/><circle cx="{ex + 6}" cy="296" r="8" fill="#1a2a08"/>')
    body.append(f'<path d="M470,345 Q500,362 530,345" stroke="#3a1408" stroke-width="5" fill="none" stroke-linecap="round"/>')
    out.append('<g transform="translate(1000,0) scale(-1,1)">' + "".join(body) + '</g>')
    for sx, col in ((1, mix(skin, "#000", 0.2)), (-1, skin)):
        out += _backward_foot(d, 500 + sx * 55, 1010, col)
    out.append(sparks(d, 500, 140, 160, 100, 20, 13, "#ffd27a", 5))
    return out


def anhanga(d):
    out = [_glow_disc(d, 460, 420, 460, "#bff0ff", 0.3), shadow(d, 520, 1050, 280, 24)]
    white = "#e8ecef"
    shade = "#a8b4c0"
    # far legs
    out.append(form(d, limb([(380, 640), (372, 830), (365, 1030)], [60, 30, 22]), shade, rim=MOON, off=(-6, 6)))
    out.append(f'<path d="{_hoof(365, 1045, 28, 20)}" fill="#2a2a30"/>')
    out.append(form(d, limb([(650, 640), (690, 790), (660, 880), (690, 1030)], [84, 46, 28, 22]), shade, rim=MOON, off=(-6, 6)))
    out.append(f'<path d="{_hoof(690, 1045, 28, 20)}" fill="#2a2a30"/>')
    body = smooth([(330, 560), (420, 510), (600, 520), (720, 560), (740, 660), (680, 720), (430, 720), (340, 680)], t=0.6)
    out.append(form(d, body, white, rim=MOON, off=(-12, 10), light=0.2, dark=0.35))
    out.append(form(d, limb([(735, 570), (770, 560), (780, 600)], [40, 30, 10]), "#ffffff", rim=MOON, off=(-4, 4)))
    # near legs
    out.append(form(d, limb([(410, 650), (425, 830), (420, 1030)], [66, 32, 24]), white, rim=MOON, off=(-6, 6), light=0.2, dark=0.35))
    out.append(f'<path d="{_hoof(420, 1045, 30, 22)}" fill="#2a2a30"/>')
    out.append(form(d, limb([(690, 650), (735, 800), (700, 890), (640, 1030)], [90, 50, 30, 24]), white, rim=MOON, off=(-6, 6), light=0.2, dark=0.35))
    out.append(f'<path d="{_hoof(640, 1045, 30, 22)}" fill="#2a2a30"/>')
    # neck and head
    out.append(form(d, limb([(400, 580), (360, 460), (330, 360)], [130, 100, 84]), white, rim=MOON, off=(-10, 8), light=0.2, dark=0.35))
    head = smooth([(290, 300), (350, 280), (390, 330), (360, 390), (280, 430), (230, 420), (240, 380)], t=0.6)
    out.append(form(d, head, white, rim=MOON, off=(-8, 8), light=0.2, dark=0.35))
    out.append(f'<circle cx="236" cy="410" r="10" fill="#2a2a30"/>')
    # ears
    for ex, ey, a in ((360, 300, -0.6), (385, 320, -0.2)):
        out.append(form(d, limb([(ex, ey), (ex + 50, ey - 30 + a * 20), (ex + 80, ey - 30)], [30, 26, 4]), white, rim=MOON, off=(-4, 4), sw=2))
    # antlers
    ant = []
    for base, sgn in (((320, 290), -1), ((350, 285), 1)):
        bx, by = base
        main = [(bx, by), (bx + sgn * 30, by - 90), (bx + sgn * 20, by - 190), (bx + sgn * 60, by - 260)]
        ant.append(limb(main, [18, 14, 10, 3]))
        ant.append(limb([main[1], (main[1][0] + sgn * 70, main[1][1] - 40)], [12, 3]))
        ant.append(limb([main[2], (main[2][0] - sgn * 60, main[2][1] - 50)], [10, 3]))
    out.append(form(d, "".join(ant), "#f4efe2", rim=MOON, off=(-4, 4), sw=2))
    # fiery eyes
    out.append(eye(d, 318, 340, 14, "#ff5a1a", 1.0, pupil=False))
    out.append(fire(d, 318, 345, 40, 70, 0.3, 101, tongues=3, glow=False))
    out.append(sparks(d, 500, 600, 380, 460, 24, 12, "#e8fbff", 3.5))
    return out


def capelobo(d):
    """A man's body under dark fur, a long snout reaching down, round feet like bottle bottoms."""
    out = [_glow_disc(d, 500, 380, 420, "#ffcf8a", 0.2), shadow(d, 500, 1050, 260, 26)]
    fur = "#3e3028"
    dark = mix(fur, "#000", 0.35)
    skin = "#7a5a48"
    # legs of a man, ending in round flat feet
    for sx, col in ((-1, fur), (1, dark)):
        out.append(form(d, limb([(500 + sx * 55, 680), (500 + sx * 70, 850), (500 + sx * 65, 990)], [84, 62, 50]), col, off=(10, 6)))
        cx = 500 + sx * 68
        out.append(form(d, ellipse(cx, 1010, 62, 30), mix(col, "#000", 0.2), off=(4, 3)))
        out.append(f'<path d="{ellipse(cx, 1002, 42, 16)}" fill="{mix(col, "#fff", 0.12)}" opacity="0.7"/>')
    # a man's trunk: broad shoulders, narrow waist, shaggy at the edges
    torso = smooth([(370, 330), (500, 300), (630, 330), (650, 470), (610, 620), (560, 700), (440, 700), (390, 620), (350, 470)], t=0.5)
    out.append(form(d, torso, fur, off=(14, 8), soft=9))
    out.append(form(d, shag(500, 690, 130, 46, 16, 0.25, 23), fur, off=(8, 6)))
    out.append(f'<path d="M440,430 Q500,460 560,430 M450,520 Q500,540 550,520" stroke="{dark}" stroke-width="6" fill="none"/>')
    # long arms held out for the crushing embrace, claws spread
    for sx in (-1, 1):
        out.append(form(d, limb([(500 + sx * 120, 350), (500 + sx * 230, 470), (500 + sx * 300, 420)], [80, 60, 48]), fur, off=(10, 6)))
        out.append(form(d, ellipse(500 + sx * 305, 410, 34, 30), skin, off=(4, 3)))
        out.append(claws(500 + sx * 320, 400, -math.pi / 2 + sx * 0.9, 4, 40, 0.35))
    # head: small round ears, a long tubular snout curving down to the chest
    out.append(form(d, shag(500, 240, 100, 90, 18, 0.12, 22), fur, off=(10, 6)))
    for sx in (-1, 1):
        out.append(form(d, ellipse(500 + sx * 80, 172, 16, 20), fur, off=(6, 4)))
        out.append(f'<path d="{ellipse(500 + sx * 80, 175, 8, 11)}" fill="#8a5a4a"/>')
    # a stiff, tapering snout thrust forward and down, an anteater's rather than a trunk
    snout = limb([(500, 262), (440, 300), (370, 342), (300, 378)], [88, 58, 34, 20])
    out.append(form(d, snout, mix(fur, "#8a6a5a", 0.35), off=(10, 6)))
    out.append(f'<path d="M480,250 Q400,292 306,366" stroke="{mix(fur, "#fff", 0.2)}" stroke-width="4" fill="none" opacity="0.6"/>')
    out.append(f'<path d="{ellipse(298, 380, 9, 7)}" fill="#0a0604"/>')
    out.append(eye(d, 462, 228, 12, "#ffb03a", 0.8))
    out.append(eye(d, 538, 228, 12, "#ffb03a", 0.8))
    return out


FIGURES = [
    ("mula_sem_cabeca", "Mula sem Cabeça.png", mula_sem_cabeca),
    ("saci_perere", "Saci-Pererê.png", saci_perere),
    ("iara", "Iara.png", iara),
    ("boitata", "Boitatá.png", boitata),
    ("boto_cor_de_rosa", "Boto-cor-de-rosa.png", boto_cor_de_rosa),
    ("caipora", "Caipora.png", caipora),
    ("caipora_passiva", "caipora_passiva.png", caipora_passiva),
    ("cuca", "Cuca.png", cuca),
    ("lobisomem", "Lobisomem.png", lobisomem),
    ("bicho_papao", "Bicho-papão.png", bicho_papao),
    ("corpo_seco", "Corpo Seco.png", corpo_seco),
    ("mapinguari", "Mapinguari.png", mapinguari),
    ("curupira", "Curupira.png", curupira),
    ("anhanga", "anhanga.png", anhanga),
    ("capelobo", "capelobo.png", capelobo),
]


# Figures whose flames reach past the top are drawn a little smaller.
FIT = {"mula_sem_cabeca": "translate(60,100) scale(0.9)", "boitata": "translate(40,80) scale(0.92)",
       "curupira": "translate(75,-24) scale(0.85)"}


def figure_svg(fn, fid=""):
    d = Doc(FW, FH)
    t = FIT.get(fid)
    d.add(f'<g transform="{t}">' if t else "<g>", *fn(d), "</g>")
    return d.render()


def all_figures():
    try:
        import figures2
        return FIGURES + figures2.FIGURES
    except ImportError:
        return FIGURES


def jobs():
    for fid, fname, fn in all_figures():
        yield (f"fig_{fid}", (lambda f=fn, i=fid: figure_svg(f, i)), f"assets/card_game_new/Personagens/{fname}", FW, FH)
