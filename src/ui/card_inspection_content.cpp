/*
 * Builds a card view with the face on one side and text tabs on the other, and keeps it fitted to
 * the window. configure creates the children from the list pages_for returns, then fit sets the
 * sizes. Entering the tree measures the space around the reader and subscribes to window changes,
 * which lead back to fit. Set progress before configure, which reads it once, and call configure
 * before the reader enters the tree, so that the measurement sees the fitted size.
 */
#include "ui/card_inspection_content.h"

#include <algorithm>

#include "core/card_biographies.h"
#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "core/progression_plan.h"
#include "engine/gui/label.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/tab_container.h"
#include "engine/scene/scene_tree.h"
#include "ui/game_services.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"

namespace mirre {

namespace {
// Upper limit for refits that have no Sizing rule; sizes passed straight to fit are not capped.
constexpr mv::Vec2 REFIT_CAP{1160, 660};
}

InspectionReader::InspectionReader() : mv::HBoxContainer("InspectionReader") {
    set_separation(SEPARATION);
}

// The tighter of two limits wins: 36% of the width, or the width whose card height just fits. For
// 1160 × 660 these are 417.6 and about 502, so the face is 417.6 wide; at 1160 × 400 the height
// decides, giving about 304. Negative space gives 0.
float InspectionReader::face_width(mv::Vec2 available) {
    return std::max(0.0f, std::min(0.36f * available.x, available.y / CARD_RATIO));
}

// The order here is the tab order. The biography page is added in every case, with a stand-by text
// when empty, so the list has at least one page and tab 0 exists. A null progress counts as
// nothing to unlock.
std::vector<InspectionReader::Page> InspectionReader::pages_for(const CardDefinition& data,
                                                                const PlayerProgress* progress) {
    std::vector<Page> pages;
    if (progress && !progress->owns_card(data.id))
        pages.push_back({"Liberar", ProgressionPlan::unlock_hint(data.id), {}});
    std::string biography = CardBiographies::entry(data.id).biography;
    if (biography.empty())
        biography = MISSING_BIOGRAPHY;
    pages.push_back({"Biografia", std::move(biography), BIOGRAPHY_FOOTNOTE});
    if (!data.special_rule.empty())
        pages.push_back({"Habilidade", data.special_rule, {}});
    return pages;
}

// Meant to run once per reader, because each call adds a new stage and a new set of tabs.
void InspectionReader::configure(std::unique_ptr<MirreCard> face, const CardDefinition& data,
                                 mv::Vec2 available, Sizing sizing) {
    sizing_ = std::move(sizing);
    stage_ = make_child<mv::CenterContainer>("InspectionStage");
    stage_->set_v_size_flags(mv::SIZE_EXPAND_FILL);
    face->set_mouse_filter(mv::MouseFilter::Ignore);  // its hover zoom never acts here
    face->set_h_size_flags(mv::SIZE_SHRINK_CENTER);
    face->set_v_size_flags(mv::SIZE_SHRINK_CENTER);
    // The stage takes ownership; face_ is a borrowed pointer for later refits.
    face_ = stage_->add_child(std::move(face));

    sections_ = make_child<mv::TabContainer>("InspectionSections");
    sections_->set_h_size_flags(mv::SIZE_EXPAND_FILL);
    sections_->set_v_size_flags(mv::SIZE_EXPAND_FILL);
    sections_->set_caption_font_size(20);
    sections_->set_caption_colors(MirreVantleUI::GOLD, MirreVantleUI::IVORY);
    sections_->set_panel_style(nullptr);

    // The game's own store unless the caller named one.
    const PlayerProgress* store = progress ? progress : player_progress();
    for (const Page& page : pages_for(data, store)) {
        auto* margin = sections_->make_child<mv::MarginContainer>(page.caption);
        margin->set_margin(mv::Side::Top, 18);
        margin->set_margin(mv::Side::Left, 8);
        margin->set_margin(mv::Side::Right, 8);
        auto* scroll = margin->make_child<mv::ScrollContainer>("InspectionScroll");
        // With sideways scrolling off, the paragraph has to wrap to the column, and long text
        // scrolls downwards.
        scroll->set_horizontal_scroll_mode(mv::ScrollContainer::ScrollMode::Disabled);
        auto* column = scroll->make_child<mv::VBoxContainer>("InspectionColumn");
        column->set_separation(20);
        column->set_h_size_flags(mv::SIZE_EXPAND_FILL);

        std::unique_ptr<mv::Label> paragraph =
            MirreVantleUI::label(page.paragraph, 20, MirreVantleUI::IVORY);
        paragraph->set_name("InspectionParagraph");
        paragraph->set_font_path(READING_FONT);
        paragraph->set_line_spacing(4);
        paragraph->set_autowrap(true);
        paragraph->set_overrun(mv::TextOverrun::NeverCut);
        paragraph->set_h_size_flags(mv::SIZE_EXPAND_FILL);
        column->add_child(std::move(paragraph));
        if (!page.footnote.empty()) {
            std::unique_ptr<mv::Label> footnote =
                MirreVantleUI::label(page.footnote, 16, MirreVantleUI::MUTED);
            footnote->set_name("InspectionFootnote");
            footnote->set_font_path(READING_FONT);
            footnote->set_autowrap(true);
            footnote->set_overrun(mv::TextOverrun::NeverCut);
            footnote->set_h_size_flags(mv::SIZE_EXPAND_FILL);
            column->add_child(std::move(footnote));
        }
    }
    sections_->set_current_tab(0);  // the first page present
    // Comes last because fit sizes the stage and the face through the pointers set above.
    fit(available);
}

void InspectionReader::fit(mv::Vec2 available) {
    set_custom_minimum_size(available);
    const float w = face_width(available);
    // Both pointers are null until configure has run; fit then sets just the reader's own minimum.
    // The stage asks for width alone, as its height comes from expanding.
    if (stage_)
        stage_->set_custom_minimum_size({w, 0});
    if (face_) {
        face_->set_custom_minimum_size({w, w * CARD_RATIO});
        face_->set_size({w, w * CARD_RATIO});
    }
    queue_sort();
}

void InspectionReader::_enter_tree() {
    mv::HBoxContainer::_enter_tree();
    mv::SceneTree* tree = this->tree();
    // A nonzero id means already subscribed, which prevents a second connection.
    if (!tree || resize_connection_)
        return;
    // What the window has beyond the reader's minimum size is taken as the caller's surroundings:
    // a 1280 × 720 canvas and a 1000 × 560 reader reserve 280 × 160.
    _reserved_space = tree->canvas_size() - custom_minimum_size();
    resize_connection_ = tree->size_changed.connect(this, [this] { on_window_resized(); });
}

// The callback captures this, so it is disconnected on leaving. Clearing the id lets a later entry
// subscribe and measure again.
void InspectionReader::_exit_tree() {
    if (mv::SceneTree* tree = this->tree(); tree && resize_connection_)
        tree->size_changed.disconnect(resize_connection_);
    resize_connection_ = 0;
    mv::HBoxContainer::_exit_tree();
}

void InspectionReader::on_window_resized() {
    mv::SceneTree* tree = this->tree();
    if (!tree)
        return;
    const mv::Vec2 window = tree->canvas_size();
    if (sizing_) {
        // The caller's own rule, so shrinking gives the face that opening at this size gives.
        fit(sizing_(window));
        return;
    }
    const mv::Vec2 reserved = _reserved_space.value_or(mv::Vec2{});
    // With 280 × 160 reserved, a 1100 × 700 window gives 820 × 540, and 1600 × 900 gives 1320 ×
    // 740, cut to 1160 × 660. A window smaller than the reserve gives 0 rather than a negative
    // size.
    fit((window - reserved).min(REFIT_CAP).max({0, 0}));
}

}  // namespace mirre
