// The session clock: install once, background and login with the focus, the
// session index across returns, and the day's end and start at midnight.
#include <SDL.h>

#include "platform/analytics/DeviceInfo.h"
#include "tests/platform/AnalyticsFixture.h"

using namespace bt;
using namespace std::chrono_literals;

namespace {

// Tests steer time through `start` and `shift`. The overridden clock reads both at each call, so a
// change made after the tracker has started takes effect at once.
class AnalyticsSession : public test::AnalyticsTest {};

// "_LS_INSTALL" in the store is what separates the two starts: the first one sets it to 1, and the
// second, on the same open store, finds it. Only the tracker is destroyed in between.
TEST_F(AnalyticsSession, InstallAndDeviceInfoAreSentOncePerInstallation) {
  LogCapture log;
  StartTracker();
  auto actions = Actions(log);
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0], "install");
  EXPECT_EQ(actions[1], "deviceinfo");
  EXPECT_EQ(Store::GetInt("_LS_INSTALL"), 1);

  auto install = Events(log, "install")[0].values;
  ASSERT_EQ(install.size(), 4u);
  EXPECT_EQ(install[0], NimbusUtils::GetDeviceType());
  EXPECT_EQ(install[1], NimbusUtils::GetOSFullName());
  EXPECT_EQ(install[2], "0");
  EXPECT_FALSE(install[3].empty()) << "the local time zone's standard name";
  // The graphics facts are those of the renderer the game draws with (headless: software).
  auto device = Events(log, "deviceinfo")[0].values;
  ASSERT_EQ(device.size(), 8u);
  EXPECT_EQ(device[3], "software");
  // rfind with position 0 can match only at the start, so this is a prefix test; what follows the
  // prefix may vary with the renderer.
  EXPECT_EQ(device[5].rfind("SDL_Renderer software", 0), 0u) << device[5];
  EXPECT_NE(device[6], "unknown");

  // The next start of the same installation reports neither.
  StopTracker();
  log.Clear();
  StartTracker();
  // A few more frames give a report that comes late the chance to be seen.
  engine().RunFrames(3);
  EXPECT_TRUE(Events(log, "install").empty());
  EXPECT_TRUE(Events(log, "deviceinfo").empty());
}

// The values come from different places: the seconds since the session began, "MaxStarNum" from
// the store and the play counter, which is reset once reported. The background event keeps
// fractions of a second, hence the tolerance, while the session record has whole seconds, "10",
// and the index 4.
TEST_F(AnalyticsSession, BackgroundReportsTheSessionAndResetsThePlayCounter) {
  AlreadyInstalled();
  Store::SetInt("MaxStarNum", 5);
  Store::SetInt("SessionIndex", 4);
  StartTracker();
  UserModel::LSPlayCount = 3;
  shift = 10s;
  LogCapture log;
  LarkspurHelper::OnApplicationPause(true);

  auto background = Events(log, "background");
  ASSERT_EQ(background.size(), 1u);
  EXPECT_NEAR(std::stod(background[0].values[0]), 10.0, 0.1);
  EXPECT_EQ(background[0].values[1], "5");
  EXPECT_EQ(background[0].values[2], "3");
  EXPECT_EQ(UserModel::LSPlayCount, 0);
  auto record = Events(log, "sessionRecord");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].values, (std::vector<std::string>{"10", "4"}));
  EXPECT_EQ(Actions(log), (std::vector<std::string>{"background", "sessionRecord"}));
  // No frame runs between the pause and this line, so the clock still reads the moment that was
  // stored.
  EXPECT_EQ(Store::GetString("SessionOver"), std::to_string(LarkspurHelper::ConvertToUnixTimestamp(LSClock::Now())));

  // A second background without a return in between reports nothing more.
  LarkspurHelper::OnApplicationPause(true);
  EXPECT_EQ(Events(log, "background").size(), 1u);
}

