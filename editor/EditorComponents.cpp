/*
 * Ties the editor's component classes to the names under which the component registry knows them,
 * after registering the hint components that the editor also uses.
 */
#include "editor/EditorComponents.h"

#include "editor/EditLevelItemView.h"
#include "editor/EditorLevelList.h"
#include "editor/EditorListWindow.h"
#include "editor/EditorTransformBorder.h"
#include "editor/EditorUIWindow.h"
#include "engine/resources/Template.h"
#include "mechanisms/hints/HintComponents.h"

namespace bt {

void RegisterEditorComponents() {
  RegisterHintComponents();  // the quick messages the editor shows
  // The string is the lookup name and is separate from the class name, so renaming the class alone
  // leaves existing references by name working.
  ComponentRegistry::RegisterType<EditorUIWindow>("EditorUIWindow");
  ComponentRegistry::RegisterType<EditorTransformBorder>("EditorTransformBorder");
  ComponentRegistry::RegisterType<EditorListWindow>("EditorListWindow");
  ComponentRegistry::RegisterType<EditLevelItemView>("EditLevelItemView");
  ComponentRegistry::RegisterType<EditorLevelList>("EditorLevelList");
}

}  // namespace bt
