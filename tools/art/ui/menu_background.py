"""The menu's depth-parallax picture and its three maps, all drawn from one
list of layers so they line up pixel for pixel:

- approved_art: the painting (the Caipora on her peccary in a moonlit clearing);
- depth_map: grey per layer, black far away, white nearest the viewer;
- moon_rim: white where a layer's edge faces the moon (upper right);
- power_mask: white where the picture may pulse (the guardian's glow, fireflies, the fire).
"""
import random

import figures
from lib import Doc, canopy, crowns, palm, stars, fire, sparks, ellipse, smooth

W, H = 1920, 1080
MOON = (1560, 230)
# The guardian's card figure, placed right of the menu rail.
FIG = "translate(930 250) scale(0.76)"


def _fern(x, y, s, seed):
    r = random.Random(seed)
    out = []
    for i in range(7):
        a = -150 + i * 20 + r.uniform(-6, 6)
        ln = s * r.uniform(0.7, 1.0)
        out.append(f'<path d="M0,0 C{ln * 0.3},{-ln * 0.5} {ln * 0.7},{-ln * 0.55} {ln},{-ln * 0.2} '
                   f'C{ln * 0.6},{-ln * 0.3} {ln * 0.3},{-ln * 0.2} 0,0Z" transform="translate({x} {y}) rotate({a + 90})"/>')
    return "".join(out)


def layers(d, halo=True):
    """(depth 0..1, fragment) from far to near; without the halo the figure's
    glow disc and ground shadow stay out (the maps want only solid forms)."""
    out = []
    far = canopy(3, -60, W + 60, 640, 230, 30)
    out.append((0.12, f'<path d="{far}" fill="#0d3640"/>'))
    mid = crowns(5, -80, W + 80, 760, 50, 120, 26)
    out.append((0.28, f'<path d="{mid}" fill="#0a2a32"/>'))
    palms = "".join(f'<path d="{palm(x, 1100, h, lean, 8, i, 22)}"/>'
                    for i, (x, h, lean) in enumerate(((140, 760, 0.1), (420, 620, 0.16), (1820, 820, -0.12), (1660, 600, -0.18))))
    out.append((0.45, f'<g fill="#061a20">{palms}</g>'))
    ground = smooth([(-40, 900), (400, 860), (900, 880), (1400, 860), (1960, 890), (1960, 1200), (-40, 1200)], t=0.6)
    out.append((0.6, f'<path d="{ground}" fill="{d.lin([(0, "#17403a"), (1, "#07171a")])}"/>'))
    GROUND[0] = ground
    parts = figures.caipora(d)
    fig = "".join(parts if halo else parts[2:])
    out.append((0.85, f'<g transform="{FIG}">{fig}</g>'))
    ferns = "".join(_fern(x, 1090, s, i) for i, (x, s) in enumerate(((60, 260), (320, 200), (760, 150), (1300, 170), (1760, 280), (1900, 220))))
    out.append((0.95, f'<g fill="#03100f">{ferns}</g>'))
    return out


def _sky(d):
    d.add(f'<rect width="{W}" height="{H}" fill="{d.lin([(0, "#050d1c"), (0.5, "#0b2636"), (1, "#0f3a40")])}"/>')
    d.add(stars(9, 0, 0, W, 620, 170, 2.4))
    mx, my = MOON
    d.add(d.glow(f'<circle cx="{mx}" cy="{my}" r="200" fill="#bff0e4"/>', sd=70, op=0.35))
    d.add(f'<circle cx="{mx}" cy="{my}" r="82" fill="{d.rad([(0, "#fffbea"), (0.8, "#e6f4ea"), (1, "#bfe0d8")])}"/>')
    d.add(f'<circle cx="{mx - 24}" cy="{my + 10}" r="16" fill="#c9ded6" opacity="0.5"/>'
          f'<circle cx="{mx + 28}" cy="{my - 22}" r="10" fill="#c9ded6" opacity="0.5"/>')


FIRE = (640, 930)
GROUND = [""]  # the clearing's outline, kept by layers() for the depth ramp


def _fire_spot(d):
    x, y = FIRE
    logs = "".join(f'<path d="M{x - 70},{y + 6 + i * 4}L{x + 70},{y - 10 + i * 10}" stroke="{c}" stroke-width="16" stroke-linecap="round"/>'
                   for i, c in enumerate(("#3a2416", "#4a2e1a")))
    return logs + fire(d, x, y, 90, 150, 0.05, 5)


