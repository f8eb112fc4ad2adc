"""Small SVG building kit shared by every picture generator.

Everything is plain strings: a picture is a list of SVG fragments plus the
<defs> it needs. Ids are made unique per document so fragments compose.
"""
import math
import random


class Doc:
    def __init__(self, w, h, view=None):
        self.w, self.h = w, h
        self.view = view or (0, 0, w, h)
        self.defs = []
        self.body = []
        self._n = 0

    def uid(self, stem="d"):
        self._n += 1
        return f"{stem}{self._n}"

    def add(self, *frags):
        self.body.extend(frags)

    # ---- paint servers -------------------------------------------------
    def lin(self, stops, x1=0, y1=0, x2=0, y2=1, units="objectBoundingBox"):
        i = self.uid("lg")
        self.defs.append(
            f'<linearGradient id="{i}" x1="{x1}" y1="{y1}" x2="{x2}" y2="{y2}" '
            f'gradientUnits="{units}">{_stops(stops)}</linearGradient>')
        return f"url(#{i})"

    def rad(self, stops, cx=0.5, cy=0.5, r=0.5, fx=None, fy=None, units="objectBoundingBox"):
        i = self.uid("rg")
        fx = cx if fx is None else fx
        fy = cy if fy is None else fy
        self.defs.append(
            f'<radialGradient id="{i}" cx="{cx}" cy="{cy}" r="{r}" fx="{fx}" fy="{fy}" '
            f'gradientUnits="{units}">{_stops(stops)}</radialGradient>')
        return f"url(#{i})"

    def blur(self, sd):
        i = self.uid("bl")
        self.defs.append(
            f'<filter id="{i}" x="-50%" y="-50%" width="200%" height="200%" '
            f'color-interpolation-filters="sRGB"><feGaussianBlur stdDeviation="{sd}"/></filter>')
        return f"url(#{i})"

    def clip(self, d):
        i = self.uid("cp")
        self.defs.append(f'<clipPath id="{i}"><path d="{d}"/></clipPath>')
        return f"url(#{i})"

    def mask_path(self, keep, cut):
        """A mask that keeps `keep` minus `cut` (both path data)."""
        i = self.uid("mk")
        self.defs.append(
            f'<mask id="{i}" maskUnits="userSpaceOnUse" x="-10000" y="-10000" width="30000" height="30000">'
            f'<path d="{keep}" fill="#fff"/><path d="{cut}" fill="#000"/></mask>')
        return f"url(#{i})"

    # ---- painted-looking shapes ---------------------------------------
    def body_shape(self, d, fill, rim="#ffb866", off=(16, 10), soft=7, rim_op=0.9,
                   shade=None, stroke=None, sw=0):
        """A form lit from one side: the rim colour shows along the edge
        facing away from `off`; an optional second colour darkens the far side."""
        c = self.clip(d)
        b = self.blur(soft)
        out = [f'<g clip-path="{c}">',
               f'<path d="{d}" fill="{rim}" opacity="{rim_op}"/>',
               f'<path d="{d}" fill="{fill}" filter="{b}" transform="translate({off[0]},{off[1]})"/>']
        if shade:
            out.append(f'<path d="{d}" fill="{shade}" filter="{b}" opacity="0.55" '
                       f'transform="translate({off[0] * 3.2},{off[1] * 3.2})"/>')
        out.append('</g>')
        if stroke:
            out.append(f'<path d="{d}" fill="none" stroke="{stroke}" stroke-width="{sw}" '
                       f'stroke-linejoin="round"/>')
        return "".join(out)

    def glow(self, frag, sd=18, op=0.8):
        return f'<g filter="{self.blur(sd)}" opacity="{op}">{frag}</g>'

    def render(self):
        vx, vy, vw, vh = self.view
        return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
                f'width="{self.w}" height="{self.h}" viewBox="{vx} {vy} {vw} {vh}">'
                f'<defs>{"".join(self.defs)}</defs>{"".join(self.body)}</svg>')


def _stops(stops):
    out = []
    for s in stops:
        off, col = s[0], s[1]
        op = s[2] if len(s) > 2 else 1
        out.append(f'<stop offset="{off}" stop-color="{col}" stop-opacity="{op}"/>')
    return "".join(out)


# ---- geometry helpers ---------------------------------------------------
def rrect(x, y, w, h, r):
    return (f"M{x + r},{y}H{x + w - r}A{r},{r} 0 0 1 {x + w},{y + r}V{y + h - r}"
            f"A{r},{r} 0 0 1 {x + w - r},{y + h}H{x + r}A{r},{r} 0 0 1 {x},{y + h - r}"
            f"V{y + r}A{r},{r} 0 0 1 {x + r},{y}Z")


def diamond(cx, cy, r, ry=None):
    ry = r if ry is None else ry
    return f"M{cx},{cy - ry}L{cx + r},{cy}L{cx},{cy + ry}L{cx - r},{cy}Z"


