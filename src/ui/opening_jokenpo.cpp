/*
 * Stages the hand-gesture throw that opens a duel: three gesture buttons in a box, then a
 * three-second spin and a two-second result. The first entry into the tree builds the controls; a
 * press locks the buttons and emits the gesture, and they stay locked until the owner calls
 * rearm() or a revealed tie reopens the choice. The reveal() coroutine and _process() share
 * _spin_time: the coroutine starts and ends the spin, while the frames in between advance the
 * title words, ticks and circling pictures. A decided throw leaves the buttons hidden and locked.
 */
#include "ui/opening_jokenpo.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "audio/audio_manager.h"
#include "engine/anim/anim_system.h"
#include "engine/gui/box_container.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/texture_rect.h"
#include "engine/render/canvas.h"
#include "engine/scene/scene_tree.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {

namespace UI = MirreVantleUI;

namespace {

constexpr double PI = std::numbers::pi;
constexpr const char* BOX_PICTURE = "assets/ui/collection/incomplete_notice.png";
constexpr const char* TITLE_FONT = "assets/fonts/Cinzel[wght].ttf";
constexpr const char* HELP_FONT = "assets/fonts/SourceSans3-Regular.ttf";
constexpr const char* GLOW_PROGRAM = "src/ui/deck_hover_glow.glsl";
constexpr mv::Color VEIL{0.005f, 0.018f, 0.025f, 0.88f};
constexpr mv::Color FAR_TINT{0.65f, 0.85f, 1.0f, 0.55f};
// Height kept free below the picture: a button 180 by 190 leaves it 180 by 162, the card_size
// given to the glow.
constexpr float PICTURE_FOOT = 28.0f;

// Gives null for a node outside a tree, so callers must check the result.
AudioManager* audio_of(const mv::Node& node) {
    return node.tree() ? node.tree()->service_as<AudioManager>(AudioManager::SERVICE_NAME)
                       : nullptr;
}

std::string upper(std::string_view text) {
    std::string out(text);
    // The parameter is unsigned char because std::toupper is undefined for negative values other
    // than EOF, and a plain char can be negative for bytes beyond ASCII.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

// Touches the alpha alone, so a tint already set on the item is kept.
void set_full_opacity(mv::CanvasItem& item) {
    mv::Color m = item.modulate();
    m.a = 1.0f;
    item.set_modulate(m);
}

}  // namespace

// ---------------------------------------------------------------- GestureButton

GestureButton::GestureButton(std::string gesture)
    : mv::BaseButton("Opening_" + gesture), _gesture(std::move(gesture)) {
    set_cursor_shape(mv::CursorShape::PointingHand);
    set_focus_mode(mv::FocusMode::All);
}

void GestureButton::_enter_tree() {
    mv::BaseButton::_enter_tree();
    // The children stay with the button when it leaves the tree, so a second entry must not add
    // them again.
    if (_picture)
        return;
    const mv::TextureRef art = mv::load_texture(OpeningJokenpoPanel::picture_path(_gesture));
    auto halo = std::make_unique<mv::TextureRect>(art, "GestureHalo");
    halo->set_mouse_filter(mv::MouseFilter::Ignore);
    halo->set_expand(true);
    halo->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
    _glow = mv::ShaderMaterial::with_program(GLOW_PROGRAM);
    _glow->set_parameter("silhouette", art);
    _glow->set_parameter("card_size", mv::Vec2{180, 162});
    _glow->set_parameter("glow_colour", mv::Vec3{0.12f, 0.65f, 1.0f});
    _glow->set_parameter("projection_strength", 0.0f);
    _glow->set_parameter("amount", 0.0f);
    halo->set_material(_glow);
    // Added before the picture so that it lies underneath.
    _halo = add_child(std::move(halo));
    auto picture = std::make_unique<mv::TextureRect>(art, "GesturePicture");
    picture->set_mouse_filter(mv::MouseFilter::Ignore);
    picture->set_expand(true);
    picture->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
    _picture = add_child(std::move(picture));
    place_children();
}

void GestureButton::_size_changed() {
    place_children();
}

void GestureButton::place_children() {
    // A size change may arrive before the first entry has made the pictures.
    if (!_picture)
        return;
    const mv::Vec2 s{size().x, std::max(0.0f, size().y - PICTURE_FOOT)};
    for (mv::TextureRect* r : {_halo, _picture}) {
        r->set_size(s);
        r->set_pivot_offset(s * 0.5f);
    }
    // Reapplies the current amount, which set_hover() may already have raised while the button was
    // outside a tree.
    apply_amount(_hover_amount);
}

// Applies a hover amount from 0 to 1 to both layers together. At 1 they sit 3 to the left and 7 up
// at scale 1.045; at 0.5 it is 1.5, 3.5 and 1.0225. Reduced motion pins position and scale, so the
// glow alone answers the hover.
void GestureButton::apply_amount(float a) {
    _hover_amount = a;
    const bool still = reduced_motion && reduced_motion();
    const mv::Vec2 shift = still ? mv::Vec2{0, 0} : mv::Vec2{-3.0f * a, -7.0f * a};
    const float scale = still ? 1.0f : 1.0f + 0.045f * a;
    for (mv::TextureRect* r : {_halo, _picture}) {
        if (!r)
            continue;
        r->set_position(shift);
        r->set_scale({scale, scale});
    }
    if (_glow)
        _glow->set_parameter("amount", a);
    if (_halo)
        _halo->queue_redraw();
}

// Fades from the present amount, so leaving halfway through the rise turns back without a jump.
// The old tween is killed first, or two of them would write the amount at once. A disabled button
// aims for 0 even when `on` is true, and outside a tree the goal is applied immediately.
void GestureButton::set_hover(bool on) {
    if (_hover_tween)
        _hover_tween->kill();
    const float goal = on && !is_disabled() ? 1.0f : 0.0f;
    if (!tree()) {
        apply_amount(goal);
        return;
    }
    _hover_tween = mv::create_tween(*this);
    _hover_tween->tween_method<float>([this](float v) { apply_amount(v); }, _hover_amount, goal,
                                      0.16, this);
}

void GestureButton::_mouse_enter() {
    mv::BaseButton::_mouse_enter();
    // A disabled button neither plays the cue nor starts to glow.
    if (is_disabled())
        return;
    if (play_cue)
        play_cue("card_focus");
    set_hover(true);
}
void GestureButton::_mouse_exit() {
    mv::BaseButton::_mouse_exit();
    set_hover(false);
}
// Focus raises the same glow as the pointer but requests no sound here.
void GestureButton::_focus_enter() {
    mv::BaseButton::_focus_enter();
    set_hover(true);
}
void GestureButton::_focus_exit() {
    mv::BaseButton::_focus_exit();
    set_hover(false);
}

// ---------------------------------------------------------------- OpeningJokenpoPanel

OpeningJokenpoPanel::OpeningJokenpoPanel() : mv::Control("OpeningJokenpoPanel") {
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    // The veil catches every pointer event: nothing of the duel beneath can be clicked.
    set_mouse_filter(mv::MouseFilter::Stop);
}

std::string OpeningJokenpoPanel::picture_path(std::string_view gesture) {
    return "assets/ui/jokenpo/" + std::string(gesture) + ".png";
}

// The owner's play_cue takes precedence when set; otherwise the audio service plays the sound, and
// with neither the request is dropped.
void OpeningJokenpoPanel::cue(std::string_view id) {
    if (play_cue)
        play_cue(id);
    else if (AudioManager* a = audio_of(*this))
        a->play_ui(id);
}

// Without an audio service the answer is false, so the full motion plays.
bool OpeningJokenpoPanel::reduced_motion() const {
    AudioManager* a = audio_of(*this);
    return a && a->reduced_motion;
}

// Null for an unknown name, and for any name before build() has filled the list.
GestureButton* OpeningJokenpoPanel::gesture_button(std::string_view gesture) const {
    for (GestureButton* b : _buttons)
        if (b->gesture() == gesture)
            return b;
    return nullptr;
}

void OpeningJokenpoPanel::_gui_input(const mv::InputEvent& event) {
    if (event.is_pointer())
        accept_event();
}

void OpeningJokenpoPanel::_enter_tree() {
    mv::Control::_enter_tree();
    set_process(true);
    // Entering the tree again must not build a second set of controls, since the members point to
    // the first.
    if (!_built) {
        _built = true;
        build();
    }
}

void OpeningJokenpoPanel::build() {
    // The font, box and button sizes all derive from this one measurement, taken on first entry,
    // with 1280 by 720 standing in when there is no tree.
    const mv::Vec2 screen = tree() ? tree()->canvas_size() : mv::Vec2{1280, 720};
    const float h = screen.y;
    _screen_height = h;
    const bool short_screen = h < 520;
    _rest_size = short_screen ? 36.0f : 48.0f;
    _count_size = short_screen ? 46.0f : 54.0f;

    auto veil = std::make_unique<mv::ColorRect>(VEIL, "Veil");
    veil->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    veil->set_mouse_filter(mv::MouseFilter::Ignore);
    add_child(std::move(veil));

    // Keeps margins of 20 at the sides and 16 above and below on small screens, and stops at 0 on
    // tiny ones. A canvas of 1280 by 720 gives the full 760 by 460; one of 600 by 400 gives 560 by
    // 368.
    const mv::Vec2 box_size{std::max(0.0f, std::min(760.0f, screen.x - 40)),
                            std::max(0.0f, std::min(460.0f, h - 32))};
    auto box = std::make_unique<mv::TextureRect>(mv::load_texture(BOX_PICTURE), "OpeningBox");
    box->set_expand(true);
    box->set_stretch(mv::TextureRect::Stretch::Scale);
    box->set_mouse_filter(mv::MouseFilter::Ignore);
    box->set_custom_minimum_size(box_size);
    box->set_anchors_preset(mv::LayoutPreset::Center);
    // With the anchors at the centre, opposite half-size offsets centre the box: a width of 760
    // runs from -380 to 380.
    box->set_offset(mv::Side::Left, -box_size.x * 0.5f);
    box->set_offset(mv::Side::Right, box_size.x * 0.5f);
    box->set_offset(mv::Side::Top, -box_size.y * 0.5f);
    box->set_offset(mv::Side::Bottom, box_size.y * 0.5f);
    mv::Control* box_ptr = add_child(std::move(box));

    const float top = short_screen ? 32.0f : 65.0f;
    auto column = std::make_unique<mv::VBoxContainer>("OpeningColumn");
    column->set_separation(12);
    column->set_mouse_filter(mv::MouseFilter::Ignore);
    column->set_anchors_preset(mv::LayoutPreset::FullRect);
    column->set_offset(mv::Side::Left, 30);
    column->set_offset(mv::Side::Right, -30);
    column->set_offset(mv::Side::Top, top);
    column->set_offset(mv::Side::Bottom, -24);
    mv::VBoxContainer* col = box_ptr->add_child(std::move(column));

    auto title = std::make_unique<mv::Label>(TITLE_TEXT, "JokenTitle");
    title->set_font_path(TITLE_FONT);
    title->set_font_weight(800);
    title->set_font_size(static_cast<int>(_rest_size));
    title->set_font_color(UI::GOLD);
    title->set_shadow(mv::Color::hex_rgb(0x6f4b12), {0, 2});
    title->set_h_align(mv::HAlign::Center);
    title->set_v_align(mv::VAlign::Center);
    title->set_autowrap(true);
    title->set_overrun(mv::TextOverrun::NeverCut);
    title->set_custom_minimum_size({0, short_screen ? 50.0f : 64.0f});
    _title = col->add_child(std::move(title));

    auto help = std::make_unique<mv::Label>(HELP_TEXT, "JokenHelp");
    help->set_font_path(HELP_FONT);
    help->set_font_size(24);
    help->set_font_color(UI::IVORY);
    help->set_h_align(mv::HAlign::Center);
    help->set_autowrap(true);
    help->set_overrun(mv::TextOverrun::NeverCut);
    help->set_custom_minimum_size({0, 60});
    _help = col->add_child(std::move(help));

    auto stage = std::make_unique<mv::Control>("JokenStage");
    stage->set_mouse_filter(mv::MouseFilter::Ignore);
    // A canvas 720 high would give 230.4 and is capped at 210; one 500 high gives 160.
    stage->set_custom_minimum_size({0, std::min(210.0f, 0.32f * h)});
    stage->set_v_size_flags(mv::SIZE_EXPAND_FILL);
    _stage = col->add_child(std::move(stage));

    auto row = std::make_unique<mv::HBoxContainer>("GestureRow");
    row->set_separation(26);
    row->set_alignment(mv::BoxContainer::Alignment::Center);
    row->set_mouse_filter(mv::MouseFilter::Ignore);
    row->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    _row = _stage->add_child(std::move(row));
    // A box 760 wide would allow 220 for each button and is capped at 180; one 400 wide gives 100.
    const mv::Vec2 button_size{std::max(0.0f, std::min(180.0f, (box_size.x - 100) / 3)),
                               short_screen ? 140.0f : 190.0f};
    std::vector<mv::Control*> chain;
    for (const char* gesture : GESTURES) {
        auto b = std::make_unique<GestureButton>(gesture);
        b->set_custom_minimum_size(button_size);
        b->set_v_size_flags(mv::SIZE_SHRINK_CENTER);
        // Both hooks capture the panel, which holds the buttons as its descendants and so outlives
        // them.
        b->reduced_motion = [this] { return reduced_motion(); };
        b->play_cue = [this](std::string_view id) { cue(id); };
        GestureButton* made = _row->add_child(std::move(b));
        const std::string id = gesture;
        made->pressed.connect(this, [this, id] { press(id); });
        _buttons.push_back(made);
        chain.push_back(made);
    }
    UI::set_focus_order(chain);
}

void OpeningJokenpoPanel::focus_first_gesture() {
    if (!_buttons.empty())
        _buttons.front()->grab_focus();
}

// The lock and the disabling come before the emit, so a handler that refuses the throw at once can
// call rearm() and have it last. In the opposite order its rearm() would be undone here.
void OpeningJokenpoPanel::press(const std::string& gesture) {
    if (_locked)
        return;
    _locked = true;
    for (GestureButton* b : _buttons)
        b->set_disabled(true);
    cue("ui_confirm");
    gesture_chosen.emit(gesture);
}

// Clears the lock as well as the disabled state, because press() ignores a gesture while the lock
// is set even if the buttons look enabled.
void OpeningJokenpoPanel::rearm() {
    _locked = false;
    for (GestureButton* b : _buttons)
        b->set_disabled(false);
}

// The pivot is worked out on every call because the label's size can change with its text and font
// size; an old pivot would make the title scale off-centre.
void OpeningJokenpoPanel::set_title_scale(float s) {
    _title->set_pivot_offset(_title->size() * 0.5f);
    _title->set_scale({s, s});
}

void OpeningJokenpoPanel::_process(double delta) {
    // A negative time means that no spin is running.
    if (_spin_time < 0.0)
        return;
    // Time stops at SPIN_SECONDS, so frames that come before reveal() resumes repeat the final
    // pose.
    _spin_time = std::min(SPIN_SECONDS, _spin_time + delta);
    const double t = _spin_time / SPIN_SECONDS;
    // One word per second: 1.4 s gives beat 1, the second word. The cap matters at exactly 3.0 s,
    // where the floor is 3 and would index past the three words.
    const int beat = std::min(2, static_cast<int>(std::floor(_spin_time)));
    static constexpr std::array<const char*, 3> WORDS = {"PEDRA", "PAPEL", "TESOURA!"};
    _title->set_text(WORDS[static_cast<std::size_t>(beat)]);
    // Runs once per word. The title pops from 0.78 past its full size to 1.06 and settles at 1.0,
    // taking 0.4 s in all, well within the one-second beat.
    if (beat != _last_beat) {
        _last_beat = beat;
        if (_word_tween)
            _word_tween->kill();
        _title->set_font_size(static_cast<int>(_count_size));
        set_full_opacity(*_title);
        set_title_scale(0.78f);
        if (reduced_motion()) {
            set_title_scale(1.0f);
        } else {
            _word_tween = mv::create_tween(*this);
            _word_tween
                ->tween_method<float>([this](float s) { set_title_scale(s); }, 0.78f, 1.06f, 0.22,
                                      this)
                .set_trans(mv::Trans::Back)
                .set_ease(mv::Ease::Out);
            _word_tween
                ->tween_method<float>([this](float s) { set_title_scale(s); }, 1.06f, 1.0f, 0.18,
                                      this)
                .set_trans(mv::Trans::Sine);
        }
    }
    // The tick interval stretches from 0.1 s to 0.24 s, so the clicks slow down with the spin: at
    // 1.5 s it is 0.17 s and the tick is 8, at 3.0 s the tick is 12. A slow frame that skips
    // several numbers plays a single cue.
    const int tick = static_cast<int>(std::floor(_spin_time / (0.1 + 0.14 * t)));
    if (tick != _last_tick) {
        _last_tick = tick;
        cue("card_spin");
    }
    place_spinning_pictures();
}

// Places the pictures a third of a turn apart on a flattened ellipse around the stage's centre.
// The sine of the angle serves as depth, so lower on the stage means nearer: larger, brighter and
// in front.
void OpeningJokenpoPanel::place_spinning_pictures() {
    if (_spinning.empty())
        return;
    const double t = std::clamp(_spin_time / SPIN_SECONDS, 0.0, 1.0);
    // An ease-out over three full turns: halfway through the time, 0.75 of the way is done, or
    // 2.25 turns. Ending on whole turns brings the pictures back to their starting places.
    const double phase = 6.0 * PI * (1.0 - (1.0 - t) * (1.0 - t));
    const mv::Vec2 centre = _stage->size() * 0.5f;
    const bool still = reduced_motion();
    for (std::size_t k = 0; k < _spinning.size(); ++k) {
        mv::TextureRect* pic = _spinning[k];
        const double angle = phase + 2.0 * PI * static_cast<double>(k) / 3.0;
        // Maps the sine from -1..1 to 0..1, which makes the side run from 84 at the back to 140 at
        // the front; at angle 0 depth is 0.5 and the side 112.
        const float depth = static_cast<float>((std::sin(angle) + 1.0) / 2.0);
        const float side = 84.0f + 56.0f * depth;
        mv::Vec2 at;
        float turn = 0.0f;
        // Reduced motion fixes the centres at -150, 0 and 150 from the middle with no tilt; size,
        // tint and stacking still follow the depth.
        if (still) {
            at = centre + mv::Vec2{(static_cast<float>(k) - 1.0f) * 150.0f, 0};
        } else {
            const float reach = std::min(170.0f, 0.3f * _stage->size().x);
            at = centre + mv::Vec2{static_cast<float>(std::cos(angle)) * reach,
                                   44.0f * static_cast<float>(std::sin(angle))};
            turn = 0.09f * static_cast<float>(std::sin(angle));
        }
        pic->set_size({side, side});
        pic->set_position(at - mv::Vec2{side, side} * 0.5f);
        pic->set_pivot_offset({side * 0.5f, side * 0.5f});
        pic->set_rotation(turn);
        pic->set_z_index(static_cast<int>(std::floor(10.0f * depth)));
        // Blends from FAR_TINT at depth 0 to plain white at depth 1; at 0.5 the alpha is 0.775.
        const auto mix = [depth](float a, float b) { return a + (b - a) * depth; };
        pic->set_modulate(
            {mix(FAR_TINT.r, 1), mix(FAR_TINT.g, 1), mix(FAR_TINT.b, 1), mix(FAR_TINT.a, 1)});
    }
}

void OpeningJokenpoPanel::restore_choice() {
    _title->set_text(TITLE_TEXT);
    _help->set_text(HELP_TEXT);
    _row->show();
    rearm();
}

// The strings are taken by value because the coroutine reads them after its first wait, when the
// caller's own may be gone.
mv::Task OpeningJokenpoPanel::reveal(std::string player_gesture, std::string rival_gesture,
                                     std::string winner, std::string first) {
    _row->hide();
    _help->set_text("");
    for (const char* gesture : GESTURES) {
        auto pic = std::make_unique<mv::TextureRect>(mv::load_texture(picture_path(gesture)),
                                                     "Spin_" + std::string(gesture));
        pic->set_expand(true);
        pic->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
        pic->set_mouse_filter(mv::MouseFilter::Ignore);
        _spinning.push_back(_stage->add_child(std::move(pic)));
    }
    _spin_time = 0.0;
    // Beats and ticks count from 0, so -1 makes the first _process() see both as new.
    _last_beat = -1;
    _last_tick = -1;
    // The frame that starts the spin counts its first tick and beat at once.
    _process(0.0);
    co_await mv::wait_seconds(SPIN_SECONDS, false);

    // Ends the spin for _process() before the pictures go, and the list is cleared with them so
    // that no later frame touches a freed picture.
    _spin_time = -1.0;
    for (mv::TextureRect* pic : _spinning)
        pic->queue_free();
    _spinning.clear();
    // A word tween still running would keep overwriting the scale of the result title.
    if (_word_tween)
        _word_tween->kill();
    _title->set_font_size(static_cast<int>(_rest_size));
    set_full_opacity(*_title);
    set_title_scale(1.0f);
    // An empty winner is a tie, and any other value than "human" reads as a loss. `first` is
    // looked at only when the throw was decided.
    const bool tie = winner.empty();
    _title->set_text(tie ? "EMPATE!" : (winner == "human" ? "VOCÊ VENCEU!" : "VOCÊ PERDEU!"));
    _title->set_font_color(winner == "ai" ? mv::Color::hex_rgb(0x62c6ff) : UI::GOLD);
    const bool still = reduced_motion();
    if (!still) {
        set_title_scale(0.85f);
        _word_tween = mv::create_tween(*this);
        _word_tween
            ->tween_method<float>([this](float s) { set_title_scale(s); }, 0.85f, 1.0f, 0.35, this)
            .set_trans(mv::Trans::Back)
            .set_ease(mv::Ease::Out);
    }
    _help->set_text(tie ? "Escolha novamente."
                        : (first == "human"
                               ? "Você começa a partida."
                               : "O rival começa. Você mantém uma carta a mais na mão."));
    cue(tie ? "result_draw" : (winner == "human" ? "joken_win" : "result_loss"));

    auto row = std::make_unique<mv::HBoxContainer>("JokenResultRow");
    row->set_separation(90);
    row->set_alignment(mv::BoxContainer::Alignment::Center);
    row->set_mouse_filter(mv::MouseFilter::Ignore);
    row->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    _result_row = _stage->add_child(std::move(row));
    std::vector<mv::TextureRect*> pictures;
    // The rival's group is added first, so it comes before the player's in the row.
    for (const auto& [side, gesture] :
         {std::pair<std::string, std::string>{"RIVAL", rival_gesture}, {"VOCÊ", player_gesture}}) {
        auto group = std::make_unique<mv::VBoxContainer>("JokenGroup_" + side);
        group->set_alignment(mv::BoxContainer::Alignment::Center);
        group->set_mouse_filter(mv::MouseFilter::Ignore);
        auto pic = std::make_unique<mv::TextureRect>(mv::load_texture(picture_path(gesture)));
        pic->set_expand(true);
        pic->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
        pic->set_custom_minimum_size({150, 150});
        pic->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
        pic->set_mouse_filter(mv::MouseFilter::Ignore);
        pictures.push_back(group->add_child(std::move(pic)));
        auto caption = UI::label(side + " · " + upper(gesture), 19, UI::GOLD, true);
        caption->set_h_align(mv::HAlign::Center);
        group->add_child(std::move(caption));
        _result_row->add_child(std::move(group));
    }
    if (!still) {
        for (mv::TextureRect* pic : pictures) {
            // Half of the 150 minimum size, so the picture pulses about its centre. Each loop is
            // 0.25 s up and 0.25 s down, and four of them fill the two seconds of RESULT_SECONDS.
            pic->set_pivot_offset({75, 75});
            auto pulse = mv::create_tween(*pic);
            pulse->set_loops(4);
            pulse
                ->tween_property<mv::Vec2>(
                    pic, [pic] { return pic->scale(); }, [pic](mv::Vec2 s) { pic->set_scale(s); },
                    mv::Vec2{1.12f, 1.12f}, 0.25)
                .set_trans(mv::Trans::Sine);
            pulse
                ->tween_property<mv::Vec2>(
                    pic, [pic] { return pic->scale(); }, [pic](mv::Vec2 s) { pic->set_scale(s); },
                    mv::Vec2{1, 1}, 0.25)
                .set_trans(mv::Trans::Sine);
        }
        // The lambda holds this local pointer instead of reading _result_row, which is set to null
        // below. Alpha starts at 0 here so that the row is not seen at full strength before the
        // fade begins.
        mv::Control* fading = _result_row;
        fading->set_modulate({1, 1, 1, 0});
        auto fade = mv::create_tween(*fading);
        fade->tween_method<float>(
            [fading](float a) {
                fading->set_modulate({1, 1, 1, a});
            },
            0.0f, 1.0f, 0.18, fading);
    }
    co_await mv::wait_seconds(RESULT_SECONDS, false);
    if (_result_row) {
        _result_row->queue_free();
        _result_row = nullptr;
    }
    // Only a tie restores the prompt and the gesture row, and unlocks the buttons for another
    // throw.
    if (tie) {
        _title->set_font_color(UI::GOLD);
        restore_choice();
    }
}

}  // namespace mirre
