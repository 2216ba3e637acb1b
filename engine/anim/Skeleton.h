// Skeletal animation of a node tree: the bones are ordinary child nodes below
// `rootPath`, and a playing clip turns them every frame by keyframed
// rotations on top of the rotation each bone had when the skeleton woke up
// (its rest pose). Bones are looked up once, at wake-up or when a clip is
// added; sampling a frame allocates nothing.
//
//   auto* sk = duck->AddComponent<Skeleton>();
//   sk->AddClip({"idle", 2.0f, true, {{"root/all/bone", {{0, -4}, {1, 4}, {2, -4}}}}});
//   sk->Play("idle");
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/SkeletonClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace bt {

class Node;

class Skeleton : public Component {
 public:
  /// Path below this node of the node the bone paths start from ("" = this node).
  std::string rootPath = "SkeletonUtility-Root";
  /// The clip started at wake-up ("" = none).
  std::string playOnAwake;
  /// Playback speed factor.
  float speed = 1;
  /// Keeps animating while the time scale is 0 (menus behind a paused game).
  bool useUnscaledTime = true;

  /// Adds (or replaces, by name) a clip and binds its bones.
  void AddClip(SkeletonClip clip);
  const std::vector<SkeletonClip>& Clips() const { return clips_; }
  /// Starts a clip from its beginning; false (logged) for an unknown name.
  bool Play(std::string_view clipName);
  /// Stops and puts every bone back to its rest rotation.
  void Stop();
  bool IsPlaying() const { return current_ >= 0; }
  /// The playing clip's name, or "".
  const std::string& CurrentClip() const;
  /// Seconds into the playing clip.
  float ClipTime() const { return time_; }
  /// Poses the bones at time t of the playing clip (no effect when stopped).
  void Sample(float t);
  /// The bone node at a path below the skeleton's root, or null.
  Node* Bone(std::string_view path) const;

  void Awake() override;
  void Update() override;

 private:
  struct BoneState {
    WeakRef<Node> node;
    float rest = 0;  // degrees
  };
  struct BoundClip {
    std::vector<int> boneOfTrack;  // index into bones_, -1 when the bone is missing
  };
  void Bind(size_t clipIndex);
  int BoneIndex(std::string_view path);
  Node* Root() const;

  std::vector<SkeletonClip> clips_;
  std::vector<BoundClip> bound_;
  std::vector<BoneState> bones_;
  std::vector<std::string> bonePaths_;
  int current_ = -1;
  float time_ = 0;
};

}  // namespace bt
