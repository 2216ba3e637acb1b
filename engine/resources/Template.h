// Object templates: JSON node trees under the assets root (docs/templates.md).
//
//   { "name": "Duck", "tag": "Player", "layer": "Default", "active": true,
//     "position": [0, 0], "rotation": 0, "scale": [1, 1],
//     "components": [ { "type": "SpriteRenderer", ... } ],
//     "children": [ { ... }, { "template": "Prefabs/Other", "name": "Lid" } ] }
//
// Each component's "type" names an entry of the ComponentRegistry, which
// builds the component from the remaining fields.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "engine/core/Result.h"

namespace bt {

class Component;
class Node;

/// What a component loader may use while a template is being built.
class TemplateContext {
 public:
  explicit TemplateContext(std::string source) : source_(std::move(source)) {}
  /// The node the template's root became.
  Node* Root() const { return root_; }
  const std::string& Source() const { return source_; }
  /// Runs after the whole tree exists, before any creation set-up: resolve
  /// references to other nodes of the template here.
  void AfterBuild(std::function<void()> fn) { after_.push_back(std::move(fn)); }
  /// Finds a node of the template by path from its root ("" = the root).
  Node* Resolve(std::string_view path) const;
  /// Makes the instantiation fail with this message.
  void Fail(std::string message) {
    if (error_.empty()) error_ = std::move(message);
  }
  const std::string& Error() const { return error_; }
  /// Set by the builder when it creates the template's first node.
  void SetRoot(Node* root) { root_ = root; }
  void RunAfterBuild() {
    for (auto& fn : after_) fn();
  }

 private:
  friend class Templates;
  std::string source_;
  Node* root_ = nullptr;
  std::vector<std::function<void()>> after_;
  std::string error_;
};

/// Maps a component type name of the template format to a C++ class.
class ComponentRegistry {
 public:
  /// Builds the component on `node` from its fields; returns it (or null after ctx.Fail).
  using Loader = std::function<Component*(Node& node, const Json& fields, TemplateContext& ctx)>;

  static void Register(std::string typeName, Loader loader);
  /// Registers a class whose fields are read by `read` after it has been added.
  template <class T>
  static void RegisterType(std::string typeName, std::function<void(T&, const Json&, TemplateContext&)> read = {}) {
    Register(std::move(typeName), [read](Node& node, const Json& f, TemplateContext& ctx) -> Component* {
      T* c = AddTo<T>(node);
      if (read) read(*c, f, ctx);
      return c;
    });
  }
  static bool Has(std::string_view typeName);
  static const Loader* Find(std::string_view typeName);

 private:
  template <class T>
  static T* AddTo(Node& node);
};

class Templates {
 public:
  /// The parsed template at a resource path (cached).
  static Result<std::shared_ptr<const Json>> Load(std::string_view path);
  /// Instantiates a template under `parent` (null = a scene root), keeping
  /// the template's local placement. Errors (missing file, bad JSON, unknown
  /// component type) reach the caller and leave nothing behind.
  static Result<Node*> Instantiate(std::string_view path, Node* parent = nullptr);
  /// Same for a template given as JSON; `source` names it in messages.
  static Result<Node*> InstantiateJson(const Json& tree, Node* parent, std::string_view source = "<json>");
  static void ClearCache();
};

}  // namespace bt

#include "engine/core/Node.h"

template <class T>
T* bt::ComponentRegistry::AddTo(Node& node) {
  return node.AddComponent<T>();
}