def ellipse(cx, cy, rx, ry):
    return (f"M{cx - rx},{cy}A{rx},{ry} 0 1 0 {cx + rx},{cy}A{rx},{ry} 0 1 0 {cx - rx},{cy}Z")


def smooth(points, closed=True, t=0.5):
    """Catmull-Rom through points, as cubic path data: lets organic outlines be
    written as a list of control points."""
    p = list(points)
    n = len(p)
    if n < 3:
        return "M" + "L".join(f"{x:.1f},{y:.1f}" for x, y in p)
    out = [f"M{p[0][0]:.1f},{p[0][1]:.1f}"]
    rng = range(n) if closed else range(n - 1)
    for i in rng:
        p0 = p[(i - 1) % n] if closed or i > 0 else p[0]
        p1 = p[i]
        p2 = p[(i + 1) % n]
        p3 = p[(i + 2) % n] if closed or i + 2 < n else p[-1]
        c1 = (p1[0] + (p2[0] - p0[0]) * t / 3, p1[1] + (p2[1] - p0[1]) * t / 3)
        c2 = (p2[0] - (p3[0] - p1[0]) * t / 3, p2[1] - (p3[1] - p1[1]) * t / 3)
        out.append(f"C{c1[0]:.1f},{c1[1]:.1f} {c2[0]:.1f},{c2[1]:.1f} {p2[0]:.1f},{p2[1]:.1f}")
    if closed:
        out.append("Z")
    return "".join(out)


