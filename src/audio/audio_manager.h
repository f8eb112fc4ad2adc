#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "audio/audio_cues.h"
#include "audio/audio_settings.h"
#include "engine/audio/audio_stream.h"
#include "engine/base/signal.h"
#include "engine/scene/node.h"

namespace mv {
class AudioMixer;
class AudioPlayer;
class AudioServer;
class DisplayServer;
class SceneTimer;
class SceneTree;
struct InputEvent;
}  // namespace mv

namespace mirre {

// What the service is given by the app (and by tests, with fakes).
struct AudioManagerHost {
    // The engine's audio service; when given, it provides the two fields below and is updated
    // every frame.
    mv::AudioServer* server = nullptr;
    mv::AudioMixer* mixer = nullptr;
    // Whether a sound device opened; with none (or a headless display) nothing is started.
    bool device_output = false;
    // The window. Default: the display server the app set; none counts as a headless display.
    mv::DisplayServer* display = nullptr;
    // Delivers the window's notices and input, runs the exit timer and quits. Default: the
    // current tree.
    mv::SceneTree* tree = nullptr;
    // Empty: the settings file in the user data folder.
    std::filesystem::path settings_path;
    // Default: data files under the resource root.
    std::function<mv::AudioLoad<mv::AudioStream>(const std::string& path)> load_stream;
    std::function<bool(const std::string& path)> file_exists;
    // Ends the game. Default: the tree's quit.
    std::function<void()> quit;
};

// The global audio and settings service: the player's settings and their file, the window mode,
// the next duel's scenario and difficulty, the music with its fades and ducks, the sound cues, and
// the orderly exit. A service node of the scene tree that keeps processing while the game is
// paused: the fades and the exit timer never stand still (the duel's menu dialog pauses the game,
// and closing the window there must still quit).
class AudioManager : public mv::Node {
public:
    static constexpr const char* SETTINGS_FILE = "audio_settings.cfg";
    static constexpr const char* SERVICE_NAME = "AudioManager";

    explicit AudioManager(AudioManagerHost host);
    // Leaving at shutdown releases every sound.
    ~AudioManager() override;

    // Creates the service on `server` and registers it with the tree under SERVICE_NAME; call it
    // once, before the first screen. The server must outlive the tree (the service's players
    // live in its mixer). Null if a service of that name exists already.
    static AudioManager* install(mv::SceneTree& tree, mv::AudioServer& server,
                                 AudioManagerHost host = {});
    // The service of the current tree (null before install).
    static AudioManager* get();
    // A sound data file by its program path, found below the resource root (the default
    // load_stream).
    static mv::AudioLoad<mv::AudioStream> load_data_file(const std::string& path);
    // The sound files the service loads as it starts, in its order: each cue's own file, the
    // further variant takes, then the menu track.
    static std::vector<std::string> start_sound_paths();
    // Whether the settings file (default: the one in the user data folder) asks for full screen,
    // read before the window exists so that it opens in that mode (true without a readable file).
    static bool stored_fullscreen(const std::filesystem::path& settings_path = {});

    // ---- settings (read directly; written through the setters, selected_difficulty directly)
    double music_level = AudioSettings::DEFAULT_MUSIC_LEVEL;
    double sfx_level = AudioSettings::DEFAULT_SFX_LEVEL;
    bool music_muted = false;
    bool sfx_muted = false;
    bool reduced_motion = false;
    bool fullscreen = true;
    int selected_scenario_id = 1;
    std::string selected_difficulty = "medio";

    // Emitted by each settings setter after the file is written, changed or not.
    mv::Signal<> settings_changed;

    void set_music_level(double value);
    void set_sfx_level(double value);
    void set_music_muted(bool value);
    void set_sfx_muted(bool value);
    void set_reduced_motion(bool value);
    void set_fullscreen(bool enabled);
    void select_scenario(int scenario_id);

