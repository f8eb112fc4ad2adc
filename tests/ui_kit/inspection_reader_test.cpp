/*
 * Checks which pages the card reader offers, and how it and its card face are sized when opened
 * and when the window changes. ReaderTest::open resizes the window, builds a reader around a fresh
 * card and hands it to the scene; the tests then read its tabs, minimum size and face. Progress
 * comes from the fixture's own store in a temporary folder, or in the last test from a service
 * installed in the tree.
 */
#include "ui/card_inspection_content.h"

#include <gmock/gmock.h>

#include "core/player_progress.h"
#include "core/progression_plan.h"
#include "engine/gui/label.h"
#include "engine/gui/tab_container.h"
#include "ui/game_services.h"
#include "ui_kit_fixture.h"

namespace mirre {
namespace {

using mv::Vec2;
using testing_ui::UiKitTest;

// The duel's rule for the reader's size.
Vec2 duel_sizing(Vec2 window) {
    // The margins are taken off first, then the caps apply: 1280 × 720 gives 1160 × 580, since
    // 1184 is over the cap, and 960 × 540 gives 864 × 400.
    return {std::min(window.x - 96, 1160.0f), std::min(window.y - 140, 660.0f)};
}

class ReaderTest : public UiKitTest {
protected:
    void SetUp() override {
        UiKitTest::SetUp();
        folder_ = temp_.path();
        progress_ = std::make_unique<PlayerProgress>(PlayerProgress::Options{folder_, {}});
    }
    void TearDown() override {
        // The store goes before its folder, so nothing it does while being destroyed can meet a
        // missing directory.
        progress_.reset();
        std::filesystem::remove_all(folder_);
        UiKitTest::TearDown();
    }

    // The window is resized and a frame run before the reader is built, so it opens at the new
    // size. The opening size comes from duel_sizing whatever sizing is passed; sizing is only
    // handed on to configure. The returned pointer is owned by the scene.
    InspectionReader* open(std::string_view id, Vec2 window, bool with_progress = true,
                           InspectionReader::Sizing sizing = duel_sizing) {
        harness.resize_window(window);
        harness.step();
        auto face = std::make_unique<MirreCard>();
        face->configure(std::string(id), definition(id), card_art(id), "");
        auto reader = std::make_unique<InspectionReader>();
        if (with_progress)
            reader->progress = progress_.get();
        reader->configure(std::move(face), definition(id), duel_sizing(window), std::move(sizing));
        InspectionReader* raw = scene->add_child(std::move(reader));
        harness.step();
        return raw;
    }

    static std::vector<std::string> captions(const InspectionReader& r) {
        std::vector<std::string> out;
        for (int i = 0; i < r.sections()->tab_count(); ++i)
            out.push_back(r.sections()->tab_title(i));
        return out;
    }

