/*
 * Paints the animated backdrop of a duel as a stack of child layers over a lit picture.
 * configure_map picks the scenario and loads its textures, and the constructor already calls it;
 * _ready then builds the layers, fills the lighting material and places the parts. After that
 * _process advances one clock, elapsed_, from which flames, particles, sparks and leaves derive
 * their state when their layer is drawn. Positions given in source picture pixels are scaled
 * through the fitted image rectangle, which keeps flames, rims and sparks on the same spot of the
 * picture at any size.
 */
#include "ui/duel_atmosphere.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "audio/audio_manager.h"
#include "engine/gui/texture_rect.h"
#include "engine/image/image.h"
#include "engine/render/canvas.h"
#include "engine/render/gradient.h"
#include "engine/scene/canvas_layer.h"
#include "ui/scenario_catalog.h"

namespace mirre {

using mv::Color;
using mv::Rect2;
using mv::Vec2;

namespace {

constexpr Color SHADE_INK{0.015f, 0.03f, 0.045f, 1.0f};
constexpr Color BLUE_SPARK = Color::hex_rgb(0x7fe7ff);
constexpr Color WARM_SPARK = Color::hex_rgb(0xffc46a);
constexpr Color LEAF = Color::hex_rgb(0x809b52);

float frac(double a) {
    // The fraction is taken in double before narrowing, so a long running clock keeps its
    // precision; 2.75 gives 0.75, and -0.25 also gives 0.75.
    return static_cast<float>(a - std::floor(a));
}

Color with_alpha(Color c, float a) {
    c.a = a;
    return c;
}

Color toward_white(Color c, float amount) {
    // An amount of 0.34 moves a channel of 0.5 to 0.67; alpha stays as it was.
    return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

Vec2 round(Vec2 v) {
    return v.round();
}

// Discs of every size are one small picture, and the sparks' bars draw from its white corner,
// so a whole field of particles is a few hundred triangles in one draw call.
constexpr int DISC_TEXELS = 64;
constexpr int DISC_WHITE = DISC_TEXELS + 2;  // after a transparent column, a white block

mv::TextureRef make_disc_sprite() {
    // The sheet is 70 by 64 texels: the disc in columns 0 to 63, two clear columns, then the white
    // block in columns 66 to 69.
    mv::Image img(DISC_WHITE + 4, DISC_TEXELS);
    img.fill({0, 0, 0, 0});
    const float c = DISC_TEXELS * 0.5f, radius = c - 1.0f;
    for (int y = 0; y < DISC_TEXELS; ++y)
        for (int x = 0; x < DISC_TEXELS; ++x) {
            const float d = std::hypot(x + 0.5f - c, y + 0.5f - c);
            // The edge fades over one texel: with radius 31 the cover is 1 up to a distance of
            // 30.5, one half at 31 and 0 from 31.5 on.
            const float cover = std::clamp(radius - d + 0.5f, 0.0f, 1.0f);
            if (cover > 0)
                img.set_pixel(x, y, {1, 1, 1, cover});
        }
    for (int y = 0; y < 4; ++y)
        for (int x = DISC_WHITE; x < DISC_WHITE + 4; ++x)
            img.set_pixel(x, y, {1, 1, 1, 1});
    mv::TextureRef t = mv::Texture::from_image(std::move(img));
    // This is the middle of the four by four white block, (68/70, 2/64), so linear filtering there
    // blends only white texels and plain rectangles keep their exact colour.
    t->white_uv = Vec2{(DISC_WHITE + 2.0f) / (DISC_WHITE + 4.0f), 2.0f / DISC_TEXELS};
    return t;
}

void disc(mv::Canvas& canvas, const mv::TextureRef& sprite, Vec2 centre, float radius,
          Color colour) {
    if (radius <= 0 || colour.a <= 0)
        return;
    canvas.set_texture_filter(mv::TextureFilter::Linear);  // a round edge at every size
    canvas.draw_texture_rect_region(sprite, {centre - Vec2{radius, radius}, Vec2{2, 2} * radius},
                                    {0, 0, DISC_TEXELS, DISC_TEXELS}, colour);
}

// A rectangle of `size` centred on `centre`, its corner and size on whole pixels.
void bar(mv::Canvas& canvas, Vec2 centre, Vec2 size, Color colour) {
    // The size is rounded before the corner is derived from it, so both edges land on whole
    // pixels: a 4 by 2 bar at (100, 50) starts at (98, 49).
    const Vec2 s = size.round();
    canvas.draw_rect({round(centre - s * 0.5f), s}, colour);
}

mv::TextureRef shade_ramp(bool left) {
    // The two ramps mirror each other. Each is fully clear on the side that touches the arena, so
    // the shade shows no hard edge there, and strongest across the middle of the hand column.
    mv::Gradient g;
    if (left)
        g.stops = {{0.0f, with_alpha(SHADE_INK, 0.04f)},
                   {0.5f, with_alpha(SHADE_INK, 0.2f)},
                   {0.8f, with_alpha(SHADE_INK, 0.2f)},
                   {1.0f, with_alpha(SHADE_INK, 0.0f)}};
    else
        g.stops = {{0.0f, with_alpha(SHADE_INK, 0.0f)},
                   {0.2f, with_alpha(SHADE_INK, 0.2f)},
                   {0.5f, with_alpha(SHADE_INK, 0.2f)},
                   {1.0f, with_alpha(SHADE_INK, 0.04f)}};
    return mv::make_gradient_texture(g);
}

}  // namespace

// One full-screen drawing layer of the backdrop: it draws through its owner and never takes the
// pointer.
class DuelAtmosphere::Layer : public mv::Control {
public:
    Layer(std::string name, std::function<void(mv::Canvas&)> draw)
        : mv::Control(std::move(name)), draw_(std::move(draw)) {
        set_mouse_filter(mv::MouseFilter::Ignore);
    }
    void _draw(mv::Canvas& canvas) override { draw_(canvas); }

private:
    std::function<void(mv::Canvas&)> draw_;
};

std::unique_ptr<DuelAtmosphere> DuelAtmosphere::create(Vec2 /*screen_size*/, bool /*arena*/,
                                                       int scenario_id) {
    // Built straight on its scenario: a default picture decoded first would only be thrown away.
    auto made = std::make_unique<DuelAtmosphere>(scenario_id);
    made->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    return made;
}

DuelAtmosphere::DuelAtmosphere(int scenario_id) : mv::Control(NODE_NAME) {
    set_mouse_filter(mv::MouseFilter::Ignore);
    set_texture_filter(mv::TextureFilter::Nearest);
    set_process(true);
    // No layer exists yet, so this call only selects the scenario and loads its textures;
    // build_layers later hands the picture to the background.
    configure_map(scenario_id);
}

DuelAtmosphere::~DuelAtmosphere() = default;

void DuelAtmosphere::configure_map(int scenario_id) {
    // The id is made valid first, because the definition, the sockets and the picture path are all
    // looked up with it.
    map_id_ = Scenarios::valid_id(scenario_id);
    scenario_ = &Scenarios::definition(map_id_);
    source_sockets_ = Scenarios::sockets(map_id_);
    // Only one scenario's picture stays in memory: the last one (its GPU copy too) goes before
    // this one decodes, so never two at once.
    const std::string path = Scenarios::background_path(map_id_);
    // Both references held here, the member and the background's texture, have to go before the
    // release below, or they would keep the old picture in memory. When the path is unchanged the
    // picture is kept.
    if (picture_ && picture_->source_path() != path) {
        picture_.reset();
        if (background_)
            background_->set_texture(nullptr);
    }
    // Shared by all instances of the class, with 0 meaning that no picture has been loaded yet.
    // Going from scenario 1 to 3 releases the picture of 1 before that of 3 is loaded.
    static int resident = 0;
    if (resident && resident != map_id_)
        mv::release_texture(Scenarios::background_path(resident));
    resident = map_id_;
    picture_ = mv::load_texture(path);
    // A fire of "none" leaves the sheet null, which draw_flames checks; a value other than "none"
    // and "blue" gets the warm sheet.
    flame_sheet_ =
        scenario_->fire == "none"
            ? nullptr
            : mv::load_texture(scenario_->fire == "blue" ? BLUE_FLAME_SHEET : WARM_FLAME_SHEET);
    if (background_)
        background_->set_texture(picture_);
    // Outside the tree this work is left to _ready, which does both steps once the layers and the
    // material exist.
    if (is_inside_tree()) {
        apply_lighting();
        relayout();
    }
}

// ---- geometry ----------------------------------------------------------------------------------

StageGeometry DuelAtmosphere::geometry() const {
    // Computed anew on each call from the current size and touch setting, so callers get no stale
    // layout after a resize.
    return stage_geometry(map_id_, size(), MirreVantleUI::touch_layout());
}

Rect2 DuelAtmosphere::image_canvas_rect() const {
    return stage_image_rect(size(), MirreVantleUI::touch_layout());
}

std::array<Rect2, 9> DuelAtmosphere::board_socket_rects() const {
    return geometry().sockets;
}

Vec2 DuelAtmosphere::hand_column_centers() const {
    const StageGeometry g = geometry();
    return {g.rival_column_x, g.player_column_x};
}

float DuelAtmosphere::hand_card_width_limit() const {
    return geometry().hand_width_limit;
}

int DuelAtmosphere::flame_frame(int torch) const {
    if (reduced_motion_)
        return 0;
    // Neighbouring torches run three frames apart so they do not flicker in step. After one second
    // torch 0 is at frame 11, and torch 1 at 11 + 3 = 14, which wraps to 2.
    const int frame = static_cast<int>(std::floor(elapsed_ * FLAME_FRAMES_PER_SECOND)) + 3 * torch;
    // The second modulo keeps the result within 0 to 11 for a negative index as well: torch -1 at
    // time 0 gives -3, then 9.
    return ((frame % FLAME_FRAME_COUNT) + FLAME_FRAME_COUNT) % FLAME_FRAME_COUNT;
}

Rect2 DuelAtmosphere::flame_rect(int torch) const {
    // An index without a flame gets an empty rectangle instead of reading past the list.
    if (torch < 0 || static_cast<std::size_t>(torch) >= scenario_->flames.size())
        return {};
    const Rect2 image = image_canvas_rect();
    const float kx = image.size.x / Scenarios::SOURCE_SIZE.x,
                ky = image.size.y / Scenarios::SOURCE_SIZE.y;
    const Vec2 point = scenario_->flames[static_cast<std::size_t>(torch)];
    const float width = scenario_->flame_width * kx;
    // Height follows from the width and the 64 by 80 cell, not from the vertical scale, so the
    // flame keeps its shape: a width of 80 gives a height of 100.
    const float height = width * FLAME_FRAME_SIZE.y / FLAME_FRAME_SIZE.x;
    const Vec2 foot = image.position + Vec2{point.x * kx, point.y * ky};
    // The scenario's point is the foot of the flame, so the rectangle is centred on it sideways
    // and stands on it.
    return {{foot.x - width / 2, foot.y - height}, {width, height}};
}

// ---- lifecycle ---------------------------------------------------------------------------------

void DuelAtmosphere::_ready() {
    left_shade_ = shade_ramp(true);
    disc_sprite_ = make_disc_sprite();
    right_shade_ = shade_ramp(false);
    // The layers come before the next two calls, because apply_lighting needs the material made
    // here and relayout places the controls made here.
    build_layers();
    apply_lighting();
    relayout();
}

void DuelAtmosphere::build_layers() {
    auto full = [](mv::Control* c) {
        c->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        return c;
    };
    // The background is not anchored like the other layers: relayout gives it the fitted image
    // rectangle, which can differ from this control's own.
    auto background = std::make_unique<mv::TextureRect>(picture_, "AuthorForestBackground");
    background->set_mouse_filter(mv::MouseFilter::Ignore);
    background->set_stretch(mv::TextureRect::Stretch::Scale);
    background->set_expand(true);
    // One material serves both the background and the rims, so a parameter set once changes both
    // together.
    lighting_ = mv::ShaderMaterial::with_program(LIGHTING_PROGRAM);
    background->set_material(lighting_);
    background_ = add_child(std::move(background));

    // Siblings draw in the order they are added: shades over the picture, then particles, then
    // flames, and last the rims, which must cover the feet of the flames.
    shades_ = static_cast<Layer*>(full(add_child(std::make_unique<Layer>(
        "HandSceneryContrast", [this](mv::Canvas& c) { draw_shades(c); }))));
    particles_ = static_cast<Layer*>(full(add_child(std::make_unique<Layer>(
        "ScenarioParticles", [this](mv::Canvas& c) { draw_scenario_particles(c); }))));
    // Over the cards and hands of the duel, under its overlay layers (higher levels).
    foreground_canvas_ =
        add_child(std::make_unique<mv::CanvasLayer>(1, "ForegroundParticleCanvas"));
    foreground_ = foreground_canvas_->add_child(std::make_unique<Layer>(
        "ParticlesOverCards", [this](mv::Canvas& c) { draw_foreground_particles(c); }));
    foreground_->set_texture_filter(mv::TextureFilter::Nearest);
    flames_ = static_cast<Layer*>(full(add_child(std::make_unique<Layer>(
        "AuthoredTorchFlames", [this](mv::Canvas& c) { draw_flames(c); }))));
    rims_ = static_cast<Layer*>(full(add_child(
        std::make_unique<Layer>("TorchFrontRims", [this](mv::Canvas& c) { draw_rims(c); }))));
    // The rims are cut from the picture (their UVs are its fractions), so they take its light.
    rims_->set_material(lighting_);
}

void DuelAtmosphere::apply_lighting() {
    // Without a material there is nothing to set; this is the state before build_layers has run.
    if (!lighting_)
        return;
    const ScenarioDefinition& s = *scenario_;
    std::vector<Vec2> sources = s.flames;
    sources.insert(sources.end(), s.lamps.begin(), s.lamps.end());
    // Flames stand first in the list, so when there are more sources than the shader takes, the
    // lamps at the end are the first to be dropped.
    const int count = std::min<int>(static_cast<int>(sources.size()), Scenarios::MAX_LIGHT_SOURCES);
    const Vec2 source = Scenarios::SOURCE_SIZE;
    // Radii and positions become fractions of the source picture, so the light does not depend on
    // the screen size; a source halfway across gets an x of 0.5.
    const Vec2 radius{s.light_radius.x / source.x, s.light_radius.y / source.y};
    std::vector<Vec2> positions, radii;
    std::vector<Color> colours;
    std::vector<float> strengths;
    // The arrays are filled to their full length each time, so no light of an earlier scenario
    // stays in an unused slot.
    for (int k = 0; k < Scenarios::MAX_LIGHT_SOURCES; ++k) {
        const bool lit = k < count;
        const Vec2 at = lit ? sources[static_cast<std::size_t>(k)] : Vec2{-2, -2};
        positions.push_back({at.x / source.x, at.y / source.y});
        radii.push_back(radius);
        colours.push_back(s.light_color);
        // Unused slots get strength 0, while a used slot whose scenario gives no positive strength
        // counts as 1.
        strengths.push_back(lit ? (s.light_strength > 0 ? s.light_strength : 1.0f) : 0.0f);
    }
    lighting_->set_parameter("light_positions", positions);
    lighting_->set_parameter("light_radii", radii);
    lighting_->set_parameter("light_colours", colours);
    lighting_->set_parameter("light_strengths", strengths);
    lighting_->set_parameter("light_count", count);
    lighting_->set_parameter("lantern_mode", s.fire == "none");
    // Scenarios 1 and 3 move their foliage fully, the others at a quarter of that.
    lighting_->set_parameter("foliage_motion", map_id_ == 1 || map_id_ == 3 ? 1.0f : 0.25f);
    lighting_->set_parameter("elapsed", static_cast<float>(elapsed_));
    lighting_->set_parameter("motion_enabled", reduced_motion_ ? 0.0f : 1.0f);
}

// Safe to call early in the sense that each child is checked for null, so a size change before
// _ready only asks for this control's own redraw.
void DuelAtmosphere::relayout() {
    if (background_)
        background_->place_at(image_canvas_rect());
    // This layer hangs on a separate canvas, so it needs the global position where the anchored
    // layers use the local one.
    if (foreground_)
        foreground_->set_rect({global_position(), size()});
    queue_redraw();
    for (mv::Control* layer :
         {static_cast<mv::Control*>(shades_), static_cast<mv::Control*>(particles_),
          static_cast<mv::Control*>(foreground_), static_cast<mv::Control*>(flames_),
          static_cast<mv::Control*>(rims_)})
        if (layer)
            layer->queue_redraw();
}

void DuelAtmosphere::_size_changed() {
    relayout();
}

void DuelAtmosphere::_process(double delta) {
    const AudioManager* audio = AudioManager::get();
    // Without an audio manager motion stays on.
    reduced_motion_ = audio && audio->reduced_motion;
    // The clock stands still under reduced motion and carries on from the same value afterwards,
    // so nothing jumps when the setting is switched back.
    if (!reduced_motion_ && delta > 0)
        elapsed_ += delta;
    if (lighting_) {
        lighting_->set_parameter("elapsed", static_cast<float>(elapsed_));
        lighting_->set_parameter("motion_enabled", reduced_motion_ ? 0.0f : 1.0f);
    }
    // The canvas layer's child does not follow our rect by anchors.
    if (foreground_ && foreground_->rect() != Rect2{global_position(), size()})
        foreground_->set_rect({global_position(), size()});
    // Shades and rims are left out because their shapes depend only on the layout; the flicker of
    // light on the rims comes from the shader parameters set above.
    for (Layer* layer : {particles_, foreground_, flames_})
        if (layer)
            layer->queue_redraw();
}

// ---- drawing -----------------------------------------------------------------------------------

void DuelAtmosphere::_draw(mv::Canvas& canvas) {
    // Opaque black fills whatever the fitted picture leaves uncovered.
    canvas.draw_rect({{}, size()}, {0, 0, 0, 1});
}

void DuelAtmosphere::draw_shades(mv::Canvas& canvas) const {
    const Vec2 s = size();
    // Portrait and zero-width sizes get no shades.
    if (s.x < s.y || !s.x)
        return;
    const StageGeometry g = geometry();
    const Rect2 image = g.image, arena = g.arena();
    // Each shade fills the gap between the picture's edge and the arena. For a picture from 100 to
    // 1100 and an arena from 300 to 900, both gaps are 200 wide; a gap of zero or less is skipped.
    const float left = arena.position.x - image.position.x;
    const float right = image.end().x - arena.end().x;
    if (left > 0)
        canvas.draw_gradient({image.position, {left, image.size.y}}, left_shade_);
    if (right > 0)
        canvas.draw_gradient({{arena.end().x, image.position.y}, {right, image.size.y}},
                             right_shade_);
}

void DuelAtmosphere::draw_rims(mv::Canvas& canvas) const {
    if (scenario_->fire == "none" || !picture_)
        return;
    const Rect2 image = image_canvas_rect();
    const float kx = image.size.x / Scenarios::SOURCE_SIZE.x,
                ky = image.size.y / Scenarios::SOURCE_SIZE.y;
    // Each rim is a piece of the picture drawn again at its own place, over the flames, so the
    // fire appears to burn behind the front edge. The target is scaled to the screen while the
    // region stays in source pixels.
    for (const Rect2& r : scenario_->front_rims)
        canvas.draw_texture_rect_region(
            picture_,
            {image.position + Vec2{r.position.x * kx, r.position.y * ky},
             {r.size.x * kx, r.size.y * ky}},
            r);
}

void DuelAtmosphere::draw_flames(mv::Canvas& canvas) const {
    if (scenario_->fire == "none" || !flame_sheet_)
        return;
    for (std::size_t t = 0; t < scenario_->flames.size(); ++t) {
        const int frame = flame_frame(static_cast<int>(t));
        // The frames lie side by side in one row, so frame 2 starts at x = 128.
        const Rect2 region{{FLAME_FRAME_SIZE.x * static_cast<float>(frame), 0}, FLAME_FRAME_SIZE};
        canvas.draw_texture_rect_region(flame_sheet_, flame_rect(static_cast<int>(t)), region);
    }
}

void DuelAtmosphere::draw_scenario_particles(mv::Canvas& canvas) const {
    draw_particle_field(canvas, false);
    draw_sparks(canvas);
    draw_leaves(canvas);
}

void DuelAtmosphere::draw_foreground_particles(mv::Canvas& canvas) const {
    // Its layer stands on its own canvas at our place, so it draws in our coordinates.
    draw_particle_field(canvas, true);
}

void DuelAtmosphere::draw_particle_field(mv::Canvas& canvas, bool foreground) const {
    const Rect2 image = image_canvas_rect();
    if (!image.has_area())
        return;
    const double t = elapsed_;
    // One unit of particle size, never under a pixel: a picture 2400 wide gives 2, and one 900
    // wide gives 1.
    const float pixel = std::max(1.0f, image.size.x / 1200.0f);
    const float glow = map_id_ >= 3 ? 1.16f : 1.0f;
    const int count = foreground ? FOREGROUND_PARTICLES : scenario_->particle_count;
    const Color tint = scenario_->particles;
    const Color core = toward_white(tint, 0.34f);
    for (int i = 0; i < count; ++i) {
        // The offset of 37 gives the foreground seeds of its own, so it does not repeat the paths
        // of the first background particles.
        const double s = foreground ? i + 37 : i;
        // The phase runs from 0 to 1 in about 53 seconds behind the cards and 38 in front, and the
        // seed term starts the particles at different points of it.
        const float p = frac(t * (foreground ? 0.026 : 0.019) + 0.137 * s);
        const float n = frac(0.413 * s);
        // Multiples of fixed fractions scatter the particles evenly without a random generator.
        // The foreground keeps to the middle, 31 to 69 percent of the width, and the background
        // uses nearly all of it.
        const Vec2 base =
            foreground ? Vec2{0.31f + 0.38f * frac(0.618 * s), 0.16f + 0.68f * frac(0.371 * s)}
                       : Vec2{0.025f + 0.95f * frac(0.618 * s), 0.06f + 0.88f * frac(0.371 * s)};
        const float drift_x =
            (foreground ? 0.018f : 0.014f) * static_cast<float>(std::sin(0.38 * t + 1.7 * s));
        // Negative y is up, so a particle climbs by up to 0.11 of the picture's height, or 0.16 in
        // front, and starts again at its base when the phase wraps.
        const float drift_y = (foreground ? -0.16f : -0.11f) * p +
                              0.018f * static_cast<float>(std::cos(0.25 * t + s));
        const Vec2 centre = round(image.position + Vec2{(base.x + drift_x) * image.size.x,
                                                        (base.y + drift_y) * image.size.y});
        if (!image.has_point(centre))
            continue;
        const float r = pixel * (0.85f + (foreground ? 2.25f : 1.25f) * n);
        // The negative half of the sine is cut to 0, so a particle rests at its base brightness
        // about half the time and then swells once.
        const float pulse = std::max(0.0f, static_cast<float>(std::sin(1.25 * t + 1.9 * s)));
        const float a =
            std::min(1.0f, (0.46f + 0.46f * pulse * pulse) * (foreground ? 0.46f : 0.77f) * glow);
        // Three discs, from wide and faint to narrow and strong, build the glow; the small square
        // on top gives it a crisp centre.
        disc(canvas, disc_sprite_, centre, 3.2f * r, with_alpha(tint, 0.12f * a));
        disc(canvas, disc_sprite_, centre, 1.8f * r, with_alpha(tint, 0.25f * a));
        disc(canvas, disc_sprite_, centre, r, with_alpha(tint, 0.72f * a));
        const float side = std::max(1.0f, std::round(0.75f * r));
        bar(canvas, centre, {side, side}, with_alpha(core, a));
        // Only the largest background particles get a cross. Index 2 is the first, as 0.413 * 2 =
        // 0.826; at a pixel of 1 its bars are 4 by 1 and 1 by 4.
        if (!foreground && n > 0.82f) {
            const float th = std::max(1.0f, std::round(0.7f * pixel));
            bar(canvas, centre, {4 * th, th}, with_alpha(tint, 0.56f * a));
            bar(canvas, centre, {th, 4 * th}, with_alpha(tint, 0.56f * a));
        }
    }
}

void DuelAtmosphere::draw_sparks(mv::Canvas& canvas) const {
    if (scenario_->fire == "none" || reduced_motion_)
        return;
    const Rect2 image = image_canvas_rect();
    if (!image.has_area())
        return;
    const double t = elapsed_;
    const Color tint = scenario_->fire == "blue" ? BLUE_SPARK : WARM_SPARK;
    const Color hot = toward_white(tint, 0.18f);
    const float pixel = std::max(1.0f, image.size.x / 1500.0f);
    const float k = image.size.x / Scenarios::SOURCE_SIZE.x;
    const float ky = image.size.y / Scenarios::SOURCE_SIZE.y;
    for (std::size_t torch = 0; torch < scenario_->flames.size(); ++torch) {
        const Vec2 point = scenario_->flames[torch];
        const Vec2 foot = image.position + Vec2{point.x * k, point.y * ky};
        for (int j = 0; j < SPARKS_PER_TORCH; ++j) {
            // The factor 17 exceeds the 16 sparks of a torch, so seeds do not overlap: torch 0
            // uses 0 to 15 and torch 1 uses 17 to 32.
            const double s = 17.0 * static_cast<double>(torch) + j;
            // The rate lies between 0.17 and 0.33 cycles per second, so a spark lives roughly
            // three to six seconds.
            const float p = frac(t * (0.17 + std::fmod(0.173 * s, 0.16)) + 0.139 * s);
            // The sway grows from 3 to 13 source pixels as the spark ages, around a fixed offset
            // of at most 5 to either side.
            const float x_offset =
                static_cast<float>(std::sin(0.82 * t + 2 * s)) * (3 + 10 * p) * k +
                (frac(0.317 * s) - 0.5f) * 10 * k;
            // Sparks climb from 0.58 to 1.73 flame widths above the foot. The flame is 1.25 widths
            // tall, so they start inside it and end above it; the horizontal scale is used here as
            // it is for the flame's height.
            const float rise = scenario_->flame_width * (0.58f + 1.15f * p) * k;
            const Vec2 centre = round(foot + Vec2{x_offset, -rise});
            if (!image.has_point(centre))
                continue;
            // The fade reaches 0 as the phase nears 1, which hides the jump back to the start.
            const float alpha =
                (1 - p) * (0.72f + 0.28f * static_cast<float>(std::sin(2 * t + 1.6 * s)));
            const float r = std::max(1.0f, pixel * (0.9f + 1.2f * frac(0.417 * s)));
            disc(canvas, disc_sprite_, centre, 3.2f * r, with_alpha(tint, 0.13f * alpha));
            bar(canvas, centre, {r, 3 * r}, with_alpha(hot, 0.84f * alpha));
            bar(canvas, centre, {3 * r, r}, with_alpha(tint, 0.62f * alpha));
        }
    }
}

void DuelAtmosphere::draw_leaves(mv::Canvas& canvas) const {
    if (!scenario_->leaves || reduced_motion_)
        return;
    const Rect2 image = image_canvas_rect();
    if (!image.has_area())
        return;
    const double t = elapsed_;
    const float pixel = std::max(1.0f, image.size.x / 1300.0f);
    // All leaves share one colour, so it is packed once before the loop.
    const std::uint32_t colour = mv::pack_rgba8(with_alpha(LEAF, 0.32f));
    static constexpr std::uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    for (int i = 0; i < LEAVES; ++i) {
        const float p = frac(0.022 * t + 0.061 * i);
        // A leaf crosses from left to right and re-enters on the left. Its height waves through
        // exactly one sine period per phase cycle, so it does not jump when p wraps. At time 0,
        // leaf 1 has p = 0.061 and x = 0.015 + 0.97 * 0.198, about 0.207.
        const Vec2 at{
            0.015f + 0.97f * frac(p + 0.137 * i),
            0.08f + 0.8f * frac(0.173 * i) +
                0.025f * std::sin(2 * std::numbers::pi_v<float> * p + static_cast<float>(i))};
        const Vec2 centre = round(image.position + Vec2{at.x * image.size.x, at.y * image.size.y});
        if (!image.has_point(centre))
            continue;
        // A slanted four-cornered shape, three units wide and two high, split into two triangles
        // along the line from corner 0 to corner 2. It has no texture, so the texture coordinates
        // stay empty.
        const mv::Vertex v[4] = {{centre + Vec2{-pixel, 0}, {}, colour},
                                 {centre + Vec2{pixel, -pixel}, {}, colour},
                                 {centre + Vec2{2 * pixel, 0}, {}, colour},
                                 {centre + Vec2{0, pixel}, {}, colour}};
        canvas.add_triangles(v, idx, nullptr);
    }
}

}  // namespace mirre
