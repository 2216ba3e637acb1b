/*
 * Drives the game frame by frame and controls the life of nodes and components. A component is
 * registered, woken by AwakeComponent once its node is active, queued for Start, and from then on
 * visited by the passes of Frame. Destroys and scene loads asked for inside a frame are queued and
 * carried out near its end, so the passes do not lose objects under them. Hooks may add, destroy
 * or reactivate almost anything, which is why lists are copied into weak references or swapped out
 * before hooks run.
 */
#include "engine/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/core/StopSignals.h"
#include "engine/core/Time.h"

namespace bt {

namespace {
Engine* gCurrent = nullptr;
constexpr float kMaxDeltaTime = 1.0f / 3.0f;  // a long stall never runs more physics than this
}  // namespace

Engine::Engine(EngineConfig config) : config_(config) {
  assert(!gCurrent && "only one engine at a time");
  gCurrent = this;
  Time::Current() = Time::State{};
  Screen::SetSize(config.screenWidth, config.screenHeight);
}

// The order matters: hooks run first, then nodes go, then delayed actions and systems. gCurrent is
// cleared after them because component destructors still unregister through it.
Engine::~Engine() {
  shuttingDown_ = true;
  // Run the destroy hooks of everything still alive, while systems exist.
  for (auto& r : roots_) RunDestroyHooks(r.get());
  roots_.clear();
  scheduler_.Clear();
  systems_.clear();
  gCurrent = nullptr;
  Time::Current() = Time::State{};
}

Engine& Engine::Get() {
  assert(gCurrent && "no engine is running");
  return *gCurrent;
}

Engine* Engine::Current() { return gCurrent; }

// ---------------------------------------------------------------------------
// Frame loop

void Engine::Frame() {
  if (config_.headless) {
    Frame(config_.frameTime);
    return;
  }
  auto now = std::chrono::steady_clock::now();
  // The first frame has no earlier time stamp to measure from, so it takes the configured length.
  float dt = hasLastFrame_ ? std::chrono::duration<float>(now - lastFrame_).count() : config_.frameTime;
  lastFrame_ = now;
  hasLastFrame_ = true;
  Frame(dt);
}

// Walks by index because a hook may add components and reallocate registry_. Empty entries are
// components destroyed since the last compaction.
template <class F>
void Engine::ForEachLive(F&& f) {
  size_t n = registry_.size();  // components added during the pass wait for the next frame
  for (size_t i = 0; i < n; ++i) {
    Component* c = registry_[i];
    if (c && c->started_ && !c->IsDestroyPending() && c->IsActiveAndEnabled()) f(c);
  }
}

void Engine::Frame(float unscaledDt) {
  // While this is set, Destroy and LoadScene queue their work instead of doing it at once.
  inFrame_ = true;
  auto& t = Time::Current();
  unscaledDt = std::max(0.0f, unscaledDt);
  t.unscaledDeltaTime = unscaledDt;
  t.unscaledTime += unscaledDt;
  // Only game time is capped. A 2 s stall at time scale 1 gives a deltaTime of 0.333, which is 16
  // fixed steps of 0.02 from an empty accumulator, while unscaledTime advances the full 2 s.
  t.deltaTime = std::min(unscaledDt, kMaxDeltaTime) * t.timeScale;
  t.time += t.deltaTime;
  ++t.frameCount;

  RunPendingStarts();
  for (auto* s : SystemsSnapshot()) s->PreUpdate();

  t.fixedAccumulator += t.deltaTime;
  const double step = t.fixedDeltaTime;
  // The tolerance lets a sum that rounding left just under a step still count as one. It can leave
  // the accumulator slightly negative, which is reset after the loop.
  while (t.fixedAccumulator + 1e-7 >= step) {
    t.fixedAccumulator -= step;
    t.inFixedStep = true;
    ForEachLive([](Component* c) { c->FixedUpdate(); });
    for (auto* s : SystemsSnapshot()) s->FixedStep(static_cast<float>(step));
    t.inFixedStep = false;
  }
  if (t.fixedAccumulator < 0) t.fixedAccumulator = 0;

  ForEachLive([](Component* c) { c->Update(); });
  scheduler_.Tick();
  for (auto* s : SystemsSnapshot()) s->PostUpdate();
  ForEachLive([](Component* c) { c->LateUpdate(); });
  for (auto* s : SystemsSnapshot()) s->Render();

  // Destroying empties registry slots, so compaction comes second. Slots emptied by the scene load
  // below wait for the next frame's compaction.
  ProcessDestroys();
  CompactRegistry();
  if (!pendingScene_.empty()) {
    // Taken out before the builder runs, so a LoadScene call made by the builder is kept for the
    // end of the next frame.
    std::string name = std::move(pendingScene_);
    pendingScene_.clear();
    DoLoadScene(name);
    ProcessDestroys();
  }
  for (auto* s : SystemsSnapshot()) s->EndFrame();
  inFrame_ = false;
}

void Engine::RunFrames(int frames) {
  for (int i = 0; i < frames && !QuitRequested(); ++i) Frame();
}

bool Engine::QuitRequested() const { return quit_ || StopSignals::Received() != 0; }

// The predicate is tested before each frame and once more after the last, so with maxFrames of 0
// it is still asked once.
bool Engine::RunUntil(const std::function<bool()>& done, int maxFrames) {
  for (int i = 0; i < maxFrames; ++i) {
    if (done()) return true;
    Frame();
  }
  return done();
}

void Engine::RunPendingStarts() {
  // Start may add components; those start on the next frame. The two lists
  // trade buffers, so components that wait (inactive) cost no allocation a frame.
  std::vector<WeakRef<Component>>& pending = startBatch_;
  pending.clear();
  pending.swap(pendingStart_);
  for (auto& ref : pending) {
    Component* c = ref.Get();
    if (!c || c->started_ || c->IsDestroyPending()) continue;
    if (!c->IsActiveAndEnabled()) {
      pendingStart_.push_back(ref);  // starts once it is enabled and active
      continue;
    }
    c->started_ = true;
    c->Start();
  }
  pending.clear();
}

// ---------------------------------------------------------------------------
// Components

void Engine::RegisterComponent(Component* c) {
  c->registryIndex_ = registry_.size();
  registry_.push_back(c);
}

void Engine::UnregisterComponent(Component* c) {
  // A component that was never registered has index 0, which may be another's slot; comparing the
  // pointer keeps that one from being cleared.
  if (c->registryIndex_ < registry_.size() && registry_[c->registryIndex_] == c) {
    // Emptied rather than erased, since a pass may be walking the registry and the other
    // components' stored indices must stay right.
    registry_[c->registryIndex_] = nullptr;
    registryDirty_ = true;
  }
}

// Closes the gaps in order and rewrites the stored indices: A, empty, C becomes A, C with C at
// index 1. It must not run during a ForEachLive pass, which would then skip or repeat components.
void Engine::CompactRegistry() {
  if (!registryDirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < registry_.size(); ++r) {
    if (!registry_[r]) continue;
    registry_[r]->registryIndex_ = w;
    registry_[w++] = registry_[r];
  }
  registry_.resize(w);
  registryDirty_ = false;
}

size_t Engine::LiveComponentCount() const {
  return static_cast<size_t>(std::count_if(registry_.begin(), registry_.end(), [](Component* c) { return c; }));
}

void Engine::AwakeComponent(Component* c) {
  if (c->awoken_) return;
  if (awakeSuspended_ > 0) {
    pendingAwake_.push_back(c);
    return;
  }
  if (!c->node_ || !c->node_->ActiveInHierarchy()) return;  // wakes on activation
  // Set before the hook so that an activation change caused by Awake does not wake the component
  // again.
  c->awoken_ = true;
  c->Awake();
  pendingStart_.push_back(c);
  // Everything is tested afresh because Awake may have disabled, deactivated or destroyed the
  // component, or already brought about its OnEnable.
  if (c->enabled_ && !c->enabledCalled_ && c->node_ && c->node_->ActiveInHierarchy() && !c->IsDestroyPending()) {
    c->enabledCalled_ = true;
    c->OnEnable();
  }
}

void Engine::ResumeAwake() {
  // Suspensions nest, and only the outermost resume wakes the waiting components.
  if (--awakeSuspended_ > 0) return;
  std::vector<WeakRef<Component>> pending;
  pending.swap(pendingAwake_);
  for (auto& ref : pending)
    if (Component* c = ref.Get()) AwakeComponent(c);
}

void Engine::ActivationChanged(Node* node) {
  // Collect first: hooks may change the hierarchy.
  std::vector<WeakRef<Component>> comps;
  std::function<void(Node*)> collect = [&](Node* n) {
    for (auto& c : n->components_) comps.push_back(c.get());
    for (auto& ch : n->children_) collect(ch.get());
  };
  collect(node);
  for (auto& ref : comps) {
    Component* c = ref.Get();
    if (!c || !c->node_) continue;
    // Read for each component in turn, because an earlier hook may have switched the node back.
    // enabledCalled_ then keeps a hook from running twice in a row.
    bool active = c->node_->ActiveInHierarchy();
    if (active) {
      if (!c->awoken_) {
        AwakeComponent(c);
      } else if (c->enabled_ && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
      }
    } else if (c->enabledCalled_) {
      c->enabledCalled_ = false;
      c->OnDisable();
    }
  }
}

// ---------------------------------------------------------------------------
// Nodes and destruction

void Engine::AdoptRoot(std::unique_ptr<Node> node) {
  node->parent_ = nullptr;
  roots_.push_back(std::move(node));
}

// Passes ownership to the caller, or returns null when the node is not a root.
std::unique_ptr<Node> Engine::ReleaseRoot(Node* node) {
  auto it = std::find_if(roots_.begin(), roots_.end(), [node](auto& p) { return p.get() == node; });
  if (it == roots_.end()) return nullptr;
  auto self = std::move(*it);
  roots_.erase(it);
  return self;
}

// For "A/B/C" the root must be named A and the rest is looked up beneath it. If that fails, later
// roots with the same name are tried. Inactive roots are found too, unlike in FindWithTag.
Node* Engine::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (auto& r : roots_) {
    if (r->name != first || r->IsDestroyPending()) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Node* n = r->Find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

std::vector<Node*> Engine::FindWithTag(std::string_view tag) const {
  std::vector<Node*> out;
  std::function<void(Node*)> walk = [&](Node* n) {
    // Skips the whole subtree. The result is in depth-first order, parents before children, which
    // decides what FindWithTagFirst returns.
    if (!n->ActiveInHierarchy() || n->IsDestroyPending()) return;
    if (n->tag == tag) out.push_back(n);
    for (auto& ch : n->children_) walk(ch.get());
  };
  for (auto& r : roots_) walk(r.get());
  return out;
}

Node* Engine::FindWithTagFirst(std::string_view tag) const {
  auto all = FindWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

void Engine::Destroy(Object* obj) {
  if (!obj || obj->destroyPending_) return;
  Engine& e = Get();
  obj->destroyPending_ = true;
  e.pendingDestroy_.push_back(WeakRef<Object>(obj));
  if (!e.inFrame_) e.ProcessDestroys();
}

void Engine::Destroy(Object* obj, float delaySeconds) {
  if (!obj) return;
  if (delaySeconds <= 0) {
    Destroy(obj);
    return;
  }
  WeakRef<Object> ref(obj);
  // The weak reference covers an object destroyed before the delay runs out.
  Get().scheduler_.Delay(nullptr, delaySeconds, [ref] {
    if (Object* o = ref.Get()) Destroy(o);
  });
}

void Engine::DestroyImmediate(Object* obj) {
  if (!obj) return;
  Get().DestroyNow(obj);
}

void Engine::ProcessDestroys() {
  // OnDestroy hooks may ask for more destroys; keep going until none are left.
  while (!pendingDestroy_.empty()) {
    std::vector<WeakRef<Object>> batch;
    // Swapped out so that a hook's new requests go to an empty list and not into the one being
    // walked. A child already deleted with its parent yields null and is skipped.
    batch.swap(pendingDestroy_);
    for (auto& ref : batch)
      if (Object* o = ref.Get()) DestroyNow(o);
  }
}

void Engine::RunDestroyHooks(Component* c) {
  if (c->enabledCalled_) {
    c->enabledCalled_ = false;
    c->OnDisable();
  }
  // A component that never woke gets no OnDestroy, but its delayed actions are cancelled all the
  // same.
  if (c->awoken_) c->OnDestroy();
  scheduler_.CancelAll(c);
}

void Engine::RunDestroyHooks(Node* node) {
  // Marked first, so a hook calling Destroy on this node is ignored.
  node->destroyPending_ = true;
  std::vector<WeakRef<Component>> comps;
  for (auto& c : node->components_) comps.push_back(c.get());
  for (auto& ref : comps)
    if (Component* c = ref.Get()) RunDestroyHooks(c);
  std::vector<WeakRef<Node>> kids;
  for (auto& ch : node->children_) kids.push_back(ch.get());
  for (auto& ref : kids)
    if (Node* ch = ref.Get()) RunDestroyHooks(ch);
}

void Engine::DestroyNow(Object* obj) {
  if (auto* node = dynamic_cast<Node*>(obj)) {
    WeakRef<Node> ref(node);
    RunDestroyHooks(node);
    // A hook may have destroyed the node itself, in which case nothing is left to detach.
    if (!ref) return;
    std::unique_ptr<Node> owned = node->DetachFromOwner();
    owned.reset();
    return;
  }
  if (auto* c = dynamic_cast<Component*>(obj)) {
    WeakRef<Component> ref(c);
    c->destroyPending_ = true;
    RunDestroyHooks(c);
    if (!ref || !c->node_) return;
    auto& list = c->node_->components_;
    auto it = std::find_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; });
    if (it != list.end()) {
      // Moved out before the erase, so the destructor runs at the end of this block, when the
      // node's list no longer holds the component.
      std::unique_ptr<Component> owned = std::move(*it);
      list.erase(it);
    }
  }
}

// ---------------------------------------------------------------------------
// Systems and scenes

const std::vector<EngineSystem*>& Engine::SystemsSnapshot() {
  // A copy, so a system added while a phase runs (from a callback) cannot
  // invalidate the loop; it takes part from the next phase on.
  systemsScratch_.clear();
  // The scratch list is refilled by every call, so a loop over it must finish before the next
  // snapshot is taken.
  for (auto& s : systems_) systemsScratch_.push_back(s.get());
  return systemsScratch_;
}

void Engine::InsertSystem(std::unique_ptr<EngineSystem> s) {
  int order = s->Order();
  // Inserts before the first system with a higher order, so equal orders keep the sequence they
  // were added in. Audio at -90 lands ahead of the effect player at -80 whichever came first.
  auto it = std::find_if(systems_.begin(), systems_.end(), [order](auto& o) { return o->Order() > order; });
  systems_.insert(it, std::move(s));
}

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  for (auto& [n, b] : scenes_)
    if (n == name) {
      b = std::move(builder);
      return;
    }
  scenes_.emplace_back(std::move(name), std::move(builder));
}

bool Engine::HasScene(std::string_view name) const {
  return std::any_of(scenes_.begin(), scenes_.end(), [name](auto& s) { return s.first == name; });
}

bool Engine::LoadScene(std::string_view name) {
  if (!HasScene(name)) {
    Log::Error("scene not registered: " + std::string(name));
    return false;
  }
  if (inFrame_) {
    // A later request in the same frame replaces this one. True means accepted, not yet loaded.
    pendingScene_ = std::string(name);
  } else {
    DoLoadScene(std::string(name));
    ProcessDestroys();
  }
  return true;
}

void Engine::DoLoadScene(const std::string& name) {
  // Gathered first because destroying a root removes it from roots_.
  std::vector<WeakRef<Node>> doomed;
  for (auto& r : roots_)
    if (!r->persistent_) doomed.push_back(r.get());
  for (auto& ref : doomed)
    if (Node* n = ref.Get()) DestroyNow(n);
  activeScene_ = name;
  for (auto& [n, b] : scenes_)
    if (n == name) {
      SceneBuilder builder = b;  // a builder may register scenes
      // Registering a scene may reallocate scenes_, so the loop has to end after this call; its
      // iterators may no longer be valid.
      builder();
      break;
    }
}

}  // namespace bt
