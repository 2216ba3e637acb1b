// One scene of the testbed (`brimtide --testbed NAME`): a small stage that
// shows one mechanism at work, to watch in the window, to draw headless and
// to step in a benchmark. A scene is a level document built on a play stage
// by the same factory and templates a level uses, plus the finger's input
// that sets it going, written as a script (docs/command-line.md): where the
// water pours, what is tapped and when.
#pragma once

#include <functional>
#include <string>

namespace bt::testbed {

struct TestbedScene {
  /// The name the command line takes ("seesaw-water").
  std::string name;
  /// One line for the listing: what it shows.
  std::string description;
  /// The level document of the scene's objects.
  std::string document;
  /// The input played from the moment the scene is up (a script: "press
  /// world 0 9", "wait 120", "release", "tap world 0 8"); empty = none.
  std::string input;
  /// Frames after which it has shown what it is about: a headless run with
  /// a screenshot plays this many, the tests and the benchmark start there.
  int frames = 240;
  /// A scene built by code instead of a document (the drawing showcase):
  /// runs in place of the game's view and the stage, and brings its own camera.
  std::function<void()> build;
};

}  // namespace bt::testbed