// The limit is inclusive: 60 s away continues the session and 61 s opens a new one. A negative
// absence also opens a new one. The shifts add up over the rows to -3429 s, which puts the clock
// near 14:03 on the same day, so no date change interferes.
TEST_F(AnalyticsSession, ReturnWithinAMinuteOfTheLastRecordContinuesTheSession) {
  AlreadyInstalled();
  Store::SetInt("MaxStarNum", 2);
  StartTracker();
  struct Case {
    std::chrono::seconds away;
    int added;
  } cases[] = {{30s, 0}, {60s, 0}, {61s, 1}, {-3600s, 1} /* clock set back before the record */};
  for (const auto& c : cases) {
    shift += 5s;  // some play before going away
    LarkspurHelper::OnApplicationPause(true);
    // The index is read after the pause, so the difference measures the return alone.
    int before = Store::GetInt("SessionIndex");
    shift += c.away;
    LogCapture log;
    LarkspurHelper::OnApplicationPause(false);
    EXPECT_EQ(Store::GetInt("SessionIndex"), before + c.added) << "away " << c.away.count() << " s";
    auto login = Events(log, "login");
    ASSERT_EQ(login.size(), 1u);
    EXPECT_EQ(login[0].values, (std::vector<std::string>{"2"}));
  }
}

// The closing record carries the old index 7 and "1", the second from 23:59:58 to 23:59:59. The
// login then belongs to the new day, and the stored index becomes 8. Unlike a real pause, this
// leaves "SessionOver" unwritten.
TEST_F(AnalyticsSession, MidnightClosesTheDayAndOpensAnother) {
  AlreadyInstalled();
  start = LSClock::FromLocal(2024, 3, 14, 23, 59, 58);
  Store::SetInt("SessionIndex", 7);
  StartTracker();
  UserModel::LSPlayCount = 2;
  LogCapture log;
  engine().RunFrames(150);  // the one-second tick passes 23:59:59 and 00:00:00

  EXPECT_EQ(Actions(log), (std::vector<std::string>{"background", "sessionRecord", "login"}));
  auto record = Events(log, "sessionRecord");
  ASSERT_EQ(record.size(), 1u);
  EXPECT_EQ(record[0].values, (std::vector<std::string>{"1", "7"}));
  EXPECT_EQ(Events(log, "background")[0].values[2], "2");
  EXPECT_EQ(UserModel::LSPlayCount, 0);
  EXPECT_EQ(Store::GetInt("SessionIndex"), 8);
  EXPECT_FALSE(Store::HasKey("SessionOver")) << "the day's end is not a session record on disk";
  EXPECT_TRUE(LarkspurHelper::CheckDateChange(start, LSClock::Now()));

  // The new session runs from midnight: a background now counts from there.
  log.Clear();
  LarkspurHelper::OnApplicationPause(true);
  // Counted from the start at 23:59:58 the value would be at least 2, so a result below 1 proves
  // that the session start was moved.
  EXPECT_LT(std::stod(Events(log, "background")[0].values[0]), 1.0);
}

TEST_F(AnalyticsSession, TheDayChangeIsNotReportedWhileInTheBackground) {
  AlreadyInstalled();
  start = LSClock::FromLocal(2024, 3, 14, 23, 59, 57);
  StartTracker();
  // The pause comes before the capture, so its own events are not in the log that has to stay
  // empty.
  LarkspurHelper::OnApplicationPause(true);
  LogCapture log;
  // These frames must carry the clock over midnight, three seconds away. The test above crosses
  // two seconds in 150 frames, and at that rate 240 cover more than three.
  engine().RunFrames(240);
  EXPECT_TRUE(Events(log).empty());
}

// Conversion rounds down, also before 1970: half a second after -1 is still -1, where cutting off
// the fraction would give 0. The day check compares the full date, so the 14th of another month or
// year counts as a change although the day number is equal.
TEST(AnalyticsTime, UnixSecondsAndCalendarDays) {
  using TP = LSClock::TimePoint;
  EXPECT_EQ(LarkspurHelper::ConvertToUnixTimestamp(LarkspurHelper::ConvertFromUnixTimestamp(1700000000)), 1700000000);
  EXPECT_EQ(LarkspurHelper::ConvertToUnixTimestamp(LarkspurHelper::ConvertFromUnixTimestamp(100) + 999ms), 100);
  EXPECT_EQ(LarkspurHelper::ConvertToUnixTimestamp(LarkspurHelper::ConvertFromUnixTimestamp(-1) + 500ms), -1);
  EXPECT_EQ(LarkspurHelper::ConvertToUnixTimestamp(TP{}), 0);

  struct Case {
    TP a, b;
    bool changed;
  } cases[] = {
      {LSClock::FromLocal(2024, 3, 14, 23, 59, 59), LSClock::FromLocal(2024, 3, 15, 0, 0, 0), true},
      {LSClock::FromLocal(2024, 3, 14, 0, 0, 0), LSClock::FromLocal(2024, 3, 14, 23, 59, 59), false},
      {LSClock::FromLocal(2024, 3, 14, 12, 0, 0), LSClock::FromLocal(2024, 4, 14, 12, 0, 0), true},
      {LSClock::FromLocal(2023, 3, 14, 12, 0, 0), LSClock::FromLocal(2024, 3, 14, 12, 0, 0), true},
  };
  for (const auto& c : cases) EXPECT_EQ(LarkspurHelper::CheckDateChange(c.a, c.b), c.changed);
}

