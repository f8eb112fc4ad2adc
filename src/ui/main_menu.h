#pragma once

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/object.h"
#include "engine/gui/button.h"
#include "engine/gui/control.h"
#include "engine/render/texture.h"
#include "ui/outline_silhouette.h"
#include "ui/screen_queries.h"

namespace mv {
class BoxContainer;
class CenterContainer;
class Label;
class TextureRect;
class Tween;
class VBoxContainer;
}  // namespace mv

namespace mirre {

class MenuInfoScroll;
class OrnamentalAction;
class PlayFlow;

// One item of the menu's sidebar: a plate, an active plate that fades in, an icon and a caption.
class SidebarAction : public mv::Button, public OutlineSilhouette {
public:
    explicit SidebarAction(std::string name = "SidebarAction");

    std::string item_id;
    mv::TextureRef icon_texture;
    mv::TextureRef idle_texture;
    mv::TextureRef active_texture;
    std::string caption;
    std::string caption_font;
    int caption_size = 20;
    int icon_size = 48;
    bool selected = false;

    void set_selected(bool value);
    // The new-item outline follows the item's resting plate.
    mv::TextureRef outline_silhouette() const override { return idle_texture; }

    // For the tests: the active plate's opacity and whether the item counts as active.
    float active_opacity() const;
    bool active() const;

protected:
    void _enter_tree() override;
    void _mouse_enter() override;
    void _mouse_exit() override;
    void _focus_enter() override;
    void _focus_exit() override;

private:
    void refresh(bool first = false);
    void scale_to(float target, double seconds, bool overshoot);

    mv::TextureRect* _active_plate = nullptr;
    mv::TextureRect* _icon = nullptr;
    mv::Label* _label = nullptr;
    std::shared_ptr<mv::Tween> _fade;
    std::shared_ptr<mv::Tween> _press;
    bool _built = false;
};

// The screen between matches: the living background, a sidebar with five items, the logo and
// a footer, and one overlay at a time beside the sidebar (the credits and the navigation error
// notice may open over another). It rebuilds itself from nothing on every window size change
// and reopens what was open.
class MainMenu : public mv::Control, public MenuScreenQueries {
public:
    static constexpr const char* LOGO = "assets/ui/mirre_vantle_logo.png";
    static constexpr const char* SIDEBAR_LOGO = "assets/ui/the_mirre_vantle_logo_full.png";
    static constexpr const char* BUTTON_NORMAL_ART = "assets/ui/play_flow/play_option_idle.png";
    static constexpr const char* BUTTON_SELECTED_ART = "assets/ui/play_flow/play_option_active.png";
    static constexpr const char* SIDEBAR_FRAME_ART = "assets/ui/play_flow/sidebar_panel.png";
    static constexpr const char* SELECTION_STRIP =
        "assets/ui/play_flow/sidebar_selection_strip.png";
    static constexpr const char* NAV_IDLE_ART = "assets/ui/main_menu_nav_idle.png";
    static constexpr const char* NAV_ACTIVE_ART = "assets/ui/main_menu_nav_active.png";
    static constexpr const char* DUEL_SCENE = "src/ui/main";

    MainMenu();
    ~MainMenu() override;

    std::optional<bool> menu_focus_sounds_armed() const override {
        return _menu_focus_sounds_armed;
    }
    std::optional<bool> menu_keyboard_navigation_active() const override {
        return _keyboard_navigation_active;
    }
    std::optional<bool> menu_pointer_interaction_active() const override {
        return _pointer_interaction_active;
    }

    // ---- state for the tests
    bool compact() const { return _compact; }
    bool starting_game() const { return _starting_game; }
    const std::string& last_focus() const { return _last_focus; }
    const std::string& active_sidebar_item() const { return _active_sidebar_item; }
    bool editing_from_play_flow() const { return _editing_from_play_flow; }
    mv::Control* play_flow_overlay() const { return _play_flow_overlay.get(); }
    mv::Control* decks_overlay() const { return _decks_overlay.get(); }
    mv::Control* difficulty_overlay() const { return _difficulty_overlay.get(); }
    mv::Control* scenario_overlay() const { return _scenario_overlay.get(); }
    mv::Control* rules_overlay() const { return _rules_overlay.get(); }
    mv::Control* audio_overlay() const { return _audio_overlay.get(); }
    mv::Control* credits_overlay() const { return _credits_overlay.get(); }
    mv::Control* notice_overlay() const { return _notice_overlay.get(); }
    bool intro_running() const;

protected:
    void _enter_tree() override;
    void _exit_tree() override;
    void _unhandled_input(const mv::InputEvent& event) override;

private:
    using Slot = mv::WeakRef<mv::Control>;

    // What a rebuild found open, to reopen once the new build has settled.
    struct OpenOverlays {
        bool rules = false, audio = false, credits = false, scenario = false, difficulty = false;
        bool play_flow = false, editor = false, collection = false;
        std::string flow_mode, flow_stage = "mode", flow_deck;
        std::string editor_deck;
        bool any() const {
            return rules || audio || credits || scenario || difficulty || play_flow || collection;
        }
    };

