/*
 * Builds the main menu's background and sidebar, and opens, closes and restores the overlays shown
 * beside it. Pressing a sidebar entry clears the open overlays, marks the entry as active and
 * shows its screen. Each overlay sits in a slot, and the slots decide what the cancel action
 * closes and where the first key puts the focus. Observed input switches between pointer and
 * keyboard mode, which decides whether hover or focus lights an entry. A window size change
 * records what is open, rebuilds all children for the new size and reopens the overlay afterwards.
 */
#include "ui/main_menu.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "engine/anim/anim_system.h"
#include "engine/base/utf8.h"
#include "engine/gui/box_container.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/image/image_cache.h"
#include "engine/platform/display_server.h"
#include "engine/platform/platform_info.h"
#include "engine/platform/project_settings.h"
#include "engine/scene/scene_tree.h"
#include "ui/main_menu_collection.h"
#include "ui/main_menu_pieces.h"
#include "ui/main_menu_play_flow.h"
#include "ui/main_menu_style.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/ornamental_action.h"

namespace mirre {

namespace UI = MirreVantleUI;

namespace {

constexpr mv::Color CAPTION_REST = mv::Color::hex_rgb(0xeadbbd);
constexpr mv::Color CAPTION_ACTIVE = mv::Color::hex_rgb(0xfff0cf);
constexpr mv::Color CAPTION_IDLE = mv::Color::hex_rgb(0xc6c0af);
constexpr mv::Color ICON_IDLE{0.84f, 0.86f, 0.8f, 0.9f};

// Each word's first letter in upper case, the rest in lower case.
std::string title_case(std::string_view text) {
    // Works on UTF-8 characters and not bytes, so "CRÉDITOS" becomes "Créditos" and "BAIXAR
    // ANDROID" becomes "Baixar Android". Runs of spaces survive, because an empty word adds
    // nothing but its space is still copied.
    std::string out;
    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t space = text.find(' ', i);
        const std::string_view word =
            text.substr(i, space == std::string_view::npos ? space : space - i);
        if (!word.empty()) {
            out += mv::utf8_upper(mv::utf8_substr(word, 0, 1));
            out += mv::utf8_lower(mv::utf8_substr(word, 1));
        }
        if (space == std::string_view::npos)
            break;
        out += ' ';
        i = space + 1;
    }
    return out;
}

// An unanswered question counts as yes, so an entry placed where nobody answers the menu's queries
// still reacts to hover and focus.
bool asks_true(std::optional<bool> answer) {
    return answer.value_or(true);
}

// An overlay layer that takes the cancel action itself, before what lies under it sees it.
class CancellingLayer : public mv::Control {
public:
    CancellingLayer(std::string name, std::function<void()> cancel)
        : mv::Control(std::move(name)), cancel_(std::move(cancel)) {
        set_process_input(true);
    }
    void _input(const mv::InputEvent& event) override {
        if (!is_visible_in_tree() || !event.is_action_pressed("ui_cancel"))
            return;
        // Marked as handled before the callback runs, so one press closes one layer. The callback
        // is called through a copy, which stays valid even if closing the layer destroys the
        // member.
        tree()->set_input_as_handled();
        auto cancel = cancel_;
        cancel();
    }

private:
    std::function<void()> cancel_;
};

}  // namespace

// ---- SidebarAction ----------------------------------------------------------------------------

SidebarAction::SidebarAction(std::string name) : mv::Button({}, std::move(name)) {}

void SidebarAction::_enter_tree() {
    mv::Button::_enter_tree();
    // The children are made once and kept if the item leaves and enters the tree again. Captions,
    // textures and sizes are read only here, so they must be set before the item is added to its
    // parent.
    if (!_built) {
        _built = true;
        set_focus_mode(mv::FocusMode::All);
        set_cursor_shape(mv::CursorShape::PointingHand);
        // Clicks stay with the item; the wheel goes on to the sidebar's scroll view.
        set_mouse_filter(mv::MouseFilter::Pass);
        set_tooltip_text(caption);
        clear_button_look(*this);
        auto* base = make_child<mv::TextureRect>(idle_texture, "ButtonBase");
        base->set_stretch(mv::TextureRect::Stretch::Scale);
        base->set_expand(true);
        base->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        base->set_mouse_filter(mv::MouseFilter::Ignore);
        // The active look is a second picture over the idle one, fully transparent at first. Later
        // changes of state only fade its alpha, and the idle picture below stays as it is.
        _active_plate = make_child<mv::TextureRect>(active_texture, "ButtonActiveState");
        _active_plate->set_stretch(mv::TextureRect::Stretch::Scale);
        _active_plate->set_expand(true);
        _active_plate->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        _active_plate->set_mouse_filter(mv::MouseFilter::Ignore);
        _active_plate->set_modulate({1, 1, 1, 0});
        _icon = make_child<mv::TextureRect>(icon_texture, "NavigationIcon");
        _icon->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
        _icon->set_expand(true);
        _icon->set_texture_filter(mv::TextureFilter::Linear);
        _icon->set_mouse_filter(mv::MouseFilter::Ignore);
        // Anchoring top and bottom to the middle centres the icon vertically whatever the item's
        // height. An icon of 34 spans x from 10 to 44, and the caption below starts at 18 + 34 =
        // 52, which leaves a gap of 8.
        _icon->set_anchor(mv::Side::Top, 0.5f);
        _icon->set_anchor(mv::Side::Bottom, 0.5f);
        _icon->set_offset(mv::Side::Left, 10);
        _icon->set_offset(mv::Side::Right, 10.0f + icon_size);
        _icon->set_offset(mv::Side::Top, -icon_size / 2.0f);
        _icon->set_offset(mv::Side::Bottom, icon_size / 2.0f);
        _label = make_child<mv::Label>(caption, "NavigationLabel");
        _label->set_font_path(caption_font);
        _label->set_font_size(caption_size);
        _label->set_font_color(CAPTION_REST);
        _label->set_v_align(mv::VAlign::Center);
        // Touch captions may wrap and are never cut; elsewhere they keep to one line and end in an
        // ellipsis.
        if (UI::touch_layout()) {
            _label->set_autowrap(true);
            _label->set_overrun(mv::TextOverrun::NeverCut);
        } else {
            _label->set_autowrap(false);
            _label->set_overrun(mv::TextOverrun::Ellipsis);
        }
        _label->set_shadow({0x02 / 255.0f, 0x09 / 255.0f, 0x0a / 255.0f, 0.9f}, {1, 1});
        _label->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        _label->set_offset(mv::Side::Left, 18.0f + icon_size);
        _label->set_offset(mv::Side::Right, -18);
        _label->set_mouse_filter(mv::MouseFilter::Ignore);
        button_down.connect(this, [this] { scale_to(0.985f, 0.075, false); });
        button_up.connect(this, [this] {
            scale_to(1.0f, 0.12, true);
            refresh();
        });
        refresh(true);
    }
}

