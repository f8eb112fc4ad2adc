/*
 * Draws recorded frames with OpenGL ES 3. Each render() drops GL copies whose textures are gone,
 * measures how large pictures from files appear, then plays the passes in order into off-screen
 * targets or straight into the window; present() copies the off-screen screen to the window. GL
 * textures, targets and programs are made on first use and cached by the id of the engine object
 * they serve. Creating, drawing with and destroying the backend need its GL context current.
 */
#include "engine/render/gles_backend.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace mv {
namespace {

// On a 200 by 100 canvas, position (50, 25) gives ndc (-0.5, -0.5), and the window flips y to 0.5.
// SCREEN_UV is (0.25, 0.25) either way, because it addresses the screen copy, which holds its top
// row first.
constexpr const char* kVertexShader = R"(#version 300 es
precision highp float;
in vec2 a_position;
in vec2 a_uv;
in vec4 a_color;
uniform vec2 u_canvas_size;
uniform bool u_to_window;
out vec2 UV;
out vec4 COLOR;
out vec2 SCREEN_UV;
void main() {
    // Canvas y grows downward and lands on the first row of the target: off-screen buffers hold
    // the picture top row first, like images do.
    // The window's framebuffer has its first row at the bottom instead.
    vec2 ndc = a_position / u_canvas_size * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, u_to_window ? -ndc.y : ndc.y, 0.0, 1.0);
    UV = a_uv;
    COLOR = a_color;
    SCREEN_UV = ndc * 0.5 + 0.5;
}
)";

// The names used here are declared by the preamble that link() puts in front of every fragment
// shader.
constexpr const char* kDefaultFragment =
    "void main() { FRAG_COLOR = texture(TEXTURE, UV) * COLOR; }\n";

// The length GL reports includes the closing zero, which is trimmed along with trailing newlines.
// At least one byte is allocated, so an empty log is handled too.
std::string shader_log(GLuint object, bool program) {
    GLint len = 0;
    if (program)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    std::string log(static_cast<std::size_t>(std::max(len, 1)), '\0');
    if (program)
        glGetProgramInfoLog(object, len, nullptr, log.data());
    else
        glGetShaderInfoLog(object, len, nullptr, log.data());
    while (!log.empty() && (log.back() == '\0' || log.back() == '\n'))
        log.pop_back();
    return log;
}

// Returns a shader the caller must delete, or 0 with the log in *error, which must not be null.
GLuint compile(GLenum type, const std::string& source, std::string* error) {
    GLuint s = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        *error = "compile error: " + shader_log(s, false);
        glDeleteShader(s);
        return 0;
    }
    return s;
}

// Builds a program from the shared vertex shader and the given fragment code. The caller owns the
// result; on 0 everything made on the way has been deleted and *error says which step failed.
GLuint link(const std::string& fragment_code, std::string* error) {
    GLuint vs = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vs)
        return 0;
    GLuint fs =
        compile(GL_FRAGMENT_SHADER, std::string(ShaderProgram::preamble()) + fragment_code, error);
    if (!fs) {
        glDeleteShader(vs);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    // Attribute locations take effect at link time, so they are bound before it. Fixing them at 0,
    // 1 and 2 lets the one vertex array set up in init() serve every program.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_uv");
    glBindAttribLocation(p, 2, "a_color");
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        *error = "link error: " + shader_log(p, true);
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

}  // namespace

namespace {
// The backend whose context is current, as far as we can tell without asking the window system:
// the last one made or the last one to draw. Only it may free GL objects between frames.
const GlesBackend* g_current_backend = nullptr;
}  // namespace

// The GL copy of one Texture. The weak owner lets collect_garbage() see that the texture is gone
// without keeping it alive. Width and height are those of the copy, which may be smaller than the
// picture. Destroying it calls GL, so the right context must be current.
struct GlesBackend::GpuTexture {
    GLuint id = 0;
    std::uint64_t revision = 0;
    int width = 0, height = 0;
    int bytes_per_pixel = 4;
    int level = 0;  // times the picture was halved
    std::weak_ptr<Texture> owner;
    ~GpuTexture() {
        if (id)
            glDeleteTextures(1, &id);
    }
};

