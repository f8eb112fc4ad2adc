#pragma once

#include <string>

#include "core/card_definition.h"
#include "engine/base/object.h"
#include "engine/gui/control.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace mv {
class RenderTarget;
class TextureRect;
}  // namespace mv

namespace mirre {

class MirreCard;

// What a turning card tells the tutorial's spotlight.
struct SpotlightProjectionState {
    mv::TextureRef texture;
    float yaw = 0.0f;
    float pitch = 0.0f;
};

// A card that turns in space: one face drawn off screen at 256 × 337 and projected by
// canvas_card_turn. Used for a placement's flight ("CardFlight") and a capture's turn
// ("CaptureTurn"); it never takes the pointer.
class CardMotion : public mv::Control {
public:
    static constexpr mv::Vec2 COMPOSED_SIZE{256, 337};
    static constexpr const char* PROGRAM = "src/ui/canvas_card_turn.glsl";

    explicit CardMotion(std::string name = "CardMotion");

    float yaw = 0.0f;
    float pitch = 0.0f;
    std::string card_owner = "human";
    // When set and still alive, the widget takes its screen rectangle every frame.
    mv::WeakRef<mv::Control> follow_target;

    void configure(std::string id, CardDefinition data, mv::TextureRef art, mv::TextureRef back,
                   std::string owner, bool hidden = false);
    // Whether the back shows at `yaw` for a card configured shown or hidden.
    static bool back_showing(float yaw, bool hidden);
    void _update_projection();
    void play_prismatic_capture(const std::string& owner);
    mv::TextureRef spotlight_texture() const;
    SpotlightProjectionState spotlight_projection_state() const;

    MirreCard* face() const { return _face; }
    bool hidden() const { return _hidden; }

    void _enter_tree() override;
    void _process(double delta) override;

private:
    void build();

    std::string _card_id;
    CardDefinition _data;
    mv::TextureRef _art, _back;
    bool _hidden = false;
    mv::RenderTarget* _viewport = nullptr;
    MirreCard* _face = nullptr;
    mv::TextureRect* _surface = nullptr;
    mv::MaterialRef _material;
};

}  // namespace mirre
