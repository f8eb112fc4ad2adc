// One screenful of the shared pieces per frame, and building one new-item mask.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "../../tests/engine_io/temp_folder.h"
#include "engine/gui/label.h"
#include "engine/gui/texture_rect.h"
#include "engine/render/render_frame.h"
#include "engine/render/scene_renderer.h"
#include "engine/testing/scene_harness.h"
#include "ui/game_services.h"
#include "ui/menu_focus_layer.h"
#include "ui/mirre_card.h"
#include "ui/mode_frame_button.h"
#include "ui/new_reward_outline.h"
#include "ui/reward_outline_mask.h"

namespace {

// Ten plate buttons (a pointer sweeping over them, so their fades keep running), six animated
// outlines on card cells and one dimmed modal layer: step, build the frame, hand it over.
void BM_SharedPiecesFrame(benchmark::State& state) {
    std::filesystem::current_path(MV_SOURCE_DIR);
    mv::SceneHarness harness({1280, 720});
    TempFolder folder;
    // Progress is kept in the temporary folder, away from a player's own files.
    mirre::PlayerProgress* progress =
        mirre::install_player_progress(harness.tree(), {folder.path(), {}});
    const char* ids[] = {"cuca", "saci_perere", "iara", "boitata", "caipora", "curupira"};
    // The same six ids are passed to the outlines below, so each outline refers to a card listed
    // as new.
    for (const char* id : ids)
        progress->new_cards.push_back(id);
    auto* screen = harness.tree().root()->make_child<mv::Control>("Screen");
    screen->set_size({1280, 720});
    std::vector<mirre::ModeFrameButton*> buttons;
    for (int i = 0; i < 10; ++i) {
        auto b = std::make_unique<mirre::ModeFrameButton>();
        auto caption = std::make_unique<mv::Label>("BOTÃO " + std::to_string(i),
                                                   mirre::ModeFrameButton::CAPTION_NAME);
        caption->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        // The caption covers the whole button, so it must let the pointer through for the button
        // to see the hover.
        caption->set_mouse_filter(mv::MouseFilter::Ignore);
        b->add_child(std::move(caption));
        // Buttons 0, 3, 6 and 9 take the gold hover, so both styles are in the measured frame.
        b->gold_hover = i % 3 == 0;
        // Two rows of five: i = 7 gives x = 40 + 2 * 240 = 520 and y = 40 + 80 = 120.
        b->set_position({40.0f + (i % 5) * 240.0f, 40.0f + (i / 5) * 80.0f});
        b->set_size({220, 58});
        buttons.push_back(screen->add_child(std::move(b)));
    }
    for (int i = 0; i < 6; ++i) {
        const mv::TextureRef art = mirre::card_art(ids[i]);
        auto cell = std::make_unique<mv::TextureRect>(art);
        cell->set_expand(true);
        cell->set_stretch(mv::TextureRect::Stretch::KeepAspectCentered);
        // The last cell starts at x = 1040 and ends at 1208, inside the screen; the row at y = 260
        // clears the buttons, which end at 178.
        cell->set_position({40.0f + i * 200.0f, 260});
        cell->set_size({168, 221});
        // The outline is attached once the cell is in the tree, and gets the same texture the cell
        // shows.
        mirre::NewRewardOutline::attach(*screen->add_child(std::move(cell)), "cards", ids[i], art,
                                        true);
    }
    const auto layer = mirre::FocusLayer::create(*screen, 40, true);
    layer.root->set_mouse_filter(mv::MouseFilter::Ignore);  // so the sweep reaches the buttons
    mv::RecordingBackend backend;
    mv::SceneRenderer renderer(backend);
    harness.step_frames(3);
    int frame = 0;
    for (auto _ : state) {
        // The pointer moves on every 12th frame: frame 0 aims at button 0, frame 12 at button 1,
        // and frame 120 wraps back to button 0. In between it rests, while the fades run on.
        if (frame % 12 == 0) {
            const mirre::ModeFrameButton* b = buttons[(frame / 12) % buttons.size()];
            harness.mouse_move(b->global_position() + b->size() * 0.5f);
        }
        ++frame;
        harness.step();
        mv::RenderFrame built = renderer.build(harness.tree(), {1280, 720}, {1280, 720});
        // Here the frame does go to the backend, so the handover is part of the time.
        backend.render(built);
        benchmark::DoNotOptimize(backend.last_frame.passes.data());
    }
    state.counters["redrawn_items"] = renderer.redrawn_items();
    // Locals are destroyed in reverse order, so the folder goes before the harness. Taking the
    // progress service out first keeps it from outliving its folder.
    harness.tree().root()->remove_child(harness.tree().service(mirre::PLAYER_PROGRESS_SERVICE));
}
BENCHMARK(BM_SharedPiecesFrame)->Unit(benchmark::kMicrosecond);

// A 200 × 300 mask from a full card picture (fitted keeping its aspect), and a plate's
// nine-slice mask: built once when an outline first shows at a size.
void BM_BuildRewardMask(benchmark::State& state) {
    // Arg 0 builds the card mask and Arg 1 the plate mask; the last two flags of build are
    // opposites, so exactly one mode is on.
    std::filesystem::current_path(MV_SOURCE_DIR);
    const bool nine_slice = state.range(0) != 0;
    const mv::TextureRef source = nine_slice ? mv::load_texture(mirre::ModeFrameButton::MODE_IDLE)
                                             : mirre::card_art("mapinguari");
    // Checked before the loop because both the build and the size counter dereference the source.
    if (!source || !source->image()) {
        state.SkipWithError("picture missing");
        return;
    }
    const int w = 200, h = nine_slice ? 60 : 300;
    for (auto _ : state) {
        // A new image is made and released in each iteration, so its allocation is part of the
        // cost.
        mv::Image mask =
            mirre::RewardOutlineMask::build(*source->image(), w, h, nine_slice, !nine_slice);
        benchmark::DoNotOptimize(mask.data());
    }
    // The source's area, to set the time against: the output size is fixed, but the two pictures
    // may differ.
    state.counters["source_px"] = source->width() * source->height();
}
BENCHMARK(BM_BuildRewardMask)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
