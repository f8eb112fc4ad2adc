/*
 * Checks values against the parameter types a shader program declares and keeps those that fit.
 * set_parameter() finds the declaration and runs shader_value_components() purely as a test; that
 * function flattens the value to floats through components_of(), then matches widths and counts.
 * The variant itself is stored, not the floats, so whoever needs components calls
 * shader_value_components() again.
 */
#include "engine/render/material.h"

#include <cstdio>
#include <set>

namespace mv {
namespace {

void push(std::vector<float>* out, const Vec2& v) { out->insert(out->end(), {v.x, v.y}); }
void push(std::vector<float>* out, const Vec3& v) { out->insert(out->end(), {v.x, v.y, v.z}); }
void push(std::vector<float>* out, const Color& c) { out->insert(out->end(), {c.r, c.g, c.b, c.a}); }

// Scalars and vectors, each given as its components.
bool components_of(const ShaderValue& value, std::vector<float>* out, int* per_item) {
    // Scalars and vectors are appended while a float list replaces `out`, so callers pass it in
    // empty. A texture has no components and returns false with `per_item` untouched.
    return std::visit(
        [&](const auto& v) -> bool {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, int> || std::is_same_v<T, float>) {
                out->push_back(static_cast<float>(v));
                *per_item = 1;
            } else if constexpr (std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> ||
                                 std::is_same_v<T, Color>) {
                push(out, v);
                *per_item = std::is_same_v<T, Vec2> ? 2 : std::is_same_v<T, Vec3> ? 3 : 4;
            } else if constexpr (std::is_same_v<T, std::vector<float>>) {
                *out = v;
                *per_item = 1;
            } else if constexpr (std::is_same_v<T, TextureRef>) {
                return false;
            } else {
                // The width comes from the element type, so an empty list still passes or fails
                // the type check correctly.
                for (const auto& item : v) push(out, item);
                using E = typename T::value_type;
                *per_item = std::is_same_v<E, Vec2> ? 2 : std::is_same_v<E, Vec3> ? 3 : 4;
            }
            return true;
        },
        value);
}

}  // namespace

std::shared_ptr<ShaderMaterial> ShaderMaterial::with_program(const std::string& path) {
    return std::make_shared<ShaderMaterial>(ShaderProgram::load(path));
}

bool shader_value_components(const ShaderParameter& param, const ShaderValue& value,
                             std::vector<float>* out) {
    out->clear();
    // Samplers succeed with `out` left empty; only the kind of value matters.
    if (param.type == ShaderParamType::Sampler2D) return std::holds_alternative<TextureRef>(value);
    int per_item = 0;
    if (!components_of(value, out, &per_item)) return false;
    const int want = component_count(param.type);
    // A colour may feed a vec3 (its alpha dropped).
    if (per_item == 4 && want == 3) {
        std::vector<float> rgb;
        // Drops every fourth float: two colours, 8 floats, become 6.
        for (std::size_t i = 0; i + 4 <= out->size(); i += 4)
            rgb.insert(rgb.end(), {(*out)[i], (*out)[i + 1], (*out)[i + 2]});
        *out = std::move(rgb);
        per_item = 3;
    }
    // Widths must match exactly. A float list has width 1, so three floats fit an array of three
    // floats but not a single vec3.
    if (per_item != want) return false;
    const std::size_t count = static_cast<std::size_t>(std::max(1, param.array_size));
    // Too many elements are refused, too few are filled with zeros: three points for a vec2 array
    // of four give 6 floats, grown to 8. A parameter that is not an array counts as one element.
    if (out->size() > count * want) return false;
    out->resize(count * want, 0.0f);
    return true;
}

bool ShaderMaterial::set_parameter(const std::string& name, ShaderValue value) {
    if (!program_) return false;
    const ShaderParameter* param = program_->parameter(name);
    // Kept between calls: a value set every frame (an animation's time) then allocates nothing.
    thread_local std::vector<float> scratch;
    if (!param || !shader_value_components(*param, value, &scratch)) {
        // One message per program name and parameter. A program that has an error of its own stays
        // silent here and adds nothing to the set.
        static std::set<std::string> reported;
        const std::string key = program_->name() + ":" + name;
        if (program_->error().empty() && reported.insert(key).second)
            std::fprintf(stderr, "shader program %s: no parameter '%s' of that type\n",
                         program_->name().c_str(), name.c_str());
        // A refused value leaves the one set earlier in place.
        return false;
    }
    values_[name] = std::move(value);
    return true;
}

// The pointer leads into the map, so setting the same name again changes what it points to.
const ShaderValue* ShaderMaterial::parameter(const std::string& name) const {
    if (auto it = values_.find(name); it != values_.end()) return &it->second;
    return nullptr;
}

}  // namespace mv
