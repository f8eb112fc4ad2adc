/*
 * Shared base for tests that draw a small scene and look at the pixels. RenderTest keeps one
 * off-screen renderer for the whole program and gives each test a new tree; items added to it draw
 * through lambdas, render() returns the screen and also saves it, and near_color compares single
 * pixels.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"
#include "gl_test_support.h"

namespace mv::testing_support {

// A canvas item that draws whatever the test gives it.
class DrawItem : public Node2D {
public:
    explicit DrawItem(std::function<void(Canvas&)> fn, std::string name = "DrawItem")
        : Node2D(std::move(name)), fn_(std::move(fn)) {}
    // An empty function is allowed and draws nothing.
    void _draw(Canvas& c) override {
        if (fn_) fn_(c);
    }
    // The redraw request is needed because an item's recorded drawing is replayed until one is
    // asked for.
    void set_drawing(std::function<void(Canvas&)> fn) {
        fn_ = std::move(fn);
        queue_redraw();
    }

private:
    std::function<void(Canvas&)> fn_;
};

inline std::string output_dir() {
    const std::string dir = std::string(MV_BINARY_DIR) + "/test_output/engine_render";
    std::filesystem::create_directories(dir);
    return dir;
}

// One GL context for the whole test program; each test gets a fresh tree.
class RenderTest : public ::testing::Test {
protected:
    // Keeps a renderer that already exists. On failure the reason is stored and the pointer stays
    // null, which SetUp turns into a skip.
    static void SetUpTestSuite() {
        if (gl_) return;
        std::string error;
        gl_ = OffscreenRenderer::create(&error).release();
        if (gl_) pin_gl_driver_modules();
        else skip_reason_ = error;
    }
    void SetUp() override {
        // Skipping returns before the tree is made, and the test body does not run.
        if (!gl_) GTEST_SKIP() << "no off-screen GL: " << skip_reason_;
        tree_ = std::make_unique<SceneTree>();
        scene_ = tree_->root()->make_child<Node>("Scene");
    }
    DrawItem* add(std::function<void(Canvas&)> fn, Node* parent = nullptr) {
        return (parent ? parent : scene_)->make_child<DrawItem>(std::move(fn));
    }
    // Renders and keeps a PNG of the whole screen for people to look at.
    Image render(Vec2 size = {64, 64}, Color clear = {0, 0, 0, 1}) {
        Image img = gl_->render(*tree_, size, clear);
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Named after the test, so a test that renders several times keeps its last image.
        img.save_png(output_dir() + "/" + info->test_suite_name() + "." + info->name() + ".png");
        return img;
    }

    static inline OffscreenRenderer* gl_ = nullptr;  // kept to the end: drivers dislike re-creation
    static inline std::string skip_reason_;
    std::unique_ptr<SceneTree> tree_;
    Node* scene_ = nullptr;
};

// Alpha is compared as well as colour. The default tolerance of 0.06 is about 15 steps of 255.
inline ::testing::AssertionResult near_color(const Image& img, int x, int y, Color want, float tol = 0.06f) {
    const Color got = img.get_pixel(x, y);
    const bool ok = std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
                    std::abs(got.b - want.b) <= tol && std::abs(got.a - want.a) <= tol;
    if (ok) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                                         << got.b << ", " << got.a << "), wanted (" << want.r << ", " << want.g
                                         << ", " << want.b << ", " << want.a << ")";
}

}  // namespace mv::testing_support
