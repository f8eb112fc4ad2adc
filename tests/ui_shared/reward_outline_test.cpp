/*
 * Checks the outline shown round a new reward, from its pixels up to the marker. The first tests
 * hold Mask::build to a slower reference that thresholds the placed picture and floods it from the
 * border, giving 0 outside and 255 inside. The next ones cover the cache, which keys masks by
 * texture id, revision, size and flags and evicts by recent use and by bytes. The last group
 * attaches markers to controls, changes the progress lists and steps the harness. Those tests
 * share one cache, so the fixture clears it first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../engine_io/temp_folder.h"
#include "engine/gui/button.h"
#include "ui/effect_rect.h"
#include "ui/game_services.h"
#include "ui/mode_frame_button.h"
#include "ui/new_reward_outline.h"
#include "ui/ornamental_action.h"
#include "ui/reward_outline_mask.h"
#include "ui_shared_fixture.h"

namespace mirre::testing_ui {
namespace {

namespace Mask = RewardOutlineMask;

// A picture from rows of '#' (opaque), '.' (clear) and 'o' (alpha 0.1, under the solid line).
mv::Image picture(const std::vector<std::string>& rows) {
    // The first row sets the width, so rows must not be empty and must all be equally long.
    mv::Image img(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()));
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const char c = rows[y][x];
            img.set_pixel(x, y, {1, 1, 1, c == '#' ? 1.0f : c == 'o' ? 0.1f : 0.0f});
        }
    return img;
}

// The plain way: threshold the already placed picture, then flood the outside with the engine's
// flood fill from every clear border pixel.
mv::Image reference_mask(const mv::Image& placed) {
    const int w = placed.width(), h = placed.height();
    mv::Image binary(w, h);
    const mv::Color solid{0, 0, 0, 1}, clear{1, 1, 1, 1}, outside{1, 0, 0, 1};
    // The comparison is strict: a pixel with exactly SOLID_ALPHA counts as clear. Reducing the
    // picture to two exact colours first lets the flood fill match pixels by equality.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            binary.set_pixel(x, y, placed.get_pixel(x, y).a > Mask::SOLID_ALPHA ? solid : clear);
    // Once flooded, a pixel is no longer equal to clear, so later seeds in the same region do
    // nothing and solid border pixels are left alone.
    auto seed = [&](int x, int y) {
        if (binary.get_pixel(x, y) == clear)
            binary.flood_fill(x, y, outside);
    };
    // The corners are seeded twice, which does no harm. In a picture one pixel high or wide, both
    // seeds of a pair fall on the same pixel.
    for (int x = 0; x < w; ++x) {
        seed(x, 0);
        seed(x, h - 1);
    }
    for (int y = 0; y < h; ++y) {
        seed(0, y);
        seed(w - 1, y);
    }
    mv::Image mask(w, h, mv::ImageFormat::L8);
    // Solid pixels and clear ones that the flood did not reach both become 255, and that is what
    // fills a closed hole.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            mask.data()[y * w + x] = binary.get_pixel(x, y) == outside ? 0 : 255;
    return mask;
}

// The source stretched or fitted into a transparent raster the way the mask places it.
mv::Image placed(const mv::Image& source, int w, int h, int fit_w, int fit_h) {
    mv::Image out(w, h);
    const mv::Image scaled = source.resized(fit_w, fit_h, mv::ResizeFilter::Bilinear);
    // Integer division puts an odd leftover at the far side: 15 rows in 30 start at (30 - 15) / 2
    // = 7, leaving 7 rows above and 8 below.
    out.blit(scaled, {0, 0, fit_w, fit_h}, (w - fit_w) / 2, (h - fit_h) / 2);
    return out;
}

// The hole is 4 x 3 and fully enclosed. Its two faint pixels sit under the threshold, so they must
// act as clear ones.
const std::vector<std::string> RING = {
    "........", ".######.", ".#....#.", ".#.oo.#.", ".#....#.", ".######.", "........",
};
// The hollow opens on the top border, so the flood can enter it and reach the faint pixels near
// the bottom.
const std::vector<std::string> U_SHAPE = {
    "#....#", "#....#", "#....#", "#.oo.#", "######",
};
// The gap is at column 3 of row 1. It joins the inner clear pixels to the border, so nothing here
// is filled as a hole.
const std::vector<std::string> LEAKY_RING = {
    ".....", ".##.#", ".#..#", ".####", ".....",
};

TEST(RewardOutlineMask, MatchesAPlainFloodFill) {
    // The sizes run from the picture's own to stretched, shrunk and very narrow ones, because
    // resizing can open or close thin lines before the threshold is taken.
    const struct {
        const char* name;
        mv::Image source;
        int width, height;
    } cases[] = {
        {"ring, its hole filled", picture(RING), 8, 7},
        {"U, open at the top", picture(U_SHAPE), 6, 5},
        {"ring with a gap", picture(LEAKY_RING), 5, 5},
        {"solid", picture({"###", "###"}), 3, 2},
        {"empty", picture({"...", ".o.", "..."}), 3, 3},
        {"1 x 1 solid", picture({"#"}), 1, 1},
        {"1 x 1 clear", picture({"."}), 1, 1},
        {"ring scaled up", picture(RING), 40, 21},
        {"U scaled down and stretched", picture(U_SHAPE), 4, 9},
        {"2 x 50", picture(RING), 2, 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The two flags are nine-slice and keep-aspect, in that order; with both off the picture
        // is stretched to the full size.
        const mv::Image mask = Mask::build(c.source, c.width, c.height, false, false);
        ASSERT_EQ(mask.width(), c.width);
        ASSERT_EQ(mask.height(), c.height);
        EXPECT_EQ(mask.format(), mv::ImageFormat::L8);
        EXPECT_EQ(mask, reference_mask(placed(c.source, c.width, c.height, c.width, c.height)));
    }
    // The ring's hole is inside; the U's hollow is outside.
    const mv::Image ring = Mask::build(picture(RING), 8, 7, false, false);
    // This is pixel (3, 3), a faint one in the middle of the hole. It is 255 because the flood
    // cannot get there, not because it is solid.
    EXPECT_EQ(ring.data()[3 * 8 + 3], 255);
    EXPECT_EQ(ring.data()[0], 0);
    const mv::Image u = Mask::build(picture(U_SHAPE), 6, 5, false, false);
    // Pixel (2, 3) is just as faint, but here it joins the open top, so it counts as outside.
    EXPECT_EQ(u.data()[3 * 6 + 2], 0);
}

TEST(RewardOutlineMask, KeepingTheAspectCentresTheFittedPicture) {
    const mv::Image wide = picture({"########", "########", "########", "########"});
    // 8 × 4 into 30 × 30: scale 3.75 → 30 × 15 at (0, 7).
    const mv::Image mask = Mask::build(wide, 30, 30, false, true);
    EXPECT_EQ(mask, reference_mask(placed(wide, 30, 30, 30, 15)));
    // Column 15 is followed downwards: row 6 is still outside, rows 7 to 21 hold the 15 fitted
    // rows, and row 22 is outside again.
    EXPECT_EQ(mask.data()[6 * 30 + 15], 0);
    EXPECT_EQ(mask.data()[7 * 30 + 15], 255);
    EXPECT_EQ(mask.data()[21 * 30 + 15], 255);
    EXPECT_EQ(mask.data()[22 * 30 + 15], 0);
    // Stretched, the same picture fills the whole mask.
    EXPECT_EQ(Mask::build(wide, 30, 30, false, false).data()[2 * 30 + 15], 255);
}

TEST(RewardOutlineMask, NineSliceCuts) {
    // Each array holds four edges, and piece i runs from edge i to edge i + 1. The expected row
    // cuts fit 27 % of the height, rounded: 120 gives 32, 90 gives 24 and 60 gives 16. At 1 x 1
    // both end pieces have no extent and the middle piece takes the single pixel.
    const struct {
        int sw, sh, w, h;
        std::array<int, 4> source_columns, source_rows, target_columns, target_rows;
    } cases[] = {
        {100, 100, 200, 60, {0, 13, 87, 100}, {0, 27, 73, 100}, {0, 20, 180, 200}, {0, 16, 44, 60}},
        // A tall narrow button: the width bounds the caps (0.16 × 50 = 8).
        {420, 120, 50, 90, {0, 55, 365, 420}, {0, 32, 88, 120}, {0, 8, 42, 50}, {0, 24, 66, 90}},
        {1, 1, 1, 1, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}, {0, 0, 1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h);
        const auto cuts = Mask::nine_slice_cuts(c.sw, c.sh, c.w, c.h);
        EXPECT_EQ(cuts.source_columns, c.source_columns);
        EXPECT_EQ(cuts.source_rows, c.source_rows);
        EXPECT_EQ(cuts.target_columns, c.target_columns);
        EXPECT_EQ(cuts.target_rows, c.target_rows);
    }
}

TEST(RewardOutlineMask, NineSlicePlateIsCutAndStretchedPieceByPiece) {
    // A plate with notched corners: the notches keep their size at the ends, the middle stretches.
    mv::Image plate = picture({
        "..########..",
        ".##########.",
        "############",
        "############",
        "############",
        "############",
        ".##########.",
        "..########..",
    });
    const int w = 90, h = 30;
    const auto cuts = Mask::nine_slice_cuts(plate.width(), plate.height(), w, h);
    // The plate is put together here piece by piece with plain image calls, so the test does not
    // lean on the way the mask itself places pieces.
    mv::Image assembled(w, h);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            const mv::Rect2i piece{cuts.source_columns[col], cuts.source_rows[row],
                                   cuts.source_columns[col + 1] - cuts.source_columns[col],
                                   cuts.source_rows[row + 1] - cuts.source_rows[row]};
            // A cap can shrink to nothing at small sizes. The floor of 1 keeps the resize from
            // being asked for an empty picture.
            const int cw = std::max(1, cuts.target_columns[col + 1] - cuts.target_columns[col]);
            const int ch = std::max(1, cuts.target_rows[row + 1] - cuts.target_rows[row]);
            const mv::Image scaled = plate.crop(piece).resized(cw, ch, mv::ResizeFilter::Bilinear);
            assembled.blit(scaled, {0, 0, cw, ch}, cuts.target_columns[col], cuts.target_rows[row]);
        }
    // The reference runs once on the whole assembled plate, so the flood crosses the seams between
    // pieces.
    EXPECT_EQ(Mask::build(plate, w, h, true, false), reference_mask(assembled));
    // At this size the cuts leave pieces with no extent, and a mask of the asked size must still
    // come out.
    EXPECT_TRUE(Mask::build(plate, 1, 1, true, false).width() == 1);
}

TEST(RewardOutlineMask, NothingToOutlineGivesNoMask) {
    // An empty source or a zero side gives an empty image. A picture that is merely clear still
    // gives a mask of full size, with each of its 36 bytes at 0.
    EXPECT_TRUE(Mask::build(mv::Image(), 10, 10, false, false).empty());
    EXPECT_TRUE(Mask::build(picture(RING), 0, 10, false, false).empty());
    const mv::Image clear = Mask::build(picture({"....", "...."}), 6, 6, false, true);
    for (int i = 0; i < 36; ++i)
        ASSERT_EQ(clear.data()[i], 0);
}

// ---- the cache -------------------------------------------------------------------------------

TEST(RewardOutlineMasks, HitsEvictsOldestAndRebuildsTheSame) {
    RewardOutlineMasks cache;
    const auto ring = mv::Texture::from_image(picture(RING));
    const auto first = cache.mask(*ring, 40, 30, false, false);
    ASSERT_NE(first, nullptr);
    // Getting the same reference back, with the build count still at 1, shows a hit and not an
    // equal rebuild.
    EXPECT_EQ(cache.mask(*ring, 40, 30, false, false), first);
    EXPECT_EQ(cache.builds(), 1u);
    // Each flag and size is a mask of its own.
    EXPECT_NE(cache.mask(*ring, 40, 30, true, false), first);
    EXPECT_NE(cache.mask(*ring, 40, 30, false, true), first);
    EXPECT_EQ(cache.builds(), 3u);

    // The pixels are copied so that the mask built again after eviction can be compared by
    // content, as it will be a different texture.
    const mv::Image built = *first->image();
    // A window edge dragged through a hundred sizes keeps at most 64 masks.
    for (int i = 1; i <= 100; ++i)
        cache.mask(*ring, 40 + i, 30, false, false);
    // The loop adds 100 masks to the 3 before it. With the oldest going first, widths 77 to 140
    // are the 64 that stay.
    EXPECT_EQ(cache.size(), RewardOutlineMasks::MAX_MASKS);
    EXPECT_FALSE(cache.contains({ring->id(), ring->revision(), 40, 30, false, false}));
    // The most recent ones stay.
    EXPECT_TRUE(cache.contains({ring->id(), ring->revision(), 140, 30, false, false}));
    const std::size_t builds = cache.builds();
    const auto again = cache.mask(*ring, 40, 30, false, false);
    // The evicted mask has to be built once more, and the result must not depend on what the cache
    // held before.
    EXPECT_EQ(cache.builds(), builds + 1);
    EXPECT_EQ(*again->image(), built);
}

TEST(RewardOutlineMasks, StaysWithinItsByteBoundAndUsesAreRecent) {
    RewardOutlineMasks cache;
    const auto ring = mv::Texture::from_image(picture(RING));
    // Holding the reference also keeps its address from being reused, so an equal pointer in the
    // loop proves that the mask was not rebuilt.
    const auto kept = cache.mask(*ring, 1000, 1000, false, false);  // 1 MB
    for (int i = 0; i < 12; ++i) {
        // A new height each time makes a new key, so each round adds about another megabyte.
        cache.mask(*ring, 1000, 1001 + i, false, false);
        // Asked for again, the first one stays the most recently used.
        EXPECT_EQ(cache.mask(*ring, 1000, 1000, false, false), kept);
        EXPECT_LE(cache.bytes(), RewardOutlineMasks::MAX_BYTES);
    }
    EXPECT_TRUE(cache.contains({ring->id(), ring->revision(), 1000, 1000, false, false}));
    // 13 different masks were asked for, so fewer than 13 left means that the byte bound has
    // evicted some. That is well short of the limit of 64 masks.
    EXPECT_LT(cache.size(), 13u);
    // One mask over the bound alone is still kept while it is the newest.
    cache.mask(*ring, 3000, 3000, false, false);
    // At one byte per pixel this mask takes 9,000,000 bytes, so everything older is dropped to
    // make room, the often used one included.
    EXPECT_EQ(cache.size(), 1u);
}

TEST(RewardOutlineMasks, KeyedByTheTexturesIdentityNotItsAddress) {
    RewardOutlineMasks cache;
    auto a = mv::Texture::from_image(picture(RING));
    // The id is read now because the texture is released before the comparison.
    const std::uint64_t a_id = a->id();
    cache.mask(*a, 20, 20, false, false);
    a.reset();
    // A new picture may reuse the freed address; it never reuses the id.
    const auto b = mv::Texture::from_image(picture({"##", "##"}));
    EXPECT_NE(b->id(), a_id);
    const auto mask = cache.mask(*b, 20, 20, false, false);
    EXPECT_EQ(cache.builds(), 2u);
    // The new picture is solid up to its corner. A stale hit would return the ring's mask, whose
    // corner is 0.
    EXPECT_EQ(mask->image()->data()[0], 255);
    // No pixels to read (a render target): no mask.
    EXPECT_EQ(cache.mask(*mv::Texture::make_render_target({20, 20}), 20, 20, false, false),
              nullptr);
}

// ---- the marker --------------------------------------------------------------------------------

class NewRewardOutlineTest : public SharedUiTest {
protected:
    // The harness must exist before the store can be installed on its tree. The cache outlives
    // single tests, so clearing it lets them count builds from 0.
    void SetUp() override {
        SharedUiTest::SetUp();
        progress = install_player_progress(harness.tree(), {folder.path(), {}});
        ASSERT_NE(progress, nullptr);
        RewardOutlineMasks::shared().clear();
    }
    // The removed service is not kept, so it is destroyed here, while its folder member still
    // exists and before the base class takes the harness down.
    void TearDown() override {
        harness.tree().root()->remove_child(harness.tree().service(PLAYER_PROGRESS_SERVICE));
        SharedUiTest::TearDown();
    }
    // Pushing into the list tells nobody; the signal is what makes markers look again. The id is
    // appended first so that listeners already find it.
    void mark_new(std::vector<std::string>& marks, std::string id) {
        marks.push_back(std::move(id));
        progress->notifications_changed.emit();
    }
    mv::Control* cell(mv::Rect2 rect = {{100, 100}, {120, 158}}) {
        return add(std::make_unique<mv::Control>("Cell"), rect);
    }

    TempFolder folder;
    PlayerProgress* progress = nullptr;
    // All tests use this one picture, so masks of equal size share a cache key within a test.
    mv::TextureRef shape = mv::Texture::from_image(picture(RING));
};

TEST_F(NewRewardOutlineTest, CoversItsTargetAndPadsTheOutline) {
    mark_new(progress->new_cards, "mapinguari");
    mv::Control* target = cell();
    NewRewardOutline* marker = NewRewardOutline::attach(*target, "cards", "mapinguari", shape);
    harness.step();
    EXPECT_EQ(marker->name(), "NewRewardOutline");
    EXPECT_EQ(marker->parent(), target);
    EXPECT_EQ(marker->mouse_filter(), mv::MouseFilter::Ignore);
    EXPECT_EQ(marker->z_index(), 5);
    EXPECT_EQ(marker->size(), target->size());
    ASSERT_TRUE(marker->is_showing());
    // The padding of 9 goes on all four sides: 120 + 18 = 138 and 158 + 18 = 176, with the origin
    // moved back by 9. The mask itself keeps the target's unpadded size.
    EXPECT_EQ(marker->outline()->position(), (mv::Vec2{-9, -9}));
    EXPECT_EQ(marker->outline()->size(), (mv::Vec2{138, 176}));
    ASSERT_NE(marker->mask(), nullptr);
    EXPECT_EQ(marker->mask()->size(), (mv::Vec2{120, 158}));
    const auto& material = *marker->outline()->material();
    EXPECT_EQ(std::get<mv::Vec2>(*material.parameter("target_size")), (mv::Vec2{120, 158}));
    EXPECT_EQ(std::get<mv::Vec2>(*material.parameter("canvas_size")), (mv::Vec2{138, 176}));
    EXPECT_EQ(std::get<float>(*material.parameter("padding")), 9.0f);
    // The material must hold the same texture that the marker reports, so that a new mask cannot
    // leave the old silhouette drawn.
    EXPECT_EQ(std::get<mv::TextureRef>(*material.parameter("silhouette")), marker->mask());

    // A click on the cell is not the marker's.
    harness.click({150, 150});
    harness.step();
    EXPECT_NE(harness.gui().control_at({150, 150}), marker);
}

TEST_F(NewRewardOutlineTest, ShowsWhileItsMarkIsUnseen) {
    const struct {
        const char* name;
        // A pointer to member names the list to fill, so one loop can cover cards, editor cards
        // and backs.
        std::vector<std::string> PlayerProgress::*marks;
        std::string item;
        const char* kind;
        std::string identifier;
        bool shown;
    } cases[] = {
        {"new card, that card", &PlayerProgress::new_cards, "curupira", "cards", "curupira", true},
        {"new card, another card", &PlayerProgress::new_cards, "curupira", "cards", "iara", false},
        {"new card, any card", &PlayerProgress::new_cards, "curupira", "cards", "", true},
        {"new card, all", &PlayerProgress::new_cards, "curupira", "all", "", true},
        {"new back, all", &PlayerProgress::new_backs, "assets/backs/x.png", "all", "", true},
        {"new editor card alone, all", &PlayerProgress::new_editor_cards, "iara", "all", "", false},
        {"new editor card, editor", &PlayerProgress::new_editor_cards, "iara", "editor", "iara",
         true},
        {"new back, cards", &PlayerProgress::new_backs, "assets/backs/x.png", "cards", "", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // These lists are emptied without a signal. That is enough here, since the previous
        // round's marker has already been freed.
        progress->new_cards.clear();
        progress->new_editor_cards.clear();
        progress->new_backs.clear();
        RewardOutlineMasks::shared().clear();
        mv::Control* target = cell();
        NewRewardOutline* marker = NewRewardOutline::attach(*target, c.kind, c.identifier, shape);
        harness.step();
        EXPECT_FALSE(marker->is_showing());
        // A cell whose item is not new builds no mask.
        EXPECT_EQ(RewardOutlineMasks::shared().builds(), 0u);
        // The marker is already attached when the mark arrives, and its state is read with no
        // frame stepped, so the signal alone must update it.
        mark_new((*progress).*(c.marks), c.item);
        EXPECT_EQ(marker->is_showing(), c.shown);
        target->queue_free();
        harness.step();
    }
}

TEST_F(NewRewardOutlineTest, MarkingSeenHidesEveryOutlineOfThatItemAtOnce) {
    mark_new(progress->new_cards, "boitata");
    mark_new(progress->new_cards, "iara");
    std::vector<NewRewardOutline*> boitata, iara;
    for (int i = 0; i < 3; ++i) {
        // Three markers for each item stand in two rows, all with the same size and shape, at x =
        // 10, 140 and 270.
        boitata.push_back(NewRewardOutline::attach(*cell({{10.0f + 130 * i, 100}, {120, 158}}),
                                                   "cards", "boitata", shape));
        iara.push_back(NewRewardOutline::attach(*cell({{10.0f + 130 * i, 300}, {120, 158}}),
                                                "cards", "iara", shape));
    }
    harness.step();
    // One mask for the six markers: one silhouette, one size.
    EXPECT_EQ(RewardOutlineMasks::shared().builds(), 1u);
    // Only the kind and the id are given, so each marker of that item has to find out for itself
    // that it must hide.
    progress->mark_seen("cards", "boitata");
    harness.step();
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(boitata[i]->is_showing());
        EXPECT_TRUE(iara[i]->is_showing());
    }
}

TEST_F(NewRewardOutlineTest, TakesThePlateOfAPlateButtonWhenGivenNoShape) {
    mark_new(progress->new_backs, "assets/backs/x.png");
    auto mode = std::make_unique<ModeFrameButton>();
    ModeFrameButton* plate_button = add(std::move(mode), {{100, 100}, {200, 60}});
    // No identifier is passed, so any new back counts, and no shape is passed, so the marker has
    // to look for one on its target.
    auto* on_plate = NewRewardOutline::attach(*plate_button, "backs");
    auto* on_ornament = NewRewardOutline::attach(
        *add(std::make_unique<OrnamentalAction>("X"), {{100, 300}, {200, 60}}), "backs");
    auto* on_plain = NewRewardOutline::attach(*cell(), "backs");
    harness.step();
    // The idle plate is taken over as the silhouette, and with it the nine-slice cut, so the
    // outline follows the plate as the button stretches it.
    EXPECT_EQ(on_plate->silhouette, plate_button->idle_art);
    EXPECT_TRUE(on_plate->is_nine_slice());
    EXPECT_TRUE(on_plate->is_showing());
    // Without plates set, the ornamental button offers none; neither does a plain control.
    EXPECT_EQ(on_ornament->silhouette, nullptr);
    EXPECT_FALSE(on_ornament->is_showing());
    EXPECT_FALSE(on_plain->is_showing());
}

TEST_F(NewRewardOutlineTest, FollowsResizesAndReducedMotionAtTheNextRefresh) {
    mark_new(progress->new_cards, "saci");
    // Fractional sizes are rounded to whole mask pixels: 100.4 x 50.6 becomes 100 x 51.
    mv::Control* target = cell({{100, 100}, {100.4f, 50.6f}});
    NewRewardOutline* marker = NewRewardOutline::attach(*target, "cards", "saci", shape);
    harness.step();
    EXPECT_EQ(marker->mask()->size(), (mv::Vec2{100, 51}));
    auto animate = [&] {
        return std::get<bool>(*marker->outline()->material()->parameter("animate"));
    };
    EXPECT_TRUE(animate());
    set_reduced_motion(true);
    // Changing the setting alone does not reach the material. The new value arrives with the
    // refresh that the resize below brings about.
    EXPECT_TRUE(animate());
    target->set_size({200, 60});
    harness.step();
    EXPECT_EQ(marker->mask()->size(), (mv::Vec2{200, 60}));
    EXPECT_FALSE(animate());
    // Under one unit it hides; back to size, it shows again.
    target->set_size({0.5f, 60});
    harness.step();
    EXPECT_FALSE(marker->is_showing());
    target->set_size({80, 60});
    harness.step();
    EXPECT_TRUE(marker->is_showing());
}

TEST_F(NewRewardOutlineTest, ATargetFreedOrAProgressGoneLeavesNothingBehind) {
    mark_new(progress->new_cards, "saci");
    mv::Control* target = cell();
    NewRewardOutline::attach(*target, "cards", "saci", shape);
    // A few frames let the marker connect and show before its target goes.
    harness.step_frames(3);
    target->queue_free();
    harness.step();
    // The store's signal no longer reaches the freed marker.
    mark_new(progress->new_cards, "iara");
    harness.step();
    // There is no value to compare: the test passes by getting here after a signal was sent with
    // the marker gone.
    SUCCEED();
}

}  // namespace
}  // namespace mirre::testing_ui
