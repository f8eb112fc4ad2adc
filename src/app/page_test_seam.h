#pragma once

#include <string>
#include <string_view>

namespace mv {
class SceneTree;
}

namespace mirre {

// What the page's browser test may ask the running game, so that it can click where a player
// would and know when the game waits for the player. It only reads, but for the fixed seed.
//
//   "state"           {"scene", "steps", "drawn", "busy_ms", "progress", "duel": null | {...}}:
//                     the current screen, the frames stepped and drawn so far and the time the
//                     program spent in them, a summary of the progress
//                     store, and the duel's turn, a good move for the player, and its result
//   "control <name>"  {"found", "visible", "x", "y", "width", "height"}: the centre of the named
//                     control of the current screen, in canvas units of a canvas width × height;
//                     a name ending in "*" is the first visible control whose name starts so
//
//   "seed <n>"        the duels opened from now on draw their matches from seeds n, n + 1, ...
//                     and the rival's opening throws from n, so that a test match replays
//
// Anything else answers {"error": ...}.
std::string page_test_answer(mv::SceneTree& tree, std::string_view query);

// The tree the page's queries read (null: none; they then answer an error), and each frame: drawn
// or not, and the seconds the program spent on it.
void set_page_test_tree(mv::SceneTree* tree);
void count_page_test_frame(bool drawn, double seconds_spent);

}  // namespace mirre

// The page's entry point (exported from the web build; Module.ccall("mv_page_query", ...)). The
// answer stays valid until the next call.
extern "C" const char* mv_page_query(const char* query);
