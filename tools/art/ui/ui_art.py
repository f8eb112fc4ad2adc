"""Interface pictures: plates, panels, icons, logos, the cursor, the
rock-paper-scissors hands, the start-up and collection art and the dialog
frame. Same palette as the cards: ink-blue and teal grounds, gold trim, ivory
lettering in Cinzel, warm firelight.
"""
import math
import random

from lib import Doc, rrect, diamond, ellipse, smooth, limb, stars, mix, form, canopy, crowns, palm

INK = "#0b1622"
INK2 = "#122433"
TEAL_D = "#0f3a40"
TEAL = "#22c1bc"
GOLD = "#f2c94c"
GOLD_D = "#9a6d1f"
GOLD_L = "#fff0b8"
IVORY = "#f0ede0"
ICON = "#ffffff"
FONT = "font-family=\"Cinzel\" font-weight=\"700\""


def gold(d, vertical=True):
    a = (0, 0, 0, 1) if vertical else (0, 0, 1, 0)
    return d.lin([(0, GOLD_L), (0.45, GOLD), (0.55, "#d9a93a"), (1, GOLD_D)], *a)


def bevel(x, y, w, h, c):
    """An octagon: a rectangle with its corners cut by c."""
    return (f"M{x + c},{y}H{x + w - c}L{x + w},{y + c}V{y + h - c}L{x + w - c},{y + h}"
            f"H{x + c}L{x},{y + h - c}V{y + c}Z")


# ---- plates and frames ------------------------------------------------------
def plate(kind):
    """A play-option plate, drawn at 412 x 156 and shipped at half that: its
    ornament stays inside the outer 28 px and 20 px (about 14 % and 26 %) that
    every nine-slice of it keeps."""
    W, H = 412, 156
    d = Doc(W, H)
    fills = {"idle": (INK2, "#0a1a26"), "active": ("#1d5a5c", "#0c2f36"), "hover": ("#24494f", "#0e2a31")}
    top, bot = fills[kind]
    outer = bevel(6, 6, W - 12, H - 12, 22)
    if kind == "hover":
        d.add(d.glow(f'<path d="{outer}" fill="{GOLD}"/>', sd=3, op=0.9))
    d.add(f'<path d="{outer}" fill="{d.lin([(0, top), (1, bot)])}"/>')
    d.add(f'<path d="{outer}" fill="none" stroke="{gold(d)}" stroke-width="4"/>')
    d.add(f'<path d="{bevel(16, 16, W - 32, H - 32, 15)}" fill="none" stroke="{GOLD}" stroke-opacity="0.55" stroke-width="1.6"/>')
    sheen = d.lin([(0, "#ffffff", 0.16 if kind != "idle" else 0.08), (1, "#ffffff", 0)])
    d.add(f'<path d="{bevel(16, 16, W - 32, (H - 32) / 2, 15)}" fill="{sheen}"/>')
    for cx in (28, W - 28):
        for cy in (28, H - 28):
            d.add(f'<path d="{diamond(cx, cy, 7)}" fill="{gold(d)}"/>')
    if kind == "active":
        d.add(d.glow(f'<path d="{bevel(16, 16, W - 32, H - 32, 15)}" fill="none" stroke="{TEAL}" stroke-width="5"/>', sd=5, op=0.7))
    return d.render()


def dialog_panel():
    """The toolkit's dialog frame, 192 x 192 with 64 px corners for the nine-slice."""
    S = 192
    d = Doc(S, S)
    d.add(f'<path d="{rrect(4, 4, S - 8, S - 8, 18)}" fill="{d.lin([(0, "#132a3a"), (1, "#0a1520")])}"/>')
    d.add(f'<path d="{rrect(4, 4, S - 8, S - 8, 18)}" fill="none" stroke="{gold(d)}" stroke-width="4"/>')
    d.add(f'<path d="{rrect(14, 14, S - 28, S - 28, 10)}" fill="none" stroke="{GOLD}" stroke-opacity="0.45" stroke-width="1.5"/>')
    for cx, cy, sx, sy in ((14, 14, 1, 1), (S - 14, 14, -1, 1), (14, S - 14, 1, -1), (S - 14, S - 14, -1, -1)):
        d.add(f'<path d="M{cx},{cy + sy * 34}Q{cx},{cy} {cx + sx * 34},{cy}" fill="none" stroke="{gold(d)}" stroke-width="3"/>')
        d.add(f'<path d="{diamond(cx + sx * 6, cy + sy * 6, 6)}" fill="{GOLD}"/>')
    return d.render()


