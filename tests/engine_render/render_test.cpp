/*
 * Draws small scenes through the real GL backend and checks pixels at chosen points, from
 * primitives, text and programs to render targets, layers and the life of textures on the GPU.
 * Most tests add items to the fixture's tree, render a 64 × 64 screen and probe it; the texture
 * tests also watch the backend's byte count and whether a texture still holds its pixels. The
 * backend outlives a single test, so limits that are changed must be put back and totals are
 * compared with a value read earlier.
 */
#include <climits>
#include <cmath>
#include <numbers>

#include "engine/image/image_cache.h"
#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/scene/canvas_layer.h"
#include "engine/text/font.h"
#include "render_fixture.h"

namespace mv {
namespace {

using testing_support::near_color;
using testing_support::RenderTest;

// Equal to the colour render() clears to by default, so a probe that wants black usually checks
// that nothing was drawn there.
const Color kBlack{0, 0, 0, 1};
const Color kRed{1, 0, 0, 1};
const Color kGreen{0, 1, 0, 1};
const Color kBlue{0, 0, 1, 1};
const Color kWhite{1, 1, 1, 1};

// A pixel counted from the top left and the colour expected in it; pixel x covers the canvas from
// x to x + 1.
struct Probe {
    int x, y;
    Color want;
};

struct PrimitiveCase {
    const char* name;
    std::function<void(Canvas&)> draw;
    std::vector<Probe> probes;
};

TEST_F(RenderTest, EveryPrimitiveLandsWhereItShould) {
    const float pi = std::numbers::pi_v<float>;
    const PrimitiveCase cases[] = {
        {"filled rect",
         [](Canvas& c) {
             // Covers 10 to 30 across and 10 to 20 down, so column 29 is the last red one and
             // column 30 is already empty.
             c.draw_rect({10, 10, 20, 10}, kRed);
         },
         {{11, 11, kRed}, {29, 19, kRed}, {30, 10, kBlack}, {9, 15, kBlack}}},
        {"outlined rect",
         [](Canvas& c) {
             // A one-unit stroke centred on 10.5 fills exactly pixel 10, and on the far side, at
             // 40.5, pixel 40.
             c.draw_rect({10.5f, 10.5f, 30, 30}, kGreen, false, 1.0f);
         },
         {{10, 20, kGreen}, {40, 20, kGreen}, {25, 10, kGreen}, {25, 25, kBlack}}},
        {"thick line",
         [](Canvas& c) {
             // Four units wide around y = 32 is 30 to 34: rows 31 and 33 are inside, and row 36 is
             // not.
             c.draw_line({5, 32}, {59, 32}, kBlue, 4.0f);
         },
         {{30, 31, kBlue}, {30, 33, kBlue}, {30, 36, kBlack}, {2, 32, kBlack}}},
        {"antialiased line fades at its edge",
         [](Canvas& c) {
             c.draw_line({5, 32}, {59, 32}, kWhite, 3.0f, true);
         },
         {{30, 32, kWhite}, {30, 38, kBlack}}},
        {"closed polyline",
         [](Canvas& c) {
             const Vec2 pts[] = {{10, 10}, {50, 10}, {50, 50}, {10, 50}};
             // The last argument closes the shape. The probe at (10, 30) lies on the closing edge
             // from the last point to the first.
             c.draw_polyline(pts, kRed, 2.0f, false, true);
         },
         {{30, 10, kRed}, {50, 30, kRed}, {10, 30, kRed}, {30, 30, kBlack}}},
        {"polygon with a colour per point",
         [](Canvas& c) {
             const Vec2 pts[] = {{0, 0}, {64, 0}, {64, 64}, {0, 64}};
             const Color cols[] = {kRed, kRed, kBlue, kBlue};
             // Colours blend between the points, so a row near the middle is half red and half
             // blue.
             c.draw_polygon(pts, cols);
         },
         {{32, 1, {1, 0, 0, 1}}, {32, 62, {0, 0, 1, 1}}, {32, 32, {0.5f, 0, 0.5f, 1}}}},
        {"concave polygon",
         [](Canvas& c) {
             // An L: the notch at the top right must stay empty.
             const Vec2 pts[] = {{10, 10}, {30, 10}, {30, 40}, {50, 40}, {50, 54}, {10, 54}};
             c.draw_colored_polygon(pts, kGreen);
         },
         {{20, 20, kGreen}, {45, 48, kGreen}, {45, 20, kBlack}}},
        {"filled circle",
         [](Canvas& c) {
             // Measured from pixel centres, (32, 14) is 17.5 from the centre and inside the radius
             // of 20; (32, 55) is 23.5 away and outside.
             c.draw_circle({32, 32}, 20, kRed);
         },
         {{32, 32, kRed}, {32, 14, kRed}, {12, 12, kBlack}, {32, 55, kBlack}}},
        {"circle outline",
         [](Canvas& c) {
             c.draw_circle({32, 32}, 20, kGreen, false, 2.0f);
         },
         {{52, 32, kGreen}, {32, 32, kBlack}}},
        {"arc",
         [=](Canvas& c) {
             // Y grows downwards, so the half turn from 0 to pi passes through the bottom at (32,
             // 52) and leaves the top at (32, 12) empty.
             c.draw_arc({32, 32}, 20, 0, pi, 24, kBlue, 3.0f);
         },
         {{32, 52, kBlue}, {32, 12, kBlack}}},
        {"flat box with border and round corners",
         [](Canvas& c) {
             FlatBox box;
             box.fill = kBlue;
             box.border = kWhite;
             box.set_border_width(4);
             box.set_radius(12);
             box.antialiased = false;
             // The box spans 8 to 56 with a border of 4, so row 9 and column 55 are border. The
             // corner arc is centred on (20, 20), and pixel (9, 9) is almost 15 from it, outside
             // the radius of 12.
             c.draw_flat_box({8, 8, 48, 48}, box);
         },
         {{32, 32, kBlue}, {32, 9, kWhite}, {9, 9, kBlack}, {55, 32, kWhite}}},
        {"bevelled corners",
         [](Canvas& c) {
             FlatBox box;
             box.fill = kGreen;
             box.set_radius(16);
             // One segment per corner makes a straight cut, here from (8, 24) to (24, 8). Points
             // whose x + y is below 32 are cut away: (12, 12) goes and (20, 20) stays.
             box.corner_detail = 1;
             box.antialiased = false;
             c.draw_flat_box({8, 8, 48, 48}, box);
         },
         {{12, 12, kBlack}, {20, 20, kGreen}, {32, 9, kGreen}}},
        {"transform: rotated and scaled",
         [=](Canvas& c) {
             // Scaled by 2, the square reaches 10 from the centre; turned by 45 degrees, its
             // corners reach about 14. So (32, 20) is covered because of the turn, and (22, 22),
             // which the unturned square would cover, is empty.
             c.set_transform({32, 32}, pi / 4, {2, 2});
             c.draw_rect({-5, -5, 10, 10}, kRed);
         },
         {{32, 32, kRed}, {32, 20, kRed}, {22, 22, kBlack}}},
        {"gradient stretched over a rect",
         [](Canvas& c) {
             Gradient g{{{0.0f, kRed}, {1.0f, kBlue}}};
             c.draw_gradient({0, 0, 64, 64}, g);
         },
         {{0, 32, kRed}, {63, 32, kBlue}, {32, 32, {0.5f, 0, 0.5f, 1}}}},
    };
    for (const PrimitiveCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        // A new tree for each case, so no earlier primitive is left under the probes.
        tree_ = std::make_unique<SceneTree>();
        scene_ = tree_->root()->make_child<Node>("Scene");
        add(pc.draw);
        const Image img = render();
        ASSERT_FALSE(img.empty());
        // Cut to twelve characters, so two case names that begin alike that far would write to the
        // same file.
        img.save_png(testing_support::output_dir() + "/primitive_" +
                     std::string(pc.name).substr(0, 12) + ".png");
        for (const Probe& p : pc.probes)
            EXPECT_TRUE(near_color(img, p.x, p.y, p.want, 0.1f));
    }
}

TEST_F(RenderTest, AntialiasedEdgesArePartlyCovered) {
    add([](Canvas& c) { c.draw_circle({32, 32}, 20.3f, kWhite, true, 1.0f, true); });
    const Image img = render();
    bool partial = false;
    // The edge lies at 32 + 20.3 = 52.3, so pixel 52 is about a third covered. The range around it
    // allows for the width of the fade.
    for (int x = 50; x < 56; ++x) {
        const float v = img.get_pixel(x, 32).r;
        partial |= v > 0.1f && v < 0.9f;
    }
    EXPECT_TRUE(partial);
}

Image frame_texture() {
    // 12 × 12: a 4-pixel red frame around green.
    Image img(12, 12);
    img.fill(kRed);
    for (int y = 4; y < 8; ++y)
        for (int x = 4; x < 8; ++x)
            img.set_pixel(x, y, kGreen);
    return img;
}

TEST_F(RenderTest, NineSliceKeepsCornersByPixelsAndByRatios) {
    const TextureRef tex = Texture::from_image(frame_texture());
    struct Case {
        const char* name;
        NineSlice slice;
        int border;  // expected border width on screen
    };
    // Both cut 4 source pixels from each side, a third of 12 being 4. The first shows them 4 wide,
    // the second stretches them to 10.
    const Case cases[] = {
        {"pixels", NineSlice::pixels(4, 4, 4, 4), 4},
        {"ratios",
         NineSlice::ratios({12, 12}, 1.0f / 3, 1.0f / 3, 1.0f / 3, 1.0f / 3, 10, 10, 10, 10), 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tree_ = std::make_unique<SceneTree>();
        scene_ = tree_->root()->make_child<Node>("Scene");
        add([&](Canvas& cv) {
            // Without nearest sampling the red and green would mix next to the border, where the
            // probes are.
            cv.set_texture_filter(TextureFilter::Nearest);
            cv.draw_nine_slice(tex, {0, 0, 64, 40}, c.slice);
        });
        const Image img = render();
        // For a border of 4, pixel 3 is still the frame and pixel 5 the middle; for 10 they are
        // pixels 9 and 11.
        EXPECT_TRUE(near_color(img, c.border - 1, 20, kRed));
        EXPECT_TRUE(near_color(img, c.border + 1, 20, kGreen));
        EXPECT_TRUE(near_color(img, 32, c.border - 1, kRed));
        EXPECT_TRUE(near_color(img, 32, c.border + 1, kGreen));
        // First column of the right border: 60 for a border of 4, and 54 for 10.
        EXPECT_TRUE(near_color(img, 63 - c.border + 1, 20, kRed));
        EXPECT_TRUE(near_color(img, 32, 39, kRed));
        // The slice is 40 high, so row 45 lies below it.
        EXPECT_TRUE(near_color(img, 32, 45, kBlack));
    }
}

TEST_F(RenderTest, NearestKeepsHardEdgesLinearBlends) {
    Image two(2, 1);
    two.set_pixel(0, 0, kBlack);
    two.set_pixel(1, 0, kWhite);
    const TextureRef tex = Texture::from_image(two);
    auto* nearest = add([&](Canvas& c) { c.draw_texture_rect(tex, {0, 0, 64, 32}); });
    nearest->set_texture_filter(TextureFilter::Nearest);
    auto* linear = add([&](Canvas& c) { c.draw_texture_rect(tex, {0, 32, 64, 32}); });
    linear->set_texture_filter(TextureFilter::Linear);
    const Image img = render();
    // Each source pixel is stretched to 32 columns, so nearest sampling switches at x = 32,
    // between the two probes.
    EXPECT_TRUE(near_color(img, 30, 10, kBlack));
    EXPECT_TRUE(near_color(img, 33, 10, kWhite));
    EXPECT_TRUE(near_color(img, 32, 48, {0.5f, 0.5f, 0.5f, 1}, 0.1f));
    // The source pixels have their centres at 16 and 48 on the screen, and linear sampling ramps
    // between them: 4 of the 32 columns in gives 0.125, as halfway gives 0.5.
    EXPECT_TRUE(near_color(img, 20, 48, {0.125f, 0.125f, 0.125f, 1}, 0.1f));
}

TEST_F(RenderTest, TextureTintAdditiveAndClip) {
    Image white(4, 4);
    white.fill(kWhite);
    const TextureRef tex = Texture::from_image(white);
    add([&](Canvas& c) { c.draw_texture_rect(tex, {0, 0, 32, 32}, false, {1, 0, 0, 1}); });
    add([&](Canvas& c) { c.draw_rect({32, 0, 32, 32}, {0.5f, 0, 0, 1}); });
    auto* additive = add([&](Canvas& c) {
        c.set_blend_mode(BlendMode::Add);
        c.draw_rect({32, 0, 32, 32}, {0, 0.5f, 0, 1});
    });
    (void)additive;
    class Clipped : public testing_support::DrawItem {
    public:
        using DrawItem::DrawItem;
        // The item draws across the whole lower half, but this leaves x 0 to 16 and y 40 to 56.
        // The probes at (30, 48) and (8, 34) fall inside the drawing and outside the clip.
        std::optional<Rect2> clip_rect() const override { return Rect2{0, 40, 16, 16}; }
    };
    scene_->make_child<Clipped>([](Canvas& c) { c.draw_rect({0, 32, 64, 32}, kBlue); });
    const Image img = render();
    EXPECT_TRUE(near_color(img, 16, 16, kRed));
    EXPECT_TRUE(near_color(img, 48, 16, {0.5f, 0.5f, 0, 1}));  // red below plus green added
    EXPECT_TRUE(near_color(img, 8, 48, kBlue));
    EXPECT_TRUE(near_color(img, 30, 48, kBlack));
    EXPECT_TRUE(near_color(img, 8, 34, kBlack));
}

TEST_F(RenderTest, PortugueseTextWithOutlineAndShadow) {
    const auto font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", 22);
    // Needs the font on the machine; stopping here avoids judging pixels of text that could not be
    // drawn.
    ASSERT_TRUE(font->valid());
    TextStyle style;
    style.color = kWhite;
    style.outline_size = 2;
    style.outline_color = kRed;
    style.shadow_color = kBlue;
    style.shadow_offset = {3, 3};
    add([&](Canvas& c) {
        c.draw_string(*font, {4, 30}, "Ação ÉÍ", style);
        c.draw_string(*font, {4, 60}, "coração", {});
    });
    const Image img = render({160, 72});
    int white = 0, red = 0, blue = 0;
    // Forty rows take in the styled string, whose baseline is at 30, and leave out the second one
    // at 60.
    for (int y = 0; y < 40; ++y) {
        for (int x = 0; x < 160; ++x) {
            const Color p = img.get_pixel(x, y);
            // Adds 1 for each pixel close to pure white. The strict limits leave out the blended
            // pixels at glyph edges, so fill, outline and shadow are counted apart.
            white += p.r > 0.9f && p.g > 0.9f && p.b > 0.9f;
            red += p.r > 0.8f && p.g < 0.2f && p.b < 0.2f;
            blue += p.b > 0.8f && p.r < 0.2f && p.g < 0.2f;
        }
    }
    EXPECT_GT(white, 60);
    EXPECT_GT(red, 60);
    EXPECT_GT(blue, 20);
    // The accents sit above the capitals' height: something is drawn above y = 12.
    int above = 0;
    for (int x = 0; x < 160; ++x)
        for (int y = 0; y < 12; ++y)
            above += img.get_pixel(x, y).r > 0.5f;
    EXPECT_GT(above, 0);
}

// Every uniform has a default, so a material with nothing set still gives a definite result:
// amount 1 replaces the base colour with the red tint.
ShaderProgramRef tint_program() {
    return ShaderProgram::from_source("test/tint", R"(
uniform vec4 tint = vec4(1.0, 0.0, 0.0, 1.0);
uniform float amount = 1.0;
uniform bool invert = false;
void main() {
    vec4 base = texture(TEXTURE, UV) * COLOR;
    vec4 c = mix(base, tint, amount);
    if (invert) c.rgb = 1.0 - c.rgb;
    FRAG_COLOR = c;
}
)");
}

TEST_F(RenderTest, ShaderParametersAndDefaults) {
    const ShaderProgramRef program = tint_program();
    auto with_defaults = std::make_shared<ShaderMaterial>(program);
    // Both materials share one program, and the two halves of the screen show that parameters
    // belong to the material and not to the program.
    auto set = std::make_shared<ShaderMaterial>(program);
    EXPECT_TRUE(set->set_parameter("tint", Color{0, 1, 0, 1}));
    EXPECT_TRUE(set->set_parameter("amount", 0.5f));
    EXPECT_TRUE(set->set_parameter("invert", true));
    // A name the program does not declare is refused, and so is a value of the wrong type.
    EXPECT_FALSE(set->set_parameter("no_such_parameter", 1.0f));
    // The refused value must leave amount at 0.5, because the pixel checked below depends on it:
    // blue mixed with green is (0, 0.5, 0.5), inverted (1, 0.5, 0.5).
    EXPECT_FALSE(set->set_parameter("amount", Vec2{1, 2}));
    add([](Canvas& c) { c.draw_rect({0, 0, 32, 64}, kBlue); })->set_material(with_defaults);
    add([](Canvas& c) { c.draw_rect({32, 0, 32, 64}, kBlue); })->set_material(set);
    const Image img = render();
    EXPECT_TRUE(near_color(img, 16, 32, kRed));
    // mix(blue, green, 0.5) inverted
    EXPECT_TRUE(near_color(img, 48, 32, {1, 0.5f, 0.5f, 0}, 0.08f) ||
                near_color(img, 48, 32, {1, 0.5f, 0.5f, 1}, 0.08f));
}

TEST_F(RenderTest, ArrayUniformsReachEveryElement) {
    const auto program = ShaderProgram::from_source("test/stripes", R"(
uniform vec4 colours[8];
uniform float strengths[8];
uniform int count = 8;
void main() {
    int i = int(UV.x * 8.0);
    FRAG_COLOR = i < count ? vec4(colours[i].rgb * strengths[i], 1.0) : vec4(1.0);
}
)");
    auto material = std::make_shared<ShaderMaterial>(program);
    std::vector<Color> colours;
    std::vector<float> strengths;
    for (int i = 0; i < 8; ++i) {
        colours.push_back(i % 2 ? kRed : kGreen);
        // Strengths rise from 1/8 to 1, so every stripe has a colour of its own: element 2 is
        // green at 0.375. A value landing in the wrong element would show.
        strengths.push_back((i + 1) / 8.0f);
    }
    ASSERT_TRUE(material->set_parameter("colours", colours));
    ASSERT_TRUE(material->set_parameter("strengths", strengths));
    // One less than the arrays hold, so the eighth stripe takes the program's other branch and
    // comes out white.
    ASSERT_TRUE(material->set_parameter("count", 7));
    EXPECT_FALSE(
        material->set_parameter("strengths", std::vector<float>(9, 1.0f)));  // longer than declared
    Image white(1, 1);
    white.fill(kWhite);
    const TextureRef tex = Texture::from_image(white);
    // UV runs from 0 to 1 over 64 pixels, so each of the eight elements is 8 wide and pixel i * 8
    // + 4 is in its middle.
    add([&](Canvas& c) { c.draw_texture_rect(tex, {0, 0, 64, 16}); })->set_material(material);
    const Image img = render();
    for (int i = 0; i < 7; ++i) {
        const float s = (i + 1) / 8.0f;
        const Color want = i % 2 ? Color{s, 0, 0, 1} : Color{0, s, 0, 1};
        EXPECT_TRUE(near_color(img, i * 8 + 4, 8, want)) << "element " << i;
    }
    EXPECT_TRUE(near_color(img, 60, 8, kWhite));  // past count
}

TEST_F(RenderTest, BrokenProgramDrawsPlainlyAndIsReported) {
    const auto program =
        ShaderProgram::from_source("test/broken", "void main() { FRAG_COLOR = oops; }");
    auto material = std::make_shared<ShaderMaterial>(program);
    add([](Canvas& c) { c.draw_rect({0, 0, 64, 64}, kGreen); })->set_material(material);
    // The backend may already hold errors reported by other tests, so the check is for one more
    // than this.
    const std::size_t before = gl_->backend().program_errors().size();
    const Image img = render();
    // The item is still drawn in its own colour when its program fails to compile.
    EXPECT_TRUE(near_color(img, 32, 32, kGreen));
    EXPECT_TRUE(program->failed());
    EXPECT_NE(program->error().find("oops"), std::string::npos) << program->error();
    ASSERT_EQ(gl_->backend().program_errors().size(), before + 1);
    render();  // reported once, not every frame
    EXPECT_EQ(gl_->backend().program_errors().size(), before + 1);
    // A program file that cannot be found still gives an object, one marked as failed, and the
    // backend declines to prepare it.
    const auto missing = ShaderProgram::load("src/ui/no_such_program");
    EXPECT_TRUE(missing->failed());
    EXPECT_FALSE(gl_->backend().prepare_program(missing));
}

TEST_F(RenderTest, RenderTargetDrawnByAnotherItem) {
    auto* rt = scene_->make_child<RenderTarget>("CardTurn", Vec2{32, 32});
    rt->make_child<testing_support::DrawItem>([](Canvas& c) { c.draw_circle({16, 16}, 14, kRed); });
    auto* inner = rt->make_child<testing_support::DrawItem>([](Canvas& c) {
        c.draw_rect({0, 0, 4, 4}, kGreen);
    });
    // The 32-pixel target is shown at twice its size, so the circle's radius becomes 28 and the 4
    // × 4 square covers 8 × 8 on the screen.
    add([rt](Canvas& c) { c.draw_texture_rect(rt->texture(), {0, 0, 64, 64}); });
    Image img = render();
    EXPECT_TRUE(near_color(img, 32, 32, kRed));
    EXPECT_TRUE(near_color(img, 2, 2, kGreen));
    EXPECT_TRUE(near_color(img, 62, 2, kBlack));  // transparent corner shows the background

    // Rendered once on request: later changes wait for the next request.
    rt->set_update_mode(RenderTarget::UpdateMode::Once);
    // This frame uses up the single update, so the new drawing set on the next line stays out of
    // the target until one is requested.
    render();
    inner->set_drawing([](Canvas& c) { c.draw_rect({0, 0, 4, 4}, kBlue); });
    img = render();
    EXPECT_TRUE(near_color(img, 2, 2, kGreen));
    // Asks for one more update, in which the blue square set earlier finally reaches the target.
    rt->request_update();
    img = render();
    EXPECT_TRUE(near_color(img, 2, 2, kBlue));
    EXPECT_FALSE(gl_->backend().read_texture(rt->texture()).empty());
}

TEST_F(RenderTest, ScreenCopyBlurredUnderALayer) {
    // One-pixel stripes on the base canvas; a layer above blurs the left half of what it sees.
    add([](Canvas& c) {
        for (int x = 0; x < 64; x += 2)
            c.draw_rect({static_cast<float>(x), 0, 1, 64}, kWhite);
    });
    auto* layer = scene_->make_child<CanvasLayer>(10, "Overlay");
    const auto blur = ShaderProgram::from_source("test/blur", R"(
uniform float radius = 1.0;
void main() {
    vec4 sum = vec4(0.0);
    for (int i = -2; i <= 2; ++i) sum += texture(SCREEN_TEXTURE, SCREEN_UV + vec2(float(i) * radius, 0.0) * SCREEN_PIXEL_SIZE);
    FRAG_COLOR = vec4((sum / 5.0).rgb, 1.0);
}
)");
    auto* shade = layer->make_child<testing_support::DrawItem>([](Canvas& c) {
        c.draw_rect({0, 0, 32, 64}, kWhite);
    });
    shade->set_material(std::make_shared<ShaderMaterial>(blur));
    const Image img = render();
    // Five samples average to 3/5 on a white column and 2/5 on a black one, both within 0.15 of a
    // half. These columns keep away from the screen's edge and from the end of the blurred part.
    for (int x = 8; x < 12; ++x)
        EXPECT_TRUE(near_color(img, x, 30, {0.5f, 0.5f, 0.5f, 1}, 0.15f)) << x;
    // Past column 32 nothing is drawn over the stripes, so neighbouring columns are still pure
    // white and pure black.
    EXPECT_TRUE(near_color(img, 40, 30, kWhite));
    EXPECT_TRUE(near_color(img, 41, 30, kBlack));
}

TEST_F(RenderTest, LayersByLevelThenZThenTreeOrder) {
    // The higher layer is added first, so tree order alone would put the lower one on top.
    auto* top_layer = scene_->make_child<CanvasLayer>(5, "Top");
    auto* low_layer = scene_->make_child<CanvasLayer>(2, "Low");
    // Column 1: z decides inside the base canvas, whatever the tree order.
    add([](Canvas& c) { c.draw_rect({0, 0, 16, 64}, kRed); })->set_z_index(3);
    add([](Canvas& c) { c.draw_rect({0, 0, 16, 64}, kGreen); })->set_z_index(1);
    // Column 2: equal z, later in the tree wins.
    add([](Canvas& c) { c.draw_rect({16, 0, 16, 64}, kRed); });
    add([](Canvas& c) { c.draw_rect({16, 0, 16, 64}, kBlue); });
    // Column 3: a higher layer beats any z of a lower one, declared in either order.
    add([](Canvas& c) { c.draw_rect({32, 0, 16, 64}, kRed); }, low_layer)->set_z_index(4000);
    // Level 5 with z -10 still covers level 2 with z 4000, because z is compared within a layer.
    add([](Canvas& c) { c.draw_rect({32, 0, 16, 64}, kGreen); }, top_layer)->set_z_index(-10);
    // Column 4: relative z adds up; an absolute child ignores its parent's.
    auto* parent = add([](Canvas& c) { c.draw_rect({48, 0, 16, 64}, kRed); });
    parent->set_z_index(10);
    // One below the parent's 10, so the parent's red has to cover it in the upper half of the
    // column.
    add([](Canvas& c) { c.draw_rect({48, 0, 16, 32}, kGreen); })->set_z_index(9);
    auto* child = add([](Canvas& c) { c.draw_rect({48, 0, 16, 64}, kBlue); }, parent);
    child->set_z_index(1);
    // Taken as relative, its z would be 10 + 1 = 11 and its blue would cover the whole column.
    child->set_z_as_relative(false);  // z 1: beneath both
    const Image img = render();
    EXPECT_TRUE(near_color(img, 8, 32, kRed));
    EXPECT_TRUE(near_color(img, 24, 32, kBlue));
    EXPECT_TRUE(near_color(img, 40, 32, kGreen));
    EXPECT_TRUE(near_color(img, 56, 16, kRed));
    EXPECT_TRUE(near_color(img, 56, 48, kRed));

    // Hiding the layer takes its item away too, and the red of the lower layer appears in column
    // 3.
    top_layer->set_visible(false);
    EXPECT_TRUE(near_color(render(), 40, 32, kRed));
}

TEST_F(RenderTest, HiddenItemsAndModulateFollowTheTree) {
    auto* parent = add([](Canvas& c) { c.draw_rect({0, 0, 32, 32}, kWhite); });
    // Passed down the tree: the child's white is multiplied by this red as well as by its own
    // self-modulate.
    parent->set_modulate({1, 0, 0, 1});
    add(
        [](Canvas& c) {
            c.draw_rect({32, 0, 32, 32}, kWhite);
        },
        parent)
        ->set_self_modulate({0, 1, 1, 1});
    auto* hidden = add([](Canvas& c) { c.draw_rect({0, 32, 64, 32}, kWhite); });
    hidden->hide();
    const Image img = render();
    EXPECT_TRUE(near_color(img, 16, 16, kRed));
    EXPECT_TRUE(near_color(img, 48, 16, kBlack));  // red modulate times cyan self-modulate
    EXPECT_TRUE(near_color(img, 32, 48, kBlack));
}

TEST_F(RenderTest, HighDpiDrawsCanvasUnitsAtPixelResolution) {
    add([](Canvas& c) { c.draw_rect({0, 0, 16, 16}, kRed); });
    // Calls the renderer directly because the fixture's render() takes a single size. Here 32
    // units span 64 pixels, so the 16-unit rect ends at pixel 32.
    gl_->renderer().render(*tree_, {32, 32}, {64, 64});
    const Image img = gl_->backend().read_screen();
    ASSERT_EQ(img.width(), 64);
    EXPECT_TRUE(near_color(img, 30, 30, kRed));
    EXPECT_TRUE(near_color(img, 34, 34, kBlack));
}

TEST_F(RenderTest, APictureOverTheTextureLimitIsDownsampledAndItsRegionsStillLineUp) {
    // Left half red, right half blue; 64 wide against a limit of 16.
    Image wide(64, 32);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 64; ++x)
            wide.set_pixel(x, y, x < 32 ? kRed : kBlue);
    const TextureRef tex = Texture::from_image(wide);
    // Set before the first frame, since the texture goes up when it is first drawn. Two halvings
    // bring 64 × 32 down to 16 × 8.
    gl_->backend().set_max_texture_size(16);
    add([&](Canvas& c) {
        // Regions are given in the source's own pixels although the GPU copy is smaller. The
        // halves are swapped on screen, so a region read at the wrong scale would show the wrong
        // colour.
        c.draw_texture_rect_region(tex, {0, 0, 32, 64}, {32, 0, 32, 32});
        c.draw_texture_rect_region(tex, {32, 0, 32, 64}, {0, 0, 32, 32});
    });
    const Image img = render();
    // The backend is shared with other tests, so the limit is lifted again as soon as the frame is
    // drawn.
    gl_->backend().set_max_texture_size(INT_MAX);
    EXPECT_EQ(tex->size(), Vec2(64, 32)) << "the texture keeps its source size";
    EXPECT_TRUE(near_color(img, 16, 32, kBlue));
    EXPECT_TRUE(near_color(img, 48, 32, kRed));
}

TEST_F(RenderTest, APathTextureLeavesItsPixelsToTheGpuAndDecodesAgainForReaders) {
    const std::string path = testing_support::output_dir() + "/fixture_red_4x4.png";
    Image red(4, 4);
    red.fill(kRed);
    ASSERT_TRUE(red.save_png(path));
    // Drops a texture that may be cached under this path, so the load below reads the file just
    // written.
    release_texture(path);
    const TextureRef tex = load_texture(path);
    ASSERT_NE(tex, nullptr);
    EXPECT_TRUE(tex->holds_pixels());
    add([&](Canvas& c) { c.draw_texture_rect(tex, {0, 0, 64, 64}); });
    EXPECT_TRUE(near_color(render(), 32, 32, kRed));
    EXPECT_FALSE(tex->holds_pixels()) << "once uploaded only the GPU holds it";
    // The pixels left memory with the upload, so asking for the image has to decode the file
    // again.
    const auto pixels = tex->image();
    ASSERT_NE(pixels, nullptr) << "pixel readers still get the picture";
    EXPECT_EQ(*pixels, red);
    EXPECT_EQ(load_texture(path), tex);
    release_texture(path);
    // The old texture is still held here, so the new one cannot share its address and comparing
    // pointers is meaningful.
    EXPECT_NE(load_texture(path), tex) << "a released path loads afresh";
    release_texture(path);
}

namespace {
// A 64 × 64 picture saved under `name`: left half red, right half blue.
std::string save_halves_picture(const std::string& name) {
    const std::string path = testing_support::output_dir() + "/" + name;
    Image halves(64, 64);
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            halves.set_pixel(x, y, x < 32 ? kRed : kBlue);
    halves.save_png(path);
    // The file was just replaced, so a texture cached under the same path must not be handed out
    // for it.
    release_texture(path);
    return path;
}
}  // namespace

// Pictures from files go up to the GPU no bigger than they are drawn (halved as often as still
// covers it), and again from the file, bigger, once drawn bigger; never smaller again.
TEST_F(RenderTest, APictureFromAFileGoesUpAtTheSizeItIsDrawnAndAgainWhenDrawnBigger) {
    GlesBackend& backend = gl_->backend();
    const std::string path = save_halves_picture("fixture_drawn_size.png");
    const TextureRef tex = load_texture(path);
    ASSERT_NE(tex, nullptr);
    float side = 16;
    Rect2 region{0, 0, 64, 64};
    // Side and region are captured by reference, so the steps below can change them and ask for a
    // redraw.
    auto* item = add([&](Canvas& c) {
        c.draw_texture_rect_region(tex, {0, 0, side, side}, region);
    });
    render();
    // Takes this picture's 16 × 16 copy, 1024 bytes, off the total. What remains belongs to other
    // textures and is subtracted again in every step.
    const std::size_t others = backend.texture_bytes() - 16 * 16 * 4;
    struct Step {
        const char* what;
        float side;
        Rect2 region;
        int held;  // side of the GPU copy after the frame
    };
    // The order matters, because the copy grows and does not shrink. Drawn at 20 it needs 32,
    // since 16 would not cover it; at 33 a copy of 32 falls one short and the whole 64 goes up.
    const Step steps[] = {
        {"a quarter of its size: halved twice", 16, {0, 0, 64, 64}, 16},
        {"a little bigger: the next size up", 20, {0, 0, 64, 64}, 32},
        {"smaller again: the bigger copy stays", 8, {0, 0, 64, 64}, 32},
        {"just over half: the whole picture", 33, {0, 0, 64, 64}, 64},
        {"half of it drawn at half size still wants the whole", 16, {0, 0, 32, 32}, 64},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        side = step.side;
        region = step.region;
        // Without this the recorded drawing would be replayed with the old side and region.
        item->queue_redraw();
        const Image img = render();
        EXPECT_EQ(backend.texture_bytes() - others,
                  static_cast<std::size_t>(step.held * step.held * 4));
        EXPECT_EQ(tex->size(), Vec2(64, 64)) << "regions stay in the picture's own pixels";
        EXPECT_TRUE(near_color(img, 1, 1, kRed));
        // A step that shows only the left half of the picture has no blue to look for.
        if (region.size.x == 64) {
            EXPECT_TRUE(near_color(img, static_cast<int>(side) - 2, 1, kBlue));
        }
    }
    release_texture(path);

    // On a high-density screen a canvas unit is more than a pixel: the copy follows the pixels.
    const std::string dense_path = save_halves_picture("fixture_drawn_dense.png");
    const TextureRef dense = load_texture(dense_path);
    ASSERT_NE(dense, nullptr);
    item->set_drawing([&](Canvas& c) { c.draw_texture_rect(dense, {0, 0, 16, 16}); });
    const std::size_t before_dense = backend.texture_bytes();
    // Two pixels to a unit: 16 units need 32 pixels, so the picture is halved once and not twice.
    gl_->renderer().render(*tree_, {32, 32}, {64, 64});
    EXPECT_EQ(backend.texture_bytes() - before_dense, std::size_t{32 * 32 * 4})
        << "16 units are 32 pixels here";
    EXPECT_TRUE(near_color(backend.read_screen(), 29, 16, kBlue));
    release_texture(dense_path);

    // Pictures made in memory can't be made again: they go up whole however they are drawn.
    const TextureRef made = Texture::from_image(*tex->image());
    const std::size_t before = backend.texture_bytes();
    item->set_drawing([&](Canvas& c) { c.draw_texture_rect(made, {32, 32, 8, 8}); });
    render();
    // The full 64 × 64 size, although it is drawn 8 units wide.
    EXPECT_EQ(backend.texture_bytes() - before, std::size_t{64 * 64 * 4});
}

TEST_F(RenderTest, APartOfAFilesPictureIsCutFromTheFileAgainOnceUploaded) {
    const std::string path = save_halves_picture("fixture_cut.png");
    const TextureRef whole = load_texture(path);
    ASSERT_NE(whole, nullptr);
    // Asks for 60 rows from row 8, but the picture ends at 64, so 56 are left. Columns 24 to 40
    // take in 8 red ones and 8 blue ones.
    const TextureRef part = Texture::cropped(whole, {24, 8, 16, 60});
    ASSERT_NE(part, nullptr);
    EXPECT_EQ(part->size(), Vec2(16, 56)) << "clipped to the picture";
    EXPECT_TRUE(part->holds_pixels());
    EXPECT_FALSE(whole->holds_pixels()) << "the part took the pixels over";
    add([&](Canvas& c) {
        c.draw_texture_rect(part, {0, 0, 32, 64});
        // The whole picture gave its pixels to the part, so drawing it here makes it fetch them
        // from the file again.
        c.draw_texture_rect(whole, {32, 0, 32, 32});
    });
    const Image img = render();
    EXPECT_TRUE(near_color(img, 4, 32, kRed));
    EXPECT_TRUE(near_color(img, 28, 32, kBlue));
    EXPECT_TRUE(near_color(img, 36, 16, kRed)) << "the whole picture decodes again";
    EXPECT_TRUE(near_color(img, 60, 16, kBlue));
    EXPECT_FALSE(part->holds_pixels());
    // The part was uploaded and dropped its pixels, so this cuts them from the file anew. Columns
    // 7 and 8 lie on either side of the colour change, and 55 is the last row.
    const auto pixels = part->image();
    ASSERT_NE(pixels, nullptr);
    EXPECT_EQ(pixels->width(), 16);
    EXPECT_EQ(pixels->get_pixel(7, 0), kRed);
    EXPECT_EQ(pixels->get_pixel(8, 55), kBlue);
    release_texture(path);

    // Of a picture made in memory, the part is its own copy.
    const TextureRef made = Texture::from_image(*pixels);
    // Starts at column 8, where blue begins. The source has no file to decode again, so it keeps
    // its pixels.
    const TextureRef made_part = Texture::cropped(made, {8, 0, 8, 8});
    EXPECT_TRUE(made->holds_pixels());
    ASSERT_NE(made_part->image(), nullptr);
    EXPECT_EQ(made_part->image()->get_pixel(0, 0), kBlue);
    // Cropping nothing gives nothing.
    EXPECT_EQ(Texture::cropped(nullptr, {0, 0, 1, 1}), nullptr);
}

// A screen that leaves one big picture for another releases the first, then loads the second:
// the first's GPU copy must be gone before the second decodes, yet never while someone still
// draws it.
TEST_F(RenderTest, AReleasedPictureLeavesTheGpuBeforeTheNextOneDecodes) {
    const std::string first = testing_support::output_dir() + "/fixture_release_first.png";
    const std::string second = testing_support::output_dir() + "/fixture_release_second.png";
    Image red(8, 8), blue(8, 8);
    red.fill(kRed);
    blue.fill(kBlue);
    ASSERT_TRUE(red.save_png(first));
    ASSERT_TRUE(blue.save_png(second));
    release_texture(first);
    release_texture(second);
    GlesBackend& backend = gl_->backend();
    constexpr std::size_t kPicture = 8 * 8 * 4;

    // The texture is looked up inside the drawing, so the test keeps no reference that would hold
    // it on the GPU later.
    auto* item = add([&](Canvas& c) { c.draw_texture_rect(load_texture(first), {0, 0, 64, 64}); });
    EXPECT_TRUE(near_color(render(), 32, 32, kRed));
    const std::size_t shown = backend.texture_bytes();
    item->queue_free();
    // Carries out the queued removal; the frame after it no longer draws the picture.
    tree_->step(1.0 / 60);
    render();
    EXPECT_EQ(backend.texture_bytes(), shown) << "still cached by path, so still on the GPU";

    release_texture(first);
    EXPECT_EQ(backend.texture_bytes(), shown - kPicture) << "gone at once, not a frame later";
    // The decode count is global, so it is compared with its value just before the load.
    const std::uint64_t decodes = ImageCache::global().decode_count();
    const TextureRef next = load_texture(second);
    EXPECT_EQ(ImageCache::global().decode_count(), decodes + 1);
    // Loading decodes the second picture but does not upload it; that waits until it is drawn.
    EXPECT_EQ(backend.texture_bytes(), shown - kPicture) << "never both at once";

    // Held by a screen that still draws it: released from the cache, it keeps its GPU copy.
    add([&](Canvas& c) { c.draw_texture_rect(next, {0, 0, 64, 64}); });
    EXPECT_TRUE(near_color(render(), 32, 32, kBlue));
    release_texture(second);
    // The second picture's 256 bytes have taken the place of the first's, so the total is back
    // where it was. The test and the drawing still hold it after the release.
    EXPECT_EQ(backend.texture_bytes(), shown);
    EXPECT_TRUE(near_color(render(), 32, 32, kBlue));
}

TEST_F(RenderTest, AOneChannelPictureSamplesAsWhiteWithItsLevelAsAlpha) {
    Image mask(4, 4, ImageFormat::L8);
    // One byte per pixel in this format. 128 of 255 is about a half, so white at that alpha over
    // black comes out mid grey.
    for (int i = 0; i < 16; ++i)
        mask.data()[i] = 128;
    const TextureRef tex = Texture::from_image(mask);
    add([&](Canvas& c) { c.draw_texture_rect(tex, {0, 0, 64, 64}); });
    EXPECT_TRUE(near_color(render(), 32, 32, {0.5f, 0.5f, 0.5f, 1}));
}

TEST_F(RenderTest, AThreeChannelPictureDrawsOpaqueAtItsOwnSizeAndDownsampled) {
    Image opaque(32, 16, ImageFormat::Rgb8);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x)
            opaque.set_pixel(x, y, x < 16 ? kGreen : kBlue);
    for (const int limit : {INT_MAX, 8}) {
        SCOPED_TRACE(limit);
        // Made anew for each limit, so that it is uploaded under the limit in force and no earlier
        // copy is reused.
        const TextureRef tex = Texture::from_image(opaque);
        gl_->backend().set_max_texture_size(limit);
        tree_ = std::make_unique<SceneTree>();
        scene_ = tree_->root()->make_child<Node>("Scene");
        add([&](Canvas& c) { c.draw_texture_rect(tex, {0, 0, 64, 64}); });
        // Cleared to red instead of black, so any transparency in the picture would tint the
        // result.
        const Image img = render({64, 64}, {1, 0, 0, 1});
        EXPECT_TRUE(near_color(img, 12, 32, kGreen)) << "alpha 1: nothing of the red shows";
        EXPECT_TRUE(near_color(img, 52, 32, kBlue));
    }
    gl_->backend().set_max_texture_size(INT_MAX);
}

TEST_F(RenderTest, MissingTextureDrawsNothingAndNeverCrashes) {
    const TextureRef missing = load_texture("assets/no/such/picture.png");
    EXPECT_EQ(missing, nullptr);
    // Asking a second time gives null again, so the failed load leaves nothing usable behind.
    EXPECT_EQ(load_texture("assets/no/such/picture.png"), nullptr);
    // The three ways of drawing a picture accept a null texture and add nothing, which leaves the
    // clear colour.
    add([&](Canvas& c) {
        c.draw_texture(missing, {0, 0});
        c.draw_texture_rect(missing, {0, 0, 64, 64});
        c.draw_nine_slice(missing, {0, 0, 64, 64}, NineSlice::pixels(4, 4, 4, 4));
    });
    EXPECT_TRUE(near_color(render(), 32, 32, kBlack));
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// The snapshot tool's path: a registered scene, stepped through real frames, read back.
TEST_F(RenderTest, SnapshotOfARegisteredSceneAfterFrames) {
    class Blinker : public testing_support::DrawItem {
    public:
        // The base is built before frames_ is initialised and keeps a lambda that reads it through
        // this. That works because the drawing does not run during construction.
        Blinker()
            : DrawItem([this](Canvas& c) {
                  c.draw_rect({0, 0, 32, 32}, frames_ >= 3 ? kGreen : kRed);
              }) {
            // Asks for _process to be called on each step; without it the frame count would stay
            // at 0.
            set_process(true);
        }
        void _process(double) override {
            ++frames_;
            // The colour is chosen inside the drawing, so it changes only if the drawing runs
            // again.
            queue_redraw();
        }

    private:
        int frames_ = 0;
    };
    tree_->register_scene("test/blinker", [] {
        auto root = std::make_unique<Node>("Blinker");
        root->make_child<Blinker>();
        return root;
    });
    // A name that was not registered gives an empty image.
    EXPECT_TRUE(gl_->snapshot(*tree_, "test/unknown", {32, 32}, 1).empty());
    const Image early = gl_->snapshot(*tree_, "test/blinker", {32, 32}, 1);
    EXPECT_TRUE(near_color(early, 16, 16, kRed));
    // Four frames pass the threshold of 3, where the single frame above stayed below it.
    const Image late = gl_->snapshot(*tree_, "test/blinker", {32, 32}, 4);
    EXPECT_TRUE(near_color(late, 16, 16, kGreen));
    EXPECT_EQ(tree_->canvas_size(), Vec2(32, 32));
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// Glyphs added after the atlas page is on the GPU arrive by a partial upload.
TEST_F(RenderTest, GlyphsAddedLaterReachTheGpu) {
    const auto first = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 29);
    const auto later = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 31);
    // Counts bright pixels between two columns over the full height, the right one excluded, so
    // the two halves of the screen can be judged apart.
    auto lit = [](const Image& img, int x0, int x1) {
        int n = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = x0; x < x1; ++x)
                n += img.get_pixel(x, y).r > 0.5f;
        return n;
    };
    auto* item = add([&](Canvas& c) { c.draw_string(*first, {2, 40}, "Mão", {}); });
    // This frame puts the atlas page on the GPU with the first string's glyphs, which makes those
    // of the second string late arrivals.
    EXPECT_GT(lit(render({128, 64}), 0, 64), 50);
    item->set_drawing([&](Canvas& c) {
        c.draw_string(*first, {2, 40}, "Mão", {});
        c.draw_string(*later, {66, 40}, "Pé", {});
    });
    const Image img = render({128, 64});
    // The first string has to survive the later upload; the next check looks for the new glyphs in
    // the right half.
    EXPECT_GT(lit(img, 0, 64), 50);
    EXPECT_GT(lit(img, 64, 128), 50);
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

// A program over a plain rect (or a white-texture rect) sees UV run 0..1 across it.
TEST_F(RenderTest, ProgramsOverPlainRectsGetUvAcrossTheRect) {
    const auto ramp = ShaderProgram::from_source(
        "test/uv", "void main() { FRAG_COLOR = vec4(UV.x, UV.y, 0.0, 1.0); }");
    add([](Canvas& c) {
        c.draw_rect({0, 0, 64, 32}, kWhite);
    })->set_material(std::make_shared<ShaderMaterial>(ramp));
    add([](Canvas& c) {
        c.draw_texture_rect(white_texture(), {0, 32, 64, 32});
    })->set_material(std::make_shared<ShaderMaterial>(ramp));
    const Image img = render();
    // Row 8 lies in the plain rect and row 40 in the textured one. Pixel centres give 1.5 / 64 =
    // 0.02 at the left and 62.5 / 64 = 0.98 at the right.
    for (int y : {8, 40}) {
        EXPECT_LT(img.get_pixel(1, y).r, 0.05f);
        EXPECT_GT(img.get_pixel(62, y).r, 0.95f);
        EXPECT_NEAR(img.get_pixel(32, y).r, 0.5f, 0.05f);
    }
}

// The GPU backend's count of draw calls is per frame: one for each change of blend mode or clip,
// none for a copy of the screen, and a render target's pass counts too.
TEST_F(RenderTest, DrawCallsAreCountedPerFrame) {
    // The blend mode goes from mix to add and back, which splits three touching rects into three
    // calls.
    auto* blends = add([](Canvas& c) {
        c.draw_rect({0, 0, 16, 16}, kRed);
        c.set_blend_mode(BlendMode::Add);
        c.draw_rect({16, 0, 16, 16}, kGreen);
        c.set_blend_mode(BlendMode::Mix);
        c.draw_rect({32, 0, 16, 16}, kBlue);
    });
    class Clipped : public testing_support::DrawItem {
    public:
        using DrawItem::DrawItem;
        std::optional<Rect2> clip_rect() const override { return Rect2{0, 16, 16, 16}; }
    };
    auto* clipped = scene_->make_child<Clipped>([](Canvas& c) {
        c.draw_rect({0, 16, 64, 16}, kWhite);
    });
    auto* layer = scene_->make_child<CanvasLayer>(10, "Overlay");
    const auto copy = ShaderProgram::from_source(
        "test/reads_screen", "void main() { FRAG_COLOR = texture(SCREEN_TEXTURE, SCREEN_UV); }");
    layer
        ->make_child<testing_support::DrawItem>([](Canvas& c) {
            c.draw_rect({0, 32, 32, 32}, kWhite);
        })
        ->set_material(std::make_shared<ShaderMaterial>(copy));
    auto* rt = scene_->make_child<RenderTarget>("Target", Vec2{16, 16});
    rt->make_child<testing_support::DrawItem>([](Canvas& c) { c.draw_rect({0, 0, 8, 8}, kRed); });
    // Holds the target's texture itself, so the item can still draw it after the target node has
    // been freed.
    add([picture = rt->texture()](Canvas& c) { c.draw_texture_rect(picture, {48, 48, 16, 16}); });
    render();
    // Three blends, the clip, the target's picture, the layer's rect and the target's own pass.
    EXPECT_EQ(gl_->backend().last_draw_calls(), 7);

    // The list's type is spelled out because the three pointers have different types and meet only
    // as Node pointers.
    for (Node* gone : std::initializer_list<Node*>{clipped, layer, rt})
        gone->queue_free();
    // Carries out the queued removals, so the next frame has no clipped item, layer or target
    // pass.
    tree_->step(0);
    blends->set_drawing([](Canvas& c) { c.draw_rect({0, 0, 16, 16}, kRed); });
    render();
    EXPECT_EQ(gl_->backend().last_draw_calls(), 2);  // the blend rect and the target's picture
}

}  // namespace
}  // namespace mv