// A framebuffer and the colour texture behind it. The window's entry keeps fbo 0 and texture 0, so
// its destructor deletes nothing.
struct GlesBackend::Target {
    GLuint texture = 0;
    GLuint fbo = 0;
    int width = 0, height = 0;
    std::weak_ptr<Texture> owner;
    // True once the contents mean something; a resize clears it, and the read functions return an
    // empty image while it is false.
    bool drawn = false;
    ~Target() {
        if (fbo)
            glDeleteFramebuffers(1, &fbo);
        if (texture)
            glDeleteTextures(1, &texture);
    }
    // Does nothing when the size is unchanged, so calling it every frame is cheap. Otherwise the
    // storage is replaced under the same GL names and the old picture is lost. It leaves its own
    // framebuffer bound, so callers bind what they need afterwards.
    void resize(int w, int h) {
        w = std::max(1, w);
        h = std::max(1, h);
        if (w == width && h == height && fbo)
            return;
        if (!texture)
            glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        if (!fbo)
            glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        width = w;
        height = h;
        drawn = false;
    }
};

// A linked program with its uniform locations. A location of -1 means the uniform is absent, and
// GL ignores values set to it.
struct GlesBackend::Program {
    GLuint id = 0;  // 0: unusable, draw plainly
    GLint canvas_size = -1, to_window = -1, texture = -1, screen_texture = -1, time = -1,
          texture_pixel_size = -1, screen_pixel_size = -1;
    struct Param {
        const ShaderParameter* decl;
        GLint location;
        int unit;  // samplers only
    };
    std::vector<Param> params;
    // Held strongly, since each Param::decl points at a declaration of this program; it also means
    // a cached program keeps its source alive.
    ShaderProgramRef source;
    ~Program() {
        if (id)
            glDeleteProgram(id);
    }
};

// Returns null when init() fails; the half-built backend is then destroyed, so the destructor has
// to cope with objects that were not made yet.
std::unique_ptr<GlesBackend> GlesBackend::create(std::string* error) {
    std::unique_ptr<GlesBackend> b(new GlesBackend());
    if (!b->init(error))
        return nullptr;
    return b;
}

bool GlesBackend::init(std::string* error) {
    g_current_backend = this;
    // A released picture's GPU copy goes when it is released, not a frame later: the screen that
    // released it is often about to decode the next one.
    release_listener_ = add_texture_release_listener([this] {
        // With several backends, another one's context may be current, and deleting names there
        // would hit the wrong objects. The copies then wait for this backend's next render().
        if (g_current_backend == this)
            collect_garbage();
    });
    // Sets no limit of its own: the setter lowers the value to what the driver reports.
    set_max_texture_size(INT_MAX);
#ifdef __EMSCRIPTEN__
    swizzle_supported_ = false;  // WebGL2 has no texture swizzle
#endif
    std::string why;
    default_program_ = link(kDefaultFragment, &why);
    if (!default_program_) {
        if (error)
            *error = "the default program does not build: " + why;
        return false;
    }
    default_canvas_size_loc_ = glGetUniformLocation(default_program_, "u_canvas_size");
    default_to_window_loc_ = glGetUniformLocation(default_program_, "u_to_window");
    default_texture_loc_ = glGetUniformLocation(default_program_, "TEXTURE");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    // The vertex array remembers the index buffer and, through the pointer calls below, the vertex
    // buffer and layout. render() therefore only binds the vertex array, and growing a buffer
    // under the same name needs no new setup.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<void*>(offsetof(Vertex, color)));
    glGenSamplers(4, samplers_);
    // Bit 0 of the index selects nearest and bit 1 repeat, so 3 is both; draw() computes the index
    // the same way. Samplers override the texture's own settings, whose default minifying filter
    // would need mipmaps that are not made here.
    for (int i = 0; i < 4; ++i) {
        const GLint filter = (i % 2) ? GL_NEAREST : GL_LINEAR;
        const GLint wrap = i >= 2 ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MIN_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_MAG_FILTER, filter);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_S, wrap);
        glSamplerParameteri(samplers_[i], GL_TEXTURE_WRAP_T, wrap);
    }
    // No GL objects yet: the off-screen ones are made by their first resize().
    screen_ = std::make_unique<Target>();
    window_ = std::make_unique<Target>();  // framebuffer 0: the window's own
    screen_copy_ = std::make_unique<Target>();
    return glGetError() == GL_NO_ERROR;
}

