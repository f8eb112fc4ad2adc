// The real start-up: the game's own scenes, the start-up screen handing over to the menu.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../engine_io/temp_folder.h"
#include "../ui_kit/ui_kit_fixture.h"
#include "app/scene_registry.h"
#include "engine/image/image_cache.h"
#include "engine/render/texture.h"
#include "ui/game_services.h"
#include "ui/loading_screen.h"
#include "ui/menu_background/caipora_background.h"

namespace mirre {
namespace {

class StartupSwitchTest : public testing_ui::UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        PlayerProgress::Options options;
        options.folder = progress_folder_.path();
        install_player_progress(harness.tree(), options);
        register_game_scenes(harness.tree());
    }
    // One frame; the pictures it decoded on the main thread.
    std::uint64_t decodes_in_frame() {
        const std::uint64_t before = mv::ImageCache::global().decode_count();
        harness.step();
        return mv::ImageCache::global().decode_count() - before;
    }

private:
    TempFolder progress_folder_;
};

TEST_F(StartupSwitchTest, TheMenuArrivesOverItsBackgroundAndItsFirstFrameDecodesNothing) {
    harness.tree().change_scene_to_path(LOADING_SCREEN);
    const mv::Node* loading = harness.tree().current_scene();
    ASSERT_TRUE(dynamic_cast<const LoadingScreen*>(loading));
    harness.step_seconds(3.0);
    // The pictures decode on the loader's thread in real time, which the test clock does not
    // wait for: give it up to ten seconds before each further frame.
    std::uint64_t switch_frame_decodes = 0;
    for (int i = 0; i < 2000 && harness.tree().current_scene() == loading; ++i) {
        if (i > 30)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        switch_frame_decodes = decodes_in_frame();
    }
    ASSERT_NE(harness.tree().current_scene(), loading) << "the menu never came";
    EXPECT_EQ(harness.tree().current_scene()->name(), "MainMenu");
    EXPECT_EQ(switch_frame_decodes, 0u) << "the frame that switches";
    EXPECT_EQ(decodes_in_frame(), 0u) << "the menu's first frame";
    EXPECT_TRUE(harness.find_as<DepthBackground>(DepthBackground::NAME));

    // The start-up pictures went with their screen: asking again decodes again.
    const std::uint64_t before = mv::ImageCache::global().decode_count();
    EXPECT_TRUE(mv::load_texture(LoadingScreen::BACKGROUND));
    EXPECT_EQ(mv::ImageCache::global().decode_count(), before + 1);
}

}  // namespace
}  // namespace mirre
