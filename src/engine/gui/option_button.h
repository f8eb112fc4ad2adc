#pragma once

#include <string>
#include <vector>

#include "engine/gui/button.h"

namespace mv {

class DropDownPopup;

// A drop-down list: the button shows the chosen entry; pressing it opens the entries in a popup
// above every layer, where the pointer or the keyboard (up, down, accept; cancel closes)
// chooses one. item_selected reports only the player's choices, never select().
class OptionButton : public Button {
public:
    explicit OptionButton(std::string name = "OptionButton");
    ~OptionButton() override;

    // id < 0: the entry's index.
    void add_item(std::string text, int id = -1);
    void clear();
    int item_count() const { return static_cast<int>(items_.size()); }
    const std::string& item_text(int index) const;
    int item_id(int index) const;
    int index_of_id(int id) const;
    int selected() const { return selected_; }
    int selected_id() const { return selected_ >= 0 ? item_id(selected_) : -1; }
    // Silent: emits nothing.
    void select(int index);

    bool is_popup_open() const;
    void open_popup();
    void close_popup();
    DropDownPopup* popup() const;

    // The list's look; its font follows the button's.
    StyleBoxRef popup_style;
    StyleBoxRef item_hover_style;

    Signal<int> item_selected;  // index

    void _draw(Canvas& canvas) override;

protected:
    void _pressed() override;
    void _exit_tree() override;
    float extra_width() const override { return 22; }

private:
    friend class DropDownPopup;
    void choose(int index);
    struct Item {
        std::string text;
        int id;
    };
    std::vector<Item> items_;
    int selected_ = -1;
    WeakRef<DropDownPopup> popup_;
};

// The open list of an OptionButton: a full-screen catcher (a press outside closes) holding the
// entries under (or, without room, above) the button.
class DropDownPopup : public Control {
public:
    explicit DropDownPopup(OptionButton& owner);

    int highlighted() const { return highlighted_; }
    Rect2 list_rect() const { return list_; }
    Rect2 item_rect(int index) const;

    void _draw(Canvas& canvas) override;
    void _gui_input(const InputEvent& e) override;
    void _process(double delta) override;
    bool _has_point(Vec2 local) const override;

private:
    friend class OptionButton;
    void layout_list();
    int item_at(Vec2 p) const;
    float row_height() const;

    WeakRef<OptionButton> owner_;
    Rect2 list_;
    int highlighted_ = -1;
};

}  // namespace mv
