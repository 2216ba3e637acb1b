// Base of every control: whether it takes input (its own flag and the
// canvas groups above), and the colour its target graphic takes for the
// states normal, highlighted (pointer over), pressed, selected and disabled.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace bt::ui {

enum class Transition { None, ColorTint };
enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

struct ColorBlock {
  Color normalColor{1, 1, 1, 1};
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.784f, 0.784f, 0.784f, 1};
  Color selectedColor{0.96f, 0.96f, 0.96f, 1};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
  /// Multiplies each state colour.
  float colorMultiplier = 1;
};

class Selectable : public Component,
                   public IPointerDownHandler, public IPointerUpHandler, public IPointerEnterHandler,
                   public IPointerExitHandler, public ISelectHandler, public IDeselectHandler {
 public:
  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  /// The graphic tinted by the state (defaults to a graphic on the same node).
  WeakRef<Graphic> targetGraphic;

  /// Its own flag, and every canvas group above allows interaction.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  /// Makes this the event system's selected object.
  void Select();

  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect(BaseEventData& e) override;
  void OnDeselect(BaseEventData& e) override;

 protected:
  /// Applies the state colour to the target graphic now.
  void ApplyTransition();
  bool isPointerInside_ = false;
  bool isPointerDown_ = false;
  bool hasSelection_ = false;
};

}  // namespace bt::ui
