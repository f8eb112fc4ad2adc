#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/card_definition.h"
#include "engine/base/signal.h"
#include "engine/gui/box_container.h"
#include "engine/gui/button.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "ui/main_menu_play_flow.h"

namespace mv {
class CanvasLayer;
class GridContainer;
class Label;
class LineEdit;
class ScrollContainer;
class TextureRect;
class Tween;
}  // namespace mv

namespace mirre {

class PlayerProgress;

// The player's reduced-motion setting; off without the audio and settings service.
bool collection_motion_reduced();

// What a catalogue hands over before the menu rebuilds itself, and takes back afterwards. Absent
// values fall back to the stored deck and the catalogue's defaults.
struct CatalogSnapshot {
    std::string mode;
    std::string deck_id;
    std::optional<std::vector<std::string>> draft;
    bool dirty = false;
    std::optional<std::string> name;
    std::optional<std::string> search;
    std::optional<int> filter;

    bool empty() const {
        return mode.empty() && deck_id.empty() && !draft && !name && !search && !filter;
    }
    friend bool operator==(const CatalogSnapshot&, const CatalogSnapshot&) = default;
};

// Focus modes taken from the controls behind a modal layer, to be put back when it closes.
struct FocusRecord {
    std::vector<std::pair<mv::WeakRef<mv::Control>, mv::FocusMode>> modes;
    // Every control under `scope` but those under `keep` stops taking the keyboard focus.
    void block(mv::Node& scope, const mv::Node* keep = nullptr);
    // Gives the controls that still exist their modes back and forgets them.
    void restore();
};

// One cell of the catalogue grid, one back of the chooser or one row of the editor's strip: a
// lifting picture that the player taps, and in the editor drags.
class CatalogChoice : public DeckChoice {
public:
    static constexpr float TOUCH_SLOP = 12.0f;
    static constexpr std::uint64_t HOLD_MS = 2000;

    CatalogChoice();

    std::string card_id;
    // The picture inside `visual` (a card face, a back or a strip picture).
    mv::Control* art = nullptr;
    bool can_drag = false;
    bool removable = false;
    mv::WeakRef<mv::Control> removal_bounds;
    mv::TextureRef selection_texture;
    std::function<void(mv::Control&)> decorate_preview;
    std::function<bool()> interaction_allowed;

    mv::Signal<> tapped;
    mv::Signal<> removal_requested;

    // Touch tracking, for the screens' states and the tests.
    bool tracking_touch() const { return finger_ >= 0; }
    bool touch_moved() const { return moved_; }
    mv::Control* touch_preview() const { return preview_.get(); }
    // Drops a finger being tracked (a cell at its copy limit stops listening at once).
    void forget_touch();

    std::unique_ptr<mv::Control> make_selection_preview() const;

    void _enter_tree() override;
    void _exit_tree() override;
    void _input(const mv::InputEvent& event) override;
    void _process(double delta) override;
    void _gui_input(const mv::InputEvent& event) override;
    std::optional<mv::Value> _get_drag_data(mv::Vec2 local) override;
    void _drag_end(bool success) override;

protected:
    void _disabled_changed() override;

private:
    bool listening() const;
    bool over_bounds(mv::Vec2 canvas_point) const;
    void touch_pressed(const mv::InputEvent& event);
    void touch_moved_to(const mv::InputEvent& event);
    void touch_released(const mv::InputEvent& event);
    void show_touch_preview();
    void free_preview();
    void emit_deferred(mv::Signal<>& signal);

    int finger_ = -1;
    mv::Vec2 start_, last_;
    bool moved_ = false;
    std::uint64_t start_ms_ = 0;
    mv::WeakRef<mv::Control> preview_;
    mv::WeakRef<mv::ScrollContainer> scroll_;
    std::shared_ptr<mv::Tween> reveal_;
};

// The editor's strip list: cards dragged from the grid land here.
class DropList : public mv::VBoxContainer {
public:
    static constexpr const char* GROUP = "collection_drop_list";

