#include <string>
#include <vector>

#include "engine/base/utf8.h"
#include "engine/gui/line_edit.h"
#include "widget_fixture.h"

namespace mv {
namespace {

using testing_support::center_of;
using testing_support::WidgetTest;

struct FieldTest : WidgetTest {
    LineEdit* field = nullptr;
    std::vector<std::string> changes;
    FieldTest() {
        field = add<LineEdit>();
        field->place_at({100, 100, 300, 40});
        field->set_placeholder("NOME DO DECK...");
        field->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
        settle();
        field->grab_focus();
    }
    KeyModifiers ctrl() const {
        KeyModifiers m;
        m.ctrl = true;
        return m;
    }
    KeyModifiers shift() const {
        KeyModifiers m;
        m.shift = true;
        return m;
    }
};

TEST_F(FieldTest, MaximumLengthCountsCodePointsNotBytes) {
    field->set_max_length(32);
    type(std::u32string(40, U'ç'));
    EXPECT_EQ(field->length(), 32u);
    EXPECT_EQ(utf8_length(field->text()), 32u);
    EXPECT_EQ(field->text().size(), 64u);  // two bytes each
    EXPECT_EQ(changes.size(), 32u);        // the eight that did not fit changed nothing
    // Backspace takes a whole letter, never half of one.
    press_key(Key::Backspace);
    std::string thirty_one;
    for (int i = 0; i < 31; ++i) thirty_one += "ç";
    EXPECT_EQ(field->text(), thirty_one);
    EXPECT_TRUE(utf8_valid(field->text()));
    // Set from code: cut to the limit too, and silent.
    const std::size_t before = changes.size();
    field->set_text("Mapinguari, Curupira, Anhangá e Capelobo juntos");
    EXPECT_EQ(field->length(), 32u);
    EXPECT_EQ(changes.size(), before);
}

TEST_F(FieldTest, ControlCharactersNeverEnterAndOnlyThePlayersEditsAreReported) {
    type(U"Boi\tta\u0007tá\n");
    EXPECT_EQ(field->text(), "Boitatá");
    field->set_text("Iara\x01\x1b");
    EXPECT_EQ(field->text(), "Iara");
    EXPECT_EQ(changes, (std::vector<std::string>{"B", "Bo", "Boi", "Boit", "Boita", "Boitat", "Boitatá"}));
    h.display().set_clipboard_text("Cu\r\nca");
    press_key(key_for_char('v'), ctrl());
    EXPECT_EQ(field->text(), "IaraCuca");
    EXPECT_EQ(changes.back(), "IaraCuca");
}

TEST_F(FieldTest, CaretSelectionAndClipboard) {
    type(U"Saci Pererê");
    EXPECT_EQ(field->caret(), 11u);
    press_key(Key::Left, shift());
    press_key(Key::Left, shift());
    EXPECT_EQ(field->selected_text(), "rê");
    press_key(key_for_char('x'), ctrl());
    EXPECT_EQ(h.display().clipboard_text(), "rê");
    EXPECT_EQ(field->text(), "Saci Pere");
    press_key(Key::Home);
    press_key(key_for_char('v'), ctrl());
    EXPECT_EQ(field->text(), "rêSaci Pere");
    EXPECT_EQ(field->caret(), 2u);
    // Typing over a selection replaces it.
    press_key(key_for_char('a'), ctrl());
    type(U"Iara");
    EXPECT_EQ(field->text(), "Iara");
    press_key(Key::Delete);  // at the end: nothing
    press_key(Key::Left);
    press_key(Key::Delete);
    EXPECT_EQ(field->text(), "Iar");
    // The arrows and Space stay in the field instead of moving the focus or pressing anything.
    EXPECT_TRUE(field->has_focus());
}

TEST_F(FieldTest, TextInputRunsWhileFocusedAndThePointerPlacesTheCaret) {
    EXPECT_TRUE(h.display().text_input_active());
    type(U"Curupira");
    h.click({field->global_rect().position.x + 9, 120});  // just inside the left margin
    h.step();
    EXPECT_EQ(field->caret(), 0u);
    h.click({395, 120});
    h.step();
    EXPECT_EQ(field->caret(), 8u);
    field->release_focus();
    EXPECT_FALSE(h.display().text_input_active());
    type(U"x");  // no focus: goes nowhere
    EXPECT_EQ(field->text(), "Curupira");
}

}  // namespace
}  // namespace mv
