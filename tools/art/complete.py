"""The two complete prismatic cards and the deck-strip slices of every card."""
import math

from lib import Doc, rrect, diamond, ellipse, canopy, crowns, palm, stars, sparks, fire, smooth
import cards
import figures
import figures2

W, H = cards.W, cards.H
TITLE_FONT = "Cinzel, C059, serif"
VALUE_FONT = "Atkinson Hyperlegible Next, sans-serif"
IVORY = "#f0ede0"

NAMES = {
    "mula_sem_cabeca": "Mula sem Cabeça", "saci_perere": "Saci-Pererê", "iara": "Iara", "boitata": "Boitatá",
    "boto_cor_de_rosa": "Boto-cor-de-rosa", "caipora": "Caipora", "cuca": "Cuca", "lobisomem": "Lobisomem",
    "bicho_papao": "Bicho-papão", "corpo_seco": "Corpo Seco", "mapinguari": "Mapinguari", "curupira": "Curupira",
    "anhanga": "Anhangá", "capelobo": "Capelobo", "chupa_cabra": "Chupa-cabra", "vitoria_regia": "Vitória-régia",
    "pai_do_mato": "Pai do Mato", "cavalo_marinho_macho": "Cavalo-marinho macho",
    "cavalo_marinho_femea": "Cavalo-marinho fêmea", "caipora_passiva": "Caipora passiva",
    "caipora_enfurecida": "Caipora enfurecida", "lobisomem_transformado": "Lobisomem transformado",
    "teiniagua_meia_transformacao": "Teiniaguá meia transformação", "teiniagua_transformada": "Teiniaguá transformada",
}
ORDER = list(NAMES)
# Side values printed on the complete cards: top, right, bottom, left.
VALUES = {"caipora_enfurecida": (9, 4, 5, 6), "lobisomem_transformado": (8, 3, 6, 4)}
# Where the printed badges sit, as fractions of the picture (the game draws its
# comparison rings at the same centres).
RINGS = {"top": (0.5, 0.052), "right": (0.91, 0.5), "bottom": (0.5, 0.964), "left": (0.087, 0.5)}
PRISMATIC = set(VALUES)


def figure_fn(fid):
    for f, _, fn in figures.all_figures():
        if f == fid:
            return fn
    return figures2.COMPLETE_FIGURES[fid]


def figure_group(d, fid):
    t = figures.FIT.get(fid, "")
    return f'<g transform="{t}">' + "".join(figure_fn(fid)(d)) + "</g>"


def prism_gradient(d, op=1.0):
    return d.lin([(0, "#ff7ad9", op), (0.17, "#ffd36a", op), (0.34, "#8affc1", op), (0.5, "#7ac8ff", op),
                  (0.67, "#c58aff", op), (0.84, "#ff9a7a", op), (1, "#ff7ad9", op)], 0, 0, 1, 1)


def prism_metal(d):
    return d.lin([(0, "#8a6a2a"), (0.12, "#ffe9a8"), (0.25, "#ff9ad8"), (0.38, "#fff2c2"), (0.5, "#8ae8ff"),
                  (0.62, "#f6dc8a"), (0.75, "#c8a0ff"), (0.88, "#ffe9a8"), (1, "#7a5a22")], 0, 0, 1, 1)


def title_text(text, x, y, size, max_w, fill=IVORY, anchor="middle", weight=800, family=TITLE_FONT):
    est = len(text) * size * 0.78
    fit = f' textLength="{max_w}" lengthAdjust="spacingAndGlyphs"' if est > max_w else ""
    common = (f'x="{x}" y="{y}" font-family="{family}" font-weight="{weight}" font-size="{size}" '
              f'text-anchor="{anchor}"{fit}')
    return (f'<text {common} fill="none" stroke="#120a02" stroke-width="{size * 0.16:.1f}" stroke-linejoin="round">{text}</text>'
            f'<text {common} fill="{fill}">{text}</text>')


