// One busy frame: 500 textured quads, 3,000 glyphs and a blurred copy of the screen under a layer.
// Targets: at most 2 ms of CPU to build it and at most 12 draw calls (Release).
#include <benchmark/benchmark.h>

#include <GLES3/gl3.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/render/canvas.h"
#include "engine/render/gles_backend.h"
#include "engine/render/offscreen_context.h"
#include "engine/render/scene_renderer.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/canvas_layer.h"
#include "engine/text/font.h"

namespace mv {
namespace {

class DrawItem : public Node2D {
public:
    explicit DrawItem(std::function<void(Canvas&)> fn) : Node2D("Item"), fn_(std::move(fn)) {}
    void _draw(Canvas& c) override { fn_(c); }

private:
    std::function<void(Canvas&)> fn_;
};

struct BusyScene {
    SceneTree tree;
    std::vector<CanvasItem*> items;
    TextureRef sheet;
    FontRef font;

    BusyScene() {
        Image img(256, 256);
        img.fill({0.8f, 0.7f, 0.5f, 1});
        sheet = Texture::from_image(img);
        font = Font::load(std::string(MV_SOURCE_DIR) + "/assets/fonts/AtkinsonHyperlegibleNext-VF.ttf", 16);
        Node* scene = tree.root()->make_child<Node>("Scene");
        for (int i = 0; i < 500; ++i) {
            const float x = static_cast<float>((i % 25) * 50), y = static_cast<float>((i / 25) * 36);
            items.push_back(scene->make_child<DrawItem>([this, x, y, i](Canvas& c) {
                c.draw_texture_rect_region(sheet, {x, y, 48, 34}, {static_cast<float>(i % 8) * 32, 0, 32, 32});
            }));
        }
        // 30 labels of 100 letters each (no spaces: every one is a glyph quad).
        std::string text;
        for (int n = 0; n < 10; ++n) text += "CoraçãoéÃs";  // 10 code points
        for (int i = 0; i < 30; ++i) {
            items.push_back(scene->make_child<DrawItem>([this, i, text](Canvas& c) {
                c.draw_string(*font, {10, 20.0f + i * 22}, text, {});
            }));
        }
        auto* layer = scene->make_child<CanvasLayer>(40, "Overlay");
        auto blur = ShaderProgram::from_source("bench/blur", R"(
uniform float blur_radius = 1.6;
void main() {
    vec4 sum = vec4(0.0);
    for (int x = -2; x <= 2; ++x)
        for (int y = -2; y <= 2; ++y)
            sum += texture(SCREEN_TEXTURE, SCREEN_UV + vec2(float(x), float(y)) * blur_radius * SCREEN_PIXEL_SIZE);
    FRAG_COLOR = vec4(sum.rgb / 25.0, 1.0);
}
)");
        auto* shade = layer->make_child<DrawItem>([](Canvas& c) { c.draw_rect({0, 0, 1280, 720}, {1, 1, 1, 1}); });
        shade->set_material(std::make_shared<ShaderMaterial>(blur));
        items.push_back(shade);
    }
};

int glyph_count(const RenderFrame& frame, const TextureRef& sheet) {
    int quads = 0;
    for (const RenderPass& p : frame.passes)
        for (const RenderOp& op : p.ops)
            if (op.kind == RenderOp::Kind::Draw && op.state.texture != sheet && !op.state.material) quads += op.index_count / 6;
    return quads;
}

// CPU only: walking the tree and batching, with every item's drawing replayed from its record.
void BM_BuildFrameReplayed(benchmark::State& state) {
    BusyScene s;
    RecordingBackend backend;
    SceneRenderer renderer(backend);
    RenderFrame frame;
    for (auto _ : state) {
        frame = renderer.build(s.tree, {1280, 720}, {1280, 720});
        benchmark::DoNotOptimize(frame.passes.data());
    }
    state.counters["draw_calls"] = frame.draw_count();
    state.counters["glyphs"] = glyph_count(frame, s.sheet);
}
BENCHMARK(BM_BuildFrameReplayed)->Unit(benchmark::kMicrosecond);

// CPU only, every item redrawn every frame (as card faces do): _draw, text layout from the
// shape cache, batching.
void BM_BuildFrameRedrawn(benchmark::State& state) {
    BusyScene s;
    RecordingBackend backend;
    SceneRenderer renderer(backend);
    RenderFrame frame;
    for (auto _ : state) {
        for (CanvasItem* item : s.items) item->queue_redraw();
        frame = renderer.build(s.tree, {1280, 720}, {1280, 720});
        benchmark::DoNotOptimize(frame.passes.data());
    }
    state.counters["draw_calls"] = frame.draw_count();
}
BENCHMARK(BM_BuildFrameRedrawn)->Unit(benchmark::kMicrosecond);

// The whole frame on Mesa's software GL (llvmpipe): build, submit, and wait for the pixels.
void BM_SoftwareGlFrame(benchmark::State& state) {
    std::string error;
    auto context = OffscreenContext::create(&error);
    if (!context) {
        state.SkipWithError(("no off-screen GL: " + error).c_str());
        return;
    }
    auto backend = GlesBackend::create(&error);
    BusyScene s;
    SceneRenderer renderer(*backend);
    for (auto _ : state) {
        for (CanvasItem* item : s.items) item->queue_redraw();
        renderer.render(s.tree, {1280, 720}, {1280, 720});
        glFinish();
    }
    state.counters["draw_calls"] = backend->last_draw_calls();
    state.SetLabel(context->renderer());
    backend.reset();
}
BENCHMARK(BM_SoftwareGlFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace mv
