// Windows written as templates: every UI type by name, references between
// nodes by path, and clear errors for what an author may get wrong.
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "tests/ui/UiFixture.h"

namespace bt::test {
namespace {

// Builds a whole window from JSON text and tries out its controls, then feeds in small faulty
// templates and checks the errors that come back. Reference fields such as graphic or fillRect
// hold paths counted from the template's root, not from the node that carries the component, and
// may name nodes that stand later in the text. The first test's pixel positions and expected
// values follow from the sizes in this text, so the two must change together.
const char* kWindow = R"({
  "name": "EditorUIWindow", "layer": "UI",
  "components": [
    { "type": "RectTransform" },
    { "type": "Canvas", "renderMode": "ScreenSpaceOverlay", "sortingOrder": 3 },
    { "type": "CanvasScaler", "referenceResolution": [1536, 2048], "matchWidthOrHeight": 0 }
  ],
  "children": [
    { "name": "editorOrPlay", "components": [
        { "type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1],
          "anchoredPosition": [40, -40], "sizeDelta": [120, 120] },
        { "type": "Image", "color": "#FF0000" },
        { "type": "Toggle", "isOn": false, "graphic": "editorOrPlay/on", "targetGraphic": "editorOrPlay" } ],
      "children": [ { "name": "on", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Image", "color": "#00FF00", "raycastTarget": false } ] } ] },
    { "name": "Input", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, 300], "sizeDelta": [400, 100] },
        { "type": "Image" },
        { "type": "InputField", "contentType": "IntegerNumber", "characterLimit": 4, "text": "1001",
          "textComponent": "Input/Text" } ],
      "children": [ { "name": "Text", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
        { "type": "Text", "fontSize": 40, "color": "#000000", "alignment": "MiddleLeft" } ] } ] },
    { "name": "Slider", "components": [
        { "type": "RectTransform", "sizeDelta": [600, 40] },
        { "type": "Image" },
        { "type": "Slider", "minValue": 0, "maxValue": 2, "value": 0.5, "fillRect": "Slider/Fill" } ],
      "children": [ { "name": "Fill", "components": [ { "type": "RectTransform" }, { "type": "Image" } ] } ] },
    { "name": "Kind", "components": [
        { "type": "RectTransform", "anchoredPosition": [0, -300], "sizeDelta": [400, 100] },
        { "type": "Image" },
        { "type": "Dropdown", "options": ["空", "Big", { "text": "Small" }], "value": 1, "captionText": "Kind/Label" } ],
      "children": [ { "name": "Label", "components": [ { "type": "RectTransform" }, { "type": "Text" } ] } ] },
    { "name": "ScrollView", "components": [
        { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 0], "pivot": [0.5, 0], "sizeDelta": [0, 300] },
        { "type": "Image" },
        { "type": "ScrollRect", "vertical": false, "movementType": "Clamped",
          "viewport": "ScrollView/Viewport", "content": "ScrollView/Viewport/Content" } ],
      "children": [ { "name": "Viewport",
        "components": [ { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                        { "type": "RectMask2D" } ],
        "children": [ { "name": "Content", "components": [
          { "type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 1], "pivot": [0, 0.5],
            "sizeDelta": [3000, 0] },
          { "type": "CanvasGroup", "alpha": 1 },
          { "type": "EventTrigger", "triggers": ["PointerClick"] } ] } ] } ] }
  ]
})";