void SidebarAction::scale_to(float target, double seconds, bool overshoot) {
    // A press and its release can overlap, so the running tween is killed before a new one takes
    // over the scale. The new one starts from the current scale, which avoids a jump when a quick
    // click interrupts the shrinking. On release the Back curve swings slightly past full size
    // before it settles.
    if (_press)
        _press->kill();
    set_pivot_offset({0, 0});
    _press = mv::create_tween(*this);
    _press
        ->tween_method<float>(
            [this](float s) {
                set_scale({s, s});
            },
            scale().x, target, seconds, this)
        .set_trans(overshoot ? mv::Trans::Back : mv::Trans::Sine)
        .set_ease(mv::Ease::Out);
}

bool SidebarAction::active() const {
    // Hover counts only while the pointer is in use, and focus only while the keyboard is.
    // Otherwise the focus left behind by a click would keep one entry lit while the pointer lights
    // another. A selected entry is lit in either mode.
    const bool pointer_active =
        is_hovered() && asks_true(mirre::menu_pointer_interaction_active(*this));
    const bool keyboard_active =
        has_focus() && asks_true(mirre::menu_keyboard_navigation_active(*this));
    return selected || pointer_active || keyboard_active;
}

float SidebarAction::active_opacity() const {
    return _active_plate ? _active_plate->modulate().a : 0.0f;
}

void SidebarAction::refresh(bool first) {
    // Without the plate the item has not been built yet; the call does nothing, and the build
    // later reads the current state itself.
    if (!_active_plate)
        return;
    const bool on = active();
    // The first call sets the plate at once, so a rebuilt menu shows its selected entry without a
    // fade. It also leaves the caption and icon colours as they were built until the next refresh.
    if (first) {
        _active_plate->set_modulate({1, 1, 1, on ? 1.0f : 0.0f});
        return;
    }
    // Fades from the alpha reached so far, so moving quickly in and out of an entry reverses the
    // fade smoothly.
    if (_fade)
        _fade->kill();
    _fade = mv::create_tween(*this);
    mv::TextureRect* plate = _active_plate;
    _fade
        ->tween_method<float>(
            [plate](float a) {
                plate->set_modulate({1, 1, 1, a});
            },
            plate->modulate().a, on ? 1.0f : 0.0f, 0.16, plate)
        .set_trans(mv::Trans::Sine)
        .set_ease(mv::Ease::Out);
    _label->set_font_color(on ? CAPTION_ACTIVE : CAPTION_IDLE);
    _icon->set_modulate(on ? mv::Color{1, 1, 1, 1} : ICON_IDLE);
}

void SidebarAction::set_selected(bool value) {
    selected = value;
    refresh();
}

void SidebarAction::_mouse_enter() {
    mv::Button::_mouse_enter();
    refresh();
    // In the menu this stays silent until the player has moved the pointer or pressed a key, so an
    // entry that appears under a resting pointer makes no sound.
    if (is_inside_tree() && !is_free_pending() && asks_true(mirre::menu_focus_sounds_armed(*this)))
        play_menu_cue("menu_focus");
}

void SidebarAction::_mouse_exit() {
    mv::Button::_mouse_exit();
    refresh();
}

void SidebarAction::_focus_enter() {
    mv::Button::_focus_enter();
    refresh();
}

void SidebarAction::_focus_exit() {
    mv::Button::_focus_exit();
    refresh();
}

// ---- MainMenu: entering and leaving -------------------------------------------------------------

MainMenu::MainMenu() : mv::Control("MainMenu") {}

MainMenu::~MainMenu() = default;

void MainMenu::_enter_tree() {
    mv::Control::_enter_tree();
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    set_mouse_filter(mv::MouseFilter::Ignore);
    // Pausing belongs to the tree and not to a scene, so a pause left on by the previous scene
    // would otherwise hold in the menu too.
    tree()->set_paused(false);
    UI::enforce_mobile_landscape();
    set_theme(UI::make_theme());
    UI::install_crystal_cursor();
    if (mv::DisplayServer* display = mv::DisplayServer::get())
        display->set_pointer_visible(true);
    if (AudioManager* audio = AudioManager::get()) {
        audio->set_music_context("menu");
        audio->settings_changed.connect(this, [this] { _on_settings_changed(); });
    }
    tree()->size_changed.connect(this, [this] { _on_viewport_size_changed(); });
    tree()->input_observed.connect(this, [this](const mv::InputEvent& e) { _observe_input(e); });
    set_process_unhandled_input(true);
    // The old answers of the tree's own query table, for asks that go by name.
    set_query("menu_focus_sounds_armed", [this] { return _menu_focus_sounds_armed; });
    set_query("menu_keyboard_navigation_active", [this] { return _keyboard_navigation_active; });
    set_query("menu_pointer_interaction_active", [this] { return _pointer_interaction_active; });
    // Comes last because the entries read the theme and ask about pointer and keyboard use as they
    // enter the tree.
    _build_menu();
}

void MainMenu::_exit_tree() {
    // Pairs with the install in _enter_tree, so each stay in the tree takes and gives back the
    // cursor once.
    UI::release_crystal_cursor();
    mv::Control::_exit_tree();
}

mv::Vec2 MainMenu::screen_size() const {
    // Outside a tree there is no canvas to measure, so a 1280 by 720 screen stands in.
    return tree() ? tree()->canvas_size() : mv::Vec2{1280, 720};
}

// ---- MainMenu: build ---------------------------------------------------------------------------

