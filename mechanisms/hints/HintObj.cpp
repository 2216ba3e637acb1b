/*
 * Shows the text for a key on a child label and stores that key and the label's offset in the
 * record. Deserialization sets the label up first and hands over to the base for the common keys.
 * Since the label inherits its parent's rotation, both ShowString and SetTransform finish by
 * turning it upright again.
 */
#include "mechanisms/hints/HintObj.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/PropertySheet.h"
#include "profile/Utils.h"

BRIMTIDE_KIND(HintObj)

namespace bt {

void HintObj::Awake() {
  Primitives::Awake();
  textTrans = node()->FindChild("Text");
  textMesh = textTrans ? textTrans->GetComponent<TextMesh>() : nullptr;
  // A missing label is logged but not fatal; the other methods check the pointers before using
  // them.
  if (!textMesh) Log::Error("<color=red>HintObj: the template has no \"Text\" label with a TextMesh</color>");
}

Result<Vec2> HintObj::ParsePoint(const std::string& text) {
  size_t bar = text.find('|');
  if (bar == std::string::npos)
    return Result<Vec2>::Fail("HintObj: \"point\" must be \"x|y\", got \"" + text + "\"");
  std::string xs = text.substr(0, bar);
  std::string rest = text.substr(bar + 1);
  // Only the first two parts are the position; anything after a second bar is ignored.
  std::string ys = rest.substr(0, rest.find('|'));
  // For "3|-2|9" the parts parsed here are 3 and -2.
  auto x = ParseFloat(xs);
  auto y = ParseFloat(ys);
  if (!x || !y) return Result<Vec2>::Fail("HintObj: \"point\" holds a part that is not a number: \"" + text + "\"");
  return Vec2{*x, *y};
}

Result<bool> HintObj::Deserialization(const bt::Json& record) {
  auto key = ReadRecordString(record, "hintStrKey");
  if (!key) return Result<bool>::Fail(key.error());
  hintStrKey = *key;
  if (record.contains("point")) {
    auto text = ReadRecordString(record, "point");
    if (!text) return Result<bool>::Fail(text.error());
    auto point = ParsePoint(*text);
    if (!point) return Result<bool>::Fail(point.error());
    // Both coordinates are checked before the label moves, so a bad y does not leave x applied.
    for (float v : {point->x, point->y})
      if (auto in = CheckRange("point", v, limits::kPosition); !in) return Result<bool>::Fail(in.error());
    if (textTrans) {
      // "point" carries only x and y, so the template's depth is kept.
      Vec3 p = textTrans->LocalPosition();
      textTrans->SetLocalPosition({point->x, point->y, p.z});
    }
  }
  ShowString();
  return Primitives::Deserialization(record);
}

std::string HintObj::Serialize() {
  RecordWriter w(Primitives::Serialize());
  w.String("hintStrKey", hintStrKey);
  // Without a label the offset is written as zero, so the record still has a "point" that can be
  // parsed.
  Vec3 p = textTrans ? textTrans->LocalPosition() : Vec3{0, 0, 0};
  w.String("point", FormatFloat(p.x) + "|" + FormatFloat(p.y));
  return w.Take();
}

void HintObj::ShowString() {
  // A key with no text blanks the label instead of leaving the previous text on it.
  if (textMesh) textMesh->text = Utils::GetString(hintStrKey).value_or("");
  KeepLabelUpright();
}

void HintObj::SetTransform() {
  Primitives::SetTransform();
  KeepLabelUpright();
}

void HintObj::Sleep() {
  Primitives::Sleep();
  // An existing box is kept, which also stops a second Sleep from adding another.
  if (node()->GetComponent<BoxCollider2D>()) return;
  // The label's plate is what an author sees and clicks; without one, a unit square.
  Vec2 size{1, 1};
  if (auto* sr = node()->GetComponent<SpriteRenderer>()) size = sr->DrawnSize();
  node()->AddComponent<BoxCollider2D>()->SetSize(size);
}

void HintObj::KeepLabelUpright() {
  // Sets the rotation outright rather than relative to the parent, so it must run again after each
  // placement that turns the object.
  if (textTrans) textTrans->SetRotation(0);
}

const PropertySheet& HintObj::EditableProperties() const {
  static const PropertySheet sheet = [] {
    PropertySheet s;
    s.properties = {TextProperty<HintObj>(
        "文本key", "hintStrKey", [](const HintObj& h) { return h.hintStrKey; },
        [](HintObj& h, const std::string& key) {
          h.hintStrKey = key;
          h.ShowString();
        })};
    // The sheet is shared by all labels, so the handle finds its node from the object passed in.
    s.handles = {{"point", [](Primitives& o) { return static_cast<HintObj&>(o).textTrans; }, {}, 0}};
    return s;
  }();
  return sheet;
}

}  // namespace bt