GlesBackend::~GlesBackend() {
    // The listener captured this, so it must be gone before the members it touches.
    if (release_listener_)
        remove_texture_release_listener(release_listener_);
    if (g_current_backend == this)
        g_current_backend = nullptr;
    // Emptying the caches here runs the GL deletes of their entries at a known point, before the
    // remaining objects go.
    textures_.clear();
    targets_.clear();
    programs_.clear();
    screen_.reset();
    screen_copy_.reset();
    if (default_program_)
        glDeleteProgram(default_program_);
    if (samplers_[0])
        glDeleteSamplers(4, samplers_);
    if (vbo_)
        glDeleteBuffers(1, &vbo_);
    if (ibo_)
        glDeleteBuffers(1, &ibo_);
    if (vao_)
        glDeleteVertexArrays(1, &vao_);
}

// Returns the GL name to bind for a texture, uploading first when the copy is missing, outdated or
// too small. An upload binds the texture on the active unit, so callers select their unit before
// calling. A null texture becomes the white one, which leaves vertex colours unchanged.
unsigned GlesBackend::texture_for(const TextureRef& texture) {
    if (!texture)
        return texture_for(white_texture());
    if (texture->kind() == Texture::Kind::RenderTarget) {
        // A render target has no pixels to upload; its name comes from the pass that drew it.
        // Until such a pass has run, white stands in.
        auto it = targets_.find(texture->id());
        return it != targets_.end() ? it->second->texture : texture_for(white_texture());
    }
    auto& slot = textures_[texture->id()];
    if (!slot) {
        slot = std::make_unique<GpuTexture>();
        slot->owner = texture;
    }
    // Drawn bigger than the copy held: a bigger one from the file. Not drawn by its shape this
    // frame (a shader's input): the copy held stays, or the whole picture goes up.
    const std::optional<int> drawn = texture->from_file() ? drawn_level(*texture) : 0;
    // True when the picture's pixels have changed since the upload, not when the copy is up to
    // date.
    const bool fresh = slot->revision != texture->revision();
    // A lower level is a larger copy. A copy at level 1 serves a wish for level 2, while a wish
    // for level 0 uploads again. Shrinking a picture on screen therefore does not cause new
    // uploads.
    if (!fresh && slot->level <= drawn.value_or(slot->level))
        return slot->id;
    const int level = drawn.value_or(0);
    std::shared_ptr<const Image> pixels = texture->pixels_for_upload();
    // Without pixels the old copy stays in use; for a texture that was not uploaded yet the result
    // is 0.
    if (!pixels || pixels->empty())
        return slot->id;
    const Image* img = pixels.get();
    const auto [top, bottom] = texture->take_changed_rows();
    // Glyphs added to an atlas page: only the rows they touched.
    if (slot->id && slot->width == img->width() && slot->height == img->height() &&
        img->format() == ImageFormat::Rgba8 && bottom > top && (bottom - top) < img->height()) {
        // Equal sizes mean the copy's rows match the picture's rows. For changed rows 10 to 14 of
        // a picture 256 wide, 4 rows are sent, starting at byte 10 * 256 * 4 = 10240.
        glBindTexture(GL_TEXTURE_2D, slot->id);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, top, img->width(), bottom - top, GL_RGBA,
                        GL_UNSIGNED_BYTE,
                        img->data() + static_cast<std::size_t>(top) * img->width() * 4);
        slot->revision = texture->revision();
        return slot->id;
    }
    // Larger than the driver takes (WebGL2 promises only 2048): a smaller copy, sampled by the
    // same 0..1 coordinates, so regions in picture pixels still land where they should. One
    // channel where it can't be sampled as (1, 1, 1, L) goes up as RGBA. Each is made at most
    // once, and the picture itself goes before its copy is uploaded. Three channels go up as they
    // are: sampled with alpha 1.
    Image prepared;
    // Each halving is finished before it is assigned, so img may point at prepared while prepared
    // is being replaced. The same holds for the steps below.
    for (int i = 0; i < level; ++i) {
        prepared = img->halved();
        img = &prepared;
    }
    if (img->width() > max_texture_size_ || img->height() > max_texture_size_) {
        // The longer side sets the scale, keeping the proportions: with a limit of 2048, 4096 by
        // 1024 becomes 2048 by 512. The lower bound of 1 keeps very thin pictures from vanishing.
        const float scale = static_cast<float>(max_texture_size_) /
                            static_cast<float>(std::max(img->width(), img->height()));
        prepared = img->resized(std::max(1, static_cast<int>(img->width() * scale)),
                                std::max(1, static_cast<int>(img->height() * scale)),
                                ResizeFilter::Bilinear);
        img = &prepared;
    }
    const bool one_channel = img->format() == ImageFormat::L8 && swizzle_supported_;
    if (img->format() == ImageFormat::L8 && !one_channel) {
        prepared = img->converted(ImageFormat::Rgba8);
        img = &prepared;
    }
    // Once a prepared copy exists the original is no longer read, so it is let go before GL
    // allocates. If img is still the original, it has to live until the upload below is done.
    if (img != pixels.get()) {
        texture->uploaded();
        pixels.reset();
    }
    if (!slot->id)
        glGenTextures(1, &slot->id);
    glBindTexture(GL_TEXTURE_2D, slot->id);
    // Rows are packed without padding. With GL's default alignment of 4, a row of 5 RGB pixels
    // would be read as 16 bytes instead of 15 and the picture would slant.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (one_channel) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img->width(), img->height(), 0, GL_RED,
                     GL_UNSIGNED_BYTE, img->data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
    } else if (img->format() == ImageFormat::Rgb8) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB8, img->width(), img->height(), 0, GL_RGB,
                     GL_UNSIGNED_BYTE, img->data());
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img->width(), img->height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, img->data());
    }
    slot->revision = texture->revision();
    // Counts the halvings only. A further reduction to the size limit is not recorded, so an
    // oversized picture is not uploaded again each frame in the hope of a larger copy.
    slot->level = level;
    slot->width = img->width();
    slot->height = img->height();
    // Drivers keep three channels as four (RGBX), so that is what the GPU copy costs.
    slot->bytes_per_pixel = img->format() == ImageFormat::L8 ? 1 : 4;
    texture->uploaded();
    return slot->id;
}