void MainMenu::_build_menu() {
    const mv::Vec2 screen = screen_size();
    _compact = screen.x < 780;
    // Both tweens act on nodes that are about to be freed, so they are stopped before the children
    // go.
    if (_intro)
        _intro->kill();
    _intro.reset();
    if (_strip_tween)
        _strip_tween->kill();
    _strip_tween.reset();
    while (child_count() > 0)
        child(child_count() - 1)->queue_free();
    // _overlay_layer makes its layers children of the menu, so they have already been freed with
    // the others. The slots only need emptying, and free_slot is not called for them.
    for (Slot* slot :
         {&_play_flow_overlay, &_decks_overlay, &_difficulty_overlay, &_scenario_overlay,
          &_rules_overlay, &_audio_overlay, &_credits_overlay, &_notice_overlay})
        *slot = {};
    _editing_from_play_flow = false;
    _sidebar_actions.clear();

    add_child(make_menu_background(menu_motion_reduced()));

    auto* safe = make_child<mv::MarginContainer>("Safe");
    safe->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    safe->set_mouse_filter(mv::MouseFilter::Ignore);
    // Drawn above every overlay of the base canvas, as it is raised above them for the pointer.
    safe->set_z_index(50);
    _build_sidebar(safe);

    if (_keyboard_navigation_active)
        _restore_menu_focus_deferred();
    // Runs after every rebuild, but _play_intro lets only the first call through, so a resize does
    // not fade the menu in again.
    call_deferred([this] { _play_intro(); });
}

std::unique_ptr<mv::Control> MainMenu::_sidebar_divider() const {
    auto row = std::make_unique<mv::HBoxContainer>("SidebarDivider");
    row->set_separation(8);
    row->set_alignment(mv::BoxContainer::Alignment::Center);
    row->set_custom_minimum_size({0, 18});
    row->set_mouse_filter(mv::MouseFilter::Ignore);
    const mv::Color line{0xc3 / 255.0f, 0xa0 / 255.0f, 0x65 / 255.0f, 0.58f};
    // Both lines expand by the same share, which keeps the mark between them in the middle at any
    // rail width.
    auto add_line = [&row, line] {
        auto* l = row->make_child<mv::ColorRect>(line, "DividerLine");
        l->set_custom_minimum_size({0, 1});
        l->set_h_size_flags(mv::SIZE_EXPAND_FILL);
        l->set_v_size_flags(mv::SIZE_SHRINK_CENTER);
        l->set_mouse_filter(mv::MouseFilter::Ignore);
    };
    add_line();
    auto* mark = row->make_child<mv::Label>("◆", "DividerMark");
    mark->set_font_path(UI::UI_FONT);
    mark->set_font_size(11);
    mark->set_font_color(mv::Color::hex_rgb(0xd7aa60));
    mark->set_v_align(mv::VAlign::Center);
    mark->set_mouse_filter(mv::MouseFilter::Ignore);
    add_line();
    return row;
}

mv::Button* MainMenu::_sidebar_footer_link(mv::BoxContainer* row, const std::string& caption,
                                           const std::string& node_name) {
    const float h = screen_size().y;
    auto* link = row->make_child<mv::Button>(caption, node_name);
    clear_button_look(*link);
    link->set_focus_mode(mv::FocusMode::All);
    link->set_cursor_shape(mv::CursorShape::PointingHand);
    link->set_tooltip_text(title_case(caption));
    link->set_font_path(UI::UI_FONT);
    link->set_font_size(h >= 620 ? 13 : 11);
    const mv::Color rest = mv::Color::hex_rgb(0xc2a77a), lit = mv::Color::hex_rgb(0xf3c573);
    link->set_font_color(mv::ButtonStyle::Normal, rest);
    link->set_font_color(mv::ButtonStyle::Hover, lit);
    link->set_font_color(mv::ButtonStyle::Pressed, lit);
    link->set_font_color(mv::ButtonStyle::Focus, lit);
    link->set_font_color(mv::ButtonStyle::Disabled, rest);
    // The name is remembered and not the pointer: a rebuild replaces the button, but its successor
    // has the same name and can be found again.
    link->focus_entered.connect(link, [this, node_name] { _last_focus = node_name; });
    return link;
}

