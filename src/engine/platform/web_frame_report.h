#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace mv {

// One pixel of a drawn frame, in window coordinates (origin top left).
struct FrameProbe {
    int x = 0;
    int y = 0;
    std::array<std::uint8_t, 4> rgba{};
};

// The probe points of a drawable: a 5 × 3 grid of cell centres, so that the same points are read
// at any size and desktop and browser frames can be compared point by point.
std::vector<FrameProbe> frame_probe_points(int width, int height);

// Reads the probe points from the frame being drawn (the bound framebuffer, before present); each
// probe holds the mean colour of the 5 × 5 block around its point.
std::vector<FrameProbe> read_frame_probes(int width, int height);

// `web`: what the platform query says about the build, so the browser test can check it.
std::string frame_report_json(int width, int height, const std::vector<FrameProbe>& probes,
                              bool web);

// Publishes the first drawn frame: in the browser to the page (the browser test waits for it), on
// the desktop to the file that the environment variable MV_FRAME_REPORT names, if any. Call it
// once, after drawing and before presenting. Returns false when the report could not be written.
bool report_rendered_frame(int drawable_width, int drawable_height);

}  // namespace mv
