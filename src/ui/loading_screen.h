#pragma once

#include <cstdint>
#include <string>

#include "engine/anim/task.h"
#include "engine/gui/control.h"

namespace mv {
class Label;
class ProgressBar;
}  // namespace mv

namespace mirre {

// The first screen of the game: the menu loads in the background behind a picture, a progress bar
// with its percentage and a short message, then the menu takes over. The bar is paced to take at
// least three seconds, however fast the load, and never jumps.
class LoadingScreen : public mv::Control {
public:
    static constexpr const char* MENU = "src/ui/main_menu";
    static constexpr const char* BACKGROUND = "assets/ui/loading/loading_background.png";
    static constexpr const char* BAR = "assets/ui/loading/loading_bar.png";
    static constexpr const char* FONT = "assets/fonts/BarlowSemiCondensed-Medium.ttf";

    static constexpr const char* WAIT_TEXT = "Aguarde, estamos atualizando os recursos do jogo.";
    static constexpr const char* REFUSED_TEXT =
        "Não foi possível preparar os recursos. Reinicie o jogo.";
    static constexpr const char* FAILED_TEXT = "Falha ao carregar os recursos. Reinicie o jogo.";

    // The bar needs this long to fill, and moves at most this much (of 100) a second.
    static constexpr double MINIMUM_SECONDS = 3.0;
    static constexpr double MAX_SPEED = 55.0;
    static constexpr double SWITCH_DELAY = 0.15;

    LoadingScreen();

    // The value the bar shows, 0 to 100.
    double shown() const { return _shown; }
    // The bar is full and the switch to the menu has started.
    bool complete() const { return _complete; }
    // A failure message ended the screen's work.
    bool stopped() const { return _stopped; }
    const mv::Label* percent_label() const { return _percent; }
    const mv::Label* message_label() const { return _message; }
    const mv::ProgressBar* bar_fill() const { return _fill; }

    // "0%" to "100%": the whole part of the shown value.
    static std::string percent_text(double shown);
    // The percent text's size for a bar area `bar_width` wide: "100%" fits its slot, from 8 to 16.
    static int percent_font_size(float bar_width);

    void _enter_tree() override;
    void _process(double delta) override;

private:
    void build();
    void lay_out_bar();
    void request_menu();
    void stop_with(const char* message);
    mv::Task enter_steps();
    mv::Task switch_steps();

    mv::Control* _bar_area = nullptr;
    mv::Control* _frame = nullptr;
    mv::ProgressBar* _fill = nullptr;
    mv::Label* _percent = nullptr;
    mv::Label* _message = nullptr;
    std::uint64_t _started_ms = 0;
    double _shown = 0;
    bool _complete = false;
    bool _requested = false;
    bool _stopped = false;
};

}  // namespace mirre
