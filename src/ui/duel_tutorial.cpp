// The guided first match on the duel screen: fixed hands, every move of the player prescribed,
// the rival's scripted moves on request, fourteen steps of instruction, and the spotlight.

#include "ui/duel_tutorial.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>

#include "core/player_progress.h"
#include "core/prenna_zaro_rules.h"
#include "engine/anim/task.h"
#include "engine/gui/box_container.h"
#include "engine/gui/gui_system.h"
#include "engine/gui/label.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/platform/content_scale.h"
#include "engine/render/canvas.h"
#include "engine/render/material.h"
#include "engine/render/render_target.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/scene_tree.h"
#include "engine/text/font.h"
#include "ui/card_motion.h"
#include "ui/drop_slot.h"
#include "ui/duel_dialogs.h"
#include "ui/duel_screen.h"
#include "ui/effect_rect.h"
#include "ui/faded_menu_panel.h"
#include "ui/mirre_card.h"
#include "ui/mirre_vantle_ui.h"
#include "ui/ornamental_action.h"

namespace mirre {

namespace UI = MirreVantleUI;

namespace DuelTutorial {

namespace {

// One row of the match script. The placements value is the number of cards already on the board
// when the move is due, and cell counts the nine cells from 0 row by row, so 4 is the centre and 8
// lies below 5.
struct Scripted {
    int placements;
    const char* card;
    int cell;
};
// Keyed by the match's placements before the move: even counts are the player's.
constexpr Scripted SCRIPT[] = {
    {0, "caipora_passiva", 4},
    {1, "mula_sem_cabeca", 5},
    {2, "caipora", 8},
    {3, "cuca", 6},
    {4, "iara", 3},
    {5, "lobisomem", 0},
    {6, "boto_cor_de_rosa", 1},
    {7, "corpo_seco", 7},
    {8, "curupira", 2},
};

// Finds the row whose placements equals the match's count, then checks that the row belongs to the
// side asking. With 4 placements the player gets iara for cell 3, while the rival gets nothing. A
// count outside 0 to 8 gives nothing as well.
std::optional<AiMove> scripted(const GameState& game, bool player) {
    for (const Scripted& s : SCRIPT) {
        if (s.placements != game.placements)
            continue;
        // Rows 0 and 2 are the player's too but are not returned for either side. Those two moves
        // are enforced with fixed ids and cells at steps 1, 2, 7 and 13, so changing these rows
        // alone does not change what the player is asked for.
        const bool players_move = s.placements == 4 || s.placements == 6 || s.placements == 8;
        const bool rivals_move = s.placements % 2 == 1;
        if ((player && players_move) || (!player && rivals_move))
            return AiMove{s.card, s.cell};
    }
    return std::nullopt;
}

// Falls back to the given wording both when the id is absent from the catalog and when its entry
// has an empty name, so a sentence built from the result has no gap.
std::string card_name(const GameState& game, const std::string& id, const char* missing) {
    const auto found = game.catalog.find(id);
    return found == game.catalog.end() || found->second.name.empty() ? std::string(missing)
                                                                     : found->second.name;
}

// The pattern must take one string and then one integer, in that order, because both are passed on
// every call. A result longer than 511 bytes is cut by snprintf, which still terminates it.
std::string format(const char* pattern, const std::string& a, int n) {
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, pattern, a.c_str(), n);
    return buffer;
}

}  // namespace

// Gives a move from the third player turn on, that is at 4, 6 and 8 placements. Step 9 takes its
// text, its highlighted card and cell and its accepted drop from this one answer, so they agree
// with each other.
std::optional<AiMove> scripted_player_move(const GameState& game) {
    return scripted(game, true);
}

// Gives a move at odd placement counts up to 7. Callers need a fallback for an empty result.
std::optional<AiMove> scripted_rival_move(const GameState& game) {
    return scripted(game, false);
}

// Works on its own copy and replaces the hands, the turn and the initiative, leaving the rest of
// the state as passed in. The hands must contain every card of the script: the player's five are
// all played, the rival's four moves leave mapinguari in hand.
GameState make_match(GameState game) {
    game.hands.human = {"caipora_passiva", "caipora", "iara", "boto_cor_de_rosa", "curupira"};
    game.hands.ai = {"cuca", "lobisomem", "corpo_seco", "mapinguari", "mula_sem_cabeca"};
    game.turn = "human";
    game.initiative.method = "tutorial";
    game.initiative.resolved = true;
    return game;
}

// The third field decides how the step is left: "continue" and "rival" each get a button, and an
// empty string means that the step waits for a card or a cell. An index without a case gives three
// empty fields.
Step step(int index, const GameState& game) {
    switch (index) {
        case 0:
            return {
                "COMO JOGAR",
                "Cada lado começa com 5 cartas. Para colocar uma carta, arraste-a até uma casa "
                "vazia ou clique nela e depois na casa. No fim contam as cartas de cada lado no "
                "tabuleiro e as que ficaram na mão, e vence quem tiver o total maior.",
                "continue"};
        case 1:
            return {"ESCOLHA UMA CARTA",
                    "Clique na Caipora passiva e depois na casa central iluminada, ou arraste a "
                    "carta direto até ela.",
                    ""};
        case 2:
            return {"COLOQUE NO TABULEIRO",
                    "Agora clique na casa central iluminada para colocar a Caipora passiva.", ""};
        case 3:
            return {"SUA PRIMEIRA JOGADA",
                    "A Caipora passiva está no tabuleiro. Não havia carta ao lado dela, então nada "
                    "foi capturado. Continue para aprender como funciona a disputa.",
                    "continue"};
        case 4:
            return {
                "COMO FUNCIONA A CAPTURA",
                "Compare os números que ficam frente a frente: em cima, embaixo, à esquerda e à "
                "direita; as diagonais não contam. Um número maior captura a carta rival. "
                "Números iguais não mudam nada.",
                "continue"};
        case 5:
            return {"VEZ DO RIVAL",
                    "Agora o rival vai colocar a Mula sem Cabeça ao lado da Caipora. Observe os "
                    "lados que ficam frente a frente.",
                    "rival"};
        case 6:
            return {"EMPATE: NADA MUDA",
                    "Os lados que se tocam mostram 2 e 2. Como são iguais, nenhuma carta mudou de "
                    "lado. Empate não captura. Continue para ver a próxima jogada.",
                    "continue"};
        case 7:
            return {
                "ESCOLHA A CAIPORA",
                "Agora escolha a Caipora. Você pode clicar nela ou arrastá-la até a casa abaixo "
                "da Mula.",
                ""};
        case 8:
            return {
                "CAPTURA! VOCÊ CONSEGUIU",
                "Muito bem! O 6 é maior que o 3, então a Mula passou para o seu lado. A próxima "
                "jogada é do rival. Continue para deixá-lo jogar.",
                "continue"};
        // Serves each of the player's turns after the second, so the wording is built from the
        // script instead of being fixed.
        case 9: {
            const std::optional<AiMove> move = scripted_player_move(game);
            const std::string name =
                move ? card_name(game, move->card_id, "carta indicada") : "carta indicada";
            // Cells are numbered from 1 for the player: index 3 is announced as "casa 4".
            return {"SUA VEZ",
                    format("Sua vez: escolha %s e coloque na casa %d. Você pode clicar na carta e "
                           "depois na casa iluminada ou arrastar a carta até lá.",
                           name, (move ? move->cell_index : 0) + 1),
                    ""};
        }
        // The text is empty here because it depends on the last move. _show_tutorial_step fills it
        // in for steps 10 and 12 before the dialog is measured.
        case 10:
            return {"O QUE ACONTECEU", "", "continue"};
        case 11:
            return {"VEZ DO RIVAL", "Quando estiver pronto, peça ao rival para jogar.", "rival"};
        case 12:
            return {"O QUE O RIVAL FEZ", "", "continue"};
        case 13:
            return {
                "COLOQUE A CAIPORA",
                "Coloque a Caipora na casa iluminada, abaixo da Mula. O 6 dela vai ficar frente "
                "a frente com o 3 da Mula. Clique nessa casa ou arraste a carta até ela.",
                ""};
        default:
            return {"", "", ""};
    }
}

// Describes a placement in one of three ways, tested in this order: something was captured, there
// was no neighbouring rival card, or there were comparisons without a capture. The last sentence
// of the third form holds only because captures were ruled out first.
std::string action_summary(const std::string& actor, const ResolvedPlacement& placement,
                           const GameState& game) {
    const std::string played = card_name(game, placement.card_id, "uma carta");
    if (!placement.captures.empty()) {
        std::string names;
        for (const std::string& id : placement.captures) {
            if (!names.empty())
                names += ", ";
            names += card_name(game, id, "carta rival");
        }
        return actor + " colocou " + played + " e capturou " + names +
               ". Veja os números que ficaram frente a frente.";
    }
    if (placement.comparisons.empty())
        return actor + " colocou " + played + ". Não havia carta rival ao lado para disputar.";
    std::string parts;
    // Each comparison becomes a fragment such as "2 contra 2: os valores ficaram iguais". Any
    // relation other than equal is worded as the defender having the larger number, which fits
    // because this point is reached with no captures.
    for (const SideComparison& c : placement.comparisons) {
        if (!parts.empty())
            parts += "; ";
        parts +=
            std::to_string(c.attack) + " contra " + std::to_string(c.defense) + ": " +
            (c.relation == Relation::equal ? "os valores ficaram iguais"
                                           : "a carta que já estava no campo tinha o número maior");
    }
    return actor + " colocou " + played + ": " + parts + ". Nenhuma carta mudou de lado.";
}

// Measures the dialog before any of its widgets exist, using the same fonts, margins and gaps that
// _show_tutorial_step later lays out. The 56 is two side margins of 28 and the 32 is two margins
// of 16. A layout change there has to be repeated here, or the text will not fit its box.
mv::Vec2 dialog_size(const Step& s, mv::Vec2 view) {
    const auto body_font = mv::Font::load(UI::UI_FONT, 18);
    const auto title_font = mv::Font::load(UI::DISPLAY_FONT, 22);
    const float max_dialog = std::min(780.0f, view.x - 32);
    // In a view 1000 wide the dialog may take 780 and the text 724; in one 360 wide, 328 and 272.
    // The floor of 160 keeps the text column usable in a very narrow view, even if the dialog then
    // exceeds its limit.
    const float max_body = std::max(160.0f, max_dialog - 56);
    const float natural =
        std::max(body_font->string_width(s.text), title_font->string_width(s.title));
    // The lower bound is itself limited to max_body, since std::clamp requires its low bound not
    // to exceed its high one. Without that, a column limit under 244 would be undefined behaviour.
    const float body_w = std::clamp(natural, std::min(244.0f, max_body), max_body);
    const float body_h = body_font->wrapped_height(s.text, body_w) + 8;
    const float title_h = std::max(29.0f, std::ceil(title_font->line_height()) + 4);
    const bool action = *s.action != '\0';
    const float action_h = action ? 50.0f : 0.0f;
    // The stack separates its rows by 8: two gaps when there is a title, a text and a button row,
    // one gap without the button row.
    const float gaps = action ? 16.0f : 8.0f;
    const float wanted = body_h + title_h + action_h + gaps + 32;
    // The height stays between 120 and the view height less 28. In a view 300 high the limit is
    // 272; in a view lower than 148 the minimum of 120 wins.
    return {body_w + 56, std::min(std::max(120.0f, wanted), std::max(120.0f, view.y - 28))};
}

namespace {

// Area shared by two rectangles, zero when they are apart or only touch. Both sides are tested
// because two negative extents would multiply to a positive area for rectangles that are apart on
// both axes.
float overlap(const mv::Rect2& a, const mv::Rect2& b) {
    const float w = std::min(a.end().x, b.end().x) - std::max(a.position.x, b.position.x);
    const float h = std::min(a.end().y, b.end().y) - std::max(a.position.y, b.position.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

mv::Vec2 centre(const mv::Rect2& r) {
    return r.position + r.size * 0.5f;
}

}  // namespace

// Scores a list of possible places and takes the cheapest. The cost is the distance from the
// anchor plus a heavy charge per square pixel that would cover something the player needs. The
// order of targets matters: the first is the anchor, and the second is taken as the destination at
// the steps where a card travels.
mv::Vec2 dialog_position(mv::Vec2 view, mv::Vec2 dialog, const std::vector<mv::Rect2>& targets,
                         int step_index) {
    constexpr float m = 16, gap = 18;
    if (step_index == 0)
        return {(view.x - dialog.x) / 2, (view.y - dialog.y) / 2};
    // Without targets the anchor is a point in the middle of the view, so the distance still has a
    // meaning.
    const mv::Rect2 anchor = targets.empty() ? mv::Rect2{view * 0.5f, {0, 0}} : targets[0];
    std::vector<mv::Rect2> anchors{anchor};
    if (targets.size() >= 2)
        anchors.push_back(targets[1]);
    std::optional<mv::Rect2> path;
    // At the steps where a card is carried to a cell, the box around both, grown by 10 on each
    // side, should stay free as well. The dialog stops the pointer, so lying across this route
    // would put it in the way of the drag.
    if (targets.size() >= 2 &&
        (step_index == 1 || step_index == 7 || step_index == 9 || step_index == 13)) {
        const mv::Vec2 lo{std::min(targets[0].position.x, targets[1].position.x),
                          std::min(targets[0].position.y, targets[1].position.y)};
        const mv::Vec2 hi{std::max(targets[0].end().x, targets[1].end().x),
                          std::max(targets[0].end().y, targets[1].end().y)};
        path = mv::Rect2{lo - mv::Vec2{10, 10}, hi - lo + mv::Vec2{20, 20}};
    }
    std::vector<mv::Vec2> candidates;
    // Each anchor offers four places: above, below, left and right, 18 pixels away and centred on
    // the anchor along the other axis.
    for (const mv::Rect2& a : anchors) {
        const mv::Vec2 c = centre(a);
        candidates.push_back({c.x - dialog.x / 2, a.position.y - dialog.y - gap});
        candidates.push_back({c.x - dialog.x / 2, a.end().y + gap});
        candidates.push_back({a.position.x - dialog.x - gap, c.y - dialog.y / 2});
        candidates.push_back({a.end().x + gap, c.y - dialog.y / 2});
    }
    const float cx = (view.x - dialog.x) / 2;
    const float right = view.x - dialog.x - m, bottom = view.y - dialog.y - m;
    // Top and bottom centre and the four corners are added for the case that every place beside an
    // anchor covers something.
    for (mv::Vec2 p : {mv::Vec2{cx, m}, mv::Vec2{cx, bottom}, mv::Vec2{m, m}, mv::Vec2{right, m},
                       mv::Vec2{m, bottom}, mv::Vec2{right, bottom}})
        candidates.push_back(p);
    // Kept free for the PULAR TUTORIAL button, which has the same 190 by 48 minimum size.
    const mv::Rect2 skip{view.x - 208, 18, 190, 48};
    mv::Vec2 best{m, m};
    float best_cost = INFINITY;
    for (mv::Vec2 p : candidates) {
        // Places that leave the view are pushed back to the 16 pixel margin before they are
        // scored, so one that slides over its own target pays for it. The inner std::max keeps the
        // bounds in order when the dialog is larger than the view.
        p.x = std::clamp(p.x, m, std::max(m, right));
        p.y = std::clamp(p.y, m, std::max(m, bottom));
        const mv::Rect2 box{p, dialog};
        const mv::Vec2 d = centre(box) - centre(anchor);
        float cost = std::sqrt(d.x * d.x + d.y * d.y);
        // One square pixel on a target costs as much as 10000 pixels of distance. Distance
        // therefore decides in practice only between places that cover nothing. The route is
        // charged a little less, at 8000, so a target is spared before the empty space between two
        // of them.
        for (const mv::Rect2& t : targets)
            cost += 10000 * overlap(box, t);
        if (path)
            cost += 8000 * overlap(box, *path);
        cost += 10000 * overlap(box, skip);
        // The strict comparison lets the earlier candidate win a tie, so the order in which the
        // candidates were added is also their order of preference.
        if (cost < best_cost) {
            best_cost = cost;
            best = p;
        }
    }
    return best;
}

// Turns the yaw of a capture turn into a height from 0 to 1: up along a quarter sine during the
// first half turn, down along a quarter cosine during the second. Yaw 0 gives 0, a quarter turn
// about 0.71, a half turn 1, three quarters about 0.71 again.
float capture_lift(float yaw) {
    constexpr float pi = std::numbers::pi_v<float>;
    float y = std::fmod(yaw, 2 * pi);
    // fmod keeps the sign of its first argument, so a negative yaw is moved into the range from 0
    // to a full turn: minus a quarter turn reads as three quarters.
    if (y < 0)
        y += 2 * pi;
    const float lift = y <= pi ? std::sin(y / pi * pi / 2) : std::cos((y - pi) / pi * pi / 2);
    // Rounding near the end of the turn can carry the cosine slightly below zero.
    return std::clamp(lift, 0.0f, 1.0f);
}

}  // namespace DuelTutorial

// ---------------------------------------------------------------- the spotlight's mask

namespace {

// The rectangle with its corners cut, as an octagon.
std::vector<mv::Vec2> chamfered(const mv::Rect2& r) {
    // The cut is a tenth of the shorter side, at most 12: a 100 by 140 rectangle loses 10 at each
    // corner, a 200 by 200 one loses 12.
    const float c = std::min(12.0f, 0.1f * std::min(r.size.x, r.size.y));
    const float x0 = r.position.x, y0 = r.position.y, x1 = r.end().x, y1 = r.end().y;
    return {{x0 + c, y0}, {x1 - c, y0}, {x1, y0 + c}, {x1, y1 - c},
            {x1 - c, y1}, {x0 + c, y1}, {x0, y1 - c}, {x0, y0 + c}};
}

// Tells whether two rectangles differ by more than three quarters of a pixel in any coordinate or
// size. Smaller jitter does not count as a move and so does not cause a new mask.
bool far(mv::Rect2 a, mv::Rect2 b) {
    constexpr float e = 0.75f;
    return std::abs(a.position.x - b.position.x) > e || std::abs(a.position.y - b.position.y) > e ||
           std::abs(a.size.x - b.size.x) > e || std::abs(a.size.y - b.size.y) > e;
}

}  // namespace

// Takes over the new shapes and matches a pool of child images to those that need a projected
// card. Targets with both a yaw and a texture are drawn by these children, the others by _draw.
// The pool keeps plain pointers to children the canvas owns, so an image must leave the list when
// it is freed.
void TutorialMaskCanvas::set_targets(std::vector<SpotlightTarget> targets) {
    targets_ = std::move(targets);
    std::size_t used = 0;
    for (const SpotlightTarget& t : targets_) {
        if (!t.yaw || !t.texture)
            continue;
        // A new image is made only when the pool is used up. A turn that changes its yaw every
        // frame thus reuses the same node and material, and only the values set below change.
        if (used == projected_.size()) {
            auto image = std::make_unique<mv::TextureRect>(nullptr, "TutorialProjectedCardMask");
            image->set_stretch(mv::TextureRect::Stretch::Scale);
            image->set_expand(true);
            image->set_texture_filter(mv::TextureFilter::Nearest);
            image->set_mouse_filter(mv::MouseFilter::Ignore);
            // The same shader program as the CardMotion card itself, so the silhouette in the mask
            // follows the card's perspective while it turns.
            image->set_material(mv::ShaderMaterial::with_program(CardMotion::PROGRAM));
            projected_.push_back(add_child(std::move(image)));
        }
        mv::TextureRect* image = projected_[used++];
        image->place_at(t.rect);
        image->set_texture(t.texture);
        if (const auto& material = image->material()) {
            material->set_parameter("card_size", t.rect.size);
            material->set_parameter("yaw", *t.yaw);
            material->set_parameter("pitch", t.pitch);
        }
        image->queue_redraw();
    }
    // Images left over from a call with more turning cards are released, otherwise their old
    // silhouettes would stay in the mask.
    while (projected_.size() > used) {
        projected_.back()->queue_free();
        projected_.pop_back();
    }
    queue_redraw();
}

// Paints the silhouette of each target in solid white; everything else in the render target stays
// transparent. The order of the tests matters: buttons and badges go first by kind, then turning
// cards, then cards with pictures, and whatever remains gets the plain chamfered shape.
void TutorialMaskCanvas::_draw(mv::Canvas& canvas) {
    const mv::Color white{1, 1, 1, 1};
    for (const SpotlightTarget& t : targets_) {
        const mv::Rect2& r = t.rect;
        if (r.size.x <= 0 || r.size.y <= 0)
            continue;
        if (t.kind == "button" && t.texture) {
            const mv::Vec2 src = t.texture->size();
            // The corner width is tied to the height but limited to 22 percent of the width, so
            // the two ends cannot meet on a narrow button. A 190 by 48 button gets min(19.2,
            // 41.8), that is 19.2 wide and 12 high.
            const float cx = std::min(0.4f * r.size.y, 0.22f * r.size.x), cy = 0.25f * r.size.y;
            canvas.draw_nine_slice(
                t.texture, r,
                mv::NineSlice::ratios(src, 0.14f, 0.25f, 0.14f, 0.25f, cx, cy, cx, cy), white);
        } else if (t.kind == "badge") {
            const mv::Vec2 c = r.position + r.size * 0.5f;
            // Half the shorter side, so the circle or diamond stays inside the rectangle even if
            // it is not square.
            const float radius = std::min(r.size.x, r.size.y) / 2;
            if (t.circle) {
                canvas.draw_circle(c, radius, white);
            } else {
                const std::vector<mv::Vec2> diamond{{c.x, c.y - radius},
                                                    {c.x + radius, c.y},
                                                    {c.x, c.y + radius},
                                                    {c.x - radius, c.y}};
                canvas.draw_colored_polygon(diamond, white);
            }
        } else if (t.yaw && t.texture) {
            // Drawn by its projected image.
        } else if (t.kind == "card" && !t.textures.empty() && !t.yaw) {
            // All layers are painted into the same area, so the silhouette is their union. A
            // missing layer is passed over without affecting the others.
            for (const mv::TextureRef& image : t.textures) {
                if (!image)
                    continue;
                mv::Rect2 at = r;
                // A picture that keeps its proportions is scaled to fit and centred, so the mask
                // has no lit strip beside it. A 200 by 300 picture in a 100 by 120 face is scaled
                // by 0.4 to 80 by 120 and starts 10 from the left. The height test keeps a picture
                // without size out of the division.
                if (t.aspect_fit && image->size().y > 0) {
                    const mv::Vec2 s = image->size();
                    const float k = std::min(r.size.x / s.x, r.size.y / s.y);
                    at = {r.position + (r.size - s * k) * 0.5f, s * k};
                }
                canvas.draw_texture_rect(image, at, false, white);
            }
        } else {
            // A board cell, a button without its plate, a turning card without its picture and
            // any face without pictures: the cell's chamfered shape.
            canvas.draw_colored_polygon(chamfered(r), white);
        }
    }
}

// Covers the whole screen but ignores the mouse, so clicks and drags reach the cards and cells
// beneath it. The duel screen is checked again on each frame before it is used, because the layer
// does not own it.
TutorialSpotlightLayer::TutorialSpotlightLayer(DuelScreen& host, int step_index)
    : mv::Control("TutorialSpotlightLayer"), step(step_index), host_(&host) {
    set_process(true);
    set_mouse_filter(mv::MouseFilter::Ignore);
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
}

// Chooses between the two ways of darkening the screen. On a touch layout nothing is built and
// _draw shades the screen itself. Otherwise a mask canvas is rendered off screen and its texture
// is handed to a full-screen effect.
void TutorialSpotlightLayer::_enter_tree() {
    mv::Control::_enter_tree();
    touch_ = UI::touch_layout();
    // Entering the tree again with the viewport already built must not create a second one.
    if (touch_ || viewport_)
        return;
    auto target = std::make_unique<mv::RenderTarget>("TutorialSpotlightMaskViewport");
    target->set_transparent(true);
    // The mask is rendered on request, not every frame; _process asks for it after the targets
    // have changed.
    target->set_update_mode(mv::RenderTarget::UpdateMode::Once);
    viewport_ = add_child(std::move(target));
    mask_ = viewport_->add_child(std::make_unique<TutorialMaskCanvas>());
    auto material = mv::ShaderMaterial::with_program("src/ui/tutorial_spotlight_mask");
    material->set_parameter("mask_texture", viewport_->texture());
    auto effect = std::make_unique<EffectRect>("TutorialSpotlightEffect", material);
    effect->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    effect_ = add_child(std::move(effect));
}

// Forgets what was drawn last, so the next frame counts as changed. The size of minus one in both
// directions is about 1.41 away from even an empty view, which is beyond the 0.75 tolerance in
// changed.
void TutorialSpotlightLayer::invalidate() {
    previous_rects.clear();
    previous_targets_.clear();
    previous_size_ = {-1, -1};
}

// Compares the wanted holes with those of the last rendered mask. Targets are matched by position
// in the list, so the same shapes in another order count as a change. Yaw and pitch are compared
// exactly, which makes a turning card refresh the mask on every frame that moves it.
bool TutorialSpotlightLayer::changed(const std::vector<SpotlightTarget>& targets,
                                     mv::Vec2 view) const {
    const mv::Vec2 d = view - previous_size_;
    if (std::sqrt(d.x * d.x + d.y * d.y) > 0.75f)
        return true;
    if (targets.size() != previous_targets_.size())
        return true;
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const SpotlightTarget &a = targets[i], &b = previous_targets_[i];
        if (a.kind != b.kind || a.texture != b.texture || a.textures != b.textures ||
            a.circle != b.circle || a.yaw != b.yaw || a.pitch != b.pitch || far(a.rect, b.rect))
            return true;
    }
    return false;
}

// Follows the cards by asking the duel screen for its target rectangles on each frame, so no
// animation or drag has to report its movement here. On a touch layout each frame is redrawn;
// otherwise the mask is rendered again only if something differs from the last one.
void TutorialSpotlightLayer::_process(double /*delta*/) {
    DuelScreen* host = host_.get();
    if (!host || !host->_tutorial_active)
        return;
    step = host->_tutorial_step;
    // A selection cleared or changed (Escape, an inspection of another card) at the steps that
    // wait for a cell: the step that asks for the card again, so no one is left without a move.
    if ((step == 2 && host->selected_card_id != "caipora_passiva") ||
        (step == 13 && host->selected_card_id != "caipora")) {
        const int back = step == 2 ? 1 : 7;
        // The step number is set back at once, so the next frame no longer sees step 2 or 13 and
        // does not queue the same return again. The dialog follows in the deferred call, which
        // does nothing if the screen is gone by then.
        host->_tutorial_step = back;
        mv::WeakRef<DuelScreen> weak(host);
        host->call_deferred([weak, back] {
            if (DuelScreen* h = weak.get())
                h->_show_tutorial_step(back);
        });
        return;
    }
    std::vector<mv::Rect2> rects = host->_tutorial_target_rects(step);
    // Refilled by every _tutorial_target_rects call, so it can be taken rather than copied.
    std::vector<SpotlightTarget> targets = std::move(host->_tutorial_target_mask_specs);
    // PULAR TUTORIAL gets a hole of its own at every step, so it stays bright beside the step's
    // targets. While it is hidden there is no entry for it.
    if (std::optional<SpotlightTarget> skip = host->_tutorial_skip_mask_spec()) {
        rects.push_back(skip->rect);
        targets.push_back(std::move(*skip));
    }
    // The canvas size is preferred because the layer may not have been resized yet; its own size
    // serves when it is outside a tree.
    const mv::Vec2 view = tree() ? tree()->canvas_size() : size();
    if (touch_) {
        previous_rects = std::move(rects);
        queue_redraw();
        return;
    }
    if (!changed(targets, view))
        return;
    // Updated only when a new mask is made, so each frame is measured against what is on screen
    // and not against the frame before. A card creeping half a pixel per frame is thus caught on
    // its second frame, when it is a full pixel away.
    previous_size_ = view;
    previous_rects = rects;
    previous_targets_ = targets;
    if (viewport_ && mask_) {
        // Size and shapes must be in place before the update is requested, because that request
        // renders the mask a single time.
        viewport_->set_size(view);
        mask_->place_at({{0, 0}, view});
        mask_->set_targets(std::move(targets));
        viewport_->request_update();
        ++mask_renders_;
    }
    if (effect_)
        effect_->place_at({{0, 0}, view});
}

// Shades the screen around the holes on touch layouts. The edges of all holes cut the view into a
// grid in which each tile lies wholly inside or wholly outside any hole. Each outside tile is
// drawn once, so the shade has the same strength everywhere, even where holes overlap.
void TutorialSpotlightLayer::_draw(mv::Canvas& canvas) {
    if (!touch_)
        return;
    const mv::Vec2 view = size();
    std::vector<mv::Rect2> holes;
    std::vector<float> xs{0, view.x}, ys{0, view.y};
    for (const mv::Rect2& r : previous_rects) {
        // Holes are cut to the view, so no edge falls outside the grid. A hole entirely off
        // screen, or without area, ends up with no extent and is dropped.
        const float x0 = std::clamp(r.position.x, 0.0f, view.x),
                    x1 = std::clamp(r.end().x, 0.0f, view.x);
        const float y0 = std::clamp(r.position.y, 0.0f, view.y),
                    y1 = std::clamp(r.end().y, 0.0f, view.y);
        if (x1 <= x0 || y1 <= y0)
            continue;
        holes.push_back({{x0, y0}, {x1 - x0, y1 - y0}});
        xs.insert(xs.end(), {x0, x1});
        ys.insert(ys.end(), {y0, y1});
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    const mv::Color shade{0.004f, 0.009f, 0.012f, 0.6f};
    // One hole from 100 to 200 across a view 400 wide gives the columns 0 to 100, 100 to 200 and
    // 200 to 400. With three rows as well, that makes nine tiles, eight of them shaded.
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        for (std::size_t j = 0; j + 1 < ys.size(); ++j) {
            const mv::Rect2 tile{{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}};
            // Edges shared by two holes, or lying on the border of the view, appear twice in the
            // sorted list and make tiles without width or height.
            if (tile.size.x <= 0 || tile.size.y <= 0)
                continue;
            // Testing the centre is enough, since no hole edge runs through a tile. It also avoids
            // the question of which side a shared edge belongs to.
            const mv::Vec2 c = tile.position + tile.size * 0.5f;
            const bool inside = std::any_of(holes.begin(), holes.end(), [c](const mv::Rect2& h) {
                return c.x >= h.position.x && c.x <= h.end().x && c.y >= h.position.y &&
                       c.y <= h.end().y;
            });
            if (!inside)
                canvas.draw_rect(tile, shade);
        }
    }
    // The frame is drawn after the shade and 2 pixels outside the hole, so it does not cover the
    // card.
    for (const mv::Rect2& h : holes)
        canvas.draw_rect({h.position - mv::Vec2{2, 2}, h.size + mv::Vec2{4, 4}},
                         {1.0f, 0.83f, 0.34f, 0.75f}, false, 2);
}

// ---------------------------------------------------------------- the duel screen's tutorial

std::optional<GameState> DuelScreen::_make_tutorial_game() {
    // The fixed seed and difficulty give the same starting state each time, and make_match then
    // lays the scripted hands over it.
    return DuelTutorial::make_match(
        PrennaZaroRules::new_game(DuelTutorial::MATCH_SEED, "facil", {}));
}

// The script applies at the two steps whose button asks the rival to play. At other steps, or when
// no row fits the number of placements, the ordinary rules choose the move.
std::optional<AiMove> DuelScreen::_tutorial_rival_move() {
    if (_tutorial_step == 5 || _tutorial_step == 11)
        if (std::optional<AiMove> move = DuelTutorial::scripted_rival_move(game))
            return move;
    return rules.choose_ai_action(game);
}

// Starts the instruction, and connects to window resizing the first time it runs.
void DuelScreen::_tutorial_show_step_zero() {
    if (!_tutorial_active)
        return;
    // The flag prevents a second connection when the tutorial is started again on the same screen;
    // otherwise each resize would rebuild the step twice. It stays connected after the tutorial,
    // when _refresh_tutorial_overlay simply returns.
    if (mv::SceneTree* t = tree(); t && !_tutorial_resize_connected) {
        _tutorial_resize_connected = true;
        t->size_changed.connect(this,
                                [this] { call_deferred([this] { _refresh_tutorial_overlay(); }); });
    }
    _show_tutorial_step(0);
}

void DuelScreen::_tutorial_end() {
    _tutorial_active = false;
    _tutorial_intro_pending = false;
    _remove_tutorial_canvas();
}

// Both references are cleared at once, so the next _show_tutorial_step builds a new canvas instead
// of reusing the one on its way out.
void DuelScreen::_remove_tutorial_canvas() {
    if (mv::CanvasLayer* canvas = _tutorial_canvas.get())
        canvas->queue_free();
    _tutorial_canvas = {};
    _tutorial_spotlight_layer = {};
}

void DuelScreen::_set_tutorial_feedback(const std::string& text) {
    _show_status_now(text);
}

// Lays out the current step again, for instance after a resize. During a move or its presentation
// nothing is done, and a removed canvas is not brought back: the step shown after the presentation
// measures the view anew.
void DuelScreen::_refresh_tutorial_overlay() {
    if (_tutorial_intro_pending || !_tutorial_active || _busy || _presentation_pending)
        return;
    if (!_tutorial_canvas.get())
        return;
    _show_tutorial_step(_tutorial_step);
}

// The single rule for which card may go to which cell; the cell marks and the click check both use
// it. Outside the tutorial everything is allowed. At steps that only explain or wait for the
// rival, nothing is.
bool DuelScreen::_tutorial_allows_drop(const std::string& card_id, int cell) const {
    if (!_tutorial_active)
        return true;
    switch (_tutorial_step) {
        case 1:
        case 2:
            return card_id == "caipora_passiva" && cell == 4;
        case 7:
        case 13:
            return card_id == "caipora" && cell == 8;
        case 9: {
            const std::optional<AiMove> move = DuelTutorial::scripted_player_move(game);
            return move && move->card_id == card_id && move->cell_index == cell;
        }
        default:
            return false;
    }
}

// Handles a click on a hand card during the tutorial. It returns true on every path, including the
// accepted one, because the selection and the change of step are carried out in here. A wrong card
// gets a hint, and steps that do not ask for a card ignore the click silently.
bool DuelScreen::_tutorial_gates_card(const std::string& card_id) {
    const int s = _tutorial_step;
    if (s != 1 && s != 7 && s != 9)
        return true;
    if (s == 1 && card_id != "caipora_passiva") {
        _set_tutorial_feedback("Para esta primeira jogada, escolha a Caipora passiva iluminada.");
        return true;
    }
    if (s == 7 && card_id != "caipora") {
        _set_tutorial_feedback("Agora escolha a Caipora iluminada.");
        return true;
    }
    if (s == 9) {
        const std::optional<AiMove> move = DuelTutorial::scripted_player_move(game);
        if (!move || move->card_id != card_id) {
            _set_tutorial_feedback("Para esta jogada, use a carta indicada no tutorial.");
            return true;
        }
    }
    // Checked after the hints, so a wrong card is explained even at a moment when the right one
    // could not be taken yet.
    if (game.turn != "human" || game.phase != "active" || _busy || _presentation_pending)
        return true;
    // Accepted: the card is selected in place, and the step moves on.
    selected_card_id = card_id;
    focused_card_id = card_id;
    _focused_target = "card";
    _cue("card_select");
    last_message = "Escolha uma casa vazia ou VER CARTA.";
    for (MirreCard* face : hand_buttons) {
        face->selected = face->card_id == card_id;
        face->queue_redraw();
    }
    _refresh_cell_marks();
    // Choosing the card leads from step 1 to 2 and from 7 to 13, where the cell is asked for. Step
    // 9 is shown again under its own number, but with a card selected its keyboard order now
    // offers the cell.
    _show_tutorial_step(s == 1 ? 2 : s == 7 ? 13 : 9);
    return true;
}

// A cell is marked when it is empty, a card is selected and, during the tutorial, that pair is the
// prescribed one. It must run after any change of the selection, the board or the step, since the
// marks are stored in the slots.
void DuelScreen::_refresh_cell_marks() {
    for (DropSlot* slot : board_buttons) {
        // The index is checked before it is used on the board, so a slot numbered outside 0 to 8
        // is simply unavailable.
        const bool empty = slot->cell_index >= 0 && slot->cell_index < 9 &&
                           !game.board[static_cast<std::size_t>(slot->cell_index)];
        slot->available =
            empty && !selected_card_id.empty() &&
            (!_tutorial_active || _tutorial_allows_drop(selected_card_id, slot->cell_index));
        slot->queue_redraw();
    }
}

// Returns true to refuse the cell and false to let the placement go on. Steps that do not wait for
// a cell refuse without a message; the others give the hint that belongs to the step.
bool DuelScreen::_tutorial_gates_cell(int cell_index) {
    const int s = _tutorial_step;
    if (s != 1 && s != 2 && s != 7 && s != 9 && s != 13)
        return true;
    // At step 1 the card is not selected yet, so only a drop reaches a cell.
    const bool ok =
        _tutorial_allows_drop(selected_card_id, cell_index) && (s != 1 || _placement_from_drag);
    const char* feedback = "";
    if (s == 1) {
        feedback =
            "Clique na Caipora passiva e depois na casa central iluminada, ou arraste a "
            "carta até ela.";
    } else if (s == 2) {
        feedback = "Coloque a Caipora passiva na casa central iluminada.";
    } else if (s == 7 || s == 13) {
        feedback = "Coloque a Caipora na casa iluminada, abaixo da Mula.";
    } else {
        feedback = "Siga a jogada indicada: escolha a carta e a casa iluminadas.";
    }
    if (!ok)
        _set_tutorial_feedback(feedback);
    return !ok;
}

// Chooses the next step from who has just played, then leaves showing it to a task that waits for
// the card animations. It relies on last_resolution already describing the new placement.
void DuelScreen::_tutorial_after_placement() {
    if (!_tutorial_active)
        return;
    const bool by_player = last_resolution.actor == "human";
    if (game.phase != "active") {
        // The ninth placement: the result follows and completes the tutorial.
        _remove_tutorial_canvas();
        // The flag limits the record to one per screen object, and it is set only when there is a
        // progress object to write to.
        if (PlayerProgress* p = progress(); p && !_tutorial_completion_recorded) {
            _tutorial_completion_recorded = true;
            p->complete_tutorial();
        }
        return;
    }
    int next = 12;
    if (by_player) {
        const int s = _tutorial_step;
        // The first two placements have explanations of their own, steps 3 and 8. Later ones go to
        // step 10, which builds its text from the result.
        next = (s == 1 || s == 2) ? 3 : (s == 7 || s == 13) ? 8 : 10;
        const bool captured =
            std::any_of(last_resolution.comparisons.begin(), last_resolution.comparisons.end(),
                        [](const SideComparison& c) { return c.relation == Relation::greater; });
        // After the capture the spotlight moves to step 8 at once, so it can follow the flying and
        // turning cards while the presentation runs. The old dialog and skip button are hidden
        // meanwhile, because their text belongs to the finished step; _show_tutorial_step replaces
        // them afterwards.
        if ((s == 7 || s == 13) && captured) {
            _tutorial_step = 8;
            if (TutorialSpotlightLayer* layer = _tutorial_spotlight_layer.get()) {
                layer->step = 8;
                layer->invalidate();
            }
            if (mv::CanvasLayer* canvas = _tutorial_canvas.get()) {
                for (const char* name : {"TutorialInstructionPanel", "TutorialSkip"})
                    if (auto* c = canvas->find_child_as<mv::Control>(name))
                        c->set_visible(false);
            }
        }
    } else {
        // The rival's first scripted move, the Mula on cell 5, leads to the explanation of the tie
        // at step 6. Any other rival move leads to the general summary.
        next = last_resolution.card_id == "mula_sem_cabeca" && last_resolution.cell_index == 5 ? 6
                                                                                               : 12;
    }
    // Both counters are read now and not in the deferred call, so the task can tell that a new
    // presentation or another session has begun since this placement.
    const std::int64_t generation = _presentation_generation;
    const std::int64_t session = _session_token;
    call_deferred([this, next, generation, session] {
        mv::start(*this, _show_tutorial_after_presentation(next, generation, session));
    });
}

// Waits at least one frame and then until the presentation is over. A newer presentation ends the
// waiting but still shows the step; a new session or the end of the tutorial discards it. The
// arguments are taken by value, as they must outlive the call that starts the coroutine.
mv::Task DuelScreen::_show_tutorial_after_presentation(int next, std::int64_t generation,
                                                       std::int64_t session) {
    co_await mv::next_frame();
    while (_presentation_pending && generation == _presentation_generation &&
           session == _session_token)
        co_await mv::next_frame();
    if (!_tutorial_active || session != _session_token)
        co_return;
    _show_tutorial_step(next);
}

// Maps each step with a continue button to its successor. With the moves made in between, the path
// runs 0, 1, 2, 3, 4, 5, 6, 7, 13, 8, then 11, 12, 9, 10 in a loop until the board is full. Steps
// that wait for a card, a cell or the rival are left unchanged.
void DuelScreen::_advance_tutorial() {
    if (!_tutorial_active)
        return;
    _cue("ui_confirm");
    const int s = _tutorial_step;
    int next = s;
    switch (s) {
        case 0:
            next = 1;
            break;
        case 3:
            next = 4;
            break;
        case 4:
            next = 5;
            break;
        case 6:
            next = 7;
            break;
        case 8:
            next = game.turn == "ai" ? 11 : 9;
            break;
        case 10:
            next = 11;
            break;
        case 12:
            next = 9;
            break;
        default:
            return;
    }
    _show_tutorial_step(next);
}

// Lets the rival play when the player asks for it. The step number stays at 5 or 11, because
// _tutorial_rival_move reads it to decide whether the script applies.
void DuelScreen::_run_tutorial_rival_move() {
    if (!_tutorial_active || (_tutorial_step != 5 && _tutorial_step != 11) || _busy ||
        game.phase != "active" || game.turn != "ai")
        return;
    _cue("ui_confirm");
    // Set before the turn is queued, so a second press of the button is stopped by the check
    // above.
    _busy = true;
    _remove_tutorial_canvas();
    last_message = "O rival está jogando.";
    _render_game("cell_5");
    // Session and revision are captured as they stand at the press and go along with the queued
    // turn, which runs later.
    const std::int64_t session = _session_token;
    const std::int64_t revision = game.state_revision;
    call_deferred(
        [this, session, revision] { mv::start(*this, _take_ai_turn(session, revision)); });
}

void DuelScreen::_skip_tutorial() {
    if (!_tutorial_active)
        return;
    _cue("ui_back");
    // The skip is recorded before the new round starts; without a progress object the round starts
    // all the same.
    if (PlayerProgress* p = progress())
        p->record_tutorial_skip();
    // _new_round ends the tutorial and removes its canvas.
    _new_round();
}

// Looks the button up by name on each call, because every step builds a new one. The texture gives
// the hole the outline of the button's plate instead of a plain rectangle.
std::optional<SpotlightTarget> DuelScreen::_tutorial_skip_mask_spec() const {
    mv::CanvasLayer* canvas = _tutorial_canvas.get();
    auto* skip = canvas ? canvas->find_child_as<mv::Control>("TutorialSkip") : nullptr;
    if (!skip || !skip->is_visible_in_tree())
        return std::nullopt;
    SpotlightTarget t;
    t.rect = skip->global_rect();
    t.kind = "button";
    t.texture = mv::load_texture(DuelTutorial::SKIP_PLATE);
    return t;
}

namespace {

// Upright box around a face that may be turned or scaled: the four corners are taken to screen
// coordinates and their extremes kept. A 100 by 140 face turned by a quarter gives 140 by 100. A
// missing or hidden face gives an empty box, which the target list leaves out.
mv::Rect2 face_rect(const MirreCard* face) {
    if (!face || !face->is_visible_in_tree())
        return {};
    const mv::Rect2 e = face->visual_extent();
    mv::Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
    for (mv::Vec2 p : {e.position, mv::Vec2{e.end().x, e.position.y}, e.end(),
                       mv::Vec2{e.position.x, e.end().y}}) {
        const mv::Vec2 g = face->to_global(p);
        lo = {std::min(lo.x, g.x), std::min(lo.y, g.y)};
        hi = {std::max(hi.x, g.x), std::max(hi.y, g.y)};
    }
    return {lo, hi - lo};
}

// `hidden_too`: a face hidden while a turning card stands in for it still places its badge.
mv::Rect2 badge_rect(const MirreCard* face, Direction d, bool hidden_too = false) {
    if (!face || !face->is_inside_tree() || (!hidden_too && !face->is_visible_in_tree()))
        return {};
    mv::Vec2 local = face->badge_center(d);
    // The radius is 6.7 percent of the face width but at least 4: about 8 for a face 120 wide, 4
    // for one 40 wide.
    float r = std::max(4.0f, 0.067f * face->size().x);
    // A complete picture carries its own rings, placed on the picture, not on the face.
    if (face->complete_card_art) {
        // Without a picture of known size there is no place for the rings, so no badge is
        // reported.
        if (!face->portrait || face->portrait->size().y <= 0)
            return {};
        local = face->complete_ring_center(d);
        r = 0.067f * face->complete_art_rect().size.x;
    }
    const mv::Vec2 c = face->to_global(local);
    // The radius was measured in the face's own units and has to grow with the card on screen. A
    // zero or negative factor leaves it unscaled, so the box keeps a positive size.
    const float scale = face->get_global_transform().x.x;
    r *= scale > 0 ? scale : 1.0f;
    return {c - mv::Vec2{r, r}, {2 * r, 2 * r}};
}

}  // namespace

// Lists what a step lights up, at its present place on screen. The returned rectangles and
// _tutorial_target_mask_specs are filled side by side, entry for entry, and the second list is
// cleared first. The order counts, because the dialog is placed relative to the first rectangle.
std::vector<mv::Rect2> DuelScreen::_tutorial_target_rects(int step_index) {
    std::vector<mv::Rect2> rects;
    _tutorial_target_mask_specs.clear();
    auto add = [&](mv::Rect2 r, const char* kind, const MirreCard* face,
                   std::string_view direction) {
        // Empty rectangles stand for something missing or hidden, so the cases below can add a
        // face without checking it first.
        if (r.size.x <= 0 || r.size.y <= 0)
            return;
        rects.push_back(r);
        SpotlightTarget t;
        t.rect = r;
        t.kind = kind;
        // A badge needs just its outline, round for a complete picture and a diamond otherwise. A
        // face passes on its textures, so the hole takes the card's real silhouette. Without a
        // face the target is a board cell.
        if (face && std::string_view(kind) == "badge") {
            t.circle = face->complete_card_art;
            t.direction = std::string(direction);
        } else if (face) {
            t.textures = face->tutorial_spotlight_textures();
            t.aspect_fit = face->complete_card_art;
        }
        _tutorial_target_mask_specs.push_back(std::move(t));
    };
    auto hand_face = [&](const std::string& id) -> MirreCard* {
        for (MirreCard* face : hand_buttons)
            if (face->card_id == id)
                return face;
        return nullptr;
    };
    auto cell_rect = [&](int cell) -> mv::Rect2 {
        for (DropSlot* slot : board_buttons)
            if (slot->cell_index == cell && slot->is_visible_in_tree())
                return slot->global_rect();
        return {};
    };
    auto add_face = [&](MirreCard* face) { add(face_rect(face), "card", face, {}); };
    auto add_badge = [&](MirreCard* face, Direction d) {
        add(badge_rect(face, d), "badge", face, direction_name(d));
    };
    // The card the step asks for: where it is carried while lifted, else its hand face.
    auto add_hand_card = [&](const std::string& id) {
        MirreCard* face = hand_face(id);
        if (face && _drag_card_id == id)
            add(_tutorial_drag_preview_rect(), "card", face, {});
        else
            add_face(face);
    };
    switch (step_index) {
        case 1:
        case 7: {
            const bool first = step_index == 1;
            const std::string id = first ? "caipora_passiva" : "caipora";
            add_hand_card(id);
            // The cell joins the card only while the card is being carried. Until then the dialog
            // asks for the card, and that alone is lit.
            if (_drag_card_id == id)
                add(cell_rect(first ? 4 : 8), "board", nullptr, {});
            break;
        }
        case 2:
        case 13: {
            MirreCard* face = hand_face(selected_card_id);
            // A face made fully transparent is not on view in the hand, so lighting its place
            // would show an empty spot.
            if (face && face->modulate().a > 0)
                add_face(face);
            add(cell_rect(step_index == 2 ? 4 : 8), "board", nullptr, {});
            break;
        }
        case 3:
            add_face(_board_face(4));
            break;
        case 4:
            if (MirreCard* face = _board_face(4)) {
                add_face(face);
                for (Direction d :
                     {Direction::top, Direction::right, Direction::bottom, Direction::left})
                    add_badge(face, d);
            }
            break;
        case 5:
            add(cell_rect(5), "board", nullptr, {});
            break;
        case 6:
            // Cells 4 and 5 are neighbours in the middle row, so the sides that meet are the right
            // of the first and the left of the second. Unless both cards are present, nothing is
            // lit.
            if (MirreCard* a = _board_face(4), *b = _board_face(5); a && b) {
                add_face(a);
                add_badge(a, Direction::right);
                add_face(b);
                add_badge(b, Direction::left);
            }
            break;
        case 9:
            if (std::optional<AiMove> move = DuelTutorial::scripted_player_move(game)) {
                add_hand_card(move->card_id);
                add(cell_rect(move->cell_index), "board", nullptr, {});
            }
            break;
        case 8:
        case 10:
        case 12:
            if (last_resolution.filled()) {
                CardMotion* turn = nullptr;
                // While the move is animated, the moving cards are lit at their current place. The
                // turning one is remembered, because it changes how the neighbours are treated
                // below.
                for (const char* name : {"CardFlight", "CaptureTurn"})
                    if (auto* motion = find_child_as<CardMotion>(name);
                        motion && motion->is_visible_in_tree()) {
                        if (std::string_view(name) == "CaptureTurn")
                            turn = motion;
                        const mv::Rect2 r = motion->global_rect();
                        if (r.size.x > 0 && r.size.y > 0) {
                            // Both lists are filled directly here, as the add helper has no way to
                            // pass the picture and angles of a moving card.
                            rects.push_back(r);
                            SpotlightTarget t;
                            t.rect = r;
                            t.kind = "card";
                            const SpotlightProjectionState state =
                                motion->spotlight_projection_state();
                            t.texture = state.texture;
                            t.yaw = state.yaw;
                            t.pitch = state.pitch;
                            _tutorial_target_mask_specs.push_back(std::move(t));
                        }
                    }
                MirreCard* played = _board_face(last_resolution.cell_index);
                add_face(played);
                // While a captured card turns, the turning card is the neighbour's hole and the
                // neighbour's badge rises and comes down with the turn.
                const float lift = turn ? 0.18f * turn->global_rect().size.y *
                                              DuelTutorial::capture_lift(turn->yaw)
                                        : 0.0f;
                for (const SideComparison& c : last_resolution.comparisons) {
                    MirreCard* other = _board_face(c.cell_index);
                    if (!other)
                        continue;
                    if (!turn)
                        add_face(other);
                    add_badge(played, c.direction);
                    // The badge facing the played card is on the opposite side of the neighbour:
                    // if the played card attacks to the right, it is the neighbour's left one.
                    mv::Rect2 badge = badge_rect(other, opposite(c.direction), turn != nullptr);
                    badge.position.y -= lift;
                    add(badge, "badge", other, direction_name(opposite(c.direction)));
                }
            }
            break;
        default:
            break;
    }
    return rects;
}

// Finds the card being carried. A touch drag has its own proxy face, while a mouse drag is worked
// out from the pointer and the size and offset of the preview. With no drag going on the result is
// empty and adds no target.
mv::Rect2 DuelScreen::_tutorial_drag_preview_rect() const {
    if (_touch_mode == "drag")
        return face_rect(_touch_proxy.get());
    if (_drag_preview_size.x > 0 && _drag_preview_size.y > 0)
        return {_last_pointer + _drag_preview_offset, _drag_preview_size};
    return {};
}

// Shows a step, also when it is the current one again. The canvas with the spotlight is kept,
// while the dialog and the skip button are built anew, because their size, place and text depend
// on the step and the view. With keep_focus the keyboard focus stays where it was.
void DuelScreen::_show_tutorial_step(int requested, bool keep_focus) {
    if (_tutorial_intro_pending || !_tutorial_active || !is_inside_tree())
        return;
    int s = std::clamp(requested, 0, DuelTutorial::LAST_STEP);
    // Steps 9 and 11 need the right side to move, so each is exchanged for the other when it is
    // not that side's turn. Once the match is over, the requested step is ignored and the stored
    // one stays.
    if (game.phase == "active") {
        if (s == 9 && game.turn != "human")
            s = 11;
        else if (s == 11 && game.turn != "ai")
            s = 9;
        _tutorial_step = s;
    } else {
        s = _tutorial_step;
    }
    mv::SceneTree* t = tree();
    const mv::Vec2 view = t ? t->canvas_size() : size();

    mv::CanvasLayer* canvas = _tutorial_canvas.get();
    if (!canvas) {
        auto layer =
            std::make_unique<mv::CanvasLayer>(DuelTutorial::CANVAS_LEVEL, "TutorialCanvas");
        canvas = add_child(std::move(layer));
        _tutorial_canvas = canvas;
    }
    // A tutorial button that holds the focus is rebuilt below; its successor takes it back.
    std::string refocus;
    if (mv::SceneTree* t = tree(); keep_focus && t)
        if (mv::Control* owner = mv::GuiSystem::of(*t).focus_owner();
            owner && canvas->is_ancestor_of(owner))
            refocus = owner->name();

    // The copy of the screen and the spotlight with its screen-sized mask stay for the canvas's
    // whole life; a step brings its own dialog and PULAR TUTORIAL. queue_free detaches at once.
    auto* root = canvas->find_child_as<mv::Control>("TutorialOverlay", false);
    TutorialSpotlightLayer* spotlight = _tutorial_spotlight_layer.get();
    if (!root || !spotlight || !root->is_ancestor_of(spotlight)) {
        for (const auto& child : canvas->children())
            child->queue_free();
        auto overlay = std::make_unique<mv::Control>("TutorialOverlay");
        overlay->set_mouse_filter(mv::MouseFilter::Ignore);
        root = canvas->add_child(std::move(overlay));
        root->add_child(std::make_unique<mv::ScreenCopy>("TutorialBackBuffer"));
        spotlight = root->add_child(std::make_unique<TutorialSpotlightLayer>(*this, s));
        _tutorial_spotlight_layer = spotlight;
    } else {
        for (const char* name : {"TutorialInstructionPanel", "TutorialSkip"})
            if (mv::Node* old = root->find_child(name, false))
                old->queue_free();
    }
    root->place_at({{0, 0}, view});
    spotlight->place_at({{0, 0}, view});
    // The first frame of a step always renders its mask; a step shown again only when its
    // holes moved.
    if (spotlight->step != s)
        spotlight->invalidate();
    spotlight->step = s;

    // The summaries for steps 10 and 12 are put in before dialog_size runs, since the height
    // depends on the final text.
    const DuelTutorial::Step info = [&] {
        DuelTutorial::Step step = DuelTutorial::step(s, game);
        if (s == 10)
            step.text = DuelTutorial::action_summary("Você", last_resolution, game);
        else if (s == 12)
            step.text = DuelTutorial::action_summary("O rival", last_resolution, game);
        return step;
    }();
    const std::vector<mv::Rect2> targets = _tutorial_target_rects(s);
    const mv::Vec2 dialog = DuelTutorial::dialog_size(info, view);

    auto panel_owned = std::make_unique<FadedMenuPanel>("TutorialInstructionPanel");
    auto style = std::make_shared<mv::StyleBoxFlat>();
    style->set_bg_color({0x07 / 255.0f, 0x1b / 255.0f, 0x19 / 255.0f, 0.97f});
    style->set_border_color({0x8f / 255.0f, 0x76 / 255.0f, 0x3e / 255.0f, 0.88f});
    style->set_border_width_all(1);
    style->set_corner_radius_all(8);
    style->set_shadow({0, 0, 0, 0.7f}, 12);
    panel_owned->set_style(style);
    panel_owned->set_mouse_filter(mv::MouseFilter::Stop);
    FadedMenuPanel* panel = root->add_child(std::move(panel_owned));
    // At the steps that ask for a card, the cell it will be dropped on is kept clear too: the
    // dialog catches the pointer, and a drop on it would be lost.
    std::vector<mv::Rect2> keep_clear = targets;
    // Appending the cell after the card also makes it the second target, from which
    // dialog_position works out the route of the drag at these steps.
    if (s == 1 || s == 7) {
        for (DropSlot* slot : board_buttons)
            if (slot->cell_index == (s == 1 ? 4 : 8) && slot->is_visible_in_tree())
                keep_clear.push_back(slot->global_rect());
    }
    panel->place_at({DuelTutorial::dialog_position(view, dialog, keep_clear, s), dialog});
    auto* margins = panel->make_child<mv::MarginContainer>("TutorialMargins");
    // These margins, the separation of 8 and the button height of 50 are counted by dialog_size as
    // well and must change together with it.
    margins->set_margin(mv::Side::Left, 28);
    margins->set_margin(mv::Side::Right, 28);
    margins->set_margin(mv::Side::Top, 16);
    margins->set_margin(mv::Side::Bottom, 16);
    auto* stack = margins->make_child<mv::VBoxContainer>("TutorialStack");
    stack->set_separation(8);
    auto title = UI::label(info.title, 22, UI::GOLD, true);
    title->set_name("TutorialTitle");
    title->set_h_align(mv::HAlign::Center);
    stack->add_child(std::move(title));
    auto text = UI::label(info.text, 18, UI::IVORY);
    text->set_name("TutorialText");
    text->set_h_align(mv::HAlign::Center);
    text->set_autowrap(true);
    // The text takes what the title, the button row and the margins leave of the dialog.
    const bool has_action = *info.action != '\0';
    const float title_h =
        std::max(29.0f, std::ceil(mv::Font::load(UI::DISPLAY_FONT, 22)->line_height()) + 4);
    // With a title 29 high and a button row the other parts take 127, so a dialog 200 high leaves
    // 73 for the text. Without the button row they take 69.
    const float rest = 32 + title_h + (has_action ? 50.0f + 16.0f : 8.0f);
    text->set_custom_minimum_size({dialog.x - 56, std::max(0.0f, dialog.y - rest)});
    stack->add_child(std::move(text));

    // Keyboard order begins with the card or cell the step asks for, then the step's button, then
    // the skip button. As the last is added at every step, the list has a first entry for the
    // focus below.
    std::vector<mv::Control*> order = _tutorial_step_objects(s);
    if (*info.action) {
        auto* row = stack->make_child<mv::HBoxContainer>("TutorialActions");
        row->set_separation(12);
        row->set_alignment(mv::BoxContainer::Alignment::Center);
        const bool rival = std::string_view(info.action) == "rival";
        auto button = ornamental_button(rival ? "VER JOGADA DO RIVAL" : "CONTINUAR",
                                        rival ? "TutorialRivalMove" : "TutorialContinue", 15);
        button->set_font_path(UI::DISPLAY_FONT);
        button->set_custom_minimum_size({220, 50});
        button->set_texture_filter(mv::TextureFilter::Nearest);
        auto* made = row->add_child(std::move(button));
        // Both actions take down the dialog that holds this button, so they run deferred, after
        // the press has been handled.
        made->pressed.connect(this, [this, rival] {
            call_deferred(
                [this, rival] { rival ? _run_tutorial_rival_move() : _advance_tutorial(); });
        });
        order.push_back(made);
    }
    auto skip = ornamental_button("PULAR TUTORIAL", "TutorialSkip", 15);
    skip->set_font_path(UI::DISPLAY_FONT);
    skip->set_custom_minimum_size({190, 48});
    skip->set_texture_filter(mv::TextureFilter::Nearest);
    auto* skip_button = root->add_child(std::move(skip));
    skip_button->place_at(DuelTutorial::skip_rect(view));
    skip_button->pressed.connect(this, [this] { call_deferred([this] { _skip_tutorial(); }); });
    order.push_back(skip_button);

    UI::set_focus_order(order);
    _refresh_cell_marks();
    if (keep_focus) {
        // The highlight moved: the dialog follows it, the focus stays where the player put it.
        if (!refocus.empty())
            if (auto* again = root->find_child_as<mv::Control>(refocus)) {
                // The flag tells _tutorial_highlight_moved that the tutorial itself moved the
                // focus. Without it, this focus change would ask for the step to be shown yet
                // again.
                _tutorial_focusing = true;
                again->grab_focus();
                _tutorial_focusing = false;
            }
        return;
    }
    // Held weakly because another step may replace the control before the deferred call runs.
    // During a drag the focus is left alone.
    mv::WeakRef<mv::Control> first(order.front());
    call_deferred([this, first] {
        mv::Control* c = first.get();
        if (!c || !c->tree() || mv::GuiSystem::of(*c->tree()).is_dragging())
            return;
        _tutorial_focusing = true;
        c->grab_focus();
        _tutorial_focusing = false;
    });
}

// The step's own card or cell, in keyboard order.
std::vector<mv::Control*> DuelScreen::_tutorial_step_objects(int s) const {
    std::vector<mv::Control*> order;
    auto hand = [&](const std::string& id) {
        for (MirreCard* face : hand_buttons)
            if (face->card_id == id)
                order.push_back(face);
    };
    auto cell = [&](int index) {
        for (DropSlot* slot : board_buttons)
            if (slot->cell_index == index)
                order.push_back(slot);
    };
    if (s == 1 || s == 7) {
        hand(s == 1 ? "caipora_passiva" : "caipora");
    } else if (s == 2 || s == 13) {
        cell(s == 2 ? 4 : 8);
    } else if (s == 9) {
        if (std::optional<AiMove> move = DuelTutorial::scripted_player_move(game)) {
            // At step 9 the keyboard leads to the card first and, once one is selected, to its
            // cell.
            if (selected_card_id.empty())
                hand(move->card_id);
            else
                cell(move->cell_index);
        }
    }
    return order;
}

// Restores the keyboard order and the focus from the widgets that exist, without building the step
// again. Buttons are found by name, and those absent or hidden are left out, so the list can be
// empty here.
void DuelScreen::_reapply_tutorial_focus() {
    mv::CanvasLayer* canvas = _tutorial_canvas.get();
    if (!_tutorial_active || !canvas)
        return;
    std::vector<mv::Control*> order = _tutorial_step_objects(_tutorial_step);
    for (const char* name : {"TutorialContinue", "TutorialRivalMove", "TutorialSkip"})
        if (auto* c = canvas->find_child_as<mv::Control>(name); c && c->is_visible_in_tree())
            order.push_back(c);
    if (order.empty())
        return;
    UI::set_focus_order(order);
    if (mv::SceneTree* t = tree(); t && !mv::GuiSystem::of(*t).is_dragging()) {
        _tutorial_focusing = true;
        order.front()->grab_focus();
        _tutorial_focusing = false;
    }
    _refresh_cell_marks();
}

// Shows step 9 again when the highlight has moved, so that the dialog makes way for it. Several
// moves before the deferred call runs lead to one rebuild, and focus changes made by the tutorial
// itself are ignored.
void DuelScreen::_tutorial_highlight_moved() {
    if (!_tutorial_active || _tutorial_step != 9 || _tutorial_focusing || _tutorial_reshow_queued)
        return;
    _tutorial_reshow_queued = true;
    call_deferred([this] {
        // Cleared before the checks that may return, otherwise one cancelled request would block
        // all later ones.
        _tutorial_reshow_queued = false;
        mv::SceneTree* t = tree();
        // The conditions are tested again because a move, a drag or the end of the tutorial may
        // have come between the request and this call.
        if (!_tutorial_active || _tutorial_step != 9 || !_tutorial_canvas.get() || _busy ||
            _presentation_pending || !t || mv::GuiSystem::of(*t).is_dragging() ||
            _touch_mode == "drag")
            return;
        _show_tutorial_step(9, true);
    });
}

}  // namespace mirre