def sidebar_panel():
    W, H = 472, 1074
    d = Doc(W, H)
    d.add(f'<rect width="{W}" height="{H}" fill="{d.lin([(0, "#0d1d2a"), (0.5, "#0a1824"), (1, "#07111a")])}"/>')
    d.add(f'<rect width="{W}" height="{H}" fill="{d.rad([(0, TEAL, 0.16), (1, TEAL, 0)], 0.5, 0.12, 0.7)}"/>')
    d.add(f'<rect width="{W}" height="{H}" fill="{d.rad([(0, "#ff9a3a", 0.12), (1, "#ff9a3a", 0)], 0.1, 1.0, 0.6)}"/>')
    d.add(f'<path d="{canopy(4, 0, W, H, 120, 8)}" fill="#050c12" opacity="0.8"/>')
    d.add(f'<rect x="{W - 10}" y="0" width="6" height="{H}" fill="{gold(d, False)}"/>')
    d.add(f'<rect x="{W - 22}" y="0" width="1.5" height="{H}" fill="{GOLD}" opacity="0.5"/>')
    for y in (160, H - 160):
        d.add(f'<path d="{diamond(W - 7, y, 12, 20)}" fill="{gold(d)}" stroke="#3a2a08" stroke-width="2"/>')
    return d.render()


def selection_strip():
    W, H = 440, 96
    d = Doc(W, H)
    d.add(f'<rect width="{W}" height="{H}" fill="{d.lin([(0, TEAL, 0.6), (0.6, TEAL, 0.22), (0.97, TEAL, 0)], 0, 0, 1, 0)}"/>')
    d.add(f'<rect width="{W}" height="{H}" fill="{d.lin([(0, "#7affe0", 0.18), (0.5, "#7affe0", 0), (1, "#7affe0", 0.12)])}"/>')
    d.add(f'<rect x="0" y="0" width="8" height="{H}" fill="{gold(d)}"/>')
    for y in (1, H - 3):
        d.add(f'<rect x="0" y="{y}" width="{W}" height="2" fill="{d.lin([(0, GOLD, 0.9), (0.95, GOLD, 0)], 0, 0, 1, 0)}"/>')
    return d.render()


def nav_plate(active):
    W, H = 400, 88
    d = Doc(W, H)
    shape = bevel(4, 6, W - 8, H - 12, 14)
    if active:
        d.add(d.glow(f'<path d="{shape}" fill="{TEAL}"/>', sd=4, op=0.6))
        d.add(f'<path d="{shape}" fill="{d.lin([(0, "#1f6b6a"), (1, "#0d3238")], 0, 0, 1, 0)}"/>')
        d.add(f'<path d="{shape}" fill="none" stroke="{gold(d)}" stroke-width="3"/>')
    else:
        d.add(f'<path d="{shape}" fill="{d.lin([(0, "#15293a", 0.92), (1, "#0c1822", 0.85)], 0, 0, 1, 0)}"/>')
        d.add(f'<path d="{shape}" fill="none" stroke="{GOLD_D}" stroke-width="2"/>')
    d.add(f'<path d="{diamond(22, H / 2, 5)}" fill="{GOLD}" opacity="{1 if active else 0.6}"/>')
    return d.render()


