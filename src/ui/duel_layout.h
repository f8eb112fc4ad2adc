#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math2d.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {

// Where a scenario picture lands on a screen of `size`, and the board sockets, hand columns and
// widest hand card that the picture allows there. The backdrop draws from it and the wide layout
// places the board and the hands on it, so both always agree.
struct StageGeometry {
    mv::Rect2 image;                   // the picture's rectangle on the screen
    std::array<mv::Rect2, 9> sockets;  // cell 0 first, row by row
    float rival_column_x = 0.0f;       // centre of the rival's hand column
    float player_column_x = 0.0f;      // centre of the player's hand column
    float hand_width_limit = 0.0f;

    // The smallest rectangle holding the nine sockets.
    mv::Rect2 arena() const;
};

// Empty for a screen without area. The touch layout stretches the picture over a landscape
// screen; otherwise it keeps its proportions, centred, and a short landscape window keeps a band
// free above and below it for the header and the footer.
mv::Rect2 stage_image_rect(mv::Vec2 size, bool touch);
StageGeometry stage_geometry(int scenario_id, mv::Vec2 size, bool touch);

// A clamp whose bounds may cross on tiny screens: then the upper bound wins, never undefined.
float clamp_crossing(float value, float lo, float hi);

enum class DuelLayoutKind { Wide, Portrait, Zoomed };

// What the layout pass needs to know of the screen and the match view.
struct DuelLayoutInput {
    mv::Vec2 screen;
    MirreVantleUI::Margins safe{12, 12, 12, 12};
    bool touch = false;
    bool board_zoom = false;  // the zoomed board is wanted (kept only on portrait screens)
    StageGeometry stage;      // of the current scenario at this screen size
    int player_cards = 0;
    int rival_backs = 0;
    // Horizontal centres of the visible part of the rival's back and of the card frame.
    float back_ink_centre = 0.5f;
    float frame_ink_centre = 0.5f;
    // Line height of the score digits' font at a size; without it the size itself.
    std::function<float(int)> digit_line_height;
};

// A control's place and look in one layout; `visible` false hides it, `placed` false leaves it
// where it was built.
struct Slot {
    mv::Rect2 rect;
    bool placed = false;
    bool visible = true;
    int font_size = 0;  // 0: keep the size it was built with
};

// Every place the layout pass gives, rounded to whole pixels. Rectangles are on the screen,
// except where a comment names the parent they are relative to.
struct DuelLayout {
    DuelLayoutKind kind = DuelLayoutKind::Wide;
    bool wide = false;
    bool touch_hud = false;
    bool board_zoom = false;  // after the pass: every wide layout turns it off

    mv::Rect2 safe;

    Slot header;
    Slot title;           // relative to the header
    Slot menu_button;     // relative to the header
    Slot restart_button;  // relative to the header
    Slot zoom_button;
    std::string_view zoom_text;
    Slot inspect_button;
    Slot score_strip;
    bool compact_score = false;  // the zoomed board's one-line score with the turn word
    Slot scroll_hint;
    Slot turn_instruction;
    Slot status;
    bool status_wraps = false;

    // The board grid; cells relative to it, landing rectangles and portraits relative to a cell.
    Slot board_grid;
    mv::Vec2 board_grid_minimum;
    std::array<mv::Rect2, 9> cells;
    std::array<mv::Rect2, 9> landings;
    std::array<mv::Rect2, 9> portraits;
    bool integrated_art = true;  // the picture's sockets show under the cells
    bool readable_zoom = false;  // portraits drawn for reading at a fixed large size
    mv::Vec2 board_card_size;

    // The hands: cards and backs relative to their hand, the hands relative to their scroll view
    // when there is one.
    Slot opponent_hand;
    Slot human_hand;
    mv::Vec2 human_hand_minimum;
    std::vector<mv::Rect2> hand_cards;  // card 0 is the first card of the hand
    std::vector<int> hand_card_z;       // its base z index (wide columns stack by it)
    std::vector<mv::Rect2> rival_backs;
    Slot opponent_count;
    Slot human_count;
    float count_minimum_height = 0.0f;

    // Scroll views the layout needs: absent ones are dissolved.
    Slot hand_scroll;
    Slot board_zoom_scroll;
};

// Whether a duel screen opening at this size starts with the zoomed board.
bool initial_board_zoom(mv::Vec2 screen);
DuelLayout compute_duel_layout(const DuelLayoutInput& input);

// The zoomed board's score line: "VOCÊ 2    RIVAL 1   ·   SUA VEZ   ·   3/9".
std::string zoomed_score_text(int player_score, int rival_score, bool player_turn, bool complete,
                              int placements);

// Scrolling of the zoomed board while a card is dragged near its edges. `remainder` keeps the
// fractions between frames; returns the whole units to add to the (horizontal, vertical) offsets.
struct ScrollStep {
    int x = 0;
    int y = 0;
};
ScrollStep edge_scroll_step(const mv::Rect2& view, mv::Vec2 point, double delta,
                            mv::Vec2& remainder);

}  // namespace mirre
