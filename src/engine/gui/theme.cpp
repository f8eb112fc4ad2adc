/*
 * Picks a control's font and font size by taking its own override first, then the nearest theme up
 * the tree, then a shared default theme.
 */
#include "engine/gui/theme.h"

#include "engine/gui/control.h"

namespace mv {

const Theme& Theme::fallback() {
    static const Theme theme;
    return theme;
}

namespace {
const Theme& theme_of(const Control& c) {
    const Theme* t = c.find_theme();
    return t ? *t : Theme::fallback();
}
}  // namespace

int resolve_font_size(const Control& control, const FontOverride& o) {
    if (o.font) return o.font->size();
    return o.size > 0 ? o.size : theme_of(control).default_font_size();
}

FontRef resolve_font(const Control& control, const FontOverride& o) {
    if (o.font) return o.font;
    const Theme& t = theme_of(control);
    const std::string& path = o.path.empty() ? t.default_font_path() : o.path;
    // File, size and weight fall back separately. Weight 0 counts as an override, whereas size 0
    // does not.
    return Font::load(path, o.size > 0 ? o.size : t.default_font_size(), o.weight >= 0 ? o.weight : t.default_font_weight());
}

}  // namespace mv
