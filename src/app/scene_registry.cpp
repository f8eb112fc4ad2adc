/*
 * Tells a scene tree how to build each screen, keyed by its path. register_game_scenes sets up the
 * normal screens and leaves a path alone if it already has one. register_seeded_duel registers the
 * duel again with rules that draw from a given seed, so matches can be replayed. The tree gets
 * factories rather than screens, so a screen is built only when its factory runs.
 */
#include "app/scene_registry.h"

#include <string>
#include <string_view>
#include <vector>

#include "core/prenna_zaro_rules.h"
#include "engine/base/rng.h"
#include "engine/render/canvas.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "ui/duel_screen.h"
#include "ui/loading_screen.h"
#include "ui/main_menu.h"
#include "ui/menu_background/caipora_background.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {
namespace {

// Comparing through string_view compares the text, not the pointers, so the build stops if the two
// paths ever differ.
static_assert(std::string_view(LoadingScreen::MENU) == MAIN_MENU,
              "the start-up screen loads the menu");

// Fills the canvas with the game's night-blue ground.
class EmptyScene : public mv::Node2D {
public:
    EmptyScene() : mv::Node2D("EmptyScene") {}
    void _enter_tree() override {
        // The rectangle is sized from the canvas at draw time, so a new size needs a new draw.
        tree()->size_changed.connect(this, [this] { queue_redraw(); });
        queue_redraw();
    }
    void _draw(mv::Canvas& canvas) override {
        canvas.draw_rect({{0, 0}, tree()->canvas_size()}, mv::Color::hex_rgb(0x061519));
    }
};

// What the menu draws from its first frame: decoded behind the start-up screen's bar, so that the
// switch to the menu decodes nothing.
std::vector<std::string> menu_pictures() {
    std::vector<std::string> pictures(DepthBackground::PICTURES.begin(),
                                      DepthBackground::PICTURES.end());
    for (const char* path :
         {MainMenu::SIDEBAR_FRAME_ART, MainMenu::SELECTION_STRIP, MainMenu::SIDEBAR_LOGO,
          MainMenu::NAV_IDLE_ART, MainMenu::NAV_ACTIVE_ART, MirreVantleUI::CURSOR_SOURCE,
          "assets/ui/menu_icon_home.png", "assets/ui/menu_icon_play.png",
          "assets/ui/menu_icon_collection.png", "assets/ui/menu_icon_how_to_play.png",
          "assets/ui/menu_icon_settings.png"})
        pictures.emplace_back(path);
    return pictures;
}

}  // namespace

void register_game_scenes(mv::SceneTree& tree) {
    if (!tree.has_scene(LOADING_SCREEN))
        tree.register_scene(LOADING_SCREEN, [] { return std::make_unique<LoadingScreen>(); });
    // The menu is the one screen registered with a list of pictures to load ahead.
    if (!tree.has_scene(MAIN_MENU))
        tree.register_scene(
            MAIN_MENU, [] { return std::make_unique<MainMenu>(); }, menu_pictures());
    if (!tree.has_scene(DUEL_SCREEN))
        tree.register_scene(DUEL_SCREEN, [] { return std::make_unique<DuelScreen>(); });
    for (const char* path : {LOADING_SCREEN, MAIN_MENU, DUEL_SCREEN}) {
        if (!tree.has_scene(path))
            tree.register_scene(path, [] { return std::make_unique<EmptyScene>(); });
    }
}

// There is no has_scene test here, because the normal duel is usually registered already.
void register_seeded_duel(mv::SceneTree& tree, std::uint64_t seed) {
    // Shared pointers, because the factory and the rules of the screens it builds use these after
    // this function returns. Both carry on from one duel to the next.
    auto next_seed = std::make_shared<std::uint64_t>(seed);
    auto throws = std::make_shared<mv::Rng>(seed);
    tree.register_scene(DUEL_SCREEN, [next_seed, throws] {
        auto screen = std::make_unique<DuelScreen>();
        screen->rules.new_game = [next_seed](std::string_view level,
                                             const std::vector<std::string>& deck) {
            // Uses the seed, then raises it: from 7 the first match gets 7 and the next 8.
            return PrennaZaroRules::new_game((*next_seed)++, level, deck);
        };
        // The third argument, unnamed here, is ignored; a gesture from the seeded generator takes
        // its place.
        screen->rules.resolve_jokenpo = [throws](const GameState& s, std::string_view player,
                                                 std::string_view) {
            const auto& gestures = PrennaZaroRules::JOKENPO_GESTURES;
            // The upper bound is the last index, so three gestures draw from 0 to 2.
            const std::string_view rival = gestures[static_cast<std::size_t>(
                throws->randi_range(0, static_cast<std::int64_t>(gestures.size()) - 1))];
            return PrennaZaroRules::resolve_jokenpo(s, player, rival);
        };
        return screen;
    });
}

}  // namespace mirre
