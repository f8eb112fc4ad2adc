/*
 * Shows a card as a stack of child layers and animates it by changing plain numbers. configure
 * stores the card's data, the first entry into the tree builds the layers, and refresh then copies
 * the current state into their places, textures and shader parameters, every frame and on demand.
 * The effects are tweens that write members such as the highlight amount or the capture light,
 * which the next refresh picks up, so no effect touches a layer itself. A concealed card is the
 * exception to the layers: they are all hidden and the face paints its portrait directly.
 */
#include "ui/mirre_card.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "audio/audio_manager.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/anim_system.h"
#include "engine/anim/tween.h"
#include "engine/base/clock.h"
#include "engine/base/utf8.h"
#include "engine/platform/content_scale.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {

using mv::Color;
using mv::Rect2;
using mv::Vec2;

namespace {

constexpr Color TEXT_COLOUR = Color::hex_rgb(0xf4ead0);
constexpr Color BADGE_FILL = Color::hex_rgb(0x08100e);
constexpr Color BADGE_OUTLINE = Color::hex_rgb(0xb6a474);
// The header starts _capture_light, _prism_strength and _sheen_progress at these resting values
// (0.52, 0.88 and 1.75 below), written out again as numbers. Change both places together, or a new
// face will look different from one whose effect has run out.
constexpr float REST_LIGHT = 0.52f;
constexpr float REST_PRISM = 0.88f;
constexpr float SHEEN_START = -0.55f;
constexpr float SHEEN_END = 1.75f;

// Card fonts by size; the face asks for them every frame.
const mv::Font& card_font(int size) {
    // Entries are never removed, and an unordered_map keeps its elements in place when it grows,
    // so a returned font stays valid after later calls with other sizes.
    static std::unordered_map<int, mv::FontRef> fonts;
    auto& slot = fonts[size];
    if (!slot)
        slot = mv::Font::load(CARD_FONT, size, 700);
    return *slot;
}

// Scales by the smaller of the two ratios and centres the result. A 50 x 50 picture in a 100 x 200
// box gets k = min(2, 4) = 2, so it becomes 100 x 100 at (0, 50). A picture without area takes the
// whole box, which avoids a division by zero.
Rect2 fit_keep_aspect(Vec2 box, Vec2 picture) {
    if (picture.x <= 0 || picture.y <= 0)
        return {{}, box};
    const float k = std::min(box.x / picture.x, box.y / picture.y);
    const Vec2 size = picture * k;
    return {(box - size) * 0.5f, size};
}

const mv::TextureRef& program_canvas() {
    // One white pixel, made on the first call and shared by all colour layers; the tint comes from
    // the colour given at draw time.
    static const mv::TextureRef white = [] {
        mv::Image pixel(1, 1);
        pixel.fill({1, 1, 1, 1});
        return mv::Texture::from_image(std::move(pixel));
    }();
    return white;
}

mv::MaterialRef program(const char* path) {
    return mv::ShaderMaterial::with_program(path);
}

}  // namespace

// ---- card art ------------------------------------------------------------------------------

std::string_view card_art_path(std::string_view card_or_figure_id) {
    const std::string figure = PrennaZaroRules::figure_id(card_or_figure_id);
    // The first matching entry wins, so a second entry for the same figure would have no effect.
    for (const CardArtEntry& entry : CARD_ART)
        if (entry.figure_id == figure)
            return entry.path;
    return {};
}

mv::TextureRef card_art(std::string_view card_or_figure_id) {
    const std::string_view path = card_art_path(card_or_figure_id);
    return path.empty() ? nullptr : mv::load_texture(std::string(path));
}

// ---- layers --------------------------------------------------------------------------------

void CardLayer::_draw(mv::Canvas& canvas) {
    canvas.set_blend_mode(blend);
    switch (fill) {
        case Fill::Colour:
            // A picture of our own, not the engine's plain white (which draws untextured), so
            // that the layer's program gets UV over the whole rectangle.
            canvas.draw_texture_rect(program_canvas(), {{}, size}, false, colour);
            break;
        case Fill::Stretch:
            canvas.draw_texture_rect(texture, {{}, size});
            break;
        case Fill::Fit:
            // The fit needs the picture's size, so a layer without a texture has to be skipped
            // here.
            if (texture)
                canvas.draw_texture_rect(texture, fit_keep_aspect(size, texture->size()));
            break;
        case Fill::Custom:
            if (custom)
                custom(canvas);
            break;
    }
    // The blend mode belongs to the canvas, not to the layer. Without this, whatever is drawn
    // after an additive layer would be added too.
    canvas.set_blend_mode(mv::BlendMode::Mix);
}

std::optional<Rect2> CardLayer::clip_rect() const {
    if (!clip)
        return std::nullopt;
    return Rect2({}, size);
}

// ---- the face ------------------------------------------------------------------------------

