/*
 * Checks the animated backdrop of the duel: its layers and their order, the light values it hands
 * to its shader, and what it draws as scenario, size and motion setting change. Tests put a
 * backdrop in the scene with add_backdrop(), then read its state or call one of its draw methods
 * on a private list and look at the vertices. Reduced motion stops the backdrop's clock, so
 * recordings made with and without it tell the moving parts from the still ones. A test that swaps
 * backdrops queues the old one first, and the step inside add_backdrop() removes it.
 */
#include "ui/duel_atmosphere.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <variant>

#include "../ui_kit/ui_kit_fixture.h"
#include "engine/gui/button.h"
#include "engine/gui/texture_rect.h"
#include "engine/render/canvas.h"
#include "engine/scene/canvas_layer.h"
#include "ui/scenario_catalog.h"

namespace mirre {
namespace {

using mv::Rect2;
using mv::Vec2;

void expect_near(const Rect2& got, const Rect2& want) {
    EXPECT_NEAR(got.position.x, want.position.x, 0.01f);
    EXPECT_NEAR(got.position.y, want.position.y, 0.01f);
    EXPECT_NEAR(got.size.x, want.size.x, 0.01f);
    EXPECT_NEAR(got.size.y, want.size.y, 0.01f);
}

class DuelAtmosphereTest : public testing_ui::UiKitTest {
protected:
    // The scene is sized first so that it and the backdrop agree from the start. The scene owns
    // the backdrop; the member points at the latest one.
    DuelAtmosphere* add_backdrop(int scenario, Vec2 size = {1280, 720}) {
        scene->set_size(size);
        backdrop = scene->add_child(DuelAtmosphere::create(size, true, scenario));
        harness.step();
        return backdrop;
    }

    // What one of the backdrop's layers records now.
    template <class Draw>
    std::size_t vertices_of(Draw draw) {
        // draw is a pointer to a member function, such as &DuelAtmosphere::draw_flames. The list
        // is local, so the count covers that one layer, and zero means it drew nothing.
        mv::DrawList list;
        mv::Canvas canvas(list);
        (backdrop->*draw)(canvas);
        return list.vertices.size();
    }
    template <class Draw>
    mv::DrawList recording_of(Draw draw) {
        mv::DrawList list;
        mv::Canvas canvas(list);
        (backdrop->*draw)(canvas);
        return list;
    }

    template <class T>
    const T& parameter(const char* name) {
        // A missing name fails the check, while a value of another type gives the default T
        // without a message, so T must match the stored type exactly: asking for int where a float
        // is stored gives 0. The fallback is static because a reference to it is returned.
        const mv::ShaderValue* value = backdrop->lighting()->parameter(name);
        EXPECT_NE(value, nullptr) << name;
        static const T none{};
        return value && std::holds_alternative<T>(*value) ? std::get<T>(*value) : none;
    }

