/*
 * Checks shader programs in two ways: by preparing the real .glsl sources found on disk with the
 * render backend, and by parsing a small inline source whose expected result is written out. The
 * disk test walks the source tree and looks each program up by its path in a table of parameter
 * names. The inline test uses no fixture and compares the parsed parameters field by field.
 */
#include <filesystem>
#include <map>
#include <set>

#include "engine/render/shader_program.h"
#include "render_fixture.h"

namespace mv {
namespace {

// The parameters each program's users set; a program that exists must declare every one.
const std::map<std::string, std::set<std::string>>& parameters_set_by_users() {
    // Built once, on the first call, and returned by reference, so the separate find() and end()
    // calls in the test below refer to the same map.
    static const std::map<std::string, std::set<std::string>> table = {
        {"src/ui/ownership_light", {"owner_colour", "light_strength", "sheen_progress"}},
        {"src/ui/ownership_emblem", {"owner_colour"}},
        {"src/ui/prismatic_card", {"phase", "strength", "burst"}},
        {"src/ui/prismatic_capture_tint", {"capture_colour", "flash"}},
        {"src/ui/card_reflection", {"reflection_color", "background_mask", "phase", "frame_mask"}},
        {"src/ui/deck_hover_glow", {"silhouette", "card_size", "amount", "fit_scale", "projection_strength"}},
        {"src/ui/reward_outline", {"silhouette", "target_size", "canvas_size", "padding", "animate"}},
        {"src/ui/soft_board_blur", {"blur_radius"}},
        {"src/ui/canvas_card_turn", {"card_size", "yaw", "pitch"}},
        {"src/ui/scenario_lighting",
         {"light_positions", "light_radii", "light_colours", "light_strengths", "light_count", "lantern_mode",
          "foliage_motion", "elapsed", "motion_enabled"}},
        {"src/ui/tutorial_spotlight_mask", {"mask_texture"}},
        {"src/ui/menu_background/caipora_background",
         {"artwork", "depth_map", "moon_rim", "power_mask", "movement_pixels", "view_aspect", "camera",
          "source_proof", "moon_strength", "power_strength", "elapsed"}},
    };
    return table;
}

using testing_support::RenderTest;

TEST_F(RenderTest, EveryProgramUnderSrcUiCompilesAndDeclaresWhatItsUsersSet) {
    const std::filesystem::path ui = std::filesystem::path(MV_SOURCE_DIR) / "src/ui";
    int compiled = 0;
    // recursive_directory_iterator throws on a directory that does not exist; with this check the
    // loop is skipped and the recorded count is 0.
    if (std::filesystem::exists(ui)) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(ui)) {
            if (entry.path().extension() != ".glsl") continue;
            // Must come out in the same form as the table's keys:
            // <MV_SOURCE_DIR>/src/ui/card_reflection.glsl becomes "src/ui/card_reflection", with
            // forward slashes on every platform.
            std::string name = std::filesystem::relative(entry.path(), MV_SOURCE_DIR).replace_extension().generic_string();
            SCOPED_TRACE(name);
            const ShaderProgramRef program = ShaderProgram::load(name);
            // EXPECT rather than ASSERT, so one failing program does not keep the rest from being
            // tried.
            EXPECT_TRUE(gl_->backend().prepare_program(program)) << program->error();
            ++compiled;
            const auto it = parameters_set_by_users().find(name);
            // A program without a table entry is only checked for preparing successfully.
            if (it == parameters_set_by_users().end()) continue;
            for (const std::string& param : it->second)
                EXPECT_NE(program->parameter(param), nullptr) << "missing parameter " << param;
        }
    }
    RecordProperty("programs", compiled);
}

TEST(ShaderProgramSource, ParametersTypesArraysAndDefaults) {
    const auto p = ShaderProgram::from_source("test/parse", R"(
uniform float amount = 0.75;
uniform highp vec2 offset = vec2(1.5, -2);
uniform vec4 tint = vec4(0.5);
uniform bool enabled = true;
uniform int count;
uniform vec2 points[8];
uniform sampler2D mask_texture;
void main() { FRAG_COLOR = texture(mask_texture, UV) * tint * amount; }
)");
    // An array_size of 0 marks a non-array, and empty defaults mean the uniform has no
    // initialiser.
    struct Case {
        const char* name;
        ShaderParamType type;
        int array_size;
        std::vector<float> defaults;
    };
    // Defaults are flattened to floats: vec4(0.5) spreads to four components and true becomes 1.
    const Case cases[] = {
        {"amount", ShaderParamType::Float, 0, {0.75f}},
        {"offset", ShaderParamType::Vec2, 0, {1.5f, -2.0f}},
        {"tint", ShaderParamType::Vec4, 0, {0.5f, 0.5f, 0.5f, 0.5f}},
        {"enabled", ShaderParamType::Bool, 0, {1.0f}},
        {"count", ShaderParamType::Int, 0, {}},
        {"points", ShaderParamType::Vec2, 8, {}},
        {"mask_texture", ShaderParamType::Sampler2D, 0, {}},
    };
    // Catches extra parameters, which the lookups by name below would not notice.
    ASSERT_EQ(p->parameters().size(), std::size(cases));
    for (const Case& c : cases) {
        const ShaderParameter* param = p->parameter(c.name);
        ASSERT_NE(param, nullptr) << c.name;
        EXPECT_EQ(param->type, c.type) << c.name;
        EXPECT_EQ(param->array_size, c.array_size) << c.name;
        // Exact comparison works because 0.75, 1.5, -2, 0.5 and 1 have exact float
        // representations.
        EXPECT_EQ(param->default_value, c.defaults) << c.name;
    }
    // Defaults are ours; GLSL ES must not see them.
    EXPECT_EQ(p->code().find("= 0.75"), std::string::npos);
    EXPECT_FALSE(p->uses_screen_texture());
}

}  // namespace
}  // namespace mv
