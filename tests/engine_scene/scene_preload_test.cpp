// A registered scene that declares its pictures: a background load decodes them before the root
// is built, so the scene's first frame decodes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/image_cache.h"
#include "engine/render/texture.h"
#include "engine/scene/resource_loader.h"
#include "engine/scene/scene_tree.h"

namespace {

const std::string kOut = std::string(MV_BINARY_DIR) + "/test_output/engine_scene";

// Takes its pictures as textures the moment it is built, as screens do.
struct PictureScreen : mv::Node {
    // One entry per path, in the same order. A picture that can't be loaded leaves a null entry,
    // so the indices still match.
    std::vector<mv::TextureRef> textures;
    explicit PictureScreen(const std::vector<std::string>& paths) : mv::Node("PictureScreen") {
        for (const auto& p : paths)
            textures.push_back(mv::load_texture(p));
    }
};

// The parameter picks how pictures are decoded: true on a worker thread, false on the main thread,
// one for each frame.
class ScenePreload : public ::testing::TestWithParam<bool> {
protected:
    mv::SceneTree tree;
    // Made from the tree above, which must stay declared first because members are initialised in
    // declaration order.
    mv::ResourceLoader& loader = mv::ResourceLoader::of(tree);
    std::vector<std::string> pictures;

    void SetUp() override {
        std::filesystem::create_directories(kOut);
        for (int i = 0; i < 3; ++i) {
            // The suffix keeps the files of the two modes apart, so neither overwrites what the
            // other reads.
            const std::string path =
                kOut + "/preload_" + std::to_string(i) + (GetParam() ? "_t" : "_s") + ".png";
            mv::Image img(8, 8);
            img.fill({0.2f * static_cast<float>(i), 0, 0, 1});
            ASSERT_TRUE(img.save_png(path));
            // Lets go of a texture already loaded for this path, which could otherwise hide a
            // decode that never happened.
            mv::release_texture(path);
            pictures.push_back(path);
        }
        pictures.push_back(kOut + "/preload_missing.png");  // drawn without; not a failure
        // The factory captures its own copy and so doesn't depend on the fixture's vector.
        const auto paths = pictures;
        tree.register_scene(
            "src/ui/pictured", [paths] { return std::make_unique<PictureScreen>(paths); },
            pictures);
        loader.set_threaded(GetParam());
    }
    void TearDown() override {
        for (const auto& p : pictures)
            mv::release_texture(p);
    }
};

TEST_P(ScenePreload, PicturesAreDecodedFirstWithRealProgressThenTheFirstFrameDecodesNothing) {
    ASSERT_EQ(loader.request("src/ui/pictured"), mv::SCENE_OK);
    std::vector<float> seen;
    // The frame limit keeps a load that never ends from hanging the test; the ASSERT after the
    // loop then fails instead.
    for (int frame = 0;
         frame < 10000 && loader.status("src/ui/pictured") == mv::LoadStatus::Loading; ++frame) {
        float progress = 0;
        loader.status("src/ui/pictured", &progress);
        // Records a value only when it changes, since a worker may show the same progress for many
        // frames.
        if (seen.empty() || progress != seen.back())
            seen.push_back(progress);
        tree.step(1.0 / 60);
        // A worker needs real time. Without the pause the loop could use up its frames before
        // decoding is done.
        if (GetParam())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    float progress = 0;
    ASSERT_EQ(loader.status("src/ui/pictured", &progress), mv::LoadStatus::Loaded);
    EXPECT_EQ(progress, 1.0f);
    for (std::size_t i = 1; i < seen.size(); ++i)
        EXPECT_GE(seen[i], seen[i - 1]) << "progress only grows";
    // Four pictures were declared, the missing one included, so each is worth 0.25. The final 1.0
    // is not in the list because the loop ends once the status leaves Loading.
    if (!GetParam()) {
        // One picture a frame: the bar stops at each quarter.
        EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f}));
    }

    // Read after the load and before the root is built, so a decode in the constructor or in the
    // first frame would change the count.
    const std::uint64_t decodes = mv::ImageCache::global().decode_count();
    std::unique_ptr<mv::Node> root = loader.take_scene("src/ui/pictured");
    ASSERT_NE(root, nullptr);
    // Taken before root is moved away; the tree owns the screen from then on.
    auto* screen = static_cast<PictureScreen*>(root.get());
    ASSERT_EQ(tree.change_scene_to_node(std::move(root)), mv::SCENE_OK);
    tree.step(1.0 / 60);
    EXPECT_EQ(mv::ImageCache::global().decode_count(), decodes)
        << "building and showing it decoded nothing";
    ASSERT_EQ(screen->textures.size(), 4u);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(screen->textures[i], nullptr);
    EXPECT_EQ(screen->textures[3], nullptr);
}

// Bool() runs the test with false and with true, and the lambda gives each run a readable name.
INSTANTIATE_TEST_SUITE_P(ThreadedAndStepped, ScenePreload, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "OnAWorker" : "OnePerFrame"; });

}  // namespace
