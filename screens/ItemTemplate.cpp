/*
 * Builds one live copy of a card or tile out of a window's JSON template: Copy loads the tree,
 * FindChild picks the named part, and that part is instantiated under the given parent.
 */
#include "screens/ItemTemplate.h"

#include <string>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/resources/Template.h"

namespace bt::ItemTemplate {

namespace {

// Checks the direct children before going deeper, so a direct child wins over a nested one of the
// same name; null when none matches.
const Json* FindChild(const Json& tree, std::string_view name) {
  auto children = tree.find("children");
  if (children == tree.end() || !children->is_array()) return nullptr;
  for (const Json& c : *children)
    if (c.is_object() && c.value("name", "") == name) return &c;
  for (const Json& c : *children)
    if (c.is_object())
      if (const Json* deeper = FindChild(c, name)) return deeper;
  return nullptr;
}

}  // namespace

Node* Copy(std::string_view windowTemplate, std::string_view childName, Node* parent) {
  auto tree = Templates::Load(windowTemplate);
  if (!tree.ok()) {
    Log::Error("<color=red>no item template: " + tree.error() + "</color>");
    return nullptr;
  }
  const Json* part = FindChild(**tree, childName);
  if (!part) {
    Log::Error("<color=red>no item template " + std::string(childName) + " in " + std::string(windowTemplate) +
               "</color>");
    return nullptr;
  }
  // The active flag is set on a copy, so the part inside the loaded tree stays as it was.
  Json copy = *part;
  copy["active"] = true;
  auto built = Templates::InstantiateJson(copy, parent, std::string(windowTemplate) + "/" + std::string(childName));
  if (!built.ok()) {
    Log::Error("<color=red>" + built.error() + "</color>");
    return nullptr;
  }
  return *built;
}

}  // namespace bt::ItemTemplate