MirreCard::MirreCard() : mv::Button("", "MirreCard") {
    set_focus_mode(mv::FocusMode::All);
    set_cursor_shape(mv::CursorShape::PointingHand);
    comparison_colour = MirreVantleUI::PLAYER_LIGHT;
    // A face is ten layers; at rest they are one picture, and a board of faces a few draw calls.
    set_flattened(true);
}

MirreCard::~MirreCard() = default;

// Call this before the face first enters the tree: build_layers reads prismatic and
// complete_card_art once, to decide which prism layers exist and how the art is filtered. A later
// call still changes the data and the portrait, but adds no layers.
void MirreCard::configure(std::string id, CardDefinition data, mv::TextureRef texture,
                          std::string owner) {
    card_id = std::move(id);
    card_data = std::move(data);
    portrait = std::move(texture);
    card_owner = std::move(owner);
    complete_card_art = card_data.complete_card_art;
    prismatic = card_data.finish == "prismatic";
    set_tooltip_text("");
    queue_redraw();
}

Rect2 MirreCard::art_window() const {
    const Vec2 s = size();
    return {0.07f * s.x, 0.205f * s.y, 0.86f * s.x, 0.69f * s.y};
}

Vec2 MirreCard::badge_center(Direction direction) const {
    // Indexed by the numeric value of the direction, so the order top, right, bottom, left must
    // match the enum. complete_ring_center relies on the same order.
    static constexpr Vec2 fractions[4] = {
        {0.5f, 0.175f}, {0.88f, 0.5f}, {0.5f, 0.89f}, {0.12f, 0.5f}};
    return size() * fractions[static_cast<int>(direction)];
}

int MirreCard::power_font_size(float radius) {
    // Rounds down and never goes below 6. A face 200 wide has badges of radius 13.4, and 13.4 *
    // 1.4 = 18.76 gives size 18.
    return std::max(6, static_cast<int>(std::floor(radius * 1.4f)));
}

namespace {
// How far the face is popped out, from 0 to 1. A selected draggable card counts as fully popped at
// once, without a tween; taking the larger value keeps selection and highlight from adding up.
float popped_amount(const MirreCard& card) {
    return std::max(card._highlight_amount, card.selected && card.draggable ? 1.0f : 0.0f);
}
}  // namespace

float MirreCard::visual_scale() const {
    // Both enlargements add up, so a popped card that is also zoomed for reading reaches 1.195
    // times its size.
    return 1.0f + 0.12f * popped_amount(*this) + 0.075f * _readable_zoom_amount;
}

Vec2 MirreCard::visual_offset() const {
    const Vec2 shift = mv::uses_touch_layout() ? Vec2{-0.3f, -0.1f} : Vec2{-0.18f, -0.035f};
    const float a = popped_amount(*this);
    // The first term moves a popped card up and to the left, the second takes back half of the
    // growth so that it scales about its centre. Fully popped at 200 x 260 without a touch layout:
    // the shift is (-36, -9.1), half the growth is (12, 15.6), and the face starts at (-48,
    // -24.7).
    return size() * shift * a - size() * ((visual_scale() - 1.0f) * 0.5f);
}

Rect2 MirreCard::visual_extent() const {
    return {visual_offset(), size() * visual_scale()};
}

Rect2 MirreCard::outer_extent() const {
    const float w = size().x, h = size().y;
    // A margin on all sides plus extra room on top, measured from the resting size without pop or
    // zoom. For an owned 200 x 260 face the margin is 12 and the extra 8 + 5 = 13, which gives
    // (-12, -25) and 224 x 297. Without an owner the margin is just 5.
    const float m = card_owner.empty() ? 0.025f * w : std::max(12.0f, 0.025f * w);
    const float t = std::min(8.0f, 0.045f * w) + std::min(5.0f, 0.03f * w);
    return {-m, -t - m, w + 2 * m, h + t + 2 * m};
}

Rect2 MirreCard::complete_art_rect() const {
    const Vec2 s = size();
    // Fills the height and follows the picture's proportions in width: a 100 x 200 picture on a
    // 200 x 260 face is 130 wide and starts at x = 35. A very wide picture gives a negative x.
    // Without a usable portrait the rectangle is the whole face.
    float w = s.x;
    if (portrait && portrait->size().y > 0)
        w = s.y * portrait->size().x / portrait->size().y;
    return {(s.x - w) * 0.5f, 0.0f, w, s.y};
}

Vec2 MirreCard::complete_ring_center(Direction direction) const {
    static constexpr Vec2 fractions[4] = {
        {0.5f, 0.052f}, {0.91f, 0.5f}, {0.5f, 0.964f}, {0.087f, 0.5f}};
    const Rect2 r = complete_art_rect();
    // Fractions of the picture, not of the face, so the rings stay on the printed values when the
    // picture is narrower than the face.
    return r.position + r.size * fractions[static_cast<int>(direction)];
}

std::string MirreCard::title_text() const {
    return mv::utf8_upper(card_data.name.empty() ? card_id : card_data.name);
}

