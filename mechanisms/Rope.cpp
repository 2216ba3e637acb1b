#include "mechanisms/Rope.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/DistanceJoint2D.h"
#include "engine/physics/HingeJoint2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/LineRenderer.h"
#include "format/LevelLimits.h"
#include "format/NumberFormat.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/PropertySheet.h"
#include "mechanisms/ColliderTrigger.h"
#include "mechanisms/InteractObj.h"
#include "mechanisms/RecordInteger.h"

BRIMTIDE_KIND(Rope)

namespace bt {

namespace {

Vec2 LocalXY(const Node* n) {
  Vec3 p = n->LocalPosition();
  return {p.x, p.y};
}

std::vector<std::string_view> Split(std::string_view text, char sep) {
  std::vector<std::string_view> parts;
  size_t from = 0;
  for (;;) {
    size_t at = text.find(sep, from);
    parts.push_back(text.substr(from, at == std::string_view::npos ? std::string_view::npos : at - from));
    if (at == std::string_view::npos) return parts;
    from = at + 1;
  }
}

void SetColliderEnabled(Node* n, bool on) {
  if (!n) return;
  for (Collider2D* c : n->GetComponents<Collider2D>()) c->SetEnabled(on);
}

}  // namespace

void Rope::Awake() {
  Primitives::Awake();
  start = node()->FindChecked("Start");
  end = node()->FindChecked("End");
  if (Node* l = node()->FindChecked("Line")) line = l->GetComponent<LineRenderer>();
}

Result<bool> Rope::Deserialization(const bt::Json& record) {
  using R = Result<bool>;
  // 1. Placement.
  auto common = Primitives::Deserialization(record);
  if (!common) return common;
  // 2. Pole mode.
  auto pole = ReadRecordInteger(record, "isPole");
  if (!pole) return R::Fail(pole.error());
  isPole = *pole == 1;
  // 3. The end points; anything but four parts leaves the rope unbuilt.
  auto vec = ReadRecordString(record, "vec");
  if (!vec) return R::Fail(vec.error());
  auto parts = Split(*vec, '|');
  if (parts.size() != 4) return true;
  float v[4];
  for (int i = 0; i < 4; ++i) {
    auto f = ParseFloat(parts[i]);
    if (!f) return R::Fail("\"vec\" part " + std::to_string(i + 1) + " is not a number: \"" + std::string(parts[i]) + "\"");
    auto in = CheckRange("vec", *f, limits::kPosition);
    if (!in) return R::Fail(in.error());
    v[i] = *f;
  }
  // Each link is a body and a joint: the length bounds the chain. The slack
  // lets a rope of the full length survive its ends' rounding in the text.
  const float length = Vec2::Distance({v[0], v[1]}, {v[2], v[3]});
  if (length > limits::kMaxRopeLength + 1e-3f)
    return R::Fail("\"vec\" spans " + FormatFloat(length) + ", longer than a rope may be (" +
                   FormatFloat(limits::kMaxRopeLength) + ")");
  if (!start || !end) return R::Fail("rope template lacks \"Start\" or \"End\"");
  // 4. Ends.
  start->SetLocalPosition({v[0], v[1], 0});
  end->SetLocalPosition({v[2], v[3], 0});
  // 5. Chain.
  DrawRope();
  // 6. Fastening.
  WeakRef<Rope> self(this);
  if (auto* t = start->GetComponent<ColliderTrigger>())
    t->TriggerEnter.Add([self](Collider2D* c) { if (Rope* r = self.Get()) r->StartPointRopeBind(c); });
  else
    Log::Warning("rope start has no ColliderTrigger: it cannot fasten");
  if (auto* t = end->GetComponent<ColliderTrigger>())
    t->TriggerEnter.Add([self](Collider2D* c) { if (Rope* r = self.Get()) r->EndPointRopeBind(c); });
  else
    Log::Warning("rope end has no ColliderTrigger: it cannot fasten");
  // 7. The fastening window.
  if (!isSleep) Engine::Get().Delays().Delay(this, kBindWindow, [this] { DisableEndColliders(); });
  return true;
}

void Rope::ClearChain() {
  for (Rigidbody2D* body : points)
    if (body && body->node() != start && body->node() != end) Engine::Destroy(body->node());
  points.clear();
}

void Rope::DrawRope() {
  // A record applied twice (an editor copy) builds one chain, not two.
  if (built_) ClearChain();
  built_ = true;
  auto* startBody = start->GetComponent<Rigidbody2D>();
  auto* endBody = end->GetComponent<Rigidbody2D>();
  if (!startBody || !endBody) {
    Log::Error("<color=red>rope ends need a Rigidbody2D each</color>");
    return;
  }
  Vec2 s = LocalXY(start), e = LocalXY(end);
  float length = Vec2::Distance(s, e);
  // 1. Links needed.
  float n = isPole ? 1.0f : length / PreDis;
  linkSpan_ = n;
  // 2-3. The chain, each link hinged to the one before at its spacing.
  points.push_back(startBody);
  Vec2 dir = (e - s).Normalized();
  int ropeLayer = Layers::NameToLayer("Rope");
  Rigidbody2DDef def;
  def.mass = kLinkMass;
  def.gravityScale = 0;
  def.bodyType = isSleep ? RigidbodyType2D::Static : RigidbodyType2D::Dynamic;
  for (int k = 1; static_cast<float>(k) < n; ++k) {
    Node* link = Node::Create("rope_" + std::to_string(k), node());
    if (ropeLayer >= 0) link->layer = ropeLayer;
    Vec2 at = s + dir * (PreDis * static_cast<float>(k));
    link->SetLocalPosition({at.x, at.y, 0});
    auto* body = link->AddComponent<Rigidbody2D>(def);
    link->AddComponent<HingeJoint2D>()->SetConnectedBody(points.back());
    points.push_back(body);
  }
  // 4. The end joins the chain.
  Rigidbody2D* last = points.back();
  points.push_back(endBody);
  auto* endHinge = end->GetComponent<HingeJoint2D>();
  if (!endHinge) endHinge = end->AddComponent<HingeJoint2D>();
  endHinge->SetConnectedBody(last);
  if (!isPole && length > 0) {
    // Hinged links alone stretch under a heavy load; a rope is never longer
    // than it was laid out.
    auto* limit = end->GetComponent<DistanceJoint2D>();
    if (!limit) limit = end->AddComponent<DistanceJoint2D>();
    limit->maxDistanceOnly = true;
    limit->autoConfigureDistance = false;
    limit->distance = length;
    limit->SetConnectedBody(startBody);
  }
  // 5-6. Texture once per link spacing, then the line.
  if (line) line->material().mainTextureScale = {n, 1};
  LineRenderDraw();
}

void Rope::LineRenderDraw() {
  if (!line) return;
  line->SetPositionCount(static_cast<int>(points.size()));
  for (size_t k = 0; k < points.size(); ++k) {
    if (!points[k]) continue;
    line->SetPosition(static_cast<int>(k), points[k]->node()->LocalPosition());
  }
}

void Rope::LateUpdate() {
  if (!start || !end) return;
  if (!isSleep) {
    if (!points.empty()) LineRenderDraw();
    return;
  }
  if (line) {
    line->SetPositionCount(2);
    line->SetPosition(0, start->LocalPosition());
    line->SetPosition(1, end->LocalPosition());
  }
  SetEditCollider();
}

void Rope::SetEditCollider() {
  Vec2 s = LocalXY(start), e = LocalXY(end);
  if (!editCollider) {
    editCollider = Node::Create("editColider", node());
    editCollider->AddComponent<BoxCollider2D>();
  } else if (s.x == editStart_.x && s.y == editStart_.y && e.x == editEnd_.x && e.y == editEnd_.y) {
    return;  // unchanged: leave the shape alone
  }
  editStart_ = s;
  editEnd_ = e;
  Vec2 mid = (s + e) * 0.5f;
  editCollider->SetLocalPosition({mid.x, mid.y, 0});
  Vec2 right = (e - s).Normalized().Rotated(node()->LocalRotation());
  editCollider->SetRotation(std::atan2(right.y, right.x) * kRad2Deg);
  // A box of no length is no shape at all; keep a sliver to select.
  float length = std::max(Vec2::Distance(s, e), 0.05f);
  editCollider->SetLocalScale({length, 0.5f, 1});
}

bool Rope::RopeBind(Node* point, Collider2D* collider) {
  // 1-2. Never another rope's end, never static ground.
  if (!point || !collider || collider->node()->tag == "Rope") return false;
  Rigidbody2D* body = collider->AttachedRigidbody();
  if (!body) return false;
  // 3-4. A free hinge is reused; the end's is already on the chain.
  auto* hinge = point->GetComponent<HingeJoint2D>();
  if (!hinge || hinge->ConnectedBody()) hinge = point->AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(body);
  // 5. A breakable object takes the rope with it when it breaks.
  if (auto* obj = body->node()->GetComponentInParent<Primitives>())
    if (InteractObj* breakable = obj->AsInteractObj()) breakable->rope = this;
  return true;
}

void Rope::StartPointRopeBind(Collider2D* collider) {
  if (!startCanBind || !RopeBind(start, collider)) return;
  startCanBind = false;
  SetColliderEnabled(start, false);
}

void Rope::EndPointRopeBind(Collider2D* collider) {
  if (!endCanBind || !RopeBind(end, collider)) return;
  endCanBind = false;
  SetColliderEnabled(end, false);
}

void Rope::DisableEndColliders() {
  SetColliderEnabled(start, false);
  SetColliderEnabled(end, false);
}

std::string Rope::Serialize() {
  RecordWriter w(Primitives::Serialize());
  w.Integer("isPole", isPole ? 1 : 0);
  std::string vec;
  if (start && end) {
    Vec3 s3 = start->LocalPosition(), e3 = end->LocalPosition();
    // Within what a rope may be, so the record loads again even after play
    // has flung the ends apart.
    auto inRange = [](float v) { return std::clamp(v, limits::kPosition.lo, limits::kPosition.hi); };
    Vec2 s{inRange(s3.x), inRange(s3.y)}, e{inRange(e3.x), inRange(e3.y)};
    if (Vec2::Distance(s, e) > limits::kMaxRopeLength) e = s + (e - s).Normalized() * limits::kMaxRopeLength;
    vec = FormatFloat(s.x) + "|" + FormatFloat(s.y) + "|" + FormatFloat(e.x) + "|" + FormatFloat(e.y);
  }
  w.String("vec", vec);
  return w.Take();
}

const PropertySheet& Rope::EditableProperties() const {
  static const PropertySheet sheet = [] {
    PropertySheet s;
    s.properties = {ToggleProperty<Rope>("是否为杆", "isPole", &Rope::isPole)};
    s.deletable = false;
    auto startOf = [](Primitives& o) { return static_cast<Rope&>(o).start; };
    auto endOf = [](Primitives& o) { return static_cast<Rope&>(o).end; };
    // A longer rope would not load again.
    s.handles = {{"vec", startOf, endOf, limits::kMaxRopeLength}, {"vec", endOf, startOf, limits::kMaxRopeLength}};
    return s;
  }();
  return sheet;
}

}  // namespace bt