void MainMenu::_build_sidebar(mv::Control* safe) {
    const mv::Vec2 screen = screen_size();
    const float h = screen.y;
    const bool compact = _compact || h < 620;
    const bool touch = UI::touch_layout();
    // The content keeps at least 22 pixels from the left edge, and more where the screen's safe
    // area asks for it.
    const float content_left =
        std::max(22.0f, static_cast<float>(UI::safe_margins(screen, 0).left));
    const float c = std::round(content_left);
    const mv::TextureRef frame_art = mv::load_texture(SIDEBAR_FRAME_ART);
    const float aspect =
        frame_art && frame_art->size().y > 0 ? frame_art->size().x / frame_art->size().y : 0.44f;
    // A window taller than 4:3 lays the rail out as a 4:3 window of its width would: in a
    // portrait window the frame's aspect would take most of the width from the overlays.
    const bool tall = h > screen.x * 0.75f;
    // The width follows the height through the picture's aspect. With an aspect of 0.44, a 1280 x
    // 720 window gives 720 * 0.44, about 317. A 720 x 1280 window counts as tall and gives 720 *
    // 0.75 * 0.44, about 238, where its full height would have given 563.
    float w = (tall ? screen.x * 0.75f : h) * aspect;
    // Makes up for the room a wide safe area takes from the entries. An inset of 44 adds 22 /
    // 0.81, about 27; after the right margin takes its 22 percent, about 21 remain against the 22
    // lost on the left.
    if (touch)
        w += std::max(0.0f, (content_left - 22) / 0.81f);
    const float r = std::round(w * 0.22f);

    auto* rail = safe->make_child<mv::Control>("MenuSidebar");
    rail->set_mouse_filter(mv::MouseFilter::Ignore);
    // Still while the background moves: one picture instead of four draw calls an entry.
    rail->set_flattened(true);
    rail->set_custom_minimum_size({w, 0});
    rail->set_h_size_flags(mv::SIZE_SHRINK_BEGIN);

    auto* frame = rail->make_child<mv::TextureRect>(frame_art, "SidebarFrameArt");
    frame->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    frame->set_expand(true);
    frame->set_texture_filter(mv::TextureFilter::Linear);
    frame->set_mouse_filter(mv::MouseFilter::Ignore);
    // A touch or tall rail no longer has the picture's own proportions, so the picture is
    // stretched to cover it.
    frame->set_stretch(touch || tall ? mv::TextureRect::Stretch::Scale
                                     : mv::TextureRect::Stretch::KeepAspectCentered);

    auto* strip = rail->make_child<mv::TextureRect>(mv::load_texture(SELECTION_STRIP),
                                                    "SidebarSelectionStrip");
    // One layer below the inset at 11, so the strip shows over the frame but under the entries. It
    // stays hidden until _update_selection_strip has an entry to mark.
    strip->set_z_index(10);
    strip->set_expand(true);
    strip->set_stretch(mv::TextureRect::Stretch::Scale);
    strip->set_mouse_filter(mv::MouseFilter::Ignore);
    strip->hide();
    _selection_strip = mv::WeakRef<mv::TextureRect>(strip);

    auto* inset = rail->make_child<mv::MarginContainer>("SidebarInset");
    inset->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    inset->set_z_index(11);
    inset->set_mouse_filter(mv::MouseFilter::Ignore);
    inset->set_margin(mv::Side::Left, c);
    inset->set_margin(mv::Side::Right, r);
    inset->set_margin(mv::Side::Top, compact ? 24 : 30);
    inset->set_margin(mv::Side::Bottom, compact ? 13 : 18);

    // A window too low for the whole column (below about 500) scrolls it instead of cutting
    // off the last items; otherwise the column fills the rail and its spacer takes the rest.
    auto* scroll = inset->make_child<mv::ScrollContainer>("SidebarScroll");
    scroll->set_horizontal_scroll_mode(mv::ScrollContainer::ScrollMode::Disabled);
    // When the column scrolls, keyboard focus moving to an entry out of view brings that entry
    // into view.
    scroll->set_follow_focus(true);
    scroll->set_bar_min_thickness(mv::ScrollContainer::Vertical, 6);
    auto thumb = flat_style({0.76f, 0.63f, 0.4f, 0.7f}, 3);
    scroll->set_bar_styles(mv::ScrollContainer::Vertical,
                           flat_style({0.02f, 0.06f, 0.07f, 0.5f}, 3), thumb, thumb, thumb);
    scroll->set_mouse_filter(mv::MouseFilter::Pass);
    auto* layout = scroll->make_child<mv::VBoxContainer>("MenuLayout");
    layout->set_v_size_flags(mv::SIZE_EXPAND_FILL);
    layout->set_separation(compact ? 8 : 12);
    layout->set_mouse_filter(mv::MouseFilter::Ignore);
    _menu_layout = mv::WeakRef<mv::Control>(layout);

    // The tightest of three limits wins. On a 1280 x 720 window with a rail of 317 they are 212
    // from the width, 144 from the height and the fixed 178, so the logo gets 144.
    const float logo_h =
        std::min({w * 0.67f, h * (compact ? 0.17f : 0.2f), compact ? 132.0f : 178.0f});
    auto* logo = layout->make_child<mv::TextureRect>(menu_sidebar_logo(), "MirreVantleLogo");
    logo->set_expand(true);
    logo->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
    logo->set_texture_filter(mv::TextureFilter::Linear);
    logo->set_mouse_filter(mv::MouseFilter::Ignore);
    logo->set_custom_minimum_size({std::max(0.0f, w - c - r), logo_h});
    logo->set_h_size_flags(mv::SIZE_SHRINK_CENTER);

    layout->add_child(_sidebar_divider());

    auto* actions = layout->make_child<mv::VBoxContainer>("MenuActions");
    actions->set_separation(compact ? 5 : 8);
    actions->set_mouse_filter(mv::MouseFilter::Ignore);
    // Comes out as 48 in compact mode and 62 otherwise. At 620, the lowest height that is not
    // compact, the logo takes at most 124 and (620 - 124 - 170) / 5 is 65.2, already over the cap
    // of 62.
    const float item_h = std::max(48.0f, std::min(compact ? 48.0f : 62.0f, (h - logo_h - 170) / 5));
    const float item_w = std::max(0.0f, (w - c - r) * 0.9f);
    struct Item {
        const char* id;
        const char* caption;
        const char* touch_caption;
        const char* icon;
    };
    // The id is at once the node name, the key for _dispatch_sidebar_action and the name kept for
    // restoring focus, so changing one means changing every place that compares or looks it up.
    // The touch caption differs only where a shorter word is used.
    const Item items[] = {
        {"Home", "Início", "Início", "assets/ui/menu_icon_home.png"},
        {"Play", "Jogar", "Jogar", "assets/ui/menu_icon_play.png"},
        {"Decks", "Coleção", "Coleção", "assets/ui/menu_icon_collection.png"},
        {"Learn", "Como jogar", "Como jogar", "assets/ui/menu_icon_how_to_play.png"},
        {"AudioSettings", "Configurações", "Ajustes", "assets/ui/menu_icon_settings.png"},
    };
    std::vector<mv::Control*> chain;
    for (const Item& item : items) {
        // Every field is filled in before add_child, because entering the tree builds the item
        // from them. The selected flag is set directly for the same reason: there is no plate to
        // fade yet.
        auto action = std::make_unique<SidebarAction>(item.id);
        action->item_id = item.id;
        action->caption = touch ? item.touch_caption : item.caption;
        action->caption_font = UI::UI_FONT;
        action->caption_size = touch ? 18 : (compact ? 15 : 16);
        action->icon_size = static_cast<int>(std::lround(item_h * 0.55f));
        action->icon_texture = mv::load_texture(item.icon);
        action->idle_texture = mv::load_texture(NAV_IDLE_ART);
        action->active_texture = mv::load_texture(NAV_ACTIVE_ART);
        action->selected = _active_sidebar_item == item.id;
        action->set_custom_minimum_size({item_w, item_h});
        action->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
        const std::string id = item.id;
        if (id == "Decks")
            attach_new_item_marker(*action);
        SidebarAction* raw = actions->add_child(std::move(action));
        raw->pressed.connect(raw, [this, id] { _dispatch_sidebar_action(id); });
        raw->focus_entered.connect(raw, [this, id] { _last_focus = id; });
        _sidebar_actions.push_back(raw);
        chain.push_back(raw);
    }

    layout->add_spacer();
    layout->add_child(_sidebar_divider());

    auto* footer = layout->make_child<mv::HBoxContainer>("MenuFooterActions");
    footer->set_separation(10);
    footer->set_alignment(mv::BoxContainer::Alignment::Center);
    footer->set_mouse_filter(mv::MouseFilter::Ignore);
    mv::Button* credits = _sidebar_footer_link(footer, "CRÉDITOS", "Credits");
    credits->pressed.connect(credits, [this] { _show_credits(true); });
    chain.push_back(credits);

    auto* version_row = layout->make_child<mv::HBoxContainer>("VersionRow");
    version_row->set_separation(8);
    version_row->set_alignment(mv::BoxContainer::Alignment::Center);
    version_row->set_mouse_filter(mv::MouseFilter::Ignore);
    const std::string version = mv::ProjectSettings::get().version.empty()
                                    ? std::string("0.1.0")
                                    : mv::ProjectSettings::get().version;
    auto version_label = UI::label("VERSÃO " + version, 11, mv::Color::hex_rgb(0xa9926d));
    version_label->set_name("GameVersion");
    version_label->set_autowrap(false);
    version_label->set_overrun(mv::TextOverrun::NeverCut);
    version_label->set_h_align(mv::HAlign::Center);
    version_label->set_mouse_filter(mv::MouseFilter::Ignore);
    version_row->add_child(std::move(version_label));
    // The link needs an address to open; a build without one shows none.
    const std::string url = mv::ProjectSettings::get().android_download_url;
    if (mv::PlatformInfo::is_web() && !url.empty()) {
        mv::Button* download =
            _sidebar_footer_link(version_row, "BAIXAR ANDROID", "DownloadAndroid");
        download->set_font_size(11);
        download->set_tooltip_text("Baixar a beta Android (.apk)");
        // The address is captured by copy, since the local string is gone by the time the link is
        // pressed.
        download->pressed.connect(download, [url] {
            if (mv::DisplayServer* display = mv::DisplayServer::get())
                display->open_url(url);
        });
    }

    // The item height leaves 170 for the rest of the column, a little short of what it takes:
    // on windows of about 620 to 660 high (a 1280 x 720 screen's window) the column would scroll
    // by a few pixels, its bar over the logo. The items give up those pixels first, down to 48.
    const auto safe_area = UI::safe_margins(screen, 0);
    // What the column may use is the window height without the safe area and the inset's own
    // margins. If the column is 12 too tall, each of the five entries gives up 2.4, and 62 becomes
    // floor(59.6) = 59. Rounding down frees at least the missing pixels, unless the floor of 48
    // stops it; the column then scrolls.
    const float room = h - static_cast<float>(safe_area.top + safe_area.bottom) -
                       inset->margin(mv::Side::Top) - inset->margin(mv::Side::Bottom);
    const float over = layout->combined_minimum_size().y - room;
    if (over > 0 && item_h > 48) {
        const float fitted = std::max(48.0f, std::floor(item_h - over / 5.0f));
        for (SidebarAction* action : _sidebar_actions)
            action->set_custom_minimum_size({item_w, fitted});
    }

    // The rail is never narrower than what it holds (the version line is never cut): on the
    // smallest windows the overlays, placed from the rail, would start under its items.
    const float need = inset->combined_minimum_size().x;
    // The wider rail departs from the picture's aspect, so the frame must stretch here as well, or
    // it would leave the added width bare.
    if (need > w) {
        rail->set_custom_minimum_size({need, 0});
        frame->set_stretch(mv::TextureRect::Stretch::Scale);
    }

    UI::set_focus_order(chain);
    // The strip is placed from the active entry's rectangle, so it waits for the deferred calls,
    // when the new column can have been laid out.
    call_deferred([this] { _update_selection_strip(false); });
}

