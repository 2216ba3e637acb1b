// Toggles, text fields, dropdowns and sliders, used with taps, drags and keys.
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "tests/ui/UiFixture.h"

namespace bt::test {
namespace {

// Builds UI controls in code, drives them with simulated taps, drags and keys, then checks their
// state and what they raise. The helpers make a small node tree: an image on the control's own
// node, and a child mark or label that the control is pointed at. Listeners record events in local
// vectors or counters, so a test can check which changes were reported and in what order. Tap
// points are fixed screen coordinates, with centred controls at {384, 512}, so moving or resizing
// a control means recomputing its taps. The last two tests read tints and font sizes instead of
// events.
Toggle* MakeToggle(Node* parent, const std::string& name, Vec2 centre, ToggleGroup* group, bool on) {
  Node* n = UiTest::MakeRect(parent, name, {0, 0}, centre - Vec2{40, 40}, {80, 80});
  // With anchor and pivot both at the lower left, the position is the square's corner: centre
  // {568, 500} gives x 528..608 and y 460..540, so a tap on the centre lands inside.
  n->GetComponent<RectTransform>()->pivot = {0, 0};
  n->AddComponent<ui::Image>();
  Node* mark = Node::Create("Checkmark", n);
  mark->AddComponent<RectTransform>()->StretchToParent();
  auto* check = mark->AddComponent<ui::Image>();
  check->color = {0, 0.8f, 0, 1};
  // The mark covers the whole square, so it is kept out of hit testing and the image on the
  // toggle's own node takes the tap.
  check->raycastTarget = false;
  auto* t = n->AddComponent<Toggle>();
  t->graphic = check;
  t->SetIsOnWithoutNotify(on);
  t->SetGroup(group);
  return t;
}

TEST_F(UiTest, SwitchingOneToggleOfAGroupOnSwitchesTheOthersOff) {
  Node* canvas = MakeCanvas();
  auto* group = canvas->AddComponent<ToggleGroup>();
  // The see-saw's three anchor toggles: left, middle, right.
  Toggle* left = MakeToggle(canvas, "左端", {200, 500}, group, true);
  Toggle* mid = MakeToggle(canvas, "中间", {384, 500}, group, false);
  Toggle* right = MakeToggle(canvas, "右端", {568, 500}, group, false);
  std::vector<std::string> changes;
  // Listeners go on after the initial states are set, so the list holds only later changes. The
  // toggle pointer is captured by value because the loop variable is gone by the time a tap raises
  // the event.
  for (Toggle* t : {left, mid, right})
    t->onValueChanged.Add([&changes, t](bool on) { changes.push_back(t->node()->name + (on ? " on" : " off")); });
  engine().RunFrames(1);

  Tap({568, 500});
  EXPECT_FALSE(left->isOn());
  EXPECT_FALSE(mid->isOn());
  EXPECT_TRUE(right->isOn());
  // The order counts: the old toggle reports off before the new one reports on, and the middle
  // one, which did not change, reports nothing.
  EXPECT_EQ(changes, (std::vector<std::string>{"左端 off", "右端 on"}));
  EXPECT_EQ(left->graphic->CrossFadeAlpha(), 0) << "the check mark hides";
  EXPECT_EQ(right->graphic->CrossFadeAlpha(), 1);

  changes.clear();
  Tap({568, 500});  // the one that is on cannot be switched off without allowSwitchOff
  EXPECT_TRUE(right->isOn());
  EXPECT_TRUE(changes.empty());

  group->allowSwitchOff = true;
  Tap({568, 500});
  EXPECT_FALSE(right->isOn());
  // With switching off allowed, the group may end with no toggle on, and no other toggle is turned
  // on in its place.
  EXPECT_EQ(changes, (std::vector<std::string>{"右端 off"}));
}

TEST_F(UiTest, AToggleOutsideAGroupFlipsAndCanBeSetSilently) {
  Node* canvas = MakeCanvas();
  Toggle* music = MakeToggle(canvas, "btn_music", {384, 500}, nullptr, true);
  int raised = 0;
  music->onValueChanged.Add([&](bool) { ++raised; });
  music->SetIsOnWithoutNotify(false);
  EXPECT_EQ(raised, 0);
  // Two taps take it from off to on and back, so two events are raised and it ends off, the state
  // the disabled tap below must leave alone.
  Tap({384, 500});
  Tap({384, 500});
  EXPECT_EQ(raised, 2);
  EXPECT_FALSE(music->isOn());
  music->interactable = false;
  Tap({384, 500});
  EXPECT_FALSE(music->isOn());
}

InputField* MakeField(Node* parent, ContentType type) {
  Node* n = UiTest::MakeRect(parent, "InputField", {0.5f, 0.5f}, {}, {300, 60});
  n->AddComponent<ui::Image>();
  Node* label = Node::Create("Text", n);
  label->AddComponent<RectTransform>()->StretchToParent();
  auto* f = n->AddComponent<InputField>();
  f->textComponent = label->AddComponent<Text>();
  f->contentType = type;
  return f;
}

// Characters that do not fit are dropped one by one; the number is not rounded or refused as a
// whole. "2.5" in an integer field becomes "25", "1-2a" loses the minus because it is not at the
// front, and "1.2.3" keeps just its first point.
TEST_F(UiTest, NumberFieldsTakeOnlyTheirKindOfNumber) {
  Node* canvas = MakeCanvas();
  struct Case {
    ContentType type;
    std::string typed, shown;
  };
  for (const Case& c : {Case{ContentType::IntegerNumber, "2.5", "25"}, Case{ContentType::IntegerNumber, "-12", "-12"},
                        Case{ContentType::IntegerNumber, "1-2a", "12"}, Case{ContentType::DecimalNumber, "-2.5", "-2.5"},
                        Case{ContentType::DecimalNumber, "1.2.3", "1.23"}, Case{ContentType::Standard, "关卡 2.5", "关卡 2.5"}}) {
    SCOPED_TRACE(c.typed);
    InputField* f = MakeField(canvas, c.type);
    std::vector<std::string> values;
    f->onValueChanged.Add([&](const std::string& v) { values.push_back(v); });
    engine().RunFrames(1);
    Tap({384, 512});
    ASSERT_TRUE(f->isFocused());
    // As the characters arrive (a multi-byte character arrives whole).
    for (size_t i = 0; i < c.typed.size();) {
      // UTF-8 continuation bytes have 10 as their top two bits, so the length grows while they
      // follow. The first character of the Chinese case is three bytes long and is typed as one
      // piece.
      size_t len = 1;
      while (i + len < c.typed.size() && (static_cast<unsigned char>(c.typed[i + len]) & 0xC0) == 0x80) ++len;
      Type(c.typed.substr(i, len));
      i += len;
    }
    EXPECT_EQ(f->text(), c.shown);
    EXPECT_EQ(f->textComponent->text, c.shown);
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(values.back(), c.shown);
    if (c.type == ContentType::DecimalNumber && c.typed == "-2.5") {
      // One event per accepted character, including the unfinished numbers "-" and "-2.", so a
      // listener that parses the value must cope with those.
      EXPECT_EQ(values, (std::vector<std::string>{"-", "-2", "-2.", "-2.5"}));
    }
    // Every case puts its field on the same spot, and the listener refers to this iteration's
    // vector, so the field goes before either is reused.
    Engine::DestroyImmediate(f->node());
  }
  // Text set by code is checked the same way.
  InputField* f = MakeField(canvas, ContentType::IntegerNumber);
  f->SetText("2.5");
  EXPECT_EQ(f->text(), "25");
}

TEST_F(UiTest, ATextFieldEditsUntilReturnAndReportsTheEndOfTheEdit) {
  Node* canvas = MakeCanvas();
  InputField* f = MakeField(canvas, ContentType::Standard);
  f->characterLimit = 4;
  std::vector<std::string> ended;
  f->onEndEdit.Add([&](const std::string& v) { ended.push_back(v); });
  engine().RunFrames(1);

  Type("10");  // not focused yet: nothing goes in
  EXPECT_EQ(f->text(), "");
  Tap({384, 512});
  Type("100");
  // Three characters are in and the limit is four, so the 1 fits and the 9 is dropped.
  Type("19");  // the limit cuts the rest
  EXPECT_EQ(f->text(), "1001");
  PressKey(Key::Backspace);
  EXPECT_EQ(f->text(), "100");
  PressKey(Key::Return);
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended, (std::vector<std::string>{"100"}));
  Type("5");
  EXPECT_EQ(f->text(), "100");

