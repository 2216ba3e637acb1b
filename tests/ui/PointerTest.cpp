// The pointer as a player uses it: what a tap reaches when windows overlap,
// when a group is switched off, over level objects and over the bare screen,
// and what a drag does in a scroll view.
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "tests/ui/UiFixture.h"

namespace bt::test {
namespace {

struct Counts {
  int down = 0, up = 0, click = 0, beginDrag = 0, drag = 0, endDrag = 0;
};

/// An event trigger on `n` counting the notifications it has entries for.
EventTrigger* Listen(Node* n, Counts* c, bool drags = false) {
  auto* t = n->AddComponent<EventTrigger>();
  t->Add(EventTriggerType::PointerDown).Add([c](BaseEventData&) { ++c->down; });
  t->Add(EventTriggerType::PointerUp).Add([c](BaseEventData&) { ++c->up; });
  t->Add(EventTriggerType::PointerClick).Add([c](BaseEventData&) { ++c->click; });
  if (drags) {
    t->Add(EventTriggerType::BeginDrag).Add([c](BaseEventData&) { ++c->beginDrag; });
    t->Add(EventTriggerType::Drag).Add([c](BaseEventData&) { ++c->drag; });
    t->Add(EventTriggerType::EndDrag).Add([c](BaseEventData&) { ++c->endDrag; });
  }
  return t;
}

/// The touch surface: a full-screen node that gets what nothing else takes.
Node* MakeTouchSurface(Node* canvas, Counts* c) {
  Node* surface = Node::Create("TouchEvent", canvas);
  surface->AddComponent<RectTransform>()->StretchToParent();
  surface->AddComponent<ui::Image>()->color = Color::Clear();
  surface->SetAsFirstSibling();
  Listen(surface, c);
  EventSystem::Get().SetFallbackTarget(surface);
  return surface;
}

TEST_F(UiTest, TapOnAButtonClicksItOnce) {
  Node* canvas = MakeCanvas();
  int clicks = 0;
  MakeButton(canvas, "btn", {384, 512}, {200, 100}, &clicks);
  Tap({384, 512});
  EXPECT_EQ(clicks, 1);
  Tap({100, 100});  // beside it
  EXPECT_EQ(clicks, 1);
  // Pressed on the button, released beside it: no click.
  Input::Get().Press({384, 512});
  engine().RunFrames(2);
  Input::Get().Release({100, 100});
  engine().RunFrames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AButtonUnderAnotherWindowsFullScreenPanelGetsNoClick) {
  Node* canvas = MakeCanvas();
  Node* home = MakeFullPanel(canvas, "HomeView");
  int clicks = 0;
  MakeButton(home, "btn_start", {384, 512}, {200, 100}, &clicks);
  Node* dialog = MakeFullPanel(canvas, "QuitView", {0, 0, 0, 0.5f});  // opened later: on top
  Tap({384, 512});
  EXPECT_EQ(clicks, 0);
  dialog->SetActive(false);
  Tap({384, 512});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, AWindowOnAHigherCanvasCoversOneOnALowerCanvasWhateverTheOrderOfCreation) {
  Node* top = MakeCanvas("Top", 10);
  MakeFullPanel(top, "Cover");
  Node* low = MakeCanvas("Low", 0);
  int clicks = 0;
  MakeButton(low, "btn", {384, 512}, {200, 100}, &clicks);
  Tap({384, 512});
  EXPECT_EQ(clicks, 0);
  top->GetComponent<Canvas>()->sortingOrder = -1;
  Tap({384, 512});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UiTest, ANonInteractableGroupBlocksItsButtonsAndWhatIsBehindThem) {
  Node* canvas = MakeCanvas();
  Counts surface;
  MakeTouchSurface(canvas, &surface);
  Node* bar = MakeFullPanel(canvas, "sp_top", Color::Clear());
  bar->GetComponent<ui::Image>()->raycastTarget = false;
  auto* group = bar->AddComponent<CanvasGroup>();
  int clicks = 0;
  Button* restart = MakeButton(bar, "btn_restart", {384, 512}, {200, 100}, &clicks);

  group->interactable = false;
  Tap({384, 512});
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(surface.down, 0) << "the dead button still covers the touch surface";
  EXPECT_FALSE(restart->IsInteractable());
  EXPECT_EQ(restart->currentSelectionState(), SelectionState::Disabled);

  group->interactable = true;
  Tap({384, 512});
  EXPECT_EQ(clicks, 1);

  // A group that does not block raycasts lets the pointer through to the surface.
  group->blocksRaycasts = false;
  Tap({384, 512});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(surface.down, 1);
  EXPECT_EQ(surface.click, 1);
}

TEST_F(UiTest, APointerOnALevelObjectWithAHandlerReachesItAndNotTheTouchSurface) {
  Node* canvas = MakeCanvas();
  Counts surface, duck, block;
  MakeTouchSurface(canvas, &surface);
  // Level objects, outside the UI; the picker stands in for the physics point query.
  Node* duckNode = Node::Create("Duck");
  Listen(duckNode, &duck);
  Node* blockNode = Node::Create("Block");  // no pointer handler
  Node* duckBody = Node::Create("Body", duckNode);  // the picker hits a child collider
  EventSystem::Get().SetWorldPicker([&](Vec2 screen) -> Node* {
    if (Rect{300, 300, 100, 100}.Contains(screen)) return duckBody;
    if (Rect{500, 300, 100, 100}.Contains(screen)) return blockNode;
    return nullptr;
  });
  (void)block;

  Tap({350, 350});
  EXPECT_EQ(duck.down, 1);
  EXPECT_EQ(duck.click, 1);
  EXPECT_EQ(surface.down, 0);

  Tap({550, 350});  // an object nobody listens to does not swallow the touch
  EXPECT_EQ(surface.down, 1);
  Tap({100, 900});  // bare screen
  EXPECT_EQ(surface.down, 2);
  EXPECT_EQ(duck.down, 1);

  // UI over the level object wins.
  int clicks = 0;
  MakeButton(canvas, "HintBtn", {350, 350}, {60, 60}, &clicks);
  Tap({350, 350});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(duck.down, 1);

  // An inactive touch surface gets nothing.
  EventSystem::Get().FallbackTarget()->SetActive(false);
  Tap({100, 900});
  EXPECT_EQ(surface.down, 2);
}

TEST_F(UiTest, TheTouchSurfaceSeesPressDragAndReleaseWithScreenPositions) {
  Node* canvas = MakeCanvas();
  Counts c;
  Node* surface = MakeTouchSurface(canvas, &c);
  std::vector<Vec2> dragAt;
  auto* t = surface->GetComponent<EventTrigger>();
  t->Add(EventTriggerType::Drag).Add([&](BaseEventData& e) {
    dragAt.push_back(static_cast<PointerEventData&>(e).position);
  });
  Drag({100, 100}, {300, 100}, 4);
  EXPECT_EQ(c.down, 1);
  EXPECT_EQ(c.up, 1);
  EXPECT_EQ(c.click, 0) << "a drag is not a tap";
  ASSERT_EQ(dragAt.size(), 4u);
  EXPECT_EQ(dragAt.back(), (Vec2{300, 100}));
}

struct ScrollList {
  ScrollRect* scroll;
  RectTransform* content;
  std::vector<int> clicks = std::vector<int>(10, 0);
};

/// A vertical list of 10 rows of 100 units in a 400-unit viewport centred on the screen.
ScrollList MakeList(Node* canvas) {
  ScrollList l;
  Node* view = UiTest::MakeRect(canvas, "Scroll View", {0.5f, 0.5f}, {}, {300, 400});
  view->AddComponent<ui::Image>()->color = {0.1f, 0.1f, 0.1f, 1};
  l.scroll = view->AddComponent<ScrollRect>();
  l.scroll->horizontal = false;
  Node* viewport = Node::Create("Viewport", view);
  viewport->AddComponent<RectTransform>()->StretchToParent();
  viewport->AddComponent<RectMask2D>();
  Node* content = Node::Create("Content", viewport);
  l.content = content->AddComponent<RectTransform>();
  l.content->anchorMin = {0, 1};
  l.content->anchorMax = {1, 1};
  l.content->pivot = {0.5f, 1};
  l.content->sizeDelta = {0, 1000};
  l.scroll->viewport = viewport->GetComponent<RectTransform>();
  l.scroll->content = l.content;
  for (int i = 0; i < 10; ++i) {
    Node* row = UiTest::MakeRect(content, "item" + std::to_string(i), {0.5f, 1}, {0, -100.0f * i}, {280, 90});
    row->GetComponent<RectTransform>()->pivot = {0.5f, 1};
    row->AddComponent<ui::Image>();
    int* slot = &l.clicks[i];
    row->AddComponent<Button>()->onClick.Add([slot] { ++*slot; });
  }
  return l;
}

TEST_F(UiTest, ADragOnAScrollViewScrollsAndDoesNotClickTheItemUnderIt) {
  Node* canvas = MakeCanvas();
  ScrollList l = MakeList(canvas);
  engine().RunFrames(1);
  // The viewport spans y 312..712; row 0 covers 622..712, row 1 522..612.
  Tap({384, 660});
  EXPECT_EQ(l.clicks[0], 1) << "a tap on a row still clicks it";

  // A short drag: the row moves with the finger and is still under it at the release.
  Drag({384, 560}, {384, 640}, 8);
  EXPECT_EQ(l.clicks[1], 0);
  EXPECT_GT(l.content->anchoredPosition.y, 60);  // less the threshold travelled before the drag began
  engine().RunFrames(120);  // let it settle
  l.scroll->SetVerticalNormalizedPosition(1);
  engine().RunFrames(1);

  Drag({384, 560}, {384, 760}, 10);  // start on row 1, push the list up by 200
  EXPECT_EQ(l.clicks[1], 0);
  EXPECT_EQ(l.clicks[0], 1);
  float afterDrag = l.content->anchoredPosition.y;
  EXPECT_GT(afterDrag, 150);
  EXPECT_TRUE(l.scroll->velocity.y > 0) << "released while moving: it glides on";

  // It glides, decelerates and stops inside its range.
  engine().RunFrames(180);
  float rest = l.content->anchoredPosition.y;
  EXPECT_GT(rest, afterDrag);
  EXPECT_LE(rest, 600.5f);
  EXPECT_EQ(l.scroll->velocity.y, 0);
  engine().RunFrames(10);
  EXPECT_EQ(l.content->anchoredPosition.y, rest);
}

TEST_F(UiTest, AScrollViewDraggedPastItsEndSpringsBack) {
  Node* canvas = MakeCanvas();
  ScrollList l = MakeList(canvas);
  Vec2 seen{-1, -1};
  l.scroll->onValueChanged.Add([&](Vec2 p) { seen = p; });
  engine().RunFrames(1);
  Drag({384, 600}, {384, 400}, 10);  // pull the top down past its end
  EXPECT_LT(l.content->anchoredPosition.y, 0);
  EXPECT_GT(l.content->anchoredPosition.y, -200) << "an elastic pull moves less than the finger";
  engine().RunFrames(120);
  EXPECT_NEAR(l.content->anchoredPosition.y, 0, 0.5f);
  EXPECT_NEAR(l.scroll->normalizedPosition().y, 1, 1e-3f) << "top of the list shown";
  EXPECT_NEAR(seen.y, 1, 0.01f);

  l.scroll->SetVerticalNormalizedPosition(0);  // the bottom end
  EXPECT_NEAR(l.content->anchoredPosition.y, 600, 0.5f);
}

TEST_F(UiTest, RowsScrolledOutOfTheViewportCannotBeTapped) {
  Node* canvas = MakeCanvas();
  Counts surface;
  MakeTouchSurface(canvas, &surface);
  ScrollList l = MakeList(canvas);
  engine().RunFrames(1);
  // Row 4 lies at 222..312 in the content: just below the viewport, clipped.
  Tap({384, 270});
  EXPECT_EQ(l.clicks[4], 0);
  EXPECT_EQ(surface.click, 1);
}

TEST_F(UiTest, AnObjectMadeMidDragTakesTheRestOfTheGesture) {
  Node* canvas = MakeCanvas();
  Node* item = MakeRect(canvas, "item", {0, 0}, {300, 100}, {100, 100});
  item->AddComponent<ui::Image>();
  Counts palette, made;
  auto* t = Listen(item, &palette, true);
  Node* created = nullptr;
  // The editor's palette: past 64 pixels upward, a new object takes the drag.
  t->Add(EventTriggerType::Drag).Add([&](BaseEventData& e) {
    auto& p = static_cast<PointerEventData&>(e);
    if (created || p.position.y - p.pressPosition.y <= 64) return;
    created = Node::Create("Block");
    Listen(created, &made, true);
    EventSystem::Get().SetPressAndDragTarget(p, created);
  });
  Drag({350, 150}, {350, 350}, 10);
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(palette.endDrag, 1) << "the palette's drag ended at the hand-over";
  EXPECT_LT(palette.drag, 10);
  EXPECT_GT(made.drag, 0);
  EXPECT_EQ(palette.drag + made.drag, 10);
  EXPECT_EQ(made.up, 1);
  EXPECT_EQ(made.endDrag, 1);
  EXPECT_EQ(made.click + palette.click, 0);
}

TEST_F(UiTest, AWindowWithItsOwnCanvasSitsInItsRootCanvasUnlessItSortsItself) {
  Node* root = MakeCanvas("UIRoot");
  Node* windowRoot = MakeFullPanel(root, "WindowRoot", Color::Clear());
  windowRoot->GetComponent<ui::Image>()->raycastTarget = false;
  // A window with a canvas of its own, opened first, and a full-screen one opened after it.
  Node* hud = MakeRect(windowRoot, "LevelUIView", {0.5f, 0.5f}, {}, {400, 300});
  auto* hudCanvas = hud->AddComponent<Canvas>();
  int clicks = 0;
  MakeButton(hud, "btn_stop", {200, 150}, {200, 100}, &clicks);  // the box's centre: 384, 512
  MakeFullPanel(windowRoot, "HintView");
  engine().RunFrames(1);
  EXPECT_FALSE(hudCanvas->IsRootCanvas());
  EXPECT_EQ(hudCanvas->rootCanvas(), root->GetComponent<Canvas>());
  Tap({384, 512});
  EXPECT_EQ(clicks, 0) << "nested without its own sorting: hierarchy order holds";

  Rect placed = hud->GetComponent<RectTransform>()->ScreenRect();
  hudCanvas->overrideSorting = true;
  hudCanvas->sortingOrder = 5;
  Tap({384, 512});
  EXPECT_EQ(clicks, 1) << "sorting itself above the root canvas";
  Rect now = hud->GetComponent<RectTransform>()->ScreenRect();
  EXPECT_NEAR(now.x, placed.x, 0.01f) << "still laid out by its parent";
  EXPECT_NEAR(now.y, placed.y, 0.01f);
  EXPECT_NEAR(placed.x, 184, 0.01f);
  EXPECT_NEAR(placed.y, 362, 0.01f);
  EXPECT_NEAR(placed.width, 400, 0.01f);
}

TEST_F(UiTest, AWindowClosedByItsOwnButtonIsGoneAndTakesNoMoreTaps) {
  Node* canvas = MakeCanvas();
  int clicks = 0;
  Button* b = MakeButton(canvas, "btn_close", {384, 512}, {200, 100}, &clicks);
  b->onClick.Add([b] { Engine::Destroy(b->node()); });
  Tap({384, 512});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(canvas->ChildCount(), 0u);
  Tap({384, 512});
  EXPECT_EQ(clicks, 1);
}

// An overlay (an ad, a dialog) whose close button lies exactly over a button
// of the screen below. The player's finger goes for the close button; when
// the overlay goes first, that tap must not land on what it uncovers.
TEST_F(UiTest, ATapMeantForAnOverlaysCloseButtonNeverReachesWhatLiesUnderIt) {
  Node* canvas = MakeCanvas();
  int below = 0;
  Counts under;
  Button* skip = MakeButton(canvas, "SkipBtn", {384, 512}, {160, 120}, &below);
  Listen(skip->node(), &under);
  Node* overlay = MakeFullPanel(canvas, "Video");
  int closes = 0;
  Button* close = MakeButton(overlay, "Cancel", {384, 512}, {200, 100}, &closes);
  EventSystem& events = EventSystem::Get();
  auto closeOverlay = [&] {
    events.GuardSpot(close->node());
    overlay->SetActive(false);
  };
  close->onClick.Add(closeOverlay);
  auto showOverlay = [&] {
    overlay->SetActive(true);
    engine().RunFrames(1);
  };
  const float guard = events.revealGuard;

  // 1. The tap that closes it: the close button clicks, the button below does not,
  //    and neither does a second tap right behind it.
  Tap({384, 512});
  EXPECT_EQ(closes, 1);
  Tap({384, 512});
  EXPECT_EQ(below, 0) << "a double tap on the close button";
  EXPECT_EQ(under.down, 0);
  // Once the spot has shown the button for a moment, it is an ordinary button.
  engine().RunFrames(static_cast<int>(guard * 60) + 1);
  Tap({384, 512});
  EXPECT_EQ(below, 1);

  // 2. The overlay ends by itself while the finger is on its close button:
  //    the release reaches nothing.
  showOverlay();
  Input::Get().Press({384, 512});
  engine().RunFrames(2);
  closeOverlay();
  engine().RunFrames(2);
  Input::Get().Release({384, 512});
  engine().RunFrames(2);
  EXPECT_EQ(below, 1);
  EXPECT_EQ(closes, 1);
  engine().RunFrames(static_cast<int>(guard * 60) + 1);

  // 3. It ends by itself and a curtain covers the screen for a second: the
  //    guard waits for the button to show, so the tap that arrives as the
  //    curtain lifts is still ignored; a later one works.
  showOverlay();
  Node* curtain = MakeFullPanel(canvas, "Transition", {0, 0, 0, 1});
  closeOverlay();
  engine().RunFrames(60);
  curtain->SetActive(false);
  engine().RunFrames(1);
  Tap({384, 512});
  EXPECT_EQ(below, 1) << "the first tap after the curtain";
  EXPECT_TRUE(events.HasGuardedSpots());
  engine().RunFrames(static_cast<int>(guard * 60) + 1);
  EXPECT_FALSE(events.HasGuardedSpots());
  Tap({384, 512});
  EXPECT_EQ(below, 2);
  Tap({100, 100});  // the rest of the screen was never guarded
  EXPECT_EQ(below, 2);
}

// A control that goes away under a held finger ends the gesture: the finger
// released elsewhere drops nothing and clicks nothing.
TEST_F(UiTest, AGestureWhosePressedControlIsHiddenEndsThere) {
  Node* canvas = MakeCanvas();
  int clicks = 0, other = 0;
  Button* b = MakeButton(canvas, "btn", {384, 512}, {200, 100}, &clicks);
  Counts c;
  Listen(b->node(), &c);
  MakeButton(canvas, "under", {384, 200}, {200, 100}, &other);
  Input::Get().Press({384, 512});
  engine().RunFrames(2);
  b->node()->SetActive(false);
  engine().RunFrames(1);
  b->node()->SetActive(true);
  engine().RunFrames(1);
  Input::Get().Release({384, 512});
  engine().RunFrames(2);
  EXPECT_EQ(clicks, 0) << "shown again under the same finger, it still gets no click";
  EXPECT_EQ(c.down, 1);
  EXPECT_EQ(other, 0);
  Tap({384, 512});
  EXPECT_EQ(clicks, 1) << "the next tap is a tap again";
}

}  // namespace
}  // namespace bt::test
