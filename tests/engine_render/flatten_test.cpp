// A flattened item: its layers drawn once into a picture, shown as one quad until they change.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

#include "engine/render/canvas.h"
#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_program.h"
#include "engine/scene/canvas_item.h"
#include "render_fixture.h"

namespace mv {
namespace {

using testing_support::DrawItem;
using testing_support::RenderTest;

// Opaque and half-transparent pixels alternate, so what lies beneath shows through half of them
// and a wrong blend changes the result.
TextureRef checker() {
    Image img(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            img.set_pixel(x, y, (x + y) % 2 ? Color{1, 0.8f, 0.1f, 1} : Color{0.1f, 0.3f, 1, 0.5f});
    return Texture::from_image(img);
}

// A card-like stack: a half-transparent checker drawn nearest, a lit band added on top, a clipped
// child and an outlined rim.
struct Stack {
    DrawItem* root;
    DrawItem* band;
};
// Builds four layers under the given parent, drawn in the order they are added, with the rim last
// and on top. The texture is captured by value because the drawing outlives this call. The
// returned pointers are borrowed from the tree and end with their nodes.
Stack make_stack(Node* parent, const TextureRef& tex) {
    auto* root = parent->make_child<DrawItem>([tex](Canvas& c) {
        c.set_texture_filter(TextureFilter::Nearest);
        c.draw_texture_rect(tex, {0, 0, 20.5f, 26});
    });
    root->set_position({5.25f, 3.25f});  // no edge on a pixel's centre, where rounding decides
    auto* band = root->make_child<DrawItem>([](Canvas& c) {
        c.draw_rect({2, 8, 16, 5}, {0.4f, 0.2f, 0.1f, 0.7f});
    });
    auto add = std::make_shared<ShaderMaterial>(ShaderProgram::from_source(
        "glow", "uniform float amount = 1.0;\nvoid main() { FRAG_COLOR = COLOR * amount; }\n"));
    add->blend_mode = BlendMode::Add;
    band->set_material(add);
    // The circle spans x 9 to 27 and y 11 to 29, past the root's 20.5 by 26 rectangle, so a
    // picture measured by the root alone would cut it off.
    auto* clipped = root->make_child<DrawItem>([](Canvas& c) {
        c.draw_circle({18, 20}, 9, {0.2f, 1, 0.3f, 0.8f});
    });
    (void)clipped;
    root->make_child<DrawItem>([](Canvas& c) {
        c.draw_rect({0, 0, 20.5f, 26}, {1, 1, 1, 0.9f}, false, 1.5f);
    });
    return {root, band};
}

// Gives the worst gap in any colour channel over the pixels of the first image; the second must be
// at least as large. Alpha is not compared, and an empty first image gives 0.
float largest_difference(const Image& a, const Image& b) {
    float worst = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Color p = a.get_pixel(x, y), q = b.get_pixel(x, y);
            worst =
                std::max({worst, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return worst;
}

TEST_F(RenderTest, AFlattenedItemLooksTheSameAsItsLayersDrawnOneByOne) {
    const TextureRef tex = checker();
    struct Case {
        const char* name;
        Vec2 scale;
        Color parent_tint;
        bool clipped_by_ancestor;
        Vec2 canvas;  // in units, on a screen of 64 × 64 pixels
    };
    const Case cases[] = {
        {"at a fraction of a pixel", {1, 1}, {1, 1, 1, 1}, false, {64, 64}},
        {"scaled up under a tinted parent", {1.7f, 1.3f}, {1, 0.6f, 0.8f, 1}, false, {64, 64}},
        {"cut by an ancestor's clip", {1.2f, 1.2f}, {1, 1, 1, 1}, true, {64, 64}},
        {"on a screen of two pixels a unit", {1, 1}, {1, 1, 1, 1}, true, {32, 32}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Run again by hand for an empty tree, so that the items of the case before are not drawn
        // underneath.
        SetUp();
        // An opaque background under the stack: the half-transparent and added layers depend on
        // it, so the picture has to blend with it as the separate layers did.
        auto* holder = scene_->make_child<DrawItem>([](Canvas& canvas) {
            canvas.draw_rect({0, 0, 64, 64}, {0.2f, 0.25f, 0.3f, 1});
        });
        holder->set_scale(c.scale);
        holder->set_modulate(c.parent_tint);
        Node* parent = holder;
        if (c.clipped_by_ancestor) {
            struct Clip : DrawItem {
                using DrawItem::DrawItem;
                std::optional<Rect2> clip_rect() const override { return Rect2{8, 6, 14, 30}; }
            };
            // A null drawing becomes an empty function, which DrawItem skips, so this node adds
            // its clip and no pixels.
            parent = holder->make_child<Clip>(nullptr);
        }
        Stack stack = make_stack(parent, tex);
        // Draws one frame and reads the screen back. The screen stays 64 pixels wide while the
        // canvas may be 32 units, which makes a unit two pixels in the last case.
        auto shot = [&] {
            gl_->renderer().render(*tree_, c.canvas, {64, 64});
            return gl_->backend().read_screen();
        };
        // The reference image is taken with flattening switched off, before the root is marked, so
        // it comes from the layers themselves.
        gl_->renderer().set_flattening(false);
        const Image layers = shot();
        gl_->renderer().set_flattening(true);
        stack.root->set_flattened(true);
        const Image picture = shot();
        // This frame both drew the layers into the picture and showed it. The next one has just
        // the picture to show, so its count must be lower.
        const int before = gl_->backend().last_draw_calls();
        // Within rounding of the picture's own eight bits per channel.
        EXPECT_LE(largest_difference(layers, picture), 3.0f / 255.0f);
        shot();
        EXPECT_LT(gl_->backend().last_draw_calls(), before) << "shown again without its layers";
        EXPECT_LE(largest_difference(layers, shot()), 3.0f / 255.0f);
        // The loop variable refers into the array, so its address less the array's start is the
        // case's index, and the first file is Flattened.0.png.
        picture.save_png(testing_support::output_dir() + "/Flattened." +
                         std::to_string(&c - cases) + ".png");
    }
}

TEST_F(RenderTest, AFlattenedItemFadesAsAWhole) {
    // Two opaque layers at half alpha: drawn one by one the lower one shows through; as one
    // picture only the upper one does, at half strength.
    auto* root = add([](Canvas& c) { c.draw_rect({0, 0, 32, 32}, {1, 0, 0, 1}); });
    root->make_child<DrawItem>([](Canvas& c) { c.draw_rect({0, 0, 32, 32}, {0, 0, 1, 1}); });
    root->set_modulate({1, 1, 1, 0.5f});
    root->set_flattened(true);
    const Image img = render({32, 32});
    // Only blue at half strength over black gives (0, 0, 0.5). Faded layer by layer, red would
    // leave 0.5, and half of that would survive the blue, giving (0.25, 0, 0.5).
    EXPECT_TRUE(testing_support::near_color(img, 16, 16, {0, 0, 0.5f, 1}, 0.02f));
}

// The stack is built from the scene and the texture, so both have to be declared before it.
struct Flattened : ::testing::Test {
    RecordingBackend backend;
    SceneRenderer renderer{backend};
    SceneTree tree;
    Node* scene = tree.root()->make_child<Node>("Scene");
    TextureRef tex = checker();
    Stack stack = make_stack(scene, tex);

    Flattened() { stack.root->set_flattened(true); }
    // Passes drawn into pictures in one frame, and the frame's draw calls.
    std::pair<int, int> frame() {
        renderer.render(tree, {640, 480}, {640, 480});
        const RenderFrame& f = backend.last_frame;
        // The screen's own pass is taken off, so a frame of two passes reports one picture drawn.
        return {static_cast<int>(f.passes.size()) - 1, f.draw_count()};
    }
};

// The cases build on one another: each changes the scene the last one left, and the pass count
// tells whether the picture had to be made again.
TEST_F(Flattened, ThePictureIsDrawnAgainOnlyWhenWhatItShowsChanges) {
    struct Case {
        const char* change;
        std::function<void()> make;
        bool drawn_again;
    };
    const Case cases[] = {
        {"the first frame", [] {}, true},
        {"nothing", [] {}, false},
        {"moved by whole pixels",
         [&] {
             // From (5.25, 3.25) this is 7 and 4 whole pixels, so the edges keep their fraction of
             // a pixel and the old picture still fits.
             stack.root->set_position({12.25f, 7.25f});
         },
         false},
        {"moved by a fraction",
         [&] {
             // A quarter pixel to the right changes how the edges fall on the pixel grid, so the
             // picture no longer matches.
             stack.root->set_position({12.5f, 7.25f});
         },
         true},
        {"a layer drew anew", [&] { stack.band->queue_redraw(); }, false},
        {"a layer drew something else",
         [&] {
             // Replaces the drawing itself. The case before merely ran the same drawing again,
             // which gave the same result and left the picture valid.
             stack.band->set_drawing([](Canvas& c) { c.draw_rect({1, 1, 3, 3}, {1, 1, 1, 1}); });
         },
         true},
        {"a shader parameter", [&] { stack.band->material()->set_parameter("amount", 0.5f); },
         true},
        {"the texture's pixels", [&] { tex->mark_changed(); }, true},
        {"tinted from outside",
         [&] {
             // The tint is applied to the finished quad, so the picture beneath it need not
             // change.
             stack.root->set_modulate({1, 1, 1, 0.5f});
         },
         false},
        {"hidden", [&] { stack.root->hide(); }, false},
        {"shown again, after its picture went", [&] { stack.root->show(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        EXPECT_EQ(frame().first, c.drawn_again ? 1 : 0);
    }
    // One more frame with nothing changed, so the picture's own pass is not in the count.
    EXPECT_EQ(frame().second, 1) << "one quad on the screen";
}

TEST_F(Flattened, AnIdleFrameIsStillNotDrawnAndThePictureGoesWithItsItem) {
    auto draws = [&] { return renderer.render_if_changed(tree, {640, 480}, {640, 480}); };
    EXPECT_TRUE(draws());
    // The first frame held the picture's pass and the screen's, the second just the screen's. That
    // difference counts as a change, and the third frame is the first to match the one before it.
    EXPECT_TRUE(draws()) << "the picture's pass left the frame";
    EXPECT_FALSE(draws());
    const std::size_t live = Texture::live().count;
    stack.root->queue_free();
    // The queued removal takes effect in this step; the stack's pointers must not be used after
    // it.
    tree.step(0.0);
    EXPECT_TRUE(draws());
    // The fixture still holds the checker texture, so the one that went is the flattened picture.
    EXPECT_EQ(Texture::live().count, live - 1);
}

TEST_F(Flattened, DrawingThatCannotBeAPictureIsDrawnOneByOne) {
    struct Case {
        const char* name;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a program that reads where it lands",
         [&] {
             stack.band->set_material(std::make_shared<ShaderMaterial>(ShaderProgram::from_source(
                 "vignette", "void main() { FRAG_COLOR = COLOR * SCREEN_UV.x; }\n")));
         }},
        {"a program that reads the screen",
         [&] {
             stack.band->set_material(std::make_shared<ShaderMaterial>(ShaderProgram::from_source(
                 "blur", "void main() { FRAG_COLOR = texture(SCREEN_TEXTURE, UV); }\n")));
         }},
        {"larger than any driver takes",
         [&] {
             stack.band->set_drawing([](Canvas& c) {
                 c.draw_rect({0, 0, 3000, 10}, {1, 1, 1, 1});
             });
         }},
        {"another off-screen picture",
         [&] {
             auto* rt = scene->make_child<RenderTarget>("Inner", Vec2{8, 8});
             const TextureRef picture = rt->texture();
             // Takes off the program left by an earlier case, which by itself would keep the stack
             // from becoming a picture.
             stack.band->set_material(nullptr);
             stack.band->set_drawing([picture](Canvas& c) {
                 c.draw_texture_rect(picture, {0, 0, 8, 8});
             });
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.make();
        // An unchecked frame first: a new inner target draws itself once, and that pass would be
        // counted as a picture in the frame measured next.
        frame();
        const auto [pictures, draws] = frame();
        EXPECT_EQ(pictures, 0) << "no picture, and the inner target holds what it drew";
        EXPECT_GT(draws, 1);
    }
}

TEST(RenderTargetPasses, ATargetThatWouldDrawWhatItHoldsIsNotDrawnAgain) {
    RecordingBackend backend;
    SceneRenderer renderer{backend};
    SceneTree tree;
    auto* inner = tree.root()->make_child<RenderTarget>("Inner", Vec2{8, 8});
    auto* dot = inner->make_child<DrawItem>([](Canvas& c) {
        c.draw_rect({0, 0, 2, 2}, {1, 0, 0, 1});
    });
    auto* outer = tree.root()->make_child<RenderTarget>("Outer", Vec2{16, 16});
    const TextureRef shown = inner->texture();
    auto* frame = outer->make_child<DrawItem>([shown](Canvas& c) {
        c.draw_texture_rect(shown, {0, 0, 8, 8});
    });
    auto* still = tree.root()->make_child<RenderTarget>("Still", Vec2{8, 8});
    auto* mark = still->make_child<DrawItem>([](Canvas& c) {
        c.draw_rect({1, 1, 2, 2}, {0, 1, 0, 1});
    });
    (void)frame;
    // Draws a frame and collects the targets that got a pass. The screen's pass has no target and
    // is left out.
    auto targets_drawn = [&] {
        renderer.render(tree, {64, 64}, {64, 64});
        std::set<const Texture*> drawn;
        for (const RenderPass& pass : backend.last_frame.passes)
            if (pass.target)
                drawn.insert(pass.target.get());
        return drawn;
    };
    using Set = std::set<const Texture*>;
    EXPECT_EQ(targets_drawn(), (Set{shown.get(), outer->texture().get(), still->texture().get()}));
    // Nothing changed, so the other two keep what they hold, but a target that shows another
    // target's texture is drawn again regardless.
    EXPECT_EQ(targets_drawn(), Set{outer->texture().get()}) << "it shows another target";
    mark->set_drawing([](Canvas& c) { c.draw_rect({1, 1, 3, 3}, {0, 1, 0, 1}); });
    dot->set_drawing([](Canvas& c) { c.draw_rect({0, 0, 3, 3}, {1, 0, 0, 1}); });
    EXPECT_EQ(targets_drawn(), (Set{shown.get(), outer->texture().get(), still->texture().get()}));
    // A new size means new contents for this target alone; the inner one is left as it was.
    still->set_size({9, 9});
    EXPECT_EQ(targets_drawn(), (Set{outer->texture().get(), still->texture().get()}));
    renderer.invalidate();
    EXPECT_EQ(targets_drawn(), (Set{shown.get(), outer->texture().get(), still->texture().get()}))
        << "the backend may have lost them";
}

TEST_F(Flattened, OffWhenTheRendererIsToldSo) {
    // The item is still marked as flattened, so this shows that the renderer's switch overrides
    // the mark.
    renderer.set_flattening(false);
    const auto [pictures, draws] = frame();
    EXPECT_EQ(pictures, 0);
    EXPECT_GT(draws, 1);
}

}  // namespace
}  // namespace mv
