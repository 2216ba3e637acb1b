// The script format: what a hand-written script means frame by frame, and a
// recording that reads back as the very same input (points to the last bit,
// texts with quotes), so a replay is not a near miss.
#include <gtest/gtest.h>

#include "app/play/Plan.h"
#include "app/play/Timeline.h"

namespace bt::play {
namespace {

using K = TimedInput::Kind;
using S = TimedInput::Space;

TEST(Timeline, AScriptMeansItsInputAtItsFrames) {
  auto t = Timeline::Parse(
      "brimtide-script 1\n"
      "# pour, drag, lift, then tap and press a key\n"
      "seed 7\r\n"
      "level 1003\n"
      "press world -9 16\n"
      "wait 30\n"
      "move world -8.5 16\n"
      "@100 release\n"
      "tap screen 120.5 40\n"
      "key Escape\n"
      "wait 10\n");
  ASSERT_TRUE(t) << t.error();
  EXPECT_EQ(t->seed, 7u);
  EXPECT_EQ(t->level, "1003");
  struct Want {
    int frame;
    K kind;
    S space;
  } want[] = {{0, K::Press, S::World},     {30, K::Move, S::World},   {100, K::Release, S::None},
              {100, K::Press, S::Screen},  {101, K::Release, S::Screen}, {102, K::KeyDown, S::None},
              {102, K::KeyUp, S::None}};
  ASSERT_EQ(t->inputs.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(t->inputs[i].frame, want[i].frame);
    EXPECT_EQ(t->inputs[i].kind, want[i].kind);
    EXPECT_EQ(t->inputs[i].space, want[i].space);
  }
  EXPECT_FLOAT_EQ(t->inputs[1].at.x, -8.5f);
  EXPECT_EQ(t->inputs[5].key, Key::Escape);
  // The tap takes two frames, the last wait ten more.
  EXPECT_EQ(t->length, 112);
}

TEST(Timeline, ARecordingReadsBackAsTheSameInput) {
  Timeline t;
  t.seed = 4294967295u;
  t.level = "1020";
  t.screenWidth = 518;
  t.screenHeight = 691;
  auto add = [&](int frame, K kind, S space, Vec2 at = {}) {
    TimedInput in;
    in.frame = frame;
    in.kind = kind;
    in.space = space;
    in.at = at;
    t.inputs.push_back(in);
    return &t.inputs.back();
  };
  add(0, K::Press, S::Screen, {103.0f / 3.0f, 0.1f});
  add(5, K::Move, S::World, {-1.6f, 1e-7f});
  add(9, K::Release, S::Screen, {517.99f, 690.5f});
  add(9, K::KeyDown, S::None)->key = Key::Num7;
  add(12, K::Text, S::None)->text = "say \"hi\" \\ there";
  add(12, K::Scroll, S::None)->scroll = -2.5f;
  t.length = 300;
  auto back = Timeline::Parse(t.Write());
  ASSERT_TRUE(back) << back.error() << "\n" << t.Write();
  EXPECT_EQ(back->Write(), t.Write());
  ASSERT_EQ(back->inputs.size(), t.inputs.size());
  for (size_t i = 0; i < t.inputs.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(back->inputs[i].frame, t.inputs[i].frame);
    EXPECT_EQ(back->inputs[i].kind, t.inputs[i].kind);
    // Bit for bit: a point a hair off pours a different stream.
    EXPECT_EQ(back->inputs[i].at.x, t.inputs[i].at.x);
    EXPECT_EQ(back->inputs[i].at.y, t.inputs[i].at.y);
  }
  EXPECT_EQ(back->inputs[3].key, Key::Num7);
  EXPECT_EQ(back->inputs[4].text, t.inputs[4].text);
  EXPECT_EQ(back->inputs[5].scroll, -2.5f);
  EXPECT_EQ(back->length, 300);
  EXPECT_EQ(back->seed, t.seed);
  EXPECT_EQ(back->screenWidth, 518);
}

TEST(Timeline, APlanBecomesTheInputTheSolverGaveIt) {
  Plan plan;
  plan.steps = {PlanStep::Release(),  PlanStep::Press(-3, 16), PlanStep::Hold(60), PlanStep::Release(),
                PlanStep::Release(), PlanStep::Tap(1, 2),     PlanStep::Press(4, 16), PlanStep::Wait(5)};
  Timeline t = plan.ToTimeline();
  // A release with no finger down is no input; a tap is down then up; the
  // finger still down at the end is lifted there.
  struct Want {
    int frame;
    K kind;
  } want[] = {{0, K::Press}, {60, K::Release}, {60, K::Press}, {61, K::Release}, {62, K::Press}, {67, K::Release}};
  ASSERT_EQ(t.inputs.size(), std::size(want));
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(t.inputs[i].frame, want[i].frame) << i;
    EXPECT_EQ(t.inputs[i].kind, want[i].kind) << i;
  }
  EXPECT_EQ(t.length, plan.Frames());
}

}  // namespace
}  // namespace bt::play