    // Declared before temp_, so left to itself it would be destroyed after the folder; the reset
    // in TearDown ends it earlier.
    std::unique_ptr<PlayerProgress> progress_;

private:
    TempFolder temp_;
    std::filesystem::path folder_;
};

TEST(ReaderSizing, TheCardTakesAThirdOfTheWidthOrTheHeight) {
    // At 1160 × 580 the width decides: 417.6 is 0.36 of 1160, and its height of 548.9 fits. At 864
    // × 400 the same share would be 311.04 wide and about 409 high, so the height of 400 decides
    // and the width drops to 304.32. The largest window reaches the 1160 cap too, hence the same
    // face.
    const struct {
        Vec2 window;
        float width;
        float height;
    } cases[] = {{{1280, 720}, 417.6f, 548.9f},
                 {{960, 540}, 304.32f, 400.0f},
                 {{1920, 1080}, 417.6f, 548.9f}};
    for (const auto& c : cases) {
        const float w = InspectionReader::face_width(duel_sizing(c.window));
        EXPECT_NEAR(w, c.width, 0.01f);
        EXPECT_NEAR(w * InspectionReader::CARD_RATIO, c.height, 0.05f);
    }
}

TEST_F(ReaderTest, PagesDependOnOwnershipAndTheSpecialRule) {
    const struct {
        const char* id;
        bool with_progress;
        std::vector<std::string> pages;
    } cases[] = {
        {"cuca", true, {"Biografia"}},
        {"cavalo_marinho_macho", true, {"Liberar", "Biografia", "Habilidade"}},
        {"cavalo_marinho_macho", false, {"Biografia", "Habilidade"}},
        {"mapinguari", true, {"Liberar", "Biografia"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        InspectionReader* reader = open(c.id, {1280, 720}, c.with_progress);
        // Compares the order of the tabs as well as their captions.
        EXPECT_EQ(captions(*reader), c.pages);
        EXPECT_EQ(reader->sections()->current_tab(), 0) << "opens on the first page present";
        reader->queue_free();
    }
    // The indexes below follow the order in the table: Liberar, Biografia, Habilidade.
    const auto pages =
        InspectionReader::pages_for(definition("cavalo_marinho_macho"), progress_.get());
    EXPECT_EQ(pages[0].paragraph, ProgressionPlan::unlock_hint("cavalo_marinho_macho"));
    EXPECT_EQ(pages[1].footnote, InspectionReader::BIOGRAPHY_FOOTNOTE);
    EXPECT_EQ(pages[2].paragraph, definition("cavalo_marinho_macho").special_rule);
    // Only the id of this copy changes, so the biography lookup finds no entry. With null progress
    // the biography is the first page.
    CardDefinition unknown = definition("cuca");
    unknown.id = "sem_biografia";
    EXPECT_EQ(InspectionReader::pages_for(unknown, nullptr)[0].paragraph,
              "História em preparação.");
}

TEST_F(ReaderTest, LayoutNamesAndTheFaceIgnoresThePointer) {
    InspectionReader* reader = open("cavalo_marinho_macho", {1280, 720});
    EXPECT_EQ(reader->name(), "InspectionReader");
    EXPECT_EQ(reader->separation(), 28);
    EXPECT_EQ(reader->sections()->name(), "InspectionSections");
    EXPECT_EQ(reader->face()->mouse_filter(), mv::MouseFilter::Ignore);
    // With progress given, page 0 of this card is Liberar, so this is the paragraph with the
    // unlock hint.
    auto* paragraph = reader->sections()->page(0)->find_child_as<mv::Label>("InspectionParagraph");
    ASSERT_NE(paragraph, nullptr);
    EXPECT_EQ(paragraph->overrun(), mv::TextOverrun::NeverCut);
    EXPECT_TRUE(paragraph->autowrap());
    EXPECT_EQ(paragraph->font_size(), 20);
    EXPECT_EQ(reader->custom_minimum_size(), (Vec2{1160, 580}));
    EXPECT_NEAR(reader->face()->size().x, 417.6f, 0.01f);
    EXPECT_NEAR(reader->face()->size().y, 548.9f, 0.05f);
}

TEST_F(ReaderTest, ShrinkingTheWindowGivesTheFaceThatOpeningAtThatSizeGives) {
    InspectionReader* reader = open("iara", {1920, 1080});
    EXPECT_EQ(reader->custom_minimum_size(), (Vec2{1160, 660}));
    harness.resize_window({1280, 720});
    harness.step();
    harness.step();
    // Only the height has changed so far, from 660 to 580, and the face keeps its width because
    // 1160 still decides it. The next resize is the one that makes the face smaller.
    EXPECT_EQ(reader->custom_minimum_size(), (Vec2{1160, 580}));
    EXPECT_NEAR(reader->face()->size().x, 417.6f, 0.01f);
    harness.resize_window({960, 540});
    harness.step();
    EXPECT_NEAR(reader->face()->size().x, 304.32f, 0.01f);
    EXPECT_NEAR(reader->face()->size().y, 400.0f, 0.01f);
}

TEST_F(ReaderTest, WithoutACallersRuleTheSpaceKeptAroundTheReaderStays) {
    // The empty braces pass no sizing rule, so the reader has only its opening size to go by: 1160
    // × 580 in a 1280 × 720 window.
    InspectionReader* reader = open("iara", {1280, 720}, true, {});
    EXPECT_EQ(reader->custom_minimum_size(), (Vec2{1160, 580}));
    harness.resize_window({1000, 600});
    harness.step();
    // The duel's rule would give 904 wide here, so 880 shows that the kept margin was used.
    EXPECT_EQ(reader->custom_minimum_size(), (Vec2{880, 460}))
        << "window less the 120 × 140 kept at opening";
    harness.resize_window({1920, 1080});
    harness.step();
    // The kept margins alone would give 1800 × 940.
    EXPECT_EQ(reader->custom_minimum_size(), (Vec2{1160, 660})) << "capped";
}

TEST_F(ReaderTest, TheGamesProgressServiceAnswersWhenTheCallerNamesNone) {
    // Has to run before the service is installed, to show that without one the Liberar page is
    // missing.
    EXPECT_EQ(captions(*open("mapinguari", {1280, 720}, false)),
              (std::vector<std::string>{"Biografia"}));
    TempFolder folder;
    ASSERT_NE(install_player_progress(harness.tree(), {folder.path(), {}}), nullptr);
    EXPECT_EQ(captions(*open("mapinguari", {1280, 720}, false)),
              (std::vector<std::string>{"Liberar", "Biografia"}));
    // Taken out of the tree while folder, a local of this test, still exists.
    harness.tree().root()->remove_child(harness.tree().service(PLAYER_PROGRESS_SERVICE));
}

}  // namespace
}  // namespace mirre
