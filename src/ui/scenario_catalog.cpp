/*
 * Holds the fixed table of duel scenarios and answers lookups by id. Each lookup passes the id
 * through valid_id, so an unknown id yields scenario 1 throughout, with its title, pictures, music
 * and sockets matching. Table entries are handed out by reference and live until the program ends,
 * while paths and socket rectangles are made afresh on each call.
 */
#include "ui/scenario_catalog.h"

#include <algorithm>
#include <cstdio>

namespace mirre {

namespace {

// Entry order is the id: index 0 is scenario 1, so entries must stay in the order of IDS. The
// table is built on the first call. An entry without flames has fire "none", a flame width of 0
// and lamps for its light; a new entry's flames and lamps together must stay within
// MAX_LIGHT_SOURCES.
const std::array<ScenarioDefinition, 4>& definitions() {
    static const std::array<ScenarioDefinition, 4> table{{
        {
            .title = "MATA ADENTRO",
            .fire = "warm",
            .flame_width = 128,
            .flames = {{590, 390}, {3555, 410}, {544, 1859}, {3480, 1867}},
            .front_rims = {{493, 380, 200, 23},
                           {3470, 400, 190, 23},
                           {436, 1858, 222, 25},
                           {3360, 1866, 216, 25}},
            .lamps = {},
            .light_color = mv::Color::hex_rgb(0xff9c36),
            .light_radius = {390, 320},
            .light_strength = 1.55f,
            .particles = mv::Color::hex_rgb(0xe6f6a0),
            .particle_count = 26,
            .leaves = false,
            .hand_centers = {210, 3826},
            .hand_width = 400,
            .columns = {1206, 1759, 2308},
            .rows = {174, 782, 1390},
            .slot_size = {510, 586},
        },
        {
            .title = "RUÍNAS ADENTRO",
            .fire = "blue",
            .flame_width = 144,
            .flames = {{879, 615}, {3161, 615}},
            .front_rims = {{810, 603, 131, 21}, {3092, 603, 131, 21}},
            .lamps = {},
            .light_color = mv::Color::hex_rgb(0x53d8ff),
            .light_radius = {430, 355},
            .light_strength = 1.5f,
            .particles = mv::Color::hex_rgb(0x72e6ff),
            .particle_count = 34,
            .leaves = false,
            .hand_centers = {280, 3756},
            .hand_width = 430,
            .columns = {1341, 1810, 2282},
            .rows = {311, 877, 1444},
            .slot_size = {420, 529},
        },
        {
            .title = "NOITE NAS COPAS",
            .fire = "none",
            .flame_width = 0,
            .flames = {},
            .front_rims = {},
            .lamps = {{714, 252}, {3625, 285}, {420, 1686}, {530, 398}},
            .light_color = mv::Color::hex_rgb(0xffc15a),
            .light_radius = {540, 435},
            .light_strength = 2.1f,
            .particles = mv::Color::hex_rgb(0xd8e99c),
            .particle_count = 36,
            .leaves = true,
            .hand_centers = {200, 3836},
            .hand_width = 360,
            .columns = {1276, 1781, 2285},
            .rows = {177, 797, 1410},
            .slot_size = {470, 590},
        },
        {
            .title = "CEMITÉRIO",
            .fire = "none",
            .flame_width = 0,
            .flames = {},
            .front_rims = {},
            .lamps = {{700, 190}, {3325, 190}},
            .light_color = mv::Color::hex_rgb(0xffb44a),
            .light_radius = {540, 440},
            .light_strength = 2.15f,
            .particles = mv::Color::hex_rgb(0xb4c5e5),
            .particle_count = 36,
            .leaves = false,
            .hand_centers = {260, 3776},
            .hand_width = 430,
            .columns = {1205, 1763, 2320},
            .rows = {220, 805, 1390},
            .slot_size = {500, 580},
        },
    }};
    return table;
}

// The format must take exactly one int. snprintf cuts a result longer than 95 characters short, so
// a much longer path would need a larger buffer.
std::string numbered_path(const char* format, int id) {
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, format, Scenarios::valid_id(id));
    return buffer;
}

}  // namespace

// 3 stays 3, while 0, -1 and 5 all become 1.
int Scenarios::valid_id(int id) {
    return std::find(IDS.begin(), IDS.end(), id) != IDS.end() ? id : 1;
}

// Subtracting 1 works because IDS runs from 1 without gaps and the table has an entry for each. Id
// 3 reads index 2, and id 9 falls back to 1 and reads index 0.
const ScenarioDefinition& Scenarios::definition(int id) {
    return definitions()[static_cast<std::size_t>(valid_id(id) - 1)];
}

const std::string& Scenarios::title(int id) {
    return definition(id).title;
}

std::string Scenarios::background_path(int id) {
    return numbered_path("assets/current/scenarios/scenario_%d.png", id);
}

std::string Scenarios::preview_path(int id) {
    return numbered_path("assets/current/scenarios/preview_%d.png", id);
}

// Id 2 gives "assets/current/audio/scenario_2.wav"; the audio tests expect battle music under
// these names.
std::string Scenarios::music_path(int id) {
    return numbered_path("assets/current/audio/scenario_%d.wav", id);
}

// The rectangles are in picture pixels, so a caller drawing the background at another size has to
// scale them likewise.
std::array<mv::Rect2, 9> Scenarios::sockets(int id) {
    const ScenarioDefinition& scenario = definition(id);
    std::array<mv::Rect2, 9> cells;
    for (std::size_t cell = 0; cell < cells.size(); ++cell) {
        // The remainder picks the column and the quotient the row. Cell 5 of scenario 1 is column
        // 2, row 1: a 510 × 586 rectangle at (2308, 782).
        cells[cell] =
            mv::Rect2({scenario.columns[cell % 3], scenario.rows[cell / 3]}, scenario.slot_size);
    }
    return cells;
}

}  // namespace mirre
