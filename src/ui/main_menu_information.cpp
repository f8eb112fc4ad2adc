// The menu's information overlays: how to play, the settings and the credits.

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "engine/gui/box_container.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/grid_container.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/option_button.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/image/image.h"
#include "engine/platform/platform_info.h"
#include "engine/scene/scene_tree.h"
#include "ui/faded_menu_panel.h"
#include "ui/main_menu.h"
#include "ui/main_menu_style.h"
#include "ui/menu_info_scroll.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/ornamental_action.h"

namespace mirre {

namespace UI = MirreVantleUI;

namespace {

// The slider knob: three nested gold and teal rectangles on a transparent 17 × 21 picture.
const mv::TextureRef& slider_knob() {
    // Painted on the first call and kept for the run, so both volume sliders and all their knob
    // states share one texture.
    static const mv::TextureRef knob = [] {
        mv::Image image(17, 21);
        image.fill({0, 0, 0, 0});
        auto fill = [&image](int x, int y, int w, int h, mv::Color c) {
            for (int j = y; j < y + h; ++j)
                for (int i = x; i < x + w; ++i)
                    image.set_pixel(i, j, c);
        };
        // Each rectangle lies 2 pixels further in than the one before, columns 2–14, then 4–12,
        // then 6–10. The larger must be painted first, or it would cover the smaller.
        fill(2, 1, 13, 19, mv::Color::hex_rgb(0xb98136));
        fill(4, 3, 9, 15, mv::Color::hex_rgb(0xf8db83));
        fill(6, 5, 5, 11, mv::Color::hex_rgb(0x14675e));
        return mv::Texture::from_image(std::move(image));
    }();
    return knob;
}

std::string percent(double value) {
    // Rounds instead of cutting off: 0.29 * 100 comes out just under 29 in binary floating point,
    // and a plain cast would show 28%.
    return std::to_string(static_cast<int>(std::lround(value * 100))) + "%";
}

// Ties a switch's node name to its two captions. The name is also the key that switch_on() and
// apply_switch() compare against, so a renamed or added row needs the same change in both.
struct SwitchRow {
    const char* node;
    const char* on_caption;
    const char* off_caption;
};
constexpr SwitchRow SWITCHES[] = {
    {"MuteMusic", "MÚSICA: LIGADOS", "MÚSICA: DESLIGADOS"},
    {"MuteSfx", "EFEITOS: LIGADOS", "EFEITOS: DESLIGADOS"},
    {"ReducedMotion", "MOVIMENTO: REDUZIDO", "MOVIMENTO: NORMAL"},
};

// For the two sound switches "on" means the sound is heard, the opposite of the stored flag:
// music_muted == false gives a pressed switch reading "MÚSICA: LIGADOS". A name other than those
// two reads the reduced-motion flag. Without an audio manager every switch shows as off.
bool switch_on(std::string_view node) {
    const AudioManager* audio = AudioManager::get();
    if (!audio)
        return false;
    if (node == "MuteMusic")
        return !audio->music_muted;
    if (node == "MuteSfx")
        return !audio->sfx_muted;
    return audio->reduced_motion;
}

// The counterpart of switch_on(), with the same inversion for the two sound switches; if only one
// of them inverted, a switch would come back flipped the next time the settings open. Without an
// audio manager nothing is stored.
void apply_switch(std::string_view node, bool on) {
    AudioManager* audio = AudioManager::get();
    if (!audio)
        return;
    if (node == "MuteMusic")
        audio->set_music_muted(!on);
    else if (node == "MuteSfx")
        audio->set_sfx_muted(!on);
    else
        audio->set_reduced_motion(on);
}

}  // namespace

// ---- the information shell ----------------------------------------------------------------------

mv::Control* MainMenu::_information_shell(const std::string& name, float max_width,
                                          mv::VBoxContainer** stack) {
    const bool compact = _modal_compact();
    mv::CenterContainer* center = nullptr;
    // The layer comes back as the result and its centring container through the last argument; the
    // panel goes into that container at the end.
    mv::Control* layer = _overlay_layer(name, {0.005f, 0.012f, 0.018f, 0.78f}, &center);
    auto panel = std::make_unique<FadedMenuPanel>();
    panel->set_name("InformationPanel");
    panel->inner_alpha = 0.91f;
    panel->edge_fade = 45;
    panel->corner_radius = 28;
    // Asks for 700 px of height unless the window leaves less: a window 600 px high gives 568,
    // which keeps 16 px free above and below the centred panel.
    panel->set_custom_minimum_size(
        {_information_width(max_width), std::min(700.0f, screen_size().y - 32)});
    auto* margin = panel->make_child<mv::MarginContainer>("InformationMargin");
    margin->set_margin_all(compact ? 16 : 28);
    auto* column = margin->make_child<mv::VBoxContainer>("InformationStack");
    column->set_separation(compact ? 9 : 18);
    // Ownership of the panel moves to the layer here. `column` points into the panel, which stays
    // where it is on the heap, so the caller can go on filling it.
    _add_fitted_panel(center, std::move(panel));
    *stack = column;
    return layer;
}

void MainMenu::_add_modal_heading(mv::VBoxContainer* stack, const std::string& heading,
                                  const std::string& subtitle) {
    const bool compact = _modal_compact();
    // Touch layouts get the title alone, without picture or subtitle, so a subtitle should not
    // carry anything a touch player needs. The two current callers put key hints and a motto
    // there.
    if (UI::touch_layout()) {
        auto title = UI::label(heading, 26, UI::GOLD, true);
        title->set_h_align(mv::HAlign::Center);
        stack->add_child(std::move(title));
        return;
    }
    auto* mark = stack->make_child<mv::TextureRect>(mv::load_texture(LOGO), "HeadingMark");
    // Shows a 230 × 148 cut of the logo file, starting at (540, 96). The numbers are pixels of
    // that one picture and have to be measured again if it is replaced.
    mark->set_region({{540, 96}, {230, 148}});
    mark->set_expand(true);
    mark->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
    mark->set_texture_filter(mv::TextureFilter::Nearest);
    mark->set_mouse_filter(mv::MouseFilter::Ignore);
    mark->set_custom_minimum_size(compact ? mv::Vec2{62, 29} : mv::Vec2{76, 43});
    auto title = UI::label(heading, compact ? 24 : 32, UI::GOLD, true);
    title->set_h_align(mv::HAlign::Center);
    stack->add_child(std::move(title));
    auto sub = UI::label(subtitle, compact ? 13 : 16, UI::IVORY);
    sub->set_h_align(mv::HAlign::Center);
    stack->add_child(std::move(sub));
}

MenuInfoScroll* MainMenu::_information_scroll(mv::VBoxContainer* stack) {
    auto* scroll = stack->make_child<MenuInfoScroll>();
    scroll->set_name("InformationScroll");
    // With sideways scrolling off, the content is held to the width of the view, which is what
    // makes the reading labels wrap.
    scroll->set_horizontal_scroll_mode(mv::ScrollContainer::ScrollMode::Disabled);
    scroll->set_follow_focus(true);
    // The view can hold the focus itself. The rules need this: their text has no focusable
    // controls, so the keyboard would otherwise have nothing to scroll from.
    scroll->set_focus_mode(mv::FocusMode::All);
    // Enough to read a few lines and scroll on the lowest windows; the panel is then drawn
    // smaller to fit.
    scroll->set_custom_minimum_size({0, 96});
    scroll->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    // Takes the height left over between the heading above and the action row below, so the
    // actions stay in sight while the text scrolls.
    scroll->set_v_size_flags(mv::SIZE_EXPAND_FILL);
    auto thumb = flat_style({0.21f, 0.66f, 0.6f, 0.85f}, 4);
    // One style fills all three thumb slots, so the thumb looks the same in each of its states.
    scroll->set_bar_styles(mv::ScrollContainer::Vertical,
                           flat_style({0.03f, 0.11f, 0.12f, 0.72f}, 4), thumb, thumb, thumb);
    scroll->set_bar_min_thickness(mv::ScrollContainer::Vertical, 11);
    return scroll;
}

mv::BoxContainer* MainMenu::_information_actions(mv::VBoxContainer* stack) {
    auto* row = stack->make_child<mv::HBoxContainer>("InformationActions");
    row->set_separation(28);
    row->set_alignment(mv::BoxContainer::Alignment::Center);
    row->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    return row;
}

// Replaces the button's own minimum size. A minimum width of 0 with the same stretch ratio for
// each button splits the row evenly, however long the captions are; with natural widths "VOLTAR AO
// MENU" would take more than "SAIR DO JOGO".
void MainMenu::_fit_information_action(mv::Control* action) const {
    action->set_custom_minimum_size({0, _modal_compact() ? 50.0f : 56.0f});
    action->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    action->set_stretch_ratio(1);
}

std::unique_ptr<mv::Control> MainMenu::_soft_section() const {
    // Returned without a parent: the caller fills it and then hands it over. The padding sits in
    // the style's content margins, so whatever is put inside is inset without a margin container.
    auto section = std::make_unique<mv::PanelContainer>("SoftSection");
    auto style = flat_style({0.065f, 0.18f, 0.19f, 0.72f}, 14);
    style->set_content_margin(mv::Side::Left, 20);
    style->set_content_margin(mv::Side::Right, 20);
    style->set_content_margin(mv::Side::Top, 16);
    style->set_content_margin(mv::Side::Bottom, 16);
    section->set_style(style);
    section->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    return section;
}

// Long text takes more lines instead of being shortened. The wrapping needs a width from outside,
// which is why the label fills its parent horizontally.
std::unique_ptr<mv::Label> MainMenu::_reading_label(const std::string& text, int size) const {
    auto made = UI::label(text, size, UI::IVORY);
    made->set_autowrap(true);
    made->set_overrun(mv::TextOverrun::NeverCut);
    made->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    return made;
}

// Makes one lesson box whose golden line reads like "01  /  ESCOLHA UMA CARTA" with the wrapped
// text below. The minimum height keeps short lessons from looking squat; a longer text can still
// make the card taller.
std::unique_ptr<mv::Control> MainMenu::_instruction_card(const std::string& number,
                                                         const std::string& heading,
                                                         const std::string& body) const {
    const bool compact = _modal_compact();
    auto card = _soft_section();
    card->set_custom_minimum_size({0, compact ? 112.0f : 142.0f});
    auto* column = card->make_child<mv::VBoxContainer>("InstructionColumn");
    column->set_separation(7);
    auto eyebrow = UI::label(number + "  /  " + heading, compact ? 18 : 20, UI::GOLD, true);
    eyebrow->set_overrun(mv::TextOverrun::NeverCut);
    eyebrow->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    column->add_child(std::move(eyebrow));
    column->add_child(_reading_label(body, compact ? 17 : 18));
    return card;
}

// ---- how to play --------------------------------------------------------------------------------

void MainMenu::_show_rules() {
    // While the overlay exists another call changes nothing, so two copies cannot lie on top of
    // each other.
    if (_rules_overlay.get())
        return;
    _last_focus = "Learn";
    mv::VBoxContainer* stack = nullptr;
    // The call also sets `stack`, so nothing may use that pointer before this line.
    _rules_overlay = Slot(_information_shell("RulesOverlay", 880, &stack));
    _add_modal_heading(stack, "COMO JOGAR", "TAB: ETAPAS    SETAS: ROLAR    ESC: VOLTAR");
    MenuInfoScroll* scroll = _information_scroll(stack);
    auto* column = scroll->make_child<mv::VBoxContainer>("RulesColumn");
    column->set_separation(14);
    column->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    auto* grid = column->make_child<mv::GridContainer>("InstructionGrid");
    // Asks for the same capped width the shell gave the panel, so the choice fits what is really
    // drawn: 620 px or more gives two cards per row, less gives one.
    grid->set_columns(_information_width(880) >= 620 ? 2 : 1);
    grid->set_h_separation(12);
    grid->set_v_separation(12);
    grid->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    struct Lesson {
        const char* number;
        const char* heading;
        const char* body;
    };
    // The order here is the order on screen. With two columns the cards read 01 and 02, then 03
    // and 04 below them, and a further entry simply becomes a further card.
    const Lesson lessons[] = {
        {"01", "ESCOLHA UMA CARTA",
         "Você começa o duelo com cinco cartas na mão. Em cada vez, escolha uma delas para jogar."},
        {"02", "JOGUE NO TABULEIRO",
         "A carta vai para uma das nove casas vazias do tabuleiro. Cada lado faz uma jogada por "
         "vez."},
        {"03", "CAPTURE O RIVAL",
         "Os lados vizinhos são comparados: o lado maior captura a carta rival, e um lado igual "
         "não "
         "captura. Algumas cartas têm regras próprias. Durante o duelo, \"Ver carta\" mostra a "
         "regra "
         "de cada uma."},
        {"04", "VENÇA O DUELO",
         "Depois das nove jogadas vence quem controla mais cartas, contando a carta que sobrou na "
         "mão."},
    };
    for (const Lesson& lesson : lessons)
        grid->add_child(_instruction_card(lesson.number, lesson.heading, lesson.body));
    auto controls = _soft_section();
    auto* controls_column = controls->make_child<mv::VBoxContainer>("ControlsColumn");
    controls_column->set_separation(7);
    controls_column->add_child(UI::label("CONTROLES", 19, UI::GOLD, true));
    controls_column->add_child(_reading_label(
        "Mouse ou toque: arraste uma carta para uma casa, ou selecione a carta e depois a casa.",
        17));
    controls_column->add_child(_reading_label(
        "Teclado: use Tab ou as setas para escolher, Enter para confirmar e Esc para voltar.", 17));
    column->add_child(std::move(controls));
    // Comes after the column has been filled, as it does in the settings. Put new content above
    // this call, so that it is in place when the call runs.
    scroll->let_wheel_through();

    mv::BoxContainer* actions = _information_actions(stack);
    OrnamentalAction* replay =
        actions->add_child(_ornamental_button("VER TUTORIAL", "ReplayTutorial", 58));
    _fit_information_action(replay);
    replay->pressed.connect(replay, [this] { _launch_tutorial(); });
    OrnamentalAction* close =
        actions->add_child(_ornamental_button("VOLTAR AO MENU", "CloseRules", 58));
    _fit_information_action(close);
    close->pressed.connect(close, [this] { _close_rules(); });
    // Tab goes from the text to the two buttons in the order they are seen, and starting on the
    // text lets the arrow keys scroll it first.
    UI::set_focus_order({scroll, replay, close});
    // The focus moves just for a player already using the keyboard. It is deferred because the
    // overlay was only built in this same call.
    if (_keyboard_navigation_active)
        scroll->grab_focus_deferred();
}

// Runs from the press of a button that lies inside the overlay being freed, so giving the focus
// back to the menu is put off until after this call.
void MainMenu::_close_rules() {
    play_menu_cue("ui_back");
    free_slot(_rules_overlay);
    _restore_menu_focus_deferred();
}

// ---- settings -----------------------------------------------------------------------------------

void MainMenu::_slider_group(mv::VBoxContainer* column, const std::string& caption, bool music) {
    // Puts a caption and a percentage above a slider. `music` picks the level read, the setter
    // called and the node names; "MusicLevel" and "SfxLevel" must stay as they are, because the
    // settings screen finds the sliders by them.
    auto* group = column->make_child<mv::VBoxContainer>("SliderGroup");
    group->set_separation(5);
    auto* heading = group->make_child<mv::HBoxContainer>("SliderHeading");
    auto name = UI::label(caption, 17, UI::IVORY, true);
    name->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    heading->add_child(std::move(name));
    const AudioManager* audio = AudioManager::get();
    // Without an audio manager the slider starts at 0 and still moves, but nothing is stored.
    const double start = audio ? (music ? audio->music_level : audio->sfx_level) : 0.0;
    auto value = UI::label(percent(start), 17, UI::TEAL, true);
    value->set_name(music ? "MusicPercent" : "SfxPercent");
    value->set_autowrap(false);
    value->set_overrun(mv::TextOverrun::NeverCut);
    value->set_h_align(mv::HAlign::Right);
    // A fixed least width with right alignment keeps the number in place while it changes between,
    // say, 5% and 100%.
    value->set_custom_minimum_size({70, value->custom_minimum_size().y});
    // The label now belongs to the heading; the raw pointer is kept for the slider's handler.
    // Label and slider share one group, so they are removed together.
    mv::Label* shown = heading->add_child(std::move(value));

    auto* slider = group->make_child<mv::HSlider>(music ? "MusicLevel" : "SfxLevel");
    slider->set_range(0, 1);
    // Steps of 0.05 over the range 0 to 1 give 21 positions, shown as 0%, 5%, 10% and so on to
    // 100%.
    slider->set_step(0.05);
    // Set silently, and before the handler is connected, so opening the settings does not write
    // the stored level back.
    slider->set_value_no_signal(start);
    slider->set_custom_minimum_size({0, 42});
    slider->set_cursor_shape(mv::CursorShape::PointingHand);
    slider->set_focus_mode(mv::FocusMode::All);
    slider->set_tooltip_text(std::string("Ajustar o volume de ") + (music ? "música" : "efeitos"));
    auto track = flat_style(mv::Color::hex_rgb(0x091a1d), 3);
    track->set_content_margin(mv::Side::Top, 5);
    track->set_content_margin(mv::Side::Bottom, 5);
    auto fill = flat_style(mv::Color::hex_rgb(0x178e84), 3);
    fill->set_content_margin(mv::Side::Top, 5);
    fill->set_content_margin(mv::Side::Bottom, 5);
    slider->set_track_style(track);
    slider->set_fill_style(fill, fill);
    // The fill is fully transparent and just the 2 px border is coloured, so the focus mark frames
    // the slider without hiding its bar or knob.
    auto focus = flat_style({0, 0, 0, 0}, 4);
    focus->set_border_color(mv::Color::hex_rgb(0xf4d277));
    focus->set_border_width_all(2);
    slider->set_focus_style(focus);
    for (int state = 0; state < 3; ++state)
        slider->set_knob(state, slider_knob());
    // Looks the audio manager up on every change instead of keeping a pointer to it. The
    // percentage follows the slider even when there is none.
    slider->value_changed.connect(slider, [music, shown](double v) {
        if (AudioManager* a = AudioManager::get()) {
            if (music)
                a->set_music_level(v);
            else
                a->set_sfx_level(v);
        }
        shown->set_text(percent(v));
    });
}

// Builds a toggle whose caption spells out its state. `node_name` has to be one of the names in
// SWITCHES, since it selects the captions, the flag read at the start and the setter called later.
OrnamentalAction* MainMenu::_setting_switch(mv::Control* parent, const std::string& node_name) {
    auto made = _ornamental_button("", node_name, 53);
    made->caption_size = _modal_compact() ? 14 : 16;
    made->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    made->set_toggle_mode(true);
    // Points into a constant table that lives for the whole run, so the handler below may keep the
    // pointer.
    const SwitchRow* row = &SWITCHES[0];
    for (const SwitchRow& r : SWITCHES)
        if (node_name == r.node)
            row = &r;
    const bool on = switch_on(node_name);
    // The starting state is set without a signal, so building the switch neither stores a setting
    // nor plays the confirm cue.
    made->set_pressed_no_signal(on);
    made->set_text(on ? row->on_caption : row->off_caption);
    OrnamentalAction* raw = parent->add_child(std::move(made));
    raw->toggled.connect(raw, [raw, row](bool value) {
        apply_switch(row->node, value);
        raw->set_caption(value ? row->on_caption : row->off_caption);
        raw->queue_redraw();
        // After the setter, so a cue the toggle has just muted is not heard.
        play_menu_cue("ui_confirm");
    });
    return raw;
}

void MainMenu::_show_audio_settings() {
    if (_audio_overlay.get())
        return;
    _last_focus = "AudioSettings";
    const bool touch = UI::touch_layout();
    mv::VBoxContainer* stack = nullptr;
    _audio_overlay = Slot(_information_shell("AudioSettingsOverlay", 760, &stack));
    _add_modal_heading(stack, "CONFIGURAÇÕES", "AJUSTE O DUELO AO SEU RITMO");
    MenuInfoScroll* scroll = _information_scroll(stack);
    auto* grid = scroll->make_child<mv::GridContainer>("SettingsGrid");
    // Only a touch layout at least 620 px wide puts the sections side by side; elsewhere they
    // stack in a single column.
    grid->set_columns(touch && _information_width(760) >= 620 ? 2 : 1);
    grid->set_h_separation(20);
    grid->set_v_separation(14);
    grid->set_h_size_flags(mv::SIZE_EXPAND_FILL);

    auto volume = _soft_section();
    auto* volume_column = volume->make_child<mv::VBoxContainer>("VolumeColumn");
    volume_column->set_separation(15);
    volume_column->add_child(UI::label("VOLUME", 19, UI::GOLD, true));
    _slider_group(volume_column, "MÚSICA", true);
    _slider_group(volume_column, "EFEITOS", false);
    grid->add_child(std::move(volume));

    auto display = _soft_section();
    display->set_name("DisplaySection");
    // A touch device or a browser gets no window choice. The section is hidden instead of left
    // out, so `mode` exists in every case and the code below needs no second path.
    display->set_visible(!touch && !mv::PlatformInfo::is_web());
    auto* display_column = display->make_child<mv::VBoxContainer>("DisplayColumn");
    display_column->set_separation(8);
    display_column->add_child(UI::label("TELA", 19, UI::GOLD, true));
    auto* mode = display_column->make_child<mv::OptionButton>("DisplayMode");
    // The handler receives a row and asks for its id, where 0 means full screen. The rows are
    // added in id order, so the row passed to select() below agrees with it; a new entry has to
    // keep that.
    mode->add_item("Tela cheia", 0);
    mode->add_item("Modo janela", 1);
    const AudioManager* audio = AudioManager::get();
    mode->select(audio && audio->fullscreen ? 0 : 1);
    mode->set_custom_minimum_size({0, 46});
    mode->set_font_size(18);
    mode->set_focus_mode(mv::FocusMode::All);
    mode->set_tooltip_text("Escolha como exibir o jogo. A preferência é salva automaticamente.");
    mode->item_selected.connect(mode, [mode](int index) {
        if (AudioManager* a = AudioManager::get())
            a->set_fullscreen(mode->item_id(index) == 0);
    });
    grid->add_child(std::move(display));

    auto preferences = _soft_section();
    auto* pref_column = preferences->make_child<mv::VBoxContainer>("PreferencesColumn");
    pref_column->set_separation(10);
    pref_column->add_child(UI::label("PREFERÊNCIAS", 19, UI::GOLD, true));
    auto* switches = pref_column->make_child<mv::GridContainer>("SwitchGrid");
    // On touch the sections may already stand in two columns, so the switches go one below the
    // other. Otherwise two share a row and the third starts the next.
    switches->set_columns(touch ? 1 : 2);
    switches->set_h_separation(20);
    switches->set_v_separation(8);
    OrnamentalAction* mute_music = _setting_switch(switches, "MuteMusic");
    OrnamentalAction* mute_sfx = _setting_switch(switches, "MuteSfx");
    OrnamentalAction* reduced = _setting_switch(switches, "ReducedMotion");
    pref_column->add_child(_reading_label(
        "Reduzir movimento simplifica as animações sem mudar as regras da partida.", 15));
    grid->add_child(std::move(preferences));
    scroll->let_wheel_through();

    auto hint = UI::label("TAB: NAVEGAR     SETAS: AJUSTAR VOLUME     ESC: VOLTAR", 13, UI::MUTED);
    hint->set_name("KeyboardHint");
    hint->set_h_align(mv::HAlign::Center);
    hint->set_visible(!touch);
    stack->add_child(std::move(hint));

    mv::BoxContainer* actions = _information_actions(stack);
    OrnamentalAction* exit =
        actions->add_child(_ornamental_button("SAIR DO JOGO", "ExitGameFromSettings", 58));
    _fit_information_action(exit);
    exit->pressed.connect(exit, [this] { _exit_game(); });
    OrnamentalAction* close =
        actions->add_child(_ornamental_button("VOLTAR AO MENU", "CloseAudioSettings", 58));
    _fit_information_action(close);
    close->pressed.connect(close, [this] { _close_audio_settings(); });

    // _slider_group() returns nothing, so the sliders are fetched by the names it gave them. The
    // overlay must already be in place for this lookup.
    std::vector<mv::Control*> chain{_find_control("MusicLevel"), _find_control("SfxLevel")};
    // Visibility is asked through the whole tree, which also covers the hidden section around the
    // picker. A picker nobody can see leaves the chain and loses its focus mode, so Tab cannot
    // stop on it.
    if (mode->is_visible_in_tree())
        chain.push_back(mode);
    else
        mode->set_focus_mode(mv::FocusMode::None);
    chain.insert(chain.end(), {mute_music, mute_sfx, reduced, exit, close});
    UI::set_focus_order(chain);
    if (_keyboard_navigation_active)
        if (mv::Control* first = _find_control("MusicLevel"))
            first->grab_focus_deferred();
}

void MainMenu::_close_audio_settings() {
    play_menu_cue("ui_back");
    free_slot(_audio_overlay);
    // The menu item is looked up when the deferred call runs, not now, so no pointer is held in
    // between; if the item is missing by then, the focus stays where it is.
    call_deferred([this] {
        if (mv::Control* item = _find_control("AudioSettings"))
            item->grab_focus();
    });
}

// ---- credits ------------------------------------------------------------------------------------

void MainMenu::_show_credits(bool with_cue) {
    // Set before the check below, unlike in the other two overlays, so a repeated call still
    // records the credits as the last item.
    _last_focus = "Credits";
    if (_credits_overlay.get())
        return;
    if (with_cue)
        play_menu_cue("ui_confirm");
    mv::CenterContainer* center = nullptr;
    // Unlike the information shell, this layer is also given a callback that closes the overlay,
    // so _close_credits() can be reached from the layer as well as from the button.
    mv::Control* layer = _overlay_layer("CreditsOverlay", {0.015f, 0.025f, 0.03f, 0.78f}, &center,
                                        [this] { _close_credits(); });
    // Above the play flow and the collection overlay, which draw at a raised z order.
    layer->set_z_index(30);
    _credits_overlay = Slot(layer);
    auto panel = _modal_panel();
    panel->set_custom_minimum_size({_information_width(540), 0});
    // Kept apart from the panel at first, because its natural height has to be measured before it
    // goes into the scroll view.
    auto column = std::make_unique<mv::VBoxContainer>("CreditsColumn");
    column->set_separation(14);
    // Adds one centred line. `min_h` is a floor, not a fixed height: a label that needs more keeps
    // its own minimum, and 0 leaves the label as it was made.
    auto add = [&column](const std::string& text, int size, mv::Color color, float min_h,
                         bool display, bool never_cut) {
        auto l = UI::label(text, size, color, display);
        l->set_h_align(mv::HAlign::Center);
        if (never_cut)
            l->set_overrun(mv::TextOverrun::NeverCut);
        if (min_h > 0)
            l->set_custom_minimum_size({0, std::max(min_h, l->custom_minimum_size().y)});
        column->add_child(std::move(l));
    };
    add("CRÉDITOS", 24, UI::GOLD, 0, true, false);
    add("THE MIRRE VANTLE", 16, UI::IVORY, 0, false, false);
    add("Música: composições originais, tocadas pelo sintetizador do próprio jogo.\n"
        "Os arranjos do menu e do duelo são do próprio jogo.",
        16, UI::IVORY, 80, false, true);
    add("Instrumentos: sintetizados do zero pelo jogo e cedidos ao domínio público.", 15, UI::IVORY,
        44, false, true);
    add("Efeitos sonoros de papel, madeira e magia criados para este jogo.\n"
        "Ilustrações das lendas feitas para o jogo sob a direção do autor.",
        15, UI::IVORY, 52, false, true);
    auto close = UI::button("VOLTAR AO MENU", "primary", 15);
    close->set_name("CloseCredits");
    mv::Button* close_raw = column->add_child(std::move(close));
    close_raw->pressed.connect(close_raw, [this] { _close_credits(); });

    // The column scrolls once it is taller than the screen leaves room for.
    const float need = column->combined_minimum_size().y;
    auto* scroll = panel->make_child<mv::ScrollContainer>("CreditsScroll");
    scroll->set_horizontal_scroll_mode(mv::ScrollContainer::ScrollMode::Disabled);
    // In a window 720 px high the limit is 576, so a 400 px column gets 400 and does not scroll.
    // In one 200 px high the limit would be 56, and the floor of 100 applies.
    scroll->set_custom_minimum_size({0, std::min(need, std::max(100.0f, screen_size().y - 144))});
    column->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    scroll->add_child(std::move(column));
    _add_fitted_panel(center, std::move(panel));
    UI::set_focus_order({close_raw});
    // Moves the focus for every player, not just for those on the keyboard, so Enter closes the
    // credits straight away.
    close_raw->grab_focus_deferred();
}

void MainMenu::_close_credits() {
    play_menu_cue("ui_back");
    free_slot(_credits_overlay);
    _restore_menu_focus_deferred();
}

}  // namespace mirre
