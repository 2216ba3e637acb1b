/*
 * Checks settings parsing, typed lookup and file loading by what the getters return and what
 * reaches the log. Some tests hand text straight to Parse; the loading tests write files into a
 * temporary folder and remove it as their last step. The environment and the current settings are
 * process-wide, so variables are changed through a guard, and the test that installs current
 * settings puts an empty set back.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>

#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "tests/store/EnvGuard.h"
#include "tests/support/TestEngine.h"

using namespace bt;
using test::EnvGuard;
namespace fs = std::filesystem;

namespace {

TEST(Settings, ReadsKeyValueLinesSkippingCommentsAndMalformedLines) {
  LogCapture log;
  // Line numbers in the expected messages count from 1 over every physical line, comments and
  // blanks included, so the line without an equals sign is number 6. The '#' inside the endpoint
  // is part of the value, the carriage return is not, and quotes keep the spaces they enclose.
  Settings s = Settings::Parse(
      "\xEF\xBB\xBF# analytics\n"
      "analytics.endpoint = http://track.example.com/a#b\r\n"
      "  analytics.appKey=\"  spaced key  \"\n"
      "; another comment\n"
      "\n"
      "this line has no equals sign\n"
      "= no key\n"
      "bad key = 1\n"
      "retries = 3\n"
      "retries = 4\n",
      "settings.ini");
  EXPECT_EQ(s.GetString("analytics.endpoint"), "http://track.example.com/a#b");
  EXPECT_EQ(s.GetString("analytics.appKey"), "  spaced key  ");
  EXPECT_EQ(s.GetInt("retries"), 4);
  EXPECT_EQ(s.FileValues().size(), 3u);
  EXPECT_TRUE(log.Contains("settings.ini:6: expected 'key = value'"));
  EXPECT_TRUE(log.Contains("settings.ini:7:"));
  EXPECT_TRUE(log.Contains("settings.ini:8:"));
  EXPECT_TRUE(log.Contains("settings.ini:10:"));
  for (auto& e : log.Entries()) EXPECT_EQ(e.text.find("spaced key"), std::string::npos) << "a value was logged";
}

TEST(Settings, TypedGettersFallBackToTheDefaultOnBadValues) {
  LogCapture log;
  // 2147483648 is 2^31, one more than a 32-bit int holds, yet exact as a float, so bign falls back
  // only in GetInt.
  Settings s = Settings::Parse(
      "n = 12\nf = 0.25\nb = Yes\nbadn = 12abc\nbadf = x\nbadb = maybe\n"
      "bign = 2147483648\nnan = nan\ninf = -inf\nhuge = 1e999\nempty =\n");
  struct Case {
    const char* key;
    int i;
    float f;
    bool b;
  } cases[] = {
      {"n", 12, 12.0f, false},  // "12" is no boolean: default false
      {"f", -1, 0.25f, false},
      {"b", -1, -1.0f, true},
      {"badn", -1, -1.0f, false},
      {"badf", -1, -1.0f, false},
      {"badb", -1, -1.0f, false},
      {"absent", -1, -1.0f, false},
      // Out of range or not finite: never a value that would reach a size or a timer.
      {"bign", -1, 2147483648.0f, false},
      {"nan", -1, -1.0f, false},
      {"inf", -1, -1.0f, false},
      {"huge", -1, -1.0f, false},
      {"empty", -1, -1.0f, false},
  };
  for (auto& c : cases) {
    // No number in the text equals -1, so getting -1 back proves that the default was used.
    EXPECT_EQ(s.GetInt(c.key, -1), c.i) << c.key;
    EXPECT_FLOAT_EQ(s.GetFloat(c.key, -1), c.f) << c.key;
    EXPECT_EQ(s.GetBool(c.key, false), c.b) << c.key;
  }
  EXPECT_TRUE(log.Contains("setting badn is not a whole number"));
  EXPECT_TRUE(log.Contains("setting bign is too large for a whole number"));
  EXPECT_TRUE(log.Contains("setting nan is not a finite number"));
  EXPECT_TRUE(log.Contains("setting huge is not a finite number"));
  // A key that is simply not there takes the default silently; only a value that is present but
  // bad is logged.
  EXPECT_FALSE(log.Contains("absent"));
}

TEST(Settings, EnvironmentOverridesTheFile) {
  EnvGuard env;
  EXPECT_EQ(Settings::EnvName("analytics.appKey"), "BRIMTIDE_ANALYTICS_APPKEY");
  Settings s = Settings::Parse("analytics.appKey = fromfile\n");
  env.Set("BRIMTIDE_ANALYTICS_APPKEY", nullptr);
  EXPECT_EQ(s.GetString("analytics.appKey"), "fromfile");
  // The settings were parsed before this change, so the getter has to consult the environment at
  // each lookup rather than once in Parse.
  env.Set("BRIMTIDE_ANALYTICS_APPKEY", "fromenv");
  EXPECT_EQ(s.GetString("analytics.appKey"), "fromenv");
  env.Set("BRIMTIDE_ANALYTICS_HOST", "h");
  // The file text has no analytics.host, so the variable alone is enough to make a key present.
  EXPECT_TRUE(s.Has("analytics.host"));
}

TEST(Settings, FileInTheConfigFolderMissingFileGivesDefaults) {
  EnvGuard env;
  fs::path dir = test::MakeTempDir("settings");
  env.Set("XDG_CONFIG_HOME", dir.c_str());
  EXPECT_EQ(Settings::DefaultPath(), dir / "brimtide" / "settings.ini");
  env.Set("XDG_CONFIG_HOME", nullptr);
  env.Set("HOME", "/home/player");
  EXPECT_EQ(Settings::DefaultPath(), fs::path("/home/player/.config/brimtide/settings.ini"));

  LogCapture log;
  Settings missing = Settings::Load(dir / "nowhere.ini");
  EXPECT_TRUE(missing.FileValues().empty());
  // Having no settings file is a normal start, so it must not log anything.
  EXPECT_TRUE(log.Entries().empty());

  { std::ofstream(dir / "settings.ini") << "analytics.appId = 1077\n"; }
  // The unnamed stream above is destroyed at the end of its statement, which flushes and closes
  // the file before Load reads it.
  Settings::SetCurrent(Settings::Load(dir / "settings.ini"));
  EXPECT_EQ(Settings::Get().GetString("analytics.appId"), "1077");
  // Without this, later tests in the same process would still see appId 1077.
  Settings::SetCurrent(Settings{});
  fs::remove_all(dir);
}

TEST(Settings, ManyMalformedLinesLogTheFirstTenAndACount) {
  LogCapture log;
  std::string text;
  for (int i = 0; i < 1000; ++i) text += "not a setting\n";
  // A good line after the flood shows that the limit applies to logging only, not to parsing: 10
  // messages are written, and the remaining 990 are summed up in one line.
  text += "analytics.host = h\n";
  Settings s = Settings::Parse(text, "settings.ini");
  EXPECT_EQ(s.GetString("analytics.host"), "h");
  EXPECT_EQ(log.Count("expected 'key = value'"), 10u);
  EXPECT_TRUE(log.Contains("settings.ini: 990 more lines skipped or repeated"));
}

// A 20 MB settings file once took 32 s to start with; no settings file is
// that big, so it is refused whole and every setting keeps its default.
TEST(Settings, AFileTooLargeOrNotAPlainFileIsRefusedAndDefaultsHold) {
  fs::path dir = test::MakeTempDir("settings-size");
  const std::string good = "analytics.host = h\n";
  // The file's size is fill + 1 + good.size() bytes. With fill at the cap less good.size() that is
  // cap + 1, refused; one less gives exactly the cap, which is still read.
  auto write = [&](const fs::path& p, size_t fill) {
    std::ofstream out(p, std::ios::binary);
    out << std::string(fill, '#') << '\n' << good;  // one long comment line, then a setting
  };
  struct Case {
    const char* name;
    size_t fill;
    bool read;
  } cases[] = {
      {"twenty-mb.ini", 20u * 1024 * 1024, false},
      {"just-over.ini", Settings::kMaxFileBytes - good.size(), false},  // one byte over the cap
      {"at-the-cap.ini", Settings::kMaxFileBytes - good.size() - 1, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    write(dir / c.name, c.fill);
    LogCapture log;
    Settings s = Settings::Load(dir / c.name);
    // The setting is the last line, so "h" comes back only if the file was read to its end.
    EXPECT_EQ(s.GetString("analytics.host", "default"), c.read ? "h" : "default");
    EXPECT_EQ(log.Contains("more than a settings file may hold"), !c.read);
  }
  // A fifo would block the start for ever, a device would never end.
  ASSERT_EQ(mkfifo((dir / "fifo.ini").c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir / "zero.ini");
  for (const char* name : {"fifo.ini", "zero.ini"}) {
    SCOPED_TRACE(name);
    LogCapture log;
    // Nothing ever opens the fifo for writing, so Load has to find out what kind of file it is
    // before a blocking open.
    EXPECT_TRUE(Settings::Load(dir / name).FileValues().empty());
    EXPECT_TRUE(log.Contains("is not a regular file, using defaults"));
  }
  fs::remove_all(dir);
}

}  // namespace