# ---- logos and cursor ---------------------------------------------------------
def _medallion(d, cx, cy, r):
    out = [d.glow(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="#ffb040"/>', sd=r * 0.25, op=0.35),
           f'<path d="{diamond(cx, cy, r, r)}" fill="{d.lin([(0, "#174a52"), (1, "#081a22")])}" stroke="{gold(d)}" stroke-width="{r * 0.07}"/>',
           f'<path d="{diamond(cx, cy, r * 0.8, r * 0.8)}" fill="none" stroke="{GOLD}" stroke-opacity="0.6" stroke-width="{r * 0.025}"/>']
    # a crescent moon over a flame: the game's mark
    top, bot = cy - r * 0.62, cy - r * 0.02
    out.append(f'<path d="M{cx + r * 0.08},{top}A{r * 0.3},{r * 0.3} 0 0 0 {cx + r * 0.08},{bot}'
               f'A{r * 0.62},{r * 0.62} 0 0 1 {cx + r * 0.08},{top}Z" fill="{gold(d)}"/>')
    out.append(f'<path d="M{cx},{cy + r * 0.64}C{cx - r * 0.28},{cy + r * 0.54} {cx - r * 0.2},{cy + r * 0.3} {cx},{cy + r * 0.1}'
               f'C{cx + r * 0.05},{cy + r * 0.3} {cx + r * 0.28},{cy + r * 0.4} {cx},{cy + r * 0.64}Z" '
               f'fill="{d.lin([(0, "#fff3b0"), (0.5, "#ffa53a"), (1, "#e2401c")])}"/>')
    return "".join(out)


def _word(d, x, y, text, size, anchor="middle", spacing=None):
    sp = spacing if spacing is not None else size * 0.08
    g = gold(d)
    base = (f'x="{x}" y="{y}" font-size="{size}" {FONT} text-anchor="{anchor}" letter-spacing="{sp}"')
    return (f'<text {base} fill="#000" opacity="0.6" transform="translate(3,4)">{text}</text>'
            f'<text {base} fill="{g}" stroke="#3a2508" stroke-width="{size * 0.03}" paint-order="stroke">{text}</text>')


def logo_full():
    W, H = 900, 420
    d = Doc(W, H)
    d.add(_medallion(d, W / 2, 120, 95))
    d.add(f'<text x="{W / 2}" y="262" font-size="44" {FONT} text-anchor="middle" letter-spacing="18" fill="{IVORY}">THE</text>')
    d.add(_word(d, W / 2, 350, "MIRRE VANTLE", 96))
    d.add(f'<path d="M120,384H{W / 2 - 24}M{W / 2 + 24},384H{W - 120}" stroke="{GOLD}" stroke-width="3"/>')
    d.add(f'<path d="{diamond(W / 2, 384, 10)}" fill="{GOLD}"/>')
    return d.render()


def logo_compact():
    """Word mark on the left; the small heading mark sits in (540, 96, 230, 148)."""
    W, H = 800, 260
    d = Doc(W, H)
    d.add(_word(d, 260, 150, "MIRRE", 86))
    d.add(_word(d, 260, 232, "VANTLE", 70))
    d.add(f'<path d="M530,170H548M762,170H780" stroke="{GOLD}" stroke-width="3"/>')
    d.add(_medallion(d, 655, 170, 70))
    return d.render()


def cursor():
    """A blue crystal shard pointing to the top left; the tip is at (6, 6) of 72."""
    d = Doc(72, 72)
    shard = "M6,6L56,30L38,38L30,58Z"
    d.add(f'<path d="M8,9L58,33L40,41L32,61Z" fill="#000" opacity="0.45" filter="{d.blur(2)}"/>')
    d.add(f'<path d="{shard}" fill="{d.lin([(0, "#dffcff"), (0.4, "#5fd6f0"), (1, "#1a4fa8")], 0, 0, 1, 1)}" stroke="#0a1a3a" stroke-width="2" stroke-linejoin="round"/>')
    d.add('<path d="M6,6L38,38L30,58Z" fill="#0d2f7a" opacity="0.45"/>')
    d.add('<path d="M6,6L56,30L38,38Z" fill="#ffffff" opacity="0.28"/>')
    d.add(f'<path d="M6,6L38,38" stroke="{GOLD_L}" stroke-width="1.4" opacity="0.9"/>')
    d.add(f'<path d="{shard}" fill="none" stroke="{GOLD}" stroke-width="1.2" stroke-linejoin="round" opacity="0.8"/>')
    return d.render()


# ---- icons ------------------------------------------------------------------------
def icon(kind):
    d = Doc(128, 128)
    c = ICON
    s = f'fill="none" stroke="{c}" stroke-width="9" stroke-linejoin="round" stroke-linecap="round"'
    if kind == "home":
        d.add(f'<path d="M18,62L64,22L110,62" {s}/><path d="M32,56V106H96V56" {s}/>'
              f'<path d="M56,106V80H72V106" fill="{c}"/>')
    elif kind == "play":
        d.add(f'<g transform="rotate(-14 64 70)"><path d="{rrect(22, 26, 52, 76, 8)}" {s}/></g>'
              f'<mask id="pc"><rect width="128" height="128" fill="#fff"/><path d="{diamond(82, 62, 10, 16)}" fill="#000"/></mask>'
              f'<g transform="rotate(12 64 70)" mask="url(#pc)"><path d="{rrect(56, 24, 52, 76, 8)}" fill="{c}"/></g>')
    elif kind == "collection":
        for i, op in enumerate((0.45, 0.7, 1.0)):
            d.add(f'<path d="{rrect(22 + i * 12, 16 + i * 10, 60, 84, 8)}" fill="{c}" fill-opacity="{op}"/>')
    elif kind == "how_to_play":
        d.add(f'<path d="M16,30C36,22 52,24 64,34C76,24 92,22 112,30V102C92,94 76,96 64,106C52,96 36,94 16,102Z" {s}/>'
              f'<path d="M64,34V104" {s}/>'
              f'<path d="M28,48H52M28,64H52M76,48H100M76,64H100M28,80H46M76,80H94" stroke="{c}" stroke-width="5" stroke-linecap="round"/>')
    elif kind == "settings":
        teeth = []
        for i in range(8):
            a = i * math.pi / 4
            teeth.append(f'<rect x="-9" y="-54" width="18" height="24" rx="4" transform="translate(64 64) rotate({math.degrees(a)})" fill="{c}"/>')
        d.add("".join(teeth), f'<circle cx="64" cy="64" r="34" fill="{c}"/>', '<circle cx="64" cy="64" r="15" fill="#000"/>')
        # punch the hub out of the gear
        d.body = [f'<mask id="hub"><rect width="128" height="128" fill="#fff"/><circle cx="64" cy="64" r="15" fill="#000"/></mask>'
                  f'<g mask="url(#hub)">' + "".join(teeth) + f'<circle cx="64" cy="64" r="34" fill="{c}"/></g>']
    return d.render()


SVG_ICONS = {
    "favorite": '<path d="M12 2.4l2.9 6.1 6.6.8-4.9 4.6 1.3 6.6L12 17.2l-5.9 3.3 1.3-6.6-4.9-4.6 6.6-.8z"/>',
    "edit": '<path d="M15.6 3.2l5.2 5.2L9 20.2 3 21l.8-6zM13.9 4.9l5.2 5.2"/>',
    "search": '<path fill-rule="evenodd" d="M10 2.5a7.5 7.5 0 015.96 12.06l5.24 5.24-1.41 1.41-5.24-5.24A7.5 7.5 0 1110 2.5zm0 2.2a5.3 5.3 0 100 10.6 5.3 5.3 0 000-10.6z"/>',
    "trash": '<path fill-rule="evenodd" d="M9 2h6l1 2h5v2H3V4h5zM5 8h14l-1.2 13.2A2 2 0 0115.8 23H8.2a2 2 0 01-2-1.8zm4 3v9h1.8v-9zm4.2 0v9H15v-9z"/>',
}


def svg_icon(kind):
    body = SVG_ICONS[kind]
    if kind == "edit":
        body = '<path d="M15.6 3.2l5.2 5.2L9 20.2 3 21l.8-6z"/>'
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="24" height="24" viewBox="0 0 24 24" '
            f'fill="#ffffff">{body}</svg>\n')


