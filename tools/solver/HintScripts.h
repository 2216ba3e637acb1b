// Hint scripts made from the stored winning plans: every press of a plan
// becomes a pour step (where to hold, for how long), every tap a tap step, at
// the frame the plan makes it. `brimtide-solve hints` writes them into the
// level documents' "tutorialHint" (docs/hints-and-ads.md).
#pragma once

#include <string>
#include <vector>

#include "app/play/Plan.h"
#include "engine/core/Result.h"
#include "format/HintScript.h"

namespace bt::solver {

using play::Plan;
using play::PlanStep;

/// Where a pour step's finger points up and down: the height the nozzle pours
/// from (only the finger's x says where the water falls), below the HUD's bar
/// on every screen shape and clear of the banner.
inline constexpr float kPourFingerY = 9.5f;

/// The hint steps that replay the plan: a press (or a move while pressed)
/// starts a pour, a release or the plan's end finishes it; a tap is a tap
/// step. Times and holds are to the hundredth of a second. With endFrame > 0
/// (the frame the plan won at) nothing past it is shown: a pour that outlasts
/// the win is cut there. A plan that neither pours nor taps has no hint.
Result<std::vector<HintStep>> HintStepsFor(const Plan& plan, int endFrame = 0);

/// The plan of a player who follows the hint at once: each pour step pressed
/// (high on the screen, as the solver presses) when it shows and held for its
/// seconds, each tap step tapped when it shows.
Plan PlanFor(const std::vector<HintStep>& steps);

/// The document with its "tutorialHint" set to script and every other byte as
/// it was. The hint must be the document's first key, as the editor and the
/// document writer put it; a document without one gets it in front.
Result<std::string> WithHintScript(const std::string& json, const std::string& script);

/// brimtide-solve hints [KEY...] [--solutions FILE] [--levels DIR] [--check]
int HintsCommand(int argc, char** argv);

}  // namespace bt::solver
