/*
 * Checks the easing curves at their ends, outside the 0 to 1 range and at hand-worked points
 * between, and checks that curve names convert both ways.
 */
#include <gtest/gtest.h>

#include "engine/anim/Ease.h"

using namespace bt;

namespace {

// Kept by hand: a curve missing here is skipped by the loop below without any failure.
const Ease kAll[] = {Ease::Linear,     Ease::InSine,  Ease::OutSine,   Ease::InOutSine, Ease::InQuad,
                     Ease::OutQuad,    Ease::InOutQuad, Ease::InCubic, Ease::OutCubic,  Ease::InOutCubic,
                     Ease::InCirc,     Ease::OutCirc, Ease::InOutCirc, Ease::InBack,    Ease::OutBack,
                     Ease::InOutBack};

TEST(Ease, EveryCurveStartsAtZeroEndsAtOneAndClampsOutside) {
  for (Ease e : kAll) {
    SCOPED_TRACE(std::string(EaseName(e)));
    EXPECT_EQ(EaseValue(e, 0), 0.0f);
    EXPECT_EQ(EaseValue(e, 1), 1.0f);
    EXPECT_EQ(EaseValue(e, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(e, 1.5f), 1.0f);
    Ease parsed = Ease::Linear;
    ASSERT_TRUE(EaseFromName(EaseName(e), parsed));
    EXPECT_EQ(parsed, e);
  }
  // Names match by exact case, and a failed lookup must leave the caller's value alone.
  Ease untouched = Ease::OutCirc;
  EXPECT_FALSE(EaseFromName("outcirc", untouched));
  EXPECT_EQ(untouched, Ease::OutCirc);
}

TEST(Ease, KnownValuesInBetween) {
  // The InOut curves are symmetric about the middle, so InOutBack at 0.75 is 1 minus its value at
  // 0.25: 1 + 0.0996818 = 1.0996818.
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCirc, 0.5f, 0.8660254f},  // sqrt(3/4)
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::InOutSine, 0.25f, 0.1464466f},
      {Ease::OutBack, 0.5f, 1.0876975f},    // overshoots the end
      {Ease::InOutBack, 0.5f, 0.5f},
      {Ease::InOutBack, 0.25f, -0.0996818f},  // dips below the start
      {Ease::InOutBack, 0.75f, 1.0996818f},   // and beyond the end
  };
  for (auto& c : cases) EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f) << EaseName(c.ease) << " at " << c.t;
  EXPECT_EQ(kDefaultEase, Ease::OutQuad);
}

}  // namespace