TitleFit MirreCard::fit_title(std::string_view title, float width, float height) {
    TitleFit fit;
    fit.region = {0.255f * width, 0.04f * height, 0.56f * width, 0.076f * height};
    const float avail_w = std::max(1.0f, fit.region.size.x - std::max(2.0f, 0.02f * width));
    const float avail_h = std::max(1.0f, fit.region.size.y - 1.0f);
    // Starts at 7.5% of the width, within 6 to 26, and goes down one size at a time until the
    // title fits in both directions. A face 200 wide starts at 15 and has 112 - 4 = 108 units for
    // the text.
    int size = std::clamp(static_cast<int>(std::lround(0.075f * width)), 6, 26);
    while (size > 6) {
        const mv::Font& f = card_font(size);
        if (f.string_width(title) <= avail_w && f.line_height() <= avail_h)
            break;
        --size;
    }
    const mv::Font& font = card_font(size);
    fit.font_size = size;
    // Takes effect when even size 6 is too large. If the title then measures 135 units for 108
    // available, the scale is 0.8. The centring box is divided by it, 112 / 0.8 = 140, because the
    // text is laid out inside the scaled frame and must cover the full band once scaled.
    fit.scale = std::min({1.0f, avail_w / std::max(1.0f, font.string_width(title)),
                          avail_h / std::max(1.0f, font.line_height())});
    fit.box_width = fit.region.size.x / fit.scale;
    // Measured from the band's centre, so that the middle of the line, not its baseline, sits
    // there.
    fit.baseline = std::round((font.ascent() - font.descent()) / 2.0f);
    return fit;
}

mv::TextureRef MirreCard::framed_portrait(const mv::TextureRef& source) {
    if (!source)
        return nullptr;
    // Kept by texture id for the life of the program, since refresh asks for the crop every frame
    // and finding the used rectangle means looking through the pixels.
    static std::unordered_map<std::uint64_t, mv::TextureRef> crops;
    if (auto it = crops.find(source->id()); it != crops.end())
        return it->second;
    mv::TextureRef result = source;
    if (const auto& image = source->image(); image && !image->empty()) {
        const mv::Rect2i used = image->used_rect();
        const bool whole =
            used.x == 0 && used.y == 0 && used.w == image->width() && used.h == image->height();
        if (used.has_area() && !whole)
            result = mv::Texture::cropped(source, used);
    }
    // Stored even when the result is the source itself, so that a picture that needs no crop is
    // not examined again each frame.
    crops.emplace(source->id(), result);
    return result;
}

Color MirreCard::owner_colour() const {
    // Everyone but "human" gets the rival's light, while refresh picks the enemy background for
    // "ai" alone. A card with some other owner therefore shows rival light on the player
    // background.
    return card_owner == "human" ? MirreVantleUI::PLAYER_LIGHT : MirreVantleUI::RIVAL_LIGHT;
}

// ---- lifecycle -----------------------------------------------------------------------------

void MirreCard::build_layers() {
    // The layers are created from back to front, from the halo to the reflection. A new layer has
    // to go in at the depth where it should appear.
    _frame_texture = mv::load_texture(FRAME_SOURCE);
    _player_background = mv::load_texture(PLAYER_CARD_BACKGROUND);
    _enemy_background = mv::load_texture(ENEMY_CARD_BACKGROUND);
    using Fill = CardLayer::Fill;
    auto add = [](mv::Node* parent, const char* name, Fill fill) {
        auto* layer = parent->make_child<CardLayer>(name, fill);
        return layer;
    };
    _halo = add(this, "SelectionHalo", Fill::Colour);
    _halo_material = program("src/ui/deck_hover_glow");
    _halo_material->set_parameter("projection_strength", 0.0f);
    _halo->set_material(_halo_material);

    _background = add(this, "CardIdentityBackground", Fill::Stretch);
    _background->set_texture_filter(mv::TextureFilter::Nearest);
    _wash = add(this, "ComparisonBackgroundFlash", Fill::Colour);
    _wash->blend = mv::BlendMode::Add;
    // This layer paints nothing, as its custom callback stays empty. It holds the art layers and
    // clips them to its rectangle, and their positions are relative to it.
    _window = add(this, "SceneWindow", Fill::Custom);
    _window->clip = true;
    _art = add(_window, "CardArt", Fill::Fit);
    _art->set_texture_filter(complete_card_art ? mv::TextureFilter::Linear
                                               : mv::TextureFilter::Nearest);
    _light_material = program("src/ui/ownership_light");
    // The prism layer exists just for prismatic cards, and the capture flash needs complete art as
    // well. Both pointers are otherwise null, hence the checks in refresh.
    if (prismatic) {
        _prism = add(_window, "PrismaticPortrait", Fill::Fit);
        _prism->set_texture_filter(mv::TextureFilter::Linear);
        _prism_material = program("src/ui/prismatic_card");
        _prism->set_material(_prism_material);
        if (complete_card_art) {
            _capture_flash = add(_window, "CompleteCardCaptureFlash", Fill::Fit);
            _capture_flash->set_texture_filter(mv::TextureFilter::Linear);
            _tint_material = program("src/ui/prismatic_capture_tint");
            _capture_flash->set_material(_tint_material);
        }
    }
    _frame = add(this, "ElementalMetalFrame", Fill::Stretch);
    _frame->set_texture_filter(mv::TextureFilter::Nearest);
    _emblem_material = program("src/ui/ownership_emblem");
    _decoration = add(this, "CardPerimeter", Fill::Custom);
    _decoration->set_texture_filter(mv::TextureFilter::Nearest);
    // The layer calls back into the face, so title, values and badges are read from the live card
    // data when it is drawn.
    _decoration->custom = [this](mv::Canvas& c) { draw_decoration(c); };
    _reflection = add(this, "EnvironmentReflection", Fill::Colour);
    _reflection_material = program("src/ui/card_reflection");
    _reflection_material->set_parameter("frame_mask", _frame_texture);
    _reflection->set_material(_reflection_material);
    _layers_built = true;
}

