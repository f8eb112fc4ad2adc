#include "ui/catalog_scroll_style.h"

#include <memory>

#include "engine/gui/scroll_container.h"
#include "engine/gui/style_box.h"
#include "engine/render/texture.h"

namespace mirre::CatalogScrollStyle {

namespace {
std::shared_ptr<mv::StyleBoxTexture> piece(const mv::TextureRef& source, mv::Rect2 region,
                                           float cap) {
    auto style = std::make_shared<mv::StyleBoxTexture>();
    style->set_texture(source);
    style->set_region(region);
    style->set_texture_margin(mv::Side::Top, cap);
    style->set_texture_margin(mv::Side::Bottom, cap);
    return style;
}
}  // namespace

void apply(mv::ScrollContainer& view) {
    // Without the picture the engine's own bar stays: a missing file never hides the bar.
    const mv::TextureRef source = mv::load_texture(SOURCE);
    if (!source)
        return;
    auto track = piece(source, {0, 140, 15, 600}, 3);
    auto thumb = piece(source, {0, 0, 15, 113}, 8);
    thumb->set_content_margin(mv::Side::Left, 3);
    thumb->set_content_margin(mv::Side::Right, 3);
    thumb->set_content_margin(mv::Side::Top, 18);
    thumb->set_content_margin(mv::Side::Bottom, 18);
    // The view has no arrow buttons, so nothing else needs skinning.
    view.set_bar_styles(mv::ScrollContainer::Vertical, track, thumb, thumb, thumb);
    view.set_bar_min_thickness(mv::ScrollContainer::Vertical, 7);
}

}  // namespace mirre::CatalogScrollStyle
