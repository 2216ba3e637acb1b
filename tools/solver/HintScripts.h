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

/// A player's near miss of the hint: every pour step's finger dx units aside
/// and held holdFrames longer (shorter when negative, at least one frame),
/// with the steps after a pour moved by as much as its hold changed, as a
/// player who pours late also taps late.
std::vector<HintStep> NearMiss(const std::vector<HintStep>& steps, float dx, int holdFrames);

/// The near misses a hint should survive: the finger a quarter unit either
/// side (about 6 px on a 768-wide screen) or where shown, held 12 or 6 frames
/// shorter or longer or as shown. Fifteen in all.
inline constexpr float kSweepDx[] = {-0.25f, 0.0f, 0.25f};
inline constexpr int kSweepHolds[] = {-12, -6, 0, 6, 12};
inline constexpr int kSweepVariants = 15;
/// How long each near miss is played from the level's start (25 s), or eight
/// seconds past its last step when that is later.
inline constexpr int kSweepWatchFrames = 1500;

/// The document with its "tutorialHint" set to script and every other byte as
/// it was. The hint must be the document's first key, as the editor and the
/// document writer put it; a document without one gets it in front.
Result<std::string> WithHintScript(const std::string& json, const std::string& script);

/// brimtide-solve hints [KEY...] [--solutions FILE] [--levels DIR] [--check]
///                     [--seeds N] [--sweep] [--sweep-floor N]
int HintsCommand(int argc, char** argv);

}  // namespace bt::solver