void MirreCard::_enter_tree() {
    mv::Button::_enter_tree();
    for (mv::ButtonStyle style :
         {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed,
          mv::ButtonStyle::Focus, mv::ButtonStyle::Disabled})
        set_style(style, nullptr);
    // A face can enter the tree more than once, for example when it moves to another parent. The
    // flag keeps the layers from being added a second time.
    if (!_layers_built)
        build_layers();
    set_process(true);
    _update_focus_priority();
    refresh();
}

void MirreCard::_size_changed() {
    refresh();
}

void MirreCard::_process(double delta) {
    // The player's setting overwrites the public field every frame while an audio manager exists,
    // so a value set from outside lasts until the next frame at most.
    if (const AudioManager* audio = AudioManager::get())
        reduced_motion = audio->reduced_motion;
    apply_reduced_motion();
    // This time drives the reflection alone. It stands still while the face is hidden or motion is
    // reduced, so the reflection later goes on from where it stopped.
    if (!reduced_motion && is_visible_in_tree())
        _elapsed += delta;
    refresh();
}

void MirreCard::apply_reduced_motion() {
    // Runs every frame, so turning the setting on in the middle of an effect ends it at once.
    // Killing a tween leaves its value halfway, which is why each one is also set to its final
    // value here.
    if (!reduced_motion)
        return;
    if (_highlight_tween) {
        stop(_highlight_tween);
    }
    _highlight_amount = highlighted ? 1.0f : 0.0f;
    if (_zoom_tween) {
        stop(_zoom_tween);
        _readable_zoom_amount = _hover && readable_zoom ? 1.0f : 0.0f;
    }
    if (_capture_tween) {
        stop(_capture_tween);
        _capture_light = REST_LIGHT;
    }
    if (_sheen_tween) {
        stop(_sheen_tween);
        _sheen_progress = SHEEN_END;
    }
    if (prismatic) {
        stop(_burst_tween);
        stop(_prism_capture_tween);
        _prism_burst = 0.0f;
        _prism_capture_flash = 0.0f;
        // A capture sets the strength to 0 and brings it back in its last step. If that tween is
        // killed earlier, the finish would stay dark without this line.
        _prism_strength = REST_PRISM;
    }
}

int MirreCard::running_animations() const {
    int n = 0;
    for (const auto* t : {&_highlight_tween, &_zoom_tween, &_capture_tween, &_sheen_tween,
                          &_burst_tween, &_prism_capture_tween})
        if (*t && t->get()->is_valid())
            ++n;
    return n;
}

CardLayer* MirreCard::layer(std::string_view name) const {
    return find_child_as<CardLayer>(name, true);
}

