/*
 * Feeds screen sizes to the duel layout functions and checks the rectangles, flags and texts they
 * return, with no window or scene involved. Most tests build a DuelLayoutInput through input_for,
 * which runs stage_geometry first, because the layout places the board on the sockets that
 * geometry gives. They then run compute_duel_layout and compare the result with fixed numbers or
 * with the same formula worked out again in the test. The later tests cover two small helpers on
 * their own: the text of the zoomed score line and the scrolling of a view when the pointer is
 * near its edge.
 */
#include "ui/duel_layout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ui/mirre_card.h"
#include "ui/scenario_catalog.h"

namespace mirre {
namespace {

using mv::Rect2;
using mv::Vec2;

// Compares the four components one by one, so a failure tells which of them is off. A failure is
// reported at these lines and not at the caller's, so callers in a loop need a SCOPED_TRACE to
// show which case broke.
void expect_rect_near(const Rect2& got, const Rect2& want, float tol = 0.01f) {
    EXPECT_NEAR(got.position.x, want.position.x, tol);
    EXPECT_NEAR(got.position.y, want.position.y, tol);
    EXPECT_NEAR(got.size.x, want.size.x, tol);
    EXPECT_NEAR(got.size.y, want.size.y, tol);
}

// Gives a complete input for one screen; fields not set here keep their defaults. Tests that need
// other values, such as ink centres or a digit line height, change the returned struct before the
// layout runs.
DuelLayoutInput input_for(Vec2 screen, bool touch = false, bool zoom = false, int scenario = 1,
                          int player_cards = 5, int rival_backs = 5) {
    DuelLayoutInput in;
    in.screen = screen;
    in.touch = touch;
    in.board_zoom = zoom;
    // The geometry must come from the same screen and touch values as the input itself. With
    // different ones the sockets would belong to another picture size and the board would not lie
    // on them.
    in.stage = stage_geometry(scenario, screen, touch);
    in.player_cards = player_cards;
    in.rival_backs = rival_backs;
    return in;
}

// ---- the picture on the screen -------------------------------------------------------------

TEST(StageImageRect, FitsStretchesOrEmpties) {
    struct Case {
        const char* name;
        Vec2 screen;
        bool touch;
        Rect2 want;
    };
    // 500 - 2 * 56 leaves 388 for the picture, a scale of about 0.171. The width is then 4036 *
    // 0.171, about 690, which leaves about 155 free on each side.
    const float short_k = 388.0f / 2271.0f;  // a 500-high window keeps 56 free above and below
    // In a 400 x 800 window the width is the limit: the scale is about 0.099 and the picture about
    // 225 high, so it starts about 287 from the top.
    const float portrait_k = 400.0f / 4036.0f;
    // Touch stretches the picture over the whole screen only when the screen is at least as wide
    // as it is high; a touch portrait screen gets the same rectangle as a desktop one. A side that
    // is zero or negative gives the empty rectangle, so later code has a scale of zero to work
    // with and not a negative one.
    const Case cases[] = {
        {"zero", {0, 0}, false, {}},
        {"no height", {800, 0}, false, {}},
        {"negative", {-5, 300}, false, {}},
        {"touch landscape stretches", {960, 540}, true, {0, 0, 960, 540}},
        {"touch square stretches", {700, 700}, true, {0, 0, 700, 700}},
        {"short desktop keeps bands",
         {1000, 500},
         false,
         {(1000 - 4036 * short_k) / 2, 56, 4036 * short_k, 388}},
        {"picture size", {4036, 2271}, false, {0, 0, 4036, 2271}},
        {"portrait fits the width",
         {400, 800},
         false,
         {0, (800 - 2271 * portrait_k) / 2, 400, 2271 * portrait_k}},
        {"touch portrait keeps proportions",
         {400, 800},
         true,
         {0, (800 - 2271 * portrait_k) / 2, 400, 2271 * portrait_k}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expect_rect_near(stage_image_rect(c.screen, c.touch), c.want, 0.05f);
    }
    // The 1000 x 500 window of the picker's example: about 690 x 388.
    EXPECT_NEAR(stage_image_rect({1000, 500}, false).size.x, 690, 1);
}

TEST(StageGeometry, SocketsFollowThePictureForEveryScenario) {
    for (int id : Scenarios::IDS) {
        SCOPED_TRACE(id);
        // The table is in pixels of the source picture, so each expected socket is a table entry
        // times the scale of the drawn picture.
        const std::array<Rect2, 9> table = Scenarios::sockets(id);
        const ScenarioDefinition& def = Scenarios::definition(id);
        // At the picture's own size, and at exactly half of it, and stretched on a touch screen.
        const StageGeometry full = stage_geometry(id, Scenarios::SOURCE_SIZE, false);
        const StageGeometry half = stage_geometry(id, Scenarios::SOURCE_SIZE * 0.5f, false);
        const StageGeometry touch = stage_geometry(id, {960, 540}, true);
        // A stretched picture has a separate scale for each axis, about 0.2379 across and 0.2378
        // down. Positions and sizes must each use the scale of their own axis.
        const float tx = 960.0f / 4036.0f, ty = 540.0f / 2271.0f;
        for (std::size_t n = 0; n < 9; ++n) {
            const Rect2& s = table[n];
            expect_rect_near(full.sockets[n], s);
            expect_rect_near(half.sockets[n], {s.position * 0.5f, s.size * 0.5f});
            expect_rect_near(touch.sockets[n],
                             {s.position.x * tx, s.position.y * ty, s.size.x * tx, s.size.y * ty});
        }
        // hand_centers holds two horizontal positions, not a point: its x is the rival's column
        // and its y is the player's column.
        EXPECT_FLOAT_EQ(full.rival_column_x, def.hand_centers.x);
        EXPECT_FLOAT_EQ(full.player_column_x, def.hand_centers.y);
        EXPECT_FLOAT_EQ(half.hand_width_limit, def.hand_width * 0.5f);
        // The arena runs from the top left corner of socket 0 to the bottom right corner of socket
        // 8, so it depends on the order of the table.
        expect_rect_near(full.arena(), {table[0].position, table[8].end() - table[0].position});
    }
}

// An empty picture must scale everything to exact zeros. The comparison with Rect2{} would also
// fail on a NaN, which a division by a zero size could bring in.
TEST(StageGeometry, AZeroScreenCollapsesEverySocketAtTheOrigin) {
    const StageGeometry g = stage_geometry(2, {0, 0}, false);
    for (const Rect2& socket : g.sockets)
        EXPECT_EQ(socket, Rect2{});
    EXPECT_EQ(g.hand_width_limit, 0.0f);
}

// An id without a definition falls back to scenario 1 instead of failing. The same screen is used
// on both sides, so the sockets can be compared exactly.
TEST(StageGeometry, AnUnknownScenarioIsScenarioOne) {
    EXPECT_EQ(stage_geometry(7, {1280, 720}, false).sockets,
              stage_geometry(1, {1280, 720}, false).sockets);
}

// ---- which layout ----------------------------------------------------------------------------

TEST(DuelLayoutChoice, BySizeTouchAndZoom) {
    struct Case {
        Vec2 screen;
        bool touch, zoom;
        DuelLayoutKind kind;
        bool hud;
    };
    // Width at least equal to height gives Wide, whatever zoom was asked for. Below that, the zoom
    // request chooses between Zoomed and Portrait. The touch HUD needs both touch and the wide
    // layout, so a touch portrait screen does not get it.
    const Case cases[] = {
        {{1280, 720}, false, false, DuelLayoutKind::Wide, false},
        {{1280, 720}, false, true, DuelLayoutKind::Wide, false},  // wide turns the zoom off
        {{960, 540}, true, false, DuelLayoutKind::Wide, true},
        {{960, 540}, true, true, DuelLayoutKind::Wide, true},
        {{700, 700}, false, true, DuelLayoutKind::Wide, false},  // a square screen is wide
        {{700, 1000}, false, false, DuelLayoutKind::Portrait, false},
        {{700, 1000}, true, false, DuelLayoutKind::Portrait, false},
        {{700, 1000}, false, true, DuelLayoutKind::Zoomed, false},
        {{500, 900}, true, true, DuelLayoutKind::Zoomed, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " touch " << c.touch
                                        << " zoom " << c.zoom);
        // The zoom passed in is only a request. The board_zoom that comes back says whether it was
        // granted, and the two differ on every wide screen that asks for zoom.
        const DuelLayout l = compute_duel_layout(input_for(c.screen, c.touch, c.zoom));
        EXPECT_EQ(l.kind, c.kind);
        EXPECT_EQ(l.wide, c.kind == DuelLayoutKind::Wide);
        EXPECT_EQ(l.touch_hud, c.hud);
        EXPECT_EQ(l.board_zoom, c.kind == DuelLayoutKind::Zoomed);
        // Scroll views exist only where a layout needs them.
        EXPECT_EQ(l.hand_scroll.placed, c.kind != DuelLayoutKind::Wide);
        EXPECT_EQ(l.board_zoom_scroll.placed, c.kind == DuelLayoutKind::Zoomed);
        // Two things hide the title: the zoomed layout and the touch HUD. The status line is
        // hidden by the HUD alone, and the restart button by the zoom alone, so the three
        // conditions can't be merged.
        EXPECT_EQ(l.title.visible, c.kind != DuelLayoutKind::Zoomed && !c.hud);
        EXPECT_EQ(l.restart_button.visible, c.kind != DuelLayoutKind::Zoomed);
        EXPECT_EQ(l.zoom_button.visible, c.kind != DuelLayoutKind::Wide);
        EXPECT_EQ(l.opponent_hand.visible, c.kind != DuelLayoutKind::Zoomed);
        EXPECT_EQ(l.status.visible, !c.hud);
        EXPECT_EQ(l.integrated_art, c.kind != DuelLayoutKind::Zoomed);
    }
}

// Decides the zoom a duel opens with, before the player has touched the button. The screen must be
// higher than wide and also narrow: 500 x 900 passes, 700 x 1000 is too wide, and 500 x 400 is
// just as narrow but lies on its side.
TEST(DuelLayoutChoice, ZoomedBoardOnlyForNarrowPortraitOpenings) {
    EXPECT_TRUE(initial_board_zoom({500, 900}));
    EXPECT_FALSE(initial_board_zoom({700, 1000}));
    EXPECT_FALSE(initial_board_zoom({500, 400}));
    EXPECT_FALSE(initial_board_zoom({599, 599}));
    // The button names the view it leads to, not the current one: the overview offers to enlarge
    // and the zoomed board offers the overview.
    EXPECT_EQ(compute_duel_layout(input_for({700, 1000})).zoom_text, "AMPLIAR");
    EXPECT_EQ(compute_duel_layout(input_for({500, 900}, false, true)).zoom_text, "VISÃO GERAL");
}

// ---- every size stays valid --------------------------------------------------------------------

void expect_valid(const Slot& slot, const char* name) {
    SCOPED_TRACE(name);
    // A position may be negative, so it only has to be finite. A size must not be negative, and
    // since a NaN compares false with everything, the checks for >= 0 below reject that too.
    EXPECT_TRUE(std::isfinite(slot.rect.position.x) && std::isfinite(slot.rect.position.y));
    EXPECT_GE(slot.rect.size.x, 0);
    EXPECT_GE(slot.rect.size.y, 0);
}

// Used for the rectangles inside lists. It adds no trace of its own, so a failure is located only
// by the screen trace of the caller.
void expect_valid(const Rect2& r) {
    EXPECT_TRUE(std::isfinite(r.position.x) && std::isfinite(r.position.y));
    EXPECT_GE(r.size.x, 0);
    EXPECT_GE(r.size.y, 0);
}

TEST(DuelLayoutBounds, TinyAndHugeScreensGiveNoNegativeSize) {
    // Fifteen sizes, each with touch on and off, zoom on and off and three hand sizes, make 180
    // layouts. The extreme shapes matter because fixed margins and buttons are subtracted from the
    // screen, which can leave less than nothing.
    const Vec2 sizes[] = {{0, 0},     {1, 1},       {100, 50},    {50, 100},   {240, 320},
                          {320, 240}, {300, 200},   {120, 400},   {380, 300},  {399, 399},
                          {640, 360}, {3840, 2160}, {2160, 3840}, {20000, 80}, {80, 20000}};
    for (Vec2 size : sizes)
        for (bool touch : {false, true})
            for (bool zoom : {false, true})
                for (int cards : {0, 1, 5}) {
                    SCOPED_TRACE(testing::Message() << size.x << "x" << size.y << " touch " << touch
                                                    << " zoom " << zoom << " cards " << cards);
                    // One count serves both hands, so zero covers two empty hands at once, where
                    // any division by the number of cards or gaps would show up.
                    const DuelLayout l =
                        compute_duel_layout(input_for(size, touch, zoom, 3, cards, cards));
                    expect_valid(l.safe);
                    // Slots are checked even when the chosen layout hides them or does not place
                    // them, so their rectangles must stay valid as well. The pairs hold pointers
                    // into l, which lives until the end of this pass.
                    for (const auto& [slot, name] : {std::pair{&l.header, "header"},
                                                     {&l.title, "title"},
                                                     {&l.menu_button, "menu"},
                                                     {&l.restart_button, "restart"},
                                                     {&l.zoom_button, "zoom"},
                                                     {&l.inspect_button, "inspect"},
                                                     {&l.score_strip, "score"},
                                                     {&l.scroll_hint, "hint"},
                                                     {&l.turn_instruction, "turn"},
                                                     {&l.status, "status"},
                                                     {&l.board_grid, "grid"},
                                                     {&l.opponent_hand, "rival hand"},
                                                     {&l.human_hand, "hand"},
                                                     {&l.opponent_count, "rival count"},
                                                     {&l.human_count, "count"},
                                                     {&l.hand_scroll, "hand scroll"},
                                                     {&l.board_zoom_scroll, "board scroll"}})
                        expect_valid(*slot, name);
                    for (std::size_t n = 0; n < 9; ++n) {
                        expect_valid(l.cells[n]);
                        expect_valid(l.landings[n]);
                    }
                    for (const Rect2& r : l.hand_cards)
                        expect_valid(r);
                    for (const Rect2& r : l.rival_backs)
                        expect_valid(r);
                    // The two loops above check nothing when a list is empty, so this ties the
                    // number of rectangles to the number of cards, zero included.
                    EXPECT_EQ(l.hand_cards.size(), static_cast<std::size_t>(cards));
                }
}

// The bounds S.x + 260 and S.right - 140 cross as soon as the safe area is narrower than 400,
// which a window of 380 can't avoid. The right edge then wins, which keeps the button on the
// screen.
TEST(DuelLayoutBounds, InspectButtonClampOnANarrowWideWindowTakesTheUpperBound) {
    // 380 wide: the lower bound (S.x + 260) passes the upper one (S.right - 140).
    const DuelLayout narrow = compute_duel_layout(input_for({380, 300}));
    EXPECT_EQ(narrow.inspect_button.rect.position.x, narrow.safe.end().x - 140);
    // A roomy window puts it beside the board, clear of the sockets.
    const DuelLayoutInput in = input_for({1280, 720});
    const DuelLayout roomy = compute_duel_layout(in);
    EXPECT_EQ(roomy.inspect_button.rect.position.x, std::round(in.stage.arena().end().x + 24));
    // The arguments are value, lower bound and upper bound. The upper bound is applied last: 5 is
    // raised to 10 and then cut to 2. std::clamp is no substitute, because its behaviour is
    // undefined when the bounds cross.
    EXPECT_EQ(clamp_crossing(5, 10, 2), 2);
    EXPECT_EQ(clamp_crossing(5, 2, 10), 5);
    EXPECT_EQ(clamp_crossing(50, 2, 10), 10);
}

TEST(DuelLayoutBounds, CellsAndStacksKeepTheirFloors) {
    // A short portrait screen: the cell width formula goes below 34 and is held there.
    const DuelLayout low = compute_duel_layout(input_for({400, 420}));
    // The 34 floor belongs to the portrait layout, so the test stops here if the size chose
    // another one.
    ASSERT_EQ(low.kind, DuelLayoutKind::Portrait);
    EXPECT_EQ(low.cells[0].size.x, 34);
    // A wide screen too short for five cards keeps the 28-wide floor (the screen's share and the
    // picture may still ask for less).
    DuelLayoutInput flat = input_for({3000, 140});
    // The limit taken from the picture is tiny on a screen 140 high and may go below 28. Raising
    // it to 1000 takes it out of the comparison, so the floor is what decides the width.
    flat.stage.hand_width_limit = 1000;
    EXPECT_EQ(compute_duel_layout(flat).hand_cards[0].size.x, 28);
}

// ---- the wide layout ---------------------------------------------------------------------------

TEST(WideLayout, BoardLiesOnTheSocketsOfEveryScenario) {
    for (int id : Scenarios::IDS)
        for (Vec2 screen : {Vec2{1280, 720}, Vec2{1920, 1080}, Vec2{1000, 500}}) {
            SCOPED_TRACE(testing::Message() << id << " " << screen.x << "x" << screen.y);
            const DuelLayoutInput in = input_for(screen, false, false, id);
            const DuelLayout l = compute_duel_layout(in);
            // The grid covers the screen from the origin, so cell positions are screen positions
            // and can be compared directly with the sockets below.
            EXPECT_EQ(l.board_grid.rect, Rect2({}, screen));
            for (std::size_t n = 0; n < 9; ++n) {
                const Rect2 socket = in.stage.sockets[n];
                // Half a unit is what rounding to whole pixels can move an edge, so anything above
                // it means the cell has left its socket.
                EXPECT_NEAR(l.cells[n].position.x, socket.position.x, 0.5f);
                EXPECT_NEAR(l.cells[n].position.y, socket.position.y, 0.5f);
                EXPECT_NEAR(l.cells[n].size.x, socket.size.x, 0.5f);
                EXPECT_NEAR(l.cells[n].size.y, socket.size.y, 0.5f);
                // The card lands inside its cell, centred, in the card's proportion.
                const Rect2 land = l.landings[n];
                // A landing is relative to its cell, not to the screen, which is why its end is
                // compared with the size of the cell.
                EXPECT_LE(land.end().x, l.cells[n].size.x);
                EXPECT_LE(land.end().y, l.cells[n].size.y);
                EXPECT_NEAR(land.center().x, l.cells[n].size.x / 2, 1);
                EXPECT_NEAR(land.size.y / land.size.x, CARD_HEIGHT_RATIO, 0.02f);
            }
            // One card size serves the whole board, taken from the landing of cell 0.
            EXPECT_EQ(l.board_card_size, l.landings[0].size);
        }
}

TEST(WideLayout, AShortHandKeepsTheFullHandsTop) {
    const DuelLayout full = compute_duel_layout(input_for({1280, 720}, false, false, 1, 5, 5));
    // Three cards against two backs, so the two columns differ from the full ones and also from
    // each other.
    const DuelLayout three = compute_duel_layout(input_for({1280, 720}, false, false, 1, 3, 2));
    EXPECT_EQ(three.human_hand.rect.position, full.human_hand.rect.position);
    EXPECT_EQ(three.opponent_hand.rect.position.y, full.opponent_hand.rect.position.y);
    EXPECT_LT(three.human_hand.rect.size.y, full.human_hand.rect.size.y);
    // Each count stands below its own hand and moves up as that hand gets shorter. With two backs
    // against three cards, the rival's count ends up above the player's.
    EXPECT_LT(three.human_count.rect.position.y, full.human_count.rect.position.y);
    EXPECT_LT(three.opponent_count.rect.position.y, three.human_count.rect.position.y);
    // The first card stands whole at the bottom of the column and is drawn above the others.
    EXPECT_NEAR(full.hand_cards[0].end().y, full.human_hand.rect.size.y, 1);
    // The player's column is filled from the bottom: the last card is at the top with y 0, and
    // card i gets z 4 - i in a hand of five, so each card covers part of the one above it. The
    // rival's backs run the other way, with index 0 at the top.
    EXPECT_EQ(full.hand_cards[4].position.y, 0);
    EXPECT_EQ(full.hand_card_z[0], 4);
    EXPECT_EQ(full.hand_card_z[4], 0);
    EXPECT_EQ(full.rival_backs[0].position.y, 0);
    EXPECT_NEAR(full.rival_backs[4].end().y, full.opponent_hand.rect.size.y, 1);
    // Neighbours are 0.52 of a card's height apart, so five cards need 4 * 0.52 + 1 = 3.08 card
    // heights. The tolerance of 1 covers positions rounded to whole pixels.
    EXPECT_NEAR(full.hand_cards[3].position.y - full.hand_cards[4].position.y,
                0.52f * full.hand_cards[0].size.y, 1);
}

TEST(WideLayout, HandColumnsStandTheMarginInsideTheScenarioColumns) {
    for (bool touch : {false, true}) {
        SCOPED_TRACE(touch);
        DuelLayoutInput in = input_for(touch ? Vec2{960, 540} : Vec2{1280, 720}, touch);
        // The ink centre is the fraction of the card's width that has to meet the column. Two
        // unequal values, neither of them 0.5, make the test fail if the layout swaps them or
        // simply uses the middle of the card.
        in.back_ink_centre = 0.4f;
        in.frame_ink_centre = 0.6f;
        const DuelLayout l = compute_duel_layout(in);
        const float hw = l.human_hand.rect.size.x, margin = touch ? 24.0f : 60.0f;
        // The margin is added for the rival on the left and subtracted for the player on the
        // right, so both hands move towards the board.
        EXPECT_NEAR(l.opponent_hand.rect.position.x + 0.4f * hw, in.stage.rival_column_x + margin,
                    0.5f);
        EXPECT_NEAR(l.human_hand.rect.position.x + 0.6f * hw, in.stage.player_column_x - margin,
                    0.5f);
        // Only an upper bound, since the height of the screen may ask for narrower cards. Touch
        // allows 12 percent more than the scenario's limit, rounded down: a limit of 80 would
        // allow 89.
        EXPECT_LE(hw, std::floor(in.stage.hand_width_limit * (touch ? 1.12f : 1.0f)));
    }
}

TEST(WideLayout, ScoreDigitsGrowWithThePictureWithinBounds) {
    struct Case {
        Vec2 screen;
        int size;
    };
    // 0.048 of the picture's height, rounded and held to 24..42.
    const Case cases[] = {
        {{640, 360}, 24}, {{1920, 1080}, 42}, {{1280, 720}, 35}, {{3840, 2160}, 42}};
    for (const Case& c : cases) {
        DuelLayoutInput in = input_for(c.screen);
        // A made-up line height of 1.5 times the size, so the result does not depend on a real
        // font.
        in.digit_line_height = [](int size) { return size * 1.5f; };
        const DuelLayout l = compute_duel_layout(in);
        EXPECT_EQ(l.human_count.font_size, c.size) << c.screen.x;
        // For size 35 the two terms are 43 and ceil(52.5) + 4 = 57, so the row is 57 high. With
        // this line height the second term wins for every size in the table.
        EXPECT_EQ(l.count_minimum_height, std::max(c.size + 8.0f, std::ceil(c.size * 1.5f) + 4));
    }
}

TEST(WideLayout, FooterAndTouchHud) {
    const DuelLayout desk = compute_duel_layout(input_for({1280, 720}));
    const Rect2 s = desk.safe;
    // MENU and REINICIAR belong to the header: their places are relative to it.
    EXPECT_EQ(desk.header.rect.position + desk.menu_button.rect.position,
              (Vec2{s.position.x + 24, s.end().y - 48}));
    EXPECT_EQ(desk.header.rect.position + desk.restart_button.rect.position,
              (Vec2{s.position.x + 138, s.end().y - 48}));
    EXPECT_EQ(desk.status.font_size, 17);
    EXPECT_FALSE(desk.status_wraps);

    const DuelLayout hud = compute_duel_layout(input_for({960, 540}, true));
    // The HUD keeps 12 from the screen edges. The turn text leaves another 180 free on each side:
    // it starts at 12 + 180 = 192 and ends at 192 + 576 = 768, which is 192 short of 960.
    EXPECT_EQ(hud.score_strip.rect, Rect2(12, 12, 360, 28));
    EXPECT_EQ(hud.score_strip.font_size, 18);
    EXPECT_EQ(hud.turn_instruction.rect, Rect2(192, 540 - 12 - 27, 960 - 24 - 360, 27));
    EXPECT_EQ(hud.header.rect.size.y, 40);
    EXPECT_EQ(hud.menu_button.rect.size, (Vec2{90, 40}));
}

// ---- portrait and zoomed -----------------------------------------------------------------------

TEST(PortraitLayout, SmallBoardAtTheTopAndAScrollingHand) {
    const DuelLayout l = compute_duel_layout(input_for({720, 1280}));
    ASSERT_EQ(l.kind, DuelLayoutKind::Portrait);
    const float sw = 720 - 24;
    // The width term is 0.19 * 696 = 132.24. The height term divides what is left under the
    // margins, the hand and the fixed rows, and is larger on this tall screen, so the width
    // decides.
    const float cw =
        std::max(34.0f, std::min(0.19f * sw, (1280 - 24 - 76 * CARD_HEIGHT_RATIO - 230) / 4.2f));
    EXPECT_NEAR(l.cells[0].size.x, cw, 0.5f);
    EXPECT_NEAR(l.board_grid.rect.center().x, 360, 1);
    EXPECT_EQ(l.board_grid.rect.position.y, 12 + 72);
    // The size of a board card is not rounded, unlike the cell around it, hence the narrow
    // tolerance: 0.76 * 132.24 is about 100.5.
    EXPECT_NEAR(l.board_card_size.x, 0.76f * cw, 0.01f);
    EXPECT_EQ(l.hand_cards[0].size.x, 76);
    // Each card takes 1.15 * 76 + 12 = 99.4, so five need about 497. A view narrower than that has
    // to scroll.
    EXPECT_NEAR(l.human_hand_minimum.x, (1.15f * 76 + 12) * 5, 1);
    EXPECT_EQ(l.rival_backs[1].position.x, 82 + 24);
    EXPECT_EQ(l.scroll_hint.visible, true);
    // A shorter screen takes the smaller hand.
    EXPECT_EQ(compute_duel_layout(input_for({720, 740})).hand_cards[0].size.x, 62);
}

// On every portrait screen the score digits fit their rows and neither one lies under the status
// line, the turn heading or VER CARTA.
TEST(PortraitLayout, ScoreDigitsStayClearOfTheTextsBelowTheBoard) {
    for (const Vec2 screen : {Vec2{540, 960}, Vec2{240, 320}, Vec2{320, 480}, Vec2{720, 1280},
                              Vec2{1080, 1920}, Vec2{2160, 3840}}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        const DuelLayout l = compute_duel_layout(input_for(screen));
        ASSERT_EQ(l.kind, DuelLayoutKind::Portrait);
        for (const Slot* count : {&l.human_count, &l.opponent_count}) {
            // Checked first because a size of zero would pass the height check below without
            // showing any digits.
            EXPECT_GT(count->font_size, 0);
            EXPECT_LE(static_cast<float>(count->font_size), count->rect.size.y);
            // The rectangles are compared as they are, which works because these slots share one
            // coordinate space in the portrait layout.
            for (const Slot* text : {&l.status, &l.turn_instruction, &l.inspect_button})
                EXPECT_FALSE(count->rect.intersects(text->rect));
            EXPECT_LE(count->rect.end().y, screen.y);
        }
    }
}

TEST(ZoomedLayout, FixedLargeCellsInAScrollView) {
    // One height on each side of 700, where the layout changes to a smaller hand and tighter
    // spacing.
    for (float height : {900.0f, 650.0f}) {
        SCOPED_TRACE(height);
        const DuelLayout l = compute_duel_layout(input_for({480, height}, false, true));
        ASSERT_EQ(l.kind, DuelLayoutKind::Zoomed);
        // Three cells of 124 and two gaps of 12 make 396. The height has the same two gaps, and
        // 124 + 12 gives the step of 136 checked below.
        EXPECT_FLOAT_EQ(l.board_grid_minimum.x, 396);
        EXPECT_NEAR(l.board_grid_minimum.y, 3 * 124 * CARD_HEIGHT_RATIO + 24, 0.01f);
        EXPECT_EQ(l.cells[0].size.x, 124);
        EXPECT_EQ(l.cells[1].position.x - l.cells[0].position.x, 136);
        // The view is 480 - 24 = 456 wide, so the 60 left over is split and the first cell starts
        // at 30.
        EXPECT_EQ(l.cells[0].position.x, std::round((456 - 396) / 2.0f));
        EXPECT_TRUE(l.readable_zoom);
        EXPECT_EQ(l.portraits[0].position.x, std::round(124 * 0.09f));
        const float hw = height < 700 ? 80 : 112;
        EXPECT_EQ(l.hand_cards[0].size.x, hw);
        EXPECT_EQ(l.hand_cards[0].position.y, height < 700 ? 12 : 20);
        const float strip = hw * CARD_HEIGHT_RATIO + (height < 700 ? 30 : 38);
        // The board view gets what remains after the margins, 68 above it, the hand strip and 44
        // for the texts. The next check makes the hand start where this view ends, so neither a
        // gap nor an overlap is allowed.
        EXPECT_NEAR(l.board_zoom_scroll.rect.size.y, height - 24 - 68 - strip - 44, 1);
        EXPECT_NEAR(l.hand_scroll.rect.position.y, l.board_zoom_scroll.rect.end().y, 1);
        EXPECT_TRUE(l.compact_score);
        EXPECT_TRUE(l.status_wraps);
        EXPECT_EQ(l.status.font_size, 13);
    }
}

// The arguments are the player's score, the rival's score, whether it is the player's turn,
// whether the match is over, and the count shown out of nine. The end outranks the turn: the last
// call passes true for both and gets FIM. The function only formats, so the scores need not agree
// with the count.
TEST(ZoomedLayout, ScoreLineNamesTheTurn) {
    EXPECT_EQ(zoomed_score_text(2, 1, true, false, 3), "VOCÊ 2    RIVAL 1   ·   SUA VEZ   ·   3/9");
    EXPECT_EQ(zoomed_score_text(0, 4, false, false, 4), "VOCÊ 0    RIVAL 4   ·   RIVAL   ·   4/9");
    EXPECT_EQ(zoomed_score_text(6, 4, true, true, 9), "VOCÊ 6    RIVAL 4   ·   FIM   ·   9/9");
}

// ---- scrolling the zoomed board while dragging
// ---------------------------------------------------

TEST(EdgeScroll, RatesDirectionsAndTheOutsideMargin) {
    // The view covers x 0 to 400 and y 100 to 600. A point 20 above the top still scrolls, while
    // one 25 above does not, so the margin outside ends between the two.
    const Rect2 view{0, 100, 400, 500};
    struct Case {
        const char* name;
        Vec2 point;
        int x, y;  // whole units over one second
    };
    const Case cases[] = {
        {"top edge scrolls up", {200, 110}, 0, -260},
        {"bottom edge scrolls down", {200, 590}, 0, 260},
        {"left edge", {10, 300}, -180, 0},
        {"right edge", {395, 300}, 180, 0},
        {"corner", {5, 105}, -180, -260},
        {"inside the margin above", {200, 80}, 0, -260},
        {"middle stays", {200, 300}, 0, 0},
        {"too far outside", {200, 75}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to outlive the frames, since edge_scroll_step returns whole units and leaves the
        // rest here. At 260 a second a frame is worth 4.33; dropping the fraction would give 4 *
        // 60 = 240 after one second.
        Vec2 remainder;
        int x = 0, y = 0;
        for (int frame = 0; frame < 60; ++frame) {
            const ScrollStep step = edge_scroll_step(view, c.point, 1.0 / 60.0, remainder);
            x += step.x;
            y += step.y;
        }
        // One unit of slack, because the last fraction may still be waiting in the remainder.
        EXPECT_NEAR(x, c.x, 1);
        EXPECT_NEAR(y, c.y, 1);
        // Fractions are kept, never lost: what was not applied is under one unit.
        EXPECT_LT(std::abs(remainder.x), 1.0f);
        EXPECT_LT(std::abs(remainder.y), 1.0f);
    }
}

}  // namespace
}  // namespace mirre
