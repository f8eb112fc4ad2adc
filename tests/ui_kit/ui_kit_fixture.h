#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "../engine_io/temp_folder.h"
#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "engine/audio/audio_mixer.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/project_settings.h"
#include "engine/render/scene_renderer.h"
#include "engine/testing/scene_harness.h"
#include "ui/mirre_card.h"

namespace mirre::testing_ui {

// The audio and settings service as the game has it, silent: no sound files, its settings in
// `folder`. Returns the service, owned by the tree.
inline AudioManager* install_silent_audio(mv::SceneHarness& harness, mv::AudioMixer& mixer,
                                          const std::filesystem::path& folder) {
    AudioManagerHost host;
    host.mixer = &mixer;
    host.display = &harness.display();
    host.tree = &harness.tree();
    host.settings_path = folder / AudioManager::SETTINGS_FILE;
    host.file_exists = [](const std::string&) { return false; };
    host.load_stream = [](const std::string& path) -> mv::AudioLoad<mv::AudioStream> {
        return {nullptr, path + ": not loaded in tests"};
    };
    return static_cast<AudioManager*>(harness.tree().add_service(
        AudioManager::SERVICE_NAME, std::make_unique<AudioManager>(std::move(host))));
}

// A headless tree with the audio and settings service (silent, its file in a temporary folder),
// so faces read reduced motion the way they do in the game.
class UiKitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A folder of its own, so parallel test processes never share files.
        dir_ = temp_.path();
        audio = install_silent_audio(harness, mixer_, dir_);
        scene = harness.tree().root()->make_child<mv::Control>("Screen");
        scene->set_size({1280, 720});
    }
    void TearDown() override {
        harness.tree().root()->remove_child(audio);
        mv::PlatformInfo::clear_overrides();
        mv::ProjectSettings::get().mobile_preview = false;
        std::filesystem::remove_all(dir_);
    }

    static const CardDefinition& definition(std::string_view id) {
        return *PrennaZaroRules::catalog_card(id);
    }

    // A configured face of the given size added to the screen.
    MirreCard* add_face(std::string_view id, std::string owner = "human",
                        mv::Vec2 size = {100, 131}, bool draggable = false) {
        auto face = std::make_unique<MirreCard>();
        face->configure(std::string(id), definition(id), card_art(id), std::move(owner));
        face->draggable = draggable;
        face->set_size(size);
        face->set_position({200, 200});
        return scene->add_child(std::move(face));
    }

    void set_reduced_motion(bool on) { audio->reduced_motion = on; }

    mv::SceneHarness harness;
    AudioManager* audio = nullptr;
    mv::Control* scene = nullptr;

private:
    mv::AudioMixer mixer_;
    TempFolder temp_;
    std::filesystem::path dir_;
};

}  // namespace mirre::testing_ui
