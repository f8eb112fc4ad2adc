/*
 * Checks where user data and program resources are looked up. The environment, the folder override
 * and the resource root are process-wide, so each test puts back what it changed: ScopedEnv does
 * it on leaving the scope, the others by setting an empty value.
 */
#include "engine/io/user_data.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/io/resource_path.h"
#include "temp_folder.h"

namespace {

// Sets an environment variable for one scope and restores it afterwards.
class ScopedEnv {
public:
    // A null value unsets the variable. The old value is copied into a string because setenv may
    // invalidate the pointer from getenv.
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // An empty old value is restored as empty; only a variable that was absent is unset.
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the callers pass literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(UserData, FollowsXdgDataHomeThenHome) {
    TempFolder folder;
    const std::string data_home = (folder / "data").string();
    const std::string home = (folder / "home").string();
    struct Case {
        const char* xdg;
        std::filesystem::path expected;
    };
    // Only an absolute XDG_DATA_HOME counts; a relative, empty or unset one falls back to HOME.
    const Case cases[] = {
        {data_home.c_str(), folder / "data" / "mirre-vantle"},
        {"relative/ignored", folder / "home" / ".local" / "share" / "mirre-vantle"},
        {"", folder / "home" / ".local" / "share" / "mirre-vantle"},
        {nullptr, folder / "home" / ".local" / "share" / "mirre-vantle"},
    };
    ScopedEnv home_env("HOME", home.c_str());
    for (const Case& c : cases) {
        ScopedEnv xdg_env("XDG_DATA_HOME", c.xdg);
        EXPECT_EQ(mv::user_data_dir(), c.expected) << (c.xdg ? c.xdg : "(unset)");
        EXPECT_TRUE(std::filesystem::is_directory(c.expected)) << "created when missing";
    }
}

TEST(UserData, OverrideReplacesTheLookup) {
    TempFolder folder;
    mv::set_user_data_dir_override([&folder] { return folder / "mount"; });
    EXPECT_EQ(mv::user_data_path("player_progress.cfg"), folder / "mount" / "player_progress.cfg");
    EXPECT_TRUE(std::filesystem::is_directory(folder / "mount"));
    // The override refers to the local folder, so it must go before the test ends.
    mv::set_user_data_dir_override({});
    EXPECT_NE(mv::user_data_dir(), folder / "mount");
}

TEST(ResourcePath, ResolvesProgramPathsBelowTheRoot) {
    TempFolder folder;
    std::filesystem::create_directories(folder / "assets" / "ui");
    {
        std::FILE* f = std::fopen((folder / "assets" / "ui" / "x.png").c_str(), "w");
        std::fclose(f);
    }
    mv::set_resource_root(folder.path());
    EXPECT_EQ(mv::resource_path("assets/ui/x.png"), folder / "assets" / "ui" / "x.png");
    EXPECT_TRUE(mv::exists("assets/ui/x.png"));
    EXPECT_FALSE(mv::exists("assets/ui/y.png"));
    EXPECT_FALSE(mv::exists(""));
    EXPECT_EQ(mv::resource_path("/abs/file"), std::filesystem::path("/abs/file"));
    mv::set_resource_root({});
}

}  // namespace
