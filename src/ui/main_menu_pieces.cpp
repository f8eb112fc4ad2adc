/*
 * Builds the menu's background, logo and new-item marker and passes them on as plain mv types, so
 * callers need not know the concrete classes; the background setters recognise theirs by its type.
 */
#include "ui/main_menu_pieces.h"

#include "ui/menu_background/caipora_background.h"
#include "ui/mirre_card.h"
#include "ui/new_reward_outline.h"

namespace mirre {

std::unique_ptr<mv::Control> make_menu_background(bool reduced_motion) {
    auto background = std::make_unique<DepthBackground>();
    background->set_name(DepthBackground::NAME);
    background->reduced_motion = reduced_motion;
    background->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    background->set_mouse_filter(mv::MouseFilter::Ignore);
    return background;
}

void resume_menu_background(mv::Node* background) {
    // The cast gives null for a missing background and for a node of another type alike, so both
    // are ignored.
    if (auto* depth = dynamic_cast<DepthBackground*>(background))
        depth->resume_menu_motion();
}

void set_menu_background_reduced_motion(mv::Node* background, bool reduced_motion) {
    if (auto* depth = dynamic_cast<DepthBackground*>(background))
        depth->reduced_motion = reduced_motion;
}

mv::TextureRef menu_sidebar_logo() {
    return MirreCard::framed_portrait(mv::load_texture("assets/ui/the_mirre_vantle_logo_full.png"));
}

void attach_new_item_marker(mv::Control& item) {
    NewRewardOutline::attach(item, "all");
}

}  // namespace mirre