  // Tapping elsewhere also ends an edit; Escape restores the text of the edit's start.
  Tap({384, 512});
  Type("7");
  Tap({50, 50});
  EXPECT_FALSE(f->isFocused());
  EXPECT_EQ(ended.back(), "1007");
  Tap({384, 512});
  Type("8");
  PressKey(Key::Escape);
  EXPECT_EQ(f->text(), "1007");
  // Return, the tap elsewhere and Escape each reported one end of edit.
  EXPECT_EQ(ended.size(), 3u);
}

TEST_F(UiTest, ADropdownOpensOnATapAndReportsThePickedOption) {
  Node* canvas = MakeCanvas();
  Node* n = MakeRect(canvas, "Dropdown", {0.5f, 0.5f}, {0, 200}, {300, 60});
  n->AddComponent<ui::Image>();
  Node* caption = Node::Create("Label", n);
  caption->AddComponent<RectTransform>()->StretchToParent();
  auto* d = n->AddComponent<Dropdown>();
  d->captionText = caption->AddComponent<Text>();
  d->AddOptions({"空", "1", "2"});
  std::vector<int> picked;
  d->onValueChanged.Add([&](int v) { picked.push_back(v); });
  engine().RunFrames(1);
  EXPECT_EQ(d->captionText->text, "空");

  // The control spans y 682..742; the list opens below it, one 60-unit row per option.
  Tap({384, 712});
  ASSERT_TRUE(d->IsExpanded());
  // Row 2, counting from 0, spans y 502..562, and this is its middle: 682 - 120 - 30 = 532.
  Tap({384, 682 - 2 * 60 - 30});  // the third row: "2"
  EXPECT_FALSE(d->IsExpanded());
  // The value is the option's index, not its text; the two merely look alike here because "空"
  // takes index 0.
  EXPECT_EQ(d->value(), 2);
  EXPECT_EQ(picked, (std::vector<int>{2}));
  EXPECT_EQ(d->captionText->text, "2");

  // A tap beside the open list closes it and changes nothing.
  Tap({384, 712});
  ASSERT_TRUE(d->IsExpanded());
  Tap({50, 50});
  EXPECT_FALSE(d->IsExpanded());
  EXPECT_EQ(picked.size(), 1u);
  // Picking the option already chosen raises nothing.
  Tap({384, 712});
  Tap({384, 682 - 2 * 60 - 30});
  EXPECT_EQ(picked.size(), 1u);
}

TEST_F(UiTest, ASliderFollowsTheFingerWithinItsRange) {
  Node* canvas = MakeCanvas();
  // A 400-unit track from x 184 to 584, fill and handle inside it.
  Node* n = MakeRect(canvas, "Slider", {0.5f, 0.5f}, {}, {400, 40});
  n->AddComponent<ui::Image>();
  Node* fill = Node::Create("Fill", n);
  fill->AddComponent<RectTransform>()->StretchToParent();
  fill->AddComponent<ui::Image>()->raycastTarget = false;
  Node* handle = MakeRect(n, "Handle", {0, 0.5f}, {}, {30, 50});
  handle->GetComponent<RectTransform>()->pivot = {0.5f, 0.5f};
  handle->AddComponent<ui::Image>();
  auto* s = n->AddComponent<Slider>();
  s->fillRect = fill->GetComponent<RectTransform>();
  s->handleRect = handle->GetComponent<RectTransform>();
  s->minValue = 0;
  s->maxValue = 2;  // the spring's compression slider
  std::vector<float> values;
  s->onValueChanged.Add([&](float v) { values.push_back(v); });
  engine().RunFrames(1);

  Tap({284, 512});  // a quarter along
  // (284 - 184) / 400 = 0.25 of the track, times the range of 2.
  EXPECT_NEAR(s->value(), 0.5f, 0.01f);
  Drag({284, 512}, {900, 512}, 5);  // past the end: held at the maximum
  EXPECT_NEAR(s->value(), 2, 1e-4f);
  EXPECT_NEAR(handle->GetComponent<RectTransform>()->ScreenRect().center().x, 584, 0.5f);
  EXPECT_NEAR(fill->GetComponent<RectTransform>()->ScreenRect().width, 400, 0.5f);

  s->wholeNumbers = true;
  s->maxValue = 10;
  // The tap is at x 316, which is 3.3 on the new 0..10 range and rounds to 3.
  Tap({184 + 400 * 0.33f, 512});
  EXPECT_EQ(s->value(), 3);
  // A value set by code is also clamped, here from 42 to 10, but raises no event, so the last
  // recorded value stays 3.
  s->SetValueWithoutNotify(42);
  EXPECT_EQ(s->value(), 10);
  EXPECT_EQ(values.back(), 3);
}

}  // namespace
}  // namespace bt::test

