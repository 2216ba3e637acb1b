/*
 * Tests the way from a text key to the words shown: the row is looked up in the table of the
 * current language, its places are filled with the arguments, and the result is returned or put
 * into a text element. The fixture switches to English before a test and back to the default after
 * it. It also captures the log, since a missing key shows itself by an error message as well as by
 * its result.
 */
#include <gtest/gtest.h>

#include "content/StringsTemplate.h"
#include "content/TableLanguage.h"
#include "engine/core/Log.h"
#include "profile/Utils.h"
#include "profile/UtilsSetString.h"

using namespace bt;

namespace {

class TextLookup : public ::testing::Test {
 protected:
  void SetUp() override { UseLanguage("English"); }
  void TearDown() override { UseLanguage(std::string(TableLanguage::kDefault)); }
  // The reset has to follow the new name: a table already filled keeps its old rows until it is
  // emptied and filled again.
  void UseLanguage(const std::string& name) {
    TableLanguage::SetName(name);
    StringsTemplate::Reset();
  }
  // A member, so it is already capturing when SetUp switches the language; the checks for an empty
  // log cover that step too.
  LogCapture log;
};

// A text element as the UI toolkit's label would adapt to it.
class Label : public TextElement {
 public:
  explicit Label(std::string text) : text_(std::move(text)) {}
  std::string GetText() const override { return text_; }
  void SetText(const std::string& text) override {
    text_ = text;
    ++sets;
  }
  int sets = 0;

 private:
  std::string text_;
};

}  // namespace

TEST_F(TextLookup, GetStringFormatsTheRowWithItsArguments) {
  EXPECT_EQ(Utils::GetString("@level", 7), "关卡 7");
  EXPECT_EQ(Utils::GetString("@level"), "关卡 {0}");  // no arguments: the row as it stands
  EXPECT_EQ(Utils::GetString("watchvideo", 1, 3), "观看视频1/3");
  EXPECT_EQ(Utils::GetString("watchvideo", std::string("2"), 2.5f), "观看视频2/2.5");
  EXPECT_EQ(Utils::GetString("tutorial_9"), "弹性板\n可以反弹物体.");
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TextLookup, EmptyKeyGivesNothingAndMissingKeyLogsOnce) {
  // No key and an unknown key differ: the first gives no value and no message, the second an empty
  // text and an error.
  EXPECT_EQ(Utils::GetString(""), std::nullopt);
  EXPECT_EQ(Utils::GetString("", 7), std::nullopt);
  EXPECT_TRUE(log.Entries().empty());

  EXPECT_EQ(Utils::GetString("@NoSuchText", 7), "");
  ASSERT_EQ(log.Entries().size(), 1u);
  EXPECT_EQ(log.Entries()[0].text, "语言配置表不包含key:@NoSuchText");
  EXPECT_EQ(log.Entries()[0].level, LogLevel::Error);
}

TEST_F(TextLookup, ChineseHasNoNextRow) {
  UseLanguage("Chinese");
  EXPECT_EQ(Utils::GetString("@next"), "");
  EXPECT_EQ(log.Count("语言配置表不包含key:@next"), 1u);
  EXPECT_EQ(Utils::GetString("@Cancel"), "退出");
}

TEST_F(TextLookup, FormatPlacesAndBraces) {
  struct Case {
    const char* format;
    const char* result;
  };
  // The places count from 0, so {2} is past the end and stays as written. {01} is read as number 1
  // and gives "b"; a number too large for an index is left alone, as are braces that hold no
  // number.
  const TextArg args[] = {TextArg(7), TextArg("b")};
  const Case cases[] = {
      {"{0}/{1}", "7/b"},  {"{1}{0}{1}", "b7b"}, {"{{0}}", "{0}"},     {"{2} missing", "{2} missing"},
      {"{x} {} {", "{x} {} {"}, {"}", "}"},      {"no places", "no places"}, {"{01}", "b"},
      {"{99999999999}", "{99999999999}"},
  };
  for (const Case& c : cases) EXPECT_EQ(Utils::FormatText(c.format, args), c.result) << c.format;
}

TEST_F(TextLookup, ArgumentsShowAsThePlayerReadsThem) {
  EXPECT_EQ(TextArg(0.5f).Text(), "0.5");
  EXPECT_EQ(TextArg(3.0f).Text(), "3");
  // Negative zero loses its sign.
  EXPECT_EQ(TextArg(-0.0f).Text(), "0");
  EXPECT_EQ(TextArg(0.25).Text(), "0.25");
  EXPECT_EQ(TextArg(-12LL).Text(), "-12");
  EXPECT_EQ(TextArg(true).Text(), "True");
}

TEST_F(TextLookup, SetStringFillsTheElementAndReturnsTheText) {
  Label label("template text");
  // The row is found, so the label's own text plays no part.
  EXPECT_EQ(StaticUtils::SetString(label, "@level", 12), "关卡 12");
  EXPECT_EQ(label.GetText(), "关卡 12");
  EXPECT_EQ(StaticUtils::SetString(label, "@GotIt"), "明白了");
  EXPECT_EQ(label.GetText(), "明白了");
  EXPECT_TRUE(log.Entries().empty());
}

TEST_F(TextLookup, SetStringWithAMissingKeyKeepsTheElementsTextAsTheFormat) {
  Label label("Stars {0}");
  EXPECT_EQ(StaticUtils::SetString(label, "@Missing"), "Stars {0}");
  EXPECT_EQ(label.GetText(), "Stars {0}");
  EXPECT_EQ(log.Count("语言配置表不包含key:@Missing"), 1u);

  // The label still reads "Stars {0}", which takes the argument. Afterwards the place is used up:
  // the label holds "Stars 3" and has nothing left to fill. The missing key is logged again on
  // this second call.
  EXPECT_EQ(StaticUtils::SetString(label, "@Missing", 3), "Stars 3");
  EXPECT_EQ(label.GetText(), "Stars 3");
  EXPECT_EQ(log.Count("语言配置表不包含key:@Missing"), 2u);
}

TEST_F(TextLookup, SetStringOnAPlainString) {
  std::string text = "old";
  EXPECT_EQ(StaticUtils::SetString(text, "watchvideo", 0, 2), "观看视频0/2");
  EXPECT_EQ(text, "观看视频0/2");
  // The string is its own fallback, so it keeps what the call before wrote.
  EXPECT_EQ(StaticUtils::SetString(text, "@nope"), "观看视频0/2");
  EXPECT_EQ(log.Count("语言配置表不包含key:@nope"), 1u);
}