// Finds, for each picture from a file, the largest size in target pixels at which the whole
// picture would appear this frame. texture_for() reads the result through drawn_level(), so this
// has to run before the first draw.
void GlesBackend::measure_drawn_sizes(const RenderFrame& frame) {
    drawn_sizes_.clear();
    for (const RenderPass& pass : frame.passes) {
        if (pass.canvas_size.x <= 0 || pass.canvas_size.y <= 0)
            continue;
        // Target pixels per canvas unit: a canvas 100 wide shown on 200 pixels gives 2.
        const Vec2 scale{pass.pixel_size.x / pass.canvas_size.x,
                         pass.pixel_size.y / pass.canvas_size.y};
        for (const RenderOp& op : pass.ops) {
            const Texture* texture = op.state.texture.get();
            if (op.kind != RenderOp::Kind::Draw || !texture || !texture->from_file())
                continue;
            Vec2 most{0, 0};
            const std::size_t end =
                std::min<std::size_t>(pass.indices.size(), op.first_index + op.index_count);
            // Stops before an incomplete last triangle, and the check below skips triangles whose
            // indices lie beyond the vertices.
            for (std::size_t i = op.first_index; i + 3 <= end; i += 3) {
                const std::uint32_t a = pass.indices[i], b = pass.indices[i + 1],
                                    c = pass.indices[i + 2];
                if (std::max({a, b, c}) >= pass.vertices.size())
                    continue;
                const Vertex &v0 = pass.vertices[a], &v1 = pass.vertices[b], &v2 = pass.vertices[c];
                // The triangle's map from texture to canvas: how far one whole texture width
                // (and height) reaches on the target.
                const Vec2 dp1 = v1.position - v0.position, dp2 = v2.position - v0.position;
                const Vec2 dt1 = v1.uv - v0.uv, dt2 = v2.uv - v0.uv;
                // Inverts the triangle's uv edges. Positions (0,0), (100,0), (100,50) with uvs
                // (0,0), (0.5,0), (0.5,0.5) give det 0.25, per_u (200, 0) and per_v (0, 100): half
                // the picture covers 100 by 50, so all of it would cover 200 by 100.
                const float det = dt1.x * dt2.y - dt2.x * dt1.y;
                if (std::abs(det) < 1e-9f)
                    continue;  // untextured shapes sampling one white texel
                const Vec2 per_u = (dp1 * dt2.y - dp2 * dt1.y) / det;
                const Vec2 per_v = (dp2 * dt1.x - dp1 * dt2.x) / det;
                // Taking the length of the vector makes rotated pictures measure the same as
                // upright ones.
                most.x = std::max(most.x, std::hypot(per_u.x * scale.x, per_u.y * scale.y));
                most.y = std::max(most.y, std::hypot(per_v.x * scale.x, per_v.y * scale.y));
            }
            // A picture drawn several times keeps the largest width and the largest height, so one
            // copy is enough for all its uses.
            auto it = std::find_if(drawn_sizes_.begin(), drawn_sizes_.end(),
                                   [&](const auto& d) { return d.first == texture; });
            if (it == drawn_sizes_.end())
                drawn_sizes_.emplace_back(texture, most);
            else
                it->second = {std::max(it->second.x, most.x), std::max(it->second.y, most.y)};
        }
    }
}

