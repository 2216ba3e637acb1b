// The testbed: every mechanism scene by name (SceneList.cpp), and the run of
// one scene in the running engine.
//
//   const TestbedScene* scene = FindScene("spring-throw");
//   auto run = TestbedRun::Start(*scene);     // camera, stage, input
//   while (...) { run->BeforeFrame(); engine.Frame(); run->AfterFrame(); }
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/play/TimelinePlayer.h"
#include "app/testbed/TestbedScene.h"
#include "engine/core/Result.h"

namespace bt {
class LevelStage;
class Node;
}  // namespace bt

namespace bt::testbed {

/// Every scene, in the order the listing shows them.
const std::vector<TestbedScene>& Scenes();
/// The scene of that name, or null.
const TestbedScene* FindScene(std::string_view name);
/// The names, comma separated ("seesaw-water, spring-throw, ...").
std::string SceneNames();
/// One line per scene: its name, padded, and its description.
std::string Listing();

class TestbedRun {
 public:
  /// Builds the scene in the running engine: registers the game's component
  /// types and object kinds, puts up the main camera and the liquid's
  /// drawing plane as the game scene does, then builds the document on a
  /// play stage (which brings the water emitter). Fails with the document's
  /// error or the input's.
  static Result<std::unique_ptr<TestbedRun>> Start(const TestbedScene& scene);

  /// Queues the input due before the next frame.
  void BeforeFrame();
  /// Counts the frame played.
  void AfterFrame();
  /// Plays `frames` frames of the engine with the scene's input.
  void RunFrames(int frames);

  const TestbedScene& Scene() const { return scene_; }
  /// Frames played since the scene came up.
  int Frame() const { return frame_; }
  /// The play stage (null for a scene built by code).
  LevelStage* Stage() const;
  /// The first of the scene's objects whose node has that name ("Spring",
  /// "PrimitivesBox"), or null.
  Node* Object(std::string_view name) const;
  /// Water drops in play.
  int Drops() const;

 private:
  explicit TestbedRun(const TestbedScene& scene, play::Timeline input);

  TestbedScene scene_;
  play::TimelinePlayer input_;
  int frame_ = 0;
};

}  // namespace bt::testbed
