#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/base/math2d.h"
#include "engine/base/object.h"
#include "engine/base/signal.h"
#include "engine/scene/input_event.h"
#include "engine/scene/node.h"
#include "engine/scene/window_notice.h"

namespace mv {

// Integer results of scene switching.
enum SceneError : int {
    SCENE_OK = 0,
    SCENE_ERR_NOT_REGISTERED = 1,  // no scene under that path
    SCENE_ERR_CANT_CREATE = 2,     // the factory gave nothing
    SCENE_ERR_INVALID = 3,         // a null or already parented root
};

enum class FramePhase { FrameWaits, Advance, Layout, Render };

// A per-tree service of a higher module (GUI, animation) that takes part in the frame.
class TreeSystem {
public:
    virtual ~TreeSystem() = default;
    virtual void on_phase(FramePhase, double /*delta*/) {}
    // The GUI step of input dispatch; true when the event was consumed.
    virtual bool on_gui_input(const InputEvent&) { return false; }
    virtual void on_canvas_resized() {}
    virtual void on_pointer_left_window() {}
};

class SceneTree : public Object {
public:
    SceneTree();
    ~SceneTree() override;

    // The most recently created tree still alive; services made before the first screen use it.
    static SceneTree* current();

    Node* root() const { return root_.get(); }
    Node* current_scene() const { return current_scene_.get(); }

    // --- the frame -------------------------------------------------------------------------
    void step(double delta);
    void set_event_source(EventSource* source) { source_ = source; }
    void push_input(InputEvent event) { pending_input_.push_back(std::move(event)); }
    void push_window_notice(WindowNotice notice) { pending_notices_.push_back(notice); }
    void set_render_callback(std::function<void()> fn) { render_ = std::move(fn); }
    double frame_delta() const { return frame_delta_; }
    std::uint64_t frame_count() const { return frame_count_; }
    bool in_frame() const { return in_frame_; }
    // Game time in seconds: the sum of the deltas of frames run while the tree was not paused and
    // the window was shown and not sent to the background. Watchdogs and deadlines that must
    // stand still in a pause read this instead of the wall clock.
    double game_time() const { return game_time_; }
    std::uint64_t game_time_msec() const { return static_cast<std::uint64_t>(game_time_ * 1000.0); }

    // --- input -------------------------------------------------------------------------------
    // Runs one event through the dispatch phases now (steps call it for queued events):
    // `input_observed`; `_input` from the last node in tree order back to the first (children
    // before their parents, so the topmost overlay hears first); the GUI; `_unhandled_input` in
    // the same order. set_input_as_handled() stops the event, and so does a receiver that leaves
    // the tree while it handles it (the view it closed must not take the same click or key).
    void dispatch_input(const InputEvent& event);
    void set_input_as_handled() { input_handled_ = true; }
    bool is_input_handled() const { return input_handled_; }
    // The pointer in canvas units: the last mouse event's, or before the first one, where the
    // event source says it is.
    Vec2 pointer_position() const;
    void set_emulate_mouse_from_touch(bool on) { emulate_mouse_from_touch_ = on; }
    // Sees every event first, before any node's `_input`; can't consume. A screen root that must
    // track every event (keyboard mode) listens here.
    Signal<const InputEvent&> input_observed;

    // --- pause --------------------------------------------------------------------------------
    void set_paused(bool paused) { paused_ = paused; }
    bool is_paused() const { return paused_; }

    // --- deferred work ----------------------------------------------------------------------
    void call_deferred(std::function<void()> fn);
    // Dropped if `owner` is gone by the time the queue runs.
    void call_deferred(const Object* owner, std::function<void()> fn);
    void queue_delete(std::unique_ptr<Node> node);
    std::size_t pending_deferred_count() const { return deferred_.size(); }

    // --- groups ---------------------------------------------------------------------------------
    std::vector<Node*> nodes_in_group(std::string_view group, const Node* under = nullptr) const;
    // Members under the current screen that are shown (canvas items visible in the tree; other
    // nodes count as shown).
    std::vector<Node*> visible_nodes_in_group(std::string_view group) const;