    // Null until the first add_backdrop(), which is how the loops below know there is nothing to
    // free yet.
    DuelAtmosphere* backdrop = nullptr;
};

TEST_F(DuelAtmosphereTest, BuildsItsLayersInDrawingOrderAndNeverTakesThePointer) {
    add_backdrop(7);
    EXPECT_EQ(backdrop->name(), "LivingForest");
    EXPECT_EQ(backdrop->map_id(), 1);  // an unknown scenario shows the first
    EXPECT_EQ(backdrop->size(), (Vec2{1280, 720}));
    const char* order[] = {"AuthorForestBackground",   "HandSceneryContrast", "ScenarioParticles",
                           "ForegroundParticleCanvas", "AuthoredTorchFlames", "TorchFrontRims"};
    ASSERT_EQ(backdrop->child_count(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i)
        EXPECT_EQ(backdrop->child(i)->name(), order[i]);
    auto* layer =
        dynamic_cast<mv::CanvasLayer*>(backdrop->find_child("ForegroundParticleCanvas", false));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->level(), 1);
    ASSERT_NE(layer->find_child("ParticlesOverCards", false), nullptr);

    auto* picture =
        dynamic_cast<mv::TextureRect*>(backdrop->find_child("AuthorForestBackground", false));
    ASSERT_NE(picture, nullptr);
    expect_near(picture->rect(), backdrop->image_canvas_rect());
    EXPECT_EQ(picture->effective_texture_filter(), mv::TextureFilter::Nearest);

    // A button built before the backdrop, so under it: the click still reaches it.
    auto below = std::make_unique<mv::Button>("under");
    below->set_rect({{600, 330}, {80, 40}});
    int presses = 0;
    below->pressed.connect(scene, [&presses] { ++presses; });
    mv::Button* button = scene->add_child(std::move(below));
    // At index 0 the button lies under the backdrop. Left on top it would take the click in any
    // case and prove nothing.
    scene->move_child(button, 0);
    harness.step();
    harness.click({640, 350});
    harness.step();
    EXPECT_EQ(presses, 1);
}

TEST_F(DuelAtmosphereTest, LightSlotsForEveryScenario) {
    struct Case {
        int id;
        int count;
        bool lantern;
        float foliage;
    };
    const Case cases[] = {
        {1, 4, false, 1.0f}, {2, 2, false, 0.25f}, {3, 4, true, 1.0f}, {4, 2, true, 0.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (backdrop)
            backdrop->queue_free();
        add_backdrop(c.id);
        const ScenarioDefinition& def = Scenarios::definition(c.id);
        EXPECT_EQ(parameter<int>("light_count"), c.count);
        EXPECT_EQ(parameter<bool>("lantern_mode"), c.lantern);
        EXPECT_FLOAT_EQ(parameter<float>("foliage_motion"), c.foliage);
        const auto& positions = parameter<std::vector<Vec2>>("light_positions");
        const auto& radii = parameter<std::vector<Vec2>>("light_radii");
        const auto& strengths = parameter<std::vector<float>>("light_strengths");
        // The arrays have eight slots whatever the scenario uses; light_count says how many are
        // lit, and the rest are parked left of the picture at x = -2 / 4036 with no strength.
        ASSERT_EQ(positions.size(), 8u);
        ASSERT_EQ(strengths.size(), 8u);
        // Flames first, then lamps, as fractions of the picture.
        const Vec2 first = def.flames.empty() ? def.lamps[0] : def.flames[0];
        EXPECT_FLOAT_EQ(positions[0].x, first.x / 4036);
        EXPECT_FLOAT_EQ(positions[0].y, first.y / 2271);
        // Slot 7 is unused in all four scenarios, so this shows that the radius is filled in for
        // an unlit slot too.
        EXPECT_FLOAT_EQ(radii[7].x, def.light_radius.x / 4036);
        for (int k = 0; k < 8; ++k) {
            SCOPED_TRACE(k);
            if (k < c.count) {
                EXPECT_FLOAT_EQ(strengths[static_cast<std::size_t>(k)], def.light_strength);
            } else {
                EXPECT_EQ(strengths[static_cast<std::size_t>(k)], 0.0f);
                EXPECT_FLOAT_EQ(positions[static_cast<std::size_t>(k)].x, -2.0f / 4036);
            }
        }
    }
}

TEST_F(DuelAtmosphereTest, TorchesRunOutOfStepOnTheirPoints) {
    add_backdrop(1);
    harness.step_seconds(0.5);
    // The clock is read back, as the step in add_backdrop() may already have moved it. The
    // animation runs at 11 frames a second over 12 frames, each torch three ahead of the one
    // before: at t = 0.5, floor(5.5) = 5, so the torches show frames 5, 8, 11 and 14 % 12 = 2.
    const double t = backdrop->elapsed();
    ASSERT_GT(t, 0.4);
    for (int torch = 0; torch < 4; ++torch)
        EXPECT_EQ(backdrop->flame_frame(torch),
                  (static_cast<int>(std::floor(t * 11)) + 3 * torch) % 12);
    // Each flame stands on its torch point: the middle of its bottom edge.
    const Rect2 image = backdrop->image_canvas_rect();
    const Vec2 point = Scenarios::definition(1).flames[2];
    const Rect2 flame = backdrop->flame_rect(2);
    EXPECT_NEAR(flame.center().x, image.position.x + point.x * image.size.x / 4036, 0.01f);
    EXPECT_NEAR(flame.end().y, image.position.y + point.y * image.size.y / 2271, 0.01f);
    // A flame is 128 picture units wide and 80 / 64 = 1.25 times as tall, so 160, both scaled with
    // the picture.
    EXPECT_NEAR(flame.size.x, 128 * image.size.x / 4036, 0.01f);
    EXPECT_NEAR(flame.size.y, flame.size.x * 80 / 64, 0.01f);
    // One textured quad per torch, cut from the frame it shows.
    const mv::DrawList flames = recording_of(&DuelAtmosphere::draw_flames);
    EXPECT_EQ(flames.vertices.size(), 16u);
}

TEST_F(DuelAtmosphereTest, ReducedMotionStillsParticlesAndRemovesSparksAndLeaves) {
    for (int id : {1, 3}) {
        SCOPED_TRACE(id);
        if (backdrop)
            backdrop->queue_free();
        set_reduced_motion(false);
        add_backdrop(id);
        harness.step_seconds(1.0);
        // Taken with motion on, so this count includes the sparks or leaves that must be missing
        // later.
        const std::size_t moving = vertices_of(&DuelAtmosphere::draw_scenario_particles);

        set_reduced_motion(true);
        harness.step();
        // Read after the step that follows the switch, so the half second below is measured from a
        // clock that has already stopped.
        const double frozen = backdrop->elapsed();
        const mv::DrawList before = recording_of(&DuelAtmosphere::draw_scenario_particles);
        harness.step_seconds(0.5);
        EXPECT_EQ(backdrop->elapsed(), frozen);
        EXPECT_FLOAT_EQ(parameter<float>("motion_enabled"), 0.0f);
        for (int torch = 0; torch < 4; ++torch)
            EXPECT_EQ(backdrop->flame_frame(torch), 0);
        const mv::DrawList after = recording_of(&DuelAtmosphere::draw_scenario_particles);
        // The particles stay, exactly where they were; sparks (scenario 1) and leaves (3) go.
        ASSERT_EQ(after.vertices.size(), before.vertices.size());
        for (std::size_t i = 0; i < after.vertices.size(); ++i)
            ASSERT_EQ(after.vertices[i].position, before.vertices[i].position);
        EXPECT_GT(after.vertices.size(), 0u);
        EXPECT_LT(after.vertices.size(), moving);

        set_reduced_motion(false);
        harness.step();
        EXPECT_GT(backdrop->elapsed(), frozen);
        // Half a second went by while stopped. Had the clock caught up, it would be at least 0.5
        // ahead and not under 0.05.
        EXPECT_LT(backdrop->elapsed(), frozen + 0.05);  // resumes from where it stood
        EXPECT_FLOAT_EQ(parameter<float>("motion_enabled"), 1.0f);
    }
}

TEST_F(DuelAtmosphereTest, WhatEachScenarioDraws) {
    struct Case {
        int id;
        bool fire;
        bool leaves;
    };
    // Scenario 4 has neither fire nor leaves, so there the moving and the still count must be
    // equal.
    const Case cases[] = {{1, true, false}, {2, true, false}, {3, false, true}, {4, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        if (backdrop)
            backdrop->queue_free();
        add_backdrop(c.id);
        harness.step_seconds(0.3);
        EXPECT_EQ(vertices_of(&DuelAtmosphere::draw_flames) > 0, c.fire);
        EXPECT_EQ(vertices_of(&DuelAtmosphere::draw_rims) > 0, c.fire);
        EXPECT_GT(vertices_of(&DuelAtmosphere::draw_foreground_particles), 0u);
        // Sparks and leaves come and go with motion: what reduced motion removes is theirs.
        const std::size_t moving = vertices_of(&DuelAtmosphere::draw_scenario_particles);
        set_reduced_motion(true);
        harness.step();
        const std::size_t still = vertices_of(&DuelAtmosphere::draw_scenario_particles);
        set_reduced_motion(false);
        harness.step();
        EXPECT_EQ(moving > still, c.fire || c.leaves);
    }
}

TEST_F(DuelAtmosphereTest, ShadesOnlyBesideALandscapeBoard) {
    add_backdrop(2);
    EXPECT_EQ(vertices_of(&DuelAtmosphere::draw_shades), 8u);  // two ramps
    // Only the scene is resized, and the backdrop takes over the new size by the next step.
    scene->set_size({720, 1280});
    harness.step();
    EXPECT_EQ(vertices_of(&DuelAtmosphere::draw_shades), 0u);
    // The picture follows the new size at once.
    auto* picture =
        dynamic_cast<mv::TextureRect*>(backdrop->find_child("AuthorForestBackground", false));
    expect_near(picture->rect(), backdrop->image_canvas_rect());
    EXPECT_EQ(backdrop->image_canvas_rect().size.x, 720);
}

TEST_F(DuelAtmosphereTest, GeometryQueriesMatchTheLayoutMaths) {
    add_backdrop(4, {1600, 900});
    // Worked out by the free function for the same scenario and size, so the backdrop may add
    // nothing of its own to the layout.
    const StageGeometry g = stage_geometry(4, {1600, 900}, false);
    EXPECT_EQ(backdrop->board_socket_rects(), g.sockets);
    EXPECT_EQ(backdrop->hand_column_centers(), (Vec2{g.rival_column_x, g.player_column_x}));
    EXPECT_EQ(backdrop->hand_card_width_limit(), g.hand_width_limit);
    mv::ProjectSettings::get().mobile_preview = true;  // the touch layout stretches the picture
    // No step in between: the setting is read when the rectangle is asked for.
    EXPECT_EQ(backdrop->image_canvas_rect(), Rect2({}, {1600, 900}));
    // A zero-size backdrop: an empty picture, every socket at its origin, and nothing drawn.
    scene->set_size({0, 0});
    harness.step();
    for (const Rect2& socket : backdrop->board_socket_rects())
        EXPECT_EQ(socket, Rect2{});
    EXPECT_EQ(vertices_of(&DuelAtmosphere::draw_scenario_particles), 0u);
    EXPECT_EQ(vertices_of(&DuelAtmosphere::draw_flames), 0u);
}

TEST_F(DuelAtmosphereTest, ANewScenarioReleasesTheLastOnesPicture) {
    add_backdrop(1);
    // Keeps the id and drops the texture at once, since holding on to it here could keep the
    // picture alive and hide its release.
    const std::uint64_t first = mv::load_texture(Scenarios::background_path(1))->id();
    // The same scenario again keeps its picture.
    backdrop->queue_free();
    // The new backdrop is made before the step that removes the old one, so the picture stays in
    // use throughout. An unchanged id means nothing was decoded again.
    add_backdrop(1);
    EXPECT_EQ(mv::load_texture(Scenarios::background_path(1))->id(), first);
    // Another scenario lets it go: asking for it again decodes it anew.
    backdrop->queue_free();
    add_backdrop(2);
    EXPECT_NE(mv::load_texture(Scenarios::background_path(1))->id(), first);
}

}  // namespace
}  // namespace mirre
