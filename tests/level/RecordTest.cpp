/*
 * Covers the text layer of object records, below any level or node. WriteCommonKeys gives the
 * placement keys as bare text without braces, RecordWriter takes that text, appends a kind's own
 * keys and closes the record. ReadCommonKeys goes the other way and returns either the keys or an
 * error message. JSON string escaping is checked by sending text through the parser and back.
 */
#include <gtest/gtest.h>

#include "format/JsonText.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"

using namespace bt;

TEST(ObjectRecords, CommonKeysWriteInFixedOrderWithRotationNormalised) {
  // The fields go in the order sx, sy, r, px, py, prefabType, type, which is also the order of the
  // written keys.
  CommonRecordKeys keys{3, 1, -90, -2.5f, 0.1f, "", "Primitives"};
  EXPECT_EQ(WriteCommonKeys(keys), R"("sx":3,"sy":1,"r":270,"px":-2.5,"py":0.1,"prefabType":"","type":"Primitives")");
}

TEST(ObjectRecords, KindKeysAppendAfterTheBaseText) {
  RecordWriter w(WriteCommonKeys({1, 1, 0, 0, 0, "Big", "Fan"}));
  // String escapes its value, so the quotes inside the hint key come out with backslashes.
  w.Number("height", 4).Bool("isright", true).Integer("n", 3).String("hintStrKey", "tutorial_\"1\"");
  // Raw puts the text in as it is, so the caller has to pass complete JSON; it serves for nested
  // records.
  w.Raw("Other", "{\"type\":\"Primitives\"}");
  EXPECT_EQ(w.Record(),
            R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":"Big","type":"Fan","height":4,"isright":true,)"
            R"("n":3,"hintStrKey":"tutorial_\"1\"","Other":{"type":"Primitives"}})");
  EXPECT_TRUE(Json::parse(w.Record()).is_object());
}

TEST(ObjectRecords, WrittenRecordReadsBackToTheSamePlacement) {
  // Apart from the rotation, the numbers fit in seven digits, so the exact comparisons below hold.
  CommonRecordKeys in{2.5f, 0.75f, -90, 123.4567f, -0.3333333f, "Ice", "Block"};
  auto out = ReadCommonKeys(Json::parse("{" + WriteCommonKeys(in) + "}"));
  ASSERT_TRUE(out) << out.error();
  EXPECT_EQ(out->sx, in.sx);
  EXPECT_EQ(out->sy, in.sy);
  EXPECT_EQ(out->r, 270.0f);
  EXPECT_EQ(out->px, in.px);
  EXPECT_EQ(out->py, in.py);
  EXPECT_EQ(out->prefabType, "Ice");
  EXPECT_EQ(out->type, "Block");
}

TEST(ObjectRecords, NumbersReadAlikeAsJsonNumbersOrStrings) {
  // The keys stand in another order than the writer uses, since reading goes by name.
  auto a = ReadCommonKeys(Json::parse(R"({"type":"Duck","py":"-2","px":1.5,"r":"90","sy":1E+02,"sx":"1.5"})"));
  ASSERT_TRUE(a) << a.error();
  EXPECT_EQ(a->px, 1.5f);
  EXPECT_EQ(a->sx, 1.5f);
  EXPECT_EQ(a->py, -2.0f);
  EXPECT_EQ(a->r, 90.0f);
  EXPECT_EQ(a->sy, 100.0f);
  EXPECT_EQ(a->prefabType, "");  // absent reads as the default variant
}

TEST(ObjectRecords, BadRecordsFailWithTheKeyNamed) {
  struct Case {
    const char* json;
    const char* error;
  };
  // The message quotes the offending value as JSON, so a string keeps its quotes and a boolean or
  // number has none. A prefabType may be absent, but one that is present has to be a string.
  const Case cases[] = {
      {R"({"sy":1,"r":0,"px":0,"py":0,"type":"Duck"})", "record lacks \"sx\""},
      {R"({"sx":1,"sy":1,"r":0,"px":"left","py":0,"type":"Duck"})", "\"px\" is not a number: \"left\""},
      {R"({"sx":1,"sy":1,"r":true,"px":0,"py":0,"type":"Duck"})", "\"r\" is not a number: true"},
      {R"({"sx":1,"sy":1,"r":0,"px":0,"py":0})", "record lacks \"type\""},
      {R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"type":7})", "\"type\" is not a string: 7"},
      {R"({"sx":1,"sy":1,"r":0,"px":0,"py":0,"prefabType":3,"type":"Duck"})", "\"prefabType\" is not a string: 3"},
      {R"([1,2])", "record is not a JSON object: [1,2]"},
  };
  for (const Case& c : cases) {
    auto r = ReadCommonKeys(Json::parse(c.json));
    ASSERT_FALSE(r) << c.json;
    EXPECT_EQ(r.error(), c.error) << c.json;
  }
}

TEST(ObjectRecords, EscapedTextRoundTripsThroughTheJsonReader) {
  // The length of 5 is given because the zero byte would otherwise end the string after "nul".
  const std::string texts[] = {"plain", "quote \" here", "back\\slash", "line\nbreak\ttab\r", std::string("nul\0x", 5),
                               "\x01\x1f\x7f", "关卡 {0} 💞"};
  for (const std::string& t : texts) {
    Json parsed = Json::parse(QuoteJsonString(t));
    EXPECT_EQ(parsed.get<std::string>(), t);
  }
  EXPECT_EQ(EscapeJsonString("a\"b\\c\nd\x01"), "a\\\"b\\\\c\\nd\\u0001");
}
