// The only creator of level objects: from a kind and a variant it
// instantiates the object template "Prefabs/GameObj/" + kind name + variant,
// attaches the kind's class and names the node kind name + variant.
//
// Kinds' classes live in the subsystems that build on this one (water/,
// mechanisms/); each kind's own file names its class once with BRIMTIDE_KIND
// (KindRegistration.h), which calls RegisterKind when the game starts:
//   EntitiesFactory::RegisterKind<Duck>(ObjType::Duck);
// A kind with no class registered is created as a StandInObj, which keeps its
// record and writes it back unchanged.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>

#include "engine/core/Result.h"
#include "level/objects/ObjType.h"

namespace bt {

class Node;
class Primitives;

class EntitiesFactory {
 public:
  /// Resource folder of the object templates.
  static constexpr std::string_view kTemplateFolder = "Prefabs/GameObj/";
  /// minScale of objects made on the generic path.
  static constexpr float kGenericMinScale = 0.2f;

  /// Attaches the kind's class to a freshly instantiated node and returns it.
  using Creator = std::function<Primitives*(Node& node)>;
  /// Joins the two halves of a paired kind once both exist: a portal's gates
  /// (first, second) or a trigger and its companion (trigger, companion).
  using PairLink = std::function<void(Primitives& first, Primitives& second)>;

  /// Registers (or replaces) the class of a kind.
  static void RegisterKind(ObjType kind, Creator create, PairLink link = {});
  template <class T>
  static void RegisterKind(ObjType kind, PairLink link = {}) {
    RegisterKind(kind, [](Node& n) -> Primitives* { return AddKind<T>(n); }, std::move(link));
  }
  static bool IsKindRegistered(ObjType kind);
  /// Forgets every registration except the built-in Primitives (tests).
  static void ResetKinds();

  /// One level object of the kind under parent. Fails when the template is
  /// missing or broken; nothing is left behind then.
  static Result<Primitives*> Create(ObjType kind, Node* parent, std::string_view variant);
  /// As above for a kind name; a name that is not an ObjType name fails.
  static Result<Primitives*> Create(std::string_view kindName, Node* parent, std::string_view variant);

  /// The generic path with an explicit class: template path (empty = T's class
  /// name) + variant, T attached, minScale 0.2.
  template <class T>
  static Result<T*> CreatePrimitive(Node* parent, std::string_view path, std::string_view variant) {
    std::string p = path.empty() ? ClassNameOf<T>() : std::string(path);
    auto made = CreateGeneric(parent, p, variant, [](Node& n) -> Primitives* { return AddKind<T>(n); });
    if (!made) return Result<T*>::Fail(made.error());
    return static_cast<T*>(*made);
  }
  /// The water path: "Water" + variant, whose template carries the pool's class.
  static Result<Primitives*> CreateWater(Node* parent, std::string_view variant);
  /// Two gates "Portal" + variant under parent; returns the first.
  static Result<Primitives*> CreatePortal(Node* parent, std::string_view variant);
  /// "Trigger" + variant with the trigger's class and "TriggerObj" + variant
  /// with a plain Primitives as its companion; returns the trigger.
  static Result<Primitives*> CreateTriggerObj(Node* parent, std::string_view variant);

  /// A new object of old's kind and variant beside it, rebuilt from old's
  /// record, asleep, at old's placement; with isCopy false a template whose
  /// EditObjData says InheritScale false gives its DefaultScale instead.
  static Result<Primitives*> CopyObj(Primitives& old, bool isCopy);

 private:
  template <class T>
  static Primitives* AddKind(Node& n);
  template <class T>
  static std::string ClassNameOf();
  static Result<Primitives*> CreateGeneric(Node* parent, const std::string& path, std::string_view variant,
                                           const Creator& create);
  static Result<Node*> InstantiateTemplate(Node* parent, std::string_view path, std::string_view variant);
  /// The two templates of a paired kind, both or neither (the first goes
  /// again when the second fails).
  static Result<std::pair<Node*, Node*>> InstantiatePair(Node* parent, std::string_view firstPath,
                                                         std::string_view secondPath, std::string_view variant);
  static Creator CreatorOf(ObjType kind);
  static PairLink LinkOf(ObjType kind);
};

}  // namespace bt

#include "engine/core/Node.h"
#include "engine/core/TypeName.h"
#include "level/objects/Primitives.h"

template <class T>
bt::Primitives* bt::EntitiesFactory::AddKind(Node& n) {
  return n.AddComponent<T>();
}

template <class T>
std::string bt::EntitiesFactory::ClassNameOf() {
  return ShortTypeName(typeid(T));
}