# ---- rock, paper, scissors ------------------------------------------------------
SKIN = "#b8794e"


def hand(kind):
    """A hand seen from the back, 512 x 512 on alpha, lit warm from the lower left.
    The game outlines its shape, so nothing is drawn outside the hand."""
    d = Doc(512, 512)
    out = []
    sk = SKIN
    palm_d = smooth([(170, 300), (178, 230), (256, 214), (336, 226), (348, 300), (336, 400), (290, 440), (214, 440), (176, 400)], t=0.7)
    wrist = rrect(196, 420, 128, 92, 30)
    out.append(form(d, wrist, mix(sk, "#000", 0.12), off=(8, -4)))
    cuff = rrect(188, 456, 144, 56, 10)
    out.append(f'<path d="{cuff}" fill="{d.lin([(0, "#1f6b6a"), (1, "#0c2f36")])}" stroke="{GOLD}" stroke-width="5"/>')
    if kind == "pedra":
        out.append(form(d, palm_d, sk, off=(10, -6)))
        for i, x in enumerate((196, 240, 284, 326)):
            out.append(form(d, ellipse(x, 234 - (8 if i in (1, 2) else 0), 30, 40), sk, off=(6, -4)))
            out.append(f'<path d="M{x - 16},{250}Q{x},{262} {x + 16},{250}" stroke="#5a2e18" stroke-width="4" fill="none" opacity="0.6"/>')
        out.append(form(d, limb([(150, 340), (196, 300), (262, 300)], [58, 50, 40]), mix(sk, "#fff", 0.08), off=(6, -6)))
    elif kind == "papel":
        fingers = [((200, 236), (178, 150), (166, 78)), ((240, 226), (236, 130), (234, 50)),
                   ((282, 228), (290, 134), (296, 60)), ((320, 240), (340, 170), (354, 104))]
        for pts in fingers:
            out.append(form(d, limb(list(pts), [46, 40, 34]), sk, off=(6, -4)))
            out.append(f'<path d="{ellipse(pts[2][0], pts[2][1] + 6, 13, 16)}" fill="#e7c2a0" opacity="0.55"/>')
        out.append(form(d, palm_d, sk, off=(10, -6)))
        out.append(form(d, limb([(178, 350), (130, 290), (96, 226)], [60, 46, 36]), sk, off=(6, -6)))
    else:
        for pts in (((230, 226), (200, 130), (176, 52)), ((280, 226), (310, 134), (338, 58))):
            out.append(form(d, limb(list(pts), [46, 40, 34]), sk, off=(6, -4)))
            out.append(f'<path d="{ellipse(pts[2][0], pts[2][1] + 6, 13, 16)}" fill="#e7c2a0" opacity="0.55"/>')
        out.append(form(d, palm_d, sk, off=(10, -6)))
        for x in (296, 334):
            out.append(form(d, ellipse(x, 246, 26, 34), sk, off=(6, -4)))
        out.append(form(d, limb([(150, 340), (196, 306), (262, 312)], [58, 50, 40]), mix(sk, "#fff", 0.08), off=(6, -6)))
    d.add(*out)
    return d.render()