// How often the picture can be halved while still covering its drawn size, or nothing if it was
// not measured this frame. A 1000 by 800 picture drawn at 240 by 200 passes 500 by 400 and 250 by
// 200, then stops because 125 is below 240: level 2.
std::optional<int> GlesBackend::drawn_level(const Texture& texture) const {
    auto it = std::find_if(drawn_sizes_.begin(), drawn_sizes_.end(),
                           [&](const auto& d) { return d.first == &texture; });
    if (it == drawn_sizes_.end())
        return std::nullopt;
    const Vec2 drawn = it->second;
    int level = 0, w = texture.width(), h = texture.height();
    // Odd sizes round up, so 5 becomes 3 and no side reaches 0. The test for 1 by 1 ends the loop
    // for pictures drawn smaller than a pixel.
    while ((w > 1 || h > 1) && (w + 1) / 2 >= drawn.x && (h + 1) / 2 >= drawn.y) {
        w = (w + 1) / 2;
        h = (h + 1) / 2;
        ++level;
    }
    return level;
}

// Affects later uploads only; copies already on the GPU stay as they are. If the driver reports no
// limit, the requested size is used alone.
void GlesBackend::set_max_texture_size(int size) {
    GLint limit = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &limit);
    max_texture_size_ = std::max(1, limit > 0 ? std::min(size, static_cast<int>(limit)) : size);
}

// Gives the off-screen target of a pass at the requested size, where a null texture means the main
// screen. Entries share their id with the texture, which is how texture_for() finds the result of
// an earlier pass.
GlesBackend::Target& GlesBackend::target_for(const TextureRef& texture, Vec2 pixel_size) {
    if (!texture) {
        screen_->resize(static_cast<int>(pixel_size.x), static_cast<int>(pixel_size.y));
        return *screen_;
    }
    auto& slot = targets_[texture->id()];
    if (!slot) {
        slot = std::make_unique<Target>();
        slot->owner = texture;
    }
    slot->resize(static_cast<int>(pixel_size.x), static_cast<int>(pixel_size.y));
    return *slot;
}

bool GlesBackend::prepare_program(const ShaderProgramRef& program) {
    if (!program)
        return false;
    // A throwaway material is enough to fill the cache, so the program is built now instead of
    // during its first draw.
    ShaderMaterial probe(program);
    return program_for(&probe) != nullptr;
}

