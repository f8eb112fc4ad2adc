// Memory held by pictures, on the real GL backend (Mesa's software renderer keeps textures in
// the process, so they show in its RSS):
//   mv_picture_memory [--keep]
// Opens and closes each of the four scenario pictures twice as a duel does (load, draw, leave;
// --keep leaves them cached, as nothing released them before), printing the resident set after
// each and the peak; then loads and draws every interface picture under assets/ui and prints the
// bytes of pixels still held on the CPU. Run from the repository root.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/image/image_cache.h"
#include "engine/render/canvas.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/canvas_item.h"
#include "engine/scene/scene_tree.h"

namespace {

double rss_mib() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
           (1024.0 * 1024.0);
}

double peak_mib() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

class Picture : public mv::Node2D {
public:
    explicit Picture(mv::TextureRef t) : mv::Node2D("Picture"), texture_(std::move(t)) {}
    void _draw(mv::Canvas& c) override {
        if (texture_)
            c.draw_texture_rect(texture_, {0, 0, 640, 360});
    }

private:
    mv::TextureRef texture_;
};

// One frame with `paths` on screen, then the screen goes.
void show(mv::OffscreenRenderer& gl, mv::SceneTree& tree, const std::vector<std::string>& paths) {
    auto screen = std::make_unique<mv::Node>("Screen");
    for (const auto& p : paths)
        screen->add_child(std::make_unique<Picture>(mv::load_texture(p)));
    std::printf("  decoded: %.0f MiB\n", rss_mib());
    tree.change_scene_to_node(std::move(screen));
    tree.step(1.0 / 60);
    gl.render(tree, {640, 360});
    std::printf("  on screen: %.0f MiB\n", rss_mib());
    tree.change_scene_to_node(std::make_unique<mv::Node>("Empty"));
    tree.step(1.0 / 60);
    gl.render(tree, {640, 360});  // the backend lets go of textures nobody holds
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
    std::printf("start: %.0f MiB\n", rss_mib());
    for (int round = 0; round < 2; ++round) {
        for (int id = 1; id <= 4; ++id) {
            const std::string path =
                "assets/current/scenarios/scenario_" + std::to_string(id) + ".png";
            show(*gl, tree, {path});
            if (!keep)
                mv::release_texture(path);
            gl->render(tree, {640, 360});
            std::printf("scenario %d closed (round %d): %.0f MiB\n", id, round + 1, rss_mib());
        }
    }
    std::printf("peak with the scenarios: %.0f MiB\n", peak_mib());

    std::vector<std::string> interface;
    std::size_t rgba_bytes = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator("assets/ui")) {
        if (entry.path().extension() != ".png")
            continue;
        interface.push_back(entry.path().string());
    }
    std::sort(interface.begin(), interface.end());
    std::vector<mv::TextureRef> held;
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
    tree.change_scene_to_node(std::move(screen));
    tree.step(1.0 / 60);
    gl->render(tree, {640, 360});
    std::size_t cpu = mv::ImageCache::global().resident_bytes();
    for (const auto& t : held)
        if (t->holds_pixels())
            cpu += t->image()->byte_size();
    std::printf(
        "interface pictures (%zu under assets/ui): %.1f MB of pixels on the CPU; as RGBA copies "
        "%.1f MB\n",
        held.size(), static_cast<double>(cpu) / 1e6, static_cast<double>(rgba_bytes) / 1e6);
    std::printf("peak: %.0f MiB\n", peak_mib());
    tree.shutdown();
    return 0;
}
