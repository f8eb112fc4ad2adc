/*
 * Checks what the scene renderer asks of its backend: how draws merge into calls, when a frame or
 * an item's drawing is made again, and where passes and screen copies fall. A small scene tree is
 * filled with items that draw through test lambdas, the renderer turns it into a frame for a
 * RecordingBackend, and the tests read the passes, operations and vertices left in last_frame
 * instead of pixels. A lambda may run as late as the render call, so what it captures by reference
 * has to live until then. The texture accounting test needs no renderer.
 */
#include <gtest/gtest.h>

#include "engine/render/canvas.h"
#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/render/scene_renderer.h"
#include "engine/render/shader_program.h"
#include "engine/scene/canvas_item.h"
#include "engine/text/font.h"
#include "render_fixture.h"

namespace mv {
namespace {

using testing_support::DrawItem;

// Members are built in the order declared: the renderer takes the backend and the scene node comes
// out of the tree, so neither pair can be swapped.
struct Recorded : ::testing::Test {
    RecordingBackend backend;
    SceneRenderer renderer{backend};
    SceneTree tree;
    Node* scene = tree.root()->make_child<Node>("Scene");

    DrawItem* add(std::function<void(Canvas&)> fn) {
        return scene->make_child<DrawItem>(std::move(fn));
    }
    // Draws a new frame on every call and hands back its last pass, which is the screen's because
    // render targets come before it. The reference points into last_frame, so read it before
    // rendering again.
    const RenderPass& screen() {
        renderer.render(tree, {640, 480}, {640, 480});
        return backend.last_frame.passes.back();
    }
};

TEST(Texture, LiveTexturesCountWhileReferencedWithTheirBytes) {
    // A baseline, because other textures may be alive in the same process; the checks below
    // compare differences from it.
    const Texture::Live before = Texture::live();
    TextureRef a = Texture::from_image(Image(3, 2));
    TextureRef target = Texture::make_render_target({4, 4});
    EXPECT_EQ(Texture::live().count, before.count + 2);
    // Four bytes a pixel: 24 for the 3 × 2 picture and 64 for the target, 88 in all.
    EXPECT_EQ(Texture::live().bytes, before.bytes + 3 * 2 * 4 + 4 * 4 * 4);
    // Swapping the image keeps the same texture, so the count stays while 100 bytes replace the
    // 24.
    a->set_image(std::make_shared<const Image>(5, 5));
    EXPECT_EQ(Texture::live().bytes, before.bytes + 5 * 5 * 4 + 4 * 4 * 4) << "the new size";
    TextureRef shared = a;
    a.reset();
    EXPECT_EQ(Texture::live().count, before.count + 2) << "still referenced";
    shared.reset();
    target.reset();
    EXPECT_EQ(Texture::live().count, before.count);
    EXPECT_EQ(Texture::live().bytes, before.bytes);
}

TEST_F(Recorded, AFrameThatShowsNothingNewIsNotDrawnAgain) {
    Image img(4, 4);
    img.fill({1, 1, 1, 1});
    const TextureRef tex = Texture::from_image(img);
    auto* item = add([&](Canvas& c) { c.draw_texture_rect(tex, {0, 0, 8, 8}); });
    auto material = std::make_shared<ShaderMaterial>(ShaderProgram::from_source(
        "tint", "uniform float amount = 0.0;\nvoid main() { FRAG_COLOR = COLOR * amount; }\n"));
    auto* tinted = add([](Canvas& c) { c.draw_rect({10, 0, 8, 8}, {1, 1, 1, 1}); });
    tinted->set_material(material);
    auto draws = [&] { return renderer.render_if_changed(tree, {640, 480}, {640, 480}); };

    // The cases run in order on one renderer, so each is judged against the frame the case before
    // it left behind.
    struct Case {
        const char* change;
        std::function<void()> make;
        bool drawn;
    };
    const Case cases[] = {
        {"first frame", [] {}, true},
        {"nothing", [] {}, false},
        {"an item moved",
         [&] {
             item->set_position({3, 0});
         },
         true},
        {"nothing again", [] {}, false},
        {"a shader parameter", [&] { material->set_parameter("amount", 0.5f); }, true},
        {"the texture's pixels", [&] { tex->mark_changed(); }, true},
        {"the window's size", [] {}, true},  // drawn below at another size
        {"the window lost its pixels", [&] { renderer.invalidate(); }, true},
        {"nothing at last", [] {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.make();
        // This case is known by its label, since its make() does nothing; a changed label has to
        // be changed here too.
        const bool resized = std::string(c.change) == "the window's size";
        const bool drawn =
            resized ? renderer.render_if_changed(tree, {320, 240}, {320, 240}) : draws();
        EXPECT_EQ(drawn, c.drawn);
        // Goes back to the usual size, or the next case would be drawn for its size alone and show
        // nothing about invalidate().
        if (resized)
            renderer.render_if_changed(tree, {640, 480}, {640, 480});
    }
    // A program that reads TIME changes every frame by itself.
    tinted->set_material(std::make_shared<ShaderMaterial>(ShaderProgram::from_source(
        "pulse", "void main() { FRAG_COLOR = COLOR * fract(TIME); }\n")));
    // The first draw would happen for the new material anyway; the second, with nothing touched in
    // between, is the one TIME causes.
    EXPECT_TRUE(draws());
    EXPECT_TRUE(draws());
}

TEST_F(Recorded, ManyItemsOfOneTextureShareOneDrawCall) {
    Image img(8, 8);
    img.fill({1, 1, 1, 1});
    const TextureRef tex = Texture::from_image(img);
    // The index is captured by value because the lambda runs after the loop has moved on.
    for (int i = 0; i < 200; ++i)
        add([&, i](Canvas& c) { c.draw_texture_rect(tex, {float(i), 0, 8, 8}); });
    EXPECT_EQ(screen().draw_count(), 1);
    // A quad is two triangles, so six indices for each of the 200 items.
    EXPECT_EQ(screen().indices.size(), 200u * 6);
}

TEST_F(Recorded, ShapesAndTextShareTheGlyphAtlas) {
    const auto font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16);
    ASSERT_TRUE(font->valid());
    // Panels and labels alternate, as in a menu: untextured shapes draw from the atlas's white.
    for (int i = 0; i < 20; ++i) {
        add([&, i](Canvas& c) {
            c.draw_rect({0, float(i) * 20, 100, 18}, {0.2f, 0.2f, 0.2f, 1});
            c.draw_string(*font, {4, float(i) * 20 + 14}, "Opção " + std::to_string(i), {});
        });
    }
    // Forty draws that alternate between shape and text still make one call, which needs both to
    // use the same texture.
    EXPECT_EQ(screen().draw_count(), 1);
}

TEST_F(Recorded, StateChangesSplitBatches) {
    Image img(8, 8);
    // Two textures with equal pixels: batches are split by which texture is bound, not by what it
    // looks like.
    const TextureRef a = Texture::from_image(img), b = Texture::from_image(img);
    add([&](Canvas& c) { c.draw_texture(a, {0, 0}); });
    add([&](Canvas& c) { c.draw_texture(b, {0, 0}); });  // another texture
    add([&](Canvas& c) {
        c.set_texture_filter(TextureFilter::Nearest);
        c.draw_texture(b, {0, 0});  // another filter
    });
    add([&](Canvas& c) {
        c.set_blend_mode(BlendMode::Add);
        c.draw_rect({0, 0, 4, 4}, {1, 1, 1, 1});  // another blend
    });
    const RenderPass& pass = screen();
    // Stops the test here on a wrong count, because the lines below index the operations up to 3.
    ASSERT_EQ(pass.draw_count(), 4);
    EXPECT_EQ(pass.ops[1].state.texture, b);
    EXPECT_EQ(pass.ops[2].state.filter, TextureFilter::Nearest);
    EXPECT_EQ(pass.ops[3].state.blend, BlendMode::Add);
}

TEST_F(Recorded, ItemsRedrawOnlyWhenAsked) {
    int draws = 0;
    auto* item = add([&](Canvas& c) {
        ++draws;
        c.draw_rect({0, 0, 10, 10}, {1, 0, 0, 1});
    });
    screen();
    item->set_position({50, 0});  // moving replays the recorded drawing
    const RenderPass& moved = screen();
    EXPECT_EQ(draws, 1);
    // The rect starts at 0 in the item's own space, so 50 shows that vertices are recorded with
    // the item's position already applied.
    EXPECT_FLOAT_EQ(moved.vertices[0].position.x, 50.0f);
    item->queue_redraw();
    screen();
    EXPECT_EQ(draws, 2);
}

TEST_F(Recorded, ScreenCopyOnlyWhenSomethingWasDrawnSinceTheLast) {
    const auto reads = ShaderProgram::from_source(
        "test/reads", "void main() { FRAG_COLOR = texture(SCREEN_TEXTURE, SCREEN_UV); }");
    add([](Canvas& c) { c.draw_rect({0, 0, 10, 10}, {1, 1, 1, 1}); });
    for (int i = 0; i < 2; ++i)
        add([](Canvas& c) {
            c.draw_rect({0, 0, 10, 10}, {1, 1, 1, 1});
        })->set_material(std::make_shared<ShaderMaterial>(reads));
    scene->make_child<ScreenCopy>();
    // The order is plain rect, copy, first reader, copy, second reader, then the copy asked for by
    // the ScreenCopy node.
    const RenderPass& pass = screen();
    int copies = 0;
    for (const RenderOp& op : pass.ops)
        copies += op.kind == RenderOp::Kind::ScreenCopy;
    EXPECT_EQ(copies, 3);  // before each reader (something was drawn each time) and at the marker
    EXPECT_EQ(pass.ops.front().kind, RenderOp::Kind::Draw);
}

TEST_F(Recorded, RenderTargetsComeFirstAndStayOutOfTheScreen) {
    auto* rt = scene->make_child<RenderTarget>("Target", Vec2{16, 16});
    rt->make_child<DrawItem>([](Canvas& c) { c.draw_rect({0, 0, 16, 16}, {1, 0, 0, 1}); });
    add([rt](Canvas& c) { c.draw_texture(rt->texture(), {0, 0}); });
    renderer.render(tree, {64, 64}, {64, 64});
    ASSERT_EQ(backend.last_frame.passes.size(), 2u);
    EXPECT_EQ(backend.last_frame.passes[0].target, rt->texture());
    EXPECT_EQ(backend.last_frame.passes[1].target, nullptr);
    EXPECT_EQ(backend.last_frame.passes[1].draw_count(), 1);
    EXPECT_EQ(backend.last_frame.passes[1].ops[0].state.texture, rt->texture());
    // With updates disabled the target loses its own pass, though an item still shows its texture;
    // the screen's pass is the one left.
    rt->set_update_mode(RenderTarget::UpdateMode::Disabled);
    renderer.render(tree, {64, 64}, {64, 64});
    EXPECT_EQ(backend.last_frame.passes.size(), 1u);
}

}  // namespace
}  // namespace mv

namespace mv {
namespace {

TEST_F(Recorded, PlainWhiteTextureCountsAsUntextured) {
    const auto font = Font::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 16);
    add([&](Canvas& c) {
        c.draw_texture_rect(white_texture(), {0, 0, 50, 50}, false,
                            {1, 0, 0, 0.5f});  // a tinted wash
        c.draw_string(*font, {4, 20}, "Ação", {});
    });
    // The wash and the glyphs fit one call only if the white texture is replaced by the atlas's
    // white; bound as itself it would split the batch.
    EXPECT_EQ(screen().draw_count(), 1);
}

}  // namespace
}  // namespace mv
