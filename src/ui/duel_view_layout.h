#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math2d.h"

namespace mv {
class Tween;
}

namespace mirre {

// What the duel screen's layout keeps between passes and rebuilds.
struct DuelViewLayoutState {
    // The board card size of the last layout; the entrance measures by it when no hand card is
    // left.
    mv::Vec2 board_card_size;
    // Offsets of the zoomed board's scroll view, so that a rebuild reopens it where it was.
    mv::Vec2 zoom_scroll_offsets;
    // Fractions of a unit the zoomed board's edge scrolling has yet to apply.
    mv::Vec2 edge_scroll_remainder;
    // Where each hand card (by card id) and rival back (by its card_id mark) stood on the screen
    // before the latest placement, and the slides running toward the new places.
    std::map<std::string, mv::Vec2> reflow_from;
    std::vector<std::shared_ptr<mv::Tween>> reflow_tweens;
};

}  // namespace mirre
