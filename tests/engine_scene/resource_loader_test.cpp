/*
 * Follows a load from request to result: request starts it, status is polled until it is no longer
 * Loading, and take hands the result over. A handler is registered for a path prefix and has two
 * halves, a decode that may run on a worker and a finish that runs on the main thread, with a
 * std::any carrying the data between them. Scenes registered with the tree go through the same
 * loader and come out of take_scene.
 */
#include "engine/scene/resource_loader.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

// Lets the test decide when the worker may finish, so nothing depends on timing.
struct Gate {
    // Written by the test and read by the worker, so it must be atomic.
    std::atomic<bool> open{false};
    void wait() const {
        while (!open.load()) std::this_thread::yield();
    }
};

TEST(ResourceLoader, DecodesOnAWorkerAndFinishesOnTheMainThread) {
    mv::SceneTree tree;
    auto& loader = mv::ResourceLoader::of(tree);
    Gate gate;
    std::thread::id finish_thread;
    // Set after the worker has stored 0.5. Without this signal the progress check below could run
    // too early and read another value.
    std::atomic<bool> halfway{false};
    // Both halves capture locals by reference, so the load must be over before the test returns;
    // the stepping loop below sees to that.
    loader.register_handler("assets/", {
        [&](const std::string&, std::atomic<float>& progress, std::any& decoded) {
            progress.store(0.5f);
            halfway.store(true);
            gate.wait();
            decoded = std::string("pixels");
            return true;
        },
        [&](const std::string& path, std::any decoded) -> std::any {
            finish_thread = std::this_thread::get_id();
            // any_cast needs the exact type that the decode half stored and throws on any other.
            return path + ":" + std::any_cast<std::string>(decoded);
        }});
    EXPECT_EQ(loader.status("assets/menu.png"), mv::LoadStatus::None);
    ASSERT_EQ(loader.request("assets/menu.png"), mv::SCENE_OK);
    while (!halfway.load()) std::this_thread::yield();
    float progress = -1;
    EXPECT_EQ(loader.status("assets/menu.png", &progress), mv::LoadStatus::Loading);
    EXPECT_FLOAT_EQ(progress, 0.5f);
    EXPECT_FALSE(loader.take("assets/menu.png").has_value()) << "nothing to take while loading";
    gate.open.store(true);
    mv::LoadStatus s;
    do {
        tree.step(0.016);
        s = loader.status("assets/menu.png", &progress);
    } while (s == mv::LoadStatus::Loading);
    EXPECT_EQ(s, mv::LoadStatus::Loaded);
    EXPECT_FLOAT_EQ(progress, 1.0f);
    EXPECT_EQ(finish_thread, std::this_thread::get_id());
    EXPECT_EQ(std::any_cast<std::string>(loader.take("assets/menu.png")), "assets/menu.png:pixels");
    EXPECT_EQ(loader.status("assets/menu.png"), mv::LoadStatus::None) << "taken requests are forgotten";
}

TEST(ResourceLoader, FailuresAreReportedAndCanBeRetried) {
    mv::SceneTree tree;
    auto& loader = mv::ResourceLoader::of(tree);
    std::atomic<int> attempts{0};
    // The first call gives 1 > 1 and fails, the second gives 2 > 1 and succeeds.
    loader.register_handler("bad/", {[&](const std::string&, std::atomic<float>&, std::any&) { return ++attempts > 1; },
                                     [](const std::string&, std::any) -> std::any { return 1; }});
    EXPECT_EQ(loader.request("nowhere/x"), mv::SCENE_ERR_NOT_REGISTERED);
    loader.request("bad/x");
    // No step is taken in this test, so polling status alone has to bring a request to its end.
    mv::LoadStatus s;
    while ((s = loader.status("bad/x")) == mv::LoadStatus::Loading) std::this_thread::yield();
    EXPECT_EQ(s, mv::LoadStatus::Failed);
    // A failed path can be requested again without being taken first.
    loader.request("bad/x");
    while ((s = loader.status("bad/x")) == mv::LoadStatus::Loading) std::this_thread::yield();
    EXPECT_EQ(s, mv::LoadStatus::Loaded);
}

TEST(ResourceLoader, RegisteredSceneLoadsAndSwitches) {
    mv::SceneTree tree;
    tree.register_scene("src/ui/main_menu", [] { return std::make_unique<mv::Node>("MainMenu"); });
    auto& loader = mv::ResourceLoader::of(tree);
    ASSERT_EQ(loader.request("src/ui/main_menu"), mv::SCENE_OK);
    // No pictures were declared with this scene, so a single step is enough to load it.
    tree.step(0.016);
    EXPECT_EQ(loader.status("src/ui/main_menu"), mv::LoadStatus::Loaded);
    std::unique_ptr<mv::Node> scene = loader.take_scene("src/ui/main_menu");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(tree.change_scene_to_node(std::move(scene)), mv::SCENE_OK);
    EXPECT_EQ(tree.current_scene()->name(), "MainMenu");
}

}  // namespace
