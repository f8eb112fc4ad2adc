/*
 * Samples a drawn frame at a fixed grid of points and publishes the colours as one JSON object.
 * Control enters at report_rendered_frame, which reads the probes, turns them into text and hands
 * the text to the page or to a file. The same width and height pass through every step, so they
 * must be the pixel size of the framebuffer that is bound at the time. The GL context has to be
 * current, because the pixels are read straight from it.
 */
#include "engine/platform/web_frame_report.h"

#include <GLES3/gl3.h>
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "engine/platform/platform_info.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace mv {

namespace {
constexpr int PROBE_COLUMNS = 5;
constexpr int PROBE_ROWS = 3;
constexpr int PROBE_RADIUS = 2;  // a probe reads the 5 × 5 block around its point
}  // namespace

std::vector<FrameProbe> frame_probe_points(int width, int height) {
    std::vector<FrameProbe> probes;
    if (width <= 0 || height <= 0)
        return probes;
    for (int row = 0; row < PROBE_ROWS; ++row) {
        for (int column = 0; column < PROBE_COLUMNS; ++column) {
            FrameProbe probe;
            // The centre of cell i of n lies at (2i + 1) / (2n) of the size, in whole pixels: a
            // width of 1280 gives 128, 384, 640, 896 and 1152. Rounding down keeps each point
            // inside the drawable.
            probe.x = (2 * column + 1) * width / (2 * PROBE_COLUMNS);
            probe.y = (2 * row + 1) * height / (2 * PROBE_ROWS);
            probes.push_back(probe);
        }
    }
    return probes;
}

std::vector<FrameProbe> read_frame_probes(int width, int height) {
    // Looked up through the current context, so that the platform module needs no GL library.
    using PixelStore = void(GL_APIENTRYP)(GLenum, GLint);
    using ReadPixels = void(GL_APIENTRYP)(GLint, GLint, GLsizei, GLsizei, GLenum, GLenum, void*);
    const auto pixel_store = reinterpret_cast<PixelStore>(SDL_GL_GetProcAddress("glPixelStorei"));
    const auto read_pixels = reinterpret_cast<ReadPixels>(SDL_GL_GetProcAddress("glReadPixels"));
    std::vector<FrameProbe> probes = frame_probe_points(width, height);
    // Without the GL functions the probes keep their positions and stay all zero.
    if (pixel_store == nullptr || read_pixels == nullptr)
        return probes;
    // Rows must be tightly packed: an alignment of 8 would pad a row of 5 pixels from 20 to 24
    // bytes and write past the block.
    pixel_store(GL_PACK_ALIGNMENT, 1);
    for (FrameProbe& probe : probes) {
        // The mean of a small block: two software rasterisers may place an antialiased edge a
        // pixel apart, which must not read as a different frame. GL rows count from the bottom.
        const int x0 = std::max(0, probe.x - PROBE_RADIUS);
        // The upper bounds are exclusive. Near a border the block shrinks: with a width of 10, the
        // probe at x = 1 reads columns 0 to 3.
        const int x1 = std::min(width, probe.x + PROBE_RADIUS + 1);
        const int gl_y = height - 1 - probe.y;
        const int y0 = std::max(0, gl_y - PROBE_RADIUS);
        const int y1 = std::min(height, gl_y + PROBE_RADIUS + 1);
        std::vector<std::uint8_t> block(static_cast<std::size_t>((x1 - x0) * (y1 - y0) * 4));
        read_pixels(x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, block.data());
        const std::size_t count = block.size() / 4;
        for (std::size_t channel = 0; channel < 4; ++channel) {
            unsigned sum = 0;
            for (std::size_t i = 0; i < count; ++i)
                sum += block[i * 4 + channel];
            // Adding half the count rounds to the nearest value: a sum of 63 over 25 pixels gives
            // 75 / 25 = 3.
            probe.rgba[channel] = static_cast<std::uint8_t>((sum + count / 2) / count);
        }
    }
    return probes;
}

std::string frame_report_json(int width, int height, const std::vector<FrameProbe>& probes,
                              bool web) {
    std::string json = "{\"width\":" + std::to_string(width) +
                       ",\"height\":" + std::to_string(height) +
                       ",\"web\":" + (web ? "true" : "false") + ",\"probes\":[";
    for (std::size_t i = 0; i < probes.size(); ++i) {
        const FrameProbe& p = probes[i];
        if (i > 0)
            json += ',';
        // Each probe becomes one flat array: x, y, then the four channels.
        json += '[' + std::to_string(p.x) + ',' + std::to_string(p.y);
        for (std::uint8_t channel : p.rgba)
            json += ',' + std::to_string(channel);
        json += ']';
    }
    json += "]}";
    return json;
}

bool report_rendered_frame(int drawable_width, int drawable_height) {
    const std::string json = frame_report_json(drawable_width, drawable_height,
                                               read_frame_probes(drawable_width, drawable_height),
                                               PlatformInfo::is_web());
#ifdef __EMSCRIPTEN__
    EM_ASM(
        {
            if (Module.mvReportFrame)
                Module.mvReportFrame(JSON.parse(UTF8ToString($0)));
        },
        json.c_str());
    return true;
#else
    const char* path = std::getenv("MV_FRAME_REPORT");
    // An unset or empty variable means that no report is wanted, which counts as success.
    if (path == nullptr || *path == '\0')
        return true;
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << json << '\n';
    // Closing flushes the buffer, so the check below sees late write errors as well as a failed
    // open.
    out.close();
    if (!out) {
        std::fprintf(stderr, "could not write the frame report to %s\n", path);
        return false;
    }
    return true;
#endif
}

}  // namespace mv
