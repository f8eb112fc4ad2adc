#pragma once

#include <memory>
#include <string>

#include "engine/text/font.h"

namespace mv {

class Control;

// What a subtree's text looks like unless a control says otherwise: the font file, its weight
// and its size. Set on a control with Control::set_theme; the nearest theme up the tree applies.
class Theme {
public:
    Theme() = default;
    Theme(std::string font_path, int font_size, int font_weight = 0)
        : font_path_(std::move(font_path)), font_size_(font_size), font_weight_(font_weight) {}

    const std::string& default_font_path() const { return font_path_; }
    void set_default_font_path(std::string path) { font_path_ = std::move(path); }
    int default_font_size() const { return font_size_; }
    void set_default_font_size(int size) { font_size_ = size > 0 ? size : 1; }
    int default_font_weight() const { return font_weight_; }
    void set_default_font_weight(int weight) { font_weight_ = weight; }

    // The font of controls under no theme at all.
    static const Theme& fallback();

private:
    std::string font_path_ = "assets/fonts/AtkinsonHyperlegibleNext-VF.ttf";
    int font_size_ = 16;
    int font_weight_ = 0;
};

// Per-control font overrides: a font file (empty: the theme's) and a size (0: the theme's).
struct FontOverride {
    FontRef font;   // an explicit face at its own size wins over everything
    std::string path;
    int size = 0;
    int weight = -1;  // below 0: the theme's
};

// The font a control draws with: its overrides, then the nearest theme, then the fallback.
FontRef resolve_font(const Control& control, const FontOverride& override_ = {});
// The size that resolve_font would use.
int resolve_font_size(const Control& control, const FontOverride& override_ = {});

}  // namespace mv