    // --- scenes ---------------------------------------------------------------------------------
    using SceneFactory = std::function<std::unique_ptr<Node>()>;
    // `pictures`: the program paths of the pictures the scene draws from its first frame. A
    // background load (ResourceLoader) decodes them on its thread first, so building and
    // showing the scene decodes nothing.
    void register_scene(std::string path, SceneFactory factory,
                        std::vector<std::string> pictures = {});
    bool has_scene(std::string_view path) const;
    const std::vector<std::string>& scene_pictures(std::string_view path) const;
    std::unique_ptr<Node> instantiate_scene(std::string_view path) const;
    // The old scene is detached at once and destroyed at the end of the frame.
    int change_scene_to_path(std::string_view path);
    int change_scene_to_node(std::unique_ptr<Node> scene);
    std::optional<bool> ask_screen(std::string_view query) const;

    // --- global services -----------------------------------------------------------------------
    // Services live under the root before the screen, for the whole run; shutdown() calls
    // their hooks last-added first.
    Node* add_service(std::string name, std::unique_ptr<Node> node,
                      std::function<void()> on_shutdown = {});
    Node* service(std::string_view name) const;
    template <class T>
    T* service_as(std::string_view name) const {
        return dynamic_cast<T*>(service(name));
    }
    void shutdown();

    // --- window
    // -----------------------------------------------------------------------------------
    Vec2 canvas_size() const { return canvas_size_; }
    // Applies at once (tests, start-up); platform notices merge per frame instead.
    void set_canvas_size(Vec2 size);
    Signal<> size_changed;  // at most once per frame
    Signal<> close_requested;
    Signal<bool> focus_changed;       // true: gained
    Signal<bool> app_paused_changed;  // true: paused by the system
    Signal<bool> visibility_changed;
    Signal<int> orientation_changed;
    // The pointer left the window (hover has ended by the time this fires).
    Signal<> pointer_left_window;

    void quit(int code = 0) {
        quit_requested_ = true;
        exit_code_ = code;
    }
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }

    // --- systems of higher modules
    // ----------------------------------------------------------------
    template <class T>
    T& system() {
        const std::type_index key(typeid(T));
        for (auto& [type, sys] : systems_)
            if (type == key)
                return static_cast<T&>(*sys);
        auto made = std::make_unique<T>(*this);
        T& ref = *made;
        systems_.emplace_back(key, std::move(made));
        return ref;
    }
    template <class T>
    T* find_system() const {
        const std::type_index key(typeid(T));
        for (auto& [type, sys] : systems_)
            if (type == key)
                return static_cast<T*>(sys.get());
        return nullptr;
    }

private:
    void deliver_notices();
    void announce_canvas_resized();
    void run_process(double delta);
    void flush_deferred();
    void flush_frees();
    void run_phase(FramePhase phase, double delta);
    void dispatch_one(const InputEvent& event);
    // True when a node consumed the event (or left the tree while handling it).
    bool deliver_to_nodes(const InputEvent& event, bool (Node::*wants)() const,
                          void (Node::*hook)(const InputEvent&));

    struct Deferred {
        std::shared_ptr<detail::ObjectLife> owner;
        bool owned = false;
        std::function<void()> fn;
    };
    struct Service {
        std::string name;
        WeakRef<Node> node;
        std::function<void()> on_shutdown;
    };

    std::unique_ptr<Node> root_;
    WeakRef<Node> current_scene_;
    struct SceneEntry {
        std::string path;
        SceneFactory factory;
        std::vector<std::string> pictures;
    };
    std::vector<SceneEntry> scenes_;
    std::vector<Service> services_;
    std::vector<Deferred> deferred_;
    std::vector<std::unique_ptr<Node>> frees_;
    std::vector<std::pair<std::type_index, std::unique_ptr<TreeSystem>>> systems_;
    std::vector<InputEvent> pending_input_;
    std::vector<WindowNotice> pending_notices_;
    EventSource* source_ = nullptr;
    std::function<void()> render_;
    Vec2 canvas_size_{1280, 720};
    Vec2 pointer_position_;
    bool pointer_known_ = false;
    double frame_delta_ = 0.0;
    double game_time_ = 0.0;
    bool window_shown_ = true;
    bool app_in_background_ = false;
    std::uint64_t frame_count_ = 0;
    int exit_code_ = 0;
    bool paused_ = false;
    bool in_frame_ = false;
    bool input_handled_ = false;
    bool emulate_mouse_from_touch_ = true;
    bool quit_requested_ = false;
    bool shut_down_ = false;
};

}  // namespace mv
