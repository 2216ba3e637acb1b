// Taps on the full-screen touch surface, on a window's button and on a level
// object with the relay, as a player's finger makes them.
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "tests/screens/ScreensFixture.h"
#include "windows/UGUIEvent.h"

namespace bt::test {
namespace {

struct Seen {
  std::vector<std::string> events;
  Vec2 downAt{};
  UGUIEvent* sender = nullptr;
};

void Listen(UGUIEvent* relay, Seen& seen) {
  relay->onPointerDown.Add([&seen](ui::PointerEventData& e, UGUIEvent* s) {
    seen.events.push_back("down");
    seen.downAt = e.position;
    seen.sender = s;
  });
  relay->onDrag.Add([&seen](ui::PointerEventData&, UGUIEvent*) { seen.events.push_back("drag"); });
  relay->onPointerUp.Add([&seen](ui::PointerEventData&, UGUIEvent*) { seen.events.push_back("up"); });
  relay->onPointerClick.Add([&seen](ui::PointerEventData&, UGUIEvent*) { seen.events.push_back("click"); });
}

TEST_F(ScreensTest, TapsReachTheTouchSurfaceButNotThroughAWindowsButton) {
  UGUIEvent* touch = Manager().TouchEvent;
  Seen seen;
  Listen(touch, seen);

  // Switched off at rest: a tap reaches nobody.
  Tap({100, 100});
  EXPECT_TRUE(seen.events.empty());

  touch->node()->SetActive(true);
  Tap({100, 120});
  EXPECT_EQ(seen.events, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_EQ(seen.downAt, (Vec2{100, 120}));
  EXPECT_EQ(seen.sender, touch);

  // Holding and moving the finger reports drags.
  seen.events.clear();
  Input::Get().Press({300, 300});
  engine().RunFrames(1);
  for (int i = 1; i <= 5; ++i) {
    Input::Get().Move({300.0f + 20 * i, 300});
    engine().RunFrames(1);
  }
  Input::Get().Release({400, 300});
  engine().RunFrames(1);
  ASSERT_GE(seen.events.size(), 3u);
  EXPECT_EQ(seen.events.front(), "down");
  EXPECT_EQ(seen.events.back(), "up");
  EXPECT_NE(std::find(seen.events.begin(), seen.events.end(), "drag"), seen.events.end());

  // A window's button takes the tap for itself.
  auto* view = UIManager::OpenWindow<ButtonView>();
  int clicks = 0;
  view->Find<ui::Button>("Btn")->onClick.Add([&] { ++clicks; });
  engine().RunFrames(1);
  seen.events.clear();
  TapNode(view->Find<ui::Button>("Btn")->node());
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(seen.events.empty());
  // Beside the button the surface still gets it.
  Tap({20, 20});
  EXPECT_EQ(seen.events.size(), 3u);
}

TEST_F(ScreensTest, TheRelayOnALevelObjectRunsTriggerEntriesFirst) {
  Manager();
  Node* box = Node::Create("Box");
  auto* relay = box->AddComponent<UGUIEvent>();
  std::vector<std::string> order;
  relay->Add(ui::EventTriggerType::PointerDown).Add([&](ui::BaseEventData&) { order.push_back("entry"); });
  relay->onPointerDown.Add([&](ui::PointerEventData&, UGUIEvent* s) { order.push_back(s == relay ? "relay" : "?"); });
  relay->onPointerEnter.Add([&](ui::PointerEventData&) { order.push_back("enter"); });
  // The physics picker stands in for a collider under the finger at x < 200.
  ui::EventSystem::Get().SetWorldPicker([box](Vec2 s) { return s.x < 200 ? box : nullptr; });
  Tap({100, 500});
  EXPECT_EQ(order, (std::vector<std::string>{"entry", "relay", "enter"}));
  order.clear();
  Tap({600, 500});
  EXPECT_TRUE(order.empty());
}

}  // namespace
}  // namespace bt::test
