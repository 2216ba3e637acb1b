/*
 * Reads, sizes, animates and saves a conveyor belt made of two wheels, an arrow and two collider
 * runs. Awake finds these parts by name, and the later methods skip missing ones. Deserialization
 * reads the belt's own keys, hands the record to Primitives and then links a ConveyorCollider on
 * each run to this belt. SetTransform fits the parts to originalScale.x, and Update turns the
 * wheels.
 */
#include "mechanisms/Conveyor.h"

#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "format/RecordReader.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/PropertySheet.h"
#include "mechanisms/ConveyorCollider.h"

BRIMTIDE_KIND(Conveyor)

namespace bt {

namespace {

// "power": required, but text that is not a number reads as 0 (older levels
// carry such values and still load).
Result<float> ReadPower(const bt::Json& record) {
  auto it = record.find("power");
  if (it == record.end()) return Result<float>::Fail("record lacks \"power\"");
  auto text = RecordValueText(*it);
  auto value = text ? ParseFloat(*text) : std::nullopt;
  if (!value) return 0.0f;
  // Only text that parsed is range-checked: "abc" loads as 0, while a number outside the limits
  // fails the record.
  return CheckRange("power", *value, limits::kLinearSpeed);
}

// "isright": required; its text "0" means rightward, anything else leftward.
Result<bool> ReadIsRight(const bt::Json& record) {
  auto it = record.find("isright");
  if (it == record.end()) return Result<bool>::Fail("record lacks \"isright\"");
  auto text = RecordValueText(*it);
  // A value that yields no text counts as leftward and does not fail.
  return text && *text == "0";
}

void AttachRun(BoxCollider2D* run, bool top, Conveyor* belt) {
  if (!run) return;
  // A second record applied to the same belt (an editor copy) must not
  // stack a second push on the run.
  auto* pusher = run->node()->GetComponent<ConveyorCollider>();
  if (!pusher) pusher = run->node()->AddComponent<ConveyorCollider>();
  pusher->Top = top;
  pusher->conveyor = belt;
}

}  // namespace

// Change the direction through here, or the arrow keeps pointing the old way.
void Conveyor::SetIsRight(bool right) {
  _isright = right;
  if (arrow) arrow->flipX = !right;
}

void Conveyor::Awake() {
  Primitives::Awake();
  leftCircle = node()->FindChecked("circleleft");
  rightCircle = node()->FindChecked("circleright");
  if (Node* n = node()->FindChecked("arrow")) arrow = n->GetComponent<SpriteRenderer>();
  if (Node* n = node()->FindChecked("TopCollider")) topCol = n->GetComponent<BoxCollider2D>();
  if (Node* n = node()->FindChecked("BottomCollider")) bottomCol = n->GetComponent<BoxCollider2D>();
}

// Both own keys are read before either setter runs, so a bad one leaves the belt unchanged. If the
// base fails afterwards, power and direction have already been replaced, but the runs are not
// attached by this call.
Result<bool> Conveyor::Deserialization(const bt::Json& record) {
  auto p = ReadPower(record);
  if (!p) return Result<bool>::Fail(p.error());
  auto right = ReadIsRight(record);
  if (!right) return Result<bool>::Fail(right.error());
  SetPower(*p);
  SetIsRight(*right);
  auto base = Primitives::Deserialization(record);
  if (!base) return base;
  AttachRun(topCol, true, this);
  AttachRun(bottomCol, false, this);
  return true;
}

std::string Conveyor::Serialize() {
  std::string text = Primitives::Serialize();
  // The leading comma relies on the base text being a non-empty list of pairs without a closing
  // brace.
  text += ",\"power\":" + FormatFloat(power());
  // The key's sense is reversed: a rightward belt writes 0, which ReadIsRight turns back into
  // true.
  text += std::string(",\"isright\":") + (IsRight() ? "0" : "1");
  return text;
}

// With originalScale.x at 4, the wheels sit at -2 and 2, the arrow is 3 wide and both runs are 4
// wide.
void Conveyor::SetTransform() {
  Primitives::SetTransform();
  float sx = originalScale.x;
  if (leftCircle) leftCircle->SetLocalPosition({-sx / 2, 0, 0});
  if (rightCircle) rightCircle->SetLocalPosition({sx / 2, 0, 0});
  if (arrow) arrow->size = {sx - 1, arrow->size.y};
  // Both runs take the upper run's thickness, so a template can tune one.
  float runHeight = topCol ? topCol->Size().y : bottomCol ? bottomCol->Size().y : 0.1f;
  // A top run 0.2 thick and a bottom run 0.1 thick both end up 0.2.
  if (topCol) topCol->SetSize({sx, runHeight});
  if (bottomCol) bottomCol->SetSize({sx, runHeight});
}

void Conveyor::Update() {
  // A fixed step per frame, not scaled by elapsed time. BeltCleats moves its cleats by the same
  // circleSpeed() each frame, so the two must change together.
  rotateVec.z += circleSpeed();
  if (leftCircle) leftCircle->SetRotation(rotateVec.z);
  if (rightCircle) rightCircle->SetRotation(rotateVec.z);
}

// The toggle shows true for rightward although the record stores 0, because it uses the accessors
// and not the saved text.
const PropertySheet& Conveyor::EditableProperties() const {
  static const PropertySheet sheet{{
      ToggleProperty<Conveyor>("是否向右", "isright", &Conveyor::IsRight, &Conveyor::SetIsRight),
      DecimalProperty<Conveyor>("速度", "power", limits::kLinearSpeed, &Conveyor::power, &Conveyor::SetPower),
  }};
  return sheet;
}

}  // namespace bt