TEST_F(UiTest, AWindowTemplateBuildsWorkingControlsWithTheirReferences) {
  // With a null parent the window becomes a root. The result holds a node or an error, hence the
  // assertion before it is dereferenced.
  auto made = Templates::InstantiateJson(Json::parse(kWindow), nullptr, "EditorUIWindow");
  ASSERT_TRUE(made.ok()) << made.error();
  Node* w = *made;
  engine().RunFrames(1);
  // matchWidthOrHeight 0 takes the scale from the width alone. One canvas unit is now half a
  // pixel, which the tap and drag below rely on.
  EXPECT_EQ(w->GetComponent<Canvas>()->scaleFactor, 0.5f);  // 768 of 1536

  auto* toggle = w->Find("editorOrPlay")->GetComponent<Toggle>();
  EXPECT_EQ(toggle->graphic.Get(), w->Find("editorOrPlay/on")->GetComponent<ui::Image>());
  // isOn is false in the template, so the mark must start faded out; it stays in the tree with
  // alpha 0.
  EXPECT_EQ(toggle->graphic->CrossFadeAlpha(), 0);
  bool play = false;
  toggle->onValueChanged.Add([&](bool on) { play = on; });
  // The box starts 40 units in from the left and top and is 120 wide: 20 and 60 pixels, so its
  // centre is (50, 974) with y counted from the bottom. The mark covers the box but has
  // raycastTarget false, which leaves the tap to the box's own Image.
  Tap({20 + 30, 1024 - 20 - 30});  // the toggle's centre, in pixels
  EXPECT_TRUE(play);

  auto* field = w->Find("Input")->GetComponent<InputField>();
  EXPECT_EQ(field->text(), "1001");
  EXPECT_EQ(field->textComponent->text, "1001");

  auto* slider = w->Find("Slider")->GetComponent<Slider>();
  EXPECT_EQ(slider->value(), 0.5f);
  // The fill's right anchor is the value's share of the range: 0.5 of 0 to 2 gives 0.25.
  EXPECT_EQ(slider->fillRect->anchorMax.x, 0.25f);

  auto* kind = w->Find("Kind")->GetComponent<Dropdown>();
  // Plain strings and objects with a text key both count as options. The value is an index from 0,
  // so 1 means Big.
  ASSERT_EQ(kind->options.size(), 3u);
  EXPECT_EQ(kind->value(), 1);
  EXPECT_EQ(kind->captionText->text, "Big");

  auto* scroll = w->Find("ScrollView")->GetComponent<ScrollRect>();
  EXPECT_EQ(scroll->content.Get(), w->Find("ScrollView/Viewport/Content")->GetComponent<RectTransform>());
  // The view is 150 pixels high at the bottom, so y 75 is its middle. 400 pixels to the left are
  // 800 units, within the 3000 - 1536 = 1464 the content can travel before Clamped stops it.
  Drag({700, 75}, {300, 75}, 8);  // drag the palette sideways
  EXPECT_LT(scroll->content->anchoredPosition.x, -100);
}

TEST_F(UiTest, TemplateMistakesAreReportedWithTheirCause) {
  struct Case {
    const char* json;
    const char* message;
  };
  // Each entry is well-formed JSON, so the failure comes from building the template, not from the
  // parser. In the second the path leads to no node; in the third X exists but has no component to
  // serve as the graphic.
  const Case cases[] = {
      {R"({"components": [{"type": "InputField", "contentType": "Float"}]})", "contentType must be one of"},
      {R"({"components": [{"type": "ScrollRect", "content": "Viewport/Content"}]})",
       "ScrollRect.content: no node at path \"Viewport/Content\""},
      {R"({"components": [{"type": "Toggle", "graphic": "X"}], "children": [{"name": "X"}]})",
       "node \"X\" has no fitting component"},
      {R"({"components": [{"type": "EventTrigger", "triggers": ["Tap"]}]})", "unknown EventTrigger event"},
      {R"({"components": [{"type": "Text", "alignment": "Centre"}]})", "Text.alignment"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    auto made = Templates::InstantiateJson(Json::parse(c.json), nullptr, "UI/Prefab/Broken");
    ASSERT_FALSE(made.ok());
    EXPECT_NE(made.error().find(c.message), std::string::npos) << made.error();
    EXPECT_NE(made.error().find("UI/Prefab/Broken"), std::string::npos) << made.error();
  }
  // Checked once after the loop, so a root left over from any of the cases fails it.
  EXPECT_EQ(engine().Roots().size(), 0u) << "a failed template leaves nothing behind";
}

}  // namespace
}  // namespace bt::test
