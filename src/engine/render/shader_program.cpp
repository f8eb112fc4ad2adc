/*
 * Turns GLSL fragment source into a program object. parse() lists the uniforms of known types as
 * parameters, rebuilds the code without their defaults, and notes which built-in names it
 * mentions. Programs loaded from files are shared through a cache. Nothing is compiled here: a
 * missing file yields a program that carries an error text.
 */
#include "engine/render/shader_program.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <unordered_map>

#include "engine/io/resource_path.h"

namespace mv {
namespace {

// Starts at 1 and is atomic, so programs made on different threads still get different ids.
std::atomic<std::uint64_t> g_next_program_id{1};

// Leaves *type alone when the name is unknown; parse() then keeps that declaration as written.
bool type_from_name(const std::string& name, ShaderParamType* type) {
    static const std::pair<const char*, ShaderParamType> table[] = {
        {"float", ShaderParamType::Float}, {"int", ShaderParamType::Int},
        {"bool", ShaderParamType::Bool},   {"vec2", ShaderParamType::Vec2},
        {"vec3", ShaderParamType::Vec3},   {"vec4", ShaderParamType::Vec4},
        {"sampler2D", ShaderParamType::Sampler2D},
    };
    for (const auto& [n, t] : table) {
        if (name == n) {
            *type = t;
            return true;
        }
    }
    return false;
}

// "1.0", "vec2(0.5, 1)", "vec4(1.0)", "true": the numbers, with one value spread to every
// component as GLSL constructors do.
std::vector<float> parse_default(const std::string& text, int components) {
    std::vector<float> values;
    if (text.find("true") != std::string::npos) return std::vector<float>(components, 1.0f);
    if (text.find("false") != std::string::npos) return std::vector<float>(components, 0.0f);
    static const std::regex number(R"([-+]?(\d+\.?\d*|\.\d+)([eE][-+]?\d+)?)");
    std::string body = text;
    // Without this cut the 2 in "vec2(0.5, 1)" would be read as the first component.
    if (const auto paren = body.find('('); paren != std::string::npos) body = body.substr(paren + 1);
    for (std::sregex_iterator it(body.begin(), body.end(), number), end; it != end; ++it)
        values.push_back(std::strtof(it->str().c_str(), nullptr));
    // Has to come before the resize: "vec4(1.0)" becomes four ones here, while "vec3(1, 2)" is
    // filled up to 1, 2, 0 below.
    if (values.size() == 1 && components > 1) values.assign(components, values[0]);
    values.resize(components, 0.0f);
    return values;
}

}  // namespace

int component_count(ShaderParamType type) {
    switch (type) {
        case ShaderParamType::Vec2: return 2;
        case ShaderParamType::Vec3: return 3;
        case ShaderParamType::Vec4: return 4;
        default: return 1;
    }
}

ShaderProgram::ShaderProgram() : id_(g_next_program_id++) {}

// GLSL wants #version before everything else, so this goes in front of the code. The closing #line
// makes compiler messages count from the program's own first line.
const char* ShaderProgram::preamble() {
    return "#version 300 es\n"
           "precision highp float;\n"
           "precision highp int;\n"
           "uniform sampler2D TEXTURE;\n"
           "uniform sampler2D SCREEN_TEXTURE;\n"
           "uniform float TIME;\n"
           "uniform vec2 TEXTURE_PIXEL_SIZE;\n"
           "uniform vec2 SCREEN_PIXEL_SIZE;\n"
           "in vec2 UV;\n"
           "in vec4 COLOR;\n"
           "in vec2 SCREEN_UV;\n"
           "out vec4 FRAG_COLOR;\n"
           "#line 1\n";
}

std::shared_ptr<ShaderProgram> ShaderProgram::load(const std::string& path) {
    static std::unordered_map<std::string, std::shared_ptr<ShaderProgram>> cache;
    std::string file = path;
    // The length is tested first, since size() - 5 would wrap around for a shorter name. "a" and
    // "a.glsl" end up as one cache entry.
    if (file.size() < 5 || file.compare(file.size() - 5, 5, ".glsl") != 0) file += ".glsl";
    if (auto it = cache.find(file); it != cache.end()) return it->second;
    std::ifstream in(resource_path(file), std::ios::binary);
    std::shared_ptr<ShaderProgram> program;
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        program = from_source(path, ss.str());
    } else {
        program.reset(new ShaderProgram());
        program->name_ = path;
        program->error_ = "shader program " + file + " not found";
    }
    // Failures are cached too, so a missing file is looked for once per run.
    cache.emplace(file, program);
    return program;
}

std::shared_ptr<ShaderProgram> ShaderProgram::from_source(std::string name, std::string source) {
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<ShaderProgram> program(new ShaderProgram());
    program->name_ = std::move(name);
    program->parse(source);
    return program;
}

// The pointer leads into the program's own list, so it is valid only while the program lives.
const ShaderParameter* ShaderProgram::parameter(const std::string& name) const {
    for (const ShaderParameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

void ShaderProgram::parse(const std::string& source) {
    // uniform [precision] type name[N] [= default];
    static const std::regex uniform(
        R"(uniform\s+(?:(?:lowp|mediump|highp)\s+)?(\w+)\s+(\w+)\s*(?:\[\s*(\d+)\s*\])?\s*(=\s*[^;]*)?;)");
    std::string code;
    std::size_t last = 0;
    for (std::sregex_iterator it(source.begin(), source.end(), uniform), end; it != end; ++it) {
        const std::smatch& m = *it;
        // Copies the text between the previous match and this one, so everything but the rewritten
        // uniforms stays as it was.
        code.append(source, last, m.position(0) - last);
        last = m.position(0) + m.length(0);
        ShaderParameter p;
        p.name = m[2].str();
        if (!type_from_name(m[1].str(), &p.type)) {
            code.append(m.str(0));  // a type we do not set from outside: left to the compiler
            continue;
        }
        p.array_size = m[3].matched ? std::atoi(m[3].str().c_str()) : 0;
        if (m[4].matched && p.type != ShaderParamType::Sampler2D)
            p.default_value = parse_default(m[4].str().substr(1), component_count(p.type));
        // "uniform float amount = 1.0;" comes out as "uniform float amount;" with 1.0 kept in the
        // parameter. A precision qualifier is dropped too, leaving floats and ints at the
        // preamble's highp.
        code += "uniform " + m[1].str() + " " + p.name;
        if (p.array_size > 0) code += "[" + std::to_string(p.array_size) + "]";
        code += ";";
        parameters_.push_back(std::move(p));
    }
    code.append(source, last, std::string::npos);
    code_ = std::move(code);
    // A plain text search: a name inside a comment or a longer word counts as well. For TIME that
    // only costs extra drawing.
    uses_screen_texture_ = code_.find("SCREEN_TEXTURE") != std::string::npos;
    uses_time_ = code_.find("TIME") != std::string::npos;
    uses_screen_position_ = code_.find("SCREEN_UV") != std::string::npos ||
                            code_.find("SCREEN_PIXEL_SIZE") != std::string::npos ||
                            code_.find("gl_FragCoord") != std::string::npos;
}

}  // namespace mv
