// Stages of mechanisms a player taps: MechStageTest with a main camera
// (20 units tall, centred on the origin), the level-object picker installed
// and the window-manager hook of breakable objects left empty.
#pragma once

#include "engine/core/Node.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "mechanisms/LevelObjectPicker.h"
#include "tests/mechanisms/MechStageFixture.h"

namespace bt::test {

class TapStageTest : public MechStageTest {
 protected:
  void SetUp() override {
    MechStageTest::SetUp();
    Node* cam = Node::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->SetPosition({0, 0, -10});
    cam->AddComponent<Camera>()->orthographicSize = 10;
    InstallLevelObjectPicker();
  }

  /// A player's tap at a world point: press for one frame, release the next.
  void Tap(Vec2 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint({world.x, world.y, 0});
    Input::Get().Press({s.x, s.y});
    engine().Frame();
    Input::Get().Release({s.x, s.y});
    engine().Frame();
  }

  /// Whether the stage still lists a live object of type T.
  template <class T>
  static int CountLive(LevelStage* stage) {
    int n = 0;
    for (auto& ref : stage->loadedObj)
      if (auto* obj = dynamic_cast<T*>(ref.Get()); obj && !obj->node()->IsDestroyPending()) ++n;
    return n;
  }
};

}  // namespace bt::test