    // ---- cues and match events
    void play_ui(std::string_view cue_id);
    void on_card_landed(std::string_view session_id, std::int64_t generation,
                        std::int64_t state_revision);
    void on_capture_presented(std::string_view session_id, std::int64_t generation,
                              std::int64_t state_revision, int cell);
    void on_turn_started(std::string_view session_id, std::int64_t generation,
                         std::int64_t state_revision, std::string_view actor);
    void on_action_resolved(std::string_view session_id, std::int64_t generation,
                            std::int64_t resulting_state_revision, std::string_view outcome,
                            int capture_count);

    // ---- music
    void set_music_context(std::string_view context);
    void start_battle_music(int scenario_id = 0);
    void set_result_duck(bool active);
    void set_card_sequence_duck(bool active);
    void set_app_audio_active(bool active);

    // ---- exit
    void request_exit();
    void stop_and_release();

    // Advances the fades and the track change.
    void _process(double delta_seconds) override;
    void _exit_tree() override;

    // ---- for the screens' tests and the debug overlay
    const std::string& music_context() const { return _music_context; }
    bool audio_output() const { return _audio_output; }
    bool closing() const { return _closing; }
    const mv::AudioPlayer& music_player() const { return *_music_player; }
    const mv::AudioPlayer& sfx_player(int index) const;
    // The music player's volume is the gain (level, context, ducks) plus the track change's own
    // fade, both in decibels, so neither undoes the other.
    float music_gain_db() const { return _gain_db; }
    float music_transition_db() const { return _transition_db; }

private:
    struct Animation {
        bool running = false;
        float from = 0.0f;
        float to = 0.0f;
        double duration = 0.0;
        double elapsed = 0.0;
    };

    void _read_settings();
    void _write_settings();
    AudioSettings _settings() const;
    void _apply_window_mode();
    void _ensure_audio_buses();
    void _load_cues();
    void _play_cue(std::string_view cue_id);
    bool _accept_event(std::string_view kind, std::string_view session_id, std::int64_t generation,
                       std::int64_t revision);
    float _music_gain() const;
    void _update_music_gain(double duration = 0.0);
    void _queue_music_transition(const std::string& context);
    void _replace_music(const std::string& context);
    std::shared_ptr<mv::AudioStream> _load_music_track(const std::string& path);
    bool _audio_can_start() const;
    bool _is_web() const;
    bool _is_headless() const;
    void _apply_music_volume();
    void _settings_setter_done();
    void _connect_tree();
    // Sees every input event without consuming it: in a web build the first press unlocks audio.
    void _observe_input(const mv::InputEvent& event);

    AudioManagerHost _host;
    std::unique_ptr<mv::AudioPlayer> _music_player;
    std::array<std::unique_ptr<mv::AudioPlayer>, SFX_PLAYER_COUNT> _sfx_players;

    std::map<std::string, std::shared_ptr<const mv::AudioStream>, std::less<>> _cues;
    std::map<std::string, std::vector<std::shared_ptr<const mv::AudioStream>>, std::less<>>
        _variants;
    std::map<std::string, std::shared_ptr<mv::AudioStream>, std::less<>> _music_tracks;
    std::map<std::string, std::uint64_t, std::less<>> _rotation;
    std::map<std::string, std::int64_t, std::less<>> _last_cue_msec;
    std::int64_t _last_menu_focus_msec = -1000;
    std::unordered_set<std::string> _event_keys;
    std::deque<std::string> _event_order;

    std::string _music_context = "menu";
    bool _app_active = true;
    bool _result_ducked = false;
    bool _card_sequence_ducked = false;
    bool _audio_output = false;
    bool _web_unlocked = false;
    bool _closing = false;

    float _gain_db = -80.0f;
    float _transition_db = 0.0f;
    Animation _gain_fade;
    Animation _transition;
    std::string _transition_context;
    std::shared_ptr<mv::SceneTimer> _exit_timer;
};

}  // namespace mirre