// ---- MainMenu: the active item and its strip ---------------------------------------------------

void MainMenu::_update_selection_strip(bool animated) {
    // A new position replaces any slide still running; otherwise the old tween would go on moving
    // the strip towards the previous entry.
    if (_strip_tween)
        _strip_tween->kill();
    _strip_tween.reset();
    mv::TextureRect* strip = _selection_strip.get();
    if (!strip)
        return;
    SidebarAction* item = nullptr;
    for (SidebarAction* a : _sidebar_actions)
        if (a->item_id == _active_sidebar_item)
            item = a;
    // Home is the resting state and has no strip, and an id that matches no entry hides it too.
    if (!item || _active_sidebar_item == "Home") {
        strip->hide();
        return;
    }
    strip->show();
    mv::Control* rail = _sidebar();
    if (!rail)
        return;
    const mv::Vec2 origin = rail->global_rect().position;
    const mv::Rect2 at = item->global_rect();
    // Global positions are turned into the rail's own coordinates. The strip reaches 9 pixels left
    // of the entry and 7 above and below it. Its width is chosen so that the right edge falls at
    // 81 percent of the rail plus 7, wherever the entry starts: about 264 on a rail of 317.
    const mv::Vec2 target{at.position.x - origin.x - 9, at.position.y - origin.y - 7};
    strip->set_position(target);
    strip->set_size({rail->size().x * 0.81f + 7 - target.x, item->size().y + 14});
    if (animated && !menu_motion_reduced()) {
        // The final position and size are already set, so the animation only backs the strip off
        // by 44 pixels and makes it transparent before sliding and fading it in.
        strip->set_position({target.x - 44, target.y});
        strip->set_modulate({1, 1, 1, 0});
        _strip_tween = mv::create_tween(*strip);
        _strip_tween->set_parallel(true);
        _strip_tween
            ->tween_method<float>(
                [strip, target](float x) {
                    strip->set_position({x, target.y});
                },
                target.x - 44, target.x, 0.2, strip)
            .set_trans(mv::Trans::Cubic)
            .set_ease(mv::Ease::Out);
        _strip_tween->tween_method<float>(
            [strip](float a) {
                strip->set_modulate({1, 1, 1, a});
            },
            0.0f, 1.0f, 0.12, strip);
    } else {
        // A fade killed above may have left the strip half transparent, so the path without
        // animation restores full opacity.
        strip->set_modulate({1, 1, 1, 1});
    }
}

void MainMenu::_set_active_sidebar_item(const std::string& item_id) {
    // Stored as well as passed on, because a rebuild makes new entries and selects one by this
    // value.
    _active_sidebar_item = item_id;
    for (SidebarAction* a : _sidebar_actions)
        a->set_selected(a->item_id == item_id);
    call_deferred([this] { _update_selection_strip(true); });
}

void MainMenu::_dispatch_sidebar_action(const std::string& item_id) {
    play_menu_cue("menu_focus");
    // Overlays close before the new one opens, so two sidebar screens are never stacked. Home is
    // left out because _show_home clears them itself.
    if (item_id != "Home")
        _clear_menu_overlays();
    _set_active_sidebar_item(item_id);
    _last_focus = item_id;
    if (item_id == "Home")
        _show_home();
    else if (item_id == "Play")
        _show_play_flow();
    else if (item_id == "Decks")
        _show_decks();
    else if (item_id == "Learn")
        _show_rules();
    else if (item_id == "AudioSettings")
        _show_audio_settings();
}