void MirreCard::refresh() {
    queue_redraw();
    if (!_layers_built)
        return;
    CardLayer* all[] = {_halo,  _background,    _wash,  _window,     _art,
                        _prism, _capture_flash, _frame, _decoration, _reflection};
    const Vec2 size = this->size();
    // Besides leaving nothing to show, this guards the code below, which reads the portrait's size
    // and divides by the width.
    if (!portrait || size.x < 1.0f) {
        for (CardLayer* l : all)
            if (l)
                l->hide();
        return;
    }
    for (CardLayer* l : all)
        if (l)
            l->queue_redraw();

    const Color owner = owner_colour();
    _light_material->set_parameter("owner_colour", owner);
    _light_material->set_parameter("light_strength", _capture_light);
    _light_material->set_parameter("sheen_progress", _sheen_progress);
    _emblem_material->set_parameter("owner_colour", owner);

    const Vec2 o = visual_offset();
    const float s = visual_scale();
    const Vec2 d = size * s;

    // Sizes are given already enlarged and the scale is put back to 1, so nothing is scaled twice.
    auto place = [](CardLayer* l, Vec2 at, Vec2 sz) {
        l->set_position(at);
        l->set_scale({1, 1});
        l->size = sz;
    };

    if (concealed) {
        // A face-down card is nothing but its back, which the face draws itself.
        for (CardLayer* l : all)
            if (l)
                l->hide();
        return;
    }

    // A face that merely has the keyboard focus gets corner ticks but no halo.
    const bool halo = selected || _hover || highlighted;
    _halo->set_visible(halo);
    // Reaches 12% beyond the face on every side, hence 1 + 2 * 0.12 = 1.24. Around a face 200 wide
    // it is 248 wide and starts 24 to the left.
    place(_halo, o - d * 0.12f, d * 1.24f);
    _halo_material->set_parameter("silhouette", complete_card_art ? portrait : _frame_texture);
    _halo_material->set_parameter("card_size", d);
    _halo_material->set_parameter("amount", halo ? 1.0f : 0.0f);
    if (complete_card_art) {
        const Vec2 p = portrait->size();
        // Tells the halo how much of the width the fitted picture takes. For d = 200 x 260 and a
        // 100 x 200 picture, w is 130 and fit_scale.x is 0.65; a picture wider than the face is
        // limited to 1.
        const float w = p.y > 0 ? std::min(d.x, d.y * p.x / p.y) : d.x;
        _halo_material->set_parameter("fit_scale", Vec2{w / d.x, 1.0f});
    }

    _art->set_material(ownership_emphasis ? _light_material : nullptr);
    _decoration->show();
    _decoration->set_position(o);
    // Unlike the other layers, the decoration keeps the resting size and is enlarged by its scale.
    // Its drawing can use plain face coordinates, and the stored title fit stays valid while the
    // card pops or zooms.
    _decoration->set_scale({s, s});
    _decoration->size = size;
    _window->show();
    _art->show();

    if (complete_card_art) {
        // A complete picture brings its own frame, title and values. The layers of the standard
        // face are hidden here, and the return below keeps them from being shown again.
        for (CardLayer* l : {_background, _wash, _frame, _reflection})
            l->hide();
        place(_window, o, d);
        place(_art, {}, d);
        _art->texture = portrait;
        if (_prism) {
            _prism->show();
            place(_prism, {}, d);
            _prism->texture = portrait;
            // Taken from the shared clock, not from _elapsed, so all prismatic faces shimmer in
            // step.
            _prism_material->set_parameter("phase", static_cast<float>(mv::ticks_msec()) / 1000.0f);
            _prism_material->set_parameter("strength", _prism_strength);
            _prism_material->set_parameter("burst", _prism_burst);
        }
        if (_capture_flash) {
            _capture_flash->show();
            place(_capture_flash, {}, d);
            _capture_flash->texture = portrait;
            _tint_material->set_parameter("capture_colour", owner);
            _tint_material->set_parameter("flash", _prism_capture_flash);
        }
        return;
    }
    // complete_card_art can change after the layers were built, so each path hides what the other
    // may have shown.
    if (_prism)
        _prism->hide();
    if (_capture_flash)
        _capture_flash->hide();

    const mv::TextureRef& ground = card_owner == "ai" ? _enemy_background : _player_background;
    _background->show();
    place(_background, o, d);
    _background->texture = ground;

    // Unlit it adds nothing: not drawn at all, so a face at rest costs no draw call for it.
    _wash->set_visible(comparison_glow > 0.0f);
    place(_wash, o, d);
    // Even at full glow the added light stays at 62%, so the background remains visible beneath
    // it; a glow of 0.5 gives an alpha of 0.31.
    _wash->colour = comparison_colour.with_alpha(comparison_glow * 0.62f);

    const Rect2 a = art_window();
    place(_window, o + a.position * s, a.size * s);
    const std::string figure =
        card_data.id.empty() ? PrennaZaroRules::figure_id(card_id) : card_data.id;
    // This figure is drawn 10% larger and stays centred. At scale 1, a window 172 wide holds art
    // 189.2 wide that starts at -8.6, and the window's clip cuts off the overhang.
    const float zoom = figure == "caipora" ? 1.1f : 1.0f;
    const Vec2 art_size = a.size * s * zoom;
    place(_art, (a.size * s - art_size) * 0.5f, art_size);
    _art->texture = framed_portrait(portrait);

    _frame->show();
    place(_frame, o, d);
    _frame->texture = _frame_texture;
    _frame->set_material(ownership_emphasis ? _emblem_material : nullptr);

    // An alpha of 0 turns the reflection off. Prismatic cards have a finish of their own and never
    // show it.
    const bool reflect = !prismatic && _environment_reflection.a > 0.0f;
    _reflection->set_visible(reflect);
    place(_reflection, o, d);
    if (reflect) {
        _reflection_material->set_parameter("reflection_color", _environment_reflection);
        _reflection_material->set_parameter("background_mask", ground);
        // Runs from 0 to just under 1 and starts again every 1.4 / 0.12, about 11.7 seconds. After
        // 5 seconds it is 0.6 / 1.4, about 0.43. Taking the remainder in double keeps the motion
        // smooth when the time grows large.
        _reflection_material->set_parameter(
            "phase", static_cast<float>(std::fmod(_elapsed * 0.12, 1.4) / 1.4));
    }
}

