// Without threads (the browser build) a background load must still finish: its decode runs on
// the main thread at the start of the frame after the request, never inside the request or a poll.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <thread>

#include "engine/scene/resource_loader.h"
#include "engine/scene/scene_tree.h"

namespace {

struct SteppedLoader : ::testing::Test {
    mv::SceneTree tree;
    mv::ResourceLoader& loader = mv::ResourceLoader::of(tree);
    int decodes = 0;
    std::thread::id decode_thread;

    void register_handler(bool succeed, bool set_stepped = true) {
        if (set_stepped)
            loader.set_threaded(false);
        loader.register_handler(
            "assets/",
            {[this, succeed](const std::string&, std::atomic<float>& progress, std::any& decoded) {
                 ++decodes;
                 decode_thread = std::this_thread::get_id();
                 progress.store(0.5f);
                 decoded = std::string("pixels");
                 return succeed;
             },
             [](const std::string& path, std::any decoded) -> std::any {
                 return path + ":" + std::any_cast<std::string>(decoded);
             }});
    }
};

TEST_F(SteppedLoader, DecodesOnTheMainThreadAtTheNextFrame) {
    register_handler(true);
    ASSERT_EQ(loader.request("assets/menu.png"), mv::SCENE_OK);
    float progress = -1;
    EXPECT_EQ(loader.status("assets/menu.png", &progress), mv::LoadStatus::Loading);
    EXPECT_FLOAT_EQ(progress, 0.0f);
    EXPECT_FALSE(loader.take("assets/menu.png").has_value());
    EXPECT_EQ(decodes, 0) << "the request and the polls of its own frame leave the decode alone";

    tree.step(0.016);
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(decode_thread, std::this_thread::get_id());
    EXPECT_EQ(loader.status("assets/menu.png", &progress), mv::LoadStatus::Loaded);
    EXPECT_FLOAT_EQ(progress, 1.0f);
    const std::any result = loader.take("assets/menu.png");
    ASSERT_TRUE(result.has_value());
    EXPECT_EQ(std::any_cast<std::string>(result), "assets/menu.png:pixels");

    tree.step(0.016);
    EXPECT_EQ(decodes, 1) << "a finished load is not decoded again";
}

TEST_F(SteppedLoader, AFailedDecodeIsReportedAfterItsFrame) {
    register_handler(false);
    ASSERT_EQ(loader.request("assets/broken.png"), mv::SCENE_OK);
    tree.step(0.016);
    EXPECT_EQ(loader.status("assets/broken.png"), mv::LoadStatus::Failed);
    EXPECT_FALSE(loader.take("assets/broken.png").has_value());
}

#ifdef __EMSCRIPTEN__
// The browser build has no threads: an unconfigured loader must take the stepped path there.
TEST_F(SteppedLoader, IsTheBrowserBuildsDefault) {
    register_handler(true, false);
    ASSERT_EQ(loader.request("assets/menu.png"), mv::SCENE_OK);
    tree.step(0.016);
    EXPECT_EQ(loader.status("assets/menu.png"), mv::LoadStatus::Loaded);
}
#endif

}  // namespace
