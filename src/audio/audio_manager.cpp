/*
 * Plays the game's music and sound cues, keeps the player's settings with their file and the
 * window mode, and closes the game in order. The constructor fills in the host's defaults, reads
 * the settings, then loads sounds and starts the menu track. After that, tree signals, setters and
 * match events only change state or start cues, while _process moves the fades and swaps the music
 * track once the old one is silent. Music volume is the sum of two decibel terms, _gain_db and
 * _transition_db, and goes to the player through _apply_music_volume alone.
 */
#include "audio/audio_manager.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/anim/anim_system.h"
#include "engine/audio/audio_gain.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_stream_ogg.h"
#include "engine/audio/audio_stream_wav.h"
#include "engine/base/clock.h"
#include "engine/io/resource_path.h"
#include "engine/io/user_data.h"
#include "engine/platform/display_server.h"
#include "engine/platform/platform_info.h"
#include "engine/scene/scene_tree.h"
#include "ui/scenario_catalog.h"

namespace mirre {

namespace {

constexpr float SILENT_DB = mv::SILENT_DB;
constexpr std::int64_t CUE_THROTTLE_MSEC = 100;
constexpr std::int64_t MENU_FOCUS_THROTTLE_MSEC = 110;
// Stands for "not played yet": even at tick 0 the difference is 1000 ms, well past the throttle,
// so a cue's first play passes.
constexpr std::int64_t NEVER_MSEC = -1000;
constexpr std::size_t EVENT_MEMORY = 256;

// Fade lengths are in seconds, the unit _process receives; the throttles above are in
// milliseconds.
constexpr double START_FADE = 0.9;
constexpr double TRACK_FADE_IN = 1.1;
constexpr double TRACK_FADE_OUT = 0.55;
constexpr double FOCUS_FADE = 0.65;
constexpr double RESULT_DUCK_FADE = 0.55;
constexpr double CARD_SEQUENCE_DUCK_FADE = 0.18;
constexpr double UNLOCK_FADE = 0.2;
constexpr double EXIT_DELAY = 0.3;

// These scales multiply the linear music level before it is turned into decibels, so they stack:
// both ducks together leave 0.62 * 0.38, about 0.24 of the level, or some 12.6 dB less.
constexpr double MENU_MUSIC_SCALE = 0.78;
constexpr double RESULT_DUCK_SCALE = 0.62;
constexpr double CARD_SEQUENCE_DUCK_SCALE = 0.38;
constexpr float CUE_HEADROOM_DB = -3.0f;

// Signed, so that subtracting the negative NEVER_MSEC gives a plain positive distance.
std::int64_t now_msec() {
    return static_cast<std::int64_t>(mv::ticks_msec());
}

// The floor keeps log10 away from zero: 1.0 gives 0 dB, 0.5 about -6 dB, and 0 gives -80 dB
// instead of minus infinity.
float level_db(double linear) {
    return static_cast<float>(20.0 * std::log10(std::max(linear, 0.0001)));
}

// Slow at both ends, for `t` from 0 to 1: a quarter of the way through, only about 0.146 of the
// distance is covered, so a fade from -80 to 0 dB stands near -68.3 dB there.
float sine_in_out(float from, float to, double t) {
    const double eased = -(std::cos(std::numbers::pi * t) - 1.0) / 2.0;
    return from + (to - from) * static_cast<float>(eased);
}

}  // namespace

AudioManager::AudioManager(AudioManagerHost host) : mv::Node(SERVICE_NAME), _host(std::move(host)) {
    set_process_mode(mv::ProcessMode::Always);
    set_process(true);
    // A server's own mixer and output state replace whatever the caller put in those two fields.
    if (_host.server) {
        _host.mixer = &_host.server->mixer();
        _host.device_output = _host.server->has_output();
    }
    if (!_host.tree) {
        _host.tree = mv::SceneTree::current();
    }
    if (!_host.display) {
        _host.display = mv::DisplayServer::get();
    }
    // Must follow the tree default above, since the lambda copies the tree pointer as it stands
    // now.
    if (!_host.quit && _host.tree) {
        _host.quit = [tree = _host.tree] { tree->quit(); };
    }
    if (!_host.load_stream) {
        _host.load_stream = &AudioManager::load_data_file;
    }
    if (!_host.file_exists) {
        _host.file_exists = [](const std::string& path) { return mv::exists(path); };
    }
    if (_host.settings_path.empty()) {
        _host.settings_path = mv::user_data_path(SETTINGS_FILE);
    }

    // 1. The window's close button asks for the orderly exit instead of quitting at once.
    if (_host.display) {
        _host.display->set_auto_quit(false);
    }
    _connect_tree();
    // 2. Sound only with a display and a device.
    _audio_output = !_is_headless() && _host.device_output && _host.mixer != nullptr;
    // 3, 4.
    _read_settings();
    // Comes before the mixer check, so a game without any audio still gets its window mode.
    _apply_window_mode();
    if (!_host.mixer) {
        return;
    }
    // 5, 6.
    _ensure_audio_buses();
    _load_cues();
    // 7. (Web builds would ask for streamed playback here; our mixer streams on every platform.)
    _music_player = std::make_unique<mv::AudioPlayer>(*_host.mixer, "MirreVantleMusic");
    // The buses must exist by now: the players are attached to them by name.
    _music_player->set_bus("Music");
    auto menu_track = _load_music_track(std::string(MUSIC_PATH));
    _music_player->set_stream(menu_track);
    // 8.
    for (int i = 0; i < SFX_PLAYER_COUNT; ++i) {
        auto player =
            std::make_unique<mv::AudioPlayer>(*_host.mixer, "MirreVantleSFX" + std::to_string(i));
        player->set_bus("SFX");
        _sfx_players[static_cast<std::size_t>(i)] = std::move(player);
    }
    // 9. In a web build the track waits, silent, for the unlocking gesture.
    if (menu_track) {
        // Starting from silence makes the first update a fade-in over START_FADE rather than a
        // jump. The gain is applied before play() so the first samples are not heard at another
        // volume.
        _gain_db = SILENT_DB;
        _apply_music_volume();
        if (_audio_can_start()) {
            _music_player->play();
        }
        _update_music_gain(START_FADE);
    }
}

AudioManager::~AudioManager() {
    stop_and_release();
}

// The tree owns the new service through the unique_ptr; the returned pointer only borrows it.
// `server` and `tree` override the same fields of `host`.
AudioManager* AudioManager::install(mv::SceneTree& tree, mv::AudioServer& server,
                                    AudioManagerHost host) {
    if (tree.service(SERVICE_NAME)) {
        return nullptr;
    }
    host.server = &server;
    host.tree = &tree;
    return static_cast<AudioManager*>(
        tree.add_service(SERVICE_NAME, std::make_unique<AudioManager>(std::move(host))));
}

mv::AudioLoad<mv::AudioStream> AudioManager::load_data_file(const std::string& path) {
    auto load = mv::load_audio_file(mv::resource_path(path).string());
    if (load) {
        load.stream->set_path(path);  // named as the game names it
    }
    return load;
}

// Follows the same tables as _load_cues and must stay in step with it. A variant's first path
// equals its cue's own file, so the search drops it: 20 cues, 8 further takes and the menu track
// make 29 paths.
std::vector<std::string> AudioManager::start_sound_paths() {
    std::vector<std::string> paths;
    for (std::string_view cue : CUES) {
        paths.push_back(cue_path(cue));
    }
    for (const CueVariantPaths& entry : CUE_VARIANT_PATHS) {
        for (std::string_view path : entry.paths) {
            if (std::find(paths.begin(), paths.end(), path) == paths.end()) {
                paths.emplace_back(path);
            }
        }
    }
    paths.emplace_back(MUSIC_PATH);
    return paths;
}

AudioManager* AudioManager::get() {
    mv::SceneTree* tree = mv::SceneTree::current();
    return tree ? tree->service_as<AudioManager>(SERVICE_NAME) : nullptr;
}

// The destructor calls the same release again, which is harmless: the players have no streams left
// and the maps are empty.
void AudioManager::_exit_tree() {
    stop_and_release();
}

void AudioManager::_connect_tree() {
    mv::SceneTree* tree = _host.tree;
    if (!tree) {
        return;
    }
    // The close button and the game's own exit share request_exit, so both get the same delay and
    // release.
    tree->close_requested.connect(this, [this] { request_exit(); });
    // Focus and pause write the same flag, so the latest notice of either kind decides whether
    // audio is active.
    tree->focus_changed.connect(this, [this](bool gained) { set_app_audio_active(gained); });
    tree->app_paused_changed.connect(this, [this](bool paused) { set_app_audio_active(!paused); });
    tree->input_observed.connect(this,
                                 [this](const mv::InputEvent& event) { _observe_input(event); });
}

// at() throws for an index outside 0 to 11; a negative one becomes a huge unsigned value and is
// caught the same way.
const mv::AudioPlayer& AudioManager::sfx_player(int index) const {
    return *_sfx_players.at(static_cast<std::size_t>(index));
}

// ---------------------------------------------------------------- settings

AudioSettings AudioManager::_settings() const {
    // Filled by position: the order must match the fields of AudioSettings, and two swapped levels
    // or flags would still compile. The selected scenario and difficulty are not passed, so they
    // are not saved.
    return AudioSettings{music_level, sfx_level,      music_muted,
                         sfx_muted,   reduced_motion, fullscreen};
}

void AudioManager::_read_settings() {
    mv::ConfigFile file;
    if (_host.settings_path.empty() ||
        file.load(_host.settings_path) != mv::ConfigFile::Status::Ok) {
        return;  // defaults; the first setter creates the file
    }
    const AudioSettings settings = read_audio_settings(file);
    // Assigned directly rather than through the setters, which would write the file back and emit
    // settings_changed once per field.
    music_level = settings.music_level;
    sfx_level = settings.sfx_level;
    music_muted = settings.music_muted;
    sfx_muted = settings.sfx_muted;
    reduced_motion = settings.reduced_motion;
    fullscreen = settings.fullscreen;
}

void AudioManager::_write_settings() {
    if (!_host.settings_path.empty()) {
        write_audio_settings(_settings()).save(_host.settings_path);  // failures go unreported
    }
}

// Last step of each setter: the field is already changed and the file written when listeners run,
// so they can read either.
void AudioManager::_settings_setter_done() {
    _write_settings();
    settings_changed.emit();
}

void AudioManager::set_music_level(double value) {
    music_level = clamp_level(value, AudioSettings::DEFAULT_MUSIC_LEVEL);
    // Without a duration the gain jumps at once and any running gain fade is dropped, so a dragged
    // slider is heard immediately.
    _update_music_gain();
    _settings_setter_done();
}

// Affects the next cue only: a cue's volume is fixed when it starts, so sounds already playing
// keep theirs. The same holds for muting below.
void AudioManager::set_sfx_level(double value) {
    sfx_level = clamp_level(value, AudioSettings::DEFAULT_SFX_LEVEL);
    _settings_setter_done();
}

void AudioManager::set_music_muted(bool value) {
    music_muted = value;
    _update_music_gain();
    _settings_setter_done();
}

void AudioManager::set_sfx_muted(bool value) {
    sfx_muted = value;
    _settings_setter_done();
}

void AudioManager::set_reduced_motion(bool value) {
    reduced_motion = value;
    _settings_setter_done();
}

bool AudioManager::stored_fullscreen(const std::filesystem::path& settings_path) {
    mv::ConfigFile file;
    const std::filesystem::path path =
        settings_path.empty() ? mv::user_data_path(SETTINGS_FILE) : settings_path;
    if (file.load(path) != mv::ConfigFile::Status::Ok)
        return AudioSettings{}.fullscreen;
    return read_audio_settings(file).fullscreen;
}

void AudioManager::set_fullscreen(bool enabled) {
    fullscreen = enabled;
    _apply_window_mode();
    _settings_setter_done();
}

void AudioManager::select_scenario(int scenario_id) {
    selected_scenario_id = Scenarios::valid_id(scenario_id);
}

void AudioManager::_apply_window_mode() {
    mv::DisplayServer* display = _host.display;
    // The headless test has to come first, as it also covers a null display, which is dereferenced
    // below.
    if (_is_headless() || mv::PlatformInfo::is_mobile()) {
        return;
    }
    if (fullscreen) {
        display->set_window_mode(mv::WindowMode::Fullscreen);
        return;
    }
    // Leaves full screen before the size and position are set, as those are meant for the window.
    display->set_window_mode(mv::WindowMode::Windowed);
    const mv::Rect2 rect = display->usable_screen_rect();
    const ScreenArea usable{static_cast<int>(std::lround(rect.position.x)),
                            static_cast<int>(std::lround(rect.position.y)),
                            static_cast<int>(std::lround(rect.size.x)),
                            static_cast<int>(std::lround(rect.size.y))};
    // A screen that reports no usable area leaves the window's size and place as they are.
    if (usable.width > 0 && usable.height > 0) {
        const ScreenArea window = windowed_area(usable);
        display->set_window_size(
            mv::Vec2(static_cast<float>(window.width), static_cast<float>(window.height)));
        display->set_window_position(
            mv::Vec2(static_cast<float>(window.x), static_cast<float>(window.y)));
    }
}

// ---------------------------------------------------------------- loading

void AudioManager::_ensure_audio_buses() {
    mv::AudioMixer& mixer = *_host.mixer;
    for (const char* name : {"Music", "SFX"}) {
        int index = mixer.bus_index(name);
        // A bus that already exists is reused, so a second service on the same mixer adds no
        // duplicates. A new bus is appended, which makes it the last index.
        if (index < 0) {
            mixer.add_bus();
            index = mixer.bus_count() - 1;
            mixer.set_bus_name(index, name);
        }
        mixer.set_bus_send(index, "Master");
    }
}

void AudioManager::_load_cues() {
    // A cue's own file is also the first of its variants: load each file once.
    std::map<std::string, std::shared_ptr<const mv::AudioStream>> by_path;
    auto load = [&](const std::string& path) -> std::shared_ptr<const mv::AudioStream> {
        if (auto known = by_path.find(path); known != by_path.end()) {
            return known->second;
        }
        // A null result is remembered too, so a missing file is looked up once, not again for its
        // variant entry.
        auto sound = _host.file_exists(path) ? _host.load_stream(path).stream : nullptr;
        by_path.emplace(path, sound);
        return sound;
    };
    for (std::string_view cue : CUES) {
        // A cue whose own file is missing gets no entry, and _play_cue then ignores it, even if
        // variants of it were loaded.
        if (auto sound = load(cue_path(cue))) {
            _cues.emplace(std::string(cue), std::move(sound));
        }
    }
    for (const CueVariantPaths& entry : CUE_VARIANT_PATHS) {
        std::vector<std::shared_ptr<const mv::AudioStream>> sounds;
        for (std::string_view path : entry.paths) {
            if (auto sound = load(std::string(path))) {
                sounds.push_back(std::move(sound));
            }
        }
        // Only the takes that loaded are kept, in table order; with one of three missing, the
        // rotation simply runs over two.
        if (!sounds.empty()) {
            _variants.emplace(std::string(entry.cue), std::move(sounds));
        }
    }
}

// Tracks are cached with looping already set up, so going back to the menu reuses the loaded
// stream. The stream is not const, unlike the cues', because its loop has to be set here.
std::shared_ptr<mv::AudioStream> AudioManager::_load_music_track(const std::string& path) {
    if (auto cached = _music_tracks.find(path); cached != _music_tracks.end()) {
        return cached->second;
    }
    auto load = _host.load_stream(path);
    if (!load) {
        return nullptr;  // not cached: tried again next time
    }
    if (auto* wav = dynamic_cast<mv::AudioStreamWav*>(load.stream.get())) {
        // The whole file, in its own frames: a loop end counted at the mix rate would cut short
        // (or overrun) any file recorded at another rate.
        wav->set_loop_mode(mv::AudioStreamWav::LoopMode::Forward);
        wav->set_loop_begin(0);
        wav->set_loop_end(wav->frame_count());
    } else if (auto* ogg = dynamic_cast<mv::AudioStreamOgg*>(load.stream.get())) {
        ogg->set_loop(true);
    }
    _music_tracks.emplace(path, load.stream);
    return load.stream;
}

// ---------------------------------------------------------------- cues

bool AudioManager::_is_web() const {
    return mv::PlatformInfo::is_web();
}

bool AudioManager::_is_headless() const {
    return _host.display == nullptr || mv::PlatformInfo::is_headless();
}

// Any start of a sound goes through this test; in a web build it stays false until _observe_input
// sees the first press.
bool AudioManager::_audio_can_start() const {
    return _audio_output && (!_is_web() || _web_unlocked);
}

void AudioManager::play_ui(std::string_view cue_id) {
    if (cue_id == "menu_focus") {
        const std::int64_t now = now_msec();
        // A stricter limit than the general one in _play_cue, kept on its own clock: focus moves
        // at 0, 105 and 115 ms sound at 0 and 115.
        if (now - _last_menu_focus_msec < MENU_FOCUS_THROTTLE_MSEC) {
            return;
        }
        _last_menu_focus_msec = now;
    }
    _play_cue(cue_id);
}

void AudioManager::_play_cue(std::string_view cue_id) {
    auto cue = _cues.find(cue_id);
    // A zero level counts as muted; otherwise the cue would hold one of the players while playing
    // at the -80 dB floor.
    if (!_audio_can_start() || sfx_muted || !(sfx_level > 0.0) || !_app_active ||
        cue == _cues.end()) {
        return;
    }
    const std::int64_t now = now_msec();
    auto last = _last_cue_msec.find(cue_id);
    const std::int64_t last_msec = last == _last_cue_msec.end() ? NEVER_MSEC : last->second;
    if (now - last_msec < CUE_THROTTLE_MSEC) {
        return;
    }
    // Noted before a player is looked for, so a cue dropped because all players are busy still
    // starts its throttle period.
    _last_cue_msec.insert_or_assign(std::string(cue_id), now);

    auto free_player = std::find_if(_sfx_players.begin(), _sfx_players.end(),
                                    [](const auto& player) { return !player->is_playing(); });
    if (free_player == _sfx_players.end()) {
        return;  // a sounding cue is never cut off for a new one
    }
    mv::AudioPlayer& player = **free_player;
    player.stop();
    std::shared_ptr<const mv::AudioStream> sound = cue->second;
    if (auto variants = _variants.find(cue_id);
        variants != _variants.end() && cue_rotates_variants(cue_id)) {
        // The counter starts at 0 and moves on only when the cue really plays, so three takes
        // sound in the order 0, 1, 2, 0. Taking the remainder keeps the index within the takes
        // that loaded.
        std::uint64_t& counter = _rotation[std::string(cue_id)];
        sound = variants->second[counter % variants->second.size()];
        ++counter;
    }
    player.set_stream(std::move(sound));
    player.set_pitch_scale(1.0f);
    // Decibel terms add up: `card_deal` at a level of 0.5 plays at -6 + 5 - 3, about -4 dB.
    player.set_volume_db(level_db(sfx_level) + cue_gain_db(cue_id) + CUE_HEADROOM_DB);
    player.play();
}

// Lets each event sound once, however often it is reported. The key joins all four values, as in
// "land|s1|2|7", so a new session, generation or revision counts as a new event.
bool AudioManager::_accept_event(std::string_view kind, std::string_view session_id,
                                 std::int64_t generation, std::int64_t revision) {
    std::string key = std::string(kind) + "|" + std::string(session_id) + "|" +
                      std::to_string(generation) + "|" + std::to_string(revision);
    if (!_event_keys.insert(key).second) {
        return false;
    }
    _event_order.push_back(std::move(key));
    // The queue and the set hold the same keys; the 257th pushes out the oldest from both, which
    // bounds memory but lets that event be accepted again.
    if (_event_order.size() > EVENT_MEMORY) {
        _event_keys.erase(_event_order.front());
        _event_order.pop_front();
    }
    return true;
}

void AudioManager::on_card_landed(std::string_view session_id, std::int64_t generation,
                                  std::int64_t state_revision) {
    if (_accept_event("land", session_id, generation, state_revision)) {
        _play_cue("card_place");
    }
}

void AudioManager::on_capture_presented(std::string_view session_id, std::int64_t generation,
                                        std::int64_t state_revision, int cell) {
    // The cell is part of the kind, so several captures in one revision are separate events. Those
    // closer together than the cue throttle still give a single sound.
    if (_accept_event("capture_" + std::to_string(cell), session_id, generation, state_revision)) {
        _play_cue("card_capture");
    }
}

void AudioManager::on_turn_started(std::string_view session_id, std::int64_t generation,
                                   std::int64_t state_revision, std::string_view actor) {
    // The actor is tested first, so a turn of anyone else does not use up the key.
    if (actor == "ai" && _accept_event("turn", session_id, generation, state_revision)) {
        _play_cue("turn_transition");
    }
}

void AudioManager::on_action_resolved(std::string_view session_id, std::int64_t generation,
                                      std::int64_t resulting_state_revision,
                                      std::string_view outcome, int capture_count) {
    if (!_accept_event("action", session_id, generation, resulting_state_revision)) {
        return;
    }
    // A finished match outranks what the last move did: a winning move that also captured plays
    // only `result_win`.
    if (outcome == "win") {
        _play_cue("result_win");
    } else if (outcome == "loss") {
        _play_cue("result_loss");
    } else if (outcome == "draw") {
        _play_cue("result_draw");
    } else if (capture_count > 0 || outcome == "capture") {
        _play_cue("card_capture");
    } else {
        _play_cue("card_place");
    }
}

// ---------------------------------------------------------------- music

float AudioManager::_music_gain() const {
    if (music_muted || !_app_active) {
        return 0.0f;
    }
    // In the menu a level of 1.0 gives 0.78, about -2.2 dB; with the result duck it is 0.78 * 0.62
    // = 0.48, about -6.3 dB.
    double gain = music_level * (_music_context == "menu" ? MENU_MUSIC_SCALE : 1.0);
    if (_result_ducked) {
        gain *= RESULT_DUCK_SCALE;
    }
    if (_card_sequence_ducked) {
        gain *= CARD_SEQUENCE_DUCK_SCALE;
    }
    return static_cast<float>(gain);
}

void AudioManager::_update_music_gain(double duration) {
    const float gain = _music_gain();
    const float target = gain > 0.0f ? level_db(gain) : SILENT_DB;
    _gain_fade.running = false;
    if (duration <= 0.0) {
        _gain_db = target;
    } else {
        // Starts from the current gain, not from the old target, so a change in the middle of a
        // fade continues without a jump.
        _gain_fade = Animation{true, _gain_db, target, duration, 0.0};
    }
    _apply_music_volume();
}

void AudioManager::_apply_music_volume() {
    if (_transition.running) {
        // The change's own term follows the gain, so the old track is silent when it is stopped
        // even if the gain rose during the fade-out (focus regained, music unmuted).
        const float t =
            static_cast<float>(std::min(1.0, _transition.elapsed / _transition.duration));
        // At t = 1 the term is SILENT_DB - _gain_db, so the sum is exactly silence: if silence is
        // -80 dB and the gain -10 dB, it ends at -70. min() keeps the term from raising the volume
        // when the gain is already below silence.
        _transition_db = _transition.from * (1.0f - t) + std::min(0.0f, SILENT_DB - _gain_db) * t;
    }
    if (_music_player) {
        _music_player->set_volume_db(std::max(SILENT_DB, _gain_db + _transition_db));
    }
}

void AudioManager::set_music_context(std::string_view context) {
    // Asking for the current context again leaves the music running; only a real change fades and
    // restarts it.
    if (context == _music_context) {
        return;
    }
    _music_context = std::string(context);
    _queue_music_transition(_music_context);
}

void AudioManager::start_battle_music(int scenario_id) {
    if (scenario_id != 0) {
        select_scenario(scenario_id);
    }
    // Queues a change even when a duel is already on, so each new duel restarts its music. A
    // scenario of 0 keeps the earlier selection.
    _music_context = "duel";
    _queue_music_transition(_music_context);
}

void AudioManager::_queue_music_transition(const std::string& context) {
    // The gain stays where it is rather than moving to the new context's scale, so the old track
    // fades from the volume it had.
    _gain_fade.running = false;
    // The track change has a term of its own that reaches silence at the end of the fade-out;
    // gain changes meanwhile still apply (see _apply_music_volume).
    _transition = Animation{true, _transition_db, SILENT_DB, TRACK_FADE_OUT, 0.0};
    _transition_context = context;
    _apply_music_volume();
}

void AudioManager::_replace_music(const std::string& context) {
    if (context != _music_context || !_music_player) {
        return;
    }
    // The scenario is read now, at the end of the fade-out, so a selection made during the fade
    // still decides the track.
    const std::string path = _music_context == "duel" ? Scenarios::music_path(selected_scenario_id)
                                                      : std::string(MUSIC_PATH);
    auto track = _load_music_track(path);
    // Either way the change's own fade is over; without a new track the old one stays at
    // silence until the next gain change raises it.
    _transition_db = 0.0f;
    _gain_fade.running = false;
    _gain_db = SILENT_DB;
    _apply_music_volume();
    if (!track) {
        return;
    }
    _music_player->stop();
    _music_player->set_stream(track);
    if (_audio_can_start()) {
        _music_player->play();
    }
    _update_music_gain(TRACK_FADE_IN);
}

void AudioManager::set_result_duck(bool active) {
    _result_ducked = active;
    _update_music_gain(RESULT_DUCK_FADE);
}

void AudioManager::set_card_sequence_duck(bool active) {
    // Repeated calls are ignored, so they do not restart a fade that is under way.
    if (active == _card_sequence_ducked) {
        return;
    }
    _card_sequence_ducked = active;
    _update_music_gain(CARD_SEQUENCE_DUCK_FADE);
}

void AudioManager::set_app_audio_active(bool active) {
    _app_active = active;
    _update_music_gain(FOCUS_FADE);
    // Cues stop at once and are not resumed later, while the music plays on and fades to silence,
    // so it continues from its running position when audio is active again.
    if (!active) {
        for (auto& player : _sfx_players) {
            if (player) {
                player->stop();
            }
        }
    }
}

// ---------------------------------------------------------------- input, exit, frames

void AudioManager::_observe_input(const mv::InputEvent& event) {
    // During the exit delay a press must not start the music that was just released.
    if (!_is_web() || _closing) {
        return;
    }
    using Type = mv::InputEvent::Type;
    const bool press =
        event.pressed && (event.type == Type::MouseButton || event.type == Type::Touch ||
                          (event.type == Type::Key && !event.echo));
    if (!press) {
        return;
    }
    // Set before _audio_can_start is asked below, which would otherwise still refuse.
    _web_unlocked = true;
    // A press shows that the player is in the game, even if no focus notice has come.
    if (!_app_active) {
        set_app_audio_active(true);
    }
    if (_music_player && _music_player->stream() && !_music_player->is_playing() &&
        _audio_can_start()) {
        _music_player->play();
        _update_music_gain(UNLOCK_FADE);
    }
}

// Can be called repeatedly and without any players. With _cues empty, later calls of _play_cue
// find nothing and return.
void AudioManager::stop_and_release() {
    _gain_fade.running = false;
    _transition.running = false;
    for (auto& player : _sfx_players) {
        if (player) {
            player->stop();
            player->set_stream(nullptr);
        }
    }
    if (_music_player) {
        _music_player->stop();
        _music_player->set_stream(nullptr);
    }
    _cues.clear();
    _variants.clear();
}

void AudioManager::request_exit() {
    // The first request wins; further clicks on the close button neither restart the delay nor
    // quit twice.
    if (_closing) {
        return;
    }
    _closing = true;
    stop_and_release();
    if (!_host.tree) {
        if (_host.quit) {
            _host.quit();
        }
        return;
    }
    // Not pausable: a paused game must still close.
    _exit_timer = mv::AnimSystem::of(*_host.tree).create_timer(EXIT_DELAY, /*pausable=*/false);
    _exit_timer->timeout.connect(this, [this] {
        if (_host.quit) {
            _host.quit();
        }
    });
}

void AudioManager::_process(double delta_seconds) {
    // Written this way round so that NaN is turned away as well as negative time; either would
    // spoil the elapsed sums.
    if (!(delta_seconds >= 0.0)) {
        return;
    }
    if (_host.server) {
        _host.server->update(delta_seconds);
    }
    if (_gain_fade.running) {
        _gain_fade.elapsed += delta_seconds;
        // Capped at 1, so a long frame ends the fade exactly on its target instead of running back
        // along the cosine.
        const double t = std::min(1.0, _gain_fade.elapsed / _gain_fade.duration);
        _gain_db = sine_in_out(_gain_fade.from, _gain_fade.to, t);
        _gain_fade.running = t < 1.0;
    }
    bool transition_done = false;
    if (_transition.running) {
        _transition.elapsed += delta_seconds;
        transition_done = _transition.elapsed >= _transition.duration;
    }
    // Applied before the swap, so the old track has reached silence by the time _replace_music
    // stops it.
    _apply_music_volume();
    if (transition_done) {
        _transition.running = false;
        _replace_music(_transition_context);
    }
}

}  // namespace mirre
