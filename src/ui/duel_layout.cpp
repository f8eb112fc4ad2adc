/*
 * Turns a screen size, its margins and the match's card counts into rectangles for the duel
 * screen's controls, without touching a control itself. compute_duel_layout picks one of three
 * arrangements and passes a single DuelLayout through its place function; out.safe has to be
 * filled first, since the place functions measure from it. The wide arrangement also needs a
 * StageGeometry, worked out beforehand by stage_geometry for the same screen size, while the two
 * upright ones use proportions of their own. A slot that a place function leaves alone keeps its
 * default of visible but not placed.
 */
#include "ui/duel_layout.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ui/mirre_card.h"
#include "ui/scenario_catalog.h"

namespace mirre {

using mv::Rect2;
using mv::Vec2;

namespace {

constexpr float RATIO = CARD_HEIGHT_RATIO;
// The widest hand column holds five cards, each later one showing this much of its top.
constexpr int FULL_HAND = 5;
constexpr float STACK_STEP = 0.52f;
constexpr float ZOOM_CARD_WIDTH = 124.0f;
constexpr float ZOOM_GAP = 12.0f;

// Every control lands on whole pixels; a size never goes below zero.
Rect2 snap(Rect2 r) {
    // Position and size are rounded separately, so the far edge can differ from its own rounding:
    // x 10.4 with width 20.4 ends at 30, though 30.8 would round to 31.
    return {r.position.round(), Vec2{std::max(0.0f, r.size.x), std::max(0.0f, r.size.y)}.round()};
}

Slot at(Rect2 r, int font_size = 0) {
    return {snap(r), true, true, font_size};
}

Slot hidden() {
    return {{}, false, false, 0};
}

float nonnegative(float v) {
    return std::max(0.0f, v);
}

// A card of the card proportion, as wide as fits in `cell` less a small border.
Vec2 card_in(Vec2 cell) {
    // The tighter direction decides, and along it the 6 units leave 3 on each side. A cell under 6
    // units gives a card of zero size instead of a negative one.
    const float width = nonnegative(std::min(cell.x - 6.0f, (cell.y - 6.0f) / RATIO));
    return Vec2{width, width * RATIO}.round();
}

Rect2 centred(Vec2 inner, Vec2 outer) {
    return snap({((outer - inner) * 0.5f).round(), inner});
}

void place_header_row(DuelLayout& out, const Rect2& s) {
    out.header = at({s.position.x, s.position.y + 2, s.size.x, 44});
    out.title = at({0, 0, 220, 40}, 20);
    out.score_strip =
        at({s.position.x + 0.36f * s.size.x, s.position.y + 2, 0.28f * s.size.x, 36}, 15);
    out.scroll_hint = hidden();
    out.zoom_button = hidden();
}

void place_wide(const DuelLayoutInput& in, DuelLayout& out) {
    const Rect2& s = out.safe;
    const Rect2& c = in.stage.image;
    const float right = s.end().x, bottom = s.end().y;
    place_header_row(out, s);

    // The board lies on the picture's sockets: the grid covers the screen so that its cells can
    // take the sockets' screen positions as they are.
    out.board_grid = at({{}, in.screen});
    out.board_grid_minimum = {};
    out.integrated_art = true;
    out.readable_zoom = false;
    for (std::size_t n = 0; n < 9; ++n) {
        const Rect2 socket = in.stage.sockets[n];
        const Vec2 cell = socket.size.round();
        out.cells[n] = snap({socket.position, cell});
        out.landings[n] = centred(card_in(cell), cell);
        out.portraits[n] = out.landings[n];
    }
    out.board_card_size = out.landings[0].size;

    // Hand columns: the widest card for which a full hand fits the column, within the picture's
    // own limit; both columns share the top of a full hand whatever they hold.
    const bool touch = in.touch;
    const float stack_limit =
        std::min(s.size.y - (touch ? 70.0f : 90.0f), c.size.y * (touch ? 0.84f : 0.79f));
    // Solves the full stack, 1 + 4 * 0.52 = 3.08 card heights, for the card width: a limit of 616
    // allows a card 200 tall, thus 200 / RATIO wide. The floor of 28 wins on very low screens,
    // where the column may then exceed stack_limit.
    const float width_limit =
        std::max(28.0f, stack_limit / (RATIO * (1.0f + (FULL_HAND - 1) * STACK_STEP)));
    const float hw = nonnegative(std::floor(std::min(
        {0.12f * s.size.x, width_limit, in.stage.hand_width_limit * (touch ? 1.12f : 1.0f)})));
    const float hh = hw * RATIO;
    const float step = STACK_STEP * hh;
    const float full_stack = hh + (FULL_HAND - 1) * step;
    const int players = std::max(0, in.player_cards);
    const int rivals = std::max(0, in.rival_backs);
    // An empty hand still counts as one card tall, so the count below it keeps a sensible place: 0
    // and 1 cards both give hh, 3 cards give hh + 2 * step.
    const float player_stack = hh + step * std::max(0, players - 1);
    const float rival_stack = hh + step * std::max(0, rivals - 1);
    const float top = c.center().y - full_stack / 2 - 10;
    const float margin = touch ? 24.0f : 60.0f;
    // Puts the visible part of the card, not its rectangle, on the column centre, then shifts the
    // rival's column right and the player's left by the margin. With a centre at 200, hw 100, ink
    // at 0.5 and margin 60, the rival's x is 200 - 50 + 60 = 210.
    const float rival_x = in.stage.rival_column_x - in.back_ink_centre * hw + margin;
    const float player_x = in.stage.player_column_x - in.frame_ink_centre * hw - margin;
    out.opponent_hand = at({rival_x, top, hw, rival_stack});
    out.human_hand = at({player_x, top, hw, player_stack});
    out.human_hand_minimum = {};
    // The first card stands whole at the bottom; each later one shows its top above it.
    out.hand_cards.resize(static_cast<std::size_t>(players));
    out.hand_card_z.resize(static_cast<std::size_t>(players));
    for (int i = 0; i < players; ++i) {
        // With three cards, card 0 gets y = 2 * step and z 2, while card 2 gets y = 0 and z 0. The
        // lower a card sits, the higher its z, so it covers the bottom of the card above and
        // leaves that card's top in view.
        const int from_top = players - 1 - i;
        out.hand_cards[static_cast<std::size_t>(i)] = snap({0, from_top * step, hw, hh});
        out.hand_card_z[static_cast<std::size_t>(i)] = from_top;
    }
    out.rival_backs.resize(static_cast<std::size_t>(rivals));
    for (int i = 0; i < rivals; ++i)
        out.rival_backs[static_cast<std::size_t>(i)] = snap({0, i * step, hw, hh});

    const int digits = static_cast<int>(std::clamp(std::round(0.048f * c.size.y), 24.0f, 42.0f));
    const float line =
        in.digit_line_height ? in.digit_line_height(digits) : static_cast<float>(digits);
    // The row takes the taller of two estimates, as a font's line can be higher than its nominal
    // size. At size 35 without a digit_line_height callback that is max(43, 39) = 43.
    const float digits_h = std::max(static_cast<float>(digits + 8), std::ceil(line) + 4);
    out.count_minimum_height = digits_h;
    out.opponent_count = at({rival_x - 8, top + rival_stack + 8, hw + 16, digits_h}, digits);
    out.human_count = at({player_x - 8, top + player_stack + 8, hw + 16, digits_h}, digits);

    // Texts under the board, across its three columns.
    const float field_left = in.stage.sockets[0].position.x;
    const float field_w = in.stage.sockets[2].end().x - field_left;
    out.turn_instruction = at({field_left, bottom - 51, field_w, 26}, 15);
    out.status = at({field_left, bottom - 28, field_w, 26}, 17);
    out.status_wraps = false;

    // Footer buttons; MENU and REINICIAR belong to the header and are placed relative to it.
    const float footer_y = bottom - 48;
    // The header's position is already snapped, so adding it back on the screen gives whole pixels
    // again. Moving the header after this point would carry both buttons along.
    const Vec2 header_at = out.header.rect.position;
    out.menu_button = at({Vec2{s.position.x + 24, footer_y} - header_at, {90, 40}});
    out.restart_button = at({Vec2{s.position.x + 138, footer_y} - header_at, {90, 40}});
    const float arena_right = in.stage.arena().end().x;
    // Sits 24 right of the board, but past the restart button, which ends at 228, and inside the
    // right edge. In an area 380 wide starting at 0 the bounds cross, 260 against 240, and the
    // button goes to 240.
    out.inspect_button =
        at({clamp_crossing(arena_right + 24, s.position.x + 260, right - 140), footer_y, 128, 40});
}

// Needs place_wide to have run, because it overwrites some of its slots and keeps the others. The
// header loses height but not its origin: the menu and restart buttons were already placed
// relative to that origin.
void apply_touch_hud(DuelLayout& out) {
    const Rect2& s = out.safe;
    out.touch_hud = true;
    out.title.visible = false;
    out.header = at({s.position.x, s.position.y + 2, s.size.x, 40});
    out.score_strip = at({s.position.x, s.position.y, 360, 28}, 18);
    out.turn_instruction = at({s.position.x + 180, s.end().y - 27, s.size.x - 360, 27}, 18);
    out.status = hidden();
}

void place_portrait(const DuelLayoutInput& in, DuelLayout& out) {
    const Rect2& s = out.safe;
    const float sx = s.position.x, sy = s.position.y, sw = s.size.x, sh = s.size.y;
    const float right = s.end().x, bottom = s.end().y;

    out.header = at({sx, sy, sw, 48});
    out.title = at({0, 7, sw - 194, 40}, 18);
    out.menu_button = at({sw - 172, 0, 78, 48});
    out.restart_button = at({sw - 84, 0, 78, 48});
    // Beside the rival's row, clear of its count and its backs.
    out.score_strip = at({sx + 206, sy + 54, sw - 206, 28}, 14);

    const float hw = sh >= 750 ? 76.0f : 62.0f;
    const float hh = hw * RATIO;
    // The cell is bound by the width and by the height left beside the hand and the fixed rows,
    // with 34 as the least. In an area 366 wide, 0.19 * 366 = 69.54 applies if the height allows
    // it.
    const float cw = std::max(34.0f, std::min(0.19f * sw, (sh - hh - 230) / 4.2f));
    const float ch = cw * RATIO;
    out.board_card_size = Vec2{0.76f * cw, 0.76f * cw * RATIO};
    const Vec2 grid{3 * cw + 12, 3 * ch + 12};
    out.board_grid = at({sx + (sw - grid.x) / 2, sy + 72, grid.x, grid.y});
    out.board_grid_minimum = {};
    out.integrated_art = true;
    out.readable_zoom = false;
    for (std::size_t n = 0; n < 9; ++n) {
        const float column = static_cast<float>(n % 3), row = static_cast<float>(n / 3);
        out.cells[n] = snap({column * (cw + 6), row * (ch + 6), cw, ch});
        out.landings[n] = centred(out.board_card_size, out.cells[n].size);
        out.portraits[n] = out.landings[n];
    }

    const Vec2 origin{sx, bottom - hh - 72};
    out.opponent_hand = at({sx, sy + 54, sw, 34});
    const int rivals = std::max(0, in.rival_backs);
    out.rival_backs.resize(static_cast<std::size_t>(rivals));
    // The backs start right of the 76 wide count and follow every 24 units. Five of them end at 82
    // + 96 + 20 = 198, just short of the score strip at 206.
    for (int i = 0; i < rivals; ++i)
        out.rival_backs[static_cast<std::size_t>(i)] = snap({82.0f + 24.0f * i, 0, 20, 28});
    // Digits sized to their rows; the player's stands left of the status line, not under it.
    out.opponent_count = at({sx, sy + 54, 76, 26}, 18);
    out.human_count = at({sx, bottom - 26, 76, 24}, 18);

    out.turn_instruction = at({sx, origin.y - 46, sw - 148, 28});
    out.scroll_hint = at({sx, origin.y - 22, sw - 148, 20});
    out.zoom_button = at({right - 140, origin.y - 48, 140, 44});
    out.zoom_text = "AMPLIAR";
    out.inspect_button = at({right - 124, bottom - 48, 124, 48});
    out.status = at({sx + 76, bottom - 56, nonnegative(sw - 212), 56});

    out.hand_scroll = at({origin - Vec2{0, 16}, {sw, hh + 52}});
    const int players = std::max(0, in.player_cards);
    // Neighbours are 0.15 of a card plus 12 apart: with hw 76 the pitch is 99.4 and three cards
    // make a row 298 wide. Each x is rounded from the exact pitch, so rounding errors don't add up
    // along the hand.
    const float pitch = 1.15f * hw + 12;
    out.human_hand = at({0, 0, pitch * players, hh + 44});
    out.human_hand_minimum = out.human_hand.rect.size;
    out.hand_cards.resize(static_cast<std::size_t>(players));
    out.hand_card_z.assign(static_cast<std::size_t>(players), 0);
    for (int i = 0; i < players; ++i)
        out.hand_cards[static_cast<std::size_t>(i)] = snap({8 + i * pitch, 20, hw, hh});
}

// Upright arrangement for reading the cards, with a scroll view each for the board and the hand.
// The rows add up to the height: 44 header + 24 score + board_h + strip + 44 footer = sh. The
// board takes what the others leave, down to zero on a very low screen.
void place_zoomed(const DuelLayoutInput& in, DuelLayout& out) {
    const Rect2& s = out.safe;
    const float sx = s.position.x, sy = s.position.y, sw = s.size.x, sh = s.size.y;
    const float right = s.end().x, bottom = s.end().y;
    const bool short_screen = in.screen.y < 700;

    out.title = hidden();
    out.restart_button = hidden();
    out.opponent_hand = hidden();
    out.opponent_count = hidden();
    out.turn_instruction = hidden();
    out.scroll_hint = hidden();
    out.header = at({sx, sy, sw, 44});
    out.menu_button = at({sw - 80, 0, 80, 44});
    out.zoom_button = at({sx, sy, 180, 44});
    out.zoom_text = "VISÃO GERAL";
    out.score_strip = at({sx, sy + 44, sw, 24}, 13);
    out.compact_score = true;

    const float hw = short_screen ? 80.0f : 112.0f;
    const float strip = hw * RATIO + (short_screen ? 30.0f : 38.0f);
    const float board_h = nonnegative(sh - 68 - strip - 44);
    out.board_zoom_scroll = at({sx, sy + 68, sw, board_h});

    // Fixed large cells, read at their own size; the scroll view shows what the screen cannot.
    const Vec2 card{ZOOM_CARD_WIDTH, ZOOM_CARD_WIDTH * RATIO};
    const Vec2 grid{3 * card.x + 2 * ZOOM_GAP, 3 * card.y + 2 * ZOOM_GAP};
    out.board_card_size = card;
    out.board_grid = {{{}, grid}, true, true, 0};  // unrounded: its size is its minimum size
    out.board_grid_minimum = grid;
    out.integrated_art = false;
    out.readable_zoom = true;
    // The grid is 3 * 124 + 2 * 12 = 396 wide. An area of 456 shifts the cells by 30 to centre
    // them; one of 366 gives zero, so the first column starts at the view's edge instead of left
    // of it.
    const float x_offset = std::max(0.0f, (sw - grid.x) / 2);
    for (std::size_t n = 0; n < 9; ++n) {
        const float column = static_cast<float>(n % 3), row = static_cast<float>(n / 3);
        out.cells[n] = snap(
            {x_offset + column * (card.x + ZOOM_GAP), row * (card.y + ZOOM_GAP), card.x, card.y});
        out.landings[n] = snap({{}, card});
        out.portraits[n] = snap({card * 0.09f, card * 0.82f});
    }

    out.hand_scroll = at({sx, sy + 68 + board_h, sw, strip});
    const int players = std::max(0, in.player_cards);
    const float pitch = 1.15f * hw + 12;
    out.human_hand = at({0, 0, pitch * players, strip});
    out.human_hand_minimum = out.human_hand.rect.size;
    out.hand_cards.resize(static_cast<std::size_t>(players));
    out.hand_card_z.assign(static_cast<std::size_t>(players), 0);
    for (int i = 0; i < players; ++i)
        out.hand_cards[static_cast<std::size_t>(i)] =
            snap({8 + i * pitch, short_screen ? 12.0f : 20.0f, hw, hw * RATIO});
    out.rival_backs.clear();
    out.human_count = hidden();

    out.inspect_button = at({right - 124, bottom - 44, 124, 44});
    out.status = at({sx, bottom - 44, sw - 136, 44}, 13);
    out.status_wraps = true;
}

}  // namespace

Rect2 StageGeometry::arena() const {
    Rect2 out = sockets[0];
    for (const Rect2& socket : sockets)
        out = out.merge(socket);
    return out;
}

Rect2 stage_image_rect(Vec2 size, bool touch) {
    const float w = size.x, h = size.y;
    if (!(w > 0) || !(h > 0))
        return {};
    if (touch && w >= h)
        return {{}, size};
    // The picture stays centred on the full height, so the 112 taken off splits into two bands of
    // 56: a window 500 high allows a picture 388 high. Where the width is the tighter limit, the
    // bands grow.
    const float usable = (w >= h && h < 600) ? h - 112 : h;
    const float scale =
        std::min(w / Scenarios::SOURCE_SIZE.x, std::max(1.0f, usable) / Scenarios::SOURCE_SIZE.y);
    const Vec2 picture = Scenarios::SOURCE_SIZE * scale;
    return {(size - picture) * 0.5f, picture};
}

StageGeometry stage_geometry(int scenario_id, Vec2 size, bool touch) {
    const ScenarioDefinition& scenario = Scenarios::definition(scenario_id);
    StageGeometry out;
    out.image = stage_image_rect(size, touch);
    // The two scales are kept apart because the touch picture is stretched and they can differ. An
    // empty image makes both zero, and the sockets collapse with them.
    const Vec2 k{out.image.size.x / Scenarios::SOURCE_SIZE.x,
                 out.image.size.y / Scenarios::SOURCE_SIZE.y};
    const std::array<Rect2, 9> sockets = Scenarios::sockets(scenario_id);
    for (std::size_t n = 0; n < sockets.size(); ++n) {
        const Rect2& r = sockets[n];
        out.sockets[n] = {out.image.position + Vec2{r.position.x * k.x, r.position.y * k.y},
                          {r.size.x * k.x, r.size.y * k.y}};
    }
    // hand_centers holds two horizontal positions, x for the rival and y for the player, which is
    // why both are scaled by k.x.
    out.rival_column_x = out.image.position.x + scenario.hand_centers.x * k.x;
    out.player_column_x = out.image.position.x + scenario.hand_centers.y * k.x;
    out.hand_width_limit = scenario.hand_width * k.x;
    return out;
}

float clamp_crossing(float value, float lo, float hi) {
    if (lo > hi)
        return hi;
    return std::clamp(value, lo, hi);
}

bool initial_board_zoom(Vec2 screen) {
    // What is accepted here is taller than wide, so compute_duel_layout keeps the zoom. 390 by 844
    // starts zoomed; 600 by 900 doesn't.
    return screen.x < 600 && screen.y > screen.x;
}

DuelLayout compute_duel_layout(const DuelLayoutInput& in) {
    DuelLayout out;
    const float w = nonnegative(in.screen.x), h = nonnegative(in.screen.y);
    out.wide = w >= h;
    const MirreVantleUI::Margins& m = in.safe;
    // Margins larger than the screen leave an area of zero size, though its position still holds
    // the left and top margins.
    out.safe = {static_cast<float>(m.left), static_cast<float>(m.top),
                nonnegative(w - static_cast<float>(m.left + m.right)),
                nonnegative(h - static_cast<float>(m.top + m.bottom))};
    if (in.board_zoom && !out.wide) {
        out.kind = DuelLayoutKind::Zoomed;
        out.board_zoom = true;
        place_zoomed(in, out);
        return out;
    }
    out.board_zoom = false;
    if (out.wide) {
        out.kind = DuelLayoutKind::Wide;
        place_wide(in, out);
        if (in.touch)
            apply_touch_hud(out);
    } else {
        out.kind = DuelLayoutKind::Portrait;
        place_portrait(in, out);
    }
    return out;
}

std::string zoomed_score_text(int player_score, int rival_score, bool player_turn, bool complete,
                              int placements) {
    const char* word = complete ? "FIM" : player_turn ? "SUA VEZ" : "RIVAL";
    // The widest case fits: 41 bytes of fixed text and turn word in UTF-8, plus three 32-bit
    // numbers of up to 11 characters, make 74.
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "VOCÊ %d    RIVAL %d   ·   %s   ·   %d/9", player_score,
                  rival_score, word, placements);
    return buffer;
}

ScrollStep edge_scroll_step(const Rect2& view, Vec2 point, double delta, Vec2& remainder) {
    if (!view.grow(24).has_point(point))
        return {};
    const float top = view.position.y, bottom = view.end().y;
    const float left = view.position.x, right = view.end().x;
    const float dy = point.y < top + 30 ? -1.0f : point.y > bottom - 30 ? 1.0f : 0.0f;
    const float dx = point.x < left + 25 ? -1.0f : point.x > right - 25 ? 1.0f : 0.0f;
    remainder.x += dx * 180.0f * static_cast<float>(delta);
    remainder.y += dy * 260.0f * static_cast<float>(delta);
    // Truncation goes towards zero both ways, so the rest keeps its sign. At 0.01 s per frame
    // downwards, 2.6 gives a step of 2 and keeps 0.6; the next frame reaches 3.2, gives 3 and
    // keeps 0.2.
    const ScrollStep step{static_cast<int>(std::trunc(remainder.x)),
                          static_cast<int>(std::trunc(remainder.y))};
    remainder.x -= static_cast<float>(step.x);
    remainder.y -= static_cast<float>(step.y);
    return step;
}

}  // namespace mirre
