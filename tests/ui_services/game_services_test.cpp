/*
 * Checks the player progress store as a service of the scene tree: it can be looked up while its
 * tree lives, creates its file on install, and puts off the save that a load asks for until the
 * frame ends. Each test uses its own folder and scopes its trees, because destroying a tree is
 * what ends the service.
 */
#include "ui/game_services.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "../engine_io/temp_folder.h"
#include "engine/scene/scene_tree.h"

namespace mirre {
namespace {

// Binary mode keeps line endings untouched, so texts compare byte for byte. A file that cannot be
// opened reads as an empty string.
std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Drops one "[section]" block, as a file written before that section existed would lack it.
std::string without_section(const std::string& text, const std::string& section) {
    std::istringstream in(text);
    std::string line, kept;
    bool skipping = false;
    while (std::getline(in, line)) {
        // The choice is made again at each header, so the dropped block ends where the next
        // section begins.
        if (!line.empty() && line.front() == '[') skipping = (line == "[" + section + "]");
        if (!skipping) kept += line + "\n";
    }
    return kept;
}

PlayerProgress::Options in_folder(const TempFolder& folder) {
    PlayerProgress::Options options;
    options.folder = folder.path();
    return options;
}

TEST(GameServices, ProgressIsOneNamedServiceOfTheTreeForItsLifetime) {
    TempFolder folder;
    {
        mv::SceneTree tree;
        EXPECT_EQ(player_progress(), nullptr);
        PlayerProgress* progress = install_player_progress(tree, in_folder(folder));
        ASSERT_NE(progress, nullptr);
        EXPECT_EQ(player_progress(), progress);
        EXPECT_NE(tree.service(PLAYER_PROGRESS_SERVICE), nullptr);
        // A second install keeps the store already loaded rather than reading the file again.
        EXPECT_EQ(install_player_progress(tree, in_folder(folder)), progress);
        EXPECT_TRUE(std::filesystem::exists(folder / "player_progress.cfg"));
    }
    EXPECT_EQ(player_progress(), nullptr);
}

TEST(GameServices, TheLoadsDeferredSaveRunsAtTheEndOfTheTreesFrame) {
    TempFolder folder;
    const std::filesystem::path file = folder / "player_progress.cfg";
    {
        mv::SceneTree tree;
        // This first tree is here to write a complete file, and it is gone before that file is
        // edited.
        install_player_progress(tree, in_folder(folder));
    }
    const std::string old_file = without_section(read_text(file), "notifications");
    ASSERT_EQ(old_file.find("[notifications]"), std::string::npos);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // next install reads it.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << old_file;

    mv::SceneTree tree;
    install_player_progress(tree, in_folder(folder));
    EXPECT_EQ(read_text(file), old_file) << "saved before the first frame ended";
    tree.step(1.0 / 60.0);
    EXPECT_NE(read_text(file).find("[notifications]"), std::string::npos);
}

}  // namespace
}  // namespace mirre
