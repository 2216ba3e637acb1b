/*
 * Turns JSON trees into node hierarchies. Instantiate gets the parsed tree from Load, which keeps
 * one shared copy per path, and hands it to InstantiateJson. That builds everything under an
 * inactive holder through the recursive BuildNode, runs the deferred callbacks, applies the
 * recorded active flags and only then moves the root under its real parent. One TemplateContext
 * travels through the build and keeps the first error. Component loaders must be registered before
 * a template that names them is instantiated.
 */
#include "engine/resources/Template.h"

#include <map>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Resources.h"

namespace bt {

namespace {
// Built on first use, so Register can be called from static initialisers in any order. std::less<>
// lets Find search with a string_view.
std::map<std::string, ComponentRegistry::Loader, std::less<>>& Loaders() {
  static std::map<std::string, ComponentRegistry::Loader, std::less<>> m;
  return m;
}
std::map<std::string, std::shared_ptr<const Json>, std::less<>>& Cache() {
  static std::map<std::string, std::shared_ptr<const Json>, std::less<>> m;
  return m;
}

constexpr int kMaxNesting = 16;  // templates including templates; stops cycles

// Takes a whole number from 0 to kLayerCount - 1 or a layer name. Anything else, such as -1 or
// 2.0, records an error, and the returned 0 only fills the node until the build is given up.
int ParseLayer(const Json& v, TemplateContext& ctx) {
  if (v.is_number_integer()) {
    int l = v.get<int>();
    if (l >= 0 && l < kLayerCount) return l;
  } else if (v.is_string()) {
    int l = Layers::NameToLayer(v.get<std::string>());
    if (l >= 0) return l;
  }
  ctx.Fail(ctx.Source() + ": unknown layer " + v.dump());
  return 0;
}

// Touches only the fields present in the JSON, so a node that includes a template keeps the
// included values it does not override. A name or tag that is not a string is skipped without an
// error.
void ApplyNodeFields(Node& n, const Json& j, TemplateContext& ctx) {
  if (auto it = j.find("name"); it != j.end() && it->is_string()) n.name = it->get<std::string>();
  if (auto it = j.find("tag"); it != j.end() && it->is_string()) n.tag = it->get<std::string>();
  if (auto it = j.find("layer"); it != j.end()) n.layer = ParseLayer(*it, ctx);
  if (j.contains("position")) n.SetLocalPosition(fields::Vector3(j, "position"));
  if (j.contains("rotation")) n.SetLocalRotation(fields::Float(j, "rotation"));
  if (j.contains("scale")) n.SetLocalScale(fields::Vector3(j, "scale", {1, 1, 1}));
}

// Builds one node (and its subtree) from a template tree. Activation is
// applied afterwards, so inactive nodes still get all their components.
Node* BuildNode(const Json& j, Node* parent, TemplateContext& ctx, int depth,
                std::vector<std::pair<Node*, bool>>& activation) {
  if (!j.is_object()) {
    ctx.Fail(ctx.Source() + ": a node must be a JSON object");
    return nullptr;
  }
  // Only an include adds to depth; plain children keep their parent's. Depths 0 to 16 pass, so a
  // template that includes itself stops at depth 17.
  if (depth > kMaxNesting) {
    ctx.Fail(ctx.Source() + ": templates nested too deeply (a template includes itself?)");
    return nullptr;
  }
  Node* n = nullptr;
  if (auto inc = j.find("template"); inc != j.end()) {
    if (!inc->is_string()) {
      ctx.Fail(ctx.Source() + ": \"template\" must be a resource path");
      return nullptr;
    }
    auto sub = Templates::Load(inc->get<std::string>());
    if (!sub) {
      ctx.Fail(sub.error());
      return nullptr;
    }
    // The included root becomes this node itself, not a child of it, so the fields, components and
    // children below are added on top.
    n = BuildNode(**sub, parent, ctx, depth + 1, activation);
    if (!n) return nullptr;
  } else {
    n = Node::Create("Node", parent);
    // Only the first node created becomes the root, so references made inside an included template
    // also resolve from the outermost one.
    if (!ctx.Root()) ctx.SetRoot(n);
  }
  ApplyNodeFields(*n, j, ctx);
  // An included template records its flag before the including node does, for the same node. With
  // false inside and true outside, the list replays false, then true, and the node ends active.
  if (auto it = j.find("active"); it != j.end() && it->is_boolean()) activation.emplace_back(n, it->get<bool>());

  if (auto comps = j.find("components"); comps != j.end()) {
    if (!comps->is_array()) {
      ctx.Fail(ctx.Source() + ": \"components\" must be an array");
      return n;
    }
    for (auto& cj : *comps) {
      std::string type = fields::String(cj, "type");
      const ComponentRegistry::Loader* loader = ComponentRegistry::Find(type);
      if (!loader) {
        ctx.Fail(ctx.Source() + ": unknown component type \"" + type + "\" on node " + n->name);
        return n;
      }
      (*loader)(*n, cj, ctx);
      // A failure from here on still returns the node, so callers must check ctx.Error() and not
      // just for null.
      if (!ctx.Error().empty()) return n;
    }
  }
  if (auto kids = j.find("children"); kids != j.end()) {
    if (!kids->is_array()) {
      ctx.Fail(ctx.Source() + ": \"children\" must be an array");
      return n;
    }
    for (auto& kj : *kids) {
      BuildNode(kj, n, ctx, depth, activation);
      if (!ctx.Error().empty()) return n;
    }
  }
  return n;
}
}  // namespace

Node* TemplateContext::Resolve(std::string_view path) const {
  if (!root_) return nullptr;
  return path.empty() ? root_ : root_->Find(path);
}

void ComponentRegistry::Register(std::string typeName, Loader loader) {
  Loaders()[std::move(typeName)] = std::move(loader);
}

bool ComponentRegistry::Has(std::string_view typeName) { return Find(typeName) != nullptr; }

const ComponentRegistry::Loader* ComponentRegistry::Find(std::string_view typeName) {
  auto& m = Loaders();
  auto it = m.find(typeName);
  return it == m.end() ? nullptr : &it->second;
}

// The cache key is the path as spelled. Only parsed trees are kept, so a failed path is tried
// again on the next call. The shared pointer keeps a tree alive for its users even after
// ClearCache.
Result<std::shared_ptr<const Json>> Templates::Load(std::string_view path) {
  using R = Result<std::shared_ptr<const Json>>;
  auto& cache = Cache();
  if (auto it = cache.find(path); it != cache.end()) return it->second;
  auto text = Resources::LoadText(path, {".json", ""});
  if (!text) return R::Fail("template not found: " + std::string(path));
  Json parsed = Json::parse(*text, nullptr, false);
  if (parsed.is_discarded()) return R::Fail("template is not valid JSON: " + std::string(path));
  auto shared = std::make_shared<const Json>(std::move(parsed));
  cache.emplace(std::string(path), shared);
  return shared;
}

Result<Node*> Templates::Instantiate(std::string_view path, Node* parent) {
  auto tree = Load(path);
  if (!tree) return Result<Node*>::Fail(tree.error());
  return InstantiateJson(**tree, parent, path);
}

Result<Node*> Templates::InstantiateJson(const Json& tree, Node* parent, std::string_view source) {
  Engine& engine = Engine::Get();
  TemplateContext ctx{std::string(source)};
  std::vector<std::pair<Node*, bool>> activation;
  // Build detached from the live scene (under an inactive holder), so no
  // creation set-up runs before every field and reference is in place.
  Node* holder = Node::Create("__template_holder", nullptr);
  holder->SetActive(false);
  engine.SuspendAwake();
  Node* root = BuildNode(tree, holder, ctx, 0, activation);
  if (ctx.Error().empty()) ctx.RunAfterBuild();
  if (!ctx.Error().empty() || !root) {
    // The suspension has to be lifted on this path too. Destroying the holder takes the partly
    // built tree with it.
    engine.ResumeAwake();
    Engine::DestroyImmediate(holder);
    return Result<Node*>::Fail(ctx.Error().empty() ? "template produced no node: " + std::string(source) : ctx.Error());
  }
  for (auto& [n, active] : activation) n->SetActive(active);
  engine.ResumeAwake();
  // Moving under the real parent activates the tree: creation set-up runs now,
  // parents before children, in template order.
  root->SetParent(parent, false);
  // The root has left the holder by now, so the new tree is not destroyed with it.
  Engine::DestroyImmediate(holder);
  return root;
}

void Templates::ClearCache() { Cache().clear(); }

}  // namespace bt
