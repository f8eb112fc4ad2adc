// The frame report is what the browser test compares between the desktop and the browser: both
// must probe the same points, and the desktop must write the report where it is asked to.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/web_frame_report.h"

namespace {

TEST(FrameReport, ProbePointsLieInsideTheFrameAndDependOnlyOnItsSize) {
    struct Case {
        int width;
        int height;
    };
    for (const Case c : {Case{960, 540}, Case{1920, 1080}, Case{1, 1}, Case{7, 3}}) {
        const auto probes = mv::frame_probe_points(c.width, c.height);
        ASSERT_EQ(probes.size(), 15u) << c.width << "x" << c.height;
        for (const mv::FrameProbe& p : probes) {
            EXPECT_GE(p.x, 0);
            EXPECT_LT(p.x, c.width);
            EXPECT_GE(p.y, 0);
            EXPECT_LT(p.y, c.height);
        }
        const auto again = mv::frame_probe_points(c.width, c.height);
        for (std::size_t i = 0; i < probes.size(); ++i) {
            EXPECT_EQ(probes[i].x, again[i].x);
            EXPECT_EQ(probes[i].y, again[i].y);
        }
    }
    EXPECT_TRUE(mv::frame_probe_points(0, 540).empty());
    EXPECT_TRUE(mv::frame_probe_points(960, -1).empty());
}

TEST(FrameReport, JsonListsSizeAndEveryProbe) {
    std::vector<mv::FrameProbe> probes(2);
    probes[0] = {10, 20, {255, 0, 7, 128}};
    probes[1] = {30, 40, {0, 0, 0, 255}};
    EXPECT_EQ(mv::frame_report_json(64, 48, probes, true),
              "{\"width\":64,\"height\":48,\"web\":true,"
              "\"probes\":[[10,20,255,0,7,128],[30,40,0,0,0,255]]}");
}

TEST(FrameReport, DesktopWritesTheReportToTheNamedFileAndSaysWhenItCannot) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "the browser build reports to its page, not to a file";
#endif
    const auto folder =
        std::filesystem::temp_directory_path() / ("mv_frame_report_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto file = folder / "frame.json";

    ::setenv("MV_FRAME_REPORT", file.c_str(), 1);
    EXPECT_TRUE(mv::report_rendered_frame(20, 10));
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str().rfind("{\"width\":20,\"height\":10,\"web\":false,\"probes\":[[", 0), 0u)
        << text.str();

    ::setenv("MV_FRAME_REPORT", (folder / "missing" / "frame.json").c_str(), 1);
    EXPECT_FALSE(mv::report_rendered_frame(20, 10));

    ::unsetenv("MV_FRAME_REPORT");
    EXPECT_TRUE(mv::report_rendered_frame(20, 10));
    std::filesystem::remove_all(folder);
}

}  // namespace
