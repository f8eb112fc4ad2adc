/*
 * Each frame `_process` takes a target from the tilt or the mouse, eases `camera_` toward it and
 * passes the result with the running time to the material and the motes. The material and child
 * widgets are built once, on the first entry into a tree; until then the methods that feed them
 * return early. Changes of visibility, focus and app pause switch `sensor_active_`, and each
 * switch also recentres the camera and drops the tilt calibration.
 */
#include "ui/menu_background/caipora_background.h"

#include <algorithm>
#include <cmath>

#include "engine/platform/display_server.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/sensors.h"
#include "engine/render/canvas.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_tree.h"
#include "ui/menu_background/ambient_motes.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {
namespace {

constexpr mv::Color NIGHT = mv::Color::hex_rgb(0x061519);
constexpr float MOON_STRENGTH = 0.85f;
constexpr float POWER_STRENGTH = 0.025f;
constexpr mv::Vec2 TOUCH_MOVEMENT_PIXELS{32, 18};
// A frame this long (a stall, a return from the background) makes the tilt start over.
constexpr double LONGEST_SENSOR_FRAME = 0.2;

// The picture over the whole widget, cropped evenly to cover it; the program gives it depth.
// Without the program (or its art) it still shows the plain picture (or the night behind it).
class Illustration : public mv::Control {
public:
    explicit Illustration(mv::TextureRef art) : mv::Control("Illustration"), art_(std::move(art)) {
        set_mouse_filter(mv::MouseFilter::Ignore);
        set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    }
    // The cropped region depends on the widget's size, so a new size needs a new draw.
    void _size_changed() override { queue_redraw(); }
    void _draw(mv::Canvas& canvas) override {
        const mv::Rect2 area{{}, size()};
        if (!art_) {
            canvas.draw_rect(area, NIGHT);
            return;
        }
        canvas.draw_texture_rect_region(art_, area, covering_region(art_->size(), size()));
    }

    // The centred part of a picture of `picture` pixels that covers `view` keeping its aspect.
    static mv::Rect2 covering_region(mv::Vec2 picture, mv::Vec2 view) {
        // An empty side would divide by zero below, so the whole picture is used instead.
        if (view.x <= 0 || view.y <= 0 || picture.x <= 0 || picture.y <= 0)
            return {{}, picture};
        // The larger ratio makes both sides cover the view. A 2000 × 1000 picture in a 1000 × 1000
        // view has ratios 0.5 and 1; scale 1 shows a 1000 × 1000 region starting at (500, 0).
        const float scale = std::max(view.x / picture.x, view.y / picture.y);
        const mv::Vec2 shown = view / scale;
        return {(picture - shown) * 0.5f, shown};
    }

private:
    mv::TextureRef art_;
};

TiltReadings read_sensors() {
    return {mv::Sensors::gravity(), mv::Sensors::accelerometer(), mv::Sensors::gyroscope()};
}

// Without a display server the window counts as focused, so motion is not held back.
bool window_has_focus() {
    const mv::DisplayServer* display = mv::DisplayServer::get();
    return !display || display->has_focus();
}

}  // namespace

DepthBackground::DepthBackground() : mv::Control(NAME) {
    set_mouse_filter(mv::MouseFilter::Ignore);
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    set_process_mode(mv::ProcessMode::Always);
    set_process(true);
    visibility_changed.connect(this, [this] {
        if (is_visible_in_tree())
            resume_menu_motion();
        else
            stop_sensor_motion();
    });
    resized.connect(this, [this] { update_view_aspect(); });
}

DepthBackground::~DepthBackground() = default;

void DepthBackground::_enter_tree() {
    mv::Control::_enter_tree();
    mv::SceneTree* t = tree();
    // Entering the same tree again must not connect these handlers twice, or each signal would run
    // them once more per entry.
    if (subscribed_to_ != t) {
        subscribed_to_ = t;
        t->focus_changed.connect(this, [this](bool gained) {
            if (gained)
                resume_menu_motion();
            else
                stop_sensor_motion();
        });
        t->app_paused_changed.connect(this, [this](bool paused) {
            if (paused)
                stop_sensor_motion();
            else
                resume_menu_motion();
        });
        if (mv::PlatformInfo::is_mobile())
            t->orientation_changed.connect(this, [this](int) { reset_motion(); });
        t->input_observed.connect(this, [this](const mv::InputEvent& event) { observe(event); });
        t->pointer_left_window.connect(this, [this] { pointer_outside_ = true; });
    }
    elapsed_ = 0;
    // Matching the two here keeps the first frame from taking the initial setting for a change.
    previous_reduced_motion_ = reduced_motion;
    resume_menu_motion();
    // The children come first: the two calls after this do nothing while `material_` is null.
    build_children();
    update_view_aspect();
    apply_frame_parameters();
}

void DepthBackground::build_children() {
    // `material_` doubles as the mark that the children exist, so a later entry keeps them.
    if (material_)
        return;
    material_ = mv::ShaderMaterial::with_program(BACKGROUND_SHADER);
    const mv::TextureRef art = mv::load_texture(ART);
    material_->set_parameter("artwork", art);
    material_->set_parameter("depth_map", mv::load_texture(DEPTH));
    material_->set_parameter("moon_rim", mv::load_texture(RIM));
    material_->set_parameter("power_mask", mv::load_texture(POWER));
    if (MirreVantleUI::touch_layout())
        material_->set_parameter("movement_pixels", TOUCH_MOVEMENT_PIXELS);
    auto illustration = std::make_unique<Illustration>(art);
    illustration->set_material(material_);
    add_child(std::move(illustration));
    motes_ = make_child<AmbientMotes>();
}

