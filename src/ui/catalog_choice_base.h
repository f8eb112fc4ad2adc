#pragma once

#include <memory>

#include "engine/gui/button.h"
#include "engine/render/material.h"

namespace mv {
class Label;
class Tween;
}  // namespace mv

namespace mirre {

// The player's reduced-motion setting; off without the audio and settings service.
bool collection_motion_reduced();

// The lift shared with the play flow's deck cards: the picture rises and glows while hovered,
// focused or equipped.
class CatalogChoiceBase : public mv::Button {
public:
    CatalogChoiceBase();

    bool equipped = false;
    mv::Control* visual = nullptr;
    mv::MaterialRef glow;
    mv::Label* caption = nullptr;
    float amount = 0.0f;
    bool pointer_over = false;

    void _refresh();
    void _set_amount(float value);

    void _enter_tree() override;
    void _mouse_enter() override;
    void _mouse_exit() override;
    void _focus_enter() override;
    void _focus_exit() override;

protected:
    std::shared_ptr<mv::Tween> motion;
};

}  // namespace mirre
