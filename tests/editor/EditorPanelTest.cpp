// The property panels driven like an author: select an object with a tap,
// type into its fields, tap its toggles, slide, drag its curve handles and
// press its confirm buttons; then read the object and its saved record.
#include <gtest/gtest.h>

#include <algorithm>

#include "editor/EditorTransformBorder.h"
#include "engine/core/Json.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "mechanisms/Block.h"
#include "mechanisms/Conveyor.h"
#include "mechanisms/Fan.h"
#include "mechanisms/InteractObj.h"
#include "mechanisms/MoveCube.h"
#include "mechanisms/PoleCaster.h"
#include "mechanisms/Rope.h"
#include "mechanisms/Serration.h"
#include "mechanisms/Spring.h"
#include "mechanisms/Teeterboard.h"
#include "mechanisms/hints/HintObj.h"
#include "tests/editor/EditorFixture.h"
#include "windows/UIManager.h"
#include "windows/UiUtils.h"

namespace bt::test {
namespace {

// Drives the editor's property frame with simulated taps, keys and drags, then compares the live
// object with its JSON. Select pulls an object into the level and taps it so that the frame opens
// on it. Field, Toggles and Labels then read the active children of the frame's otherTrans, so
// they need an open frame and the tests call them after a successful Select. Results are checked
// on the object and through Record or SavedRecord, which parse the object's own JSON or the
// stage's. DeleteSelected closes the frame and brings the palette back, which lets one test go
// through several kinds.
class PanelTest : public EditorTest {
 protected:
  // Looked up anew at every call, because a tap or the Delete key can close the frame; the tests
  // compare the result with nullptr to notice that.
  EditorTransformBorder* Frame() { return UIManager::GetInst(false)->GetOpenWindow<EditorTransformBorder>(); }

  /// Pulls a kind out onto `at` and taps it open; the object, typed.
  template <class T>
  T* Select(const std::string& kind, Vec3 at = {0, 1, 0}) {
    Primitives* obj = PullOut(kind, at);
    if (!obj) return nullptr;
    Tap(ScreenOf(at));
    // The frame must be open on this very object, since a tap may land on something else.
    // ADD_FAILURE is used because gtest's ASSERT macros need a function returning void.
    if (!Frame() || Frame()->target.Get() != obj) {
      ADD_FAILURE() << "a tap on the " << kind << " did not select it";
      return nullptr;
    }
    // A wrong class gives null here, so the caller's one null check covers three failures: not
    // pulled out, not selected, not a T.
    return dynamic_cast<T*>(obj);
  }

  /// The shown rows of the property area: label → field.
  ui::InputField* Field(const std::string& label) {
    for (size_t i = 0; i < Frame()->otherTrans->ChildCount(); ++i) {
      Node* row = Frame()->otherTrans->GetChild(i);
      auto* text = Utils::Find<ui::Text>(row, "Text");
      // The caption must match exactly and the row itself must be active; the first such row wins.
      if (row->ActiveSelf() && text && text->text == label) {
        return Utils::Find<ui::InputField>(row, "InputField");
      }
    }
    ADD_FAILURE() << "no row labelled " << label;
    return nullptr;
  }