void MainMenu::_show_home() {
    _clear_menu_overlays();
    _last_focus = "Home";
    _set_active_sidebar_item("Home");
    resume_menu_background(find_child("CaiporaDepthBackground", false));
    // Only a keyboard player gets the focus moved to Home; with the pointer in use it would rest
    // there unseen.
    if (_keyboard_navigation_active)
        if (mv::Control* home = _find_control("Home"))
            home->grab_focus_deferred();
}

// ---- MainMenu: slots and the shared overlay pieces ---------------------------------------------

void MainMenu::free_slot(Slot& slot) {
    if (mv::Control* c = slot.get())
        c->queue_free();
    // The node is only queued for destruction, while the slot is emptied at once. Code that checks
    // the slot later in the same frame therefore already sees the overlay as closed.
    slot = {};
}

void MainMenu::_clear_menu_overlays() {
    for (Slot* slot :
         {&_play_flow_overlay, &_decks_overlay, &_difficulty_overlay, &_scenario_overlay,
          &_rules_overlay, &_audio_overlay, &_credits_overlay, &_notice_overlay})
        free_slot(*slot);
    _editing_from_play_flow = false;
}

mv::Control* MainMenu::_sidebar() const {
    return dynamic_cast<mv::Control*>(find_child("MenuSidebar"));
}

mv::Control* MainMenu::_find_control(std::string_view name) const {
    return dynamic_cast<mv::Control*>(find_child(name));
}

void MainMenu::_raise_sidebar_above_overlay() {
    mv::Control* rail = _sidebar();
    if (!rail)
        return;
    // Climbs from the rail to the ancestor that is a direct child of the menu, since only the
    // order among those children counts against the overlays. If the climb ends without meeting
    // the menu, nothing is moved.
    mv::Node* holder = rail;
    while (holder->parent() && holder->parent() != this)
        holder = holder->parent();
    if (holder->parent() == this)
        holder->move_to_end();
}

void MainMenu::_align_overlay_center(mv::Control* center) const {
    mv::Control* rail = _sidebar();
    if (!rail || !center)
        return;
    const mv::Vec2 screen = screen_size();
    const mv::Rect2 r = rail->global_rect();
    center->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    // Starts the free area 20 pixels right of the rail. The larger of actual and minimum width is
    // used, since a rail that has not been laid out yet may still report no width. A rail of 317
    // at the left edge gives an offset of 337.
    center->set_offset(mv::Side::Left,
                       r.position.x + std::max(r.size.x, rail->custom_minimum_size().x) + 20);
    center->set_offset(mv::Side::Right, -20);
    (void)screen;
}

// Dialogs turn compact below a height of 700, earlier than the sidebar, which does so below 620.
bool MainMenu::_modal_compact() const {
    return _compact || screen_size().y < 700;
}

float MainMenu::_information_width(float max_width) const {
    float left = 20;
    if (mv::Control* rail = _sidebar()) {
        const mv::Rect2 r = rail->global_rect();
        left = r.position.x + std::max(r.size.x, rail->custom_minimum_size().x) + 20;
    }
    // Leaves 40 pixels free beside the rail's 20. On a screen 1280 wide with a rail of 317 there
    // is room for 1280 - 337 - 40 = 903, so a limit of 760 applies in full. On narrow screens the
    // width stops shrinking at 240, unless the limit itself is lower.
    return std::min(max_width, std::max(240.0f, screen_size().x - left - 40));
}

std::unique_ptr<mv::Control> MainMenu::_modal_panel(int inset) const {
    return UI::panel(UI::IVORY, UI::GOLD, inset);
}

std::unique_ptr<OrnamentalAction> MainMenu::_ornamental_button(const std::string& caption,
                                                               const std::string& node_name,
                                                               float height) const {
    auto made = std::make_unique<OrnamentalAction>();
    made->set_name(node_name);
    made->set_text(caption);
    made->normal_art = mv::load_texture(BUTTON_NORMAL_ART);
    made->selected_art = mv::load_texture(BUTTON_SELECTED_ART);
    made->caption_size = _modal_compact() ? 16 : 19;
    // Allows 10 pixels a character plus 64 for the ends, counting an accented letter once. Five
    // letters give 114, raised to 160; twenty give 264; from 28 on the width stays at 340.
    const float width =
        std::clamp(static_cast<float>(mv::utf8_length(caption)) * 10.0f + 64.0f, 160.0f, 340.0f);
    made->set_custom_minimum_size({width, std::clamp(height, 44.0f, 58.0f)});
    made->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
    made->set_texture_filter(mv::TextureFilter::Nearest);
    made->set_font_path(UI::UI_FONT);
    made->set_focus_mode(mv::FocusMode::All);
    clear_button_look(*made);
    return made;
}

mv::Control* MainMenu::_overlay_layer(const std::string& name, mv::Color veil,
                                      mv::CenterContainer** center, std::function<void()> cancel) {
    // With a cancel callback the layer catches the cancel action itself; without one the press is
    // left to _unhandled_input.
    mv::Control* layer = cancel
                             ? add_child(std::make_unique<CancellingLayer>(name, std::move(cancel)))
                             : make_child<mv::Control>(name);
    layer->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    layer->set_mouse_filter(mv::MouseFilter::Stop);
    auto* shade = layer->make_child<mv::ColorRect>(veil, "Veil");
    shade->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    // The veil stops pointer events, so clicks beside the panel do not reach what lies underneath.
    shade->set_mouse_filter(mv::MouseFilter::Stop);
    auto* middle = layer->make_child<mv::CenterContainer>("OverlayCenter");
    middle->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    middle->set_mouse_filter(mv::MouseFilter::Ignore);
    _align_overlay_center(middle);
    // Must follow the adding of the layer: a new child goes last, and this full-size layer would
    // otherwise take the sidebar's clicks.
    _raise_sidebar_above_overlay();
    if (center)
        *center = middle;
    return layer;
}

