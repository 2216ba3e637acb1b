// Start-up registration of the hint objects and the hint windows. Call both
// once, after RegisterScreensCoreComponents() and RegisterMechanismKinds():
//   RegisterHintComponents();  // HintView, HinttipsView, QuickHint for window templates
//   RegisterHintKinds();       // HintObj for the factory (kind HintObj, 100), and the
//                              // stage's seam that closes the hint display with the stage
#pragma once

namespace bt {

void RegisterHintComponents();
void RegisterHintKinds();

}  // namespace bt