// A run is written as its first value, a dash and its length, not its last value. The row from 10
// to 26 shows it: it starts at A and has 17 members, which is 11 in hex. A value standing alone
// has no length, and runs are joined with "|".
TEST(AnalyticsDeviceInfo, TextureFormatRuns) {
  struct Case {
    std::vector<uint32_t> supported;
    const char* runs;
  } cases[] = {
      {{}, ""},
      {{5}, "5"},
      {{1, 2, 3}, "1-3"},
      {{1, 2, 3, 5, 0x1A}, "1-3|5|1A"},
      {{0x1A, 5, 3, 1, 2, 3}, "1-3|5|1A"},  // any order, duplicates once
      {{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}, "A-11"},  // lengths in hex too
      {{0x16362004, 0x16462004}, "16362004|16462004"},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceInfo::TextureFormatRuns(c.supported), c.runs);
}

TEST(AnalyticsDeviceInfo, GraphicsFactsComeFromTheRendererInUse) {
  DeviceInfo::SetRendererSource([] { return static_cast<SDL_Renderer*>(nullptr); });
  auto values = DeviceInfo::Values();
  ASSERT_EQ(values.size(), 8u);
  EXPECT_EQ(values[3].Text(), "unknown") << "no renderer: nothing made up";
  EXPECT_EQ(values[6].Text(), "unknown");

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA8888);
  ASSERT_NE(surface, nullptr);
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  ASSERT_NE(renderer, nullptr);
  DeviceInfo::SetRendererSource([renderer] { return renderer; });
  SDL_RendererInfo info{};
  SDL_GetRendererInfo(renderer, &info);
  values = DeviceInfo::Values();
  EXPECT_EQ(values[3].Text(), "software");
  EXPECT_EQ(values[5].Text(), DeviceInfo::ApiName(info.flags));
  // SDL fills only the first num_texture_formats entries of the fixed array, so the rest must stay
  // out of the comparison.
  EXPECT_EQ(values[6].Text(), DeviceInfo::TextureFormatRuns(
                                  std::vector<uint32_t>(info.texture_formats, info.texture_formats + info.num_texture_formats)));
  EXPECT_NE(values[6].Text(), "");
  int size = std::max(info.max_texture_width, info.max_texture_height);
  std::string limits = values[7].Text();
  // The first of the three parts is the larger of the two texture limits. A renderer that reports
  // 0 for both yields "unknown" rather than "0".
  EXPECT_EQ(limits.substr(0, limits.find('|')), size > 0 ? std::to_string(size) : "unknown");
  EXPECT_EQ(std::count(limits.begin(), limits.end(), '|'), 2);
  // The source lambda holds the raw renderer pointer, so it is replaced before the renderer is
  // destroyed. The surface goes last because the software renderer draws into it.
  DeviceInfo::SetRendererSource(nullptr);
  SDL_DestroyRenderer(renderer);
  SDL_FreeSurface(surface);

  struct Case {
    uint32_t flags;
    const char* api;
  };
  // Flag names are joined with "+" after a space, and with no flags set the bare "SDL_Renderer"
  // remains, without a trailing space.
  for (Case c : {Case{0, "SDL_Renderer"}, Case{SDL_RENDERER_SOFTWARE | SDL_RENDERER_TARGETTEXTURE,
                                               "SDL_Renderer software+targettexture"},
                 Case{SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC, "SDL_Renderer accelerated+vsync"}})
    EXPECT_EQ(DeviceInfo::ApiName(c.flags), c.api);

  std::string memory = values[2].Text();
  // The order matters: stoll throws on text that is not a number, and the first test keeps
  // "unknown" away from it.
  EXPECT_TRUE(memory == "unknown" || std::stoll(memory) > 0) << memory;
}

}  // namespace
