#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

// What a player's finger does, as the game code sees it frame by frame.
struct PointerWatcher : Component {
  std::vector<char> seen;  // D = down this frame, H = held, U = up this frame, . = nothing
  Vec2 lastPos;
  void Update() override {
    char c = Input::GetMouseButtonDown() ? 'D' : Input::GetMouseButtonUp() ? 'U' : Input::GetMouseButton() ? 'H' : '.';
    seen.push_back(c);
    lastPos = Input::mousePosition();
  }
};

class ScriptedInput : public test::EngineTest {};

TEST_F(ScriptedInput, PressHoldReleaseAndTapAreSeenFrameByFrame) {
  auto* w = Node::Create("w")->AddComponent<PointerWatcher>();
  Input& in = Input::Get();
  engine().Frame();
  in.Press({100, 200});
  engine().RunFrames(3);
  in.Move({120, 210});
  engine().Frame();
  EXPECT_EQ(w->lastPos, Vec2(120, 210));
  in.Release();
  engine().Frame();
  in.Press({5, 5});  // a tap: press and release queued together
  in.Release();
  engine().RunFrames(3);
  EXPECT_EQ(std::string(w->seen.begin(), w->seen.end()), ".DHHHUDU.");
}

TEST_F(ScriptedInput, KeysGoDownAndUpOnSeparateFrames) {
  Input& in = Input::Get();
  in.KeyPress(Key::Escape);
  engine().Frame();
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  engine().Frame();
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
  engine().Frame();
  EXPECT_FALSE(Input::GetKeyUp(Key::Escape));
}

}  // namespace