// Returns the cached program, building it on first use, or null when the default program should
// draw instead. A failed build keeps its slot with id 0, so it is reported once and not tried
// again at every draw.
GlesBackend::Program* GlesBackend::program_for(const ShaderMaterial* material) {
    if (!material || !material->program())
        return nullptr;
    const ShaderProgramRef& source = material->program();
    auto& slot = programs_[source->id()];
    if (!slot) {
        slot = std::make_unique<Program>();
        slot->source = source;
        std::string error;
        // A program already marked as failed is not compiled; its stored error is reported for
        // this backend too.
        if (source->failed()) {
            error = source->error();
        } else {
            slot->id = link(source->code(), &error);
        }
        if (!slot->id) {
            if (!source->failed())
                source->set_error(error);
            const std::string message = "shader program " + source->name() + ": " + error;
            std::fprintf(stderr, "%s\n", message.c_str());
            program_errors_.push_back(message);
        } else {
            const GLuint p = slot->id;
            slot->canvas_size = glGetUniformLocation(p, "u_canvas_size");
            slot->to_window = glGetUniformLocation(p, "u_to_window");
            slot->texture = glGetUniformLocation(p, "TEXTURE");
            slot->screen_texture = glGetUniformLocation(p, "SCREEN_TEXTURE");
            slot->time = glGetUniformLocation(p, "TIME");
            slot->texture_pixel_size = glGetUniformLocation(p, "TEXTURE_PIXEL_SIZE");
            slot->screen_pixel_size = glGetUniformLocation(p, "SCREEN_PIXEL_SIZE");
            // Units 0 and 1 belong to TEXTURE and SCREEN_TEXTURE, so the first sampler parameter
            // gets 2 and the next 3.
            int unit = 2;
            for (const ShaderParameter& param : source->parameters()) {
                const GLint loc = glGetUniformLocation(p, param.name.c_str());
                const bool sampler = param.type == ShaderParamType::Sampler2D;
                slot->params.push_back({&param, loc, sampler ? unit++ : -1});
            }
        }
    }
    return slot->id ? slot.get() : nullptr;
}

// Copies what the pass has drawn so far, because a shader cannot reliably sample the texture it is
// drawing into. The resize comes first since it may change the bound framebuffer.
void GlesBackend::copy_screen(const Target& target) {
    screen_copy_->resize(target.width, target.height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, target.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, screen_copy_->fbo);
    // A blit obeys the scissor rectangle, and one left from the last draw would cut the copy.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, target.width, target.height, 0, 0, target.width, target.height,
                      GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Later draws of the pass must land in the target again.
    glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
    screen_copy_->drawn = true;
}

