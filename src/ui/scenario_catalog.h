#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/base/math2d.h"

namespace mirre {

// One duel scenario: a painted picture in which the board's sockets and the hand columns are
// drawn, with its lights and particles. Every position is in pixels of the SOURCE_SIZE picture.
struct ScenarioDefinition {
    std::string title;
    std::string fire;  // "warm", "blue" or "none"
    float flame_width = 0.0f;
    std::vector<mv::Vec2> flames;       // middle of each flame's bottom edge; also light sources
    std::vector<mv::Rect2> front_rims;  // drawn again over the flames
    std::vector<mv::Vec2> lamps;        // light sources without a flame
    mv::Color light_color;
    mv::Vec2 light_radius;  // horizontal and vertical
    float light_strength = 0.0f;
    mv::Color particles;
    int particle_count = 0;
    bool leaves = false;
    mv::Vec2 hand_centers;  // x of the rival's column (left), x of the player's column (right)
    float hand_width = 0.0f;
    std::array<float, 3> columns{};  // left edges of the socket columns
    std::array<float, 3> rows{};     // top edges of the socket rows
    mv::Vec2 slot_size;
};

class Scenarios {
public:
    static constexpr mv::Vec2 SOURCE_SIZE{4036.0f, 2271.0f};
    static constexpr std::array<int, 4> IDS{1, 2, 3, 4};
    // Flames and lamps together never exceed this; the lighting shader has this many slots.
    static constexpr int MAX_LIGHT_SOURCES = 8;

    // The id itself when it names a scenario, otherwise 1. Every other operation applies it.
    static int valid_id(int id);
    static const ScenarioDefinition& definition(int id);
    static const std::string& title(int id);
    static std::string background_path(int id);
    static std::string preview_path(int id);
    static std::string music_path(int id);
    // The nine sockets, row by row: position i is board cell i.
    static std::array<mv::Rect2, 9> sockets(int id);
};

}  // namespace mirre
