#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "tests/audio/AudioTestSupport.h"

using namespace bt;

namespace {

// No audio driver at all: the mixer cannot even open its dummy device, or the
// driver is unknown. The game must play on, silently, with the same timing.
class NoDevice : public test::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    AudioDevice::Shutdown();
    setenv("SDL_AUDIODRIVER", "none", 1);
  }
  void TearDown() override {
    AudioDevice::Shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioTest::TearDown();
  }
};

TEST_F(NoDevice, GameRunsSilentWithoutErrorsAndSoundsKeepTheirLength) {
  auto pop = Clip("Audio/pop");
  EXPECT_EQ(AudioDevice::Current(), AudioDevice::State::Silent);
  EXPECT_FALSE(AudioDevice::IsAudible());
  ASSERT_NE(pop, nullptr);
  EXPECT_NEAR(pop->Duration(), 0.14f, 0.01f);

  int id = Player().Play(pop);
  Player().PlayMusic(Clip("Audio/bg"));
  auto* src = Node::Create("Duck")->AddComponent<AudioSource>();
  src->clip = Clip("Audio/ga");
  src->Play();
  engine().RunFrames(8);
  EXPECT_TRUE(Player().IsPlaying(id));
  engine().RunFrames(1);
  EXPECT_FALSE(Player().IsPlaying(id));
  EXPECT_TRUE(Player().IsMusicPlaying());
  EXPECT_TRUE(src->IsPlaying());
  ExpectNoWarningsOrErrors();
}

TEST_F(NoDevice, ClipsLoadedBeforeShutdownStillPlayOutTheirLengthAfterwards) {
  AudioDevice::Shutdown();
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto pop = Clip("Audio/pop");
  AudioDevice::Shutdown();
  setenv("SDL_AUDIODRIVER", "none", 1);
  int id = Player().Play(pop);  // decoded for a device that is gone: timed, never fed to the mixer
  EXPECT_TRUE(Player().IsPlaying(id));
  engine().RunFrames(FramesFor(0.14f));
  EXPECT_FALSE(Player().IsPlaying(id));
}

}  // namespace