// Issues one draw call. render() must already have bound the target and filled the buffers with
// the data of this pass; everything else a draw depends on is set here, so nothing leaks from one
// op to the next.
void GlesBackend::draw(const RenderPass& pass, const RenderOp& op, const Target& target,
                       float time) {
    const DrawState& s = op.state;
    Program* program = program_for(s.material.get());
    const GLuint id = program ? program->id : default_program_;
    glUseProgram(id);
    glUniform2f(program ? program->canvas_size : default_canvas_size_loc_, pass.canvas_size.x,
                pass.canvas_size.y);
    glUniform1i(program ? program->to_window : default_to_window_loc_, target.fbo == 0 ? 1 : 0);

    const int sampler = (s.filter == TextureFilter::Nearest ? 1 : 0) + (s.repeat ? 2 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_for(s.texture));
    glBindSampler(0, samplers_[sampler]);
    glUniform1i(program ? program->texture : default_texture_loc_, 0);
    if (program) {
        glActiveTexture(GL_TEXTURE1);
        // Before the first screen copy of a pass there is nothing to show, so the shader samples
        // white.
        glBindTexture(GL_TEXTURE_2D,
                      screen_copy_->drawn ? screen_copy_->texture : texture_for(white_texture()));
        glBindSampler(1, samplers_[0]);
        glUniform1i(program->screen_texture, 1);
        glUniform1f(program->time, time);
        // Taken from the picture's own size, not from a halved GPU copy: a picture 200 wide gives
        // 0.005 whatever its level.
        const Vec2 ts = s.texture ? s.texture->size() : Vec2{1, 1};
        glUniform2f(program->texture_pixel_size, ts.x > 0 ? 1.0f / ts.x : 1.0f,
                    ts.y > 0 ? 1.0f / ts.y : 1.0f);
        glUniform2f(program->screen_pixel_size, 1.0f / target.width, 1.0f / target.height);
        std::vector<float>& values = uniform_floats_;
        for (const Program::Param& p : program->params) {
            if (p.location < 0)
                continue;  // declared but optimised away
            const ShaderValue* v = s.material->parameter(p.decl->name);
            if (p.decl->type == ShaderParamType::Sampler2D) {
                // A parameter that is unset or holds another type becomes null, which
                // texture_for() turns into white.
                TextureRef tex = v && std::holds_alternative<TextureRef>(*v)
                                     ? std::get<TextureRef>(*v)
                                     : nullptr;
                glActiveTexture(GL_TEXTURE0 + p.unit);
                glBindTexture(GL_TEXTURE_2D, texture_for(tex));
                glBindSampler(p.unit, samplers_[0]);
                glUniform1i(p.location, p.unit);
                continue;
            }
            values.clear();
            // Unset or unsuitable values fall back to the declared default, padded with zeros. The
            // upload reads components times count floats, so a Vec3 array of 4 must have 12 of
            // them.
            if (!v || !shader_value_components(*p.decl, *v, &values)) {
                values = p.decl->default_value;
                values.resize(static_cast<std::size_t>(component_count(p.decl->type)) *
                                  std::max(1, p.decl->array_size),
                              0.0f);
            }
            const GLsizei count = std::max(1, p.decl->array_size);
            switch (p.decl->type) {
                case ShaderParamType::Float:
                    glUniform1fv(p.location, count, values.data());
                    break;
                case ShaderParamType::Vec2:
                    glUniform2fv(p.location, count, values.data());
                    break;
                case ShaderParamType::Vec3:
                    glUniform3fv(p.location, count, values.data());
                    break;
                case ShaderParamType::Vec4:
                    glUniform4fv(p.location, count, values.data());
                    break;
                case ShaderParamType::Int:
                case ShaderParamType::Bool: {
                    std::vector<int>& ints = uniform_ints_;
                    ints.resize(values.size());
                    // Values travel as floats, so they are rounded: 2.9999 becomes 3, where a
                    // plain cast would give 2.
                    for (std::size_t i = 0; i < values.size(); ++i)
                        ints[i] = static_cast<GLint>(std::lround(values[i]));
                    glUniform1iv(p.location, count, ints.data());
                    break;
                }
                case ShaderParamType::Sampler2D:
                    break;
            }
        }
        glActiveTexture(GL_TEXTURE0);
    }

    const bool premultiplied = s.texture && s.texture->premultiplied;
    // Add leaves the target's alpha alone. The other two modes accumulate coverage, so 0.5 over
    // 0.5 gives 0.75, and differ in whether the source colour still has to be multiplied by its
    // alpha.
    if (s.blend == BlendMode::Add)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else if (premultiplied)
        glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    if (s.scissor) {
        glEnable(GL_SCISSOR_TEST);
        // Scissor rectangles count from the top, the window's rows from the bottom. In a window
        // 600 high, y 100 with height 50 becomes 450.
        const int y = target.fbo == 0 ? target.height - s.scissor->y - s.scissor->h : s.scissor->y;
        glScissor(s.scissor->x, y, s.scissor->w, s.scissor->h);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    // With an index buffer bound, the pointer argument is a byte offset: first_index 6 becomes 24.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(op.index_count), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(static_cast<std::uintptr_t>(op.first_index) *
                                           sizeof(std::uint32_t)));
    ++draw_calls_;
}