mv::Control* MainMenu::_add_fitted_panel(mv::CenterContainer* center,
                                         std::unique_ptr<mv::Control> panel) {
    // The holder takes the panel's drawn size, so the centring container neither grows past
    // the screen nor centres the panel off it.
    auto* holder = center->make_child<mv::Control>(panel->name() + "Fit");
    holder->set_mouse_filter(mv::MouseFilter::Ignore);
    mv::Control* made = holder->add_child(std::move(panel));
    // Measures the panel's minimum size, scales it to the room left and gives the scaled size to
    // the holder. The room comes from the layer and the centre's offsets: 1280 wide with offsets
    // of 337 and -20 leaves 1280 - 337 - 20 - 8 = 915.
    auto fit = [center, holder, made] {
        const mv::Vec2 need = made->combined_minimum_size();
        const mv::Control* layer = center->parent_control();
        const mv::Vec2 full = layer ? layer->size() : center->size();
        const mv::Vec2 room{
            full.x - center->offset(mv::Side::Left) + center->offset(mv::Side::Right) - 8,
            full.y - 8};
        const float s = fit_scale(need, room);
        made->set_position({0, 0});
        made->set_size(need);
        made->set_scale({s, s});
        holder->set_custom_minimum_size(need * s);
    };
    // The fit is repeated when the window or the panel's content changes size, and run once now so
    // the panel does not first appear unscaled.
    center->resized.connect(made, fit);
    made->minimum_size_changed.connect(made, fit);
    fit();
    return made;
}

// ---- MainMenu: focus ---------------------------------------------------------------------------

void MainMenu::_restore_menu_focus() {
    if (!tree())
        return;
    mv::GuiSystem& gui = mv::GuiSystem::of(*tree());
    // In pointer mode restoring means having no focus at all, so that no entry seems chosen by the
    // keyboard.
    if (!_keyboard_navigation_active) {
        gui.remove_focus();
        return;
    }
    mv::Control* target = _find_control(_last_focus);
    // The remembered control may be gone or unable to take focus after a rebuild, for example when
    // its overlay has closed. Play then takes its place.
    if (!target || !target->is_keyboard_focusable())
        target = _find_control("Play");
    if (target)
        target->grab_focus();
}

void MainMenu::_restore_menu_focus_deferred() {
    call_deferred([this] { _restore_menu_focus(); });
}

void MainMenu::_observe_input(const mv::InputEvent& event) {
    // The tree reports input for every scene, so the menu reacts only while it is the current one.
    if (!tree() || tree()->current_scene() != this)
        return;
    // Motion of half a pixel or less is ignored, so slight jitter does not take a keyboard player
    // out of keyboard mode.
    if (event.type == mv::InputEvent::Type::MouseMotion && event.relative.length() > 0.5f) {
        _pointer_interaction_active = true;
        _menu_focus_sounds_armed = true;
        if (_keyboard_navigation_active) {
            _keyboard_navigation_active = false;
            // A text field keeps its focus: the player may be typing into it.
            mv::GuiSystem& gui = mv::GuiSystem::of(*tree());
            if (!dynamic_cast<mv::LineEdit*>(gui.focus_owner()))
                gui.remove_focus();
        }
        return;
    }
    if (event.type != mv::InputEvent::Type::Key || !event.pressed || event.echo || event.is_text())
        return;
    _menu_focus_sounds_armed = true;
    mv::GuiSystem& gui = mv::GuiSystem::of(*tree());
    // A press by pointer leaves its item holding a focus nobody sees; the first key belongs to
    // the overlay that press opened.
    if (!_keyboard_navigation_active) {
        // Focus is dropped only when it lies outside the open overlay; a control inside it, such
        // as a text field, keeps it.
        mv::Control* overlay = _keyed_overlay();
        mv::Control* owner = gui.focus_owner();
        if (overlay && owner && !overlay->is_ancestor_of(owner))
            gui.remove_focus();
    }
    _keyboard_navigation_active = true;
    // With a focus in place the key simply acts on it. Only when there is none does the menu
    // choose a starting point.
    if (!gui.focus_owner())
        _first_key_focus();
}

mv::Control* MainMenu::_keyed_overlay() const {
    // The order settles which overlay counts when several are open: the deck editor, for instance,
    // is found before the play flow it was opened from. Hidden overlays are passed over.
    for (const Slot* slot :
         {&_notice_overlay, &_credits_overlay, &_scenario_overlay, &_difficulty_overlay,
          &_audio_overlay, &_rules_overlay, &_decks_overlay, &_play_flow_overlay})
        if (mv::Control* open = slot->get(); open && open->is_visible_in_tree())
            return open;
    return nullptr;
}

void MainMenu::_first_key_focus() {
    auto focus = [this](std::string_view name) {
        if (mv::Control* c = _find_control(name))
            c->grab_focus();
    };
    if (_audio_overlay.get())
        return focus("MusicLevel");
    if (mv::Control* rules = _rules_overlay.get()) {
        // The scroll area itself takes the focus, so the keys can move the text.
        if (auto* scroll = dynamic_cast<mv::Control*>(rules->find_child("InformationScroll")))
            scroll->grab_focus();
        return;
    }
    if (_difficulty_overlay.get())
        return focus("DifficultyFacil");
    if (_scenario_overlay.get())
        return focus("Scenario1");
    // Checked before the play flow, so a flow still in its slot behind the deck editor is not
    // switched to keyboard mode. No control is focused here for this overlay.
    if (_decks_overlay.get())
        return;
    if (auto* flow = dynamic_cast<PlayFlow*>(_play_flow_overlay.get()))
        return flow->set_keyboard_mode(true);
    _restore_menu_focus();
}

// ---- MainMenu: the cancel action ----------------------------------------------------------------

void MainMenu::_unhandled_input(const mv::InputEvent& event) {
    if (!event.is_action_pressed("ui_cancel"))
        return;
    bool handled = true;
    // One press closes one overlay, the first found in this order. If none of these is open, the
    // event stays unhandled and can go on to others.
    if (_scenario_overlay.get())
        _close_scenario_picker();
    else if (_difficulty_overlay.get())
        _close_difficulty_picker();
    else if (_credits_overlay.get())
        _close_credits();
    else if (_audio_overlay.get())
        _close_audio_settings();
    else if (_decks_overlay.get())
        _close_decks();
    else if (_notice_overlay.get())
        _close_navigation_error();
    else if (_rules_overlay.get())
        _close_rules();
    else
        handled = false;
    // The tree is asked for again, since closing an overlay runs other code first.
    if (handled && tree())
        tree()->set_input_as_handled();
}

