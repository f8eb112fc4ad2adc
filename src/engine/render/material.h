#pragma once

#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "engine/base/math2d.h"
#include "engine/render/shader_program.h"
#include "engine/render/texture.h"

namespace mv {

struct Vec3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    constexpr bool operator==(const Vec3&) const = default;
};

enum class BlendMode { Mix, Add };

using ShaderValue =
    std::variant<bool, int, float, Vec2, Vec3, Color, TextureRef, std::vector<float>,
                 std::vector<Vec2>, std::vector<Vec3>, std::vector<Color>>;

// A program and the values of its parameters, set per item. Values the program does not declare,
// or of a kind that cannot become the declared type, are refused (and reported once).
class ShaderMaterial {
public:
    explicit ShaderMaterial(ShaderProgramRef program = nullptr) : program_(std::move(program)) {}

    static std::shared_ptr<ShaderMaterial> with_program(const std::string& path);

    const ShaderProgramRef& program() const { return program_; }
    bool set_parameter(const std::string& name, ShaderValue value);
    // The value set, or null (the program's default then applies).
    const ShaderValue* parameter(const std::string& name) const;
    const std::map<std::string, ShaderValue>& values() const { return values_; }

    BlendMode blend_mode = BlendMode::Mix;

private:
    ShaderProgramRef program_;
    std::map<std::string, ShaderValue> values_;
};

using MaterialRef = std::shared_ptr<ShaderMaterial>;

// The components of `value` as the declared type wants them (arrays padded with zeros); false
// when the value cannot be that type.
bool shader_value_components(const ShaderParameter& param, const ShaderValue& value,
                             std::vector<float>* out);

}  // namespace mv
