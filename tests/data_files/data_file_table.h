#pragma once

// Every data file the game loads by path, with what its users need of it. One table, so the
// loaders and this check agree; paths are program paths relative to the project root.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "audio/audio_cues.h"
#include "core/prenna_zaro_rules.h"
#include "ui/card_art_table.h"

namespace mirre::data_files {

// ---- fonts ---------------------------------------------------------------------------------

struct FontSpec {
    std::string_view path{};
    std::string_view family{};
    int weight_class = 0;        // the static face's OS/2 weight; 0 for a variable font
    bool weight_axis = false;    // a variable font drawn at chosen weights
    int heaviest_weight = 0;     // the heaviest weight a screen asks of the axis
};

inline constexpr std::array FONTS{
    FontSpec{.path = "assets/fonts/AtkinsonHyperlegibleNext-VF.ttf",
             .family = "Atkinson Hyperlegible Next", .weight_axis = true},
    FontSpec{.path = "assets/fonts/BarlowSemiCondensed-Medium.ttf", .family = "Barlow Semi Condensed",
             .weight_class = 500},
    FontSpec{.path = "assets/fonts/Cinzel[wght].ttf", .family = "Cinzel", .weight_axis = true,
             .heaviest_weight = 800},
    FontSpec{.path = "assets/fonts/SourceSans3-Regular.ttf", .family = "Source Sans 3",
             .weight_class = 400},
};

// The characters every face must draw: printable ASCII, the Latin-1 letters of Portuguese (and
// their capitals, which upper-cased titles produce) and the symbols of the game's texts.
inline constexpr std::string_view FONT_REQUIRED_TEXT =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~"
    "ÀÁÂÃÇÈÉÊÍÓÔÕÚÜàáâãçèéêíóôõúüªº°"
    "◆→…—–·×“”‘’«»";

// ---- sounds --------------------------------------------------------------------------------

enum class SoundKind { Cue, Track };

// The battle tracks, by scenario id (the menu track and the cues come from the audio service).
inline constexpr std::array<std::string_view, 4> BATTLE_TRACKS{
    "assets/current/audio/scenario_1.wav", "assets/current/audio/scenario_2.wav",
    "assets/current/audio/scenario_3.wav", "assets/current/audio/scenario_4.wav"};

struct SoundSpec {
    std::string path;
    SoundKind kind;
};

// Every sound the audio service loads: each cue with its variant takes, the menu track and the
// battle tracks.
inline std::vector<SoundSpec> sound_specs() {
    std::vector<SoundSpec> out;
    for (std::string_view cue : CUES) {
        const std::vector<std::string> takes = cue_variant_paths(cue);
        if (takes.empty()) out.push_back({cue_path(cue), SoundKind::Cue});
        for (const std::string& take : takes) out.push_back({take, SoundKind::Cue});
    }
    out.push_back({std::string(MUSIC_PATH), SoundKind::Track});
    for (std::string_view track : BATTLE_TRACKS) out.push_back({std::string(track), SoundKind::Track});
    return out;
}

// ---- pictures ------------------------------------------------------------------------------

struct Region {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
};

enum class Shape {
    Any,
    Portrait,   // taller than wide
    Landscape,  // wider than tall
    SquareIsh,  // within 4:3 either way
    Card,       // the card proportion 1126 x 1480, within 3 %
    Tall,       // at least 1.6 times as tall as wide
    Bar,        // at least 8 times as wide as tall
};

struct PictureSpec {
    std::string path;
    int width = 0, height = 0;          // exact size; 0 = any
    int min_width = 0, min_height = 0;  // at least this large
    Shape shape = Shape::Any;
    bool alpha = false;                 // real transparency: some pixels clear, some solid
    bool clear_corners = false;         // transparent outside the drawn shape (the corners)
    bool clear_art_window = false;      // a card frame: transparent inside the art window
    std::array<Region, 2> solid{};      // regions that must hold something (not all clear)
    std::string same_size_as{};         // another picture this one is aligned with
};

inline constexpr double CARD_PROPORTION = 1480.0 / 1126.0;
// Alpha at or below this counts as clear (the outline shaders' threshold, 0.12).
inline constexpr int CLEAR_ALPHA = 30;

// Whole card pictures (their own frame and values) rather than portraits for the frame.
inline bool complete_card_art(std::string_view figure_id) {
    const CardDefinition* card = PrennaZaroRules::catalog_card(figure_id);
    return card && card->complete_card_art;
}

// The interface's dialog frame: its file is chosen with the art.
inline constexpr std::string_view DIALOG_TEXTURE = "assets/ui/dialog_panel.png";

inline std::vector<PictureSpec> picture_specs() {
    std::vector<PictureSpec> out;
    auto add = [&out](PictureSpec spec) { out.push_back(std::move(spec)); };

    // Cards.
    for (const CardArtEntry& art : CARD_ART) {
        const std::string path(art.path);
        if (complete_card_art(art.figure_id))
            add({.path = path, .shape = Shape::Card, .alpha = true, .clear_corners = true});
        else
            add({.path = path, .shape = Shape::Portrait, .alpha = true, .clear_corners = true});
    }
    const std::string frame = FRAME_SOURCE;
    add({.path = frame, .width = 1126, .height = 1480, .alpha = true, .clear_corners = true,
         .clear_art_window = true});
    for (const char* ground : {PLAYER_CARD_BACKGROUND, ENEMY_CARD_BACKGROUND})
        add({.path = ground, .alpha = true, .same_size_as = frame});
    add({.path = "assets/card_game_new/Mockup Card Frente e verso/Neutro_Inimigo_fundo.png",
         .alpha = true});

    // Scenarios and effects.
    for (int id = 1; id <= 4; ++id) {
        add({.path = "assets/current/scenarios/scenario_" + std::to_string(id) + ".png",
             .width = 4036, .height = 2271});
        add({.path = "assets/current/scenarios/preview_" + std::to_string(id) + ".png",
             .shape = Shape::Landscape});
    }
    for (const char* flame : {"flame_loop_12.png", "flame_loop_blue_12.png"})
        add({.path = std::string("assets/current/vfx/") + flame, .width = 768, .height = 80, .alpha = true});
    add({.path = "assets/presentation_proof/stone_socket.png", .solid = {{{36, 79, 953, 1346}}}});

    // Interface.
    const std::string ui = "assets/ui/";
    add({.path = ui + "cursor_crystal_blue.png", .alpha = true});
    add({.path = ui + "the_mirre_vantle_logo_full.png", .alpha = true});
    add({.path = ui + "mirre_vantle_logo.png", .min_width = 770, .min_height = 244,
         .solid = {{{540, 96, 230, 148}}}});
    for (const char* plate : {"play_option_idle.png", "play_option_active.png", "play_option_hover.png"})
        add({.path = ui + "play_flow/" + plate, .min_width = 57, .min_height = 41, .alpha = true});
    add({.path = ui + "play_flow/sidebar_panel.png", .shape = Shape::Tall});
    add({.path = ui + "play_flow/sidebar_selection_strip.png"});
    add({.path = ui + "main_menu_nav_idle.png", .alpha = true});
    add({.path = ui + "main_menu_nav_active.png"});
    for (const char* icon : {"home", "play", "collection", "how_to_play", "settings"})
        add({.path = ui + "menu_icon_" + icon + ".png", .alpha = true});
    for (const char* layer : {"mode_layer.png", "deck_layer.png", "selected_deck_layer.png"})
        add({.path = ui + "play_flow/" + layer});
    for (const char* hand : {"pedra.png", "papel.png", "tesoura.png"})
        add({.path = ui + "jokenpo/" + hand, .shape = Shape::SquareIsh, .alpha = true});
    add({.path = ui + "loading/loading_background.png", .shape = Shape::Landscape});
    add({.path = ui + "loading/loading_bar.png", .shape = Shape::Bar});
    add({.path = ui + "collection/incomplete_notice.png", .min_width = 25, .min_height = 25});
    add({.path = ui + "collection/incomplete_deck_notice.png"});
    for (const char* art : {"catalog_background.png", "catalog_toolbar.png", "collection_detail.png",
                            "editor_toolbar.png", "collection_modes.png", "cards_modes.png",
                            "backs_modes.png"})
        add({.path = ui + "collection/" + art});
    add({.path = ui + "collection/editor_sidebar.png", .solid = {{{0, 0, 440, 1074}}}});
    add({.path = ui + "collection/scroll_reference.png", .min_width = 15, .min_height = 740,
         .solid = {{{0, 0, 15, 113}, {0, 140, 15, 600}}}});
    for (const char* back : {"fogo.png", "folha.png", "modal_art.png", "modal.png", "premium.png"})
        add({.path = ui + "collection/backs/" + back, .shape = Shape::Card, .alpha = true});
    for (const CardArtEntry& art : CARD_ART)
        add({.path = ui + "collection/selection/" + std::string(art.figure_id) + ".png",
             .shape = Shape::Landscape, .alpha = true});
    add({.path = ui + "collection/selection/selected_card_model.png", .shape = Shape::Landscape,
         .alpha = true});
    // The strip picture of an id without art of its own.
    add({.path = ui + "collection/selected_card_model.png", .shape = Shape::Landscape,
         .alpha = true});
    const std::string depth_art = ui + "menu_background/caipora/approved_art.png";
    add({.path = depth_art});
    for (const char* map : {"depth_map.png", "moon_rim.png", "power_mask.png"})
        add({.path = ui + "menu_background/caipora/" + map, .same_size_as = depth_art});
    add({.path = std::string(DIALOG_TEXTURE), .min_width = 129, .min_height = 129});
    return out;
}

// Single-colour icons drawn from vector files and tinted.
inline constexpr std::array<std::string_view, 4> SVG_ICONS{
    "assets/ui/play_flow/favorite_simple.svg",
    "assets/ui/play_flow/edit_simple.svg",
    "assets/ui/collection/search_icon.svg",
    "assets/ui/collection/trash.svg",
};

// ---- shader programs -------------------------------------------------------------------------

struct ShaderSpec {
    std::string_view path;  // the program path; the file adds ".glsl"
    // The parameters its users set; "name[8]" is an array of eight.
    std::array<std::string_view, 11> parameters;
};

inline constexpr std::array<ShaderSpec, 12> SHADERS{{
    {"src/ui/ownership_light", {"owner_colour", "light_strength", "sheen_progress"}},
    {"src/ui/ownership_emblem", {"owner_colour"}},
    {"src/ui/prismatic_card", {"phase", "strength", "burst"}},
    {"src/ui/prismatic_capture_tint", {"capture_colour", "flash"}},
    {"src/ui/card_reflection", {"reflection_color", "frame_mask", "background_mask", "phase"}},
    {"src/ui/deck_hover_glow",
     {"silhouette", "card_size", "amount", "projection_strength", "glow_colour", "fit_scale",
      "glow_bottom"}},
    {"src/ui/reward_outline", {"silhouette", "target_size", "canvas_size", "padding", "animate"}},
    {"src/ui/soft_board_blur", {"blur_radius"}},
    {"src/ui/canvas_card_turn", {"card_size", "yaw", "pitch"}},
    {"src/ui/scenario_lighting",
     {"light_positions[8]", "light_radii[8]", "light_colours[8]", "light_strengths[8]", "light_count",
      "lantern_mode", "foliage_motion", "elapsed", "motion_enabled"}},
    {"src/ui/tutorial_spotlight_mask", {"mask_texture"}},
    {"src/ui/menu_background/caipora_background",
     {"artwork", "depth_map", "moon_rim", "power_mask", "movement_pixels", "view_aspect", "camera",
      "source_proof", "moon_strength", "power_strength", "elapsed"}},
}};

}  // namespace mirre::data_files
