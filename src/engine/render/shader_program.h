#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace mv {

enum class ShaderParamType { Float, Int, Bool, Vec2, Vec3, Vec4, Sampler2D };

struct ShaderParameter {
    std::string name;
    ShaderParamType type = ShaderParamType::Float;
    int array_size = 0;                 // 0: a single value
    std::vector<float> default_value;   // components, flattened; empty: zero
};

// A fragment program in GLSL ES 3.00 without its preamble. The engine provides TEXTURE, UV, COLOR,
// TIME, SCREEN_TEXTURE, SCREEN_UV, SCREEN_PIXEL_SIZE, TEXTURE_PIXEL_SIZE and the output
// FRAG_COLOR; every other `uniform` is a parameter. A parameter may declare a default the way the
// game's programs write it, `uniform float amount = 1.0;` (removed before compiling, as GLSL ES
// does not allow it).
class ShaderProgram {
public:
    // `path` names the program without ".glsl" (src/ui/soft_board_blur); cached for the run. A
    // missing file gives a program whose load_error() says so; items using it draw plainly.
    static std::shared_ptr<ShaderProgram> load(const std::string& path);
    static std::shared_ptr<ShaderProgram> from_source(std::string name, std::string source);

    std::uint64_t id() const { return id_; }
    const std::string& name() const { return name_; }
    // The program's own code, defaults stripped, ready to follow the preamble.
    const std::string& code() const { return code_; }
    const std::vector<ShaderParameter>& parameters() const { return parameters_; }
    const ShaderParameter* parameter(const std::string& name) const;
    bool uses_screen_texture() const { return uses_screen_texture_; }
    bool uses_time() const { return uses_time_; }
    // Reads where on the target it draws (SCREEN_UV, SCREEN_PIXEL_SIZE, gl_FragCoord): it cannot
    // be drawn into a picture that is shown elsewhere.
    bool uses_screen_position() const { return uses_screen_position_; }

    // Why the program cannot be used (file missing, or the GPU rejected it); empty when fine.
    const std::string& error() const { return error_; }
    bool failed() const { return !error_.empty(); }
    // Set by the backend when compiling or linking fails.
    void set_error(std::string error) { error_ = std::move(error); }

    static const char* preamble();

private:
    ShaderProgram();
    void parse(const std::string& source);

    std::uint64_t id_;
    std::string name_;
    std::string code_;
    std::vector<ShaderParameter> parameters_;
    bool uses_screen_texture_ = false;
    bool uses_time_ = false;
    bool uses_screen_position_ = false;
    std::string error_;
};

using ShaderProgramRef = std::shared_ptr<ShaderProgram>;

int component_count(ShaderParamType type);

}  // namespace mv