    DropList();
    std::function<void(const std::string& card_id, mv::Vec2 canvas_point)> accept_card;

    bool _can_drop_data(mv::Vec2 local, const mv::Value& data) override;
    void _drop_data(mv::Vec2 local, const mv::Value& data) override;
    static bool carries_card(const mv::Value& data);
};

// The moving prismatic sheen laid over a strip picture of the two prismatic cards.
class PrismaticSelectionOverlay : public mv::Control {
public:
    explicit PrismaticSelectionOverlay(mv::TextureRef texture);
    void _process(double delta) override;
    void _draw(mv::Canvas& canvas) override;
    float phase() const { return phase_; }

private:
    mv::TextureRef texture_;
    mv::MaterialRef material_;
    float phase_ = 0.0f;
};

// The collection's one screen-filling widget: the card catalogue ("cards"), the deck editor
// ("editor") and the card-back chooser ("backs"). It stores nothing itself; every lasting change
// goes through the progress store. Its owner frees it on close_requested.
class CollectionCatalog : public mv::Control {
public:
    static constexpr const char* CATALOG_FONT = "assets/fonts/BarlowSemiCondensed-Medium.ttf";
    static constexpr int SIDEBAR_WIDTH = 292;
    // Below this the sidebar gives way, so that a window too narrow for both still shows cards.
    static constexpr int NARROWEST_SIDEBAR = 150;
    // The least body a compact toolbar needs: its insets, the close button and a search field.
    static constexpr float NARROWEST_BODY = 110;
    static constexpr int GRID_H_SEPARATION = 10;
    static constexpr const char* NEW_DECK_NAME = "Novo deck";
    // The body width that holds the toolbar's controls on one row.
    static constexpr float ONE_ROW_TOOLBAR_WIDTH = 640;
    // The body width that holds the filter and regions buttons at their full size (with the
    // row's insets); below it they share the row with smaller captions.
    static constexpr float FULL_SIZE_TOOLBAR_WIDTH = 24 + 140 + 12 + 180 + 20;
    // The least width an embedded catalogue is given: one column of cards with the grid's
    // insets and bar, and a toolbar that still reads.
    static constexpr float NARROWEST_EMBEDDED = 240;

    CollectionCatalog();
    ~CollectionCatalog() override;

    // Set by the owner before the catalogue enters the screen.
    std::string mode = "editor";
    std::string deck_id;
    bool embedded = false;
    CatalogSnapshot restore_state;
    // Null: the game's progress service.
    PlayerProgress* progress = nullptr;

    mv::Signal<> close_requested;

    CatalogSnapshot snapshot() const;

    // ---- state for the owners and tests
    const std::vector<std::string>& draft() const { return _draft; }
    bool dirty() const { return _dirty; }
    int filter_index() const { return _filter_index; }
    std::string status_text() const;
    bool notice_open() const;
    mv::Control* notice_root() const;
    mv::Control* root() const { return root_.get(); }
    mv::GridContainer* grid() const { return grid_; }
    mv::ScrollContainer* grid_scroll() const { return grid_scroll_; }
    mv::LineEdit* search_field() const { return search_; }
    mv::LineEdit* name_field() const { return name_; }
    mv::ScrollContainer* strip_scroll() const { return strip_scroll_; }
    DropList* strip() const { return strip_; }
    mv::Button* finish_button() const { return finish_; }
    mv::Button* filter_button() const { return filter_; }
    std::vector<CatalogChoice*> cells() const;
    std::vector<CatalogChoice*> strip_rows() const;
    // The grid cell of a card, or of a back by its path; null when it is not shown.
    CatalogChoice* cell(std::string_view card_id_or_path) const;
    // Column count of the last grid fill.
    int columns() const;

    // Card cell size in the current mode (on touch layouts it follows the window).
    mv::Vec2 card_size() const;
    static std::string selection_art_path(std::string_view figure_id);