void MirreCard::_draw(mv::Canvas& canvas) {
    // Paints in the concealed case alone; an open face leaves everything to its layers. The
    // portrait then serves as the card's back and follows pop and zoom through visual_extent.
    if (!_layers_built || !concealed || !portrait || size().x < 1.0f)
        return;
    canvas.draw_texture_rect(portrait, visual_extent());
}

// ---- decoration ----------------------------------------------------------------------------

bool MirreCard::shows_ticks() const {
    return selected || has_focus();
}

void MirreCard::draw_decoration(mv::Canvas& canvas) const {
    if (concealed || !portrait)
        return;
    if (complete_card_art)
        draw_complete_indicators(canvas);
    else
        draw_standard_decoration(canvas);
}

void MirreCard::draw_ticks(mv::Canvas& c, Rect2 r) const {
    constexpr float L = 8.0f;
    const Vec2 a = r.position, b = r.end();
    // Each row is one open corner, end, corner and end, clockwise from the top left. The arms are
    // 8 units long on a face of any size.
    const Vec2 corners[4][3] = {
        {{a.x, a.y + L}, {a.x, a.y}, {a.x + L, a.y}},
        {{b.x - L, a.y}, {b.x, a.y}, {b.x, a.y + L}},
        {{b.x, b.y - L}, {b.x, b.y}, {b.x - L, b.y}},
        {{a.x + L, b.y}, {a.x, b.y}, {a.x, b.y - L}},
    };
    for (const auto& corner : corners)
        c.draw_polyline(corner, TEXT_COLOUR, 2.0f, true);
}

void MirreCard::draw_digit(mv::Canvas& c, Direction direction, float radius) const {
    const int f = power_font_size(radius);
    const float g = static_cast<float>(f) / 10.0f;
    const std::string text = card_data.side(direction).text();
    const mv::Font& font = card_font(f);
    mv::TextStyle style;
    style.color = TEXT_COLOUR;
    const Vec2 center = badge_center(direction);
    // Leads from the badge's centre to the start of the baseline, as tuned for font size 10 and
    // scaled from there: size 20 gives (-5, 7). The text is not measured, so a much wider value
    // would sit off centre.
    const Vec2 offset{-2.5f * g, 3.5f * g};
    if (roulette_direction == direction) {
        // The origin moves to the badge's centre before the rotation, so the digit spins in place
        // instead of swinging around the face's corner.
        c.set_transform(mv::Transform2D::translation(center) *
                        mv::Transform2D::rotation(roulette_angle));
        c.draw_string(font, offset.round(), text, style);
        c.reset_transform();
    } else {
        c.draw_string(font, (center + offset).round(), text, style);
    }
}

void MirreCard::draw_standard_decoration(mv::Canvas& c) const {
    const Vec2 size = this->size();
    const std::string title = title_text();
    if (title != _fit_title || size != _fit_size) {
        _fit = fit_title(title, size.x, size.y);
        _fit_title = title;
        _fit_size = size;
    }
    mv::TextStyle style;
    style.color = TEXT_COLOUR;
    // The origin becomes the centre of the title band, so the box starts half its width to the
    // left. The centre is rounded to whole units before the squeeze is applied.
    c.set_transform(mv::Transform2D::translation(_fit.region.center().round()) *
                    mv::Transform2D::scaling({_fit.scale, _fit.scale}));
    c.draw_string(card_font(_fit.font_size), {-_fit.box_width / 2.0f, _fit.baseline}, title, style,
                  mv::HAlign::Center, _fit.box_width);
    // The badges below use plain face coordinates, so the title's transform must be gone by then.
    c.reset_transform();

    const float r = std::max(4.0f, 0.067f * size.x);
    const float outline = std::max(1.0f, 0.003f * size.x);
    for (Direction dir : DIRECTIONS) {
        const Vec2 ctr = badge_center(dir);
        const Vec2 diamond[4] = {ctr + Vec2{0, -r}, ctr + Vec2{r, 0}, ctr + Vec2{0, r},
                                 ctr + Vec2{-r, 0}};
        Color fill = BADGE_FILL, line = BADGE_OUTLINE;
        if (std::find(comparison_badges.begin(), comparison_badges.end(), dir) !=
            comparison_badges.end()) {
            // The fill goes towards a darkened form of the comparison colour, at 45%, and the
            // outline towards the full colour, so that the light digit stays readable. At glow 0
            // both keep their resting colours.
            const Color dark{comparison_colour.r * 0.45f, comparison_colour.g * 0.45f,
                             comparison_colour.b * 0.45f, 1.0f};
            fill = mv::lerp_color(BADGE_FILL, dark, comparison_glow);
            line =
                mv::lerp_color(BADGE_OUTLINE, comparison_colour.with_alpha(1.0f), comparison_glow);
        }
        c.draw_colored_polygon(diamond, fill);
        c.draw_polyline(diamond, line, outline, true, true);
        draw_digit(c, dir, r);
    }
    if (shows_ticks())
        draw_ticks(c, {{}, size});
}

