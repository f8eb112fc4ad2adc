#pragma once

#include <algorithm>
#include <memory>
#include <string_view>

#include "audio/audio_manager.h"
#include "engine/gui/button.h"
#include "engine/gui/style_box.h"

namespace mirre {

// Small helpers the menu and its play flow share.

inline void play_menu_cue(std::string_view cue_id) {
    if (AudioManager* audio = AudioManager::get())
        audio->play_ui(cue_id);
}

inline bool menu_motion_reduced() {
    const AudioManager* audio = AudioManager::get();
    return audio && audio->reduced_motion;
}

// The scale at which content of size `need` fits `room`, never above 1; 1 when either is empty.
inline float fit_scale(mv::Vec2 need, mv::Vec2 room) {
    if (need.x <= 0 || need.y <= 0 || room.x <= 0 || room.y <= 0)
        return 1.0f;
    return std::min({1.0f, room.x / need.x, room.y / need.y});
}

// A flat box of one colour with rounded corners and an optional border.
inline std::shared_ptr<mv::StyleBoxFlat> flat_style(mv::Color fill, float radius,
                                                    mv::Color border = {0, 0, 0, 0},
                                                    float border_width = 0) {
    auto style = std::make_shared<mv::StyleBoxFlat>();
    style->set_bg_color(fill);
    style->set_corner_radius_all(radius);
    style->set_border_color(border);
    style->set_border_width_all(border_width);
    return style;
}

// Nothing of the engine button's own look shows in any state.
inline void clear_button_look(mv::Button& button) {
    for (mv::ButtonStyle s :
         {mv::ButtonStyle::Normal, mv::ButtonStyle::Hover, mv::ButtonStyle::Pressed,
          mv::ButtonStyle::Focus, mv::ButtonStyle::Disabled})
        button.set_style(s, std::make_shared<mv::StyleBoxEmpty>());
}

}  // namespace mirre
