// Memory held by pictures, on the real GL backend (Mesa's software renderer keeps textures in
// the process, so they show in its resident set):
//   mv_picture_memory [--keep]
// Opens and closes each of the four scenario pictures twice as a duel does: the last scenario's
// picture is released as the next one opens, the picture is loaded and drawn, then the screen
// goes to one that draws the scenario's small preview, as the game always draws something next
// (--keep releases nothing, as before release_texture existed). For each opening it prints the
// highest resident set seen while it opened (a thread samples it), the resident set once closed,
// and the pictures' own bytes at their highest: the CPU pixels held while the GPU copy is made,
// plus every GPU copy then alive. Then it loads and draws every interface picture under assets/ui
// and prints the bytes of pixels still held on the CPU. Run from the repository root.
#include <unistd.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/image/image_cache.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"

namespace {

constexpr double MIB = 1024.0 * 1024.0;
constexpr mv::Vec2 SCREEN{640, 360};

double rss_mib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / MIB;
}

// The highest resident set since the last take(), sampled every 200 µs on its own thread.
class PeakSampler {
public:
    PeakSampler() : thread_([this] { run(); }) {}
    ~PeakSampler() {
        stop_ = true;
        thread_.join();
    }
    double take() {
        const double now = rss_mib();
        return std::max(now, peak_.exchange(now));
    }

private:
    void run() {
        while (!stop_) {
            const double now = rss_mib();
            double seen = peak_.load();
            while (now > seen && !peak_.compare_exchange_weak(seen, now)) {
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
    std::atomic<double> peak_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// Freed memory the allocator keeps instead of giving it back (glibc only).
double heap_kept_mib() {
#if defined(__GLIBC__)
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.fordblks) / MIB;
#else
    return 0;
#endif
}

class Picture : public mv::Node2D {
public:
    explicit Picture(mv::TextureRef t) : mv::Node2D("Picture"), texture_(std::move(t)) {}
    void _draw(mv::Canvas& c) override {
        if (texture_)
            c.draw_texture_rect(texture_, {0, 0, SCREEN.x, SCREEN.y});
    }
    const mv::TextureRef& texture() const { return texture_; }

private:
    mv::TextureRef texture_;
};

std::size_t cpu_bytes(const std::vector<mv::TextureRef>& held) {
    std::size_t total = mv::ImageCache::global().resident_bytes();
    for (const auto& t : held)
        if (t && t->holds_pixels())
            total += t->image()->byte_size();
    return total;
}

struct Opening {
    double peak_mib = 0;      // resident set at its highest while the picture opened
    double closed_mib = 0;    // resident set once it closed
    double decoding_mb = 0;   // pictures' own bytes once it is decoded, before its frame
    double uploading_mb = 0;  // and while its GPU copy is made
};

// As the duel does it: the last scenario's picture stays cached while other screens show, and
// is released (unless `keep`) only when another scenario opens, right before that one loads.
// Then one frame with `path` on screen, and one of a screen with only `next` (small).
Opening open_and_close(mv::OffscreenRenderer& gl, mv::SceneTree& tree, PeakSampler& sampler,
                       const std::string& last, const std::string& path, const std::string& next,
                       bool keep) {
    Opening out;
    sampler.take();
    if (!keep && !last.empty())
        mv::release_texture(last);
    mv::TextureRef picture = mv::load_texture(path);
    // Decoded: its pixels wait on the CPU beside the GPU copies still alive.
    const std::size_t cpu_before = cpu_bytes({picture});
    out.decoding_mb = static_cast<double>(cpu_before + gl.backend().texture_bytes()) / 1e6;
    auto screen = std::make_unique<mv::Node>("Screen");
    screen->add_child(std::make_unique<Picture>(picture));
    picture.reset();
    tree.change_scene_to_node(std::move(screen));
    tree.step(1.0 / 60);
    gl.render(tree, SCREEN);
    // The CPU copy lives until its GPU copy is made, so both count at once.
    out.uploading_mb = static_cast<double>(cpu_before + gl.backend().texture_bytes()) / 1e6;

    auto after = std::make_unique<mv::Node>("Next");
    after->add_child(std::make_unique<Picture>(mv::load_texture(next)));
    tree.change_scene_to_node(std::move(after));
    tree.step(1.0 / 60);
    gl.render(tree, SCREEN);
    out.peak_mib = sampler.take();
    out.closed_mib = rss_mib();
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    const bool keep = argc > 1 && !std::strcmp(argv[1], "--keep");
    std::string error;
    auto gl = mv::OffscreenRenderer::create(&error);
    if (!gl) {
        std::fprintf(stderr, "no off-screen GL: %s\n", error.c_str());
        return 1;
    }
    mv::SceneTree tree;
    PeakSampler sampler;
    {
        // The renderer's own first-use memory (programs built, the driver's caches) is not the
        // pictures': a first frame draws a small one before the count starts.
        mv::Image small(64, 64);
        small.fill({0.5f, 0.5f, 0.5f, 1});
        auto warm = std::make_unique<mv::Node>("Warm");
        warm->add_child(std::make_unique<Picture>(mv::Texture::from_image(std::move(small))));
        tree.change_scene_to_node(std::move(warm));
        tree.step(1.0 / 60);
        gl->render(tree, SCREEN);
        tree.change_scene_to_node(std::make_unique<mv::Node>("Empty"));
        tree.step(1.0 / 60);
        gl->render(tree, SCREEN);
    }
    const double start = rss_mib();
    std::printf("start: %.0f MiB resident (after the renderer's first frame)%s\n", start,
                keep ? "; pictures kept cached" : "");
    std::printf("%-8s %5s  %16s  %13s  %28s\n", "scenario", "round", "peak above start",
                "closed, above", "pictures decoded/uploading");
    double peak = start, pictures = 0;
    const std::string dir = "assets/current/scenarios/";
    std::string last;
    for (int round = 1; round <= 2; ++round) {
        for (int id = 1; id <= 4; ++id) {
            const std::string path = dir + "scenario_" + std::to_string(id) + ".png";
            const Opening o = open_and_close(*gl, tree, sampler, last, path,
                                             dir + "preview_" + std::to_string(id) + ".png", keep);
            last = path;
            std::printf("%-8d %5d  %12.0f MiB  %9.0f MiB  %17.1f / %5.1f MB\n", id, round,
                        o.peak_mib - start, o.closed_mib - start, o.decoding_mb, o.uploading_mb);
            peak = std::max(peak, o.peak_mib);
            pictures = std::max({pictures, o.decoding_mb, o.uploading_mb});
        }
    }
    if (!keep)
        mv::release_texture(last);
    gl->render(tree, SCREEN);
    const double end = rss_mib();
    std::printf(
        "scenarios: peak %.0f MiB (%.0f above start); end %.0f MiB (%.0f above start); pictures "
        "at most %.1f MB; heap kept free by the allocator %.1f MiB\n",
        peak, peak - start, end, end - start, pictures, heap_kept_mib());

    std::vector<std::string> interface;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("assets/ui")) {
        if (entry.path().extension() != ".png")
            continue;
        interface.push_back(entry.path().string());
    }
    std::sort(interface.begin(), interface.end());
    std::vector<mv::TextureRef> held;
    std::size_t rgba_bytes = 0;
    auto screen = std::make_unique<mv::Node>("Interface");
    for (const auto& p : interface) {
        mv::TextureRef t = mv::load_texture(p);
        if (!t)
            continue;
        rgba_bytes +=
            static_cast<std::size_t>(t->width()) * static_cast<std::size_t>(t->height()) * 4;
        held.push_back(t);
        screen->add_child(std::make_unique<Picture>(t));
    }
    const std::size_t cpu_decoded = cpu_bytes(held);
    tree.change_scene_to_node(std::move(screen));
    tree.step(1.0 / 60);
    gl->render(tree, SCREEN);
    const double interface_peak = sampler.take();
    std::printf(
        "interface pictures (%zu under assets/ui): %.1f MB of pixels decoded before their first "
        "frame, %.1f MB on the CPU after it, %.1f MB on the GPU; as RGBA copies %.1f MB\n",
        held.size(), static_cast<double>(cpu_decoded) / 1e6,
        static_cast<double>(cpu_bytes(held)) / 1e6,
        static_cast<double>(gl->backend().texture_bytes()) / 1e6,
        static_cast<double>(rgba_bytes) / 1e6);
    std::printf("interface pictures: peak %.0f MiB (%.0f above start)\n", interface_peak,
                interface_peak - start);
    tree.shutdown();
    return 0;
}
