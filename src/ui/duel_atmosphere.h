#pragma once

#include <array>
#include <functional>
#include <memory>

#include "engine/gui/control.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "ui/duel_layout.h"

namespace mv {
class Canvas;
class CanvasLayer;
class TextureRect;
}  // namespace mv

namespace mirre {

struct ScenarioDefinition;

// The living background of the duel: the scenario picture fitted to the screen and lit by its
// torches and lamps, with flames, sparks, floating particles, falling leaves and soft shades
// behind the hand columns. It is also where the wide layout learns where the picture's sockets
// and hand columns are on the screen. It never takes pointer input.
//
// Every particle, spark and leaf is a pure function of its index and the animation time: nothing
// is stored per particle, so a frame allocates nothing and reduced motion freezes them in place.
class DuelAtmosphere : public mv::Control {
public:
    static constexpr const char* NODE_NAME = "LivingForest";
    static constexpr const char* LIGHTING_PROGRAM = "src/ui/scenario_lighting";
    static constexpr const char* WARM_FLAME_SHEET = "assets/current/vfx/flame_loop_12.png";
    static constexpr const char* BLUE_FLAME_SHEET = "assets/current/vfx/flame_loop_blue_12.png";
    static constexpr int FLAME_FRAME_COUNT = 12;
    static constexpr mv::Vec2 FLAME_FRAME_SIZE{64, 80};
    static constexpr float FLAME_FRAMES_PER_SECOND = 11.0f;
    static constexpr int FOREGROUND_PARTICLES = 7;
    static constexpr int SPARKS_PER_TORCH = 16;
    static constexpr int LEAVES = 16;

    // Only the scenario id matters; the screen size and the arena flag are the callers' habit.
    static std::unique_ptr<DuelAtmosphere> create(mv::Vec2 screen_size, bool arena,
                                                  int scenario_id);

    explicit DuelAtmosphere(int scenario_id = 1);
    ~DuelAtmosphere() override;

    // Before entering the screen: an id outside the table shows scenario 1.
    void configure_map(int scenario_id);
    int map_id() const { return map_id_; }

    mv::Rect2 image_canvas_rect() const;
    std::array<mv::Rect2, 9> board_socket_rects() const;
    // x of the rival's hand column centre, then of the player's.
    mv::Vec2 hand_column_centers() const;
    float hand_card_width_limit() const;
    StageGeometry geometry() const;

    double elapsed() const { return elapsed_; }
    // The sheet frame torch `torch` shows now (0 under reduced motion).
    int flame_frame(int torch) const;
    bool reduced_motion() const { return reduced_motion_; }
    const mv::MaterialRef& lighting() const { return lighting_; }
    // Cells of a flame on the screen, for the tests and the layout's checks.
    mv::Rect2 flame_rect(int torch) const;

    // Drawing of the three animated layers, public so that a benchmark can record them alone.
    void draw_scenario_particles(mv::Canvas& canvas) const;
    void draw_foreground_particles(mv::Canvas& canvas) const;
    void draw_flames(mv::Canvas& canvas) const;
    void draw_shades(mv::Canvas& canvas) const;
    void draw_rims(mv::Canvas& canvas) const;

    void _ready() override;
    void _process(double delta) override;
    void _size_changed() override;
    void _draw(mv::Canvas& canvas) override;

private:
    class Layer;
    void build_layers();
    void apply_lighting();
    void relayout();
    void draw_particle_field(mv::Canvas& canvas, bool foreground) const;
    void draw_sparks(mv::Canvas& canvas) const;
    void draw_leaves(mv::Canvas& canvas) const;

    int map_id_ = 1;
    const ScenarioDefinition* scenario_ = nullptr;
    std::array<mv::Rect2, 9> source_sockets_{};
    mv::TextureRef picture_;
    mv::TextureRef flame_sheet_;
    mv::TextureRef left_shade_;
    mv::TextureRef disc_sprite_;
    mv::TextureRef right_shade_;
    mv::MaterialRef lighting_;
    double elapsed_ = 0.0;
    bool reduced_motion_ = false;

    mv::TextureRect* background_ = nullptr;
    Layer* shades_ = nullptr;
    Layer* particles_ = nullptr;
    mv::CanvasLayer* foreground_canvas_ = nullptr;
    Layer* foreground_ = nullptr;
    Layer* flames_ = nullptr;
    Layer* rims_ = nullptr;
};

}  // namespace mirre