    // ---- the editor's rules (also reached by the strip list and the cells)
    void _add_card(const std::string& card_id, std::optional<mv::Vec2> origin = std::nullopt);
    void _remove_card(const std::string& card_id);
    void _request_close();

    void _enter_tree() override;
    void _exit_tree() override;
    void _input(const mv::InputEvent& event) override;

private:
    PlayerProgress* store() const;
    bool editing() const { return mode == "editor"; }
    bool restore_applies() const;
    mv::Node& screen() const;

    // factories
    std::unique_ptr<mv::Label> _label(const std::string& text, int size = 21) const;
    std::unique_ptr<mv::Button> _action(const std::string& title, std::function<void()> callback);
    void _style_field(mv::LineEdit& field) const;
    static mv::Control* _art(mv::Control& parent, mv::TextureRef image);
    std::unique_ptr<CatalogChoice> _choice(std::unique_ptr<mv::Control> art, mv::Vec2 target,
                                           mv::TextureRef silhouette, const std::string& title,
                                           bool compact = false);
    mv::VBoxContainer* _modal(const std::string& title, const std::string& message,
                              bool inspection = false, bool incomplete = false);
    void _dismiss_notice();

    // shell
    void _build();
    void _build_toolbar(mv::Control& body);
    void _cycle_filter();
    void _refresh_catalog();
    void _queue_refresh();
    void _queue_rebuild();
    bool toolbar_stacked() const;
    bool toolbar_compact() const;
    // The root's width less the editor's sidebar.
    float body_width() const;
    // The editor's sidebar width for the root's width; 0 outside the editor.
    float sidebar_width() const;
    void _build_card_cells(mv::Vec2 size);
    void _show_details(const CardDefinition& data);
    void _build_backs();
    void _confirm_back(const std::string& path, const std::string& title);
    void _mark_backs(const std::string& equipped_path);
    int _fit_columns(float cell_width, int most) const;
    // Width inside the grid's margins, beside its bar.
    float grid_available_width() const;

    // editor
    void _build_sidebar(mv::Control& root);
    void _refresh_slots();
    void _sync_editor_state();
    void _animate_selection(std::string card_id, mv::Vec2 origin);
    void _finish();
    void _save_draft();
    void _show_incomplete();
    std::unique_ptr<mv::Control> _selection_picture(const std::string& card_id, mv::Vec2 box) const;
    static void _decorate_selection(mv::Control& picture, const std::string& card_id);

    std::vector<std::string> _draft;
    bool _dirty = false;
    int _filter_index = 0;

    mv::WeakRef<mv::Control> root_;
    mv::CanvasLayer* own_layer_ = nullptr;
    mv::Control* body_ = nullptr;
    mv::Button* filter_ = nullptr;
    mv::Button* regions_ = nullptr;
    mv::LineEdit* search_ = nullptr;
    mv::LineEdit* name_ = nullptr;
    mv::ScrollContainer* grid_scroll_ = nullptr;
    mv::GridContainer* grid_ = nullptr;
    mv::Label* status_ = nullptr;
    mv::Label* count_ = nullptr;
    mv::ScrollContainer* strip_scroll_ = nullptr;
    DropList* strip_ = nullptr;
    mv::Button* finish_ = nullptr;

    mv::WeakRef<mv::CanvasLayer> notice_layer_;
    mv::WeakRef<mv::Control> notice_root_;
    mv::WeakRef<mv::Control> notice_return_;
    FocusRecord outside_focus_;
    FocusRecord notice_focus_;
    bool refresh_queued_ = false;
    bool rebuild_queued_ = false;
    bool stacked_toolbar_ = false;
    bool compact_toolbar_ = false;
    float built_sidebar_width_ = 0;
    std::uint64_t fly_generation_ = 0;
    std::shared_ptr<mv::Tween> drop_in_;
};

}  // namespace mirre
