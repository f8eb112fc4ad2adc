#include "ui/main_menu_collection.h"

#include "engine/gui/color_rect.h"
#include "engine/scene/input_event.h"
#include "engine/scene/scene_tree.h"

namespace mirre {

namespace {

// Stands in for a collection screen that is not built yet: a blank layer over the menu.
class BlankCollectionOverlay : public mv::Control {
public:
    BlankCollectionOverlay(std::string name, std::function<void()> close)
        : mv::Control(std::move(name)), close_(std::move(close)) {}

protected:
    void _enter_tree() override {
        mv::Control::_enter_tree();
        set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
        set_mouse_filter(mv::MouseFilter::Stop);
        set_process_input(true);
        if (child_count() == 0) {
            auto* veil =
                make_child<mv::ColorRect>(mv::Color{0.008f, 0.018f, 0.023f, 0.84f}, "Veil");
            veil->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
            veil->set_mouse_filter(mv::MouseFilter::Ignore);
        }
    }
    void _input(const mv::InputEvent& event) override {
        // An editor takes the cancel action itself; the collection overlay leaves it to the menu.
        if (close_ && is_visible_in_tree() && event.is_action_pressed("ui_cancel")) {
            tree()->set_input_as_handled();
            auto close = close_;
            close();
        }
    }

private:
    std::function<void()> close_;
};

CollectionScreens game_collection_screens() {
    CollectionScreens screens;
    screens.collection_overlay = [](std::any) -> std::unique_ptr<mv::Control> {
        return std::make_unique<BlankCollectionOverlay>("CollectionFlowOverlay", nullptr);
    };
    screens.deck_editor =
        [](const std::string&, std::any,
           std::function<void()> close_requested) -> std::unique_ptr<mv::Control> {
        return std::make_unique<BlankCollectionOverlay>("DecksOverlay", std::move(close_requested));
    };
    screens.snapshot = [](mv::Control&) { return std::any(); };
    return screens;
}

}  // namespace

CollectionScreens& collection_screens() {
    static CollectionScreens screens = game_collection_screens();
    return screens;
}

}  // namespace mirre
