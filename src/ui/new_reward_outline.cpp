/*
 * Outlines a control while the player's progress reports something unseen for the marker's
 * category and identifier. The first entry into the tree runs start, which settles the silhouette
 * and builds the effect child. After that, progress notifications and size changes call refresh,
 * which decides visibility again and, when shown, renews the mask, geometry and shader parameters
 * together.
 */
#include "ui/new_reward_outline.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_manager.h"
#include "ui/effect_rect.h"
#include "ui/game_services.h"
#include "ui/outline_silhouette.h"
#include "ui/reward_outline_mask.h"

namespace mirre {

NewRewardOutline* NewRewardOutline::attach(mv::Control& target, std::string kind, std::string item,
                                           mv::TextureRef texture, bool keep_aspect) {
    auto marker = std::make_unique<NewRewardOutline>();
    // The fields are filled before add_child, because entering the tree runs start, which reads
    // them. The target owns the marker, and the returned pointer is only borrowed.
    marker->category = std::move(kind);
    marker->identifier = std::move(item);
    marker->silhouette = std::move(texture);
    marker->preserve_aspect = keep_aspect;
    return target.add_child(std::move(marker));
}

NewRewardOutline::NewRewardOutline() : mv::Control(NAME) {
    set_mouse_filter(mv::MouseFilter::Ignore);
    set_anchors_and_offsets_preset(mv::LayoutPreset::FullRect);
    set_z_index(Z_INDEX);
}

NewRewardOutline::~NewRewardOutline() = default;

bool NewRewardOutline::is_showing() const {
    return _outline && _outline->is_visible();
}

void NewRewardOutline::_enter_tree() {
    mv::Control::_enter_tree();
    // Once per marker: moving it to another parent keeps its connections and outline.
    if (!_started)
        start();
}

void NewRewardOutline::start() {
    _started = true;
    if (PlayerProgress* progress = player_progress())
        progress->notifications_changed.connect(this, [this] { refresh(); });
    // A texture passed in wins. Otherwise the parent's silhouette is read once, together with its
    // nine-slice flag, so a later change of the parent's picture is not followed.
    if (!silhouette)
        if (const auto* source = dynamic_cast<const OutlineSilhouette*>(parent()))
            if ((silhouette = source->outline_silhouette()))
                _nine_slice = source->outline_silhouette_is_nine_slice();
    _material = mv::ShaderMaterial::with_program(PROGRAM);
    _outline = make_child<EffectRect>("Outline", _material);
    _outline->set_visible(false);
    refresh();
}

void NewRewardOutline::_size_changed() {
    mv::Control::_size_changed();
    if (_started)
        refresh();
}

void NewRewardOutline::refresh() {
    if (!_outline)
        return;
    const PlayerProgress* progress = player_progress();
    const mv::Vec2 s = size();
    const bool shown = silhouette && _outline->has_effect() && progress &&
                       progress->has_unseen(category, identifier) && s.x >= 1 && s.y >= 1;
    _outline->set_visible(shown);
    if (!shown)
        return;
    // The mask is made in whole pixels, so a width of 120.6 asks for 121, while the shader gets
    // the exact size.
    const int w = std::max(1, static_cast<int>(std::lround(s.x)));
    const int h = std::max(1, static_cast<int>(std::lround(s.y)));
    _mask = RewardOutlineMasks::shared().mask(*silhouette, w, h, _nine_slice, preserve_aspect);
    // The outline was already made visible above, so a missing mask has to hide it again.
    if (!_mask) {
        _outline->set_visible(false);
        return;
    }
    _outline->set_position({-PADDING, -PADDING});
    _outline->set_size(s + mv::Vec2{2 * PADDING, 2 * PADDING});
    const AudioManager* audio = AudioManager::get();
    _material->set_parameter("silhouette", _mask);
    _material->set_parameter("target_size", s);
    _material->set_parameter("canvas_size", _outline->size());
    _material->set_parameter("padding", PADDING);
    // With no audio manager the outline animates. The setting is read during a refresh, so a
    // change to it shows at the next one.
    _material->set_parameter("animate", !(audio && audio->reduced_motion));
    _outline->queue_redraw();
}

}  // namespace mirre