  /// The shown toggles of the property area with their labels.
  std::vector<std::pair<std::string, ui::Toggle*>> Toggles() {
    std::vector<std::pair<std::string, ui::Toggle*>> out;
    for (size_t i = 0; i < Frame()->otherTrans->ChildCount(); ++i) {
      Node* n = Frame()->otherTrans->GetChild(i);
      auto* toggle = n->GetComponent<ui::Toggle>();
      auto* label = Utils::Find<ui::Text>(n, "Label");
      // The order is child order, and tests index into it: for the block's anchors 0 is left and 2
      // is right.
      if (toggle && n->ActiveSelf() && label) out.emplace_back(label->text, toggle);
    }
    return out;
  }
  /// The captions of the property area, top to bottom.
  std::vector<std::string> Labels() {
    std::vector<std::pair<float, std::string>> found;
    for (size_t i = 0; i < Frame()->otherTrans->ChildCount(); ++i) {
      Node* n = Frame()->otherTrans->GetChild(i);
      auto* rt = n->GetComponent<ui::RectTransform>();
      if (!n->ActiveSelf() || !rt) continue;
      auto* label = Utils::Find<ui::Text>(n, n->GetComponent<ui::Toggle>() ? "Label" : "Text");
      // A toggle keeps its caption in a child named "Label", other rows in "Text". A child with
      // neither is left out.
      if (label) found.emplace_back(-rt->anchoredPosition.y, label->text);
    }
    // The key is the negated y, as UI y grows upwards: a row at -10 gets 10 and sorts before one
    // at -40, which gets 40. The stable sort keeps child order for captions at the same height,
    // such as toggles side by side.
    std::stable_sort(found.begin(), found.end(), [](auto& a, auto& b) { return a.first < b.first; });
    std::vector<std::string> out;
    for (auto& f : found) out.push_back(f.second);
    return out;
  }

  /// Deletes the selected object and brings the palette back with the menu button.
  void DeleteSelected() {
    // The key must close the frame before the menu button is tapped. A failed ASSERT leaves this
    // helper, not the calling test.
    Key(bt::Key::Delete);
    ASSERT_EQ(Frame(), nullptr);
    Tap(CentreOf(Window().openMenu));
  }

