// Copies of a list window's item template. The card and tile templates
// ("GardeModel") sit inactive inside their window's template; each copy is
// built afresh from that part of the window's template, so a copy never
// inherits state a shown item picked up.
#pragma once

#include <string_view>

namespace bt {

class Node;

namespace ItemTemplate {

/// Builds the child `childName` of the window template `windowTemplate`
/// ("UI/Prefab/ChapterView") under `parent`, active. Null (logged) when the
/// template or the child is missing or does not build.
Node* Copy(std::string_view windowTemplate, std::string_view childName, Node* parent);

}  // namespace ItemTemplate
}  // namespace bt
