/*
 * Checks the control that draws one playing card: its geometry, the fitting of its title, its
 * texture layers, its timed effects, hovering and dragging. Scene tests build faces with add_face,
 * set fields or call an effect, step the harness so that the layers and clocks catch up, and then
 * read the result back. A few static calculations are checked without a scene. Touch layout and
 * reduced motion are settings outside the face, so tests switch them around the same face and
 * compare its behaviour.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <set>

#include "engine/anim/anim_system.h"
#include "engine/render/render_frame.h"
#include "engine/text/font.h"
#include "ui/mirre_vantle_ui.h"
#include "ui_kit_fixture.h"

namespace mirre {
namespace {

using mv::Rect2;
using mv::Vec2;
using testing_ui::UiKitTest;

// Compares origin and size rather than the far corner, with a tolerance because the expected
// values are fractions of the card's size worked out in floats. EXPECT rather than ASSERT lets one
// failure report all four numbers.
void expect_rect_near(Rect2 got, Rect2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.position.x, want.position.x, tol);
    EXPECT_NEAR(got.position.y, want.position.y, tol);
    EXPECT_NEAR(got.size.x, want.size.x, tol);
    EXPECT_NEAR(got.size.y, want.size.y, tol);
}

void expect_vec_near(Vec2 got, Vec2 want, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
}

// Textures the face's drawing used in one rendered frame (null for untextured runs).
std::set<const mv::Texture*> textures_drawn(mv::SceneTree& tree) {
    mv::RecordingBackend backend;
    mv::SceneRenderer renderer(backend);
    renderer.set_flattening(false);  // the face's layers, not its picture
    const mv::RenderFrame frame = renderer.build(tree, {1280, 720}, {1280, 720});
    // A set, so a texture used by several layers counts once. A null entry is still an entry: an
    // empty set therefore means that not even an untextured shape was drawn.
    std::set<const mv::Texture*> used;
    for (const mv::RenderPass& pass : frame.passes)
        for (const mv::RenderOp& op : pass.ops)
            if (op.kind == mv::RenderOp::Kind::Draw && op.index_count > 0)
                used.insert(op.state.texture.get());
    // Frame and backend end with this function, so callers should use the raw pointers for
    // counting and comparing, not for reaching the textures.
    return used;
}

TEST(CardArt, EveryCatalogueCardHasArtOnDiskAndHandCardIdsFindTheirFigure) {
    // Must stop the test on a mismatch, because the loop below uses one index for both tables.
    ASSERT_EQ(CARD_ART.size(), PrennaZaroRules::CATALOG_DATA.size());
    for (std::size_t i = 0; i < CARD_ART.size(); ++i) {
        SCOPED_TRACE(CARD_ART[i].figure_id);
        EXPECT_EQ(CARD_ART[i].figure_id, PrennaZaroRules::CATALOG_DATA[i].id) << "catalogue order";
        EXPECT_NE(card_art(CARD_ART[i].figure_id), nullptr);
    }
    // A hand card id carries a prefix ending in two underscores, and the lookup goes by what
    // follows: human_0__cuca finds cuca. The file names follow no single pattern (Cuca.png,
    // caipora_enfurecida_carta.png), so a path can't be built from the id alone.
    EXPECT_EQ(card_art_path("human_0__cuca"), "assets/card_game_new/Personagens/Cuca.png");
    EXPECT_EQ(card_art_path("ai_4__caipora_enfurecida"),
              "assets/card_game_new/Personagens/caipora_enfurecida_carta.png");
    // An unknown figure gives an empty path rather than a default picture.
    EXPECT_TRUE(card_art_path("nao_existe").empty());
}

TEST_F(UiKitTest, GeometryOfAFaceFollowsItsSize) {
    MirreCard* face = add_face("cuca");
    // The numbers belong to a face 100 wide and 131 high. The window starts at 7 % of the width
    // and 20.5 % of the height (0.205 × 131 = 26.855) and covers 86 % by 69 % (0.69 × 131 =
    // 90.39).
    expect_rect_near(face->art_window(), {7, 26.855f, 86, 90.39f});
    // Side badges sit 12 in from the edges at half height. The top and bottom ones are not
    // symmetrical: 0.175 × 131 = 22.925 from the top, but 0.89 × 131 = 116.59 for the lower one,
    // which leaves only 14.41 beneath it.
    const struct {
        Direction dir;
        Vec2 want;
    } badges[] = {{Direction::top, {50, 22.925f}},
                  {Direction::right, {88, 65.5f}},
                  {Direction::bottom, {50, 116.59f}},
                  {Direction::left, {12, 65.5f}}};
    for (const auto& b : badges)
        expect_vec_near(face->badge_center(b.dir), b.want);

    // The sizes agree with 1.4 × radius, rounded, and never under 6: 6.7 gives 9.38 and so 9, 4
    // gives 5.6 and so 6, while 1 would give 1.4 and is held at 6.
    const struct {
        float radius;
        int size;
    } fonts[] = {{6.7f, 9}, {4.0f, 6}, {1.0f, 6}, {20.0f, 28}};
    for (const auto& f : fonts)
        EXPECT_EQ(MirreCard::power_font_size(f.radius), f.size) << f.radius;
}

TEST_F(UiKitTest, PopOutScaleAndOffsetOnDesktopAndTouch) {
    struct Case {
        const char* name;
        bool touch;
        bool selected;
        float highlight;
        float scale;
        Vec2 offset_share;
    };
    // Offsets are shares of the face's size. At full highlight on a desktop a 100 × 131 face moves
    // by (-24, -12.445) and grows to 112 × 146.72; touch moves it further, by (-36, -20.96), at
    // the same scale. Half a highlight gives half the shift and half the growth. Being selected
    // counts as a full highlight even when the amount is 0.
    const Case cases[] = {
        {"at rest", false, false, 0.0f, 1.0f, {0, 0}},
        {"highlighted, desktop", false, false, 1.0f, 1.12f, {-0.24f, -0.095f}},
        {"highlighted, touch", true, false, 1.0f, 1.12f, {-0.36f, -0.16f}},
        {"selected with no highlight", false, true, 0.0f, 1.12f, {-0.24f, -0.095f}},
        {"half highlighted", false, false, 0.5f, 1.06f, {-0.12f, -0.0475f}},
    };
    MirreCard* face = add_face("cuca", "human", {100, 131}, true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Written for each case, so a touch case can't leak into the next one; the last case is a
        // desktop one and leaves the setting off.
        mv::ProjectSettings::get().mobile_preview = c.touch;
        face->selected = c.selected;
        face->_highlight_amount = c.highlight;
        EXPECT_NEAR(face->visual_scale(), c.scale, 1e-5f);
        expect_vec_near(face->visual_offset(), Vec2{100, 131} * c.offset_share);
        expect_rect_near(face->visual_extent(),
                         {Vec2{100, 131} * c.offset_share, Vec2{100, 131} * c.scale});
    }
    // The last case left the face unselected. Setting the field alone is not relied on to raise
    // the card, so the priority is refreshed by hand before the z index is read.
    face->selected = true;
    face->_update_focus_priority();
    EXPECT_EQ(face->z_index(), 30);
}

TEST_F(UiKitTest, OuterExtentGrowsMoreForOwnedFaces) {
    MirreCard* owned = add_face("cuca", "human", {150, 197});
    MirreCard* neutral = add_face("cuca", "", {150, 197});
    // Both margins are equal on the left, right and bottom, with 11.25 more on top. For a width of
    // 150 the owned face reaches out 12 (right edge -12 + 174 = 162, bottom -23.25 + 232.25 = 209)
    // and the neutral one 3.75. Code that reserves room for a face therefore has to know whether
    // it has an owner.
    expect_rect_near(owned->outer_extent(), {-12, -23.25f, 174, 232.25f});
    expect_rect_near(neutral->outer_extent(), {-3.75f, -15.0f, 157.5f, 215.75f});
}

TEST(TitleFit, ShrinksTheFontThenSqueezesWithRealMetrics) {
    const mv::FontRef probe = mv::Font::load(CARD_FONT, 8, 700);
    ASSERT_TRUE(probe && probe->valid()) << "the card font must load";
    struct Case {
        const char* title;
        float width;
        int start_size;  // round(0.075 × width), clamped
    };
    // The starting sizes show both clamps: 0.075 × 100 = 7.5 rounds to 8, 0.075 × 40 = 3 is raised
    // to 6, and 0.075 × 417.6 = 31.32 is cut to 26.
    const Case cases[] = {
        {"CUCA", 100, 8},
        {"IARA", 40, 6},
        {"TEINIAGUÁ MEIA TRANSFORMAÇÃO", 100, 8},
        {"MULA SEM CABEÇA", 417.6f, 26},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        const float height = c.width * CARD_HEIGHT_RATIO;
        const TitleFit fit = MirreCard::fit_title(c.title, c.width, height);
        EXPECT_LE(fit.font_size, c.start_size);
        EXPECT_GE(fit.font_size, 6);
        const mv::FontRef font = mv::Font::load(CARD_FONT, fit.font_size, 700);
        // Room left for the glyphs: 56 % of the width less a margin of 2 % but at least 2, so 56 -
        // 2 = 54 on a face 100 wide and 22.4 - 2 = 20.4 on one 40 wide. The outer max keeps the
        // room from reaching zero on tiny faces.
        const float avail_w = std::max(1.0f, 0.56f * c.width - std::max(2.0f, 0.02f * c.width));
        const float avail_h = std::max(1.0f, 0.076f * height - 1.0f);
        // Drawn at its scale the title fits the band both ways.
        EXPECT_LE(font->string_width(c.title) * fit.scale, avail_w + 0.01f);
        EXPECT_LE(font->line_height() * fit.scale, avail_h + 0.01f);
        // The box is laid out before scaling, so it has to be wider than the band by the inverse
        // of the scale. At a scale of 0.8 a band of 56 needs a box of 70, which is drawn 56 wide
        // again.
        EXPECT_NEAR(fit.box_width * fit.scale, 0.56f * c.width, 1e-3f);
        EXPECT_EQ(fit.baseline, std::round((font->ascent() - font->descent()) / 2.0f));
        // The font stopped shrinking as soon as the title fitted, or at 6.
        if (fit.font_size > 6 && fit.font_size < c.start_size) {
            const mv::FontRef larger = mv::Font::load(CARD_FONT, fit.font_size + 1, 700);
            EXPECT_TRUE(larger->string_width(c.title) > avail_w || larger->line_height() > avail_h);
        }
    }
    // A long name on a narrow face reaches the smallest font and is then squeezed.
    const TitleFit narrow = MirreCard::fit_title("TEINIAGUÁ MEIA TRANSFORMAÇÃO", 100, 131.4f);
    EXPECT_EQ(narrow.font_size, 6);
    EXPECT_LT(narrow.scale, 1.0f);
    // A short one keeps its starting size and is not squeezed.
    const TitleFit roomy = MirreCard::fit_title("CUCA", 417.6f, 548.9f);
    EXPECT_EQ(roomy.font_size, 26);
    EXPECT_FLOAT_EQ(roomy.scale, 1.0f);
}

TEST_F(UiKitTest, TitlesAreUpperCasedWithTheirAccents) {
    const struct {
        const char* id;
        const char* title;
    } cases[] = {{"saci_perere", "SACI-PERERÊ"},
                 {"boitata", "BOITATÁ"},
                 {"bicho_papao", "BICHO-PAPÃO"},
                 {"teiniagua_meia_transformacao", "TEINIAGUÁ MEIA TRANSFORMAÇÃO"}};
    // Accented letters take more than one byte in UTF-8, so upper-casing byte by byte would leave
    // Ê, Á or Ã in lower case.
    for (const auto& c : cases)
        EXPECT_EQ(add_face(c.id)->title_text(), c.title);
    // With no name the title falls back to the upper-cased card id, prefix and underscores
    // included, so the card still shows something to identify it by.
    MirreCard* nameless = add_face("cuca");
    nameless->card_data.name.clear();
    nameless->card_id = "human_1__cuca";
    EXPECT_EQ(nameless->title_text(), "HUMAN_1__CUCA");
}

TEST_F(UiKitTest, AConcealedFaceDrawsNothingButItsBack) {
    MirreCard* face = add_face("cuca", "human", {100, 131}, true);
    const mv::TextureRef back = mv::load_texture(
        "assets/card_game_new/Mockup Card Frente e verso/Neutro_Inimigo_fundo.png");
    ASSERT_NE(back, nullptr);
    harness.step();
    const std::set<const mv::Texture*> open = textures_drawn(harness.tree());
    EXPECT_GT(open.size(), 2u) << "an open face draws its background, art and frame";

    face->concealed = true;
    // Everything that could light the face is switched on: selection, highlight and pointer. Being
    // concealed has to win over all of them, or a hidden card would show more than its back.
    face->portrait = back;
    face->selected = true;
    face->set_highlighted(true);
    face->_mouse_enter();
    harness.step();
    // Exact equality also rules out untextured shapes, since those would add a null to the set.
    EXPECT_EQ(textures_drawn(harness.tree()), std::set<const mv::Texture*>{back.get()});
    // Visibility is asked through the tree, so a layer passes when it is hidden itself or when a
    // parent hides it.
    for (const char* name : {"SelectionHalo", "CardArt", "ElementalMetalFrame", "CardPerimeter"})
        EXPECT_FALSE(face->layer(name)->is_visible_in_tree()) << name;
}

TEST_F(UiKitTest, NoPortraitOrNoWidthDrawsNothing) {
    MirreCard* face = add_face("cuca");
    face->portrait = nullptr;
    harness.step();
    EXPECT_TRUE(textures_drawn(harness.tree()).empty());
    face->portrait = card_art("cuca");
    // Half a unit is too narrow to lay out. The portrait is put back first, so the width alone can
    // be the reason that nothing is drawn.
    face->set_size({0.5f, 131});
    harness.step();
    EXPECT_TRUE(textures_drawn(harness.tree()).empty());
}

TEST_F(UiKitTest, LayersFollowTheFaceKindOwnerAndFigure) {
    MirreCard* rival = add_face("cuca", "ai");
    MirreCard* neutral = add_face("cuca", "");
    MirreCard* caipora = add_face("caipora");
    MirreCard* passiva = add_face("caipora_passiva");
    MirreCard* prism = add_face("caipora_enfurecida");
    harness.step();
    // The rival's card gets the enemy background, while a face with no owner shares the player's.
    // A texture loaded again by its path must compare equal to the one the layer holds.
    EXPECT_EQ(rival->layer("CardIdentityBackground")->texture,
              mv::load_texture(ENEMY_CARD_BACKGROUND));
    EXPECT_EQ(neutral->layer("CardIdentityBackground")->texture,
              mv::load_texture(PLAYER_CARD_BACKGROUND));
    EXPECT_EQ(rival->layer("PrismaticPortrait"), nullptr);

    // Caipora's art is 10 % larger than its window, which clips it; its other forms are not.
    const Vec2 window = caipora->layer("SceneWindow")->size;
    // The extra 10 % is split evenly, which keeps the figure centred: a window 86 wide gets art
    // 94.6 wide starting at -4.3. Without the clip it would spill over the frame.
    expect_vec_near(caipora->layer("CardArt")->size, window * 1.1f);
    expect_vec_near(caipora->layer("CardArt")->position(), window * -0.05f);
    EXPECT_TRUE(caipora->layer("SceneWindow")->clip_rect().has_value());
    expect_vec_near(passiva->layer("CardArt")->size, passiva->layer("SceneWindow")->size);

    // A prismatic complete-art face shows its picture whole, with the shimmer and the capture tint.
    ASSERT_NE(prism->layer("PrismaticPortrait"), nullptr);
    ASSERT_NE(prism->layer("CompleteCardCaptureFlash"), nullptr);
    // The complete art already contains its own background and frame, so the separate layers for
    // these must be hidden or they would be drawn with it.
    EXPECT_EQ(prism->layer("CardArt")->texture, prism->portrait);
    for (const char* hidden :
         {"CardIdentityBackground", "ElementalMetalFrame", "EnvironmentReflection"})
        EXPECT_FALSE(prism->layer(hidden)->is_visible()) << hidden;

    // The owner programs come with the emphasis; a neutral face would light in the rival colour.
    EXPECT_EQ(neutral->layer("CardArt")->material(), nullptr);
    neutral->ownership_emphasis = true;
    harness.step();
    ASSERT_NE(neutral->layer("CardArt")->material(), nullptr);
    ASSERT_NE(neutral->layer("ElementalMetalFrame")->material(), nullptr);
    const mv::ShaderValue* light = neutral->layer("CardArt")->material()->parameter("owner_colour");
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(std::get<mv::Color>(*light), MirreVantleUI::RIVAL_LIGHT);
}

TEST_F(UiKitTest, ReflectionShowsOnStandardFacesOnlyAndMovesWithVisibleTime) {
    MirreCard* plain = add_face("iara");
    MirreCard* prism = add_face("lobisomem_transformado");
    for (MirreCard* f : {plain, prism})
        f->set_environment_reflection({0.2f, 0.72f, 1.0f, 0.18f});
    // Thirty frames advance the clock by half a second, 1/60 s each. The tolerance of 0.02 allows
    // for about one frame more or less.
    harness.step_frames(30);
    EXPECT_TRUE(plain->layer("EnvironmentReflection")->is_visible());
    EXPECT_FALSE(prism->layer("EnvironmentReflection")->is_visible());
    EXPECT_NEAR(plain->elapsed(), 0.5, 0.02);

    plain->hide();
    harness.step_frames(30);
    EXPECT_NEAR(plain->elapsed(), 0.5, 0.02) << "the clock stands still while hidden";
    plain->show();
    // Set before any visible frame has run, so the clock has no chance to move between showing the
    // face and slowing it down.
    set_reduced_motion(true);
    harness.step_frames(30);
    EXPECT_NEAR(plain->elapsed(), 0.5, 0.02) << "and under reduced motion";
    // A colour of all zeros switches the reflection off.
    plain->set_environment_reflection({0, 0, 0, 0});
    harness.step();
    EXPECT_FALSE(plain->layer("EnvironmentReflection")->is_visible());
}

TEST_F(UiKitTest, EachEffectRunsOneAnimationAndEndsAtItsRestValue) {
    MirreCard* hand = add_face("cuca", "human", {100, 131}, true);
    MirreCard* board = add_face("lobisomem_transformado");
    board->ownership_emphasis = true;
    harness.step();

    // The z index rises at once, while the amount takes time: still on its way after 0.12 s,
    // complete by 0.32 s. On the way back the card drops to 0 again, so it doesn't stay above its
    // neighbours.
    hand->set_highlighted(true);
    hand->set_highlighted(true);  // same value: nothing new
    EXPECT_EQ(hand->running_animations(), 1);
    EXPECT_EQ(hand->z_index(), 30);
    harness.step_seconds(0.12);
    EXPECT_GT(hand->_highlight_amount, 0.0f);
    EXPECT_LT(hand->_highlight_amount, 1.0f);
    harness.step_seconds(0.2);
    EXPECT_FLOAT_EQ(hand->_highlight_amount, 1.0f);
    hand->set_highlighted(false);
    harness.step_seconds(0.3);
    EXPECT_FLOAT_EQ(hand->_highlight_amount, 0.0f);
    EXPECT_EQ(hand->z_index(), 0);

    // Repeating an effect restarts its run instead of adding one, so the six possible runs remain
    // three. The values read before the next step are the starting ones.
    board->illuminate_capture();
    board->illuminate_capture();
    EXPECT_FLOAT_EQ(board->capture_light(), 1.0f);
    board->play_ownership_sheen();
    board->play_ownership_sheen();
    EXPECT_FLOAT_EQ(board->sheen_progress(), -0.55f);
    EXPECT_FLOAT_EQ(board->prism_burst(), 1.0f);
    EXPECT_EQ(board->running_animations(), 3) << "capture light, sheen, burst";
    harness.step_seconds(1.2);
    // Rest values are not all zero. The capture light stays at 0.52, so a captured card keeps a
    // glow, and the sheen rests at 1.75, the far end of its sweep from -0.55.
    EXPECT_FLOAT_EQ(board->capture_light(), 0.52f);
    EXPECT_FLOAT_EQ(board->sheen_progress(), 1.75f);
    EXPECT_FLOAT_EQ(board->prism_burst(), 0.0f);

    // The prism's strength drops to 0 while the flash plays and returns to 0.88. The flash is high
    // at 0.1 s, low at 0.22 s and gone by 1.02 s; these sample times depend on the effect's timing
    // and must move with it.
    board->play_prismatic_capture();
    EXPECT_FLOAT_EQ(board->prism_strength(), 0.0f);
    harness.step_seconds(0.1);
    EXPECT_GT(board->prism_capture_flash(), 0.8f) << "first flash";
    harness.step_seconds(0.12);
    EXPECT_LT(board->prism_capture_flash(), 0.3f);
    harness.step_seconds(0.8);
    EXPECT_FLOAT_EQ(board->prism_capture_flash(), 0.0f);
    EXPECT_FLOAT_EQ(board->prism_strength(), 0.88f);
    EXPECT_EQ(board->running_animations(), 0);
}

TEST_F(UiKitTest, EffectsNeedTheirConditions) {
    MirreCard* still = add_face("cuca");  // no emphasis, not draggable
    harness.step();
    // Each call must be refused without leaving anything behind: a run that started here would
    // never have been wanted, and the highlighted flag must not claim a state that the face
    // doesn't show.
    still->play_ownership_sheen();
    still->set_highlighted(true);
    still->play_prismatic_capture();
    EXPECT_EQ(still->running_animations(), 0);
    EXPECT_FALSE(still->highlighted);

    // Never added to a tree, so no frame would advance an animation. Even with the emphasis set,
    // the sheen stays at its rest value instead of sticking at its start.
    MirreCard offscreen;
    offscreen.configure("cuca", definition("cuca"), card_art("cuca"));
    offscreen.ownership_emphasis = true;
    offscreen.play_ownership_sheen();
    EXPECT_FLOAT_EQ(offscreen.sheen_progress(), 1.75f);
}

TEST_F(UiKitTest, ReducedMotionSnapsEveryEffect) {
    MirreCard* hand = add_face("cuca", "human", {100, 131}, true);
    MirreCard* board = add_face("caipora_enfurecida");
    board->ownership_emphasis = true;
    board->readable_zoom = true;
    harness.step();

    // Running effects snap to their end the frame the setting turns on.
    hand->set_highlighted(true);
    board->play_prismatic_capture();
    board->illuminate_capture();
    board->_mouse_enter();
    // Three frames leave the effects part of the way through, so the values below can only come
    // from snapping.
    harness.step_frames(3);
    set_reduced_motion(true);
    harness.step();
    EXPECT_FLOAT_EQ(hand->_highlight_amount, 1.0f);
    EXPECT_FLOAT_EQ(board->prism_capture_flash(), 0.0f);
    EXPECT_FLOAT_EQ(board->prism_strength(), 0.88f);
    EXPECT_FLOAT_EQ(board->capture_light(), 0.52f);
    EXPECT_FLOAT_EQ(board->readable_zoom_amount(), 1.0f);
    EXPECT_EQ(hand->running_animations() + board->running_animations(), 0);
    EXPECT_TRUE(hand->reduced_motion) << "read from the service every frame";

    // New ones start at their end, or not at all.
    hand->set_highlighted(false);
    // Read without a step in between: under reduced motion the end value is set by the call
    // itself.
    EXPECT_FLOAT_EQ(hand->_highlight_amount, 0.0f);
    board->illuminate_capture();
    EXPECT_FLOAT_EQ(board->capture_light(), 0.52f);
    board->play_ownership_sheen();
    board->play_prismatic_capture();
    board->_mouse_exit();
    EXPECT_FLOAT_EQ(board->readable_zoom_amount(), 0.0f);
    EXPECT_FLOAT_EQ(board->sheen_progress(), 1.75f);
    EXPECT_FLOAT_EQ(board->prism_strength(), 0.88f);
    EXPECT_EQ(hand->running_animations() + board->running_animations(), 0);
}

TEST_F(UiKitTest, ComparisonMarksOneBadgeAndClears) {
    MirreCard* face = add_face("cuca");
    harness.step();
    EXPECT_FALSE(face->layer("ComparisonBackgroundFlash")->is_visible()) << "unlit: not drawn";
    // A leftover glow, to show that a new comparison starts dark. The glow therefore has to be set
    // after begin_comparison, as happens below, or it is wiped.
    face->comparison_glow = 0.7f;
    face->begin_comparison(Direction::left, mv::Color::hex_rgb(0x86cfff));
    EXPECT_THAT(face->comparison_badges, ::testing::ElementsAre(Direction::left));
    EXPECT_EQ(face->comparison_glow, 0.0f);
    face->comparison_glow = 0.5f;
    harness.step();
    EXPECT_TRUE(face->layer("ComparisonBackgroundFlash")->is_visible());
    // A glow of 0.5 gives an opacity of 0.31, so the flash stays well below full strength. It is
    // added to the picture beneath, which it brightens rather than covers.
    EXPECT_NEAR(face->layer("ComparisonBackgroundFlash")->colour.a, 0.31f, 1e-5f);
    EXPECT_EQ(face->layer("ComparisonBackgroundFlash")->blend, mv::BlendMode::Add);
    face->end_comparison();
    EXPECT_TRUE(face->comparison_badges.empty());
    EXPECT_EQ(face->comparison_glow, 0.0f);
    harness.step();
    EXPECT_FALSE(face->layer("ComparisonBackgroundFlash")->is_visible());
}

TEST_F(UiKitTest, DragHandsOverThePayloadWithAPreviewThatKeepsTheGrabbedPoint) {
    MirreCard* face = add_face("cuca", "human", {100, 131}, true);
    face->_highlight_amount = 1.0f;
    face->highlighted = true;
    std::string asked;
    face->drag_payload = [&](const std::string& id, Vec2) -> std::optional<mv::Value> {
        asked = id;
        return mv::Value(std::string("payload"));
    };
    const Vec2 grab{50, 65.5f};
    std::unique_ptr<mv::Control> preview = face->make_preview(grab);
    EXPECT_EQ(preview->name(), "HeldCardDragPreview");
    // The z index is absolute, so the preview's height doesn't depend on where it is attached.
    // Ignoring the mouse keeps it from catching the pointer meant for the controls under it.
    EXPECT_EQ(preview->z_index(), HELD_CARD_Z);
    EXPECT_FALSE(preview->is_z_relative());
    EXPECT_EQ(preview->mouse_filter(), mv::MouseFilter::Ignore);
    auto* held = preview->find_child_as<MirreCard>("HeldCardFace");
    ASSERT_NE(held, nullptr);
    // The held face has the popped-out size, 1.12 × 100 by 1.12 × 131, and starts from the same
    // offset as the highlighted card. Relative to the pointer that is (-24 - 50, -12.445 - 65.5) =
    // (-74, -77.945), so the card doesn't jump when it is picked up.
    expect_vec_near(held->size(), {112, 146.72f});
    expect_vec_near(held->position(), face->visual_offset() - grab);
    EXPECT_FALSE(held->highlighted);
    EXPECT_EQ(held->focus_mode(), mv::FocusMode::None);
    // With no grabbed point the preview is centred on the pointer: half of 112 × 146.72, negated.
    expect_vec_near(face->make_preview()->find_child_as<MirreCard>("HeldCardFace")->position(),
                    {-56, -73.36f});

    EXPECT_TRUE(face->_get_drag_data(grab).has_value());
    EXPECT_EQ(asked, "cuca");

    // Three separate refusals follow: a handler that returns nothing, no handler at all, and a
    // face that isn't draggable although its handler would agree.
    face->drag_payload = [](const std::string&, Vec2) -> std::optional<mv::Value> {
        return std::nullopt;
    };
    EXPECT_FALSE(face->_get_drag_data(grab).has_value()) << "refused by the screen";
    face->drag_payload = nullptr;
    EXPECT_FALSE(face->_get_drag_data(grab).has_value());
    face->draggable = false;
    face->drag_payload = [](const std::string&, Vec2) -> std::optional<mv::Value> {
        return mv::Value(1);
    };
    EXPECT_FALSE(face->_get_drag_data(grab).has_value()) << "only hand cards drag";
}

TEST_F(UiKitTest, TutorialSpotlightTextures) {
    MirreCard* rival = add_face("cuca", "ai");
    MirreCard* complete = add_face("caipora_enfurecida");
    MirreCard* hidden = add_face("cuca");
    hidden->concealed = true;
    hidden->portrait = mv::load_texture(
        "assets/card_game_new/Mockup Card Frente e verso/Neutro_Inimigo_fundo.png");
    // Order matters to ElementsAre: background first, then frame. Faces made of one picture,
    // whether complete art or a concealed back, list just their portrait.
    EXPECT_THAT(rival->tutorial_spotlight_textures(),
                ::testing::ElementsAre(mv::load_texture(ENEMY_CARD_BACKGROUND),
                                       mv::load_texture(FRAME_SOURCE)));
    EXPECT_THAT(complete->tutorial_spotlight_textures(),
                ::testing::ElementsAre(complete->portrait));
    EXPECT_THAT(hidden->tutorial_spotlight_textures(), ::testing::ElementsAre(hidden->portrait));
}

TEST(FramedPortrait, CropsToTheUsedRectangleOnceAndKeepsUnreadableArt) {
    // Opaque pixels cover columns 4 to 11 and rows 5 to 24, both ends included, so the crop is 8 ×
    // 20.
    mv::Image art(20, 30);
    art.fill({0, 0, 0, 0});
    for (int y = 5; y < 25; ++y)
        for (int x = 4; x < 12; ++x)
            art.set_pixel(x, y, {1, 0, 0, 1});
    const mv::TextureRef source = mv::Texture::from_image(art);
    const mv::TextureRef crop = MirreCard::framed_portrait(source);
    ASSERT_NE(crop, nullptr);
    EXPECT_EQ(crop->size(), (Vec2{8, 20}));
    // The second call must return the same texture, not an equal copy, so faces with the same art
    // share one crop.
    EXPECT_EQ(MirreCard::framed_portrait(source), crop) << "shared";

    mv::Image clear(8, 8);
    clear.fill({0, 0, 0, 0});
    const mv::TextureRef transparent = mv::Texture::from_image(clear);
    // Fully transparent art has no used rectangle to crop to, so the source itself comes back;
    // null stays null.
    EXPECT_EQ(MirreCard::framed_portrait(transparent), transparent);
    EXPECT_EQ(MirreCard::framed_portrait(nullptr), nullptr);
}

TEST_F(UiKitTest, PointerHoverZoomsAndADragCarriesThePreview) {
    MirreCard* board = add_face("iara", "ai", {100, 131});
    board->readable_zoom = true;
    MirreCard* hand = add_face("cuca", "human", {100, 131}, true);
    hand->set_position({600, 300});
    hand->drag_payload = [](const std::string& id, mv::Vec2) -> std::optional<mv::Value> {
        return mv::Value(std::string("mirre_card:") + id);
    };
    harness.step();

    // Hovering zooms by 7.5 %, less than the 12 % of a highlighted hand card, and lights the halo.
    // Both must go once the pointer leaves.
    harness.mouse_move({250, 260});
    harness.step_seconds(0.3);
    EXPECT_TRUE(board->is_hovered_face());
    EXPECT_FLOAT_EQ(board->readable_zoom_amount(), 1.0f);
    EXPECT_NEAR(board->visual_scale(), 1.075f, 1e-5f);
    EXPECT_TRUE(board->layer("SelectionHalo")->is_visible());
    harness.mouse_move({20, 20});
    harness.step_seconds(0.3);
    EXPECT_FLOAT_EQ(board->readable_zoom_amount(), 0.0f);
    EXPECT_FALSE(board->layer("SelectionHalo")->is_visible());

    // The hand card spans 600 to 700 by 300 to 431, so the press lands near its middle. The
    // pointer then moves in four steps, each with its own frame, to (690, 325); the drag comes
    // from this movement, not from the press alone.
    harness.mouse_down({650, 365});
    for (int i = 1; i <= 4; ++i) {
        harness.mouse_move({650.0f + 10 * i, 365.0f - 10 * i});
        harness.step();
    }
    ASSERT_TRUE(harness.gui().is_dragging());
    EXPECT_EQ(harness.gui().drag_data().as_text(), "mirre_card:cuca");
    ASSERT_NE(harness.gui().drag_preview(), nullptr);
    EXPECT_EQ(harness.gui().drag_preview()->name(), "HeldCardDragPreview");
    harness.mouse_up({690, 325});
    harness.step();
    EXPECT_FALSE(harness.gui().is_dragging());
}

TEST_F(UiKitTest, AFaceIsAButtonThatDrawsOnlyItsLayers) {
    MirreCard* face = add_face("cuca", "human", {100, 131}, true);
    int presses = 0;
    face->pressed.connect([&] { ++presses; });
    harness.step();
    // No style for any of these states means the button draws no box of its own around the card,
    // while clicking and focus still work.
    for (mv::ButtonStyle s :
         {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed,
          mv::ButtonStyle::Focus, mv::ButtonStyle::Disabled})
        EXPECT_EQ(face->style(s), nullptr);
    EXPECT_EQ(face->cursor_shape(), mv::CursorShape::PointingHand);
    harness.click_control(*face);
    harness.step();
    EXPECT_EQ(presses, 1);
    EXPECT_TRUE(face->has_focus());
}

}  // namespace
}  // namespace mirre
