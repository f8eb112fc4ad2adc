/*
 * Checks the scenario catalogue through its static lookups. An id outside the catalogue resolves
 * to scenario 1, sockets come back in board cell order, and the data of each listed scenario is
 * held to the relations the backdrop draws by.
 */
#include "ui/scenario_catalog.h"

#include <gtest/gtest.h>

namespace {

using mirre::Scenarios;

TEST(Scenarios, UnknownIdsMeanTheFirstScenario) {
    struct Case {
        int id;
        int valid;
    };
    // Ids 3 and 4 map to themselves; 0 and -1 lie below the range, 5 just past its end and 7
    // further out.
    for (const Case c : {Case{0, 1}, Case{5, 1}, Case{-1, 1}, Case{3, 3}, Case{4, 4}, Case{7, 1}}) {
        EXPECT_EQ(Scenarios::valid_id(c.id), c.valid) << c.id;
        // Comparing addresses shows that the fallback hands out the very same definition object,
        // not an equal copy.
        EXPECT_EQ(&Scenarios::definition(c.id), &Scenarios::definition(c.valid)) << c.id;
    }
    EXPECT_EQ(Scenarios::background_path(7), "assets/current/scenarios/scenario_1.png");
    EXPECT_EQ(Scenarios::preview_path(7), "assets/current/scenarios/preview_1.png");
    EXPECT_EQ(Scenarios::music_path(7), "assets/current/audio/scenario_1.wav");
    EXPECT_EQ(Scenarios::music_path(2), "assets/current/audio/scenario_2.wav");
    EXPECT_EQ(Scenarios::title(2), "RUÍNAS ADENTRO");
}

TEST(Scenarios, SocketsFollowTheBoardCellOrder) {
    const auto sockets = Scenarios::sockets(1);
    EXPECT_EQ(sockets[0], mv::Rect2(1206, 174, 510, 586));
    EXPECT_EQ(sockets[4], mv::Rect2(1759, 782, 510, 586));
    EXPECT_EQ(sockets[8], mv::Rect2(2308, 1390, 510, 586));
    EXPECT_EQ(sockets[5], mv::Rect2(2308, 782, 510, 586)) << "row = i / 3, column = i % 3";
}

// What the backdrop relies on for every scenario: lights fit the shader, flames agree with the
// fire kind, each torch has its rim, and the board and hands lie inside the picture.
TEST(Scenarios, EveryScenarioFitsTheBackdrop) {
    const mv::Rect2 picture({0, 0}, Scenarios::SOURCE_SIZE);
    for (int id : Scenarios::IDS) {
        const auto& s = Scenarios::definition(id);
        SCOPED_TRACE(s.title);
        EXPECT_LE(static_cast<int>(s.flames.size() + s.lamps.size()), Scenarios::MAX_LIGHT_SOURCES);
        EXPECT_EQ(s.fire == "none", s.flames.empty());
        EXPECT_EQ(s.fire == "none", s.flame_width == 0.0f);
        EXPECT_EQ(s.flames.size(), s.front_rims.size());
        for (const mv::Rect2& socket : Scenarios::sockets(id)) {
            // The intersection equals the socket only when no part of it sticks out of the
            // picture.
            EXPECT_TRUE(picture.intersection(socket) == socket);
        }
        // Both parts of hand_centers are held against horizontal positions: x lies left of column
        // 0, y lies right of column 2's far edge.
        EXPECT_LT(s.hand_centers.x, s.columns[0]);
        EXPECT_GT(s.hand_centers.y, s.columns[2] + s.slot_size.x);
    }
    EXPECT_TRUE(Scenarios::definition(3).flames.empty());
    EXPECT_EQ(Scenarios::definition(3).lamps.size(), 4u);
    EXPECT_TRUE(Scenarios::definition(4).front_rims.empty());
    EXPECT_EQ(Scenarios::definition(4).lamps.size(), 2u);
}

}  // namespace
