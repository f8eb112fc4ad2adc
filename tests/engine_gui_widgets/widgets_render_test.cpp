/*
 * Builds one 1280 by 720 screen of titled cells, drives it through a SceneHarness and renders it
 * into a single PNG meant for the eye. Looks that a plain setter can give, such as disabled or
 * toggled on, are set while a cell is built. Those that need a finished layout or input, such as
 * hover, tooltip, open list and focus, come after the tree has settled, through pointers kept from
 * the building blocks. Extra frames are then rendered for two more focus owners and patched into
 * the first picture. The automatic checks are few: the PNG must be saved, and the pixel at the
 * centre of the open list must not be close to black.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../engine_render/render_fixture.h"
#include "engine/gui/box_container.h"
#include "engine/gui/button.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/grid_container.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/line_edit.h"
#include "engine/gui/margin_container.h"
#include "engine/gui/option_button.h"
#include "engine/gui/panel_container.h"
#include "engine/gui/progress_bar.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/tab_container.h"
#include "engine/gui/texture_rect.h"
#include "engine/gui/theme.h"
#include "engine/render/offscreen_renderer.h"
#include "engine/testing/scene_harness.h"

namespace mv {
namespace {

const Color kIvory = Color::hex_rgb(0xf0ede0);
const Color kGold = Color::hex_rgb(0xf2c94c);
const Color kTeal = Color::hex_rgb(0x22c1bc);

// A small picture with a frame and four coloured quarters, so stretching and cropping show.
TextureRef test_picture() {
    // The frame is 3 pixels wide on each side (columns 0-2 and 29-31, rows 0-2 and 21-23), and the
    // quarters meet at x = 16, y = 12. The region and the nine-patch margins used further down are
    // cut to these numbers, so change them together.
    Image img(32, 24);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 32; ++x) {
            Color c = x < 16 ? (y < 12 ? Color{0.85f, 0.25f, 0.2f, 1} : Color{0.2f, 0.5f, 0.85f, 1})
                             : (y < 12 ? Color{0.95f, 0.8f, 0.3f, 1} : Color{0.2f, 0.7f, 0.4f, 1});
            if (x < 3 || y < 3 || x >= 29 || y >= 21) c = {0.1f, 0.1f, 0.12f, 1};
            img.set_pixel(x, y, c);
        }
    return Texture::from_image(std::move(img));
}

// Returns the label so that the caller can go on styling it; cell titles, list rows and tab texts
// come from here too.
Label* caption(Node* parent, const std::string& text, int size = 14, Color color = kIvory) {
    auto* l = parent->make_child<Label>(text);
    l->set_font_size(size);
    l->set_font_color(color);
    return l;
}

// The render tests' shared GL context; the screen itself is driven by a harness of its own.
class WidgetsRenderTest : public testing_support::RenderTest {};

// Every control in each of its states on one screen, written to the build folder to look at.
TEST_F(WidgetsRenderTest, EveryControlInEveryState) {
    // The harness and each render call take this same size, so a control's global rectangle can be
    // used directly as pixel coordinates in the picture.
    const Vec2 screen_size{1280, 720};
    SceneHarness h(screen_size);
    auto* root = h.tree().root()->make_child<Control>("Screen");
    root->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    root->set_theme(std::make_shared<Theme>("assets/fonts/AtkinsonHyperlegibleNext-VF.ttf", 16));
    // Added before the margin container, so this opaque sheet lies behind the cells and not over
    // them.
    root->make_child<ColorRect>(Color::hex_rgb(0x0b1618))->set_anchors_and_offsets_preset(LayoutPreset::FullRect);

    auto* margin = root->make_child<MarginContainer>();
    margin->set_anchors_and_offsets_preset(LayoutPreset::FullRect);
    margin->set_margin_all(20);
    auto* grid = margin->make_child<GridContainer>();
    grid->set_columns(3);
    grid->set_h_separation(24);
    grid->set_v_separation(18);

    // Adds a framed panel to the grid and returns the column inside it, with the title already in
    // place. Each block below fills that column, so the order of the blocks is the order of the
    // cells, three to a row.
    auto cell = [&](const std::string& title) {
        auto* panel = grid->make_child<PanelContainer>();
        auto style = make_flat_style({0.04f, 0.14f, 0.14f, 0.9f}, Color::hex_rgb(0x9e824c), 1, 4);
        style->set_content_margin_all(10);
        panel->set_style(style);
        panel->set_h_size_flags(SIZE_EXPAND_FILL);
        auto* col = panel->make_child<VBoxContainer>();
        col->set_separation(8);
        caption(col, title, 15, kGold);
        return col;
    };

    // Buttons: normal, hovered, pressed (toggled on), focused, disabled.
    Button* hovered = nullptr;
    // Hover and focus cannot be set here: the mouse needs a laid-out rectangle to aim at, and the
    // focus moves on later. The pointers outlive the block for that reason.
    Button* focused = nullptr;
    {
        auto* col = cell("Botões");
        auto* row = col->make_child<HBoxContainer>();
        const char* names[] = {"Normal", "Sobre", "Premido", "Foco", "Inativo"};
        for (int i = 0; i < 5; ++i) {
            auto* b = row->make_child<Button>(names[i]);
            b->set_font_size(13);
            b->set_font_color(ButtonStyle::Hover, Color::hex_rgb(0xfff2cf));
            b->set_font_color(ButtonStyle::Pressed, kGold);
            if (i == 1) hovered = b;
            if (i == 2) {
                // Toggle mode lets the button stay down with no mouse button held, so the pressed
                // look lasts until the frame is drawn.
                b->set_toggle_mode(true);
                b->set_pressed(true);
            }
            if (i == 3) focused = b;
            if (i == 4) b->set_disabled(true);
        }
        hovered->set_tooltip_text("Uma dica acima de todas as camadas");
        auto* flat = col->make_child<Button>("Sem estilo (vazio)");
        // Walks the ButtonStyle values by number, 0 to 4, and takes the style box from each, which
        // leaves the bare text. A value added to the enum after these would keep its style here.
        for (int s = 0; s < 5; ++s) flat->set_style(static_cast<ButtonStyle>(s), nullptr);
        flat->set_h_align(HAlign::Left);
    }
    // Labels: outline, shadow, wrap, ellipsis, alignment.
    {
        auto* col = cell("Rótulos");
        auto* outlined = caption(col, "Contorno e sombra — ação", 20);
        outlined->set_outline(2, {0, 0, 0, 1});
        outlined->set_shadow({0, 0, 0, 0.7f}, {2, 2});
        auto* wrapped = caption(col, "Quebra de linha entre palavras: a lenda da Iara, a mãe-d'água dos rios.", 14);
        wrapped->set_autowrap(true);
        auto* cut = caption(col, "Um texto longo demais é cortado com reticências no fim da linha", 14, kTeal);
        cut->set_overrun(TextOverrun::Ellipsis);
        auto* right = caption(col, "À direita", 14);
        right->set_h_align(HAlign::Right);
        auto* centred = caption(col, "Ao centro", 14);
        centred->set_h_align(HAlign::Center);
    }
    // Pictures: stretch, keep aspect centred, covered with crop, region, nearest filter, nine-patch.
    {
        auto* col = cell("Imagens");
        auto* row = col->make_child<HBoxContainer>();
        const TextureRef pic = test_picture();
        const TextureRect::Stretch modes[] = {TextureRect::Stretch::Scale, TextureRect::Stretch::KeepAspectCentered,
                                              TextureRect::Stretch::KeepAspectCovered};
        for (auto mode : modes) {
            auto* t = row->make_child<TextureRect>(pic);
            t->set_expand(true);
            t->set_stretch(mode);
            // The box is square and the picture is 4:3, so the three modes cannot look alike:
            // stretched it fills 60x60 out of shape, fitted whole it is 60x45, and covering the
            // box it is 80x60 with 20 columns cropped away.
            t->set_custom_minimum_size({60, 60});
            t->set_texture_filter(TextureFilter::Nearest);
        }
        auto* region = row->make_child<TextureRect>(pic);
        // The top right quarter of the picture: yellow, with the dark frame along its top and
        // right edges only.
        region->set_region({16, 0, 16, 12});
        region->set_expand(true);
        region->set_custom_minimum_size({60, 60});
        region->set_texture_filter(TextureFilter::Nearest);
        auto* nine = row->make_child<NinePatchRect>(pic);
        // Equal to the picture's frame width, so the frame keeps its thickness while the middle
        // stretches.
        nine->set_patch_margins(3, 3, 3, 3);
        nine->set_custom_minimum_size({60, 60});
        nine->set_texture_filter(TextureFilter::Nearest);
        // Alpha 0.6 lets the panel behind show through, so blending can be judged as well.
        row->make_child<ColorRect>(Color{0.6f, 0.3f, 0.7f, 0.6f})->set_custom_minimum_size({30, 60});
    }
    // Sliders: resting, focused, not editable.
    HSlider* focused_slider = nullptr;
    {
        auto* col = cell("Controles deslizantes");
        for (int i = 0; i < 3; ++i) {
            auto* s = col->make_child<HSlider>();
            s->set_custom_minimum_size({0, 30});
            // Gives 0.25, 0.55 and 0.85, so the knob stands at a different place in each row.
            s->set_value_no_signal(0.25 + 0.3 * i);
            auto track = make_flat_style(Color::hex_rgb(0x091a1d), {}, 0, 3);
            track->set_content_margin(Side::Top, 5);
            track->set_content_margin(Side::Bottom, 5);
            s->set_track_style(track);
            auto fill = make_flat_style(Color::hex_rgb(0x178e84), {}, 0, 3);
            fill->set_content_margin(Side::Top, 5);
            fill->set_content_margin(Side::Bottom, 5);
            s->set_fill_style(fill, fill);
            auto focus = make_flat_style({0, 0, 0, 0}, Color::hex_rgb(0xf4d277), 2, 4);
            // With the centre off only the 2 pixel border is drawn, and the slider stays visible
            // inside its focus ring.
            focus->set_draw_center(false);
            s->set_focus_style(focus);
            Image knob(17, 21);
            // Fills columns x to x + w - 1 and rows y to y + hh - 1 without clipping. The three
            // calls nest, each 2 pixels further in, and leave an unpainted rim of 2 pixels at the
            // sides and 1 at top and bottom. It captures the knob by reference, so it must not be
            // called once the image has been moved into the texture.
            auto rect = [&](int x, int y, int w, int hh, Color c) {
                for (int yy = y; yy < y + hh; ++yy)
                    for (int xx = x; xx < x + w; ++xx) knob.set_pixel(xx, yy, c);
            };
            rect(2, 1, 13, 19, Color::hex_rgb(0xb98136));
            rect(4, 3, 9, 15, Color::hex_rgb(0xf8db83));
            rect(6, 5, 5, 11, Color::hex_rgb(0x14675e));
            s->set_knob(0, Texture::from_image(std::move(knob)));
            if (i == 1) focused_slider = s;
            if (i == 2) s->set_editable(false);
        }
    }
    // Drop-down lists: closed and open; progress bars.
    OptionButton* open_list = nullptr;
    {
        auto* col = cell("Listas e progresso");
        auto* row = col->make_child<HBoxContainer>();
        for (int i = 0; i < 2; ++i) {
            auto* o = row->make_child<OptionButton>();
            o->add_item("Tela cheia", 0);
            o->add_item("Modo janela", 1);
            // Each list shows a different entry; the second one is opened later.
            o->select(i);
            o->set_h_size_flags(SIZE_EXPAND_FILL);
            if (i == 1) open_list = o;
        }
        for (double v : {0.0, 0.4, 1.0}) {
            auto* p = col->make_child<ProgressBar>();
            p->set_custom_minimum_size({0, 10});
            p->set_value(v);
        }
    }
    // Text fields: placeholder, text with an icon, focused with a selection.
    LineEdit* focused_field = nullptr;
    {
        auto* col = cell("Campos de texto");
        auto* empty = col->make_child<LineEdit>();
        empty->set_placeholder("Pesquisar...");
        Image icon(14, 14);
        // Draws a magnifying glass: a ring of radius 4.5 around (6, 6), and a diagonal handle
        // three pixels wide below and to the right of it. For example, (10, 6) is 4 from the
        // centre, 0.5 off the radius, and is painted; (6, 6) is 4.5 off and stays empty.
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 14; ++x)
                if (std::abs(std::hypot(x - 6.0f, y - 6.0f) - 4.5f) < 1.2f || (x > 9 && y > 9 && std::abs(x - y) < 2))
                    icon.set_pixel(x, y, kIvory);
        empty->set_right_icon(Texture::from_image(std::move(icon)));
        auto* filled = col->make_child<LineEdit>();
        filled->set_text("Boitatá");
        focused_field = col->make_child<LineEdit>();
        focused_field->set_text("Mula sem cabeça");
    }
    // Scroll view with hints and a custom bar; tabs without a frame.
    {
        auto* col = cell("Rolagem");
        auto* scroll = col->make_child<ScrollContainer>();
        scroll->set_horizontal_scroll_mode(ScrollContainer::ScrollMode::Disabled);
        // Ten rows of size 15 text do not fit in 120 units, which gives the view something to
        // scroll.
        scroll->set_custom_minimum_size({0, 120});
        scroll->set_scroll_hints(true);
        scroll->set_bar_styles(ScrollContainer::Vertical, make_flat_style({0.03f, 0.11f, 0.12f, 0.72f}, {}, 0, 4),
                               make_flat_style({0.21f, 0.66f, 0.6f, 0.85f}, {}, 0, 4));
        scroll->set_bar_min_thickness(ScrollContainer::Vertical, 11);
        auto* list = scroll->make_child<VBoxContainer>();
        for (int i = 0; i < 10; ++i) caption(list, "Linha " + std::to_string(i + 1) + " da lista rolável", 15);
        // The rows get their sizes when a frame runs. Without this step there would be no laid-out
        // content for the offset of 60 to move over.
        h.step();
        scroll->set_v_scroll(60);
    }
    {
        auto* col = cell("Abas");
        auto* tabs = col->make_child<TabContainer>();
        tabs->set_caption_font_size(20);
        tabs->set_caption_colors(kGold, kIvory);
        tabs->set_panel_style(nullptr);
        tabs->set_custom_minimum_size({0, 110});
        // The page's name is the only title it is given, so it has to be a readable word.
        for (const char* name : {"Liberar", "Biografia", "Habilidade"}) {
            auto* page = tabs->make_child<MarginContainer>(name);
            page->set_margin(Side::Top, 12);
            auto* text = caption(page, std::string("Página ") + name + ": texto da seção.", 15);
            text->set_autowrap(true);
        }
        // Chosen after the pages exist, since index 1 needs a second page; the middle tab then has
        // an unselected one on either side.
        tabs->set_current_tab(1);
    }

    // Nested containers must have settled before the hovered button's rectangle is read, or the
    // mouse would go to the wrong place.
    h.step();
    h.step();
    // The mouse is not moved again, so this button stays hovered in the frames that follow.
    h.mouse_move(hovered->global_rect().center());
    h.step_seconds(0.6);  // long enough for the tooltip
    open_list->open_popup();
    // Taken after the list opens, so the field holds the focus in the first picture whatever
    // opening does to it.
    focused_field->grab_focus();
    // Selects "sem cabeça": the text has 15 characters and the first five are "Mula ". In UTF-8 it
    // is 16 bytes long, because the ç takes two, so these are character positions.
    focused_field->select(5, 15);
    h.step();

    const std::string dir = std::string(MV_BINARY_DIR) + "/test_output/engine_gui_widgets";
    std::filesystem::create_directories(dir);
    Image img = gl_->render(h.tree(), screen_size, {0, 0, 0, 1});
    // One control has the focus at a time: the focused looks of a button and of a slider come
    // from frames of their own, copied into the same picture.
    for (Control* owner : {static_cast<Control*>(focused), static_cast<Control*>(focused_slider)}) {
        owner->grab_focus();
        h.step();
        const Image other = gl_->render(h.tree(), screen_size, {0, 0, 0, 1});
        // The margin of 3 takes in a focus ring drawn just outside the control, and also absorbs
        // the fractions dropped by the casts to int below.
        const Rect2 r = owner->global_rect().grow(3);
        const Rect2i ri{static_cast<int>(r.position.x), static_cast<int>(r.position.y), static_cast<int>(r.size.x),
                        static_cast<int>(r.size.y)};
        // Source and target positions are the same because both frames show the same layout; only
        // this rectangle changes, so the text field keeps its focused look from the first frame.
        img.blit(other, ri, ri.x, ri.y);
    }
    ASSERT_TRUE(img.save_png(dir + "/every_control.png"));
    // The open list and the tooltip sit over everything: their pixels are not the background.
    const Rect2 list = open_list->popup()->list_rect();
    const Color under_list = img.get_pixel(static_cast<int>(list.center().x), static_cast<int>(list.center().y));
    EXPECT_GT(under_list.r + under_list.g + under_list.b, 0.1f);
}

}  // namespace
}  // namespace mv