// ---- MainMenu: rebuild after a size change ------------------------------------------------------

void MainMenu::_on_viewport_size_changed() {
    if (!is_inside_tree())
        return;
    // One slot serves both the collection and the deck editor, and only this flag tells them
    // apart. It is read now because _build_menu clears it.
    const bool editor = _editing_from_play_flow && _decks_overlay.get();
    if (mv::Control* collection = _decks_overlay.get()) {
        std::any snap =
            collection_screens().snapshot ? collection_screens().snapshot(*collection) : std::any();
        // An empty snapshot is not stored, so it cannot overwrite a state saved earlier. Editor
        // and collection keep separate states, and the editor's is tied to its deck.
        if (snap.has_value()) {
            if (editor) {
                _editor_resize_state = std::move(snap);
                _editor_resize_deck = _play_flow_editing_deck_id;
            } else {
                _collection_resize_state = std::move(snap);
            }
        }
    }
    OpenOverlays open;
    open.rules = _rules_overlay.get() != nullptr;
    open.audio = _audio_overlay.get() != nullptr;
    open.credits = _credits_overlay.get() != nullptr;
    open.scenario = _scenario_overlay.get() != nullptr;
    open.difficulty = _difficulty_overlay.get() != nullptr;
    open.collection = _decks_overlay.get() != nullptr && !editor;
    open.editor = editor;
    open.editor_deck = editor ? _play_flow_editing_deck_id : std::string();
    if (auto* flow = dynamic_cast<PlayFlow*>(_play_flow_overlay.get())) {
        open.play_flow = true;
        open.flow_mode = flow->_mode;
        open.flow_stage = flow->_stage;
        open.flow_deck = flow->_selected_deck_id;
    }
    // A reopening still waiting from an earlier rebuild hands its work to this one.
    if (_pending_reopen && !open.any() && !open.editor) {
        // Two quick resizes show why: the first rebuild has closed everything, so the second finds
        // nothing open and would forget the overlay if it did not take over the waiting record.
        open = *_pending_reopen;
    } else if (_pending_reopen && open.play_flow && !open.editor && _pending_reopen->editor &&
               _pending_reopen->flow_deck == open.flow_deck) {
        // The flow is back but its editor was still due, so that part is carried over, provided
        // the flow still has the same deck selected.
        open.editor = true;
        open.editor_deck = _pending_reopen->editor_deck;
    }
    // The focused control's name is taken before the rebuild destroys it, and only for the
    // information, audio and credits screens.
    _overlay_focus.clear();
    if ((open.rules || open.audio || open.credits) && tree())
        if (mv::Control* focused = mv::GuiSystem::of(*tree()).focus_owner())
            _overlay_focus = focused->name();
    _build_menu();
    // Every rebuild gets a new number, and a callback carrying an older one gives up. However many
    // resizes arrive, only the last one reopens an overlay.
    const std::uint64_t generation = ++_reopen_generation;
    _pending_reopen = open;
    // Waits for the deferred calls and then for the next frame, because overlays are placed from
    // the rail's rectangle and the new rail needs a layout first.
    call_deferred([this, generation, open] {
        if (!tree())
            return;
        mv::AnimSystem::of(*tree()).on_next_frame(
            this, [this, generation, open] { _restore_open_overlay(generation, open); });
    });
}

void MainMenu::_restore_open_overlay(std::uint64_t generation, OpenOverlays open) {
    if (generation != _reopen_generation || !is_inside_tree() || tree()->current_scene() != this)
        return;
    // Copied before any overlay opens, so the name survives if opening one changes the member.
    const std::string focus = _overlay_focus;
    _pending_reopen.reset();
    // At most one branch runs, with the screens above the play flow tested first. A deck editor is
    // reopened through its flow and not through the collection branch.
    if (open.rules) {
        _show_rules();
    } else if (open.audio) {
        _show_audio_settings();
    } else if (open.credits) {
        _show_credits(false);
    } else if (open.scenario) {
        _show_scenario_picker();
    } else if (open.difficulty) {
        _show_difficulty_picker();
    } else if (open.play_flow) {
        _show_play_flow(open.flow_mode, open.flow_stage, open.flow_deck);
        if (open.editor) {
            // The editor still has to come: a rebuild before then takes this over.
            OpenOverlays rest = open;
            _pending_reopen = rest;
            // The editor opens one frame after the flow. The generation is checked again, because
            // another resize may have rebuilt the menu in between.
            mv::AnimSystem::of(*tree()).on_next_frame(this, [this, generation, rest] {
                if (generation != _reopen_generation || !is_inside_tree())
                    return;
                _pending_reopen.reset();
                _edit_deck_from_flow(rest.editor_deck);
            });
        }
    } else if (open.collection) {
        _show_decks();
    }
    // Deferred so that the reopened overlay has its controls in place; a name that no longer
    // exists is ignored.
    if (!focus.empty())
        call_deferred([this, focus] {
            if (mv::Control* c = _find_control(focus))
                c->grab_focus();
        });
}

// ---- MainMenu: intro and settings
// ----------------------------------------------------------------

bool MainMenu::intro_running() const {
    return _intro && _intro->is_valid();
}

void MainMenu::_play_intro() {
    if (_intro_played)
        return;
    // Marked as played even when motion is reduced, so turning motion back on and resizing later
    // does not start a late intro.
    _intro_played = true;
    mv::Control* layout = _menu_layout.get();
    if (menu_motion_reduced() || !layout)
        return;
    // Transparent from this moment, so the column is not shown at full strength before the tween's
    // first step.
    layout->set_modulate({1, 1, 1, 0});
    _intro = mv::create_tween(*layout);
    _intro
        ->tween_method<float>(
            [layout](float a) {
                layout->set_modulate({1, 1, 1, a});
            },
            0.0f, 1.0f, 0.26, layout)
        .set_trans(mv::Trans::Sine)
        .set_ease(mv::Ease::Out);
}

void MainMenu::_on_settings_changed() {
    const bool reduced = menu_motion_reduced();
    set_menu_background_reduced_motion(find_child("CaiporaDepthBackground", false), reduced);
    if (reduced && intro_running()) {
        // Stopping the fade midway would leave the column partly transparent for good, so its full
        // opacity is restored by hand.
        _intro->kill();
        _intro.reset();
        if (mv::Control* layout = _menu_layout.get())
            layout->set_modulate({1, 1, 1, 1});
    }
}

}  // namespace mirre
