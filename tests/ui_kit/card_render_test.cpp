/*
 * Draws cards and shader layers through the fixture and judges the resulting pixels. A test puts
 * nodes in the fixture's scene, calls render with a canvas size and a name, and samples the
 * returned image. The owner light, halo and glow tests render once without the effect and once
 * with it, so the difference comes from the property changed in between. Several checks rely on
 * the default background being close to 0.04, 0.07, 0.08, which marks pixels where nothing was
 * drawn.
 */
#include <cmath>

#include "engine/render/material.h"
#include "render_support.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {
namespace {

using mv::Color;
using mv::Image;
using mv::Vec2;
using testing_ui::UiRenderTest;

const char* const CARD_BACK =
    "assets/card_game_new/Mockup Card Frente e verso/Neutro_Inimigo_fundo.png";

struct Average {
    float r = 0, g = 0, b = 0;
};

// Sums each channel over the area, right and bottom edges excluded, then divides by the pixel
// count. Alpha is ignored.
Average average(const Image& img, mv::Rect2i area) {
    Average a;
    int n = 0;
    for (int y = area.y; y < area.y + area.h; ++y)
        for (int x = area.x; x < area.x + area.w; ++x, ++n) {
            const Color c = img.get_pixel(x, y);
            a.r += c.r;
            a.g += c.g;
            a.b += c.b;
        }
    // An empty area leaves n at zero and returns black; dividing would give 0 / 0, which is NaN.
    if (n)
        a = {a.r / n, a.g / n, a.b / n};
    return a;
}

// Each channel must be within tol on its own, and alpha is not compared. With the default, a
// wanted red of 0.04 accepts about 0.01 to 0.07.
bool is_colour(const Image& img, int x, int y, Color want, float tol = 0.03f) {
    const Color c = img.get_pixel(x, y);
    return std::abs(c.r - want.r) <= tol && std::abs(c.g - want.g) <= tol &&
           std::abs(c.b - want.b) <= tol;
}

// The faces every screen shows, at a desktop and at a touch size.
TEST_F(UiRenderTest, SnapshotsOfEveryKindOfFace) {
    struct Kind {
        const char* name;
        const char* id;
        const char* owner;
        bool emphasis;
    };
    // The loop matches complete_art, concealed and mid_comparison by name to add their extra
    // state, so renaming one of these rows here alone silently drops it. The name also becomes
    // part of the render's name.
    const Kind kinds[] = {
        {"player", "saci_perere", "human", true},
        {"rival", "lobisomem", "ai", true},
        {"neutral", "iara", "", false},
        {"prismatic", "caipora_enfurecida", "human", true},
        {"complete_art", "lobisomem_transformado", "ai", false},
        {"concealed", "cuca", "ai", false},
        {"mid_comparison", "boitata", "human", true},
    };
    struct Size {
        const char* name;
        bool touch;
        Vec2 canvas;
        float card_width;
    };
    const Size sizes[] = {{"desktop", false, {1280, 720}, 260}, {"touch", true, {960, 540}, 150}};
    for (const Size& size : sizes) {
        mv::ProjectSettings::get().mobile_preview = size.touch;
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + " " + size.name);
            const Vec2 card{size.card_width, size.card_width * CARD_HEIGHT_RATIO};
            auto made = std::make_unique<MirreCard>();
            CardDefinition data = definition(kind.id);
            // data is a copy, so clearing its finish does not alter the definition other tests
            // look up.
            if (std::string(kind.name) == "complete_art")
                data.finish.clear();  // a plain complete picture
            made->configure(kind.id, data, card_art(kind.id), kind.owner);
            made->set_size(card);
            // Centres the card: 260 wide on a 1280 canvas starts at x = 510, and 150 wide on 960
            // at x = 405.
            made->set_position({(size.canvas.x - card.x) / 2, (size.canvas.y - card.y) / 2});
            made->ownership_emphasis = kind.emphasis;
            // Taken before the move into the scene empties made; the scene owns the card from then
            // on.
            MirreCard* face = made.get();
            if (std::string(kind.name) == "concealed") {
                face->concealed = true;
                face->portrait = mv::load_texture(CARD_BACK);
            }
            // The fields are written after begin_comparison so that they have the last word over
            // anything it sets.
            if (std::string(kind.name) == "mid_comparison") {
                face->begin_comparison(Direction::right, Color::hex_rgb(0x86cfff));
                face->comparison_glow = 0.85f;
                face->roulette_direction = Direction::top;
                face->roulette_angle = 0.6f;
                face->selected = true;
            }
            scene->add_child(std::move(made));
            const Image img =
                render(size.canvas, std::string("card_") + kind.name + "_" + size.name);
            // Something of the card is drawn in its middle, nothing far outside it.
            const int cx = static_cast<int>(size.canvas.x / 2),
                      cy = static_cast<int>(size.canvas.y / 2);
            EXPECT_FALSE(is_colour(img, cx, cy, {0.04f, 0.07f, 0.08f, 1}));
            EXPECT_TRUE(is_colour(img, 4, 4, {0.04f, 0.07f, 0.08f, 1}));
            // The card is released and a frame run before the next kind, so that two cards do not
            // share one picture.
            face->queue_free();
            harness.step();
        }
    }
}

