/*
 * Composes a card face in an off-screen target and shows its texture on a surface whose shader
 * receives the size, yaw and pitch. The first entry into the tree builds these nodes from what
 * configure stored. From then on each frame follows the target, if there is one, and calls
 * _update_projection, which carries the public fields over to the shader and the face. The card id
 * and data reach the face only in build, so configure must come before that; art, back, owner and
 * hidden are also picked up later.
 */
#include "ui/card_motion.h"

#include <cmath>
#include <numbers>

#include "engine/gui/texture_rect.h"
#include "engine/render/render_target.h"
#include "ui/mirre_card.h"

namespace mirre {

CardMotion::CardMotion(std::string name) : mv::Control(std::move(name)) {
    set_mouse_filter(mv::MouseFilter::Ignore);
    set_focus_mode(mv::FocusMode::None);
}

void CardMotion::configure(std::string id, CardDefinition data, mv::TextureRef art,
                           mv::TextureRef back, std::string owner, bool hidden) {
    _card_id = std::move(id);
    _data = std::move(data);
    _art = std::move(art);
    _back = std::move(back);
    card_owner = std::move(owner);
    _hidden = hidden;
}

// A shown card has its back to the viewer while the cosine is negative, as at yaw 2. A hidden card
// also shows its back through the first half turn, so going from 0 to 2π it reveals its front only
// past 3π/2.
bool CardMotion::back_showing(float yaw, bool hidden) {
    return std::cos(yaw) < 0.0f || (hidden && yaw < std::numbers::pi_v<float>);
}

void CardMotion::_enter_tree() {
    mv::Control::_enter_tree();
    // Nodes survive leaving the tree, so a second entry reuses them.
    if (!_viewport)
        build();
    set_process(true);
    // Sets the shader values and the visible side at once instead of waiting for the first
    // _process.
    _update_projection();
}

void CardMotion::build() {
    auto viewport = std::make_unique<mv::RenderTarget>("ComposedCardViewport", COMPOSED_SIZE);
    viewport->set_transparent(true);
    viewport->set_update_mode(mv::RenderTarget::UpdateMode::Always);
    auto face = std::make_unique<MirreCard>();
    face->configure(_card_id, _data, _art, card_owner);
    face->set_mouse_filter(mv::MouseFilter::Ignore);
    face->set_focus_mode(mv::FocusMode::None);
    face->set_size(COMPOSED_SIZE);
    _face = viewport->add_child(std::move(face));
    _viewport = add_child(std::move(viewport));

    _material = mv::ShaderMaterial::with_program(PROGRAM);
    auto surface = std::make_unique<mv::TextureRect>(_viewport->texture(), "ProjectedCardSurface");
    surface->set_stretch(mv::TextureRect::Stretch::Scale);
    surface->set_expand(true);
    surface->set_texture_filter(mv::TextureFilter::Nearest);
    surface->set_mouse_filter(mv::MouseFilter::Ignore);
    surface->set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    surface->set_material(_material);
    _surface = add_child(std::move(surface));
}

void CardMotion::_process(double) {
    // With no living target the card keeps its last rectangle.
    if (mv::Control* target = follow_target.get()) {
        const mv::Rect2 r = target->global_rect();
        set_global_position(r.position);
        set_size(r.size);
    }
    // Runs after the resize so that card_size matches this frame's rectangle.
    _update_projection();
}

void CardMotion::_update_projection() {
    if (_material) {
        _material->set_parameter("card_size", size());
        _material->set_parameter("yaw", yaw);
        _material->set_parameter("pitch", pitch);
    }
    if (_surface)
        _surface->queue_redraw();
    if (!_face)
        return;
    const bool back = back_showing(yaw, _hidden);
    const mv::TextureRef& wanted = back ? _back : _art;
    // The face is refreshed only on a difference, so a turn pays for it when the side flips, not
    // every frame.
    if (_face->concealed != back || _face->card_owner != card_owner || _face->portrait != wanted) {
        _face->concealed = back;
        _face->portrait = wanted;
        _face->card_owner = card_owner;
        _face->refresh();
        _face->queue_redraw();
    }
}

void CardMotion::play_prismatic_capture(const std::string& owner) {
    // Kept here too, or the next _update_projection would put the old owner back on the face.
    // Before build the owner is all that changes.
    card_owner = owner;
    if (_face) {
        _face->card_owner = owner;
        _face->play_prismatic_capture();
    }
}

// Null until the first entry into the tree has built the target.
mv::TextureRef CardMotion::spotlight_texture() const {
    return _viewport ? _viewport->texture() : nullptr;
}

SpotlightProjectionState CardMotion::spotlight_projection_state() const {
    return {spotlight_texture(), yaw, pitch};
}

}  // namespace mirre