void DepthBackground::update_view_aspect() {
    if (!material_)
        return;
    // The floor of 1 avoids dividing by zero before the widget has a height.
    float aspect = size().x / std::max(size().y, 1.0f);
    if (MirreVantleUI::touch_layout() || mv::PlatformInfo::is_web()) {
        // Those layouts scale the whole canvas to the window, so the picture keeps its own shape.
        const auto* art = std::get_if<mv::TextureRef>(material_->parameter("artwork"));
        if (art && *art && (*art)->height() > 0)
            aspect = (*art)->size().x / (*art)->size().y;
    }
    material_->set_parameter("view_aspect", aspect);
}

void DepthBackground::resume_menu_motion() {
    sensor_active_ = true;
    reset_motion();
}

void DepthBackground::stop_sensor_motion() {
    sensor_active_ = false;
    reset_motion();
}

void DepthBackground::reset_motion() {
    // Tilt state and shown camera are cleared together, so the picture goes to its centre at once
    // instead of easing there.
    tilt_.reset();
    camera_ = {};
}

void DepthBackground::observe(const mv::InputEvent& event) {
    // Mouse events made from touches are skipped, so a finger never becomes the pointer the camera
    // follows.
    if (!event.is_mouse() || event.emulated_from_touch)
        return;
    pointer_ = event.global_position;
    pointer_seen_ = true;
    pointer_outside_ = false;
}

std::optional<mv::Vec2> DepthBackground::pointer() const {
    // This check comes first because `pointer_` still holds the last position inside the window.
    if (pointer_outside_)
        return std::nullopt;
    if (pointer_seen_)
        return pointer_;
    // A background made while the pointer rests (the menu rebuilt after a resize) follows it
    // before it moves again.
    const mv::DisplayServer* display = mv::DisplayServer::get();
    return display ? display->pointer_position() : std::nullopt;
}

mv::Vec2 DepthBackground::pointer_target() const {
    const mv::Rect2 area = global_rect();
    const std::optional<mv::Vec2> at = pointer();
    // With no pointer over the widget the target is the centre, and `_process` eases the picture
    // back to it.
    if (!at || area.size.x <= 0 || area.size.y <= 0 || !area.has_point(*at))
        return {};
    const mv::Vec2 local = *at - area.position;
    // Maps the widget to −1..1 per axis: a pointer 480 units into a width of 1920 gives 0.25 · 2 −
    // 1 = −0.5.
    return mv::Vec2{local.x / area.size.x, local.y / area.size.y} * 2.0f - mv::Vec2{1, 1};
}

mv::Vec2 DepthBackground::sensor_camera(double delta) {
    if (!sensor_active_ || !is_visible_in_tree() || delta > LONGEST_SENSOR_FRAME) {
        reset_motion();
        return {};
    }
    return tilt_.update(delta, read_sensors());
}

void DepthBackground::_process(double delta) {
    // Stopped motion also resumes here, without waiting for a signal, on the first processed frame
    // that finds the window focused and the widget visible.
    if (!sensor_active_ && window_has_focus() && is_visible_in_tree())
        resume_menu_motion();
    elapsed_ += delta;
    if (reduced_motion != previous_reduced_motion_) {
        reset_motion();
        previous_reduced_motion_ = reduced_motion;
    }
    mv::Vec2 target;
    if (!reduced_motion) {
        // A device that is not mobile but has a touch screen matches neither branch, so its target
        // stays at the centre.
        if (mv::PlatformInfo::is_mobile())
            target = sensor_camera(delta);
        else if (!mv::PlatformInfo::has_touch_screen())
            target = pointer_target();
    }
    if (reduced_motion) {
        camera_ = {};
    } else {
        // The exponential makes the easing independent of frame rate: at k = 5 a frame of 1/60 s
        // covers about 8% of the gap, and two half-length frames cover the same. Clamping `delta`
        // at 0 keeps a negative one from pushing the camera away from its target.
        const double k = MirreVantleUI::touch_layout() ? 10.0 : 5.0;
        camera_ +=
            (target - camera_) * static_cast<float>(1.0 - std::exp(-k * std::max(delta, 0.0)));
    }
    apply_frame_parameters();
}

void DepthBackground::apply_frame_parameters() {
    // `motes_` needs no check of its own, since `build_children` sets it in the same call as
    // `material_`.
    if (!material_)
        return;
    material_->set_parameter("camera", camera_);
    material_->set_parameter("source_proof", false);
    material_->set_parameter("moon_strength", MOON_STRENGTH);
    material_->set_parameter("power_strength", reduced_motion ? 0.0f : POWER_STRENGTH);
    material_->set_parameter("elapsed", static_cast<float>(elapsed_));
    motes_->enabled = true;
    motes_->reduced_motion = reduced_motion;
    motes_->elapsed = static_cast<float>(elapsed_);
    motes_->camera = camera_;
    motes_->queue_redraw();
}

}  // namespace mirre
