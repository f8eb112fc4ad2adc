/*
 * Defines the card catalogue as a fixed array, built from three small helpers that nest: card
 * makes a plain entry, and with_rule or prismatic takes that entry and adds to it. The helpers
 * pass cards by value, so each step works on its own copy. The array holds std::string members and
 * is filled during static initialisation, so static initialisers in other files cannot count on
 * it.
 */
#include "core/prenna_zaro_rules.h"

namespace mirre {

namespace {

// A lucky side reports number() 0 and expected_power() 5, the middle of the 3 to 7 range that the
// rule texts name.
constexpr SideValue LUCKY = SideValue::lucky();

// Sides go clockwise from the top, the order of Direction. Plain numbers convert to SideValue on
// their own, so 6, 4, 3, 2 means top 6, right 4, bottom 3, left 2. Swapped sides still compile.
// The rule and finish stay empty unless a wrapper sets them.
CardDefinition card(std::string id, std::string name, SideValue top, SideValue right,
                    SideValue bottom, SideValue left) {
    CardDefinition c;
    c.id = std::move(id);
    c.name = std::move(name);
    c.top = top;
    c.right = right;
    c.bottom = bottom;
    c.left = left;
    return c;
}

// Sets only the text. What makes a side lucky is the LUCKY value passed to card, so the text and
// the sides must be kept in step by hand.
CardDefinition with_rule(CardDefinition c, std::string rule) {
    c.special_rule = std::move(rule);
    return c;
}

// Sets the finish and the full-art flag together, so entries made here do not carry one without
// the other.
CardDefinition prismatic(CardDefinition c) {
    c.finish = "prismatic";
    c.complete_card_art = true;
    return c;
}

}  // namespace

// The size is part of the type: a 25th entry does not compile, but a removed one leaves a blank
// card with an empty id at the end. Change the count along with the list. The ids are also the
// keys of CardBiographies::ENTRIES, so renaming one here means renaming it there.
const std::array<CardDefinition, 24> PrennaZaroRules::CATALOG_DATA = {
    card("mula_sem_cabeca", "Mula sem Cabeça", 6, 4, 3, 2),
    card("saci_perere", "Saci-Pererê", 2, 6, 3, 5),
    card("iara", "Iara", 7, 3, 4, 3),
    card("boitata", "Boitatá", 3, 7, 4, 3),
    card("boto_cor_de_rosa", "Boto-cor-de-rosa", 4, 4, 3, 3),
    card("caipora", "Caipora", 6, 3, 4, 5),
    card("cuca", "Cuca", 4, 3, 3, 2),
    card("lobisomem", "Lobisomem", 3, 5, 7, 3),
    card("bicho_papao", "Bicho-papão", 7, 2, 5, 3),
    card("corpo_seco", "Corpo Seco", 3, 4, 2, 3),
    card("mapinguari", "Mapinguari", 3, 4, 7, 3),
    card("curupira", "Curupira", 5, 6, 2, 5),
    card("anhanga", "Anhangá", 6, 3, 5, 4),
    card("capelobo", "Capelobo", 3, 7, 4, 4),
    card("chupa_cabra", "Chupa-cabra", 4, 5, 3, 6),
    card("vitoria_regia", "Vitória-régia", 6, 4, 4, 3),
    card("pai_do_mato", "Pai do Mato", 7, 5, 4, 4),
    with_rule(card("cavalo_marinho_macho", "Cavalo-marinho macho", 6, LUCKY, 3, 3),
              "LADOS DE SORTE: cima 6, baixo e esquerda 3. O lado direito sorteia um valor de 3 a "
              "7 no contato; o resultado fica fixo nesse lado."),
    with_rule(card("cavalo_marinho_femea", "Cavalo-marinho fêmea", 3, 6, LUCKY, 3),
              "LADOS DE SORTE: direita 6, cima e esquerda 3. O lado inferior sorteia um valor de "
              "3 a 7 no contato; o resultado fica fixo nesse lado."),
    card("caipora_passiva", "Caipora passiva", 3, 2, 2, 3),
    prismatic(card("caipora_enfurecida", "Caipora enfurecida", 9, 4, 5, 6)),
    prismatic(card("lobisomem_transformado", "Lobisomem transformado", 8, 3, 6, 4)),
    card("teiniagua_meia_transformacao", "Teiniaguá meia transformação", 2, 3, 3, 2),
    card("teiniagua_transformada", "Teiniaguá transformada", 4, 7, 5, 4),
};

}  // namespace mirre
