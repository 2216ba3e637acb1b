// The wire form of one event, byte for byte, and the texts of its values.
#include <gtest/gtest.h>

#include "engine/core/Json.h"
#include "platform/analytics/ADS_FAILED.h"
#include "platform/analytics/LSEventBody.h"
#include "platform/analytics/LSValue.h"

using namespace bt;

namespace {

// Two fields change their form on the way out: `level` is text here but appears as a bare number
// in the document, and `time` is a number here but appears in quotes.
LSEventFields Fields(const std::string& action) {
  LSEventFields f;
  f.app = "1077";
  f.uid = "dev-42";
  f.ver = "0.1.0";
  f.action = action;
  f.level = "1003";
  f.time = 1700000000;
  return f;
}

// Values become "v1", "v2" and so on in list order, each written as a JSON string whatever its
// type: 12.5f ends up as "12.5" and the integer 1 as "1".
TEST(AnalyticsBody, KnownEventsByteForByte) {
  struct Case {
    const char* action;
    std::vector<LSValue> values;
    const char* expected;
  } cases[] = {
      // No values: the event object ends right after "time", with no trailing comma.
      {"login", {},
       R"({"app":"1077","client":"Android","uid":"dev-42","ver":"0.1.0","confVersion":1000,"fbid":null,)"
       R"("events":[{"action":"login","level":1003,"time":"1700000000"}]})"},
      {"levelStart", {2},
       R"({"app":"1077","client":"Android","uid":"dev-42","ver":"0.1.0","confVersion":1000,"fbid":null,)"
       R"("events":[{"action":"levelStart","level":1003,"time":"1700000000","v1":"2"}]})"},
      {"levelEnd", {12.5f, 1, 7, 3, "2;7"},
       R"({"app":"1077","client":"Android","uid":"dev-42","ver":"0.1.0","confVersion":1000,"fbid":null,)"
       R"("events":[{"action":"levelEnd","level":1003,"time":"1700000000",)"
       R"("v1":"12.5","v2":"1","v3":"7","v4":"3","v5":"2;7"}]})"},
      {"rewardedVideo", {3, 1, AdsFailedName(ADS_FAILED::UserCancel), "NotReachable"},
       R"({"app":"1077","client":"Android","uid":"dev-42","ver":"0.1.0","confVersion":1000,"fbid":null,)"
       R"("events":[{"action":"rewardedVideo","level":1003,"time":"1700000000",)"
       R"("v1":"3","v2":"1","v3":"UserCancel","v4":"NotReachable"}]})"},
  };
  for (const auto& c : cases) {
    std::string body = LSEventBody::Build(Fields(c.action), c.values);
    EXPECT_EQ(body, c.expected) << c.action;
    // The comparison alone would pass if an expected text were itself malformed in the same way as
    // the output, so the body must also parse.
    EXPECT_TRUE(nlohmann::json::accept(body)) << c.action;
  }
}

TEST(AnalyticsBody, ValuesHoldingQuotesOrBreaksStayValidJson) {
  std::string body = LSEventBody::Build(Fields("skins"), {"a\"b\\c\nd\x01"});
  EXPECT_NE(body.find(R"("v1":"a\"b\\c\nd\u0001")"), std::string::npos) << body;
  auto doc = nlohmann::json::parse(body);
  EXPECT_EQ(doc["events"][0]["v1"], "a\"b\\c\nd\x01");
}

// The text depends on the value's type: a whole float drops its fraction (3.0f gives "3"), a
// double keeps up to 16 digits here, and a bool is written with a capital, "True".
TEST(AnalyticsBody, ValueTexts) {
  struct Case {
    LSValue value;
    const char* text;
  } cases[] = {
      {0, "0"},
      {-17, "-17"},
      {int64_t{86400}, "86400"},
      {3.0f, "3"},
      {0.1f, "0.1"},  // shortest text that reads back to the float, not 0.100000001
      {12.25, "12.25"},
      {1.0 / 3.0, "0.3333333333333333"},
      {std::string("101"), "101"},
      {"", ""},
      {true, "True"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.value.Text(), c.text);
}

// `None` gives an empty name rather than the word. The number of `Timeout` is pinned as well, so
// renumbering the enum shows up here.
TEST(AnalyticsBody, FailureNames) {
  EXPECT_EQ(AdsFailedName(ADS_FAILED::None), "");
  EXPECT_EQ(AdsFailedName(ADS_FAILED::NetworkNotReachable), "NetworkNotReachable");
  EXPECT_EQ(AdsFailedName(ADS_FAILED::Cooldown), "Cooldown");
  EXPECT_EQ(static_cast<int>(ADS_FAILED::Timeout), 4);
}

}  // namespace
