#pragma once

#include <string>

#include "engine/gui/control.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace mirre {

class EffectRect;

// The marker that draws an animated outline around a button or card whose item the player has
// not looked at yet. It follows the new-item marks of the progress store: marking an item seen
// removes its outline everywhere at once.
class NewRewardOutline : public mv::Control {
public:
    static constexpr const char* NAME = "NewRewardOutline";
    static constexpr const char* PROGRAM = "src/ui/reward_outline";
    static constexpr float PADDING = 9.0f;
    static constexpr int Z_INDEX = 5;

    // Makes a marker covering `target` as its child. `kind` is the category of marks it follows
    // ("cards", "editor", "backs" or "all"), `item` the card id or back path (empty: any), and
    // `texture` the shape to outline (none: the target's own plate, if it offers one).
    static NewRewardOutline* attach(mv::Control& target, std::string kind, std::string item = {},
                                    mv::TextureRef texture = nullptr, bool keep_aspect = false);

    NewRewardOutline();
    ~NewRewardOutline() override;

    std::string category = "all";
    std::string identifier;
    mv::TextureRef silhouette;
    bool preserve_aspect = false;

    // Shows or hides the outline for the current marks, size and motion setting.
    void refresh();

    // ---- state for tests
    bool is_showing() const;
    bool is_nine_slice() const { return _nine_slice; }
    // Null before the marker first enters the screen.
    EffectRect* outline() const { return _outline; }
    const mv::TextureRef& mask() const { return _mask; }

    void _enter_tree() override;
    void _size_changed() override;

private:
    void start();

    bool _started = false;
    bool _nine_slice = false;
    EffectRect* _outline = nullptr;
    mv::MaterialRef _material;
    mv::TextureRef _mask;
};

}  // namespace mirre