void MirreCard::draw_complete_indicators(mv::Canvas& c) const {
    // Ticks and rings follow the fitted picture, which may be narrower than the face. No title or
    // digits are drawn here.
    const Rect2 art = complete_art_rect();
    if (shows_ticks())
        draw_ticks(c, art);
    if (comparison_glow <= 0.0f)
        return;
    const float radius = 0.067f * art.size.x;
    const float width = std::max(1.0f, 0.014f * size().x);
    for (Direction dir : comparison_badges)
        c.draw_circle(complete_ring_center(dir), radius,
                      comparison_colour.with_alpha(comparison_glow), false, width, true, 24);
}

// ---- interaction and effects ---------------------------------------------------------------

void MirreCard::stop(std::shared_ptr<mv::Tween>& handle) {
    // Kill before dropping the handle: letting go of our pointer need not end a tween that the
    // animation system also holds, and it would then go on writing to the same value as its
    // successor.
    if (handle)
        handle->kill();
    handle.reset();
}

std::shared_ptr<mv::Tween> MirreCard::start_tween() {
    return mv::create_tween(*this);
}

void MirreCard::set_hover(bool hover) {
    // Set even without readable_zoom, because the halo depends on it too.
    _hover = hover;
    if (readable_zoom) {
        // The new tween starts at the current amount, not at 0 or 1, so moving the pointer quickly
        // in and out does not make the card jump.
        stop(_zoom_tween);
        const float target = hover ? 1.0f : 0.0f;
        if (reduced_motion) {
            _readable_zoom_amount = target;
        } else {
            _zoom_tween = start_tween();
            _zoom_tween
                ->tween_method<float>([this](float v) { _readable_zoom_amount = v; },
                                      _readable_zoom_amount, target, 0.18, this)
                .set_trans(mv::Trans::Cubic)
                .set_ease(mv::Ease::Out);
        }
    }
    _update_focus_priority();
}

void MirreCard::_mouse_enter() {
    mv::Button::_mouse_enter();
    set_hover(true);
}
void MirreCard::_mouse_exit() {
    mv::Button::_mouse_exit();
    set_hover(false);
}
void MirreCard::_focus_enter() {
    mv::Button::_focus_enter();
    _update_focus_priority();
}
void MirreCard::_focus_exit() {
    mv::Button::_focus_exit();
    _update_focus_priority();
}

void MirreCard::set_highlighted(bool active) {
    // Works in both directions for draggable cards only, so switch the highlight off before
    // clearing draggable. Repeating the current state does not restart the tween.
    if (!draggable || active == highlighted)
        return;
    highlighted = active;
    _update_focus_priority();
    stop(_highlight_tween);
    const float target = active ? 1.0f : 0.0f;
    if (reduced_motion) {
        _highlight_amount = target;
        refresh();
        return;
    }
    _highlight_tween = start_tween();
    _highlight_tween
        ->tween_method<float>([this](float v) { _highlight_amount = v; }, _highlight_amount, target,
                              0.24, this)
        .set_trans(mv::Trans::Cubic)
        .set_ease(mv::Ease::Out);
}

void MirreCard::_update_focus_priority() {
    // The order changes at once while the size still animates, so the growing card is already
    // above neighbours with a lower index. A card that is not draggable keeps the index its screen
    // gave it.
    if (draggable)
        set_z_index(highlighted || selected ? 30 : base_z_index);
    queue_redraw();
}

void MirreCard::begin_comparison(Direction direction, Color colour) {
    comparison_badges = {direction};
    comparison_colour = colour;
    // At 0 the wash is hidden, the badges keep their resting colours and no rings are drawn. The
    // comparison appears as the public comparison_glow is raised.
    comparison_glow = 0.0f;
    refresh();
}

void MirreCard::end_comparison() {
    comparison_badges.clear();
    comparison_glow = 0.0f;
    refresh();
}

void MirreCard::play_ownership_sheen() {
    if (!ownership_emphasis || reduced_motion || !is_inside_tree())
        return;
    // Prismatic cards get a burst on top of the sheen, falling from 1 to 0 in 1.15 seconds and so
    // outlasting the sheen's 0.82.
    if (prismatic) {
        stop(_burst_tween);
        _prism_burst = 1.0f;
        _burst_tween = start_tween();
        _burst_tween
            ->tween_method<float>([this](float v) { _prism_burst = v; }, 1.0f, 0.0f, 1.15, this)
            .set_trans(mv::Trans::Cubic)
            .set_ease(mv::Ease::Out);
    }
    stop(_sheen_tween);
    // The sheen rests at its end value, so nothing has to be reset once the tween is through.
    _sheen_progress = SHEEN_START;
    _sheen_tween = start_tween();
    _sheen_tween
        ->tween_method<float>([this](float v) { _sheen_progress = v; }, SHEEN_START, SHEEN_END,
                              0.82, this)
        .set_trans(mv::Trans::Linear);
}

