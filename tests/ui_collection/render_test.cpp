#include "collection_fixture.h"
#include "engine/platform/project_settings.h"
#include "ui/collection_flow.h"

namespace mirre {
namespace {

using testing_ui::CollectionRenderTest;

float brightness(const mv::Image& img, mv::Rect2 area) {
    float sum = 0;
    int n = 0;
    for (int y = static_cast<int>(area.position.y); y < static_cast<int>(area.end().y); y += 4)
        for (int x = static_cast<int>(area.position.x); x < static_cast<int>(area.end().x);
             x += 4) {
            const mv::Color c = img.get_pixel(x, y);
            sum += (c.r + c.g + c.b) / 3;
            ++n;
        }
    return n ? sum / n : 0;
}

// Every mode at a desktop and a touch size, with a draft in the editor and a notice over the
// backs; the pictures are kept for a person to look at.
TEST_F(CollectionRenderTest, EveryModeAtDesktopAndTouchSizes) {
    own_more_cards();
    struct Size {
        const char* name;
        bool touch;
        mv::Vec2 canvas;
    };
    const Size sizes[] = {{"desktop", false, {1280, 720}},
                          {"narrow", false, {1024, 768}},
                          {"tiny", false, {320, 240}},
                          {"touch", true, {960, 540}}};
    for (const Size& size : sizes) {
        mv::ProjectSettings::get().mobile_preview = size.touch;
        harness.resize_window(size.canvas);
        scene->set_size(size.canvas);
        harness.step();
        for (const char* mode : {"cards", "editor", "backs"}) {
            SCOPED_TRACE(std::string(mode) + " " + size.name);
            CatalogSnapshot restore;
            restore.mode = mode;
            restore.filter = 1 + (std::string(mode) == "cards");  // every back; ordinary cards
            if (std::string(mode) == "editor") {
                restore.filter = 0;
                restore.draft = std::vector<std::string>{"cuca", "lobisomem_transformado", "iara"};
                restore.name = "Mata Fechada";
            }
            CollectionCatalog* catalog = open(mode, {}, std::string(mode) != "editor", restore);
            if (std::string(mode) != "editor") {
                catalog->set_offset(mv::Side::Left, 0);
                settle();
            }
            const mv::Image img = snapshot(size.canvas, std::string(mode) + "_" + size.name);
            // The grid shows cards, not the bare background.
            const mv::Rect2 grid = catalog->grid_scroll()->global_rect();
            EXPECT_GT(brightness(img, grid), 0.08f);
            if (std::string(mode) == "backs") {
                harness.click_control(*catalog->cells().front());
                harness.step();
                harness.step();
                snapshot(size.canvas, std::string("backs_notice_") + size.name);
            }
            catalog->queue_free();
            harness.step();
        }
    }
}

// Beside the menu's sidebar and mode column on a 4:3 window the body is narrow: the toolbar takes
// two rows and the grid fewer columns, so nothing is cut at the right edge.
TEST_F(CollectionRenderTest, NarrowEmbeddedCatalogueKeepsItsToolbarAndColumnsInside) {
    harness.resize_window({1024, 768});
    scene->set_size({1024, 768});
    harness.step();
    CollectionCatalog* catalog = open("cards", {}, true);
    catalog->set_offset(mv::Side::Left, 1024 - 416);
    settle();
    snapshot({1024, 768}, "cards_embedded_narrow");
    auto* close = catalog->root()->find_child_as<mv::Control>("CatalogClose");
    EXPECT_LE(close->global_rect().end().x, 1024);
    for (const CatalogChoice* cell : catalog->cells())
        EXPECT_LE(cell->global_rect().end().x, 1024) << cell->card_id;
}

// The overlay's states as the menu shows them: the shelf, the embedded card catalogue, a deck's
// panel and the delete box over it.
TEST_F(CollectionRenderTest, CollectionOverlayStates) {
    const std::string deck = progress->decks.front().id;
    struct Size {
        const char* name;
        bool touch;
        mv::Vec2 canvas;
    };
    const Size sizes[] = {{"desktop", false, {1280, 720}}, {"touch", true, {960, 540}}};
    for (const Size& size : sizes) {
        mv::ProjectSettings::get().mobile_preview = size.touch;
        harness.resize_window(size.canvas);
        scene->set_size(size.canvas);
        harness.step();
        struct State {
            const char* name;
            CollectionSnapshot record;
            bool delete_box;
        };
        CollectionSnapshot cards;
        cards.mode = "ai";
        cards.catalog = CatalogSnapshot{"cards", "", std::nullopt, false, {}, {}, 2};
        CollectionSnapshot shelf;
        shelf.stage = "decks";
        shelf.mode = "story";
        CollectionSnapshot detail = shelf;
        detail.stage = "detail";
        detail.deck = deck;
        const State states[] = {{"flow_shelf", shelf, false},
                                {"flow_cards", cards, false},
                                {"flow_detail", detail, false},
                                {"flow_delete", detail, true}};
        for (const State& state : states) {
            auto made = std::make_unique<CollectionFlow>();
            made->restore_state = state.record;
            CollectionFlow* flow = scene->add_child(std::move(made));
            settle();
            if (state.delete_box) {
                harness.click_control(*flow->find_child_as<mv::Control>("EditDeck"));
                settle();
            }
            snapshot(size.canvas, std::string(state.name) + "_" + size.name);
            flow->queue_free();
            harness.step();
        }
    }
}

}  // namespace
}  // namespace mirre
