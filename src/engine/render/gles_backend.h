#pragma once

#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/render_frame.h"

namespace mv {

// OpenGL ES 3.0 (WebGL2-compatible) renderer. Needs a current context for its whole life. The
// screen pass is drawn into an off-screen buffer at the drawable's resolution; present() shows it.
// With draw_to_window on, a screen pass that takes no screen copy goes straight into the
// window's framebuffer instead, and present() has nothing to copy.
class GlesBackend final : public RenderBackend {
public:
    // Null with `error` filled when the context lacks what is needed.
    static std::unique_ptr<GlesBackend> create(std::string* error);
    ~GlesBackend() override;

    void render(const RenderFrame& frame) override;
    int last_draw_calls() const override { return draw_calls_; }

    // Copies the last screen pass to the default framebuffer of `window_pixels` (unless it was
    // drawn there already).
    void present(Vec2 window_pixels);
    // For a context with a window (off by default: off-screen contexts have no window buffer,
    // and read_screen() reads only the off-screen buffer).
    void set_draw_to_window(bool on) { draw_to_window_ = on; }
    // Whether the last screen pass went straight to the window.
    bool screen_in_window() const { return screen_in_window_; }
    // Pixels of the last screen pass (top row first); empty before the first frame.
    Image read_screen() const;
    // Pixels of a render target's texture; empty when it was never drawn.
    Image read_texture(const TextureRef& target) const;

    // Programs that failed to compile or link, with the driver's message (also printed once).
    const std::vector<std::string>& program_errors() const { return program_errors_; }
    // Compiles a program now (for tests and warm-up); false when it cannot be used.
    bool prepare_program(const ShaderProgramRef& program);

    // Pictures wider or taller than this are uploaded downsampled to fit (textures keep their
    // source size). The driver's GL_MAX_TEXTURE_SIZE by default; lower it to try small limits.
    // Pictures from files are also uploaded halved as often as still covers the most pixels any
    // frame drew them at, and made again from the file, bigger, once they are drawn bigger.
    void set_max_texture_size(int size);
    int max_texture_size() const { return max_texture_size_; }

    // Bytes of picture pixels held on the GPU now (render targets and the screen not counted).
    std::size_t texture_bytes() const;
    // The same of the backend that drew last (0 when none): for measurements from outside.
    static std::size_t current_texture_bytes();

private:
    GlesBackend() = default;
    struct GpuTexture;
    struct Target;
    struct Program;

    bool init(std::string* error);
    unsigned texture_for(const TextureRef& texture);
    void measure_drawn_sizes(const RenderFrame& frame);
    std::optional<int> drawn_level(const Texture& texture) const;
    Target& target_for(const TextureRef& texture, Vec2 pixel_size);
    Program* program_for(const ShaderMaterial* material);
    void draw(const RenderPass& pass, const RenderOp& op, const Target& target, float time);
    void copy_screen(const Target& target);
    void collect_garbage();

    unsigned default_program_ = 0;
    int default_canvas_size_loc_ = -1;
    int default_to_window_loc_ = -1;
    int default_texture_loc_ = -1;
    unsigned vao_ = 0, vbo_ = 0, ibo_ = 0;
    unsigned samplers_[4] = {};  // linear, nearest; clamp then repeat
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuTexture>> textures_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Target>> targets_;
    std::unique_ptr<Target> screen_;
    std::unique_ptr<Target> window_;
    std::unique_ptr<Target> screen_copy_;
    std::unordered_map<std::uint64_t, std::unique_ptr<Program>> programs_;
    std::vector<std::string> program_errors_;
    int draw_calls_ = 0;
    int max_texture_size_ = 2048;
    bool draw_to_window_ = false;
    bool screen_in_window_ = false;
    bool swizzle_supported_ = true;
    // Reused for every material parameter so drawing allocates nothing once warmed up.
    std::vector<float> uniform_floats_;
    std::vector<int> uniform_ints_;
    std::size_t vbo_capacity_ = 0, ibo_capacity_ = 0;
    // The screen pixels the whole of each picture from a file covers at most this frame.
    std::vector<std::pair<const Texture*, Vec2>> drawn_sizes_;
    int release_listener_ = 0;
};

}  // namespace mv
