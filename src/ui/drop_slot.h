#pragma once

#include <functional>

#include "engine/base/value.h"
#include "engine/gui/base_button.h"
#include "engine/render/texture.h"

namespace mirre {

// One cell of the three-by-three board: a button the duel screen makes nine times per rebuild.
// It draws the empty stone socket (or, where the scenario picture already shows the socket, only
// its focus marks), takes drops through the two callables the screen gives it, and tells where a
// card sits inside it.
class DropSlot : public mv::BaseButton {
public:
    static constexpr const char* SOCKET_ART = "assets/presentation_proof/stone_socket.png";
    static constexpr mv::Rect2 SOCKET_REGION{{36, 79}, {953, 1346}};
    static constexpr mv::Color EDGE_COLOUR = mv::Color::hex_rgb(0x65756a);
    static constexpr mv::Color AVAILABLE_COLOUR = mv::Color::hex_rgb(0xe2bc76);

    using Validator = std::function<bool(const mv::Value& payload, int cell_index)>;
    using Receiver = std::function<void(const mv::Value& payload, int cell_index)>;

    DropSlot();

    int cell_index = -1;
    bool occupied = false;
    bool available = false;
    bool integrated_art = false;
    mv::Rect2 landing_rect;  // in the cell's coordinates
    Validator drop_validator;
    Receiver drop_receiver;

    // Where a card sits: landing_rect with integrated art (when it has an area), else the cell.
    mv::Rect2 landing_bounds() const;
    // The edge colour of the socket marks in the current state.
    mv::Color edge_colour() const { return available ? AVAILABLE_COLOUR : EDGE_COLOUR; }

    bool _can_drop_data(mv::Vec2 local, const mv::Value& data) override;
    void _drop_data(mv::Vec2 local, const mv::Value& data) override;
    void _draw(mv::Canvas& canvas) override;
    void _enter_tree() override;
    void _size_changed() override;
    void _mouse_enter() override;
    void _mouse_exit() override;
    void _focus_enter() override;
    void _focus_exit() override;

private:
    mv::TextureRef _socket;
    mv::Control* _focus_mark = nullptr;
};

}  // namespace mirre
