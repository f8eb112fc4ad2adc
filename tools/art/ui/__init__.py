"""The interface pictures (ui_art.py) and the menu's depth-parallax set
(menu_background.py), as jobs for tools/art/gen.py."""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
if HERE not in sys.path:
    sys.path.insert(0, HERE)

import ui_art  # noqa: E402


def jobs():
    # The single-colour icons ship as SVG; a render of each goes on the contact sheet only.
    for path, text in ui_art.svg_files():
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        name = os.path.splitext(os.path.basename(path))[0]
        yield (f"ui_svg_{name}", (lambda t=text: t), f"build/art/svg_icons/{name}.png", 96, 96)
    yield from ui_art.jobs()