# ---- start-up --------------------------------------------------------------------
def night(d, W, H, seed=1, moon=(0.78, 0.2)):
    d.add(f'<rect width="{W}" height="{H}" fill="{d.lin([(0, "#061020"), (0.55, "#0c2a38"), (1, "#0f3a40")])}"/>')
    d.add(stars(seed, 0, 0, W, H * 0.55, int(W / 12), 2.4))
    mx, my = W * moon[0], H * moon[1]
    d.add(d.glow(f'<circle cx="{mx}" cy="{my}" r="{H * 0.16}" fill="#bff0e4"/>', sd=H * 0.06, op=0.35))
    d.add(f'<circle cx="{mx}" cy="{my}" r="{H * 0.07}" fill="{d.rad([(0, "#fffbea"), (1, "#cfe9e0")])}"/>')
    d.add(f'<path d="{canopy(seed + 1, 0, W, H * 0.62, H * 0.2, 26)}" fill="#0b2e35"/>')
    d.add(f'<path d="{crowns(seed + 2, -40, W + 40, H * 0.75, H * 0.05, H * 0.11, 22)}" fill="#081f26"/>')
    for i, x in enumerate((0.06, 0.18, 0.88, 0.97)):
        d.add(f'<path d="{palm(W * x, H * 1.02, H * 0.55, (-0.12 if x > 0.5 else 0.12), 8, seed + i, H * 0.018)}" fill="#04121a"/>')
    d.add(f'<path d="{crowns(seed + 5, -40, W + 40, H * 0.93, H * 0.04, H * 0.09, 30)}" fill="#030b10"/>')
    d.add(f'<rect width="{W}" height="{H}" fill="{d.rad([(0, "#ff9a3a", 0.28), (1, "#ff9a3a", 0)], 0.12, 1.0, 0.55)}"/>')


def loading_background():
    W, H = 1920, 1080
    d = Doc(W, H)
    night(d, W, H, 11)
    d.add(f'<rect width="{W}" height="{H}" fill="{d.rad([(0, "#000", 0), (1, "#000", 0.55)], 0.5, 0.5, 0.75)}"/>')
    return d.render()


