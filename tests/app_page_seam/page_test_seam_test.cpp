/*
 * Checks the text queries through which a page can question the running game, comparing parts of
 * the JSON replies. One fixture builds a small screen for most queries; a separate test covers
 * having no game at all.
 */
#include "app/page_test_seam.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/gui/control.h"
#include "engine/testing/scene_harness.h"

namespace mirre {
namespace {

// A screen with a hidden and a shown deck choice and a control whose name needs escaping.
class SeamScreen : public ::testing::Test {
protected:
    void SetUp() override {
        auto screen = std::make_unique<mv::Control>("Screen");
        screen->place_at({{0, 0}, {1280, 720}});
        // Made before the shown choice, so a wildcard that simply took the first match would
        // return this hidden one.
        auto* hidden = screen->make_child<mv::Control>("DeckChoice_a");
        hidden->place_at({{0, 0}, {10, 10}});
        hidden->hide();
        screen->make_child<mv::Control>("DeckChoice_b")->place_at({{100, 50}, {40, 20}});
        screen->make_child<mv::Control>("Say \"oi\"")->place_at({{0, 0}, {8, 8}});
        h.tree().change_scene_to_node(std::move(screen));
        h.step();
    }
    std::string ask(const std::string& query) { return page_test_answer(h.tree(), query); }

    mv::SceneHarness h{{1280, 720}};
};

TEST_F(SeamScreen, AnswersEachQueryOrSaysWhyNot) {
    // The wildcard case expects the centre of DeckChoice_b: 100 + 40 / 2 = 120 and 50 + 20 / 2 =
    // 60. Asked for by its exact name, the hidden control is still found and reported as not
    // visible.
    const struct {
        const char* query;
        const char* answer_holds;
    } cases[] = {
        {"control DeckChoice_*",
         "\"name\":\"DeckChoice_b\",\"visible\":true,\"x\":120.0,\"y\":60.0"},
        {"control DeckChoice_a", "\"found\":true,\"name\":\"DeckChoice_a\",\"visible\":false"},
        {"control Missing", "{\"found\":false"},
        {"control Say \"oi\"", "\"name\":\"Say \\\"oi\\\"\""},
        {"state", "\"scene\":\"Screen\""},
        {"state", "\"duel\":null"},
        {"seed 12x", "{\"error\":"},
        {"seed 12", "{\"seed\":12}"},
        {"frobnicate", "{\"error\":\"unknown query: frobnicate\"}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_NE(ask(c.query).find(c.answer_holds), std::string::npos) << ask(c.query);
    }
}

TEST(PageQuery, WithoutARunningGameAnswersAnError) {
    // Clears the tree explicitly, so the result doesn't depend on which tests ran before.
    set_page_test_tree(nullptr);
    EXPECT_EQ(std::string(mv_page_query("state")), "{\"error\":\"no game is running\"}");
}

}  // namespace
}  // namespace mirre
