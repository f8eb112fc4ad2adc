#include "app/scene_registry.h"

#include <string_view>

#include "engine/render/canvas.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "ui/duel_screen.h"
#include "ui/loading_screen.h"
#include "ui/main_menu.h"

namespace mirre {
namespace {

static_assert(std::string_view(LoadingScreen::MENU) == MAIN_MENU,
              "the start-up screen loads the menu");

// Fills the canvas with the game's night-blue ground.
class EmptyScene : public mv::Node2D {
public:
    EmptyScene() : mv::Node2D("EmptyScene") {}
    void _enter_tree() override {
        tree()->size_changed.connect(this, [this] { queue_redraw(); });
        queue_redraw();
    }
    void _draw(mv::Canvas& canvas) override {
        canvas.draw_rect({{0, 0}, tree()->canvas_size()}, mv::Color::hex_rgb(0x061519));
    }
};

}  // namespace

void register_game_scenes(mv::SceneTree& tree) {
    if (!tree.has_scene(LOADING_SCREEN))
        tree.register_scene(LOADING_SCREEN, [] { return std::make_unique<LoadingScreen>(); });
    if (!tree.has_scene(MAIN_MENU))
        tree.register_scene(MAIN_MENU, [] { return std::make_unique<MainMenu>(); });
    if (!tree.has_scene(DUEL_SCREEN))
        tree.register_scene(DUEL_SCREEN, [] { return std::make_unique<DuelScreen>(); });
    for (const char* path : {LOADING_SCREEN, MAIN_MENU, DUEL_SCREEN}) {
        if (!tree.has_scene(path))
            tree.register_scene(path, [] { return std::make_unique<EmptyScene>(); });
    }
}

}  // namespace mirre
