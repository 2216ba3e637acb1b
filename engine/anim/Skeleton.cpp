/*
 * Plays keyframed clips by turning bone nodes. Binding resolves each track's path to an index into
 * bones_, which holds a weak node reference and the rest rotation; Update then advances the clock
 * and Sample writes the pose through those indices. clips_ and bound_ run in parallel, as do
 * bones_ and bonePaths_, so each pair must grow together. Binding waits until the component has
 * awoken.
 */
#include "engine/anim/Skeleton.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"

namespace bt {

namespace {
const std::string kNone;
}

Node* Skeleton::Root() const {
  if (!node()) return nullptr;
  return rootPath.empty() ? node() : node()->Find(rootPath);
}

Node* Skeleton::Bone(std::string_view path) const {
  Node* root = Root();
  return root ? root->Find(path) : nullptr;
}

int Skeleton::BoneIndex(std::string_view path) {
  // Clips share one entry per path, so the rest rotation is read only at the first lookup, and a
  // clip added in mid-animation does not take a posed angle as rest.
  for (size_t i = 0; i < bonePaths_.size(); ++i)
    if (bonePaths_[i] == path) return static_cast<int>(i);
  Node* bone = Bone(path);
  if (!bone) {
    Log::Warning("Skeleton: no bone at " + std::string(path) + " below " +
                 (node() ? node()->name : std::string("?")) + "/" + rootPath);
    return -1;
  }
  bonePaths_.emplace_back(path);
  bones_.push_back({WeakRef<Node>(bone), bone->LocalRotation()});
  return static_cast<int>(bones_.size() - 1);
}

void Skeleton::Bind(size_t clipIndex) {
  if (!node()) return;  // bound at wake-up
  BoundClip& b = bound_[clipIndex];
  b.boneOfTrack.clear();
  // Missing bones still push -1, keeping the entries aligned with the tracks.
  for (const SkeletonTrack& track : clips_[clipIndex].tracks) b.boneOfTrack.push_back(BoneIndex(track.bone));
}

void Skeleton::AddClip(SkeletonClip clip) {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != clip.name) continue;
    // Replacing in place keeps current_ valid, so a playing clip carries on at its present time
    // with the new keys.
    clips_[i] = std::move(clip);
    if (HasAwoken()) Bind(i);
    return;
  }
  clips_.push_back(std::move(clip));
  bound_.emplace_back();
  if (HasAwoken()) Bind(clips_.size() - 1);
}

void Skeleton::Awake() {
  // Bind first: Play samples at once and needs the indices.
  for (size_t i = 0; i < clips_.size(); ++i) Bind(i);
  if (!playOnAwake.empty()) Play(playOnAwake);
}

bool Skeleton::Play(std::string_view clipName) {
  for (size_t i = 0; i < clips_.size(); ++i) {
    if (clips_[i].name != clipName) continue;
    current_ = static_cast<int>(i);
    time_ = 0;
    // Poses the first frame immediately. Bones the new clip has no track for keep the rotation the
    // previous clip left them.
    Sample(0);
    return true;
  }
  Log::Warning("Skeleton: no clip named " + std::string(clipName));
  return false;
}

void Skeleton::Stop() {
  current_ = -1;
  time_ = 0;
  for (BoneState& b : bones_)
    if (Node* n = b.node.Get()) n->SetLocalRotation(b.rest);
}

const std::string& Skeleton::CurrentClip() const { return current_ >= 0 ? clips_[current_].name : kNone; }

void Skeleton::Sample(float t) {
  if (current_ < 0) return;
  const SkeletonClip& clip = clips_[current_];
  const BoundClip& b = bound_[current_];
  for (size_t i = 0; i < clip.tracks.size() && i < b.boneOfTrack.size(); ++i) {
    int bi = b.boneOfTrack[i];
    if (bi < 0) continue;
    // Always set from rest, never accumulated: rest 10 with offset -4 gives 6 on every call.
    if (Node* n = bones_[bi].node.Get()) n->SetLocalRotation(bones_[bi].rest + SkeletonClip::Sample(clip.tracks[i], t));
  }
}

void Skeleton::Update() {
  if (current_ < 0) return;
  const SkeletonClip& clip = clips_[current_];
  float dt = useUnscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime();
  time_ += dt * speed;
  if (clip.length > 0 && time_ >= clip.length) {
    if (clip.loop) {
      // Keeps the remainder, so with length 2 a time of 2.3 continues at 0.3 and the loop does not
      // drift.
      time_ = std::fmod(time_, clip.length);
    } else {
      // The clip stays current and holds its last pose; IsPlaying remains true until Stop.
      time_ = clip.length;
    }
  }
  Sample(time_);
}

}  // namespace bt