def _backdrop(d, fid):
    if fid == "caipora_enfurecida":
        out = [f'<path d="{cards.CARD}" fill="{d.lin([(0, "#2a0608"), (0.45, "#7a1a0c"), (0.8, "#d8541a"), (1, "#ffb04a")])}"/>']
        out.append(f'<path d="{crowns(31, -40, W + 40, 1150, 70, 150, 11)}" fill="#1a0606"/>')
        for i, x in enumerate((120, 330, 800, 1010)):
            out.append(fire(d, x, 1180, 220, 520 + (i % 2) * 160, 0.05 * (i - 1.5), 300 + i, tongues=6))
        out.append(f'<path d="{palm(140, 1250, 560, 0.1, 8, 7, 18)}{palm(1000, 1250, 600, -0.12, 8, 8, 18)}" fill="#120404"/>')
        out.append(sparks(d, W / 2, 700, 520, 620, 70, 77, "#ffd27a", 5))
    else:
        out = [f'<path d="{cards.CARD}" fill="{d.lin([(0, "#0a1230"), (0.55, "#10284a"), (1, "#050a18")])}"/>']
        out.append(stars(91, 40, 40, W - 40, 900, 160, 2.8, "#f0f4ff"))
        out.append(f'<path d="{crowns(41, -40, W + 40, 1150, 60, 140, 12)}" fill="#0a1428"/>')
        out.append(f'<path d="{palm(120, 1260, 600, 0.12, 8, 9, 18)}{palm(1010, 1260, 560, -0.1, 8, 10, 18)}" fill="#060c1a"/>')
        out.append(f'<path d="{canopy(43, -20, W + 20, 1300, 80, 26, 0.6)}" fill="#03060e"/>')
    return "".join(out)


def _badge(d, cx, cy, value, metal):
    r = 54
    out = [f'<circle cx="{cx}" cy="{cy}" r="{r + 14}" fill="#000" opacity="0.5" filter="{d.blur(8)}"/>',
           f'<circle cx="{cx}" cy="{cy}" r="{r + 8}" fill="{metal}"/>',
           f'<circle cx="{cx}" cy="{cy}" r="{r - 2}" fill="{d.rad([(0, "#1a2a30"), (1, "#04080a")])}"/>',
           f'<circle cx="{cx}" cy="{cy}" r="{r - 8}" fill="none" stroke="#fff2c2" stroke-width="2" opacity="0.5"/>']
    # The digits in the face the game prints every other card's values in.
    out.append(title_text(str(value), cx, cy + 27, 76, 200, weight=700, family=VALUE_FONT))
    return "".join(out)


def complete_card(fid):
    d = Doc(W, H)
    metal = prism_metal(d)
    body = [f'<g clip-path="{d.clip(cards.CARD)}">', _backdrop(d, fid)]
    body.append(f'<g transform="translate(50,120) scale(1.03)">{figure_group(d, fid)}</g>')
    # holographic foil: diagonal bands of colour over the whole picture
    bands = "".join(f"M{x},0L{x + 160},0L{x - 640},{H}L{x - 800},{H}Z" for x in range(0, W + 900, 420))
    body.append(f'<path d="{bands}" fill="{prism_gradient(d)}" opacity="0.09"/>')
    body.append(f'<path d="{cards.CARD}" fill="{prism_gradient(d)}" opacity="0.08"/>')
    vig = d.rad([(0, "#000", 0), (0.75, "#000", 0.1), (1, "#000", 0.55)])
    body.append(f'<path d="{cards.CARD}" fill="{vig}"/>')
    # title banner above the bottom badge
    ty = 1300
    plate = f"M150,{ty}L200,{ty - 48}H926L976,{ty}L926,{ty + 48}H200Z"
    body.append(f'<path d="{plate}" fill="#000" opacity="0.5" filter="{d.blur(10)}" transform="translate(0,8)"/>')
    body.append(f'<path d="{plate}" fill="{d.lin([(0, "#1a1030"), (0.5, "#06080e"), (1, "#1a1030")], 0, 0, 0, 1)}" stroke="{metal}" stroke-width="7"/>')
    body.append(title_text(cards_name(fid).upper(), W / 2, ty + 16, 46, 660))
    body.append('</g>')
    body.append(f'<path d="{cards.CARD}" fill="none" stroke="{metal}" stroke-width="30"/>')
    body.append(f'<path d="{rrect(36, 36, W - 72, H - 72, 40)}" fill="none" stroke="{metal}" stroke-width="5"/>')
    fl = "".join(cards.filigree(cx, cy, sx, sy, 1.0) for sx, sy, cx, cy in
                 [(1, 1, 56, 56), (-1, 1, W - 56, 56), (1, -1, 56, H - 56), (-1, -1, W - 56, H - 56)])
    body.append(f'<path d="{fl}" fill="{metal}"/>')
    top, right, bottom, left = VALUES[fid]
    for side, v in (("top", top), ("right", right), ("bottom", bottom), ("left", left)):
        fx, fy = RINGS[side]
        body.append(_badge(d, round(fx * W, 1), round(fy * H, 1), v, metal))
    d.add(*body)
    return d.render()


def cards_name(fid):
    return NAMES[fid]


