/*
 * Checks the text form of a level in both directions: records and a hint are written into one
 * fixed layout, and reading accepts looser JSON. Read splits the document into raw records and an
 * optional hint, and ReadCommonKeys then turns a record into typed values. A document is either
 * read completely or refused with one error.
 */
#include <gtest/gtest.h>

#include "format/LevelDocument.h"
#include "format/RecordReader.h"
#include "format/RecordWriter.h"

using namespace bt;

namespace {
// WriteCommonKeys returns the members without braces, so they are added here to make a complete
// record.
std::string DuckRecord() { return "{" + WriteCommonKeys({1, 1, 0, 2, 3, "", "Duck"}) + "}"; }
std::string TubRecord() { return "{" + WriteCommonKeys({2, 1, -90, -2, 0, "Big", "Bathtub"}) + "}"; }
}  // namespace

TEST(LevelDocuments, WriteFollowsTheFixedTemplate) {
  EXPECT_EQ(LevelDocument::Write({DuckRecord(), TubRecord()}, "tutorial_1"),
            R"({"tutorialHint":"tutorial_1","root":[)" + DuckRecord() + "," + TubRecord() + "]}");
  EXPECT_EQ(LevelDocument::Write({DuckRecord()}, ""), R"({"tutorialHint":"","root":[)" + DuckRecord() + "]}");
}

TEST(LevelDocuments, NoObjectsWriteTheEmptyTextAndReadBackAsNothing) {
  EXPECT_EQ(LevelDocument::Write({}, ""), "");
  // Without objects the hint is dropped as well, so a hint alone doesn't survive saving.
  EXPECT_EQ(LevelDocument::Write({}, "tutorial_2"), "");
  for (const char* blank : {"", "\n", "  \r\n"}) {
    auto doc = LevelDocument::Read(blank);
    ASSERT_TRUE(doc) << doc.error();
    EXPECT_TRUE(doc->root.empty());
    // Blank text gives no hint at all, which differs from a hint that is present but empty.
    EXPECT_FALSE(doc->tutorialHint);
  }
}

TEST(LevelDocuments, HintWithQuoteBackslashAndNewlineRoundTrips) {
  // The percent words look like template placeholders. They must come back as ordinary text, so
  // writing may not expand them inside a hint.
  const std::string hint = "say \"hi\"+C:\\water\n+%content%+%tutorialHint%";
  std::string text = LevelDocument::Write({DuckRecord()}, hint);
  auto doc = LevelDocument::Read(text);
  ASSERT_TRUE(doc) << doc.error();
  ASSERT_TRUE(doc->tutorialHint);
  EXPECT_EQ(*doc->tutorialHint, hint);
  ASSERT_EQ(doc->root.size(), 1u);
  EXPECT_EQ(doc->root[0]["type"], "Duck");
}

TEST(LevelDocuments, ReadAcceptsAnyMemberOrderWhitespaceAndNumbersAsStrings) {
  const char* text = R"(
    { "root" : [
        { "type" : "Duck", "py" : "3", "px" : 2, "r" : "270", "sy" : 1, "sx" : "1.5" },
        { "prefabType" : "", "type" : "Bathtub", "sx" : 2, "sy" : 1, "r" : 0, "px" : "-2.5", "py" : 0 }
      ],
      "tutorialHint" : "tutorial_3+tutorial_4" }
  )";
  auto doc = LevelDocument::Read(text);
  ASSERT_TRUE(doc) << doc.error();
  EXPECT_EQ(doc->tutorialHint, "tutorial_3+tutorial_4");
  ASSERT_EQ(doc->root.size(), 2u);
  // Numbers in quotes are converted at this step: "1.5" becomes 1.5 and "270" becomes 270. The
  // duck also lacks prefabType, and its common keys still read.
  auto duck = ReadCommonKeys(doc->root[0]);
  ASSERT_TRUE(duck) << duck.error();
  EXPECT_EQ(duck->sx, 1.5f);
  EXPECT_EQ(duck->r, 270.0f);
  EXPECT_EQ(duck->py, 3.0f);
  auto tub = ReadCommonKeys(doc->root[1]);
  ASSERT_TRUE(tub) << tub.error();
  EXPECT_EQ(tub->px, -2.5f);
  EXPECT_EQ(tub->type, "Bathtub");
}

TEST(LevelDocuments, HintIsOptionalOnRead) {
  // An empty root array is a valid level, while a missing root is an error.
  auto doc = LevelDocument::Read(R"({"root":[]})");
  ASSERT_TRUE(doc) << doc.error();
  EXPECT_FALSE(doc->tutorialHint);
  EXPECT_TRUE(doc->root.empty());
}

TEST(LevelDocuments, BrokenDocumentsFailAsAWhole) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {R"({"root":[)", "level document is not valid JSON"},
      {R"({"tutorialHint":"x"})", "level document lacks \"root\""},
      {R"({"root":{}})", "level document's \"root\" is not an array"},
      {R"({"root":[],"tutorialHint":5})", "level document's \"tutorialHint\" is not a string"},
      {R"([{"type":"Duck"}])", "level document is not a JSON object"},
  };
  for (const Case& c : cases) {
    auto doc = LevelDocument::Read(c.text);
    ASSERT_FALSE(doc) << c.text;
    // The full message is compared, so a change of wording has to be made here too.
    EXPECT_EQ(doc.error(), c.error) << c.text;
  }
}
