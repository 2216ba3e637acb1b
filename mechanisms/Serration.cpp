/*
 * Keeps a row of spike children in step with a width and can fasten the saw to a body below it.
 * Awake finds the authored spike_0, Deserialization reads the values, and SetWidth has
 * LayOutSpikes create, destroy and recentre spikes. Start then binds, unless the saw is asleep or
 * has no need to. Spikes are tracked by child name alone, so the numbering from spike_0 upwards
 * has to be kept.
 */
#include "mechanisms/Serration.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/FixedJoint2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/resources/Template.h"
#include "format/LevelLimits.h"
#include "format/RecordWriter.h"
#include "level/factory/EntitiesFactory.h"
#include "level/factory/KindRegistration.h"
#include "level/objects/PropertySheet.h"
#include "mechanisms/Balloon.h"
#include "mechanisms/RecordInteger.h"

BRIMTIDE_KIND(Serration)

namespace bt {

namespace {

std::string SpikeName(int k) { return "spike_" + std::to_string(k); }

// A spike that is going at the end of the frame no longer counts, so a
// width changed twice in one frame still ends with every spike it needs.
Node* FindLiveChild(const Node* parent, std::string_view name) {
  for (size_t i = 0; i < parent->ChildCount(); ++i) {
    Node* c = parent->GetChild(i);
    if (c->name == name && !c->IsDestroyPending()) return c;
  }
  return nullptr;
}

// The first spike's part of the saw's template, so copies carry its sprite
// and collider exactly as authored.
const Json* SpikeTemplate(const Json& tree) {
  auto children = tree.find("children");
  if (children == tree.end() || !children->is_array()) return nullptr;
  for (const Json& child : *children)
    if (child.value("name", "") == "spike_0") return &child;
  return nullptr;
}

}  // namespace

void Serration::Awake() {
  Primitives::Awake();
  spikeTrans = node()->FindChild("spike_0");
  rig = rigidbody2D;
}

void Serration::SetWidth(int value) {
  // Zero and negative widths become 1, so the row keeps its first spike.
  _width = std::max(1, value);
  LayOutSpikes();
}

Node* Serration::MakeSpike() {
  std::string path = std::string(EntitiesFactory::kTemplateFolder) + "Serration" + prefabType;
  auto tree = Templates::Load(path);
  const bt::Json* spike = tree ? SpikeTemplate(**tree) : nullptr;
  if (!spike) {
    Log::Error("<color=red>" + path + ": no spike_0 to copy</color>");
    return nullptr;
  }
  auto made = Templates::InstantiateJson(*spike, node(), path);
  if (!made) {
    Log::Error("<color=red>" + made.error() + "</color>");
    return nullptr;
  }
  return *made;
}

void Serration::LayOutSpikes() {
  if (!spikeTrans) return;
  // The child count bounds the old spike numbers, so shrinking reaches the last one: going from 5
  // to 2 visits 1 to 4 and destroys 2, 3 and 4. Starting at 1 spares spike_0.
  int count = std::max(_width, static_cast<int>(node()->ChildCount()));
  for (int k = 1; k < count; ++k) {
    Node* spike = FindLiveChild(node(), SpikeName(k));
    if (k < _width && !spike) {
      // The copy is made from the spike_0 entry, so it needs its own name before the placement
      // loop can find it. If copying fails, that place stays empty until a later layout tries
      // again.
      if (Node* copy = MakeSpike()) copy->name = SpikeName(k);
    } else if (k >= _width && spike) {
      Engine::Destroy(spike);
    }
  }
  // Places the centres symmetrically about the origin: width 3 gives x = -1, 0, 1 and width 2
  // gives -0.5, 0.5.
  for (int k = 0; k < _width; ++k)
    if (Node* spike = FindLiveChild(node(), SpikeName(k)))
      spike->SetLocalPosition({0.5f - static_cast<float>(_width) * 0.5f + static_cast<float>(k), 0, 0});
}

Result<bool> Serration::Deserialization(const bt::Json& record) {
  auto common = Primitives::Deserialization(record);
  if (!common) return common;
  auto w = ReadRecordInteger(record, "width");
  if (!w) return Result<bool>::Fail(w.error());
  // Only the upper bound is an error; a width below 1 passes here and is raised by SetWidth.
  if (*w > limits::kMaxSawTeeth)
    return Result<bool>::Fail("\"width\" is " + std::to_string(*w) + ", more teeth than a saw has (" +
                              std::to_string(limits::kMaxSawTeeth) + ")");
  auto bind = ReadRecordInteger(record, "bind");
  if (!bind) return Result<bool>::Fail(bind.error());
  // Applied only after both integers have been read, so a bad "bind" does not leave the row
  // already resized.
  SetWidth(*w);
  needBind = *bind == 1;
  return true;
}

std::string Serration::Serialize() {
  RecordWriter w(Primitives::Serialize());
  w.Integer("width", _width).Integer("bind", needBind ? 1 : 0);
  return w.Take();
}

void Serration::Start() {
  if (isSleep || !needBind) return;
  Bind();
}

void Serration::Bind() {
  Vec3 p = node()->Position();
  Vec2 down = node()->Up() * -1.0f;
  // Colliders on the Serration layer are masked out, so the ray passes through them to whatever
  // lies beneath.
  uint32_t mask = Physics2D::kDefaultRaycastLayers & ~Layers::MaskOf("Serration");
  RaycastHit2D hit = Physics2D::Raycast({p.x, p.y}, down, kBindDistance, mask);
  if (!hit || !hit.rigidbody || !rig) return;
  bindJoint_ = node()->AddComponent<FixedJoint2D>();
  bindJoint_->SetConnectedBody(hit.rigidbody);
  // Reached only with a joint in place: a saw that finds no body below keeps its body type and
  // does not start to fall.
  rig->SetBodyType(RigidbodyType2D::Dynamic);
}

void Serration::OnCollisionEnter2D(const Collision2D& collision) {
  Node* other = collision.node();
  if (!other || other->tag != "Balloon") return;
  // The collider struck may sit on a child node, so the balloon is looked for up through the
  // parents.
  if (auto* balloon = other->GetComponentInParent<Balloon>()) balloon->Break();
}

const PropertySheet& Serration::EditableProperties() const {
  static const PropertySheet sheet{{
      IntegerProperty<Serration>("宽度", "width", {-1000, limits::kMaxSawTeeth}, &Serration::width,
                                 &Serration::SetWidth),
      ToggleProperty<Serration>("是否需要绑定", "bind", &Serration::needBind),
  }};
  return sheet;
}

}  // namespace bt