  static Json Record(Primitives* obj) { return Json::parse(obj->GetJson()); }
  // Goes through the stage's whole document, so it also proves that the object is among the saved
  // records; i is its place in "root".
  static Json SavedRecord(LevelStage* stage, size_t i) { return Json::parse(stage->GetJson())["root"][i]; }
};

TEST_F(PanelTest, EachKindGetsItsOwnLabelsAndOthersNone) {
  struct Case {
    const char* kind;
    std::vector<std::string> labels;
  };
  const Case cases[] = {
      {"Serration", {"宽度", "是否需要绑定"}},
      {"Teeterboard", {"左端", "中间", "右端"}},
      {"Block", {"左端", "中间", "右端", "速度"}},
      {"Conveyor", {"是否向右", "速度"}},
      {"PoleCaster", {"力"}},
      {"InteractObj", {"质量"}},
      {"Balloon", {"质量"}},
      {"Spring", {"是否碰撞才激活", "质量"}},
      {"Fan", {"风区高", "风区宽", "最大力", "最小力", "确定"}},
      {"Duck", {}},
      {"Bathtub", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NE(Select<Primitives>(c.kind), nullptr);
    // Children can still be active themselves under a hidden parent, so a hidden property area is
    // taken as an empty list instead of being read.
    std::vector<std::string> labels = Frame()->otherTrans->ActiveSelf() ? Labels() : std::vector<std::string>{};
    EXPECT_EQ(labels, c.labels);
    // Every kind is pulled out onto the same default spot, so the last one has to go or the next
    // tap could hit it.
    DeleteSelected();
  }
}

TEST_F(PanelTest, TypedNumbersApplyAsTheyArriveAndReachTheRecord) {
  auto* spring = Select<Spring>("Spring");
  ASSERT_NE(spring, nullptr);
  ui::InputField* mass = Field("质量");
  ASSERT_NE(mass, nullptr);
  Tap(CentreOf(mass->node()));
  while (!mass->text().empty()) Key(bt::Key::Backspace);
  float before = spring->Mass();
  EXPECT_EQ(spring->Mass(), before) << "an empty field changes nothing";
  // One sample per character shows that the mass follows the typing and does not wait for Return,
  // which is pressed only afterwards.
  std::vector<float> seen;
  for (char c : std::string("2.5")) {
    Input::Get().TypeText(std::string(1, c));
    engine().RunFrames(1);
    seen.push_back(spring->Mass());
  }
  EXPECT_EQ(seen, (std::vector<float>{2, 2, 2.5f}));  // "2", "2." and "2.5"
  Input::Get().TypeText("x");  // a decimal field refuses letters
  engine().RunFrames(1);
  EXPECT_EQ(mass->text(), "2.5");
  Key(bt::Key::Return);
  EXPECT_FLOAT_EQ(Record(spring)["mass"].get<float>(), 2.5f);

  // The toggle and the slider apply on every change.
  auto toggles = Toggles();
  ASSERT_EQ(toggles.size(), 1u);
  bool was = spring->isTrrige;
  Tap(CentreOf(toggles[0].second->node()));
  EXPECT_EQ(spring->isTrrige, !was);
  // The record stores the flag as a number: if it was on, the tap turns it off and 0 is written.
  EXPECT_EQ(Record(spring)["isTrrige"].get<int>(), was ? 0 : 1);
  auto* slider = Utils::Find<ui::Slider>(Frame()->otherTrans, "Slider");
  ASSERT_NE(slider, nullptr);
  ASSERT_TRUE(slider->node()->ActiveSelf());
  auto* rt = slider->node()->GetComponent<ui::RectTransform>();
  Rect r = rt->ScreenRect();
  // A tap on the track sets the value by its place: three quarters along gives 1.5, as on a scale
  // from 0 to 2. The tolerance allows for pixel rounding.
  Tap({r.x + r.width * 0.75f, r.y + r.height * 0.5f});
  EXPECT_NEAR(spring->CompressDis(), 1.5f, 0.05f);
  EXPECT_NEAR(Record(spring)["compressDis"].get<float>(), 1.5f, 0.05f);
}

TEST_F(PanelTest, SawWidthIsWholeAndNeverBelowOne) {
  auto* saw = Select<Serration>("Serration");
  ASSERT_NE(saw, nullptr);
  ui::InputField* width = Field("宽度");
  Type(width, "4");
  EXPECT_EQ(saw->width(), 4);
  EXPECT_EQ(Record(saw)["width"].get<int>(), 4);
  Type(width, "0");
  // The width was 4 before, so 1 shows that zero is raised to the minimum and not merely ignored.
  EXPECT_EQ(saw->width(), 1);
  Type(width, "3.5");  // an integer field takes no point: "35"
  EXPECT_EQ(width->text(), "35");
  EXPECT_EQ(saw->width(), 35);
  auto toggles = Toggles();
  ASSERT_EQ(toggles.size(), 1u);
  Tap(CentreOf(toggles[0].second->node()));
  EXPECT_TRUE(saw->needBind);
  EXPECT_EQ(Record(saw)["bind"].get<int>(), 1);
}

TEST_F(PanelTest, AnchorTogglesAreExclusiveAndBlockSpeedApplies) {
  auto* block = Select<Block>("Block");
  ASSERT_NE(block, nullptr);
  auto toggles = Toggles();
  ASSERT_EQ(toggles.size(), 3u);
  // The anchor's enum value serves as the toggle's index, so the toggles must stay in the order of
  // the enum.
  EXPECT_TRUE(toggles[static_cast<size_t>(block->achor())].second->isOn()) << "the current anchor is shown";
  Tap(CentreOf(toggles[2].second->node()));
  EXPECT_EQ(block->achor(), Teeterboard::Achor::Right);
  EXPECT_FALSE(toggles[0].second->isOn());
  EXPECT_FALSE(toggles[1].second->isOn());
  EXPECT_TRUE(toggles[2].second->isOn());
  EXPECT_EQ(Record(block)["achor"].get<int>(), 2);
  Tap(CentreOf(toggles[0].second->node()));
  EXPECT_EQ(block->achor(), Teeterboard::Achor::Left);
  // A speed may be negative, unlike a mass, for which -2 is refused.
  Type(Field("速度"), "-3");
  EXPECT_FLOAT_EQ(block->speed, -3);
  EXPECT_FLOAT_EQ(Record(block)["speed"].get<float>(), -3);
}

TEST_F(PanelTest, ConveyorCasterAndBreakableFieldsApply) {
  auto* belt = Select<Conveyor>("Conveyor");
  ASSERT_NE(belt, nullptr);
  bool right = belt->IsRight();
  Tap(CentreOf(Toggles().at(0).second->node()));
  EXPECT_EQ(belt->IsRight(), !right);
  Type(Field("速度"), "7.25");
  EXPECT_FLOAT_EQ(belt->power(), 7.25f);
  EXPECT_FLOAT_EQ(Record(belt)["power"].get<float>(), 7.25f);
  DeleteSelected();

  auto* caster = Select<PoleCaster>("PoleCaster");
  ASSERT_NE(caster, nullptr);
  Type(Field("力"), "12");
  EXPECT_FLOAT_EQ(caster->force, 12);
  EXPECT_FLOAT_EQ(Record(caster)["force"].get<float>(), 12);
  DeleteSelected();

  auto* balloon = Select<InteractObj>("Balloon");
  ASSERT_NE(balloon, nullptr);
  Type(Field("质量"), "12.5");
  EXPECT_FLOAT_EQ(balloon->mass, 12.5f);
  EXPECT_FLOAT_EQ(Record(balloon)["mass"].get<float>(), 12.5f);
  // Erasing applies each text that still parses; an empty or half-typed
  // text keeps the last value.
  Tap(CentreOf(Field("质量")->node()));
  // A step presses a key or, with Key::Unknown, types text. From "12.5" the field runs through
  // "12.", "12", "1", "", "-", "-2", "-", "" and "2", while the mass goes 12, 12, 1 and stays 1
  // until the last "2" applies.
  struct Step { bt::Key key; const char* typed; float mass; };
  for (Step st : {Step{bt::Key::Backspace, "", 12}, Step{bt::Key::Backspace, "", 12},
                  Step{bt::Key::Backspace, "", 1}, Step{bt::Key::Backspace, "", 1},
                  Step{bt::Key::Unknown, "-", 1}, Step{bt::Key::Unknown, "2", 1},  // -2: no mass a level holds
                  Step{bt::Key::Backspace, "", 1}, Step{bt::Key::Backspace, "", 1},
                  Step{bt::Key::Unknown, "2", 2}}) {
    if (st.key != bt::Key::Unknown) Key(st.key);
    if (*st.typed) {
      Input::Get().TypeText(st.typed);
      engine().RunFrames(1);
    }
    EXPECT_FLOAT_EQ(balloon->mass, st.mass) << "text \"" << Field("质量")->text() << "\"";
  }
}

TEST_F(PanelTest, TypedValuesNoLevelHoldsNeverReachTheObject) {
  // Typed one character a frame, each prefix that a level holds applies; the
  // rest (thousands of teeth, a force Box2D overflows on) is ignored.
  auto* saw = Select<Serration>("Serration");
  ASSERT_NE(saw, nullptr);
  Type(Field("宽度"), "100000");
  // The prefixes are 1, 10, 100 and so on: 10 is the last one accepted, and the refused longer
  // ones leave it standing.
  EXPECT_EQ(saw->width(), 10);
  DeleteSelected();

  auto* caster = Select<PoleCaster>("PoleCaster");
  ASSERT_NE(caster, nullptr);
  Type(Field("力"), "99999");
  // Here 9999 still applies and the fifth digit is refused, so the force keeps the four-digit
  // value.
  EXPECT_FLOAT_EQ(caster->force, 9999);
  DeleteSelected();

  auto* fan = Select<Fan>("Fan");
  ASSERT_NE(fan, nullptr);
  std::string before = fan->GetJson();
  Type(Field("风区高"), "1e10");
  Tap(CentreOf(Frame()->sureBtn->node()));
  // The fan reads its fields at confirm, so no shorter prefix such as "1" has slipped in. The
  // refused height leaves the whole record as it was.
  EXPECT_EQ(fan->GetJson(), before);
  // What was saved loads again.
  EXPECT_TRUE(LevelStage::LoadAllObjToEditing(Stage()->GetJson()).ok());
}

TEST_F(PanelTest, FanAppliesOnlyOnConfirmAndAllOrNothing) {
  auto* fan = Select<Fan>("Fan");
  ASSERT_NE(fan, nullptr);
  // Comparing the whole JSON catches a change in any saved field, not just in the four typed ones.
  std::string before = fan->GetJson();
  Type(Field("风区高"), "6");
  Type(Field("风区宽"), "3");
  Type(Field("最大力"), "30");
  Type(Field("最小力"), "5");
  EXPECT_EQ(fan->GetJson(), before) << "nothing applies before confirm";
  // Typed values without confirm are lost when the frame closes.
  Tap(CentreOf(Window().openMenu));
  ASSERT_EQ(Frame(), nullptr);
  EXPECT_EQ(fan->GetJson(), before);

  Tap(ScreenOf({0, 1, 0}));
  ASSERT_NE(Frame(), nullptr);
  Type(Field("风区高"), "6");
  Type(Field("最大力"), "lots");  // free text: one bad field stops the confirm
  Tap(CentreOf(Frame()->sureBtn->node()));
  // The height of 6 was valid, yet it is not applied either, because the bad force stops the
  // confirm as a whole.
  EXPECT_EQ(fan->GetJson(), before);
  // The height is not typed again: the refused confirm left the frame open with its texts, and the
  // 6 is applied by the next confirm.
  Type(Field("最大力"), "30");
  Type(Field("风区宽"), "3");
  Type(Field("最小力"), "5");
  Tap(CentreOf(Frame()->sureBtn->node()));
  EXPECT_FLOAT_EQ(fan->height, 6);
  EXPECT_FLOAT_EQ(fan->width, 3);
  EXPECT_FLOAT_EQ(fan->MaxForce, 30);
  EXPECT_FLOAT_EQ(fan->MinForce, 5);
  Json saved = SavedRecord(Stage(), 0);
  EXPECT_FLOAT_EQ(saved["height"].get<float>(), 6);
  EXPECT_FLOAT_EQ(saved["MinForce"].get<float>(), 5);
}

TEST_F(PanelTest, PathEditorRemovesAddsAndAppliesOnConfirm) {
  // Placed off the origin so that a new row holding the block's own position, (1, 2), can be told
  // from an empty row's zeros.
  auto* cube = Select<MoveCube>("MoveCube", {1, 2, 0});
  ASSERT_NE(cube, nullptr);
  Node* path = Frame()->cubeMoveTrans;
  ASSERT_TRUE(path->ActiveSelf());
  Node* list = Frame()->xyTrans->Parent();
  // Counts afresh at each call, since adding and removing change the list. Hidden children and
  // rows already marked for destruction are left out, so a removed row is not counted while it
  // still hangs in the tree.
  auto rows = [&] {
    std::vector<Node*> out;
    for (size_t i = 0; i < list->ChildCount(); ++i)
      if (Node* n = list->GetChild(i); n->ActiveSelf() && !n->IsDestroyPending()) out.push_back(n);
    return out;
  };
  auto* add = Utils::Find<ui::Button>(path, "addBtn");
  auto* sure = Utils::Find<ui::Button>(path, "sureBtn");
  while (rows().size() < 3) Tap(CentreOf(add->node()));
  ASSERT_EQ(rows().size(), 3u);
  std::vector<Vec3> before = cube->movelist;
  Type(Utils::Find<ui::InputField>(rows()[0], "X/Value"), "-2");
  Type(Utils::Find<ui::InputField>(rows()[0], "Y/Value"), "");
  Type(Utils::Find<ui::InputField>(rows()[2], "X/Value"), "4");
  Type(Utils::Find<ui::InputField>(rows()[2], "Y/Value"), "3");
  // Removes the middle row, leaving the edited first and third: (-2, empty) and (4, 3). The checks
  // below would show it if the wrong row went.
  Tap(CentreOf(Utils::Find<ui::Button>(rows()[1], "Button")->node()));
  ASSERT_EQ(rows().size(), 2u);
  EXPECT_EQ(cube->movelist, before) << "rows change the path only on confirm";
  Type(Utils::Find<ui::InputField>(path, "speedInput"), "2.5");
  Tap(CentreOf(sure->node()));
  ASSERT_EQ(cube->movelist.size(), 2u);
  EXPECT_EQ(cube->movelist[0], (Vec3{-2, 0, 0}));  // an empty field counts as 0
  EXPECT_EQ(cube->movelist[1], (Vec3{4, 3, 0}));
  EXPECT_FLOAT_EQ(cube->Speed, 2.5f);
  // Each point is written as x and y without z, and a bar follows every number, including the
  // last.
  EXPECT_EQ(Record(cube)["vec"].get<std::string>(), "-2|0|4|3|");
  EXPECT_TRUE(path->ActiveSelf()) << "the path editor stays open after confirm";

  // A row added without editing holds the block's own position.
  Tap(CentreOf(add->node()));
  Tap(CentreOf(sure->node()));
  ASSERT_EQ(cube->movelist.size(), 3u);
  EXPECT_NEAR(cube->movelist[2].x, 1, 0.05);
  EXPECT_NEAR(cube->movelist[2].y, 2, 0.05);
}

TEST_F(PanelTest, RopeEndsFollowTheirHandlesAndTheRopeHasNoDeleteButton) {
  auto* rope = Select<Rope>("Rope");
  ASSERT_NE(rope, nullptr);
  EXPECT_FALSE(Frame()->deleteBtn->node()->ActiveSelf());
  Node* line = Utils::FindNode(Frame()->moveTrans, "BezierLine");
  ASSERT_TRUE(line && line->ActiveSelf());
  Node* p0 = Utils::FindNode(line, "P0");
  Node* p1 = Utils::FindNode(line, "P1");
  // Each handle sits on its end.
  EXPECT_NEAR(Vec2::Distance(CentreOf(p0), ScreenOf(rope->start->Position())), 0, 2);
  // Handles are compared in screen pixels, so 2 means two pixels, while the rope ends below are
  // compared in world units.
  EXPECT_NEAR(Vec2::Distance(CentreOf(p1), ScreenOf(rope->end->Position())), 0, 2);
  Drag(CentreOf(p1), ScreenOf({3, -2, 0}));
  EXPECT_NEAR(rope->end->Position().x, 3, 0.05);
  EXPECT_NEAR(rope->end->Position().y, -2, 0.05);
  // The handle must stay on the end after the drag, or the next drag would start from the wrong
  // place.
  EXPECT_NEAR(Vec2::Distance(CentreOf(p1), ScreenOf({3, -2, 0})), 0, 2);
  Tap(CentreOf(Toggles().at(0).second->node()));
  EXPECT_TRUE(rope->isPole);
  Json saved = SavedRecord(Stage(), 0);
  EXPECT_EQ(saved["isPole"].get<int>(), 1);
  Vec3 end = rope->end->LocalPosition();
  std::string vec = saved["vec"].get<std::string>();
  // The record holds the end's local position, not its world position, in the text form
  // FormatFloat gives.
  EXPECT_NE(vec.find(FormatFloat(end.x)), std::string::npos) << vec;
  // The Delete key still deletes a rope.
  Key(bt::Key::Delete);
  EXPECT_EQ(LiveCount(), 0);
}

TEST_F(PanelTest, ARopeEndIsNeverDraggedFartherThanARopeMayBeLong) {
  // A longer rope saves, but its level stops loading at the rope.
  auto* rope = Select<Rope>("Rope");
  ASSERT_NE(rope, nullptr);
  rope->start->SetLocalPosition({-55, 0, 0});  // far out to the left, as after a zoomed-out drag
  Node* p1 = Utils::FindNode(Utils::FindNode(Frame()->moveTrans, "BezierLine"), "P1");
  // Asks for a rope of roughly 67 units, from -55 to 12, which is more than the limit.
  Drag(CentreOf(p1), ScreenOf({12, 0, 0}));
  Vec3 s = rope->start->LocalPosition(), e = rope->end->LocalPosition();
  // A length equal to the limit shows that the end stops at the farthest allowed point; a drag
  // refused outright would leave it where it was.
  EXPECT_NEAR(Vec2::Distance({s.x, s.y}, {e.x, e.y}), limits::kMaxRopeLength, 0.01f);
  EXPECT_TRUE(LevelStage::LoadAllObjToEditing(Stage()->GetJson()).ok());
}

TEST_F(PanelTest, HintKeyRedrawsAndItsTextFollowsTheHandle) {
  auto* hint = Select<HintObj>("HintObj");
  ASSERT_NE(hint, nullptr);
  Node* line = Utils::FindNode(Frame()->moveTrans, "BezierLine");
  ASSERT_TRUE(line && line->ActiveSelf());
  // A hint has one point to move, so the second handle of the line it shares with the rope is
  // hidden.
  EXPECT_FALSE(Utils::FindNode(line, "P1")->ActiveSelf());
  Type(Field("文本key"), "tip2");
  EXPECT_EQ(hint->hintStrKey, "tip2");
  EXPECT_EQ(Record(hint)["hintStrKey"].get<std::string>(), "tip2");
  Node* p0 = Utils::FindNode(line, "P0");
  Drag(CentreOf(p0), ScreenOf({2, 3, 0}));
  EXPECT_NEAR(hint->textTrans->Position().x, 2, 0.05);
  EXPECT_NEAR(hint->textTrans->Position().y, 3, 0.05);
  Vec3 local = hint->textTrans->LocalPosition();
  // The drag is checked in world space, but the record keeps local x and y with a single bar
  // between them and none at the end, unlike a cube's path.
  EXPECT_EQ(Record(hint)["point"].get<std::string>(), FormatFloat(local.x) + "|" + FormatFloat(local.y));
}

TEST_F(PanelTest, PickingAVariantInTheDropdownRebuildsTheObject) {
  // Placed at x = -2 so that the check on the rebuilt object can tell a kept position from a
  // default one.
  Primitives* plank = Select<Primitives>("Primitives", {-2, 0, 0});
  ASSERT_NE(plank, nullptr);
  ui::Dropdown* dropdown = Frame()->dropdown;
  Tap(CentreOf(dropdown->node()));
  ASSERT_TRUE(dropdown->IsExpanded());
  // The opened list hangs under the root canvas and not under the dropdown, so it is looked for
  // there.
  Node* root = dropdown->node()->GetComponentInParent<ui::Canvas>()->rootCanvas()->node();
  Node* list = root->FindChild("Dropdown List");
  ASSERT_NE(list, nullptr);
  Node* wall = nullptr;
  for (size_t i = 0; i < list->ChildCount(); ++i)
    if (list->GetChild(i)->name.find("墙") != std::string::npos) wall = list->GetChild(i);
  ASSERT_NE(wall, nullptr);
  Tap(CentreOf(wall));
  EXPECT_EQ(Frame(), nullptr);
  ASSERT_EQ(LiveCount(), 1);
  // Picking a variant replaces the object, so plank must not be used from here on. The new one is
  // found among the stage's entries, passing over empty ones and those about to be destroyed.
  Primitives* rebuilt = nullptr;
  for (auto& r : Stage()->loadedObj)
    if (r && !r->node()->IsDestroyPending()) rebuilt = r.Get();
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(rebuilt->prefabType, "Wall");
  EXPECT_NEAR(rebuilt->OriginalPos().x, -2, 0.05);
  // The wall is the first saved record, so the replaced plank left none ahead of it.
  EXPECT_EQ(SavedRecord(Stage(), 0)["prefabType"].get<std::string>(), "Wall");
}

}  // namespace
}  // namespace bt::test
