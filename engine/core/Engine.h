// The engine: owns the scene roots, every live component, the systems that
// modules plug in (physics, drawing, input, tweens) and the frame loop.
//
// One frame:
//   1. advance time (scaled and unscaled)
//   2. Start() of components that have not started
//   3. systems' PreUpdate (input, pointer events)
//   4. fixed steps of 0.02 s game time from the accumulator: FixedUpdate(),
//      then systems' FixedStep (physics)
//   5. Update(), delayed actions, systems' PostUpdate (tweens), LateUpdate()
//   6. systems' Render
//   7. destroys asked for during the frame take effect; pending scene load
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Node.h"
#include "engine/core/Scheduler.h"

namespace bt {

/// A module's hook into the frame loop. Lower Order() runs first in each phase.
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual int Order() const { return 0; }
  virtual void PreUpdate() {}
  virtual void FixedStep(float dt) {}
  virtual void PostUpdate() {}
  virtual void Render() {}
  virtual void EndFrame() {}
};

struct EngineConfig {
  /// No window: time advances by frameTime per frame, real time is simulated too.
  bool headless = true;
  /// Length of one headless frame in seconds.
  float frameTime = 1.0f / 60.0f;
  int screenWidth = 768;
  int screenHeight = 1024;
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  /// The running engine; asserts that one exists.
  static Engine& Get();
  static Engine* Current();

  const EngineConfig& Config() const { return config_; }

  // --- frames --------------------------------------------------------------
  /// One frame: of config.frameTime when headless, else of the real time elapsed.
  void Frame();
  /// One frame of the given unscaled length in seconds.
  void Frame(float unscaledDt);
  void RunFrames(int frames);
  /// Runs frames until the predicate holds or maxFrames ran; true if it held.
  bool RunUntil(const std::function<bool()>& done, int maxFrames);
  bool InFrame() const { return inFrame_; }
  void RequestQuit() { quit_ = true; }
  /// True once RequestQuit ran or a stop signal arrived (StopSignals.h);
  /// RunFrames and the game's window loop stop at the next frame.
  bool QuitRequested() const;

  // --- nodes ---------------------------------------------------------------
  const std::vector<std::unique_ptr<Node>>& Roots() const { return roots_; }
  /// A root by name, or a node by path whose first element is a root's name.
  Node* Find(std::string_view path) const;
  std::vector<Node*> FindWithTag(std::string_view tag) const;
  Node* FindWithTagFirst(std::string_view tag) const;

  /// Destroys a node (with its subtree) or a component at the end of the frame.
  /// Asked between frames (a test, a tool) it destroys at once, so a caller
  /// destroying its own node must do so last.
  static void Destroy(Object* obj);
  /// Destroys after a delay in game seconds.
  static void Destroy(Object* obj, float delaySeconds);
  /// Destroys now (hooks run at once). Not for use inside a physics step.
  static void DestroyImmediate(Object* obj);

  // --- systems -------------------------------------------------------------
  template <class T>
  T* GetSystem() const {
    for (auto& s : systems_)
      if (auto* t = dynamic_cast<T*>(s.get())) return t;
    return nullptr;
  }
  template <class T, class... A>
  T* AddSystem(A&&... args) {
    auto s = std::make_unique<T>(std::forward<A>(args)...);
    T* raw = s.get();
    InsertSystem(std::move(s));
    return raw;
  }
  template <class T>
  T* GetOrAddSystem() {
    if (auto* s = GetSystem<T>()) return s;
    return AddSystem<T>();
  }

  Scheduler& Delays() { return scheduler_; }

  // --- scenes --------------------------------------------------------------
  using SceneBuilder = std::function<void()>;
  /// Registers how to build a scene by name ("GameScene").
  void RegisterScene(std::string name, SceneBuilder builder);
  bool HasScene(std::string_view name) const;
  /// Destroys every root not kept across loads, then builds the scene. Inside
  /// a frame this happens when the frame ends. Returns false for an unknown name.
  bool LoadScene(std::string_view name);
  const std::string& ActiveScene() const { return activeScene_; }

  // --- internals used by Node and Component --------------------------------
  void AdoptRoot(std::unique_ptr<Node> node);
  std::unique_ptr<Node> ReleaseRoot(Node* node);
  void RegisterComponent(Component* c);
  void UnregisterComponent(Component* c);
  void AwakeComponent(Component* c);
  void ActivationChanged(Node* node);
  /// While suspended, added components wait for ResumeAwake (templates use it
  /// so every field is set before any creation set-up runs).
  void SuspendAwake() { ++awakeSuspended_; }
  void ResumeAwake();
  size_t LiveComponentCount() const;

 private:
  void InsertSystem(std::unique_ptr<EngineSystem> s);
  const std::vector<EngineSystem*>& SystemsSnapshot();
  void RunPendingStarts();
  void ProcessDestroys();
  void DestroyNow(Object* obj);
  void RunDestroyHooks(Node* node);
  void RunDestroyHooks(Component* c);
  void CompactRegistry();
  void DoLoadScene(const std::string& name);
  template <class F>
  void ForEachLive(F&& f);

  EngineConfig config_;
  std::vector<std::unique_ptr<Node>> roots_;
  std::vector<Component*> registry_;
  std::vector<WeakRef<Component>> pendingStart_;
  std::vector<WeakRef<Component>> startBatch_;  // the batch being started (RunPendingStarts)
  std::vector<WeakRef<Component>> pendingAwake_;
  std::vector<WeakRef<Object>> pendingDestroy_;
  std::vector<std::unique_ptr<EngineSystem>> systems_;
  std::vector<EngineSystem*> systemsScratch_;
  std::vector<std::pair<std::string, SceneBuilder>> scenes_;
  std::string activeScene_;
  std::string pendingScene_;
  Scheduler scheduler_;
  int awakeSuspended_ = 0;
  bool inFrame_ = false;
  bool quit_ = false;
  bool registryDirty_ = false;
  bool shuttingDown_ = false;
  std::chrono::steady_clock::time_point lastFrame_;
  bool hasLastFrame_ = false;
};

}  // namespace bt
