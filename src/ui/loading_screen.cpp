/*
 * Shows a start-up picture with a paced progress bar while the menu scene loads, then hands the
 * tree over to the menu. Entering the tree starts a coroutine that builds the widgets, waits one
 * frame and requests the scene. The per-frame step then polls the loader and moves the shown value
 * towards the smaller of load progress and elapsed time. When the load is done and the bar reads
 * 100, a second coroutine takes the scene and switches to it. Refused requests, failed loads and
 * failed switches all end in the same stopped state with a message.
 */
#include "ui/loading_screen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/clock.h"
#include "engine/gui/label.h"
#include "engine/gui/progress_bar.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/render/texture.h"
#include "engine/scene/resource_loader.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {
namespace {

constexpr mv::Color TEXT = mv::Color::hex_rgb(0xf0ede0);
constexpr mv::Color TRACK = mv::Color::hex_rgb(0x06131d);
constexpr mv::Color FILL = mv::Color::hex_rgb(0x158eb9);
constexpr int MESSAGE_SIZE = 20;
constexpr int PERCENT_SIZE = 16;
constexpr int PERCENT_MIN_SIZE = 8;
// The bar picture is 1720 wide; its right 70 hold the percentage, the slot left of it the fill.
constexpr float ART_WIDTH = 1720, FILL_WIDTH = 1650, SLOT_WIDTH = 70;
constexpr float BAR_TOP = 0.84f, BAR_BOTTOM = 0.96f;

std::shared_ptr<mv::StyleBoxFlat> rounded(mv::Color colour) {
    auto box = std::make_shared<mv::StyleBoxFlat>();
    box->set_bg_color(colour);
    box->set_corner_radius_all(7);
    return box;
}

std::unique_ptr<mv::Label> text_label(std::string text, std::string name, int size) {
    auto label = std::make_unique<mv::Label>(std::move(text), std::move(name));
    label->set_font_path(LoadingScreen::FONT);
    label->set_font_size(size);
    label->set_font_color(TEXT);
    label->set_shadow({0, 0, 0, 1}, {2, 2});
    label->set_h_align(mv::HAlign::Center);
    label->set_v_align(mv::VAlign::Center);
    label->set_mouse_filter(mv::MouseFilter::Ignore);
    return label;
}

}  // namespace

LoadingScreen::LoadingScreen() : mv::Control("LoadingScreen") {
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    set_process(true);
}

std::string LoadingScreen::percent_text(double shown) {
    char text[8];
    std::snprintf(text, sizeof text, "%d%%", static_cast<int>(std::clamp(shown, 0.0, 100.0)));
    return text;
}

int LoadingScreen::percent_font_size(float bar_width) {
    // Scales the 16 point size by the ratio of free slot width to the measured width of "100%". A
    // bar 1000 wide leaves 1000 * 70 / 1720 - 6, about 34.7; if the text measures 40, the size is
    // floor(16 * 34.7 / 40) = 13. Without a font the divisor becomes 1, and the result still stays
    // between 8 and 16.
    const float inner = bar_width * SLOT_WIDTH / ART_WIDTH - 6;
    const mv::FontRef font = mv::Font::load(FONT, PERCENT_SIZE);
    const float measured = font ? font->string_width("100%") : 0.0f;
    const float fitted = std::floor(PERCENT_SIZE * inner / std::max(1.0f, measured));
    return static_cast<int>(
        std::max<float>(PERCENT_MIN_SIZE, std::min<float>(PERCENT_SIZE, fitted)));
}

void LoadingScreen::_enter_tree() {
    mv::Control::_enter_tree();
    if (_bar_area)
        return;  // entered once already: the load is under way
    MirreVantleUI::enforce_mobile_landscape();
    mv::start(*this, enter_steps());
}

mv::Task LoadingScreen::enter_steps() {
    _started_ms = mv::ticks_msec();
    build();
    co_await mv::next_frame();
    request_menu();
}

void LoadingScreen::build() {
    auto background = std::make_unique<mv::TextureRect>(mv::load_texture(BACKGROUND), "Background");
    background->set_stretch(mv::TextureRect::Stretch::KeepAspectCovered);
    background->set_expand(true);
    background->set_clip_contents(true);
    background->set_mouse_filter(mv::MouseFilter::Ignore);
    background->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    add_child(std::move(background));

    _bar_area = make_child<mv::Control>("BarArea");
    _bar_area->set_mouse_filter(mv::MouseFilter::Ignore);
    _bar_area->set_anchor(mv::Side::Left, 0.12f, true);
    _bar_area->set_anchor(mv::Side::Right, 0.88f, true);
    _bar_area->set_anchor(mv::Side::Top, BAR_TOP, true);
    _bar_area->set_anchor(mv::Side::Bottom, BAR_BOTTOM, true);

    auto frame = std::make_unique<mv::TextureRect>(mv::load_texture(BAR), "BarFrame");
    frame->set_stretch(mv::TextureRect::Stretch::Scale);
    frame->set_expand(true);
    frame->set_mouse_filter(mv::MouseFilter::Ignore);
    _frame = _bar_area->add_child(std::move(frame));

    auto fill = std::make_unique<mv::ProgressBar>("BarFill");
    fill->set_range(0, 100);
    fill->set_styles(rounded(TRACK), rounded(FILL));
    fill->set_mouse_filter(mv::MouseFilter::Ignore);
    _fill = _bar_area->add_child(std::move(fill));

    _message = _bar_area->add_child(text_label(WAIT_TEXT, "Message", MESSAGE_SIZE));
    _message->set_autowrap(true);
    _percent = _bar_area->add_child(text_label(percent_text(0), "Percent", PERCENT_SIZE));
    _percent->set_overrun(mv::TextOverrun::Clip);
    _percent->set_clip_contents(true);

    // The layout touches the frame, fill, percentage and message, so it may run only once all four
    // exist. The deferred pass repeats it in case the area's size was not settled yet.
    _bar_area->resized.connect(this, [this] { lay_out_bar(); });
    lay_out_bar();
    call_deferred([this] { lay_out_bar(); });
}

