#include "collection_fixture.h"
#include "engine/platform/project_settings.h"

namespace mirre {
namespace {

using testing_ui::CollectionTest;
using Ids = std::vector<std::string>;

const std::string FOGO = "assets/ui/collection/backs/fogo.png";
const std::string PREMIUM = "assets/ui/collection/backs/premium.png";

// The starters only: five ordinary cards owned.
TEST_F(CollectionTest, FilterAndSearchPickTheCardsAsTyped) {
    struct Case {
        int filter;
        std::u32string search;
        Ids expected;
    };
    const Case cases[] = {
        {0,
         U"",
         {"boto_cor_de_rosa", "cuca", "corpo_seco", "caipora_passiva",
          "teiniagua_meia_transformacao"}},
        {1, U"", {"caipora_enfurecida", "lobisomem_transformado"}},
        {0, U"cu", {"cuca"}},
        {2, U"CU", {"cuca", "curupira"}},
        {2, U"boitatá", {"boitata"}},
        {2, U"BOITATÁ", {"boitata"}},
        // Accents are kept: the plain spelling does not find the card.
        {2, U"boitata", {}},
        {1, U"lobisomem", {"lobisomem_transformado"}},
        {0, U"xyz", {}},
        // No trimming either.
        {0, U"cuca ", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "filter " << c.filter << " case " << (&c - cases));
        CatalogSnapshot restore;
        restore.mode = "cards";
        restore.filter = c.filter;
        CollectionCatalog* catalog = open("cards", {}, true, restore);
        type_search(*catalog, c.search);
        EXPECT_EQ(shown(*catalog), c.expected);
        // An empty result says nothing.
        EXPECT_EQ(catalog->status_text(), "");
        catalog->queue_free();
        harness.step();
    }
}

TEST_F(CollectionTest, FilterCyclesFromTheRestoredIndexAndKeepsTheStatusLine) {
    CatalogSnapshot restore;
    restore.mode = "cards";
    restore.filter = 1;
    CollectionCatalog* catalog = open("cards", {}, true, restore);
    auto caption = [&] {
        return catalog->filter_button()->find_child_as<mv::Label>("ModeCaption")->text();
    };
    EXPECT_EQ(caption(), "PRISMÁTICAS");
    const Ids before = shown(*catalog);
    press(*catalog->root()->find_child_as<mv::Button>("CatalogRegions"));
    EXPECT_EQ(catalog->status_text(), "Exibindo todas as regiões do catálogo.");
    EXPECT_EQ(shown(*catalog), before);

    const char* expected[] = {"TRADICIONAIS", "OBTIDAS", "PRISMÁTICAS"};
    const int indexes[] = {2, 0, 1};
    for (int i = 0; i < 3; ++i) {
        press(*catalog->filter_button());
        EXPECT_EQ(caption(), expected[i]);
        EXPECT_EQ(catalog->filter_index(), indexes[i]);
        EXPECT_EQ(catalog->status_text(), "Exibindo todas as regiões do catálogo.");
    }
}

TEST_F(CollectionTest, RestoreRecordForAnotherDeckOrModeIsIgnored) {
    own_more_cards();
    const std::string deck = progress->decks.front().id;
    CatalogSnapshot other;
    other.mode = "editor";
    other.deck_id = "deck_999";
    other.draft = Ids{"iara"};
    other.dirty = true;
    other.name = "Alheio";
    other.search = "ia";
    other.filter = 2;
    CollectionCatalog* catalog = open("editor", deck, false, other);
    EXPECT_EQ(catalog->draft(), progress->get_deck(deck).cards);
    EXPECT_FALSE(catalog->dirty());
    EXPECT_EQ(catalog->name_field()->text(), progress->get_deck(deck).name);
    EXPECT_EQ(catalog->search_field()->text(), "");
    EXPECT_EQ(catalog->filter_index(), 0);
    catalog->queue_free();
    harness.step();

    // The same record for its own deck is taken whole.
    other.deck_id = deck;
    catalog = open("editor", deck, false, other);
    EXPECT_EQ(catalog->draft(), Ids{"iara"});
    EXPECT_TRUE(catalog->dirty());
    EXPECT_EQ(catalog->name_field()->text(), "Alheio");
    EXPECT_EQ(shown(*catalog), Ids({"iara", "vitoria_regia", "teiniagua_meia_transformacao",
                                    "teiniagua_transformada"}));
    EXPECT_EQ(catalog->snapshot(), other);
}

TEST_F(CollectionTest, BackListsFollowTheFilter) {
    progress->wins["facil"] = 3;  // Fogo is earned
    struct Case {
        int filter;
        Ids titles;
    };
    const Case cases[] = {
        {0, {"Verso Modal", "Fogo"}},
        {1, {"Verso Modal", "Fogo", "Folha", "Modal Art", "Premium"}},
        {2, {"Folha", "Modal Art", "Premium"}},
    };
    for (const Case& c : cases) {
        CatalogSnapshot restore;
        restore.mode = "backs";
        restore.filter = c.filter;
        CollectionCatalog* catalog = open("backs", {}, true, restore);
        EXPECT_EQ(shown(*catalog), c.titles) << c.filter;
        catalog->queue_free();
        harness.step();
    }
}

TEST_F(CollectionTest, LockedBackOnlyExplainsAndEquipRemarksEveryCell) {
    progress->wins["facil"] = 3;
    CatalogSnapshot restore;
    restore.mode = "backs";
    restore.filter = 1;
    CollectionCatalog* catalog = open("backs", {}, true, restore);
    auto caption = [&](std::string_view path) { return catalog->cell(path)->caption->text(); };
    EXPECT_EQ(caption(PlayerProgress::BASIC_CARD_BACK), "Verso Modal · ATIVO");
    EXPECT_EQ(caption(PREMIUM), "Premium · BLOQUEADO");

    press(*catalog->cell(PREMIUM));
    EXPECT_FALSE(catalog->notice_open());
    EXPECT_EQ(catalog->status_text(), "Vença 4 vezes em Lenda");

    press(*catalog->cell(FOGO));
    ASSERT_TRUE(catalog->notice_open());
    EXPECT_EQ(notice_title(*catalog), "EQUIPAR VERSO?");
    auto* message = catalog->notice_root()->find_child_as<mv::Label>("NoticeMessage");
    EXPECT_EQ(message->text(), "Deseja equipar o verso Fogo nas suas cartas?");
    press(*notice_button(*catalog, "ConfirmEquip"));
    harness.step();
    EXPECT_FALSE(catalog->notice_open());
    EXPECT_EQ(progress->selected_card_back, FOGO);
    EXPECT_EQ(caption(FOGO), "Fogo · ATIVO");
    EXPECT_EQ(caption(PlayerProgress::BASIC_CARD_BACK), "Verso Modal");
    EXPECT_EQ(caption(PREMIUM), "Premium · BLOQUEADO");
    EXPECT_TRUE(catalog->cell(FOGO)->equipped);
    EXPECT_FALSE(catalog->cell(PlayerProgress::BASIC_CARD_BACK)->equipped);

    // The equipped back again: still equipped, the notice closes.
    press(*catalog->cell(FOGO));
    press(*notice_button(*catalog, "ConfirmEquip"));
    EXPECT_FALSE(catalog->notice_open());
    EXPECT_EQ(progress->selected_card_back, FOGO);

    // CANCELAR stores nothing.
    press(*catalog->cell(PlayerProgress::BASIC_CARD_BACK));
    press(*notice_button(*catalog, "CancelEquip"));
    EXPECT_EQ(progress->selected_card_back, FOGO);
}

TEST_F(CollectionTest, CancelClosesTheNoticeFirstThenTheCatalogue) {
    for (const bool embedded : {true, false}) {
        SCOPED_TRACE(embedded ? "embedded" : "own layer");
        closes = 0;
        CollectionCatalog* catalog = open("cards", {}, embedded);
        press(*catalog->cell("cuca"));
        ASSERT_TRUE(catalog->notice_open());
        EXPECT_NE(catalog->notice_root()->find_child("CardDetails"), nullptr);
        cancel();
        EXPECT_FALSE(catalog->notice_open());
        EXPECT_EQ(closes, 0);
        cancel();
        EXPECT_EQ(closes, 1);
        catalog->queue_free();
        harness.step();
    }
}

TEST_F(CollectionTest, AcceptOnAFocusedCellActsAsATapAndFocusComesBack) {
    CollectionCatalog* catalog = open("cards", {}, true);
    CatalogChoice* cell = catalog->cell("cuca");
    cell->grab_focus();
    harness.tap_key(mv::Key::Enter);
    harness.step();
    harness.step();
    ASSERT_TRUE(catalog->notice_open());
    EXPECT_TRUE(notice_button(*catalog, "NoticeClose")->has_focus());
    // Behind the notice nothing takes the keyboard.
    EXPECT_FALSE(catalog->search_field()->is_keyboard_focusable());
    press(*notice_button(*catalog, "NoticeClose"));
    EXPECT_FALSE(catalog->notice_open());
    EXPECT_TRUE(cell->has_focus());
    EXPECT_TRUE(catalog->search_field()->is_keyboard_focusable());

    // A right click opens the details too, also for a card the player does not own.
    harness.click(catalog->cell("corpo_seco")->global_rect().center(), mv::MouseButton::Right);
    harness.step();
    EXPECT_TRUE(catalog->notice_open());
}

TEST_F(CollectionTest, NarrowingTheWindowRestacksTheToolbarAndKeepsWhatWasTyped) {
    CollectionCatalog* catalog = open("cards");
    type_search(*catalog, U"cu");
    EXPECT_EQ(catalog->root()->find_child("ToolbarSecondRow"), nullptr);
    harness.resize_window({600, 720});
    scene->set_size({600, 720});
    settle();
    EXPECT_NE(catalog->root()->find_child("ToolbarSecondRow"), nullptr);
    EXPECT_EQ(catalog->search_field()->text(), "cu");
    EXPECT_TRUE(catalog->search_field()->has_focus());
    EXPECT_EQ(shown(*catalog), Ids{"cuca"});
}

// With search and close on a second toolbar row (touch layouts, narrow windows) both still take
// a tap or a click: the first row, which spans the whole bar, lets them through.
TEST_F(CollectionTest, SecondToolbarRowTakesThePointer) {
    struct Case {
        const char* name;
        bool touch;
        mv::Vec2 window;
    };
    const Case cases[] = {{"touch", true, {960, 540}}, {"narrow window", false, {600, 720}}};
    for (const Case& c : cases) {
        for (const char* mode : {"cards", "editor"}) {
            SCOPED_TRACE(std::string(c.name) + " " + mode);
            mv::ProjectSettings::get().mobile_preview = c.touch;
            harness.resize_window(c.window);
            scene->set_size(c.window);
            harness.step();
            CollectionCatalog* catalog = open(mode, {}, std::string(mode) == "cards");
            ASSERT_NE(catalog->root()->find_child("ToolbarSecondRow"), nullptr);
            const auto tap = [&](const mv::Control& control) {
                const mv::Vec2 at = control.global_rect().center();
                if (c.touch) {
                    harness.touch_down(0, at);
                    harness.step();
                    harness.touch_up(0, at);
                } else {
                    harness.click(at);
                }
                harness.step();
                harness.step();
            };
            tap(*catalog->search_field());
            EXPECT_TRUE(catalog->search_field()->has_focus());
            const int before = closes;
            tap(*catalog->root()->find_child_as<mv::Control>("CatalogClose"));
            EXPECT_EQ(closes, before + 1) << "× asks to close";
            catalog->queue_free();
            harness.step();
        }
    }
    mv::ProjectSettings::get().mobile_preview = false;
}

// A width change queues a rebuild for the end of the frame; taken out of the tree before then,
// the catalogue builds nothing and stays whole for a later return.
TEST_F(CollectionTest, RebuildQueuedByAResizeWaitsOutATripOutOfTheTree) {
    CollectionCatalog* catalog = open("cards");
    harness.resize_window({600, 720});
    scene->set_size({600, 720});
    catalog->root()->set_size({600, 720});  // the narrower shell queues its rebuild
    std::unique_ptr<mv::Node> taken = scene->remove_child(catalog);
    harness.step_frames(2);
    scene->add_child(std::move(taken));
    settle();
    ASSERT_NE(catalog->root(), nullptr);
    EXPECT_NE(catalog->root()->find_child("ToolbarSecondRow"), nullptr) << "built for 600 px";
    type_search(*catalog, U"cu");
    EXPECT_EQ(shown(*catalog), Ids{"cuca"});
}

// Columns follow the room; every cell can be brought into view and none is cut at the side.
TEST_F(CollectionTest, GridIsReachableAtEveryWindowSize) {
    own_more_cards();
    const mv::Vec2 sizes[] = {{320, 240}, {1024, 768}, {1280, 800}, {1280, 1024}, {3840, 2160}};
    for (const char* mode : {"cards", "editor"}) {
        for (const mv::Vec2 size : sizes) {
            SCOPED_TRACE(testing::Message() << mode << " " << size.x << "x" << size.y);
            harness.resize_window(size);
            scene->set_size(size);
            harness.step();
            CatalogSnapshot restore;
            restore.mode = mode;
            restore.filter = 2;
            CollectionCatalog* catalog = open(mode, {}, false, restore);
            mv::ScrollContainer* view = catalog->grid_scroll();
            EXPECT_GE(catalog->columns(), 1);
            if (std::string(mode) == "editor") {
                // The sidebar keeps its width wherever a column of cards still fits beside it.
                const float sidebar =
                    catalog->root()->find_child_as<mv::Control>("EditorSidebar")->size().x;
                EXPECT_EQ(sidebar, size.x >= 600 ? 292.0f : 150.0f);
            }
            for (CatalogChoice* c : catalog->cells()) {
                view->ensure_control_visible(c);
                harness.step();
                const mv::Rect2 shown = view->global_rect();
                const mv::Rect2 cell = c->global_rect();
                EXPECT_GE(cell.position.y + 1, shown.position.y) << c->card_id;
                EXPECT_TRUE(shown.intersects(cell)) << c->card_id;
                if (cell.size.x <= shown.size.x) {
                    EXPECT_GE(cell.position.x + 1, shown.position.x) << c->card_id;
                    EXPECT_LE(cell.end().x, shown.end().x + 1) << c->card_id;
                }
            }
            catalog->queue_free();
            harness.step();
        }
    }
}

TEST_F(CollectionTest, TouchLongPressOnACellThatCannotDragIsATapAndMovingScrolls) {
    mv::ProjectSettings::get().mobile_preview = true;
    harness.resize_window({960, 540});
    scene->set_size({960, 540});
    CatalogSnapshot restore;
    restore.mode = "cards";
    restore.filter = 2;
    CollectionCatalog* catalog = open("cards", {}, true, restore);
    CatalogChoice* cell = catalog->cell("mula_sem_cabeca");
    const mv::Vec2 at = cell->global_rect().center();

    harness.touch_down(0, at);
    harness.step();
    harness.step_seconds(2.5);
    EXPECT_EQ(cell->touch_preview(), nullptr);
    harness.touch_up(0, at);
    harness.step();
    EXPECT_TRUE(catalog->notice_open()) << "a long press on a cell that cannot drag is a tap";
    cancel();

    // More than 12 px: the grid follows the finger and no tap follows.
    mv::ScrollContainer* view = catalog->grid_scroll();
    const float before = view->v_scroll();
    harness.touch_down(0, at);
    harness.step();
    for (int i = 1; i <= 8; ++i) {
        harness.touch_move(0, at - mv::Vec2{0, 10.0f * i});
        harness.step();
    }
    harness.touch_up(0, at - mv::Vec2{0, 80});
    harness.step();
    harness.step();
    EXPECT_FALSE(catalog->notice_open());
    EXPECT_GT(view->v_scroll(), before);
    EXPECT_FALSE(cell->tracking_touch());

    // A touch on a part of a cell scrolled out of the view's rectangle is not the cell's.
    CatalogChoice* top = catalog->cells().front();
    const mv::Rect2 shown = view->global_rect();
    if (top->global_rect().position.y < shown.position.y) {
        const mv::Vec2 hidden{top->global_rect().center().x, top->global_rect().position.y + 2};
        harness.touch_down(0, hidden);
        harness.step();
        EXPECT_FALSE(top->tracking_touch());
        harness.touch_up(0, hidden);
        harness.step();
    }
}

}  // namespace
}  // namespace mirre
