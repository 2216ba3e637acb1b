// Registers the UI toolkit's component types with the template registry:
// Canvas, CanvasScaler, RectTransform, Image, RawImage, Text, Button,
// Toggle, ToggleGroup, Slider, InputField, Dropdown, ScrollRect,
// CanvasGroup, RectMask2D, Mask, EventTrigger. Call once at start-up (the
// game and the tests do); fields are listed in docs/ui.md.
#pragma once

namespace bt::ui {

void RegisterUiComponents();

}  // namespace bt::ui
