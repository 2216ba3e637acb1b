/*
 * Pins down how floats turn into document text and back. FormatFloat has to give short text of at
 * most seven significant digits that holds a finite number for every input tried here. ParseFloat
 * answers with an optional that is empty when the text as a whole is not a number.
 * NormalizeDegrees prepares rotations before they are written, so its result is also fed through
 * FormatFloat once.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <limits>

#include "format/NumberFormat.h"

using bt::FormatFloat;
using bt::NormalizeDegrees;
using bt::ParseFloat;

TEST(DocumentNumbers, WriteInGeneralSevenDigitForm) {
  struct Case {
    float value;
    const char* text;
  };
  // Plain notation is used while the decimal exponent lies between -4 and 6, otherwise E notation
  // with at least two exponent digits. So 9999999 stays plain, 12345678 becomes 1.234568E+07,
  // 0.0001 stays plain and 0.00001 becomes 1E-05.
  const Case cases[] = {
      {0.0f, "0"},
      {-0.0f, "0"},  // a signed zero is never what an author wrote
      {90.0f, "90"},
      {-2.5f, "-2.5"},
      {0.1f, "0.1"},
      {1.0f / 3.0f, "0.3333333"},
      {-2.0f / 3.0f, "-0.6666667"},
      {123456.7f, "123456.7"},
      {1234567.0f, "1234567"},
      {9999999.0f, "9999999"},
      {12345678.0f, "1.234568E+07"},
      {1.234568e8f, "1.234568E+08"},
      {10000000.0f, "1E+07"},
      {9999999.5f, "1E+07"},  // rounding to 7 digits carries into the exponent
      {1e-4f, "0.0001"},
      {0.00012345678f, "0.0001234568"},
      {1e-5f, "1E-05"},
      {-1.5e-5f, "-1.5E-05"},
      {3.4028235e38f, "3.402823E+38"},
      {1e-30f, "1E-30"},
      {1e-38f, "9.999999E-39"},  // below the normal range: a denormal keeps fewer bits
      {1.4e-45f, "1.401298E-45"},
      {270.0f, "270"},
      {0.16f, "0.16"},
      {3.16f, "3.16"},
      {100.0f, "100"},
      {-1e6f, "-1000000"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.value), c.text) << "value " << c.value;
}

TEST(DocumentNumbers, NonFiniteValuesStillWriteValidNumbers) {
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::quiet_NaN()), "0");
  // The largest float rounds down to 3.402823E+38, so this text still reads back as a finite
  // value.
  EXPECT_EQ(FormatFloat(std::numeric_limits<float>::infinity()), "3.402823E+38");
  EXPECT_EQ(FormatFloat(-std::numeric_limits<float>::infinity()), "-3.402823E+38");
}

TEST(DocumentNumbers, WritingIgnoresTheProcessLocale) {
  // A comma-decimal locale must not leak into documents; skipped where absent.
  const char* old = std::setlocale(LC_ALL, nullptr);
  // Copied because a later setlocale call may overwrite the string it returned before.
  std::string saved = old ? old : "C";
  // A failed setlocale leaves the locale as it was, so the early exit has nothing to restore.
  if (!std::setlocale(LC_ALL, "de_DE.UTF-8")) GTEST_SKIP() << "no de_DE locale here";
  EXPECT_EQ(FormatFloat(-2.5f), "-2.5");
  EXPECT_EQ(ParseFloat("1.5"), 1.5f);
  // The checks above are EXPECTs, which do not return, so a failure still gets here and later
  // tests keep their locale.
  std::setlocale(LC_ALL, saved.c_str());
}

TEST(DocumentNumbers, ReadDecimalTextOrFail) {
  struct Case {
    const char* text;
    std::optional<float> value;
  };
  // Blanks around a number are dropped but one inside it fails: " 270 " gives 270 and "1 2" gives
  // nothing. 1e39 lies beyond the float range, and it has to fail instead of turning into
  // infinity.
  const Case cases[] = {
      {"1.5", 1.5f},      {"-2", -2.0f},       {"+3", 3.0f},        {".5", 0.5f},
      {"5.", 5.0f},       {"1E-05", 1e-5f},    {"1.234568E+07", 1.234568e7f},
      {"1e3", 1000.0f},   {" 270 ", 270.0f},   {"0", 0.0f},
      {"", std::nullopt}, {" ", std::nullopt}, {"abc", std::nullopt}, {"1,5", std::nullopt},
      {"1.5x", std::nullopt}, {"--1", std::nullopt}, {"+-1", std::nullopt}, {"inf", std::nullopt},
      {"NaN", std::nullopt}, {"0x10", std::nullopt}, {"1e39", std::nullopt}, {"1 2", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParseFloat(c.text), c.value) << "text \"" << c.text << "\"";
}

TEST(DocumentNumbers, WrittenTextReadsBackAsTheSameFloatWhenItFitsSevenDigits) {
  // 0.3333333f stands here instead of 1.0f / 3.0f, which writes the same text but reads back as
  // the neighbouring float.
  for (float v : {0.1f, -2.5f, 123456.7f, 1e-5f, 1.234568e8f, 0.3333333f, 359.5f})
    EXPECT_EQ(ParseFloat(FormatFloat(v)), v) << FormatFloat(v);
}

TEST(DocumentNumbers, RotationsNormaliseIntoZeroTo360) {
  struct Case {
    float in, out;
  };
  // -450 leaves -90 after whole turns, and adding 360 gives 270. For -1e-7f the sum with 360
  // rounds to exactly 360 in a float, which has to become 0 because 360 is outside the range.
  const Case cases[] = {{-90, 270}, {0, 0}, {-0.0f, 0}, {360, 0}, {720, 0}, {450, 90},
                        {-360, 0},  {-450, 270}, {359.5f, 359.5f}, {-1e-7f, 0}};
  for (const Case& c : cases) {
    float r = NormalizeDegrees(c.in);
    EXPECT_FLOAT_EQ(r, c.out) << "in " << c.in;
    // The comparison above takes -0 and 0 as equal, so the sign needs its own check.
    EXPECT_FALSE(std::signbit(r)) << "in " << c.in;
  }
  EXPECT_EQ(FormatFloat(NormalizeDegrees(-90)), "270");
}