    // ---- shell
    void _build_menu();
    void _build_sidebar(mv::Control* safe);
    std::unique_ptr<mv::Control> _sidebar_divider() const;
    mv::Button* _sidebar_footer_link(mv::BoxContainer* row, const std::string& caption,
                                     const std::string& node_name);
    void _update_selection_strip(bool animated);
    void _set_active_sidebar_item(const std::string& item_id);
    void _dispatch_sidebar_action(const std::string& item_id);
    void _show_home();
    void _clear_menu_overlays();
    void _restore_menu_focus();
    void _restore_menu_focus_deferred();
    void _raise_sidebar_above_overlay();
    void _align_overlay_center(mv::Control* center) const;
    bool _modal_compact() const;
    float _information_width(float max_width) const;
    std::unique_ptr<mv::Control> _modal_panel(int inset = 22) const;
    std::unique_ptr<OrnamentalAction> _ornamental_button(const std::string& caption,
                                                         const std::string& node_name,
                                                         float height) const;
    // A full-screen layer with its veil and its centring container, added as the last child.
    // With `cancel`, the layer takes the cancel action before anything under it.
    mv::Control* _overlay_layer(const std::string& name, mv::Color veil,
                                mv::CenterContainer** center, std::function<void()> cancel = {});
    // Adds `panel` to the centring container; a panel larger than the room beside the sidebar
    // is drawn smaller about its centre, so all of it stays on screen and in reach.
    static mv::Control* _add_fitted_panel(mv::CenterContainer* center,
                                          std::unique_ptr<mv::Control> panel);
    void _play_intro();
    void _on_settings_changed();
    void _on_viewport_size_changed();
    void _restore_open_overlay(std::uint64_t generation, OpenOverlays open);
    void _observe_input(const mv::InputEvent& event);
    void _first_key_focus();
    // The overlay that takes the keys: the one over the others when two are open.
    mv::Control* _keyed_overlay() const;
    mv::Control* _sidebar() const;
    mv::Control* _find_control(std::string_view name) const;
    mv::Vec2 screen_size() const;
    static void free_slot(Slot& slot);

    // ---- play road
    void _show_play_flow(const std::string& mode = {}, const std::string& stage = "mode",
                         const std::string& deck_id = {});
    void _play_from_flow(const std::string& mode, const std::string& deck_id);
    void _edit_deck_from_flow(const std::string& deck_id);
    void _close_play_flow_deck_editor();
    void _show_decks();
    void _close_decks();
    void _launch_tutorial();
    void _show_difficulty_picker();
    void _choose_difficulty(const std::string& level);
    void _close_difficulty_picker();
    void _show_scenario_picker();
    void _close_scenario_picker();
    void _begin_selected_game(int scenario_id);
    void _change_to_game_scene();
    void _show_navigation_error(const std::string& message);
    void _close_navigation_error();
    void _exit_game();
    void _set_play_item_enabled(bool enabled);

    // ---- information overlays
    mv::Control* _information_shell(const std::string& name, float max_width,
                                    mv::VBoxContainer** stack);
    void _add_modal_heading(mv::VBoxContainer* stack, const std::string& heading,
                            const std::string& subtitle);
    MenuInfoScroll* _information_scroll(mv::VBoxContainer* stack);
    mv::BoxContainer* _information_actions(mv::VBoxContainer* stack);
    void _fit_information_action(mv::Control* action) const;
    std::unique_ptr<mv::Control> _soft_section() const;
    std::unique_ptr<mv::Label> _reading_label(const std::string& text, int size) const;
    std::unique_ptr<mv::Control> _instruction_card(const std::string& number,
                                                   const std::string& heading,
                                                   const std::string& body) const;
    void _show_rules();
    void _close_rules();
    void _show_audio_settings();
    void _close_audio_settings();
    void _show_credits(bool with_cue = true);
    void _close_credits();
    OrnamentalAction* _setting_switch(mv::Control* parent, const std::string& node_name);
    void _slider_group(mv::VBoxContainer* column, const std::string& caption, bool music);

    bool _compact = false;
    Slot _play_flow_overlay;
    Slot _decks_overlay;
    Slot _difficulty_overlay;
    Slot _scenario_overlay;
    Slot _rules_overlay;
    Slot _audio_overlay;
    Slot _credits_overlay;
    // The navigation error notice has a slot of its own, so it never strands an overlay.
    Slot _notice_overlay;
    bool _editing_from_play_flow = false;
    std::string _play_flow_editing_deck_id;
    std::any _collection_resize_state;
    std::any _editor_resize_state;
    // The deck the kept editor snapshot belongs to: no other deck's editor may start from it.
    std::string _editor_resize_deck;
    std::string _last_focus = "Play";
    std::string _overlay_focus;
    bool _starting_game = false;
    bool _menu_focus_sounds_armed = false;
    bool _keyboard_navigation_active = false;
    bool _pointer_interaction_active = false;
    std::string _active_sidebar_item = "Home";
    std::vector<SidebarAction*> _sidebar_actions;
    mv::WeakRef<mv::TextureRect> _selection_strip;
    std::shared_ptr<mv::Tween> _strip_tween;
    bool _intro_played = false;
    std::shared_ptr<mv::Tween> _intro;
    mv::WeakRef<mv::Control> _menu_layout;
    std::string _difficulty_choice = "facil";
    // Each rebuild starts a newer reopening; an older one still waiting hands its work on.
    std::uint64_t _reopen_generation = 0;
    std::optional<OpenOverlays> _pending_reopen;
};

}  // namespace mirre