void MirreCard::illuminate_capture() {
    stop(_capture_tween);
    if (reduced_motion) {
        _capture_light = REST_LIGHT;
        return;
    }
    // Jumps to full light and falls back to 0.52 within half a second. Another capture during the
    // fall starts again from full.
    _capture_light = 1.0f;
    _capture_tween = start_tween();
    _capture_tween
        ->tween_method<float>([this](float v) { _capture_light = v; }, 1.0f, REST_LIGHT, 0.5, this)
        .set_trans(mv::Trans::Cubic)
        .set_ease(mv::Ease::Out);
}

void MirreCard::play_prismatic_capture() {
    if (!prismatic || reduced_motion)
        return;
    stop(_prism_capture_tween);
    // The burst tween of a running sheen writes _prism_burst as well and would undo the reset
    // below.
    stop(_burst_tween);
    _prism_strength = 0.0f;
    _prism_burst = 0.0f;
    _prism_capture_flash = 0.0f;
    _prism_capture_tween = start_tween();
    auto flash = [this](float v) { _prism_capture_flash = v; };
    struct Step {
        float from, to;
        double seconds;
    };
    // Two flashes, played one after the other for 0.6 seconds in all. Each step begins at the
    // value where the last one ended, so keep the pairs matched when changing them or the flash
    // will jump.
    const Step steps[] = {{0.0f, 1.0f, 0.1},
                          {1.0f, 0.17f, 0.12},
                          {0.17f, 1.0f, 0.1},
                          {1.0f, 0.17f, 0.12},
                          {0.17f, 0.0f, 0.16}};
    for (const Step& st : steps)
        _prism_capture_tween->tween_method<float>(flash, st.from, st.to, st.seconds, this)
            .set_trans(mv::Trans::Linear);
    // Queued after the flashes: the finish stays dark during them and returns over the next 0.38
    // seconds.
    _prism_capture_tween
        ->tween_method<float>([this](float v) { _prism_strength = v; }, 0.0f, REST_PRISM, 0.38,
                              this)
        .set_trans(mv::Trans::Cubic)
        .set_ease(mv::Ease::Out);
}

void MirreCard::set_environment_reflection(Color light) {
    _environment_reflection = light;
    refresh();
}

std::unique_ptr<mv::Control> MirreCard::make_preview(std::optional<Vec2> grab_point) {
    auto preview = std::make_unique<mv::Control>("HeldCardDragPreview");
    // Neither the holder nor the face may catch the pointer, or they would cover the drop target
    // beneath them.
    preview->set_mouse_filter(mv::MouseFilter::Ignore);
    preview->set_z_as_relative(false);
    preview->set_z_index(HELD_CARD_Z);
    preview->set_as_top_level(true);

    auto face = std::make_unique<MirreCard>();
    face->set_name("HeldCardFace");
    // Done before the face can enter the tree, so that its layers suit the card's finish.
    // Selection, highlight and the other states are not copied, so the copy is not popped itself.
    face->configure(card_id, card_data, portrait, card_owner);
    face->set_mouse_filter(mv::MouseFilter::Ignore);
    face->set_focus_mode(mv::FocusMode::None);
    face->set_z_index(0);
    // The copy takes the enlarged size as its own size, and so appears as large as the card that
    // was picked up.
    const Vec2 shown = size() * visual_scale();
    face->set_size(shown);
    face->set_custom_minimum_size(shown);
    // The held face starts exactly where the original is drawn. With a visual offset of (-48,
    // -24.7) and a grab at (50, 60) it lies at (-98, -84.7) from the pointer. Without a grab point
    // it is centred on the pointer.
    face->set_position(grab_point ? visual_offset() - *grab_point : shown * -0.5f);
    preview->add_child(std::move(face));
    return preview;
}

std::optional<mv::Value> MirreCard::_get_drag_data(Vec2 local) {
    if (!draggable || !drag_payload)
        return std::nullopt;
    // Asked before the preview is made, so a refused drag leaves nothing hanging at the pointer.
    std::optional<mv::Value> payload = drag_payload(card_id, local);
    if (!payload)
        return std::nullopt;
    set_drag_preview(make_preview(local));
    return payload;
}

std::vector<mv::TextureRef> MirreCard::tutorial_spotlight_textures() const {
    if (concealed || complete_card_art) {
        if (portrait)
            return {portrait};
        return {};
    }
    // Loaded by path instead of taken from the members, which are empty until build_layers has
    // run.
    return {mv::load_texture(card_owner == "ai" ? ENEMY_CARD_BACKGROUND : PLAYER_CARD_BACKGROUND),
            mv::load_texture(FRAME_SOURCE)};
}

}  // namespace mirre
