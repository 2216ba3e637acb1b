/*
 * Builds pieces of the editor's UI from template files and converts positions and sizes between
 * screen, world and canvas space. Copy walks a template's JSON to a named node, instantiates that
 * part alone and passes it to Wire, which links fields and toggles to their child nodes by name.
 * WorldToParentLocal goes through screen pixels and then relies on ScreenToLocal.
 */
#include "editor/EditorUi.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "format/LevelLimits.h"

namespace bt::EditorUi {

namespace {

// The first match wins, and a child without a name is treated as "Node".
const Json* ChildJson(const Json& node, std::string_view name) {
  auto it = node.find("children");
  if (it == node.end() || !it->is_array()) return nullptr;
  for (const Json& c : *it)
    if (c.value("name", std::string("Node")) == name) return &c;
  return nullptr;
}

}  // namespace

Node* Copy(std::string_view templatePath, std::string_view nodePath, Node* parent) {
  auto tree = Templates::Load(templatePath);
  if (!tree) {
    Log::Error(tree.error());
    return nullptr;
  }
  const Json* at = tree->get();
  std::string_view rest = nodePath;
  // Takes one path segment per turn: "Viewport/Content" looks up "Viewport", then "Content" inside
  // it. A missing child makes at null, which ends the loop and leads to the error below.
  while (at && !rest.empty()) {
    size_t slash = rest.find('/');
    at = ChildJson(*at, rest.substr(0, slash));
    rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
  }
  if (!at) {
    Log::Error("node not found: " + std::string(nodePath) + " (relative to " + std::string(templatePath) + ")");
    return nullptr;
  }
  auto made = Templates::InstantiateJson(*at, parent, std::string(templatePath) + "/" + std::string(nodePath));
  if (!made) {
    Log::Error(made.error());
    return nullptr;
  }
  Node* copy = *made;
  // The template's node may be inactive; the copy is always shown.
  copy->SetActive(true);
  Wire(copy);
  return copy;
}

void Wire(Node* root) {
  if (!root) return;
  for (auto* field : root->GetComponentsInChildren<ui::InputField>(true)) {
    // Links already set are kept, so Wire can run on the same tree more than once.
    if (field->textComponent) continue;
    if (Node* t = field->node()->FindChild("Text")) field->textComponent = t->GetComponent<ui::Text>();
  }
  for (auto* field : root->GetComponentsInChildren<ui::InputField>(true)) {
    if (field->placeholder) continue;
    if (Node* p = field->node()->FindChild("Placeholder")) field->placeholder = p->GetComponent<ui::Graphic>();
  }
  for (auto* toggle : root->GetComponentsInChildren<ui::Toggle>(true)) {
    if (toggle->graphic) continue;
    if (Node* c = toggle->node()->FindChild("Checkmark")) toggle->graphic = c->GetComponent<ui::Graphic>();
  }
}

Vec2 ScreenToLocal(const ui::RectTransform* rect, Vec2 screen) {
  Vec2 local{0, 0};
  if (!rect) return local;
  ui::Canvas* canvas = rect->canvas();
  rect->ScreenPointToLocal(screen, canvas ? canvas->EventCamera() : nullptr, local);
  return local;
}

Vec2 WorldToParentLocal(const ui::RectTransform* rect, Vec3 world) {
  Camera* cam = Camera::main();
  if (!rect || !cam) return {0, 0};
  Vec3 s = cam->WorldToScreenPoint(world);
  ui::RectTransform* parent = rect->Parent();
  // Without a parent rect there is no space to convert into, and the screen pixels are returned.
  return parent ? ScreenToLocal(parent, {s.x, s.y}) : Vec2{s.x, s.y};
}

float CanvasUnitsPerWorldUnit(const ui::RectTransform* rect) {
  Camera* cam = Camera::main();
  ui::Canvas* canvas = rect ? rect->canvas() : nullptr;
  if (!cam || !canvas) return 1;
  // Pixels per world unit of the level, then canvas units per pixel.
  float pixelsPerUnit = static_cast<float>(cam->pixelHeight()) / (2 * cam->orthographicSize);
  // With 1080 pixels and an orthographic size of 5, a world unit is 1080 / 10 = 108 pixels; at a
  // scale factor of 2 that makes 54 canvas units.
  float scale = canvas->rootCanvas() ? canvas->rootCanvas()->scaleFactor : canvas->scaleFactor;
  return scale > 0 ? pixelsPerUnit / scale : pixelsPerUnit;
}

std::string LevelFullMessage(std::string_view kindName) {
  // Ducks have a limit of their own, so their message names that number.
  if (kindName == "Duck") return "关卡鸭子已达上限：" + std::to_string(limits::kMaxDucks);
  return "关卡物体已达上限：" + std::to_string(limits::kMaxObjects);
}

}  // namespace bt::EditorUi
