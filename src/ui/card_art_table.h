/*
 * Fixed tables, built at compile time, that tie figure ids to picture paths and name the frame and
 * background pictures. The ids are in no sorted order, so a lookup has to scan the array. Code
 * that checks the files must visit the three separate constants as well as the array.
 */
#pragma once

// Where the card face finds its pictures. Plain data, so the data-file check can walk the very
// files the game loads.

#include <array>
#include <string_view>

namespace mirre {

// Figure id to its character art (for the two complete-art cards, the whole card picture).
struct CardArtEntry {
    // Both views point at string literals in the table below, which live as long as the program,
    // so copies of an entry stay valid.
    std::string_view figure_id;
    std::string_view path;
};

// The size is written out and must follow the list: a 25th entry does not compile until it is
// raised, while a removed entry would leave an empty one at the end. Paths cannot be built from
// ids, since capitals, accents and spaces vary and caipora_enfurecida, for one, maps to a name
// ending in _carta.
inline constexpr std::array<CardArtEntry, 24> CARD_ART{{
    {"mula_sem_cabeca", "assets/card_game_new/Personagens/Mula sem Cabeça.png"},
    {"saci_perere", "assets/card_game_new/Personagens/Saci-Pererê.png"},
    {"iara", "assets/card_game_new/Personagens/Iara.png"},
    {"boitata", "assets/card_game_new/Personagens/Boitatá.png"},
    {"boto_cor_de_rosa", "assets/card_game_new/Personagens/Boto-cor-de-rosa.png"},
    {"caipora", "assets/card_game_new/Personagens/Caipora.png"},
    {"cuca", "assets/card_game_new/Personagens/Cuca.png"},
    {"lobisomem", "assets/card_game_new/Personagens/Lobisomem.png"},
    {"bicho_papao", "assets/card_game_new/Personagens/Bicho-papão.png"},
    {"corpo_seco", "assets/card_game_new/Personagens/Corpo Seco.png"},
    {"mapinguari", "assets/card_game_new/Personagens/Mapinguari.png"},
    {"curupira", "assets/card_game_new/Personagens/Curupira.png"},
    {"anhanga", "assets/card_game_new/Personagens/anhanga.png"},
    {"capelobo", "assets/card_game_new/Personagens/capelobo.png"},
    {"chupa_cabra", "assets/card_game_new/Personagens/chupa_cabra.png"},
    {"vitoria_regia", "assets/card_game_new/Personagens/vitoria_regia.png"},
    {"pai_do_mato", "assets/card_game_new/Personagens/pai_do_mato.png"},
    {"cavalo_marinho_macho", "assets/card_game_new/Personagens/cavalo_marinho_macho.png"},
    {"cavalo_marinho_femea", "assets/card_game_new/Personagens/cavalo_marinho_femea.png"},
    {"caipora_passiva", "assets/card_game_new/Personagens/caipora_passiva.png"},
    {"caipora_enfurecida", "assets/card_game_new/Personagens/caipora_enfurecida_carta.png"},
    {"lobisomem_transformado", "assets/card_game_new/Personagens/lobisomem_transformado.png"},
    {"teiniagua_meia_transformacao",
     "assets/card_game_new/Personagens/teiniagua_meia_transformacao.png"},
    {"teiniagua_transformada", "assets/card_game_new/Personagens/teiniagua_transformada.png"},
}};

// These are plain pointers outside CARD_ART, so walking the array does not reach them.
inline constexpr const char* FRAME_SOURCE =
    "assets/card_game_new/Asset cards/Frame-Neutro-frente.png";
inline constexpr const char* PLAYER_CARD_BACKGROUND =
    "assets/card_game_new/Asset cards/Background-frame-Neutro_Player_frente.png";
inline constexpr const char* ENEMY_CARD_BACKGROUND =
    "assets/card_game_new/Asset cards/Background-frame-Neutro_Inimigo_frente.png";

}  // namespace mirre
