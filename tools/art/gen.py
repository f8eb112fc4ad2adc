"""Writes every SVG source and a manifest of (svg, png, width, height) lines.

Usage: gen.py OUT_DIR [name-filter]
"""
import os
import sys

import cards

OUT_CARDS = "assets/card_game_new"


def jobs():
    """(name, svg text thunk, output png relative to the repo, width, height)."""
    yield ("frame", lambda: cards.frame(), f"{OUT_CARDS}/Asset cards/Frame-Neutro-frente.png", 1126, 1480)
    yield ("ground_player", lambda: cards.background(False),
           f"{OUT_CARDS}/Asset cards/Background-frame-Neutro_Player_frente.png", 1126, 1480)
    yield ("ground_rival", lambda: cards.background(True),
           f"{OUT_CARDS}/Asset cards/Background-frame-Neutro_Inimigo_frente.png", 1126, 1480)
    yield ("back_rival", lambda: cards.back("enemy"),
           f"{OUT_CARDS}/Mockup Card Frente e verso/Neutro_Inimigo_fundo.png", 1126, 1480)
    for kind in ("fogo", "folha", "modal_art", "modal", "premium"):
        yield (f"back_{kind}", (lambda k=kind: cards.back(k)), f"assets/ui/collection/backs/{kind}.png", 563, 740)
    try:
        import figures
    except ImportError:
        return
    yield from figures.jobs()
    import complete
    yield from complete.jobs()
    import scenarios
    yield from scenarios.jobs()
    import ui
    yield from ui.jobs()


def main():
    out = sys.argv[1]
    filt = sys.argv[2] if len(sys.argv) > 2 else ""
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "manifest.tsv"), "w", encoding="utf-8") as man:
        for name, make, png, w, h in jobs():
            if filt and filt not in name:
                continue
            path = os.path.join(out, name + ".svg")
            with open(path, "w", encoding="utf-8") as f:
                f.write(make())
            man.write(f"{path}\t{png}\t{w}\t{h}\t{name}\n")


if __name__ == "__main__":
    main()
