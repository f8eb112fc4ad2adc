/*
 * Supplies building blocks for modal screens: captioned buttons, headings and plate styles, a
 * helper that shrinks a panel to the screen, two painted backgrounds, and DuelModalLayer, the base
 * that ties a panel to the scene tree. On its first entry to the tree the layer builds its
 * content, lays it out and may pause the game. While it is open its input handler holds the key
 * focus inside. dismiss starts the close, and leaving the tree undoes the layer's own pause.
 */
#include "ui/duel_plates.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "engine/gui/button.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/style_box.h"
#include "engine/render/canvas.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"

namespace mirre {
namespace DuelPlates {

namespace {
constexpr float CAPTION_EDGES = 36;  // the plate's ornamented ends

}  // namespace

// A play callback, when set, replaces the audio manager entirely; with neither present the cue is
// silent.
void Cues::cue(std::string_view id) const {
    if (play) {
        play(id);
        return;
    }
    if (AudioManager* audio = AudioManager::get())
        audio->play_ui(id);
}

std::unique_ptr<ModeFrameButton> make_result_button(const std::string& caption,
                                                    const std::string& name, mv::Vec2 minimum_size,
                                                    int caption_size, const Cues& cues) {
    auto button = std::make_unique<ModeFrameButton>(name);
    button->set_texture_filter(mv::TextureFilter::Nearest);
    button->set_focus_mode(mv::FocusMode::All);
    button->set_cursor_shape(mv::CursorShape::PointingHand);
    button->set_text(caption);  // as data; the label shows it
    button->gold_idle =
        name == "RematchButton" || name == "ContinueGameButton" || name == "CancelRestart";

    auto label = MirreVantleUI::label(caption, caption_size, MirreVantleUI::IVORY);
    label->set_name(ModeFrameButton::CAPTION_NAME);
    label->set_h_align(mv::HAlign::Center);
    label->set_v_align(mv::VAlign::Center);
    label->set_autowrap(false);
    label->set_overrun(mv::TextOverrun::NeverCut);
    label->set_custom_minimum_size({});
    label->set_mouse_filter(mv::MouseFilter::Ignore);
    fill_parent(button->add_child(std::move(label)));
    // Comes after the label is added, since size_button finds the caption by its name and widens
    // the button to fit the text.
    size_button(*button, minimum_size, caption_size);

    // Copies `cues`, because the signals can fire long after the caller's reference is gone.
    // armed() is asked when the event comes, not when the button is built.
    auto focus_cue = [cues] {
        if (cues.armed())
            cues.cue("menu_focus");
    };
    button->mouse_entered.connect(button.get(), focus_cue);
    button->focus_entered.connect(button.get(), focus_cue);
    return button;
}

mv::Label* caption_of(const mv::Button& button) {
    return button.find_child_as<mv::Label>(ModeFrameButton::CAPTION_NAME, false);
}

// Widens the button but never its height: a caption 150.3 wide needs 151 + 36 = 187, so a minimum
// of 160 becomes 187 while one of 200 stays. The caption's font size is set before measuring, as
// the width comes from its font.
void size_button(mv::Button& button, mv::Vec2 minimum_size, int caption_size) {
    button.set_font_size(caption_size);
    float width = minimum_size.x;
    if (mv::Label* caption = caption_of(button)) {
        caption->set_font_size(caption_size);
        if (const mv::FontRef font = caption->font(); font && font->valid())
            width = std::max(width, std::ceil(font->string_width(caption->text())) + CAPTION_EDGES);
    }
    button.set_custom_minimum_size({width, minimum_size.y});
}

// The setter reads the colour afresh and replaces only its alpha, so a tint set during the fade
// survives. Both callbacks hold the raw pointer, so the item must outlive their last call.
mv::PropertyTweener<float>& tween_opacity(mv::Tween& tween, mv::CanvasItem* item, float to,
                                          double seconds) {
    return tween.tween_property<float>(
        item, [item] { return item->modulate().a; },
        [item](float a) {
            mv::Color c = item->modulate();
            c.a = a;
            item->set_modulate(c);
        },
        to, seconds);
}

std::shared_ptr<mv::StyleBoxTexture> notice_style(bool loss) {
    auto style = std::make_shared<mv::StyleBoxTexture>();
    style->set_texture(mv::load_texture(loss ? LOSS_NOTICE_PLATE : NOTICE_PLATE));
    style->set_filter(mv::TextureFilter::Nearest);
    style->set_content_margin(mv::Side::Left, 30);
    style->set_content_margin(mv::Side::Right, 30);
    style->set_content_margin(mv::Side::Top, 36);
    style->set_content_margin(mv::Side::Bottom, 30);
    return style;
}

std::unique_ptr<mv::Label> notice_heading(const std::string& text, mv::Color colour) {
    auto heading = MirreVantleUI::label(text, 34, colour, true);
    heading->set_font(mv::Font::load(HEADING_FONT, 34, HEADING_WEIGHT));
    heading->set_h_align(mv::HAlign::Center);
    // One line: a panel too narrow for it is scaled down whole rather than breaking a word.
    heading->set_autowrap(false);
    heading->set_overrun(mv::TextOverrun::NeverCut);
    const bool gold = colour == MirreVantleUI::GOLD;
    heading->set_shadow(gold ? mv::Color::hex_rgb(0x694715) : mv::Color{0, 0, 0, 1}, {0, 2});
    heading->set_outline(2, mv::Color::hex_rgb(0x1c1008));
    return heading;
}

}  // namespace DuelPlates

// Shrinks but never enlarges: a 600 by 400 panel in a 480 by 800 viewport with margin 20 gets
// min(1, 440 / 600, 760 / 400) = 0.73. The inner limits of 1 keep the scale positive when the
// margins use up the viewport, and a panel without size skips the division.
void fit_into_viewport(mv::Control& panel, mv::Vec2 viewport, float margin) {
    const mv::Vec2 need = panel.combined_minimum_size();
    float scale = 1.0f;
    if (need.x > 0 && need.y > 0)
        scale = std::min({1.0f, std::max(1.0f, viewport.x - 2 * margin) / need.x,
                          std::max(1.0f, viewport.y - 2 * margin) / need.y});
    // Centred on its parent (the full screen) at its own size, scaled about its centre.
    for (mv::Side side : {mv::Side::Left, mv::Side::Top, mv::Side::Right, mv::Side::Bottom})
        panel.set_anchor(side, 0.5f);
    panel.set_offset(mv::Side::Left, -need.x / 2);
    panel.set_offset(mv::Side::Right, need.x / 2);
    panel.set_offset(mv::Side::Top, -need.y / 2);
    panel.set_offset(mv::Side::Bottom, need.y / 2);
    panel.set_pivot_offset(need * 0.5f);
    panel.set_scale({scale, scale});
}

DuelModalLayer::DuelModalLayer(int level, std::string name)
    : mv::CanvasLayer(level, std::move(name)) {
    set_process_input(true);
}

mv::Vec2 DuelModalLayer::viewport() const {
    return tree() ? tree()->canvas_size() : mv::Vec2{1280, 720};
}

// Building, pausing and opened() belong to the first entry; the size connection is made on each
// one, matching the disconnect in _exit_tree. On a resize layout() runs before refit(), because it
// can change the minimum size that the fit is computed from.
void DuelModalLayer::_enter_tree() {
    if (!built_) {
        built_ = true;
        build();
        layout();
        if (pauses()) {
            tree()->set_paused(true);
            paused_game_ = true;
        }
        opened();
    }
    resize_connection_ = tree()->size_changed.connect(this, [this] {
        layout();
        refit();
    });
}

// The first call wins: a second one returns false and its callback doesn't run. closing_ also
// stops _input from acting on further keys while the layer waits to be freed.
bool DuelModalLayer::dismiss(const std::function<void()>& then) {
    if (closing_)
        return false;
    closing_ = true;
    std::function<void()> after = then;  // the layer's own members may go with it
    queue_free();
    if (after)
        after();
    return true;
}

void DuelModalLayer::keep_in_view(mv::Control* panel) {
    fitted_ = mv::WeakRef<mv::Control>(panel);
    // Wrapped text can grow the panel after a layout: fit again whenever its size changes.
    panel->resized.connect(this, [this] { refit(); });
    refit();
}

void DuelModalLayer::refit() {
    // The weak reference gives null once the panel is gone, so a late resize does nothing.
    if (mv::Control* panel = fitted_.get())
        fit_into_viewport(*panel, viewport());
}

void DuelModalLayer::_exit_tree() {
    if (tree())
        tree()->size_changed.disconnect(resize_connection_);
    resume();
}

void DuelModalLayer::resume() {
    if (paused_game_ && tree())
        tree()->set_paused(false);
    paused_game_ = false;
}

void DuelModalLayer::_input(const mv::InputEvent& event) {
    const bool key =
        event.type == mv::InputEvent::Type::Key || event.type == mv::InputEvent::Type::Action;
    if (!built_ || closing_ || !key || !event.pressed || !tree())
        return;
    if (event.is_action_pressed("ui_cancel", true)) {
        // Marked as handled before cancel(), which may close the layer; the return then keeps the
        // focus code below from running on it.
        tree()->set_input_as_handled();
        cancel();
        return;
    }
    // A key with the focus outside the layer brings the focus back and goes no further.
    const mv::Control* owner = mv::GuiSystem::of(*tree()).focus_owner();
    if (!owner || !is_ancestor_of(owner)) {
        tree()->set_input_as_handled();
        if (mv::Control* target = home())
            target->grab_focus();
    }
}

ScreenBlur::ScreenBlur(std::string name, float blur_radius) : mv::Control(std::move(name)) {
    set_mouse_filter(mv::MouseFilter::Ignore);
    auto material = mv::ShaderMaterial::with_program(DuelPlates::BLUR_PROGRAM);
    if (blur_radius >= 0 && material->program() && !material->program()->failed())
        material->set_parameter("blur_radius", blur_radius);
    set_material(std::move(material));
}

bool ScreenBlur::active() const {
    return material() && material()->program() && !material()->program()->failed();
}

// Without a working program the white rectangle would cover what lies behind it, so nothing is
// drawn then.
void ScreenBlur::_draw(mv::Canvas& canvas) {
    if (active())
        canvas.draw_rect({{}, size()}, {1, 1, 1, 1});
}

MenuConfirmationSurface::MenuConfirmationSurface(std::string name)
    : mv::PanelContainer(std::move(name)) {
    // The empty style keeps the container from painting a panel, leaving the bands of _draw as its
    // background.
    set_style(std::make_shared<mv::StyleBoxEmpty>());
}

std::vector<MenuConfirmationSurface::Band> MenuConfirmationSurface::bands(mv::Vec2 size) const {
    const int count = translucent_fade ? 28 : 20;
    // Each translucent band adds the same share, so together they build up to the centre opacity.
    const float q = 1.0f - std::pow(1.0f - translucent_center_opacity, 1.0f / count);
    std::vector<Band> out;
    out.reserve(count);
    for (int b = 0; b < count; ++b) {
        const float p = static_cast<float>(b + 1) / count;
        // The inset shrinks from band to band and the last one has the full size: with edge_fade
        // 40 and 20 bands it runs from 38 down to 0.
        const float inset = edge_fade * (1.0f - p);
        Band band;
        band.rect = {{inset, inset}, {size.x - 2 * inset, size.y - 2 * inset}};
        band.opacity = translucent_fade ? 0.001f + (q - 0.001f) * p : 0.025f + (0.88f - 0.025f) * p;
        // Taking the inset off the radius keeps the corners concentric: radius 24 at inset 10
        // gives 14, and bands inset by 24 or more get square corners.
        band.radius = std::max(0.0f, std::round(static_cast<float>(corner_radius) - inset));
        out.push_back(band);
    }
    return out;
}

void MenuConfirmationSurface::_draw(mv::Canvas& canvas) {
    for (const Band& band : bands(size())) {
        // On a small surface twice the inset can exceed a side, which makes the inner bands empty
        // or negative; they are left out.
        if (band.rect.size.x <= 0 || band.rect.size.y <= 0)
            continue;
        mv::FlatBox box;
        box.fill = fill_color;
        box.fill.a = band.opacity;
        box.set_radius(std::min({band.radius, band.rect.size.x / 2, band.rect.size.y / 2}));
        box.antialiased = true;
        canvas.draw_flat_box(band.rect, box);
    }
}

}  // namespace mirre