void LoadingScreen::lay_out_bar() {
    const float w = _bar_area->size().x;
    _frame->place_at({{0, 0}, {w, 32}});
    // Fill and percentage each keep 3 pixels from the seam between them. At a width of 1720 the
    // fill ends at 1647 and the percentage runs from 1653 for 64 pixels.
    _fill->place_at({{0, 9}, {std::max(0.0f, w * FILL_WIDTH / ART_WIDTH - 3), 13}});
    _percent->place_at({{w * FILL_WIDTH / ART_WIDTH + 3, 3},
                        {std::max(0.0f, w * SLOT_WIDTH / ART_WIDTH - 6), 26}});
    _message->place_at({{0, 38}, {w, 32}});
    _percent->set_font_size(percent_font_size(w));
    // In a short window the message would fall below the bottom edge (and with it any failure
    // text): the bar rises just enough to keep it in view.
    const float message_bottom =
        size().y * BAR_TOP + 38 + std::max(32.0f, _message->combined_minimum_size().y);
    // At a height of 400 the message ends at 336 + 38 + 32 = 406, so the bar rises by 6; at 720 it
    // ends at about 675 and nothing moves. Both offsets shift equally, which keeps the area's
    // height.
    const float lift = std::max(0.0f, message_bottom - size().y);
    _bar_area->set_offset(mv::Side::Top, -lift);
    _bar_area->set_offset(mv::Side::Bottom, -lift);
}

void LoadingScreen::request_menu() {
    if (mv::ResourceLoader::of(*tree()).request(MENU) != mv::SCENE_OK) {
        stop_with(REFUSED_TEXT);
        return;
    }
    _requested = true;
}

void LoadingScreen::stop_with(const char* message) {
    _stopped = true;
    set_process(false);
    if (!_message)
        return;
    _message->set_text(message);
    // The new text may wrap onto more lines than the old one, which changes how far the bar has to
    // rise.
    lay_out_bar();
}

void LoadingScreen::_process(double delta) {
    if (_complete || _stopped)
        return;
    float progress = 0;
    mv::LoadStatus status = mv::LoadStatus::None;
    if (_requested)
        status = mv::ResourceLoader::of(*tree()).status(MENU, &progress);
    if (status == mv::LoadStatus::Failed) {
        stop_with(FAILED_TEXT);
        return;
    }
    // Counted from before the widgets were built. A load finished after 1.5 seconds still gives a
    // target of only 50, because 1.5 / 3 is the smaller share.
    const double elapsed = static_cast<double>(mv::ticks_msec() - _started_ms) / 1000.0;
    const bool loaded = status == mv::LoadStatus::Loaded;
    const double actual = loaded ? 1.0 : std::clamp(static_cast<double>(progress), 0.0, 1.0);
    const double target = std::min(actual, std::min(1.0, elapsed / MINIMUM_SECONDS)) * 100.0;
    const double step = MAX_SPEED * std::max(delta, 0.0);
    // Moves by at most one step in either direction and stops exactly on the target, so the test
    // for 100 below can succeed.
    _shown = _shown < target ? std::min(target, _shown + step) : std::max(target, _shown - step);
    _fill->set_value(_shown);
    _percent->set_text(percent_text(_shown));
    if (loaded && _shown >= 100.0) {
        // Set before the switch is deferred, so later frames return early and the switch starts
        // only once.
        _complete = true;
        call_deferred([this] { mv::start(*this, switch_steps()); });
    }
}

mv::Task LoadingScreen::switch_steps() {
    co_await mv::wait_seconds(SWITCH_DELAY);
    std::unique_ptr<mv::Node> menu = mv::ResourceLoader::of(*tree()).take_scene(MENU);
    // A load that gave no screen, or a screen the tree refuses, must not look like success.
    if (!menu || tree()->change_scene_to_node(std::move(menu)) != mv::SCENE_OK) {
        // The complete flag stays set here, so after a failed switch both complete() and stopped()
        // are true.
        stop_with(FAILED_TEXT);
        co_return;
    }
    // The start-up screen never comes back: its pictures go with it.
    mv::release_texture(BACKGROUND);
    mv::release_texture(BAR);
}

}  // namespace mirre
