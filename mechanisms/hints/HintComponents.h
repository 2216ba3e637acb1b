// Start-up registration of the hint windows. Call both once, after
// RegisterScreensCoreComponents():
//   RegisterHintComponents();  // HintView, HinttipsView, QuickHint for window templates
//   RegisterHintSeams();       // the stage's seam that closes the hint display with the stage
// (HintObj's class reaches the factory by BRIMTIDE_KIND in HintObj.cpp.)
#pragma once

namespace bt {

void RegisterHintComponents();
void RegisterHintSeams();

}  // namespace bt
