#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card_definition.h"
#include "engine/base/value.h"
#include "engine/gui/button.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "ui/card_art_table.h"

namespace mv {
class Tween;
class Canvas;
}  // namespace mv

namespace mirre {

class CardLayer;

// The art path of a figure id (a hand-card id is turned into its figure first); empty when unknown.
std::string_view card_art_path(std::string_view card_or_figure_id);
// The art as a texture, shared by path; null when unknown or missing.
mv::TextureRef card_art(std::string_view card_or_figure_id);

inline constexpr float CARD_HEIGHT_RATIO = 1480.0f / 1126.0f;
inline constexpr int HELD_CARD_Z = 4096;
inline constexpr const char* CARD_FONT = "assets/fonts/AtkinsonHyperlegibleNext-VF.ttf";

// How a title is fitted into the title band of a face of a given size.
struct TitleFit {
    int font_size = 6;
    float scale = 1.0f;      // horizontal and vertical squeeze after the font stopped shrinking
    float box_width = 0.0f;  // the centring box, in the scaled frame
    float baseline = 0.0f;   // from the band's centre, in the scaled frame
    mv::Rect2 region;        // the title band in face coordinates
};

// The one card face of the game: art, title, values, owner light, finish, effects and dragging.
// A button (screens hear `pressed`) that draws itself with child layers, laid out every frame.
class MirreCard : public mv::Button {
public:
    // (card id, grab point in face coordinates) → the drag payload, or nothing to refuse.
    using DragPayloadFn = std::function<std::optional<mv::Value>(const std::string&, mv::Vec2)>;

    MirreCard();
    ~MirreCard() override;

    // ---- configuration
    std::string card_id;
    CardDefinition card_data;
    mv::TextureRef portrait;
    std::string card_owner = "human";
    bool concealed = false;
    bool ownership_emphasis = false;
    bool complete_card_art = false;
    bool prismatic = false;

    // ---- interaction
    bool selected = false;
    bool draggable = false;
    bool highlighted = false;
    float _highlight_amount = 0.0f;
    bool readable_zoom = false;
    int base_z_index = 0;
    DragPayloadFn drag_payload;

    // ---- comparison and luck roll
    float comparison_glow = 0.0f;
    std::vector<Direction> comparison_badges;
    mv::Color comparison_colour;
    std::optional<Direction> roulette_direction;
    float roulette_angle = 0.0f;

    bool reduced_motion = false;

    void configure(std::string id, CardDefinition data, mv::TextureRef texture,
                   std::string owner = "human");

    // ---- geometry, in the face's own coordinates
    mv::Rect2 art_window() const;
    mv::Vec2 badge_center(Direction direction) const;
    static int power_font_size(float radius);
    float visual_scale() const;
    mv::Vec2 visual_offset() const;
    mv::Rect2 visual_extent() const;
    mv::Rect2 outer_extent() const;
    // The rectangle a complete card picture takes when fitted to the face's height.
    mv::Rect2 complete_art_rect() const;
    // Ring centre of a side on a complete card picture.
    mv::Vec2 complete_ring_center(Direction direction) const;
    // The title band's fit for a title (already in capitals) on a face of this width and height.
    static TitleFit fit_title(std::string_view title, float width, float height);
    // The title the face shows: the name, else the card id, in capitals.
    std::string title_text() const;

    // Crop of an art image to its used rectangle, shared by every face; the source itself when
    // its pixels cannot be read or are fully transparent.
    static mv::TextureRef framed_portrait(const mv::TextureRef& source);

    // ---- effects
    void set_highlighted(bool active);
    void _update_focus_priority();
    void begin_comparison(Direction direction, mv::Color colour);
    void end_comparison();
    void play_ownership_sheen();
    void illuminate_capture();
    void play_prismatic_capture();
    void set_environment_reflection(mv::Color light);
    std::unique_ptr<mv::Control> make_preview(std::optional<mv::Vec2> grab_point = std::nullopt);
    std::vector<mv::TextureRef> tutorial_spotlight_textures() const;