namespace bt::test {
namespace {

TEST_F(UiTest, AButtonShowsItsStateInItsTint) {
  Node* canvas = MakeCanvas();
  Button* b = MakeButton(canvas, "btn", {384, 512}, {200, 100}, nullptr);
  auto* img = b->node()->GetComponent<ui::Image>();
  // Pressed and highlighted get colours of their own so that the checks below can tell the states
  // apart.
  b->colors.pressedColor = {0.5f, 0.5f, 0.5f, 1};
  b->colors.highlightedColor = {0.9f, 0.9f, 0.9f, 1};
  engine().RunFrames(1);
  EXPECT_EQ(img->TransitionTint(), Color::White());

  Input::Get().Press({384, 512});
  engine().RunFrames(2);
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Pressed);
  EXPECT_EQ(img->TransitionTint(), b->colors.pressedColor);
  Input::Get().Move({10, 10});  // slides off while held
  engine().RunFrames(1);
  // Sliding off a held button leaves it selected; it does not fall back to its normal state.
  EXPECT_EQ(b->currentSelectionState(), SelectionState::Selected);
  // The release is back over the button, so the highlight wins over the selected state.
  Input::Get().Release({384, 512});
  engine().RunFrames(1);
  EXPECT_EQ(img->TransitionTint(), b->colors.highlightedColor) << "the pointer rests over it";

