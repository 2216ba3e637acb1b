/*
 * Plays effects and music through Common, Voice and the NimbusSound2D player, looking sounds up by
 * key in SoundTemplate. The fixture opens a store in the test's temporary directory, resets the
 * static state of the sound classes and puts a player on a node. Where a test needs a mutex, a
 * stop list or a missing clip, it adds its own table row before playing.
 */
#include <gtest/gtest.h>

#include <set>

#include "content/SoundTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/store/Store.h"
#include "platform/sound/Common.h"
#include "platform/sound/NimbusSound2D.h"
#include "platform/sound/SoundClips.h"
#include "platform/sound/Voice.h"
#include "tests/support/TestEngine.h"

using namespace bt;

namespace {

class Sound : public test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(Store::Open(TempDir() / "profile.db").ok());
    Common::Reset();
    Voice::Reset();
    SoundTemplate::Reset();
    Node::Create("ApplicationScene")->AddComponent<NimbusSound2D>();
  }
  void TearDown() override {
    // Drops the rows added by AddRow, so the next test sees the shipped table alone.
    SoundTemplate::Reset();
    Store::Close();
    EngineTest::TearDown();
  }
  // Adds a row of our own beside the shipped ones.
  static void AddRow(const char* key, const char* mutex, const char* stop, const char* names, bool loop = false) {
    // The table fills on first use, so this call puts the shipped rows in before ours is added.
    SoundTemplate::Dic();
    SoundTemplate::msData.Add({{}, key, mutex, stop, names, 0.0f, loop, 1.0f});
  }
};

TEST_F(Sound, ShippedKeyPlaysAndEndsWithItsClip) {
  int id = Common::PlaySoundEffect("SFX:star");
  ASSERT_GE(id, 1);
  EXPECT_TRUE(Common::IsPlaySoundEffect("SFX:star"));
  engine().RunFrames(600);  // well past the clip's end
  EXPECT_FALSE(Common::IsPlaySoundEffect("SFX:star"));
}

TEST_F(Sound, FailuresReturnMinusOneWithTheirWarning) {
  AddRow("SFX:empty", "", "", "");
  AddRow("SFX:nofile", "", "", "no_such_clip");
  LogCapture log;
  EXPECT_EQ(Common::PlaySoundEffect("SFX:nothing"), -1);
  EXPECT_TRUE(log.Contains("not found SoundEffect key:SFX:nothing"));
  EXPECT_EQ(Common::PlaySoundEffect("SFX:empty"), -1);
  EXPECT_TRUE(log.Contains("没有指定的音效资源-播放失败:SFX:empty"));
  EXPECT_EQ(Common::PlaySoundEffect("SFX:nofile"), -1);
  EXPECT_TRUE(log.Contains("未找到  Audio Clip :Audio/Chinese/no_such_clip 和 Audio/no_such_clip"));
  // SFX:star has a row and a clip, so this -1 can come only from the switch.
  Voice::SetVoice(false);
  EXPECT_EQ(Common::PlaySoundEffect("SFX:star"), -1);
}

TEST_F(Sound, MutexBlocksOnlyWhileTheOtherIsPlayingAndStopListStopsFirst) {
  AddRow("SFX:quiet", "SFX:draw", "", "pop");
  AddRow("SFX:hush", "", "SFX:draw", "pop");
  ASSERT_GE(Common::PlaySoundEffect("SFX:draw"), 1);  // a looping clip
  {
    LogCapture log;
    EXPECT_EQ(Common::PlaySoundEffect("SFX:quiet"), -1);
    EXPECT_TRUE(log.Contains("播放声音失败[被互斥掉了!]: SFX:draw"));
  }
  EXPECT_GE(Common::PlaySoundEffect("SFX:hush"), 1);
  EXPECT_FALSE(Common::IsPlaySoundEffect("SFX:draw"));
  // The call refused above now succeeds: the mutex looks at what is playing at that moment, and
  // SFX:draw has been stopped.
  EXPECT_GE(Common::PlaySoundEffect("SFX:quiet"), 1);
}

TEST_F(Sound, TwoClipNamesAreChosenAlike) {
  Random::Seed(3);
  int a = 0, b = 0;
  // An even choice gives 1000 of each with a standard deviation of about 22, so a margin of 120 is
  // missed only by a real bias.
  for (int i = 0; i < 2000; ++i) (PickClipName("pop:star") == "pop" ? a : b)++;
  EXPECT_NEAR(a, 1000, 120);
  EXPECT_NEAR(b, 1000, 120);
}

TEST_F(Sound, MusicOffAndOnResumesTheSameTrack) {
  Voice::PlayNewBgMusic("BGM:bg");
  EffectPlayer& player = NimbusSound2D::Player();
  ASSERT_TRUE(player.IsMusicPlaying());
  engine().RunFrames(120);
  float before = player.MusicTime();
  Voice::SetMusic(false, true);
  EXPECT_FALSE(Voice::GetMusic());
  engine().RunFrames(60);
  Voice::SetMusic(true, true);
  EXPECT_TRUE(player.IsMusicPlaying());
  // Music that ran on through the 60 silent frames, or started over, would be away from the
  // remembered position.
  EXPECT_NEAR(player.MusicTime(), before, 0.1f);
}

TEST_F(Sound, SwitchesAreStoredAsOneAndZero) {
  EXPECT_TRUE(Voice::GetVoice());
  EXPECT_TRUE(Voice::GetMusic());
  Voice::SetVoice(false);
  // The "?" default tells a switch that was never stored from one stored as "0".
  EXPECT_EQ(Store::GetString("GameSetting_voice", "?"), "0");
  // With effects off the background music does not start either.
  Voice::PlayNewBgMusic("BGM:bg");
  EXPECT_FALSE(NimbusSound2D::Player().IsMusicPlaying());
}

}  // namespace
