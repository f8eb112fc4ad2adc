#pragma once

#include <array>
#include <memory>
#include <optional>

#include "engine/gui/control.h"
#include "ui/menu_background/tilt_camera.h"

namespace mv {
class ShaderMaterial;
}

namespace mirre {

class AmbientMotes;

// The animated picture behind the main menu: one illustration with a depth map, drawn so that a
// small camera offset gives it parallax, with a moonlit rim, a faint pulsing glow and drifting
// motes. The camera follows the pointer on desktops and the device's tilt on phones. It fills its
// parent, takes no pointer input and keeps moving while the game is paused.
class DepthBackground : public mv::Control {
public:
    static constexpr const char* NAME = "CaiporaDepthBackground";
    static constexpr const char* ART = "assets/ui/menu_background/caipora/approved_art.png";
    static constexpr const char* DEPTH = "assets/ui/menu_background/caipora/depth_map.png";
    static constexpr const char* RIM = "assets/ui/menu_background/caipora/moon_rim.png";
    static constexpr const char* POWER = "assets/ui/menu_background/caipora/power_mask.png";
    static constexpr const char* BACKGROUND_SHADER = "src/ui/menu_background/caipora_background";
    // What a screen showing the background loads ahead, so that its first frame decodes nothing.
    static constexpr std::array<const char*, 4> PICTURES{ART, DEPTH, RIM, POWER};

    DepthBackground();
    ~DepthBackground() override;

    // Set by the menu before the widget enters the screen and at every settings change: the
    // picture then rests at its centre, without the glow's pulse or the motes.
    bool reduced_motion = false;

    // Starts the tilt camera afresh (the menu's home view calls it): calibrates again from the
    // device's current pose and puts the picture back at its centre.
    void resume_menu_motion();

    // −1..1 per axis; (0, 0) is the picture at rest.
    mv::Vec2 camera() const { return camera_; }
    // Seconds since the widget entered the screen.
    double elapsed() const { return elapsed_; }
    bool sensor_motion_active() const { return sensor_active_; }
    const TiltCamera& tilt() const { return tilt_; }
    const std::shared_ptr<mv::ShaderMaterial>& material() const { return material_; }

    void _enter_tree() override;
    void _process(double delta) override;

private:
    void build_children();
    void stop_sensor_motion();
    void reset_motion();
    void update_view_aspect();
    void apply_frame_parameters();
    // Where the mouse pointer is in canvas units; none once it has left the window.
    std::optional<mv::Vec2> pointer() const;
    mv::Vec2 pointer_target() const;
    mv::Vec2 sensor_camera(double delta);
    void observe(const mv::InputEvent& event);

    std::shared_ptr<mv::ShaderMaterial> material_;
    AmbientMotes* motes_ = nullptr;
    mv::SceneTree* subscribed_to_ = nullptr;
    TiltCamera tilt_;
    mv::Vec2 camera_;
    mv::Vec2 pointer_;
    double elapsed_ = 0;
    bool pointer_seen_ = false;
    bool pointer_outside_ = false;
    bool sensor_active_ = true;
    bool previous_reduced_motion_ = false;
};

}  // namespace mirre
