// A headless engine whose audio runs on the dummy driver, with the log captured.
#pragma once

#include <cstdlib>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/EffectPlayer.h"
#include "engine/core/Log.h"
#include "tests/support/TestEngine.h"

namespace bt::test {

class AudioTest : public EngineTest {
 protected:
  void SetUp() override {
    // Tests count frames against clip lengths; a real speaker must never be the clock.
    if (AudioDevice::Current() == AudioDevice::State::Audible) AudioDevice::Shutdown();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    EngineTest::SetUp();
    log_ = std::make_unique<LogCapture>();
  }
  void TearDown() override {
    log_.reset();
    EngineTest::TearDown();
  }

  AudioClip::Ptr Clip(const char* path) {
    auto c = AudioClip::Load(path);
    EXPECT_TRUE(c.ok()) << c.error();
    return c.ok() ? *c : nullptr;
  }
  EffectPlayer& Player() { return *engine().GetOrAddSystem<EffectPlayer>(); }
  LogCapture& log() { return *log_; }

  /// Frames of 1/60 s until a sound of `seconds` has played out.
  static int FramesFor(float seconds) { return static_cast<int>(seconds * 60.0f) + 1; }

  void ExpectNoWarningsOrErrors() {
    for (auto& e : log_->Entries()) EXPECT_EQ(e.level, LogLevel::Info) << e.text;
  }

 private:
  std::unique_ptr<LogCapture> log_;
};

}  // namespace bt::test