    // ---- state for the screens and tests
    bool is_hovered_face() const { return _hover; }
    float readable_zoom_amount() const { return _readable_zoom_amount; }
    float capture_light() const { return _capture_light; }
    float sheen_progress() const { return _sheen_progress; }
    float prism_strength() const { return _prism_strength; }
    float prism_burst() const { return _prism_burst; }
    float prism_capture_flash() const { return _prism_capture_flash; }
    double elapsed() const { return _elapsed; }
    mv::Color environment_reflection() const { return _environment_reflection; }
    bool layers_built() const { return _layers_built; }
    // Animations currently running, one per effect at most.
    int running_animations() const;
    // Layer by name ("CardArt", "ElementalMetalFrame", ...); null when absent.
    CardLayer* layer(std::string_view name) const;
    mv::Color owner_colour() const;

    // Lays the layers out for the current state (every frame, and on demand).
    void refresh();

    // ---- engine hooks
    void _enter_tree() override;
    void _process(double delta) override;
    void _mouse_enter() override;
    void _mouse_exit() override;
    void _focus_enter() override;
    void _focus_exit() override;
    void _size_changed() override;
    void _draw(mv::Canvas& canvas) override;
    std::optional<mv::Value> _get_drag_data(mv::Vec2 local) override;
    // Its screen gives it its size; the empty caption asks for none.
    mv::Vec2 _get_minimum_size() const override { return {}; }

    // The decoration layer's drawing (title, badges, digits, ticks, rings).
    void draw_decoration(mv::Canvas& canvas) const;

private:
    void build_layers();
    void apply_reduced_motion();
    void set_hover(bool hover);
    void stop(std::shared_ptr<mv::Tween>& handle);
    std::shared_ptr<mv::Tween> start_tween();
    void draw_standard_decoration(mv::Canvas& canvas) const;
    void draw_complete_indicators(mv::Canvas& canvas) const;
    void draw_ticks(mv::Canvas& canvas, mv::Rect2 rect) const;
    void draw_digit(mv::Canvas& canvas, Direction direction, float radius) const;
    bool shows_ticks() const;

    bool _hover = false;
    bool _layers_built = false;
    float _readable_zoom_amount = 0.0f;
    float _capture_light = 0.52f;
    float _sheen_progress = 1.75f;
    double _elapsed = 0.0;
    mv::Color _environment_reflection{0, 0, 0, 0};
    float _prism_strength = 0.88f;
    float _prism_burst = 0.0f;
    float _prism_capture_flash = 0.0f;

    std::shared_ptr<mv::Tween> _highlight_tween, _zoom_tween, _capture_tween, _sheen_tween,
        _burst_tween, _prism_capture_tween;

    CardLayer* _halo = nullptr;
    CardLayer* _background = nullptr;
    CardLayer* _wash = nullptr;
    CardLayer* _window = nullptr;
    CardLayer* _art = nullptr;
    CardLayer* _prism = nullptr;
    CardLayer* _capture_flash = nullptr;
    CardLayer* _frame = nullptr;
    CardLayer* _decoration = nullptr;
    CardLayer* _reflection = nullptr;
    mv::MaterialRef _halo_material, _light_material, _emblem_material, _prism_material,
        _tint_material, _reflection_material;
    mv::TextureRef _frame_texture, _player_background, _enemy_background;

    // The last title fit, so a face at rest measures its title once.
    mutable std::string _fit_title;
    mutable mv::Vec2 _fit_size;
    mutable TitleFit _fit;
};

// One drawn piece of a face: a colour, a picture (stretched or fitted) or the decoration, with an
// optional program and clipping. Ignores the pointer; the face places it every frame.
class CardLayer : public mv::Node2D {
public:
    enum class Fill { Colour, Stretch, Fit, Custom };

    CardLayer(std::string name, Fill fill) : mv::Node2D(std::move(name)), fill(fill) {}

    Fill fill;
    mv::Vec2 size;
    mv::TextureRef texture;
    mv::Color colour;
    mv::BlendMode blend = mv::BlendMode::Mix;
    bool clip = false;
    std::function<void(mv::Canvas&)> custom;

    void _draw(mv::Canvas& canvas) override;
    std::optional<mv::Rect2> clip_rect() const override;
};

}  // namespace mirre
