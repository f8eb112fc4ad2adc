/*
 * Turns a text query from the page into a JSON answer about the running game. The exported
 * function at the end takes the query and passes it with the current tree to page_test_answer,
 * which picks a helper by the query's first word. run_game sets that tree before its loop and
 * clears it afterwards, and reports its frames to the counters here. The helpers build their JSON
 * by hand, so names and other free text have to go through json_string.
 */
#include "app/page_test_seam.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "app/scene_registry.h"
#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/base/rng.h"
#include "engine/gui/control.h"
#include "engine/scene/scene_tree.h"
#include "ui/duel_screen.h"
#include "ui/game_services.h"
#include "ui/opening_jokenpo.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// KEEPALIVE stops the linker from dropping a function that no C++ code calls, and exports it to
// the page.
#define MV_PAGE_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define MV_PAGE_EXPORT
#endif

namespace mirre {
namespace {

// Not owned. run_game sets it back to null before it shuts the tree down, so no query reaches a
// tree that is gone.
mv::SceneTree* page_tree = nullptr;
std::uint64_t steps = 0;
std::uint64_t drawn_frames = 0;
double busy_seconds = 0.0;

std::string json_string(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            // An escape is six characters and the terminator, which fits in eight bytes.
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + '"';
}

const char* flag(bool value) {
    return value ? "true" : "false";
}

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A move the screen takes now: of the hand's cards on free cells (within the tutorial, the
// pairs its current step allows), the earliest that leaves the most cells the player's.
std::string next_move(DuelScreen& duel) {
    std::string best_card;
    int best_cell = -1;
    int best_score = -1;
    for (const std::string& card : duel.game.hands.human)
        for (int cell = 0; cell < static_cast<int>(duel.game.board.size()); ++cell) {
            if (duel.game.board[static_cast<std::size_t>(cell)])
                continue;
            if (!duel._tutorial_allows_drop(card, cell))
                continue;
            // Each candidate is played out through the screen's own rules, and the score is read
            // from the state they return.
            const ActionResult r = duel.rules.resolve_action(duel.game, "human", card, cell);
            if (!r.ok || !r.state)
                continue;
            const int score = PrennaZaroRules::scores(*r.state).human;
            // Strictly greater, so on a tie the earlier move stays. Starting from -1 lets a move
            // that scores 0 be chosen too.
            if (score > best_score) {
                best_card = card;
                best_cell = cell;
                best_score = score;
            }
        }
    if (best_cell < 0)
        return "null";
    return "{\"card\":" + json_string(best_card) + ",\"cell\":" + std::to_string(best_cell) + "}";
}

std::string progress_state() {
    const PlayerProgress* p = player_progress();
    if (p == nullptr)
        return "null";
    // Sums all levels: two wins on one and three on another give 5.
    int wins = 0;
    for (const auto& [level, count] : p->wins)
        wins += count;
    return std::string("{\"tutorial_completed\":") + flag(p->tutorial_completed) +
           ",\"tutorial_skips\":" + std::to_string(p->tutorial_skip_count) +
           ",\"wins\":" + std::to_string(wins) +
           ",\"rewarded_matches\":" + std::to_string(p->rewarded_matches.size()) + "}";
}

// From now on the duels' matches come from `seed`, `seed` + 1, ... and the rival's opening
// throws from a generator seeded alike, where the game draws fresh ones.
std::string fix_match_seed(mv::SceneTree& tree, std::string_view text) {
    std::uint64_t seed = 0;
    // "42" goes 0, 4, 42. Empty text gives seed 0. A number past 64 bits wraps around, and the
    // answer carries the seed really used.
    for (const char c : text) {
        if (c < '0' || c > '9')
            return "{\"error\":\"a seed is a decimal number\"}";
        seed = seed * 10 + static_cast<std::uint64_t>(c - '0');
    }
    register_seeded_duel(tree, seed);
    return "{\"seed\":" + std::to_string(seed) + "}";
}

std::string duel_state(DuelScreen& duel) {
    const OpeningJokenpoPanel* opening = duel.opening_panel();
    const bool result = duel.find_child("ResultOverlay", false) != nullptr;
    // True only when the player may place a card: the match is active, it is the player's turn,
    // nothing is still being played or shown, and neither the opening panel nor the result is up.
    const bool ready = !result && duel.game.phase == "active" && duel.game.turn == "human" &&
                       !duel._busy && !duel._presentation_pending &&
                       duel._intro_sequence_completed && opening == nullptr;
    // Says that the panel will take a throw now, not just that it exists. It cannot be true
    // together with ready, which requires that there is no panel.
    const bool throw_ready =
        opening != nullptr && !duel._opening_resolution_busy && !opening->locked();
    // The move search runs only when ready, since it tries every card of the hand on the free
    // cells. The outcome stays an empty string until the match record is complete.
    return "{\"phase\":" + json_string(duel.game.phase) +
           ",\"turn\":" + json_string(duel.game.turn) +
           ",\"difficulty\":" + json_string(duel.game.difficulty) +
           ",\"placements\":" + std::to_string(duel.game.placements) +
           ",\"tutorial\":" + flag(duel._tutorial_active) + ",\"opening\":" + flag(throw_ready) +
           ",\"ready\":" + flag(ready) + ",\"move\":" + (ready ? next_move(duel) : "null") +
           ",\"result\":" + flag(result) + ",\"outcome\":" +
           json_string(duel.match_record.complete ? duel.match_record.outcome : "") + "}";
}

// The first visible control in tree order whose name starts with `prefix`.
mv::Control* first_with_prefix(mv::Node& node, std::string_view prefix) {
    // A node is tested before its children. One that is no control, or is hidden, does not match,
    // but its children are still searched.
    auto* control = dynamic_cast<mv::Control*>(&node);
    // rfind from position 0 can match only at the start of the name.
    if (control && node.name().rfind(prefix, 0) == 0 && control->is_visible_in_tree())
        return control;
    for (const auto& child : node.children())
        if (mv::Control* found = first_with_prefix(*child, prefix))
            return found;
    return nullptr;
}

std::string control_state(mv::SceneTree& tree, std::string_view name) {
    mv::Node* scene = tree.current_scene();
    mv::Control* control = nullptr;
    // "*" alone leaves an empty prefix, which matches the first visible control. This way finds
    // visible controls only, while an exact name also finds a hidden one and reports it as not
    // visible.
    if (scene != nullptr && !name.empty() && name.back() == '*')
        control = first_with_prefix(*scene, name.substr(0, name.size() - 1));
    else if (scene != nullptr)
        control =
            dynamic_cast<mv::Control*>(scene->name() == name ? scene : scene->find_child(name));
    const mv::Vec2 canvas = tree.canvas_size();
    if (control == nullptr)
        return "{\"found\":false,\"visible\":false}";
    const mv::Vec2 centre = control->global_rect().center();
    return "{\"found\":true,\"name\":" + json_string(control->name()) +
           ",\"visible\":" + flag(control->is_visible_in_tree()) + ",\"x\":" + number(centre.x) +
           ",\"y\":" + number(centre.y) + ",\"width\":" + number(canvas.x) +
           ",\"height\":" + number(canvas.y) + "}";
}

}  // namespace

std::string page_test_answer(mv::SceneTree& tree, std::string_view query) {
    if (query == "state") {
        mv::Node* scene = tree.current_scene();
        // With no current scene the cast gives null as well, so the answer has an empty scene name
        // and a null duel.
        auto* duel = dynamic_cast<DuelScreen*>(scene);
        return "{\"scene\":" + json_string(scene ? scene->name() : "") +
               ",\"steps\":" + std::to_string(steps) +
               ",\"drawn\":" + std::to_string(drawn_frames) +
               ",\"busy_ms\":" + number(busy_seconds * 1000.0) +
               ",\"progress\":" + progress_state() +
               ",\"duel\":" + (duel ? duel_state(*duel) : "null") + "}";
    }
    // The space belongs to the prefix, so "seed 12" passes on "12" and a bare "seed" is an unknown
    // query. substr shortens itself to the query's length, so short queries are no special case.
    constexpr std::string_view SEED = "seed ";
    if (query.substr(0, SEED.size()) == SEED)
        return fix_match_seed(tree, query.substr(SEED.size()));
    constexpr std::string_view CONTROL = "control ";
    if (query.substr(0, CONTROL.size()) == CONTROL)
        return control_state(tree, query.substr(CONTROL.size()));
    return "{\"error\":" + json_string("unknown query: " + std::string(query)) + "}";
}

void set_page_test_tree(mv::SceneTree* tree) {
    page_tree = tree;
}

// Frames of a hidden window leave run_game's loop before this call and are not counted. The
// seconds include drawing and the buffer swap but not the wait that paces the loop. The totals are
// not reset when the tree changes.
void count_page_test_frame(bool drawn, double seconds_spent) {
    ++steps;
    busy_seconds += seconds_spent;
    if (drawn)
        ++drawn_frames;
}

}  // namespace mirre

extern "C" MV_PAGE_EXPORT const char* mv_page_query(const char* query) {
    // Static, because the caller gets a pointer into it and reads it after the return.
    static std::string answer;
    answer = mirre::page_tree == nullptr || query == nullptr
                 ? std::string("{\"error\":\"no game is running\"}")
                 : mirre::page_test_answer(*mirre::page_tree, query);
    return answer.c_str();
}