// Plays the frame's passes in the order given, so a pass can sample targets drawn by earlier ones.
// The caller must have made this backend's context current, as garbage is freed right away.
void GlesBackend::render(const RenderFrame& frame) {
    g_current_backend = this;
    draw_calls_ = 0;
    collect_garbage();
    measure_drawn_sizes(frame);
    glBindVertexArray(vao_);
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    screen_in_window_ = false;
    for (const RenderPass& pass : frame.passes) {
        const bool needs_copy =
            std::any_of(pass.ops.begin(), pass.ops.end(),
                        [](const RenderOp& op) { return op.kind == RenderOp::Kind::ScreenCopy; });
        // No copy of the screen asked for: straight into the window, with no copy to present.
        const bool to_window = draw_to_window_ && !pass.target && !needs_copy;
        if (to_window) {
            // Only the size is recorded, for the viewport and the scissor flip; the window brings
            // its own framebuffer.
            window_->width = std::max(1, static_cast<int>(pass.pixel_size.x));
            window_->height = std::max(1, static_cast<int>(pass.pixel_size.y));
            screen_in_window_ = true;
        }
        Target& target = to_window ? *window_ : target_for(pass.target, pass.pixel_size);
        glBindFramebuffer(GL_FRAMEBUFFER, target.fbo);
        glViewport(0, 0, target.width, target.height);
        // Clearing obeys the scissor, so one left by the previous pass would leave part of the
        // target uncleared.
        glDisable(GL_SCISSOR_TEST);
        glClearColor(pass.clear_color.r, pass.clear_color.g, pass.clear_color.b,
                     pass.clear_color.a);
        glClear(GL_COLOR_BUFFER_BIT);
        target.drawn = true;
        // A copy belongs to the pass that asked for it; later passes must not see it.
        screen_copy_->drawn = false;
        // A pass without geometry still counts as drawn, having cleared its target.
        if (pass.indices.empty())
            continue;
        const std::size_t vbytes = pass.vertices.size() * sizeof(Vertex);
        const std::size_t ibytes = pass.indices.size() * sizeof(std::uint32_t);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        // Grows to twice the need, so 30000 bytes allocate 60000 and slightly larger passes fit
        // without a new allocation. The buffer does not shrink again.
        if (vbytes > vbo_capacity_) {
            vbo_capacity_ = vbytes * 2;
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbo_capacity_), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), pass.vertices.data());
        if (ibytes > ibo_capacity_) {
            ibo_capacity_ = ibytes * 2;
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibo_capacity_), nullptr,
                         GL_STREAM_DRAW);
        }
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes),
                        pass.indices.data());
        // Order matters: a screen copy holds just the ops before it, and later ops draw over them.
        for (const RenderOp& op : pass.ops) {
            if (op.kind == RenderOp::Kind::ScreenCopy)
                copy_screen(target);
            else if (op.index_count > 0)
                draw(pass, op, target, frame.time);
        }
    }
    glDisable(GL_SCISSOR_TEST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Stretches the off-screen screen over the whole window when their sizes differ. Does nothing
// while no pass has created that screen.
void GlesBackend::present(Vec2 window_pixels) {
    if (!screen_->fbo)
        return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen_->fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glDisable(GL_SCISSOR_TEST);
    // The window's first row is its bottom one: flip while copying.
    glBlitFramebuffer(0, 0, screen_->width, screen_->height, 0, static_cast<GLint>(window_pixels.y),
                      static_cast<GLint>(window_pixels.x), 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

namespace {
// Reads from row 0 up, which in off-screen targets is the top of the picture, so the image needs
// no flip. Leaves framebuffer 0 bound.
Image read_fbo(GLuint fbo, int w, int h) {
    Image img(w, h, ImageFormat::Rgba8);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, img.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return img;
}
}  // namespace

// Reads the off-screen screen; a frame drawn straight into the window does not get there.
Image GlesBackend::read_screen() const {
    if (!screen_->fbo || !screen_->drawn)
        return {};
    return read_fbo(screen_->fbo, screen_->width, screen_->height);
}

// Gives an empty image for a null texture or one that no pass has drawn into.
Image GlesBackend::read_texture(const TextureRef& target) const {
    if (!target)
        return {};
    auto it = targets_.find(target->id());
    if (it == targets_.end() || !it->second->drawn)
        return {};
    return read_fbo(it->second->fbo, it->second->width, it->second->height);
}

// Counts uploaded pictures at the size of their GPU copies, without render targets. A 100 by 50
// RGB picture counts as 20000 bytes; a slot with nothing uploaded adds 0.
std::size_t GlesBackend::texture_bytes() const {
    std::size_t total = 0;
    for (const auto& [id, slot] : textures_)
        total += static_cast<std::size_t>(slot->width) * static_cast<std::size_t>(slot->height) *
                 static_cast<std::size_t>(slot->bytes_per_pixel);
    return total;
}

std::size_t GlesBackend::current_texture_bytes() {
    return g_current_backend ? g_current_backend->texture_bytes() : 0;
}

// Erasing an entry runs its destructor and so its GL deletes, which is why the context must be
// current. Programs are not collected, as each holds its own source alive.
void GlesBackend::collect_garbage() {
    std::erase_if(textures_, [](const auto& kv) { return kv.second->owner.expired(); });
    std::erase_if(targets_, [](const auto& kv) { return kv.second->owner.expired(); });
}

}  // namespace mv
