// The hint script's text: the tap steps levels have always carried read as
// they always did, pour steps read exactly, and a malformed step says what
// is wrong with it.
#include <gtest/gtest.h>

#include "format/HintScript.h"

namespace bt {
namespace {

using Kind = HintStep::Kind;

// Each row is parsed and then formatted, and the written text differs where the input was loose. A
// tap with one coordinate, "1:(3)", falls back to (0,0) and not (3,0), while "1:(a,4)" loses only
// its bad half and gives (0,4). Spaces inside a pour are dropped on writing.
TEST(HintScriptText, StepsOfBothKindsReadAndWriteBack) {
  struct Case {
    const char* text;
    Kind kind;
    float time, x, y, hold;
    const char* written;  // Format of what was read
  } cases[] = {
      {"2:(-2,9)", Kind::Tap, 2, -2, 9, 0, "2:(-2,9)"},
      {"0.5:(1.5,-2)", Kind::Tap, 0.5f, 1.5f, -2, 0, "0.5:(1.5,-2)"},
      // The tap's position is read leniently, as the hint display always has.
      {"1:(3)", Kind::Tap, 1, 0, 0, 0, "1:(0,0)"},
      {"1:", Kind::Tap, 1, 0, 0, 0, "1:(0,0)"},
      {"1:(a,4)", Kind::Tap, 1, 0, 4, 0, "1:(0,4)"},
      {"1:[5,6]", Kind::Tap, 1, 5, 6, 0, "1:(5,6)"},
      {"0:pour(-8,9.5,1.98)", Kind::Pour, 0, -8, 9.5f, 1.98f, "0:pour(-8,9.5,1.98)"},
      {" 3 :pour( 1 , 2 , 0.5 )", Kind::Pour, 3, 1, 2, 0.5f, "3:pour(1,2,0.5)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto step = HintScript::ParseStep(c.text);
    ASSERT_TRUE(step) << step.error();
    EXPECT_EQ(step->kind, c.kind);
    EXPECT_FLOAT_EQ(step->time, c.time);
    EXPECT_EQ(step->at, (Vec2{c.x, c.y}));
    // A tap has no duration, so its hold must read as 0.
    EXPECT_FLOAT_EQ(step->holdSeconds, c.hold);
    EXPECT_EQ(HintScript::Format(*step), c.written);
  }
}

// Pours get none of the leniency of taps: they need parentheses, exactly three numbers, and
// seconds above 0 and no more than 600. A wrong count is reported as a wrong form, but a bad
// number such as "b" has its own message.
TEST(HintScriptText, MalformedStepsAreRefusedWithTheirReason) {
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"1(0,0)", "\"1(0,0)\" is not \"time:(x,y)\""},
      {"soon:(0,0)", "\"soon:(0,0)\" is not \"time:(x,y)\""},
      {":(0,0)", "is not \"time:(x,y)\""},
      {"0:pour(1,2)", "\"0:pour(1,2)\" is not \"time:pour(x,y,seconds)\""},
      {"0:pour(1,2,3,4)", "is not \"time:pour(x,y,seconds)\""},
      {"0:pour 1,2,3", "is not \"time:pour(x,y,seconds)\""},
      {"0:pour(1,b,3)", "a value is not a number"},
      {"0:pour(1,2,0)", "holds for 0 s; a pour lasts above 0 and at most 600 s"},
      {"0:pour(1,2,-1)", "holds for -1 s"},
      {"0:pour(1,2,601)", "holds for 601 s"},
      {"0:hold(1,2,3)", "unknown kind \"hold\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto step = HintScript::ParseStep(c.text);
    ASSERT_FALSE(step);
    // Matching a part of the message lets a row give only the piece that matters to it.
    EXPECT_NE(step.error().find(c.error), std::string::npos) << step.error();
  }
}

TEST(HintScriptText, AScriptIsItsStepsInOrderOrItsFirstBadStep) {
  // A plus sign separates the steps, and the result keeps their written order, not an order by
  // kind.
  auto steps = HintScript::Parse("0:pour(-11,9.5,0.98)+1:(-1.6,1.7)");
  ASSERT_TRUE(steps) << steps.error();
  ASSERT_EQ(steps->size(), 2u);
  EXPECT_EQ((*steps)[0].kind, Kind::Pour);
  EXPECT_EQ((*steps)[1].kind, Kind::Tap);
  EXPECT_EQ(HintScript::Format(*steps), "0:pour(-11,9.5,0.98)+1:(-1.6,1.7)");
  // Empty text is a valid script without steps, not an error.
  EXPECT_TRUE(HintScript::Parse("")->empty());
  // The second and third steps are both malformed; the error must quote the second, and the good
  // first step doesn't rescue the script.
  auto bad = HintScript::Parse("1:(0,0)+x:(1,1)+0:pour(1)");
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("\"x:(1,1)\""), std::string::npos) << bad.error();
}

}  // namespace
}  // namespace bt
