// The duel's stage drawn by real GL: every scenario with its cards placed by the layout maths, at
// a desktop, a touch and a portrait size, and the wide stage with the catalogue's geometry drawn
// over it (sockets magenta, hand columns green, flames yellow, rims cyan), as the art tools do over
// the pictures, to see that board and sockets agree.
#include <functional>

#include "../ui_kit/render_support.h"
#include "engine/gui/texture_rect.h"
#include "engine/image/image_cache.h"
#include "engine/render/canvas.h"
#include "ui/duel_atmosphere.h"
#include "ui/duel_layout.h"
#include "ui/mirre_card.h"
#include "ui/scenario_catalog.h"

namespace mirre {
namespace {

using mv::Color;
using mv::Rect2;
using mv::Vec2;

// Builds the duel's stage by hand, without a match: a backdrop gives its geometry, the layout
// maths turn that into rectangles, and plain controls and card faces are set on them. Each
// composition empties the shared scene first, so a test can go through many scenarios and sizes in
// one run. Saving a picture also keeps it in the fixture, where the pixel checks read it. A
// composition must therefore come before its save, and a check before the next save.
const char* const CARD_BACK =
    "assets/card_game_new/Mockup Card Frente e verso/Neutro_Inimigo_fundo.png";
const char* const BOARD_IDS[9] = {"cuca",     "saci_perere", "iara",
                                  "boitata",  "caipora",     "lobisomem",
                                  "curupira", "mapinguari",  "caipora_enfurecida"};
// Indexed by hand position, so the layout may give at most five hand cards.
const char* const HAND_IDS[5] = {"anhanga", "capelobo", "chupa_cabra", "vitoria_regia",
                                 "pai_do_mato"};

// Horizontal middle of the picture's used area as a fraction of its full width: a used area
// starting at 20 and 60 wide in a 200 wide image gives (20 + 30) / 200 = 0.25. A missing or empty
// image counts as centred, 0.5.
float ink_centre(const char* path) {
    const mv::ImageCache::Entry entry = mv::ImageCache::global().get(path);
    if (!entry.image || entry.image->empty())
        return 0.5f;
    const mv::Rect2i used = entry.image->converted(mv::ImageFormat::Rgba8).used_rect();
    return (static_cast<float>(used.x) + used.w * 0.5f) / static_cast<float>(entry.image->width());
}

// Draws through a callback, above everything before it.
class Sketch : public mv::Control {
public:
    // The callback is kept and run at draw time, after the code that made it has moved on, so what
    // it captures by reference or pointer must live as long as this node.
    explicit Sketch(std::function<void(mv::Canvas&)> draw)
        : mv::Control("Sketch"), draw_(std::move(draw)) {
        set_mouse_filter(mv::MouseFilter::Ignore);
    }
    void _draw(mv::Canvas& canvas) override { draw_(canvas); }

private:
    std::function<void(mv::Canvas&)> draw_;
};

class DuelStageRender : public testing_ui::UiRenderTest {
protected:
    std::string output_suite() const override { return "ui_duel_stage"; }

    void clear_scene() {
        while (scene->child_count())
            scene->remove_child(scene->child(0));
    }

    // Turns a layout slot into a bare control that keeps the slot's visibility; its rectangle is
    // relative to the parent given.
    mv::Control* box(mv::Control* parent, const Slot& slot, const char* name) {
        auto* c = parent->make_child<mv::Control>(name);
        c->set_rect(slot.rect);
        c->set_visible(slot.visible);
        c->set_mouse_filter(mv::MouseFilter::Ignore);
        return c;
    }

    MirreCard* face(mv::Control* parent, const char* id, const char* owner, Rect2 at) {
        auto made = std::make_unique<MirreCard>();
        made->configure(id, definition(id), card_art(id), owner);
        made->set_rect(at);
        made->ownership_emphasis = true;
        return parent->add_child(std::move(made));
    }