def loading_bar():
    """1720 x 32: the fill slot spans y 9..22 from x 14 to 1636; the right 70 px hold the percentage."""
    W, H = 1720, 32
    d = Doc(W, H)
    d.add(f'<path d="{rrect(2, 3, 1644, 26, 13)}" fill="#06101a" stroke="{gold(d)}" stroke-width="3"/>')
    d.add(f'<path d="{rrect(12, 9, 1624, 14, 7)}" fill="#02070c" stroke="{GOLD}" stroke-opacity="0.35" stroke-width="1"/>')
    d.add(f'<path d="{diamond(1650, 16, 10, 14)}" fill="{GOLD}"/>')
    d.add(f'<path d="{bevel(W - 66, 2, 64, 28, 8)}" fill="#0c2430" stroke="{gold(d)}" stroke-width="2.5"/>')
    return d.render()


# ---- notices and collection --------------------------------------------------------
def notice(W, H, border, warn=False):
    d = Doc(W, H)
    c = max(6, border - 3)  # the corner cut stays inside the nine-slice border
    d.add(f'<path d="{bevel(2, 2, W - 4, H - 4, c)}" fill="{d.lin([(0, "#15303f"), (1, "#0a1622")])}"/>')
    if warn:
        d.add(f'<path d="{bevel(2, 2, W - 4, H - 4, c)}" fill="{d.rad([(0, "#e45757", 0.22), (1, "#e45757", 0)], 0.5, 0.0, 0.8)}"/>')
    d.add(f'<path d="{bevel(2, 2, W - 4, H - 4, c)}" fill="none" stroke="{gold(d)}" stroke-width="{max(2.5, border / 4)}"/>')
    i = border * 0.8
    d.add(f'<path d="{bevel(i, i, W - 2 * i, H - 2 * i, c * 0.6)}" fill="none" stroke="{GOLD}" stroke-opacity="0.4" stroke-width="1.2"/>')
    return d.render()


def backdrop(W, H, seed, glow=(0.5, 0.0)):
    d = Doc(W, H)
    d.add(f'<rect width="{W}" height="{H}" fill="{d.lin([(0, "#0c1c2a"), (1, "#07111a")])}"/>')
    d.add(f'<rect width="{W}" height="{H}" fill="{d.rad([(0, TEAL, 0.14), (1, TEAL, 0)], glow[0], glow[1], 0.8)}"/>')
    r = random.Random(seed)
    leaves = []
    for _ in range(int(W * H / 40000)):
        x, y, s, a = r.uniform(0, W), r.uniform(0, H), r.uniform(20, 60), r.uniform(0, 360)
        leaves.append(f'<path d="M0,{-s}C{s * 0.5},{-s * 0.3} {s * 0.4},{s * 0.6} 0,{s}C{-s * 0.4},{s * 0.6} {-s * 0.5},{-s * 0.3} 0,{-s}Z" '
                      f'transform="translate({x:.0f} {y:.0f}) rotate({a:.0f})" fill="#1a4a4a" opacity="{r.uniform(0.05, 0.14):.2f}"/>')
    d.add(*leaves)
    return d


def catalog_background():
    d = backdrop(1920, 1080, 7)
    # a dim forest edge under the card grid, and vines from the top corners
    d.add(f'<path d="{canopy(17, -40, 1960, 1000, 160, 30)}" fill="#0c2a30" opacity="0.55"/>')
    d.add(f'<path d="{crowns(18, -60, 1980, 1050, 30, 70, 34)}" fill="#06151a" opacity="0.8"/>')
    r = random.Random(19)
    for x0 in (40, 140, 1760, 1870):
        ln = r.uniform(260, 420)
        d.add(f'<path d="M{x0},0C{x0 + 30},{ln * 0.4} {x0 - 30},{ln * 0.7} {x0 + 10},{ln}" stroke="#0f3a3a" stroke-width="5" fill="none" opacity="0.7"/>')
    d.add(f'<rect width="1920" height="1080" fill="{d.rad([(0, "#000", 0), (1, "#000", 0.45)], 0.5, 0.5, 0.75)}"/>')
    return d.render()


