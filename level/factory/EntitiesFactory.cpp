/*
 * Builds level objects from templates and gives them the class of their kind. Create picks the
 * route: water, portals and triggers have their own, and other kinds go through CreateGeneric.
 * Each route instantiates its templates first and then, where a class is needed, asks CreatorOf,
 * which reads the registry that RegisterKind fills. CopyObj takes the same route and then restores
 * the old object's record into the new one. Failures come back as a Result with a message.
 */
#include "level/factory/EntitiesFactory.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Template.h"
#include "level/objects/EditObjData.h"
#include "level/objects/StandInObj.h"

namespace bt {

namespace {

// Either member may be empty: without create, CreatorOf falls back to its own choices, and without
// link a pair is left unconnected.
struct KindEntry {
  EntitiesFactory::Creator create;
  EntitiesFactory::PairLink link;
};

// Being local to the function, the map exists by the first call, so kinds can be registered even
// during static initialisation.
std::map<int32_t, KindEntry>& Kinds() {
  static std::map<int32_t, KindEntry> kinds;
  return kinds;
}

const KindEntry* FindKind(ObjType kind) {
  auto it = Kinds().find(static_cast<int32_t>(kind));
  return it == Kinds().end() ? nullptr : &it->second;
}

// Tests a round trip: a value counts as named only if the text ObjTypeName gives for it parses
// back to a kind.
bool IsNamed(ObjType kind) { return ParseObjType(ObjTypeName(kind)).has_value(); }

void DestroyNow(Node* node) {
  if (node) Engine::DestroyImmediate(node);
}

}  // namespace

void EntitiesFactory::RegisterKind(ObjType kind, Creator create, PairLink link) {
  // Registering a kind again replaces both its creator and its link.
  Kinds()[static_cast<int32_t>(kind)] = {std::move(create), std::move(link)};
}

bool EntitiesFactory::IsKindRegistered(ObjType kind) {
  // Primitives needs no entry, since CreatorOf can build it without one.
  return kind == ObjType::Primitives || FindKind(kind) != nullptr;
}

void EntitiesFactory::ResetKinds() { Kinds().clear(); }

EntitiesFactory::Creator EntitiesFactory::CreatorOf(ObjType kind) {
  if (const KindEntry* e = FindKind(kind); e && e->create) return e->create;
  // Plain objects, and values without a name, are plain Primitives.
  if (kind == ObjType::Primitives || !IsNamed(kind)) return [](Node& n) -> Primitives* { return AddKind<Primitives>(n); };
  // A named kind whose class is not registered yet keeps its record as read.
  std::string name = ObjTypeName(kind);
  // The name is captured by value because the returned function outlives this call.
  return [name](Node& n) -> Primitives* {
    auto* standIn = n.AddComponent<StandInObj>();
    standIn->keptType = name;
    return standIn;
  };
}

// Returns a copy, or an empty link that tests false, so callers can check it before the call.
EntitiesFactory::PairLink EntitiesFactory::LinkOf(ObjType kind) {
  const KindEntry* e = FindKind(kind);
  return e ? e->link : PairLink{};
}

Result<Node*> EntitiesFactory::InstantiateTemplate(Node* parent, std::string_view path, std::string_view variant) {
  // The variant is appended directly to the path: "Portal" with variant "2" asks for "Portal2" in
  // the template folder.
  std::string resource = std::string(kTemplateFolder) + std::string(path) + std::string(variant);
  return Templates::Instantiate(resource, parent);
}

Result<Primitives*> EntitiesFactory::CreateGeneric(Node* parent, const std::string& path, std::string_view variant,
                                                   const Creator& create) {
  auto node = InstantiateTemplate(parent, path, variant);
  if (!node) return Result<Primitives*>::Fail(node.error());
  Primitives* obj = create(**node);
  // Set after the creator has run, because the field belongs to the object it returns. Water and
  // the paired kinds do not pass through here and keep their own minScale.
  obj->minScale = kGenericMinScale;
  return obj;
}

Result<Primitives*> EntitiesFactory::CreateWater(Node* parent, std::string_view variant) {
  auto node = InstantiateTemplate(parent, "Water", variant);
  if (!node) return Result<Primitives*>::Fail(node.error());
  // The pool's template carries its class; a template made before that class
  // existed gets it (or a stand-in) here. minScale stays 1 either way.
  Primitives* pool = (*node)->GetComponent<Primitives>();
  // Runs only when the template brought no Primitives; adding one regardless would leave two on
  // the same node.
  if (!pool) pool = CreatorOf(ObjType::Water2D)(**node);
  return pool;
}

// Gives both nodes or neither. Both are built under the same parent and with the same variant.
Result<std::pair<Node*, Node*>> EntitiesFactory::InstantiatePair(Node* parent, std::string_view firstPath,
                                                                 std::string_view secondPath,
                                                                 std::string_view variant) {
  auto first = InstantiateTemplate(parent, firstPath, variant);
  if (!first) return Result<std::pair<Node*, Node*>>::Fail(first.error());
  auto second = InstantiateTemplate(parent, secondPath, variant);
  if (!second) {
    // The first node already hangs under the parent, so it has to go before the error is returned,
    // or half a pair would stay in the level.
    DestroyNow(*first);
    return Result<std::pair<Node*, Node*>>::Fail(second.error());
  }
  return std::pair<Node*, Node*>{*first, *second};
}

Result<Primitives*> EntitiesFactory::CreatePortal(Node* parent, std::string_view variant) {
  auto gates = InstantiatePair(parent, "Portal", "Portal", variant);
  if (!gates) return Result<Primitives*>::Fail(gates.error());
  Creator create = CreatorOf(ObjType::Portal);
  Primitives* a = create(*gates->first);
  // The partner gate is saved inside the first gate's record; it only needs a
  // class of its own once the portal's class exists to drive it.
  if (IsKindRegistered(ObjType::Portal)) {
    Primitives* b = create(*gates->second);
    // The link runs last because it needs both gates with their classes on. Only the first gate is
    // returned to the caller.
    if (PairLink link = LinkOf(ObjType::Portal)) link(*a, *b);
  }
  return a;
}

Result<Primitives*> EntitiesFactory::CreateTriggerObj(Node* parent, std::string_view variant) {
  auto halves = InstantiatePair(parent, "Trigger", "TriggerObj", variant);
  if (!halves) return Result<Primitives*>::Fail(halves.error());
  Primitives* t = CreatorOf(ObjType::TriggerObj)(*halves->first);
  // The second half is a plain Primitives whether or not the kind is registered; only the first
  // half gets the kind's class, and the link joins the two.
  Primitives* c = AddKind<Primitives>(*halves->second);
  if (PairLink link = LinkOf(ObjType::TriggerObj)) link(*t, *c);
  return t;
}

Result<Primitives*> EntitiesFactory::Create(ObjType kind, Node* parent, std::string_view variant) {
  // A placeholder failure that every branch of the switch replaces.
  Result<Primitives*> made = Result<Primitives*>::Fail("");
  switch (kind) {
    case ObjType::Water2D: made = CreateWater(parent, variant); break;
    case ObjType::Portal: made = CreatePortal(parent, variant); break;
    case ObjType::TriggerObj: made = CreateTriggerObj(parent, variant); break;
    default: made = CreateGeneric(parent, ObjTypeName(kind), variant, CreatorOf(kind)); break;
  }
  if (!made) return made;
  Primitives* obj = *made;
  // CopyObj reads prefabType back to pick the same template again. For a pair, only the returned
  // first object gets the variant and the name.
  obj->prefabType = std::string(variant);
  obj->node()->name = ObjTypeName(kind) + std::string(variant);
  return obj;
}

Result<Primitives*> EntitiesFactory::Create(std::string_view kindName, Node* parent, std::string_view variant) {
  // An unknown name fails here, before any node has been made.
  auto kind = ParseObjType(kindName);
  if (!kind) return Result<Primitives*>::Fail("unknown object type \"" + std::string(kindName) + "\"");
  return Create(*kind, parent, variant);
}

Result<Primitives*> EntitiesFactory::CopyObj(Primitives& old, bool isCopy) {
  // The copy becomes a sibling of the old object, with the same kind and variant.
  auto made = Create(old.KindName(), old.node()->Parent(), old.prefabType);
  if (!made) return made;
  Primitives* copy = *made;
  // The record goes through text and is parsed anew, so the two objects share no JSON data.
  copy->Json = bt::Json::parse(old.GetJson());
  if (auto* standIn = dynamic_cast<StandInObj*>(copy))
    if (auto* oldStandIn = dynamic_cast<StandInObj*>(&old)) {
      standIn->keyOrder = oldStandIn->keyOrder;
      standIn->rawText = oldStandIn->rawText;
    }
  copy->Sleep();
  // The old scale is the starting choice. It gives way to the template's DefaultScale only when
  // isCopy is false and the new node has an EditObjData with InheritScale off; without that
  // component the old scale stays.
  Vec3 size = old.OriginalScale();
  if (!isCopy)
    if (auto* edit = copy->node()->GetComponent<EditObjData>(); edit && !edit->InheritScale) size = edit->DefaultScale;
  auto rebuilt = copy->CopyDeserialization(old.OriginalPos(), size, old.OriginalRotation());
  if (!rebuilt) {
    // The copy's node is already in the scene at this point, so it is removed before the error is
    // passed on.
    DestroyNow(copy->node());
    return Result<Primitives*>::Fail(rebuilt.error());
  }
  return copy;
}

}  // namespace bt
