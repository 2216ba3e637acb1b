/*
 * Checks that number parsing accepts a text only when all of it is a number, and that it tells
 * malformed text from a value too large for the type. ReadNumber reports the outcome and writes
 * through its second argument; ParseNumber and ParseNumberIn return the value itself, or nothing
 * on failure.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string_view>

#include "engine/core/ParseNumber.h"

using bt::NumberRead;
using bt::ReadNumber;

namespace {

struct IntCase {
  std::string_view text;
  NumberRead read;
  int value;  // what lands in the output (7 = left alone)
};

TEST(ParseNumber, WholeTextIntegersOnly) {
  const IntCase cases[] = {
      {"12", NumberRead::Ok, 12},
      {"-3", NumberRead::Ok, -3},
      {"0", NumberRead::Ok, 0},
      {"", NumberRead::NotANumber, 7},
      {"+3", NumberRead::NotANumber, 7},
      {" 3", NumberRead::NotANumber, 7},
      {"3 ", NumberRead::NotANumber, 7},
      {"3a", NumberRead::NotANumber, 7},
      {"1.5", NumberRead::NotANumber, 7},
      {"99999999999", NumberRead::OutOfRange, 7},
      {"-99999999999", NumberRead::OutOfRange, 7},
  };
  for (const IntCase& c : cases) {
    // Reset for each case to 7, which is no case's parsed value, so a failed read that wrote to
    // the output would be caught.
    int out = 7;
    EXPECT_EQ(ReadNumber(c.text, out), c.read) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
  uint32_t seed = 5;
  // A minus sign is not part of an unsigned number, so this is malformed text rather than a value
  // out of range.
  EXPECT_EQ(ReadNumber("-1", seed), NumberRead::NotANumber);
  EXPECT_EQ(ReadNumber("4294967295", seed), NumberRead::Ok);
  EXPECT_EQ(seed, 4294967295u);
}

TEST(ParseNumber, FloatsAreFiniteAndFollowTheAskedFormat) {
  float f = 0;
  EXPECT_EQ(ReadNumber("1.5", f), NumberRead::Ok);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(ReadNumber("1E-05", f), NumberRead::Ok);
  EXPECT_EQ(f, 1e-5f);
  // Infinity and NaN spelled out, or a value beyond a float, are out of range.
  for (std::string_view text : {"inf", "nan", "1e999"}) EXPECT_EQ(ReadNumber(text, f), NumberRead::OutOfRange) << text;
  EXPECT_EQ(ReadNumber("1.5x", f), NumberRead::NotANumber);
  // Fixed notation stops at the exponent, so the text is not all read.
  EXPECT_EQ(ReadNumber("1e5", f, std::chars_format::fixed), NumberRead::NotANumber);
  EXPECT_EQ(bt::ParseNumber<double>("-0.25"), -0.25);
}

TEST(ParseNumber, RangeBoundsAreInclusive) {
  EXPECT_EQ(bt::ParseNumberIn(std::string_view("1"), 1, 65535), 1);
  // Both ends, 1 and 65535, are accepted; their neighbours 0 and 65536 below are not.
  EXPECT_EQ(bt::ParseNumberIn(std::string_view("65535"), 1, 65535), 65535);
  EXPECT_FALSE(bt::ParseNumberIn(std::string_view("0"), 1, 65535));
  EXPECT_FALSE(bt::ParseNumberIn(std::string_view("65536"), 1, 65535));
}

}  // namespace