def toolbar(W, H):
    d = Doc(W, H)
    d.add(f'<rect width="{W}" height="{H}" fill="{d.lin([(0, "#173245"), (1, "#0b1824")])}"/>')
    d.add(f'<rect y="{H - 4}" width="{W}" height="3" fill="{gold(d, False)}"/>')
    d.add(f'<rect y="{H - 9}" width="{W}" height="1" fill="{GOLD}" opacity="0.4"/>')
    d.add(f'<rect width="{W}" height="{H * 0.4}" fill="#ffffff" opacity="0.04"/>')
    return d.render()


def side_panel(W, H, seed, edge="right", accent=TEAL, crop=None):
    d = backdrop(W, H, seed, (0.5, 0.1))
    d.add(f'<rect width="{W}" height="{H}" fill="{d.lin([(0, accent, 0.1), (1, accent, 0)])}"/>')
    d.add(f'<path d="{canopy(seed, 0, W, H, 90, 7)}" fill="#040a10" opacity="0.7"/>')
    xs = {"right": [W - 8], "left": [2], "both": [2, W - 8]}[edge]
    for x in xs:
        d.add(f'<rect x="{x}" width="6" height="{H}" fill="{gold(d, False)}"/>')
    d.add(f'<rect width="{W}" height="3" fill="{GOLD}" opacity="0.6"/>')
    d.add(f'<rect y="{H - 3}" width="{W}" height="3" fill="{GOLD}" opacity="0.6"/>')
    d.add(_filigree(d, W / 2, 46, W * 0.8))
    d.add(_filigree(d, W / 2, H - 46, W * 0.8))
    return d.render()


def _filigree(d, cx, y, w):
    """A gold rule with a diamond and two curls, centred on (cx, y)."""
    # user-space gradient: a bounding-box one has no extent on a straight line
    g = d.lin([(0, GOLD, 0), (0.3, GOLD), (0.7, GOLD), (1, GOLD, 0)], cx - w / 2, 0, cx + w / 2, 0, "userSpaceOnUse")
    return (f'<path d="M{cx - w / 2},{y}H{cx + w / 2}" stroke="{g}" stroke-width="2"/>'
            f'<path d="M{cx - 14},{y}C{cx - 30},{y - 16} {cx - 52},{y - 4} {cx - 40},{y + 6}'
            f'M{cx + 14},{y}C{cx + 30},{y - 16} {cx + 52},{y - 4} {cx + 40},{y + 6}" '
            f'fill="none" stroke="{GOLD}" stroke-width="2" stroke-linecap="round"/>'
            f'<path d="{diamond(cx, y, 9, 13)}" fill="{gold(d)}" stroke="#3a2508" stroke-width="1.5"/>')


def shelf(W, H):
    d = backdrop(W, H, 23, (0.5, 1.0))
    d.add(f'<rect width="{W}" height="{H}" fill="{d.rad([(0, "#ff9a3a", 0.12), (1, "#ff9a3a", 0)], 0.5, 1.0, 0.7)}"/>')
    d.add(f'<rect width="{W}" height="{H}" fill="{d.lin([(0, "#000", 0.3), (0.2, "#000", 0), (0.8, "#000", 0), (1, "#000", 0.4)])}"/>')
    # a faint carved ledge the deck cards stand on
    y = H * 0.8
    d.add(f'<rect y="{y}" width="{W}" height="{H - y}" fill="{d.lin([(0, "#0a1c22"), (1, "#050d12")])}" opacity="0.7"/>')
    d.add(f'<rect y="{y - 1}" width="{W}" height="2" fill="{d.lin([(0, GOLD, 0), (0.5, GOLD, 0.6), (1, GOLD, 0)], 0, 0, 1, 0)}"/>')
    return d.render()


def scroll_reference():
    """Thumb in (0, 0, 15, 113), track in (0, 140, 15, 600)."""
    d = Doc(15, 740)
    d.add(f'<path d="{rrect(1, 1, 13, 111, 6.5)}" fill="{gold(d, False)}" stroke="#3a2508" stroke-width="1"/>')
    d.add('<path d="M7.5,12V101" stroke="#fff6cf" stroke-width="1.5" opacity="0.6"/>')
    d.add(f'<path d="{rrect(3, 141, 9, 598, 2)}" fill="#06101a" stroke="{GOLD}" stroke-opacity="0.45" stroke-width="1"/>')
    return d.render()


