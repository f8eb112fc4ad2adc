/*
 * Drives drag and drop with synthetic mouse events, from a card that offers a payload to a cell
 * that may take it. A press followed by a long enough move asks the card for its payload and
 * preview; later moves ask the cell whether it accepts, and the release delivers the payload or
 * drops it. The card then hears through drag_ended whether the drop succeeded. The tests read the
 * outcome from drops and ends, which the callbacks fill.
 */
#include "gui_fixture.h"

namespace {

using mv::Vec2;

class DragTest : public GuiTest {
protected:
    Probe* card = nullptr;
    Probe* cell = nullptr;
    std::vector<bool> ends;
    std::vector<std::string> drops;
    // Read by the cell's callback on every query, so a test can change the answer after SetUp.
    bool cell_accepts = true;

    void SetUp() override {
        card = probe(screen, "Hand_cuca", {0, 0, 100, 130});
        cell = probe(screen, "BoardCell4", {300, 300, 100, 100});
        card->drag_data_provider = [](mv::Control& self, Vec2) -> std::optional<mv::Value> {
            auto preview = std::make_unique<mv::Control>("Preview");
            // Half of the 100 by 130 size, negated, puts the preview's centre on the pointer.
            preview->place_at({-50, -65, 100, 130});  // grabbed at its centre
            self.set_drag_preview(std::move(preview));
            return mv::Value("human_0__cuca");
        };
        card->drag_ended.connect([this](bool ok) { ends.push_back(ok); });
        cell->can_drop_provider = [this](mv::Control&, Vec2, const mv::Value&) { return cell_accepts; };
        cell->drop_receiver = [this](mv::Control&, Vec2 at, const mv::Value& v) {
            // The position is local to the cell: a release at (350, 350) over the cell at (300,
            // 300) is logged as 50.
            drops.push_back(v.as_text() + "@" + std::to_string(int(at.x)));
        };
    }
    static constexpr std::uint32_t LEFT = 1u << static_cast<unsigned>(mv::MouseButton::Left);
    void press(Vec2 at) { tree.dispatch_input(mv::InputEvent::mouse_button(at, mv::MouseButton::Left, true)); }
    // Motion carries the held buttons as a bit mask, unlike the press and release events, which
    // name one button.
    void move(Vec2 at) { tree.dispatch_input(mv::InputEvent::mouse_motion(at, {}, LEFT)); }
    void release(Vec2 at) { tree.dispatch_input(mv::InputEvent::mouse_button(at, mv::MouseButton::Left, false)); }
};

TEST_F(DragTest, AcceptedDropDeliversThePayloadAndTellsTheSource) {
    int started = 0;
    gui().drag_started.connect([&] { ++started; });
    press({50, 50});
    // This is (5, 2) away from the press and too short; the next move, (20, 10) away, starts the
    // drag.
    move({55, 52});
    EXPECT_FALSE(gui().is_dragging()) << "below the threshold it is still a click";
    move({70, 60});
    ASSERT_TRUE(gui().is_dragging());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(gui().drag_data().as_text(), "human_0__cuca");
    move({350, 350});
    ASSERT_NE(gui().drag_preview(), nullptr);
    // The pointer at (350, 350) plus the offset (-50, -65) gives (300, 285).
    EXPECT_EQ(gui().drag_preview()->global_position(), Vec2(300, 285)) << "preview follows at its grab offset";
    EXPECT_TRUE(gui().drag_hover_accepts());
    EXPECT_EQ(gui().cursor_shape(), mv::CursorShape::Move);
    EXPECT_EQ(gui().control_at({350, 350}), cell) << "the preview never catches the pointer";
    release({350, 350});
    EXPECT_FALSE(gui().is_dragging());
    EXPECT_EQ(drops, std::vector<std::string>{"human_0__cuca@50"});
    EXPECT_EQ(ends, std::vector<bool>{true});
    mv::WeakRef<mv::Control> preview(gui().drag_preview());
    // The preview is checked after a frame step, while the drag itself already ended with the
    // release.
    tree.step(0.016);
    EXPECT_EQ(gui().drag_preview(), nullptr);
}

TEST_F(DragTest, RefusedDropAndCancelEndWithoutSuccess) {
    cell_accepts = false;
    press({50, 50});
    // One long move is enough both to start the drag and to ask the cell under the pointer.
    move({350, 350});
    EXPECT_FALSE(gui().drag_hover_accepts());
    EXPECT_EQ(gui().cursor_shape(), mv::CursorShape::Forbidden);
    release({350, 350});
    EXPECT_TRUE(drops.empty());
    cell_accepts = true;
    press({50, 50});
    move({350, 350});
    // The cell would accept now, so the empty drops list after the release shows that Escape ended
    // the drag.
    key(mv::Key::Escape);
    EXPECT_FALSE(gui().is_dragging());
    release({350, 350});
    EXPECT_TRUE(drops.empty());
    EXPECT_EQ(ends, (std::vector<bool>{false, false}));
}

TEST_F(DragTest, SourceFreedMidDragStillDropsSafely) {
    press({50, 50});
    move({200, 200});
    ASSERT_TRUE(gui().is_dragging());
    // remove_child hands over ownership, and reset destroys the card at once, in the middle of the
    // drag.
    screen->remove_child(card).reset();
    move({350, 350});
    release({350, 350});
    // The payload outlives its source: it was fetched when the drag began, so the cell still
    // receives it.
    EXPECT_EQ(drops.size(), 1u);
    EXPECT_TRUE(ends.empty()) << "nobody left to tell";
    EXPECT_FALSE(gui().is_dragging());
}

TEST_F(DragTest, NoPayloadMeansAnOrdinaryPressAndRelease) {
    card->drag_data_provider = nullptr;
    press({50, 50});
    move({350, 350});
    release({350, 350});
    EXPECT_FALSE(gui().is_dragging());
    // The card was pressed, so it also gets the motion and the release, although the pointer is
    // over the cell by then.
    EXPECT_EQ(log, (std::vector<std::string>{"Hand_cuca down", "Hand_cuca motion", "Hand_cuca up"}));
}

}  // namespace