# Height, in figure canvas units, that each deck strip centres on (the face).
STRIP_FOCUS = {
    "mula_sem_cabeca": 560, "saci_perere": 330, "iara": 400, "boitata": 330, "boto_cor_de_rosa": 360, "caipora": 430,
    "caipora_passiva": 380, "cuca": 360, "lobisomem": 330, "bicho_papao": 380, "corpo_seco": 360, "mapinguari": 420,
    "curupira": 330, "anhanga": 380, "capelobo": 380, "chupa_cabra": 360, "vitoria_regia": 420, "pai_do_mato": 380,
    "cavalo_marinho_macho": 380, "cavalo_marinho_femea": 380, "teiniagua_meia_transformacao": 400,
    "teiniagua_transformada": 360, "caipora_enfurecida": 400, "lobisomem_transformado": 380,
}
# Figures shown smaller in their strip, so that more than the face shows (the headless mule has
# no face: her body and the fire from her neck must both show).
STRIP_SCALE = {"mula_sem_cabeca": 0.3}
SW, SH = 696, 264


def _split(name):
    words = name.split()
    if len(name) <= 13 or len(words) == 1:
        return [name]
    best = None
    for i in range(1, len(words)):
        a, b = " ".join(words[:i]), " ".join(words[i:])
        score = max(len(a), len(b))
        if best is None or score < best[0]:
            best = (score, a, b)
    return [best[1], best[2]]


def strip(fid):
    """A wide slice of the card: its ground, the figure's face and its name."""
    d = Doc(SW, SH)
    shape = rrect(4, 4, SW - 8, SH - 8, 26)
    prism = fid in PRISMATIC
    metal = prism_metal(d) if prism else cards.gold_metal(d)
    out = [f'<g clip-path="{d.clip(shape)}">']
    if fid == "caipora_enfurecida":
        ground = d.lin([(0, "#2a0608"), (0.6, "#8a200c"), (1, "#e8641a")], 0, 0, 1, 0)
    elif fid == "lobisomem_transformado":
        ground = d.lin([(0, "#060a1a"), (0.6, "#142c54"), (1, "#2a4a7a")], 0, 0, 1, 0)
    else:
        ground = d.lin([(0, "#051419"), (0.55, "#0b2b37"), (1, "#14545a")], 0, 0, 1, 0)
    out.append(f'<path d="{shape}" fill="{ground}"/>')
    if fid:
        s = STRIP_SCALE.get(fid, 0.5)
        f = STRIP_FOCUS.get(fid, 420)
        out.append(f'<g transform="translate({SW - 500 * s - 90},{SH / 2 - f * s}) scale({s})">{figure_group(d, fid)}</g>')
        fade = d.lin([(0, "#04101a", 0.95), (0.42, "#04101a", 0.75), (0.62, "#04101a", 0)], 0, 0, 1, 0)
        out.append(f'<path d="{shape}" fill="{fade}"/>')
        lines = _split(NAMES[fid])
        size = 38 if len(lines) == 1 else 34
        y0 = SH / 2 + size * 0.36 - (len(lines) - 1) * size * 0.6
        for i, line in enumerate(lines):
            est = len(line) * size * 0.78
            out.append(title_text(line.upper(), 40, y0 + i * size * 1.2, size, min(330, est), anchor="start"))
    else:
        out.append(cards.sigil(d, SW / 2, SH / 2, 0.5, metal))
    if prism:
        bands = "".join(f"M{x},0L{x + 60},0L{x - 200},{SH}L{x - 260},{SH}Z" for x in range(0, SW + 300, 170))
        out.append(f'<path d="{bands}" fill="{prism_gradient(d)}" opacity="0.18"/>')
    out.append('</g>')
    out.append(f'<path d="{shape}" fill="none" stroke="{metal}" stroke-width="8"/>')
    out.append(f'<path d="{rrect(14, 14, SW - 28, SH - 28, 18)}" fill="none" stroke="{metal}" stroke-width="2" opacity="0.8"/>')
    for x in (14, SW - 14):
        out.append(f'<path d="{diamond(x, SH / 2, 12, 18)}" fill="{metal}"/>')
    d.add(*out)
    return d.render()


def jobs():
    yield ("complete_caipora_enfurecida", lambda: complete_card("caipora_enfurecida"),
           "assets/card_game_new/Personagens/caipora_enfurecida_carta.png", W, H)
    yield ("complete_lobisomem_transformado", lambda: complete_card("lobisomem_transformado"),
           "assets/card_game_new/Personagens/lobisomem_transformado.png", W, H)
    for fid in ORDER:
        yield (f"strip_{fid}", (lambda f=fid: strip(f)), f"assets/ui/collection/selection/{fid}.png", SW, SH)
    # The fallback strip: the catalogue names it beside the selection folder;
    # a copy inside the folder serves readers that look there.
    yield ("strip_model", lambda: strip(""), "assets/ui/collection/selected_card_model.png", SW, SH)
    yield ("strip_model_in_folder", lambda: strip(""), "assets/ui/collection/selection/selected_card_model.png", SW, SH)
