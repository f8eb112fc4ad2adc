#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

#include "../engine_io/temp_folder.h"
#include "app/scene_registry.h"
#include "audio/audio_manager.h"
#include "core/player_progress.h"
#include "engine/audio/audio_mixer.h"
#include "engine/gui/button.h"
#include "engine/gui/control.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/project_settings.h"
#include "engine/scene/scene_tree.h"
#include "engine/testing/scene_harness.h"
#include "ui/game_services.h"
#include "ui/main_menu.h"
#include "ui/main_menu_collection.h"

namespace mirre::testing_menu {

// The whole of `r` lies in a window of `size` (half a unit of rounding allowed).
inline bool inside_window(const mv::Rect2& r, mv::Vec2 size) {
    return r.position.x >= -0.5f && r.position.y >= -0.5f && r.end().x <= size.x + 0.5f &&
           r.end().y <= size.y + 0.5f;
}

// The duel scene as far as the menu can tell: something that the switch lands on.
class DuelStandIn : public mv::Node {
public:
    DuelStandIn() : mv::Node("DuelStandIn") {}
};

// A headless game: audio and settings service (silent, files in a temporary folder), the
// progress store, the menu scene and a stand-in duel whose factory a test may make fail.
class MenuTest : public ::testing::Test {
protected:
    explicit MenuTest(mv::Vec2 window = {1280, 720}) : harness(window) {}

    void SetUp() override {
        saved_screens_ = collection_screens();
        AudioManagerHost host;
        host.mixer = &mixer_;
        host.display = &harness.display();
        host.tree = &harness.tree();
        host.settings_path = folder_ / AudioManager::SETTINGS_FILE;
        host.file_exists = [](const std::string&) { return false; };
        host.load_stream = [](const std::string& path) -> mv::AudioLoad<mv::AudioStream> {
            return {nullptr, path + ": not loaded in tests"};
        };
        audio = static_cast<AudioManager*>(harness.tree().add_service(
            AudioManager::SERVICE_NAME, std::make_unique<AudioManager>(std::move(host))));
        PlayerProgress::Options options;
        options.folder = folder_.path();
        progress = install_player_progress(harness.tree(), options);
        harness.tree().register_scene(MAIN_MENU, [] { return std::make_unique<MainMenu>(); });
        harness.tree().register_scene(DUEL_SCREEN, [this]() -> std::unique_ptr<mv::Node> {
            ++duel_switches;
            if (duel_fails)
                return nullptr;
            return std::make_unique<DuelStandIn>();
        });
    }

    void TearDown() override {
        collection_screens() = saved_screens_;
        mv::PlatformInfo::clear_overrides();
        mv::ProjectSettings::get().mobile_preview = false;
    }

    // Opens the menu and lets its end-of-frame work (strip, intro) run.
    MainMenu* open_menu() {
        harness.tree().change_scene_to_path(MAIN_MENU);
        harness.step_frames(3);
        return menu();
    }
    MainMenu* menu() { return dynamic_cast<MainMenu*>(harness.tree().current_scene()); }

    mv::Control* control(std::string_view name) const { return harness.find_as<mv::Control>(name); }

    // A real click at the middle of the named control, then frames for the deferred work.
    void click(std::string_view name, int frames = 3) {
        mv::Control* c = control(name);
        ASSERT_NE(c, nullptr) << name;
        harness.click_control(*c);
        harness.step_frames(frames);
    }
    void press_escape(int frames = 3) {
        harness.tap_key(mv::Key::Escape);
        harness.step_frames(frames);
    }
    void resize(mv::Vec2 size, int frames = 4) {
        harness.resize_window(size);
        harness.step_frames(frames);
    }
    void finish_tutorial() { progress->complete_tutorial(); }
    // A fresh menu at a desktop size with the play flow's panel open on the active deck.
    void open_deck_panel() {
        harness.resize_window({1280, 720});
        open_menu();
        click("Play");
        click("Mode_ai");
        click("DeckChoice_" + progress->active_deck_id);
    }
    mv::Control* focused() { return harness.gui().focus_owner(); }

    // Twelve presses of Tab, then twelve of Shift+Tab, all from where the focus stands: the focus
    // never leaves the overlay named and meets each of the controls named on the way round.
    void expect_tab_goes_round(std::string_view overlay, const std::vector<std::string>& meets) {
        for (const mv::KeyModifiers mods : {mv::KeyModifiers{}, mv::KeyModifiers{.shift = true}}) {
            SCOPED_TRACE(mods.shift ? "Shift+Tab" : "Tab");
            std::vector<std::string> met;
            for (int i = 0; i < 12; ++i) {
                harness.tap_key(mv::Key::Tab, mods);
                harness.step();
                mv::Control* scope = control(overlay);
                ASSERT_NE(scope, nullptr);
                ASSERT_NE(focused(), nullptr);
                ASSERT_TRUE(scope->is_ancestor_of(focused())) << "left for " << focused()->name();
                met.push_back(focused()->name());
            }
            for (const std::string& name : meets)
                EXPECT_NE(std::find(met.begin(), met.end(), name), met.end()) << name;
        }
    }

    mv::SceneHarness harness;
    AudioManager* audio = nullptr;
    PlayerProgress* progress = nullptr;
    int duel_switches = 0;
    bool duel_fails = false;

private:
    TempFolder folder_;
    mv::AudioMixer mixer_;
    CollectionScreens saved_screens_;
};

}  // namespace mirre::testing_menu
