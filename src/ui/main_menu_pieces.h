#pragma once

#include <memory>

#include "engine/render/texture.h"

namespace mv {
class Control;
class Node;
}  // namespace mv

namespace mirre {

// Pieces of the menu that come from other modules: the living background and the new-item
// marker of the sidebar's collection item, in one place so the menu itself never changes
// when they do.

// The background named "CaiporaDepthBackground", spanning the screen.
std::unique_ptr<mv::Control> make_menu_background(bool reduced_motion);
// Both do nothing without a background.
void resume_menu_background(mv::Node* background);
void set_menu_background_reduced_motion(mv::Node* background, bool reduced_motion);

// The sidebar logo, cropped to its visible part (decoded once for the run).
mv::TextureRef menu_sidebar_logo();

// Marks the item while the player has a new card or card back to look at.
void attach_new_item_marker(mv::Control& item);

}  // namespace mirre