  b->interactable = false;
  engine().RunFrames(1);
  EXPECT_EQ(img->TransitionTint(), b->colors.disabledColor);
  EXPECT_EQ(img->color, Color::White()) << "the tint leaves the colour alone";
}

TEST_F(UiTest, BestFitTextShrinksToItsBoxAndStopsAtTheMinimum) {
  Node* canvas = MakeCanvas();
  Node* n = MakeRect(canvas, "tx_level", {0.5f, 0.5f}, {}, {120, 40});
  auto* t = n->AddComponent<Text>();
  t->text = "关卡 12";
  t->resizeTextForBestFit = true;
  t->resizeTextMinSize = 8;
  t->resizeTextMaxSize = 60;
  // Without wrapping the text stays on one line, so the box's width limits the size as well as its
  // height.
  t->wrap = false;
  DrawContext ctx;
  Vec2 size = t->PreferredSize(ctx);
  EXPECT_LE(size.x, 120.5f);
  EXPECT_LE(size.y, 40.5f);
  int fitted = t->UsedFontSize();
  // Strictly between the two limits, so the size came from the box and not from the minimum or
  // maximum.
  EXPECT_GT(fitted, 8);
  EXPECT_LT(fitted, 60);
  // One size larger would not fit.
  t->resizeTextForBestFit = false;
  // Best fit is off for this measurement so that the fixed size is used. Overflowing in either
  // direction is enough to show that the fitted size was the largest possible.
  t->fontSize = fitted + 1;
  Vec2 bigger = t->PreferredSize(ctx);
  EXPECT_TRUE(bigger.x > 120.5f || bigger.y > 40.5f);
  t->resizeTextForBestFit = true;
  t->text = "一段很长很长很长很长很长很长很长很长的文字";
  Vec2 longSize = t->PreferredSize(ctx);
  EXPECT_EQ(t->UsedFontSize(), 8);
  EXPECT_GT(longSize.x, 120) << "at the minimum size it may still overflow";
}

}  // namespace
}  // namespace bt::test
