#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../engine_render/gl_test_support.h"
#include "engine/render/offscreen_renderer.h"
#include "ui_kit_fixture.h"

namespace mirre::testing_ui {

// The headless tree of `Base` drawn by real GL off screen; PNGs land in the build folder under
// test_output/<suite>.
template <class Base>
class OffscreenRenderTest : public Base {
protected:
    static void SetUpTestSuite() {
        if (gl_)
            return;
        std::string error;
        gl_ = mv::OffscreenRenderer::create(&error).release();
        if (gl_)
            mv::testing_support::pin_gl_driver_modules();
        else
            skip_reason_ = error;
    }
    void SetUp() override {
        if (!gl_)
            GTEST_SKIP() << "no off-screen GL: " << skip_reason_;
        Base::SetUp();
    }

    // Suites of other folders name their own, so each leaves its pictures in a folder of its own.
    virtual std::string output_suite() const { return "ui_kit"; }
    std::string output_dir() const {
        const std::string dir = std::string(MV_BINARY_DIR) + "/test_output/" + output_suite();
        std::filesystem::create_directories(dir);
        return dir;
    }
    // Steps a frame (faces lay themselves out while processing), renders, keeps the PNG.
    mv::Image render(mv::Vec2 size, const std::string& name,
                     mv::Color clear = {0.04f, 0.07f, 0.08f, 1}) {
        this->harness.step();
        mv::Image img = gl_->render(this->harness.tree(), size, clear);
        img.save_png(output_dir() + "/" + name + ".png");
        return img;
    }

    static inline mv::OffscreenRenderer* gl_ =
        nullptr;  // kept to the end: drivers dislike re-creation
    static inline std::string skip_reason_;
};

using UiRenderTest = OffscreenRenderTest<UiKitTest>;

}  // namespace mirre::testing_ui
