/*
 * Renders the card reader off screen at a desktop and a touch size, turning through its three
 * pages and saving a PNG of each. Player progress lives in a temporary folder that outlasts both
 * readers. The fixture skips the test when no off-screen GL renderer could be created.
 */
#include "core/player_progress.h"
#include "engine/gui/tab_container.h"
#include "render_support.h"
#include "ui/card_inspection_content.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {
namespace {

using mv::Vec2;
using testing_ui::UiRenderTest;

// The reader as the duel shows it, on each of its pages, at a desktop and at a touch size.
TEST_F(UiRenderTest, SnapshotsOfTheReaderOnEachPage) {
    TempFolder folder;
    PlayerProgress progress(PlayerProgress::Options{folder.path(), {}});
    struct Size {
        const char* name;
        bool touch;
        Vec2 window;
    };
    const Size sizes[] = {{"desktop", false, {1280, 720}}, {"touch", true, {960, 540}}};
    for (const Size& size : sizes) {
        SCOPED_TRACE(size.name);
        mv::ProjectSettings::get().mobile_preview = size.touch;
        harness.resize_window(size.window);
        harness.step();
        // Leaves 48 on each side and 70 above and below, matching the position set further down,
        // with an upper limit. Desktop gets 1160 × 580 (1184 is capped, 580 is not), touch 864 ×
        // 400.
        const Vec2 available{std::min(size.window.x - 96, 1160.0f),
                             std::min(size.window.y - 140, 660.0f)};
        auto face = std::make_unique<MirreCard>();
        const CardDefinition& data = definition("cavalo_marinho_macho");
        face->configure(data.id, data, card_art(data.id), "");
        auto reader = std::make_unique<InspectionReader>();
        // The reader holds only a pointer, so progress must outlive it; it is declared outside the
        // loop.
        reader->progress = &progress;
        reader->configure(std::move(face), data, available);
        reader->set_theme(MirreVantleUI::make_theme());
        reader->set_position({48, 70});
        InspectionReader* shown = scene->add_child(std::move(reader));
        harness.step();
        ASSERT_EQ(shown->sections()->tab_count(), 3);
        for (int page = 0; page < 3; ++page) {
            shown->sections()->set_current_tab(page);
            harness.step();
            const std::string caption = shown->sections()->tab_title(page);
            const mv::Image img = render(size.window, "reader_" + caption + "_" + size.name);
            // The card stands on the left, the page's text on the right.
            const mv::Rect2 card = shown->face()->global_rect();
            const mv::Vec2 c = card.center();
            // The point (2, 2) lies outside the reader, which starts at (48, 70), so a differing
            // colour at the card's centre shows that something was drawn there.
            EXPECT_NE(img.get_pixel(static_cast<int>(c.x), static_cast<int>(c.y)),
                      img.get_pixel(2, 2));
            EXPECT_LT(card.end().x, size.window.x / 2);
        }
        // The step gives the queued removal a frame to happen, so the next size starts without
        // this reader in the picture.
        shown->queue_free();
        harness.step();
    }
}

}  // namespace
}  // namespace mirre