TEST_F(UiRenderTest, OwnerLightTintsTheArtInTheOwnersColour) {
    const Vec2 card{260, 260 * CARD_HEIGHT_RATIO};
    MirreCard* face = add_face("curupira", "human", card);
    face->set_position({20, 20});
    const Image plain = render({300, 400}, "owner_light_off");
    const mv::Rect2 w = face->art_window();
    // art_window is relative to the card, so the card's own offset of 20 is added to reach image
    // pixels.
    const mv::Rect2i art{static_cast<int>(20 + w.position.x), static_cast<int>(20 + w.position.y),
                         static_cast<int>(w.size.x), static_cast<int>(w.size.y)};
    face->ownership_emphasis = true;
    const Image player = render({300, 400}, "owner_light_player");
    face->card_owner = "ai";
    const Image rival = render({300, 400}, "owner_light_rival");

    const Average off = average(plain, art), blue = average(player, art), red = average(rival, art);
    EXPECT_GT(blue.b - off.b, 0.02f) << "the player's light is blue";
    EXPECT_GT(red.r - off.r, 0.02f) << "the rival's light is red";
    // Compares the balance of blue over red, which a light that brightens both equally would not
    // shift. For example, blue 0.40 with red 0.30 gives 0.10, while 0.30 with 0.45 gives -0.15.
    EXPECT_GT(blue.b - blue.r, red.b - red.r);
}

TEST_F(UiRenderTest, SelectionHaloGlowsOutsideTheCardAndNotAtRest) {
    const Vec2 card{200, 200 * CARD_HEIGHT_RATIO};
    MirreCard* face = add_face("mapinguari", "human", card);
    face->set_position({100, 100});
    const Color ground{0.04f, 0.07f, 0.08f, 1};
    // Just outside the left edge, halfway down: only the halo can draw there.
    const int x = 100 - 8, y = 100 + static_cast<int>(card.y / 2);
    const Image rest = render({400, 480}, "halo_rest");
    // Shows that the sampled point is bare ground first, so the glow found later can be put down
    // to selected.
    EXPECT_TRUE(is_colour(rest, x, y, ground));
    face->selected = true;
    const Image lit = render({400, 480}, "halo_selected");
    const Color glow = lit.get_pixel(x, y);
    EXPECT_GT(glow.r - ground.r, 0.1f) << "a warm glow beside the card";
    // The ground has more blue than red, 0.08 against 0.04, so red has to overtake blue here.
    EXPECT_GT(glow.r, glow.b);
}

TEST_F(UiRenderTest, GlowProgramWithAmountZeroShowsNothing) {
    auto* layer = scene->make_child<CardLayer>("GlowProbe", CardLayer::Fill::Colour);
    layer->set_position({10, 10});
    // 24 wider and 31 taller than the card_size given below, which leaves the glow room around the
    // silhouette.
    layer->size = {124, 162};
    auto material = mv::ShaderMaterial::with_program("src/ui/deck_hover_glow");
    material->set_parameter("silhouette", mv::load_texture(FRAME_SOURCE));
    material->set_parameter("card_size", Vec2{100, 131});
    layer->set_material(material);
    const Color ground{0.04f, 0.07f, 0.08f, 1};
    for (float amount : {0.0f, 1.0f}) {
        material->set_parameter("amount", amount);
        layer->queue_redraw();
        const Image img = render({144, 182}, amount == 0.0f ? "glow_amount_0" : "glow_amount_1");
        int lit = 0;
        // Covers exactly the layer's rectangle, 124 by 162 or 20088 pixels, with a tighter
        // tolerance than the default so that a faint tint counts as lit.
        for (int py = 10; py < 172; ++py)
            for (int px = 10; px < 134; ++px)
                lit += is_colour(img, px, py, ground, 0.01f) ? 0 : 1;
        if (amount == 0.0f)
            EXPECT_EQ(lit, 0);
        else
            EXPECT_GT(lit, 1000);
    }
}

TEST_F(UiRenderTest, BoardBlurSoftensTheScreenBeneathIt) {
    auto* left = scene->make_child<CardLayer>("White", CardLayer::Fill::Colour);
    left->size = {32, 64};
    left->colour = {1, 1, 1, 1};
    // Added after White so that it draws over it and has the white and black halves beneath it to
    // blur.
    auto* blur = scene->make_child<CardLayer>("Blur", CardLayer::Fill::Colour);
    blur->size = {64, 64};
    auto material = mv::ShaderMaterial::with_program("src/ui/soft_board_blur");
    material->set_parameter("blur_radius", 2.0f);
    blur->set_material(material);
    const Image img = render({64, 64}, "soft_board_blur", {0, 0, 0, 1});
    // Far from the edge the picture keeps its colours; beside it white and black mix.
    EXPECT_GT(img.get_pixel(4, 32).r, 0.95f);
    EXPECT_LT(img.get_pixel(60, 32).r, 0.05f);
    // White fills columns 0 to 31, so column 33 is the second black one. Unblurred it would read 0
    // and miss the lower bound.
    const float near_edge = img.get_pixel(33, 32).r;
    EXPECT_GT(near_edge, 0.15f);
    EXPECT_LT(near_edge, 0.85f);
}

}  // namespace
}  // namespace mirre
