/*
 * Checks how colour tags in log text are rendered, and what a LogCapture records.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"

using bt::Log;

TEST(Logging, ColourTagsBecomeAnsiOrPlainText) {
  EXPECT_EQ(Log::RenderColorTags("<color=green>加载成功</color> 1001", false), "加载成功 1001");
  EXPECT_EQ(Log::RenderColorTags("<color=red>x</color>", true), "\x1b[31mx\x1b[0m");
  // A "<" that opens no colour tag is ordinary text.
  EXPECT_EQ(Log::RenderColorTags("a < b", false), "a < b");
}

TEST(Logging, CaptureSeesMessagesAsLoggedAndSwitchOffSilences) {
  bt::LogCapture cap;
  Log::Error("<color=red>level not found</color>");
  // The capture holds the message with its tags still in place, before any rendering.
  EXPECT_TRUE(cap.Contains("<color=red>level not found</color>"));
  EXPECT_EQ(cap.Entries().back().level, bt::LogLevel::Error);
  Log::SetEnabled(false);
  Log::Info("hidden");
  EXPECT_FALSE(cap.Contains("hidden"));
}
