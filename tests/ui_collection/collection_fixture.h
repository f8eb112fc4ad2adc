#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../engine_io/temp_folder.h"
#include "../ui_kit/render_support.h"
#include "../ui_kit/ui_kit_fixture.h"
#include "core/player_progress.h"
#include "engine/base/clock.h"
#include "engine/gui/grid_container.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/scroll_container.h"
#include "ui/collection_catalog.h"
#include "ui/game_services.h"

namespace mirre::testing_ui {

// The kit's headless tree with a progress store of its own (its file in a fresh folder) and a
// millisecond clock that moves only with the harness.
template <class Base>
class CollectionFixture : public Base {
protected:
    using Base::harness;
    using Base::scene;

    void SetUp() override {
        Base::SetUp();
        if (this->IsSkipped())
            return;
        PlayerProgress::Options options;
        options.folder = folder_.path();
        progress = install_player_progress(harness.tree(), options);
        harness.step();
        mv::set_clock_override([this] { return harness.now_usec(); });
    }
    void TearDown() override {
        mv::set_clock_override({});
        if (progress)
            Base::TearDown();
    }

    // The legend level's first win brings the first prismatic card, and the easy level's wins
    // the ordinary rewards.
    void own_more_cards() {
        progress->wins["facil"] = 6;
        progress->wins["lenda"] = 1;
    }

    CollectionCatalog* open(std::string mode, std::string deck = {}, bool embedded = false,
                            CatalogSnapshot restore = {}) {
        auto made = std::make_unique<CollectionCatalog>();
        made->mode = std::move(mode);
        made->deck_id = std::move(deck);
        made->embedded = embedded;
        made->restore_state = std::move(restore);
        CollectionCatalog* catalog = made.get();
        if (embedded) {
            made->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
            made->set_offset(mv::Side::Left, 300);
        }
        scene->add_child(std::move(made));
        catalog->close_requested.connect([this] { ++closes; });
        settle();
        return catalog;
    }

    // Lets the drop-in, the deferred rebuilds and the layout settle.
    void settle() { harness.step_frames(30); }

    static std::vector<std::string> shown(const CollectionCatalog& catalog) {
        std::vector<std::string> out;
        for (const CatalogChoice* c : catalog.cells()) {
            const mv::Value& title = c->get_meta("title");
            out.push_back(title.is_text() ? title.as_text() : c->card_id);
        }
        return out;
    }

    void type_search(CollectionCatalog& catalog, const std::u32string& text) {
        catalog.search_field()->grab_focus();
        harness.type_text(text);
        harness.step();
    }

    // A click at the centre of a control, brought into its scroll view's sight first.
    void press(const mv::Control& control) {
        for (mv::Node* n = control.parent(); n; n = n->parent()) {
            if (auto* view = dynamic_cast<mv::ScrollContainer*>(n)) {
                view->ensure_control_visible(&control);
                harness.step();
                break;
            }
        }
        harness.click_control(control);
        harness.step();
        harness.step();
    }

    // The cancel action, as Escape gives it.
    void cancel() {
        harness.tap_key(mv::Key::Escape);
        harness.step();
    }

    std::vector<std::string> deck_ids() const {
        std::vector<std::string> out;
        for (const Deck& d : progress->decks)
            out.push_back(d.id);
        return out;
    }

    static std::string caption_text(const mv::Control& button) {
        auto* caption = button.find_child_as<mv::Label>("ModeCaption");
        return caption ? caption->text() : std::string();
    }

    std::string notice_title(const CollectionCatalog& catalog) const {
        mv::Control* root = catalog.notice_root();
        auto* title = root ? root->find_child_as<mv::Label>("NoticeTitle") : nullptr;
        return title ? title->text() : std::string();
    }

    mv::Button* notice_button(const CollectionCatalog& catalog, std::string_view name) const {
        mv::Control* root = catalog.notice_root();
        return root ? root->find_child_as<mv::Button>(name) : nullptr;
    }

    PlayerProgress* progress = nullptr;
    int closes = 0;

private:
    TempFolder folder_;
};

using CollectionTest = CollectionFixture<UiKitTest>;

// The same tree drawn off screen; PNGs land in the build folder's test output.
class CollectionRenderTest : public CollectionFixture<UiRenderTest> {
protected:
    mv::Image snapshot(mv::Vec2 size, const std::string& name) {
        harness.step();
        mv::Image img = gl_->render(harness.tree(), size, {0.04f, 0.07f, 0.08f, 1});
        const std::string dir = std::string(MV_BINARY_DIR) + "/test_output/ui_collection";
        std::filesystem::create_directories(dir);
        img.save_png(dir + "/" + name + ".png");
        return img;
    }
};

}  // namespace mirre::testing_ui