    // The stage of one scenario as the duel lays it out, with `placed` cards on the board.
    DuelLayout compose(int scenario, Vec2 size, bool touch, bool zoom, int placed) {
        clear_scene();
        // Set on every call, so the touch setting of the previous composition never leaks into
        // this one.
        mv::ProjectSettings::get().mobile_preview = touch;
        scene->set_size(size);
        DuelAtmosphere* backdrop = scene->add_child(DuelAtmosphere::create(size, true, scenario));
        harness.step();
        DuelLayoutInput in;
        in.screen = size;
        in.touch = touch;
        in.board_zoom = zoom;
        in.stage = backdrop->geometry();
        // Cards leave the hands in turn, the player first: 5 placed leaves 5 - 3 = 2 for the
        // player and 5 - 2 = 3 for the rival; 9 placed leaves 0 and 1.
        in.player_cards = 5 - (placed + 1) / 2;
        in.rival_backs = 5 - placed / 2;
        in.back_ink_centre = ink_centre(CARD_BACK);
        in.frame_ink_centre = ink_centre(FRAME_SOURCE);
        const DuelLayout l = compute_duel_layout(in);

        mv::Control* board_parent = scene;
        // With a scroll slot placed, the grid hangs inside it and is clipped to it; otherwise it
        // sits directly on the scene.
        if (l.board_zoom_scroll.placed) {
            board_parent = box(scene, l.board_zoom_scroll, "BoardZoomScroll");
            board_parent->set_clip_contents(true);
        }
        mv::Control* grid = box(board_parent, l.board_grid, "BoardGrid");
        for (int n = 0; n < 9; ++n) {
            mv::Control* cell = grid->make_child<mv::Control>("BoardCell" + std::to_string(n));
            cell->set_rect(l.cells[static_cast<std::size_t>(n)]);
            // Even cells are the player's and odd ones the rival's, which agrees with the hand
            // counts above: nine cards are five and four.
            if (n < placed)
                face(cell, BOARD_IDS[n], n % 2 ? "ai" : "human",
                     l.portraits[static_cast<std::size_t>(n)]);
        }
        mv::Control* rival = box(scene, l.opponent_hand, "OpponentHand");
        for (const Rect2& at : l.rival_backs) {
            auto* back =
                rival->add_child(std::make_unique<mv::TextureRect>(mv::load_texture(CARD_BACK)));
            back->set_expand(true);
            back->set_rect(at);
        }
        mv::Control* hand_parent = scene;
        if (l.hand_scroll.placed) {
            hand_parent = box(scene, l.hand_scroll, "HandScroll");
            hand_parent->set_clip_contents(true);
        }
        mv::Control* hand = box(hand_parent, l.human_hand, "HumanHand");
        // Counts down from the last card to 0, and the test before the decrement keeps the
        // unsigned index from wrapping on an empty hand. The z index from the layout, not only the
        // order of adding, decides which card lies on top.
        for (std::size_t i = l.hand_cards.size(); i-- > 0;) {
            MirreCard* card = face(hand, HAND_IDS[i], "human", l.hand_cards[i]);
            card->set_z_index(l.hand_card_z[i]);
        }
        return l;
    }

    // The stage is drawn over opaque black, so areas that nothing covers read as black in the
    // pixel checks.
    void save(mv::Vec2 size, const std::string& name) { last = render(size, name, {0, 0, 0, 1}); }