def jobs():
    ui = "assets/ui"
    pf = f"{ui}/play_flow"
    co = f"{ui}/collection"
    yield ("ui_dialog_panel", dialog_panel, f"{ui}/dialog_panel.png", 192, 192)
    for k in ("idle", "active", "hover"):
        yield (f"ui_plate_{k}", (lambda k=k: plate(k)), f"{pf}/play_option_{k}.png", 206, 78)
    yield ("ui_cursor", cursor, f"{ui}/cursor_crystal_blue.png", 72, 72)
    yield ("ui_logo_full", logo_full, f"{ui}/the_mirre_vantle_logo_full.png", 900, 420)
    yield ("ui_logo", logo_compact, f"{ui}/mirre_vantle_logo.png", 800, 260)
    yield ("ui_bg_sidebar_panel", sidebar_panel, f"{pf}/sidebar_panel.png", 472, 1074)
    yield ("ui_selection_strip", selection_strip, f"{pf}/sidebar_selection_strip.png", 440, 96)
    yield ("ui_nav_idle", lambda: nav_plate(False), f"{ui}/main_menu_nav_idle.png", 400, 88)
    yield ("ui_nav_active", lambda: nav_plate(True), f"{ui}/main_menu_nav_active.png", 400, 88)
    for k in ("home", "play", "collection", "how_to_play", "settings"):
        yield (f"ui_icon_{k}", (lambda k=k: icon(k)), f"{ui}/menu_icon_{k}.png", 128, 128)
    yield ("ui_bg_mode_layer", lambda: side_panel(520, 1080, 31), f"{pf}/mode_layer.png", 520, 1080)
    yield ("ui_bg_deck_layer", lambda: shelf(1400, 1080), f"{pf}/deck_layer.png", 1400, 1080)
    yield ("ui_bg_selected_deck_layer", lambda: side_panel(560, 1080, 37, "left"), f"{pf}/selected_deck_layer.png", 560, 1080)
    for k in ("pedra", "papel", "tesoura"):
        yield (f"ui_hand_{k}", (lambda k=k: hand(k)), f"{ui}/jokenpo/{k}.png", 512, 512)
    yield ("ui_bg_loading", loading_background, f"{ui}/loading/loading_background.png", 1920, 1080)
    yield ("ui_loading_bar", loading_bar, f"{ui}/loading/loading_bar.png", 1720, 32)
    yield ("ui_incomplete_notice", lambda: notice(520, 260, 12), f"{co}/incomplete_notice.png", 520, 260)
    yield ("ui_incomplete_deck_notice", lambda: notice(720, 340, 16, True), f"{co}/incomplete_deck_notice.png", 720, 340)
    yield ("ui_bg_catalog", catalog_background, f"{co}/catalog_background.png", 1920, 1080)
    yield ("ui_bg_catalog_toolbar", lambda: toolbar(1920, 72), f"{co}/catalog_toolbar.png", 1920, 72)
    yield ("ui_bg_collection_detail", lambda: side_panel(600, 1080, 41, "left"), f"{co}/collection_detail.png", 600, 1080)
    yield ("ui_bg_editor_toolbar", lambda: toolbar(880, 72), f"{co}/editor_toolbar.png", 880, 72)
    yield ("ui_bg_editor_sidebar", lambda: side_panel(440, 1074, 43), f"{co}/editor_sidebar.png", 440, 1074)
    for i, k in enumerate(("collection", "cards", "backs")):
        yield (f"ui_bg_{k}_modes", (lambda i=i: side_panel(380, 1080, 50 + i, "right", (TEAL, "#ffb040", "#e45757")[i])),
               f"{co}/{k}_modes.png", 380, 1080)
    yield ("ui_scroll_reference", scroll_reference, f"{co}/scroll_reference.png", 15, 740)
    import menu_background
    yield from menu_background.jobs()


def svg_files():
    """The single-colour icons are shipped as SVG: (path, text)."""
    yield ("assets/ui/play_flow/favorite_simple.svg", svg_icon("favorite"))
    yield ("assets/ui/play_flow/edit_simple.svg", svg_icon("edit"))
    yield ("assets/ui/collection/search_icon.svg", svg_icon("search"))
    yield ("assets/ui/collection/trash.svg", svg_icon("trash"))