def art():
    d = Doc(W, H)
    _sky(d)
    for depth, frag in layers(d):
        d.add(frag)
        if depth == 0.6:
            d.add(f'<path d="{ellipse(FIRE[0], FIRE[1] + 5, 110, 20)}" fill="#1a0c06"/>', _fire_spot(d))
            d.add(f'<rect width="{W}" height="{H}" fill="{d.rad([(0, "#ff9a3a", 0.32), (1, "#ff9a3a", 0)], FIRE[0] / W, FIRE[1] / H, 0.5)}"/>')
            # moonlight pooled on the clearing
            d.add(f'<path d="{ellipse(1400, 960, 520, 70)}" fill="#bff0e4" opacity="0.10" filter="{d.blur(30)}"/>')
    d.add(sparks(d, FIRE[0], 760, 120, 140, 16, 7, "#ffd27a", 4))
    d.add(sparks(d, 1100, 600, 700, 300, 14, 8, "#c8ffb0", 3))
    d.add(f'<rect width="{W}" height="{H}" fill="{d.rad([(0, "#000", 0), (0.7, "#000", 0.1), (1, "#000", 0.5)], 0.6, 0.5, 0.8)}"/>')
    return d.render()


def _flat(d, grey):
    i = d.uid("fl")
    d.defs.append(f'<filter id="{i}" color-interpolation-filters="sRGB"><feFlood flood-color="{grey}"/>'
                  f'<feComposite in2="SourceAlpha" operator="in"/></filter>')
    return f"url(#{i})"


def _rim(d, width):
    i = d.uid("rim")
    d.defs.append(
        f'<filter id="{i}" x="-5%" y="-5%" width="110%" height="110%" color-interpolation-filters="sRGB">'
        f'<feComponentTransfer in="SourceAlpha" result="a"><feFuncA type="linear" slope="4"/></feComponentTransfer>'
        f'<feOffset in="a" dx="{-width}" dy="{width}" result="o"/>'
        f'<feComposite in="a" in2="o" operator="out" result="r"/>'
        f'<feGaussianBlur in="r" stdDeviation="{width * 0.35}" result="b"/>'
        f'<feFlood flood-color="#fff"/><feComposite in2="b" operator="in"/></filter>')
    return f"url(#{i})"


def depth_map():
    d = Doc(W, H)
    d.add(f'<rect width="{W}" height="{H}" fill="{d.lin([(0, "#000"), (1, "#101010")])}"/>')
    for depth, frag in layers(d, False):
        v = round(depth * 255)
        d.add(f'<g filter="{_flat(d, f"#{v:02x}{v:02x}{v:02x}")}">{frag}</g>')
        if depth == 0.6:
            # the clearing comes toward the viewer: far at the tree line, near at the bottom edge
            ramp = d.lin([(0, "#8c8c8c"), (1, "#d0d0d0")], 0, 860, 0, H, "userSpaceOnUse")
            d.add(f'<path d="{GROUND[0]}" fill="{ramp}"/>')
    return d.render()


def moon_rim():
    d = Doc(W, H)
    d.add(f'<rect width="{W}" height="{H}" fill="#000"/>')
    for depth, frag in layers(d, False):
        if depth < 0.25 or depth > 0.9:
            continue
        d.add(f'<g filter="{_rim(d, 10 if depth == 0.85 else 6)}" opacity="{0.5 + depth * 0.5:.2f}">{frag}</g>')
    # fade the rim away from the moon
    d.add(f'<rect width="{W}" height="{H}" fill="{d.rad([(0, "#000", 0), (0.6, "#000", 0.2), (1, "#000", 0.8)], 0.8, 0.2, 0.9)}"/>')
    return d.render()


def power_mask():
    d = Doc(W, H)
    d.add(f'<rect width="{W}" height="{H}" fill="#000"/>')
    fig = d.glow(f'<g filter="{_flat(d, "#ffffff")}"><g transform="{FIG}">{"".join(figures.caipora(d)[2:])}</g></g>', sd=24, op=0.55)
    d.add(fig)
    d.add(d.glow(f'<path d="{ellipse(FIRE[0], FIRE[1] - 70, 120, 130)}" fill="#fff"/>', sd=40, op=0.9))
    r = random.Random(4)
    motes = "".join(f'<circle cx="{r.uniform(0, W):.0f}" cy="{r.uniform(300, 1000):.0f}" r="{r.uniform(6, 14):.0f}" fill="#fff"/>' for _ in range(24))
    d.add(d.glow(motes, sd=8, op=0.9))
    return d.render()


def jobs():
    base = "assets/ui/menu_background/caipora"
    yield ("ui_bg_menu_art", art, f"{base}/approved_art.png", W, H)
    yield ("ui_bg_menu_depth", depth_map, f"{base}/depth_map.png", W, H)
    yield ("ui_bg_menu_rim", moon_rim, f"{base}/moon_rim.png", W, H)
    yield ("ui_bg_menu_power", power_mask, f"{base}/power_mask.png", W, H)