    mv::Image last;
};

TEST_F(DuelStageRender, EveryScenarioAtDesktopTouchAndPortraitSizes) {
    struct Size {
        const char* name;
        Vec2 canvas;
        bool touch;
        bool zoom;
    };
    // These are canvas sizes handed straight to the layout, with no window resized; only the last
    // one asks for the zoomed board.
    const Size sizes[] = {{"desktop", {1280, 720}, false, false},
                          {"touch", {960, 540}, true, false},
                          {"portrait", {720, 1280}, false, false},
                          {"zoomed", {480, 900}, false, true}};
    for (int id : Scenarios::IDS)
        for (const Size& size : sizes) {
            SCOPED_TRACE(std::string(size.name) + " " + std::to_string(id));
            compose(id, size.canvas, size.touch, size.zoom, 9);
            save(size.canvas, "scenario_" + std::to_string(id) + "_" + size.name + "_full_board");
            // The picture is drawn: its middle is lit, not the black of the backdrop.
            const Color middle = last.get_pixel(static_cast<int>(size.canvas.x / 2),
                                                static_cast<int>(size.canvas.y / 2));
            // The three channels are summed, so a faint grey of 0.02 in each passes with 0.06,
            // while 0.005 in each fails with 0.015. This must run before the opening picture
            // replaces the kept one.
            EXPECT_GT(middle.r + middle.g + middle.b, 0.03f);
            compose(id, size.canvas, size.touch, size.zoom, 0);
            save(size.canvas, "scenario_" + std::to_string(id) + "_" + size.name + "_opening");
        }
}

TEST_F(DuelStageRender, ShortWindowKeepsBandsFreeAboveAndBelowThePicture) {
    // A canvas twice as wide as it is high, broader than 16:9, with five cards down.
    compose(1, {1000, 500}, false, false, 5);
    save({1000, 500}, "scenario_1_short_window");
    // Samples left, middle and right, 20 pixels in from the top and from the bottom of the 500
    // high canvas. Red and green alone are summed; blue is not checked.
    for (int x : {100, 500, 900}) {
        EXPECT_LT(last.get_pixel(x, 20).r + last.get_pixel(x, 20).g, 0.02f) << x;
        EXPECT_LT(last.get_pixel(x, 480).r + last.get_pixel(x, 480).g, 0.02f) << x;
    }
}

TEST_F(DuelStageRender, CatalogueGeometryOverTheWideStage) {
    for (int id : Scenarios::IDS)
        for (Vec2 size : {Vec2{1280, 720}, Vec2{1920, 1080}}) {
            const DuelLayout l = compose(id, size, false, false, 9);
            auto* backdrop = scene->find_child_as<DuelAtmosphere>(DuelAtmosphere::NODE_NAME);
            ASSERT_NE(backdrop, nullptr);
            const StageGeometry g = backdrop->geometry();
            const ScenarioDefinition& def = Scenarios::definition(id);
            // Added last so that it draws over board and cards. The geometry is copied in, while
            // the backdrop is held by pointer and stays in the same scene until the next
            // composition clears it.
            scene->add_child(std::make_unique<Sketch>([g, l, &def, backdrop](mv::Canvas& c) {
                for (const Rect2& socket : g.sockets)
                    c.draw_rect(socket, Color::hex_rgb(0xff00ff), false, 2);
                // Scale from source picture to canvas: drawn at half its source width, k is 0.5
                // and a hand width of 200 becomes a column 100 wide, starting 50 left of its
                // centre.
                const float k = g.image.size.x / Scenarios::SOURCE_SIZE.x;
                for (float x : {g.rival_column_x, g.player_column_x})
                    c.draw_rect({{x - def.hand_width * k / 2, g.image.position.y},
                                 {def.hand_width * k, g.image.size.y}},
                                Color::hex_rgb(0x00ff00), false, 1);
                for (std::size_t t = 0; t < def.flames.size(); ++t)
                    c.draw_rect(backdrop->flame_rect(static_cast<int>(t)), Color::hex_rgb(0xffff00),
                                false, 1);
                // Rims are stored in source picture units, so they are scaled on each axis and
                // then moved by the picture's corner; sockets and flame rectangles are drawn as
                // they come.
                const float ky = g.image.size.y / Scenarios::SOURCE_SIZE.y;
                for (const Rect2& r : def.front_rims)
                    c.draw_rect({g.image.position + Vec2{r.position.x * k, r.position.y * ky},
                                 {r.size.x * k, r.size.y * ky}},
                                Color::hex_rgb(0x00ffff), false, 1);
            }));
            save(size, "scenario_" + std::to_string(id) + "_" +
                           std::to_string(static_cast<int>(size.x)) + "_geometry");
            // Every board cell the layout gave stands on its socket.
            for (std::size_t n = 0; n < 9; ++n) {
                // Only the left edge and the bottom edge are compared, so a cell may differ from
                // its socket in width or height without failing here.
                EXPECT_NEAR(l.cells[n].position.x, g.sockets[n].position.x, 0.5f);
                EXPECT_NEAR(l.cells[n].end().y, g.sockets[n].end().y, 1.0f);
            }
        }
}

}  // namespace
}  // namespace mirre
