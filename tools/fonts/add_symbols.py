#!/usr/bin/python3
"""Converts one web font (WOFF2 or TTF) to TrueType and draws the two symbols the game's
texts use that the Latin web subsets leave out: the divider mark U+25C6 and the arrow U+2192.

The glyphs are drawn from the font's own hyphen, so the stroke, height and weight follow the
face; in a variable font they follow the weight axis too.

Usage: add_symbols.py <in.woff2|ttf> <out.ttf> [<family> <style>]
With a family and a style, the face's names are set to them: the web subsets of static weights
sometimes carry the name of another instance.
Run with Debian's /usr/bin/python3 (python3-fonttools, python3-brotli).
"""
import sys

from fontTools.pens.boundsPen import BoundsPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont
from fontTools.ttLib.tables.TupleVariation import TupleVariation

DIAMOND = 0x25C6
ARROW = 0x2192


def bounds(glyph_set, name):
    pen = BoundsPen(glyph_set)
    glyph_set[name].draw(pen)
    return pen.bounds


def metrics(glyph_set, cmap):
    """What the two symbols are drawn from: the hyphen (stroke and height), a figure (width)."""
    _, y0, _, y1 = bounds(glyph_set, cmap[ord("-")])
    figure = cmap[ord("0")]
    return {"stroke": y1 - y0, "axis": (y0 + y1) / 2, "advance": glyph_set[figure].width,
            "cap": bounds(glyph_set, cmap[ord("H")])[3]}


def diamond_advance(m, base):
    return m["advance"]


def diamond_points(m, base):
    # Filled diamond on the hyphen's axis, a little under the cap height tall.
    half = 0.34 * m["cap"] + 0.25 * m["stroke"]
    cx, cy = m["advance"] / 2, m["axis"]
    return [(cx, cy + half), (cx + half * 0.86, cy), (cx, cy - half), (cx - half * 0.86, cy)]


def arrow_advance(m, base):
    # Wider than a figure by a fixed amount, so its advance varies exactly as a figure's does.
    return m["advance"] + 0.45 * base["advance"]


def arrow_points(m, base):
    # One closed outline, clockwise: shaft of the hyphen's stroke and a solid head.
    advance = arrow_advance(m, base)
    side = 0.07 * advance
    left, right = side, advance - side
    t = m["stroke"] / 2
    head_h = max(2.4 * m["stroke"], 0.24 * m["cap"])
    head_w = head_h * 1.05
    cy = m["axis"]
    neck = right - head_w
    return [(left, cy - t), (left, cy + t), (neck, cy + t), (neck, cy + head_h),
            (right, cy), (neck, cy - head_h), (neck, cy - t)]


def make_glyph(points):
    pen = TTGlyphPen(None)
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()
    return pen.glyph()


def rounded(points):
    return [(round(x), round(y)) for x, y in points]


def add_symbols(font):
    cmap = font.getBestCmap()
    shapes = {DIAMOND: ("uni25C6", diamond_points, diamond_advance),
              ARROW: ("arrowright", arrow_points, arrow_advance)}
    todo = {cp: s for cp, s in shapes.items() if cp not in cmap}
    if not todo:
        return []
    default = metrics(font.getGlyphSet(), cmap)
    masters = weight_masters(font, cmap)
    glyf, hmtx = font["glyf"], font["hmtx"]
    order = font.getGlyphOrder()
    added = []
    for cp, (name, shape, advance) in sorted(todo.items()):
        pts = rounded(shape(default, default))
        glyph = make_glyph(pts)
        glyf.glyphs[name] = glyph
        order.append(name)
        glyph.recalcBounds(glyf)
        hmtx.metrics[name] = (round(advance(default, default)), glyph.xMin)
        for table in font["cmap"].tables:
            if table.isUnicode():
                table.cmap[cp] = name
        added.append((cp, name, shape, pts))
    font.setGlyphOrder(order)
    glyf.glyphOrder = order
    if masters:
        add_weight_variations(font, cmap, added, masters, default)
    return [cp for cp, *_ in added]


def weight_masters(font, cmap):
    """The hyphen and figure measured at both ends of the weight axis (before glyphs change)."""
    if "fvar" not in font:
        return []
    axis = next(a for a in font["fvar"].axes if a.axisTag == "wght")
    return [(peak, metrics(font.getGlyphSet(location={"wght": value}), cmap))
            for value, peak in ((axis.minValue, -1.0), (axis.maxValue, 1.0))
            if value != axis.defaultValue]


def add_weight_variations(font, cmap, added, masters, default):
    """Deltas at the weight axis ends so the symbols thicken with the text around them."""
    figure = cmap[ord("0")]
    for cp, name, shape, base in added:
        variations = []
        for peak, m in masters:
            pts = rounded(shape(m, default))
            deltas = [(x - bx, y - by) for (x, y), (bx, by) in zip(pts, base)]
            advance_delta = round(m["advance"]) - round(default["advance"])
            # Phantom points: left side stays, advance follows the figures.
            deltas += [(0, 0), (advance_delta, 0), (0, 0), (0, 0)]
            region = (peak, peak, 0.0) if peak < 0 else (0.0, peak, peak)
            variations.append(TupleVariation({"wght": region}, deltas))
        font["gvar"].variations[name] = variations
        if "HVAR" in font and font["HVAR"].table.AdvWidthMap is not None:
            # Reuse the figure's advance deltas, which the phantom points above match.
            width_map = font["HVAR"].table.AdvWidthMap.mapping
            width_map[name] = width_map[figure]


def set_names(font, family, style):
    """Names for one static face: the legacy family holds the weight unless it is Regular/Bold."""
    ribbi = style in ("Regular", "Bold", "Italic", "Bold Italic")
    names = {1: family if ribbi else f"{family} {style}", 2: style if ribbi else "Regular",
             4: f"{family} {style}", 6: f"{family.replace(' ', '')}-{style.replace(' ', '')}"}
    if not ribbi:
        names.update({16: family, 17: style})
    table = font["name"]
    for name_id in (16, 17):
        table.removeNames(nameID=name_id)
    for name_id, text in names.items():
        table.removeNames(nameID=name_id)
        table.setName(text, name_id, 3, 1, 0x409)
        table.setName(text, name_id, 1, 0, 0)


def main():
    if len(sys.argv) not in (3, 5):
        sys.exit(__doc__)
    font = TTFont(sys.argv[1], recalcTimestamp=False, lazy=False)
    font.flavor = None
    if len(sys.argv) == 5:
        set_names(font, sys.argv[3], sys.argv[4])
    added = add_symbols(font)
    font.save(sys.argv[2])
    check = TTFont(sys.argv[2]).getBestCmap()
    missing = [f"U+{cp:04X}" for cp in (DIAMOND, ARROW) if cp not in check]
    if missing:
        sys.exit(f"{sys.argv[2]}: still missing {' '.join(missing)}")
    print(f"{sys.argv[2]}: drew {' '.join(f'U+{cp:04X}' for cp in added) or 'nothing'}")


if __name__ == "__main__":
    main()