def limb(points, widths):
    """A tapered stroke (arm, leg, tail, tentacle) as a closed outline around a
    centre line, one width per point."""
    left, right = [], []
    n = len(points)
    for i, (x, y) in enumerate(points):
        a = points[max(0, i - 1)]
        b = points[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        nx, ny = -dy / ln, dx / ln
        w = widths[i] / 2
        left.append((x + nx * w, y + ny * w))
        right.append((x - nx * w, y - ny * w))
    return smooth(left + right[::-1], closed=True)


def flame(cx, base, w, h, lean=0.0, seed=0):
    """One tongue of fire, base centre (cx, base), leaning by `lean` × h."""
    r = random.Random(seed)
    tipx = cx + lean * h
    pts = [(cx - w / 2, base),
           (cx - w * 0.55 + lean * h * 0.2, base - h * 0.3),
           (cx - w * (0.25 + r.random() * 0.1) + lean * h * 0.55, base - h * 0.62),
           (tipx, base - h),
           (cx + w * (0.18 + r.random() * 0.1) + lean * h * 0.5, base - h * 0.58),
           (cx + w * 0.52 + lean * h * 0.15, base - h * 0.28),
           (cx + w / 2, base)]
    return smooth(pts, closed=True, t=0.7)


def fire(doc, cx, base, w, h, lean=0.0, seed=1, hot="#fff3b0", mid="#ffa53a", cool="#e2401c",
         tongues=7, glow=True):
    """A bundle of flame tongues with a soft glow: warm light for the whole set."""
    r = random.Random(seed)
    out = []
    if glow:
        out.append(doc.glow(f'<path d="{ellipse(cx + lean * h * 0.4, base - h * 0.4, w * 0.9, h * 0.6)}" fill="{mid}"/>',
                            sd=max(8, w * 0.18), op=0.55))
    g_out = doc.lin([(0, hot), (0.35, mid), (1, cool)], 0, 1, 0, 0)
    for i in range(tongues):
        f = (i + 0.5) / tongues
        x = cx - w / 2 + f * w + (r.random() - 0.5) * w * 0.1
        hh = h * (0.45 + 0.55 * math.sin(math.pi * f) * (0.7 + 0.3 * r.random()))
        ww = w * (0.32 + r.random() * 0.12)
        out.append(f'<path d="{flame(x, base, ww, hh, lean + (f - 0.5) * 0.25, seed * 31 + i)}" fill="{g_out}" opacity="0.92"/>')
    g_in = doc.lin([(0, "#ffffff"), (0.5, hot), (1, mid, 0.2)], 0, 1, 0, 0)
    out.append(f'<path d="{flame(cx + lean * h * 0.1, base, w * 0.45, h * 0.55, lean, seed + 7)}" fill="{g_in}" opacity="0.9"/>')
    return "".join(out)


def sparks(doc, cx, cy, spread_x, spread_y, n=18, seed=3, col="#ffd27a", size=4):
    r = random.Random(seed)
    dots = []
    for _ in range(n):
        x = cx + (r.random() - 0.5) * 2 * spread_x
        y = cy + (r.random() - 0.5) * 2 * spread_y
        s = size * (0.4 + r.random())
        dots.append(f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{s:.1f}" fill="{col}" opacity="{0.5 + r.random() * 0.5:.2f}"/>')
    core = "".join(dots)
    return doc.glow(core, sd=size * 1.5, op=0.9) + core


def eye(doc, cx, cy, r, col="#ffd24a", glow_op=0.9, pupil=True, slit=False):
    out = [doc.glow(f'<circle cx="{cx}" cy="{cy}" r="{r * 2.2}" fill="{col}"/>', sd=r * 1.2, op=glow_op)]
    out.append(f'<circle cx="{cx}" cy="{cy}" r="{r}" fill="{col}"/>')
    out.append(f'<circle cx="{cx - r * 0.25}" cy="{cy - r * 0.25}" r="{r * 0.45}" fill="#fffbe6"/>')
    if pupil:
        if slit:
            out.append(f'<path d="{ellipse(cx, cy, r * 0.22, r * 0.85)}" fill="#1a0a05"/>')
        else:
            out.append(f'<circle cx="{cx + r * 0.1}" cy="{cy + r * 0.1}" r="{r * 0.38}" fill="#1a0a05"/>')
    return "".join(out)


def canopy(seed, x0, x1, y, height, bumps=18, jitter=0.5):
    """A forest edge silhouette (path) from x0 to x1 whose crowns rise to y - height."""
    r = random.Random(seed)
    pts = [(x0, y + 2000)]
    n = bumps
    for i in range(n + 1):
        x = x0 + (x1 - x0) * i / n
        hh = height * (1 - jitter + jitter * r.random())
        pts.append((x, y - hh))
        if i < n:
            pts.append((x + (x1 - x0) / n / 2, y - hh * (0.55 + 0.2 * r.random())))
    pts.append((x1, y + 2000))
    return "M" + "L".join(f"{px:.1f},{py:.1f}" for px, py in pts) + "Z"


def crowns(seed, x0, x1, y, rmin, rmax, n):
    """Rounded tree crowns along a line, a denser and more painterly forest edge."""
    r = random.Random(seed)
    out = []
    for i in range(n):
        x = x0 + (x1 - x0) * (i + r.random() * 0.8) / n
        rr = rmin + (rmax - rmin) * r.random()
        out.append(f"M{x - rr:.1f},{y:.1f}A{rr:.1f},{rr:.1f} 0 1 1 {x + rr:.1f},{y:.1f}Z")
    out.append(f"M{x0},{y}H{x1}V{y + 4000}H{x0}Z")
    return "".join(out)


def palm(x, y, h, lean=0.0, fronds=7, seed=0, width=14):
    """Palm tree silhouette (path data): a curved trunk and drooping fronds."""
    r = random.Random(seed)
    top = (x + lean * h, y - h)
    trunk = limb([(x, y), (x + lean * h * 0.3, y - h * 0.5), top], [width * 1.4, width, width * 0.7])
    parts = [trunk]
    for i in range(fronds):
        a = math.pi * (1.05 + 0.9 * i / (fronds - 1)) + (r.random() - 0.5) * 0.2
        ln = h * (0.32 + 0.12 * r.random())
        ex = top[0] + math.cos(a) * ln
        ey = top[1] + math.sin(a) * ln * 0.55 + ln * 0.35
        mx = top[0] + math.cos(a) * ln * 0.5
        my = top[1] + math.sin(a) * ln * 0.5 - ln * 0.05
        parts.append(limb([top, (mx, my), (ex, ey)], [width * 0.9, width * 1.8, 1]))
    return "".join(parts)


def stars(seed, x0, y0, x1, y1, n, rmax=2.2, col="#f4ead0"):
    r = random.Random(seed)
    out = []
    for _ in range(n):
        out.append(f'<circle cx="{r.uniform(x0, x1):.1f}" cy="{r.uniform(y0, y1):.1f}" '
                   f'r="{r.uniform(0.5, rmax):.1f}" fill="{col}" opacity="{r.uniform(0.3, 0.9):.2f}"/>')
    return "".join(out)


def mix(a, b, t):
    """Blend two #rrggbb colours: t = 0 gives a, 1 gives b."""
    a, b = _long(a), _long(b)
    ca = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    cb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(ca, cb))


def _long(c):
    return "#" + "".join(ch * 2 for ch in c[1:]) if len(c) == 4 else c


def tone(doc, col, light=0.35, dark=0.5, angle=(0, 0, 0.3, 1)):
    """A gradient from a lit to a shaded version of one colour."""
    return doc.lin([(0, mix(col, "#fff4dc", light)), (0.5, col), (1, mix(col, "#02060c", dark))], *angle)


WARM = "#ffb866"
MOON = "#bff0e4"


def form(doc, d, col, rim=WARM, off=(14, 8), soft=6, light=0.3, dark=0.55, outline="#05080c", sw=3):
    """A painted form: tonal gradient fill, light rim from one side and a thin
    dark contour so the shape holds against any ground."""
    return doc.body_shape(d, tone(doc, col, light, dark), rim=rim, off=off, soft=soft,
                          stroke=outline, sw=sw)


def shadow(doc, cx, cy, rx, ry, op=0.55):
    return f'<path d="{ellipse(cx, cy, rx, ry)}" fill="#000" opacity="{op}" filter="{doc.blur(ry * 0.6)}"/>'
