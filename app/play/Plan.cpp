/*
 * Turns a list of touch steps into frame-stamped input, JSON or one readable line, and reads the
 * JSON back. The op names and the two tests for which ops carry a position or a frame count are
 * shared by the writer, the reader and Describe, which keeps them in agreement. Steps play one
 * after another on a running frame count: holds, waits and taps advance it, while presses, moves
 * and releases take no time.
 */
#include "app/play/Plan.h"

#include <cmath>

#include "format/NumberFormat.h"

namespace bt::play {

namespace {

// These words are also what FromJson matches, so changing one makes plans already stored under it
// unreadable.
const char* OpName(PlanStep::Op op) {
  switch (op) {
    case PlanStep::Op::Press: return "press";
    case PlanStep::Op::Hold: return "hold";
    case PlanStep::Op::Move: return "move";
    case PlanStep::Op::Release: return "release";
    case PlanStep::Op::Tap: return "tap";
    case PlanStep::Op::Wait: return "wait";
  }
  return "wait";
}

bool HasPosition(PlanStep::Op op) {
  return op == PlanStep::Op::Press || op == PlanStep::Op::Move || op == PlanStep::Op::Tap;
}
bool HasFrames(PlanStep::Op op) { return op == PlanStep::Op::Hold || op == PlanStep::Op::Wait; }

// Positions are stored rounded to a hundredth: what the solver tries is on
// that grid, and the file stays readable.
float Round2(float v) { return std::round(v * 100.0f) / 100.0f; }
// The same hundredth as the file writes it: rounded in double, so -1.6f is
// stored as -1.6 and not as the float's widened -1.600000023841858.
double StoredCoordinate(float v) { return std::round(static_cast<double>(v) * 100.0) / 100.0; }

}  // namespace

// Has to agree with the length ToTimeline sets. Press, hold 60, release, wait 240 gives 300; a tap
// would add 2.
int Plan::Frames() const {
  int n = 0;
  for (const PlanStep& s : steps) {
    if (HasFrames(s.op)) n += s.frames;
    else if (s.op == PlanStep::Op::Tap) n += 2;
  }
  return n;
}

Json Plan::ToJson() const {
  Json out = Json::array();
  for (const PlanStep& s : steps) {
    Json j = Json::object();
    j["op"] = OpName(s.op);
    if (HasPosition(s.op)) {
      j["x"] = StoredCoordinate(s.x);
      j["y"] = StoredCoordinate(s.y);
    }
    if (HasFrames(s.op)) j["frames"] = s.frames;
    out.push_back(std::move(j));
  }
  return out;
}

Result<Plan> Plan::FromJson(const Json& steps) {
  if (!steps.is_array()) return Result<Plan>::Fail("a plan is a list of steps");
  Plan plan;
  for (size_t i = 0; i < steps.size(); ++i) {
    const Json& j = steps[i];
    // Steps are numbered from 0 in the messages.
    std::string where = "step " + std::to_string(i) + ": ";
    if (!j.is_object() || !j.contains("op") || !j["op"].is_string())
      return Result<Plan>::Fail(where + "needs an \"op\"");
    std::string name = j["op"].get<std::string>();
    PlanStep s;
    bool known = false;
    // A new op has to be listed here as well, or the reader refuses what ToJson writes.
    for (PlanStep::Op op : {PlanStep::Op::Press, PlanStep::Op::Hold, PlanStep::Op::Move, PlanStep::Op::Release,
                            PlanStep::Op::Tap, PlanStep::Op::Wait})
      if (name == OpName(op)) {
        s.op = op;
        known = true;
      }
    if (!known) return Result<Plan>::Fail(where + "unknown op \"" + name + "\"");
    if (HasPosition(s.op)) {
      if (!j.contains("x") || !j["x"].is_number() || !j.contains("y") || !j["y"].is_number())
        return Result<Plan>::Fail(where + name + " needs numbers \"x\" and \"y\"");
      s.x = j["x"].get<float>();
      s.y = j["y"].get<float>();
    }
    if (HasFrames(s.op)) {
      // The tests run left to right, so the number is read only once it is known to be present and
      // whole. Zero is allowed.
      if (!j.contains("frames") || !j["frames"].is_number_integer() || j["frames"].get<int>() < 0)
        return Result<Plan>::Fail(where + name + " needs a whole number of \"frames\" (0 or more)");
      s.frames = j["frames"].get<int>();
    }
    plan.steps.push_back(s);
  }
  return plan;
}

Timeline Plan::ToTimeline() const {
  Timeline t;
  int frame = 0;
  // Follows the finger put down by a press step. A tap lifts its own finger and leaves this alone.
  bool pressed = false;
  auto add = [&](TimedInput::Kind kind, TimedInput::Space space, Vec2 at, int when) {
    TimedInput in;
    in.frame = when;
    in.kind = kind;
    in.space = space;
    in.at = at;
    t.inputs.push_back(in);
  };
  using K = TimedInput::Kind;
  using S = TimedInput::Space;
  for (const PlanStep& s : steps) {
    switch (s.op) {
      case PlanStep::Op::Press:
        add(K::Press, S::World, {s.x, s.y}, frame);
        pressed = true;
        break;
      case PlanStep::Op::Move: add(K::Move, S::World, {s.x, s.y}, frame); break;
      case PlanStep::Op::Release:
        // A release with no press before it adds no input and takes no time.
        if (pressed) add(K::Release, S::None, {}, frame);
        pressed = false;
        break;
      case PlanStep::Op::Tap:
        add(K::Press, S::World, {s.x, s.y}, frame);
        // A tap at frame 10 presses at 10 and releases at 11, and the next step starts at 12.
        add(K::Release, S::World, {s.x, s.y}, frame + 1);
        frame += 2;
        break;
      case PlanStep::Op::Hold:
      case PlanStep::Op::Wait: frame += s.frames; break;
    }
  }
  // A plan of press and hold 60 presses at frame 0 and gets its release at frame 60, which is also
  // the timeline's length.
  if (pressed) add(K::Release, S::None, {}, frame);
  t.length = frame;
  return t;
}

std::string Plan::Describe() const {
  std::string out;
  for (const PlanStep& s : steps) {
    if (!out.empty()) out += ' ';
    out += OpName(s.op);
    // Rounded to the hundredth, the same grid the file uses, so the line can be compared with a
    // stored plan.
    if (HasPosition(s.op)) out += "(" + FormatFloat(Round2(s.x)) + "," + FormatFloat(Round2(s.y)) + ")";
    if (HasFrames(s.op)) out += " " + std::to_string(s.frames);
  }
  return out;
}

}  // namespace bt::play
