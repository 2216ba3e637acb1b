/*
 * Owns the process-wide mixer and records which of its channels are taken. Open tries a real
 * device, then a dummy driver, and finally settles for silence without a mixer; Shutdown returns
 * to Closed, so the next Open goes through the same steps again. Voices borrow channels through
 * AcquireChannel and hand them back through ReleaseChannel.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace bt {

namespace {

constexpr int kInitialChannels = 16;
constexpr int kChannelGrowth = 8;

// The two open flags are separate because SDL audio can start while the mixer fails, and cleaning
// up must undo just the part that succeeded.
struct DeviceState {
  AudioDevice::State state = AudioDevice::State::Closed;
  bool mixerOpen = false;
  bool sdlAudioInit = false;
  uint32_t generation = 0;
  int frequency = 0, channels = 0, bytesPerSample = 0;
  std::vector<bool> owned;  // per mixer channel
  bool atExitRegistered = false;
};

DeviceState& S() {
  static DeviceState s;
  return s;
}

bool SilentRequested() {
  const char* driver = std::getenv("SDL_AUDIODRIVER");
  if (!driver) return false;
  std::string d = driver;
  return d == "dummy" || d == "none";
}

bool OpenMixer() {
  if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return false;
  Mix_Init(MIX_INIT_OGG);  // .ogg clips; failing here only means .ogg will not decode
  int freq = 0, channels = 0;
  Uint16 format = 0;
  // Reads back the format in use, which may differ from the one requested; clip lengths are
  // computed from it.
  Mix_QuerySpec(&freq, &format, &channels);
  auto& s = S();
  s.mixerOpen = true;
  s.frequency = freq;
  s.channels = channels;
  s.bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
  s.owned.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), false);
  return true;
}

bool InitSdlAudio(const char* forcedDriver) {
  // Override priority beats the SDL_AUDIODRIVER variable. The hint is reset right after the
  // attempt so that it does not steer a later opening.
  if (forcedDriver) SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, forcedDriver, SDL_HINT_OVERRIDE);
  bool ok = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
  if (forcedDriver) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
  S().sdlAudioInit = ok;
  return ok;
}

void QuitSdlAudio() {
  auto& s = S();
  // The mixer goes first, as it plays through the SDL audio subsystem closed below.
  if (s.mixerOpen) {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    s.mixerOpen = false;
  }
  if (s.sdlAudioInit) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.sdlAudioInit = false;
  }
  s.owned.clear();
}

}  // namespace

AudioDevice::State AudioDevice::Open() {
  auto& s = S();
  // Silent counts as open too, so a real device is not tried again until after a Shutdown.
  if (s.state != State::Closed) return s.state;
  // Counted before the attempts, so a silent opening also gets its own number and the first one is
  // 1.
  ++s.generation;
  if (!s.atExitRegistered) {
    std::atexit(&AudioDevice::Shutdown);
    s.atExitRegistered = true;
  }

  // 1. A real device, unless the environment asks for silence.
  if (!SilentRequested()) {
    if (InitSdlAudio(nullptr) && OpenMixer()) {
      s.state = State::Audible;
      return s.state;
    }
    Log::Info(std::string("audio: no output device, running silent (") + SDL_GetError() + ")");
    QuitSdlAudio();
  }

  // 2. Silent: a dummy device still gives a mixer that decodes clips in the
  //    usual format; without even that, clips are read for their length only.
  s.state = State::Silent;
  if (!(InitSdlAudio("dummy") && OpenMixer())) QuitSdlAudio();
  return s.state;
}

AudioDevice::State AudioDevice::Current() { return S().state; }

bool AudioDevice::CanDecode() {
  Open();
  return S().mixerOpen;
}

void AudioDevice::Shutdown() {
  auto& s = S();
  if (s.state == State::Closed) return;
  // Cached chunks are freed while the mixer is still open. Clips held elsewhere survive with their
  // old generation.
  AudioClip::ClearCache();
  QuitSdlAudio();
  s.state = State::Closed;
}

uint32_t AudioDevice::Generation() { return S().generation; }
int AudioDevice::Frequency() { return S().frequency; }
int AudioDevice::OutputChannels() { return S().channels; }
int AudioDevice::BytesPerSample() { return S().bytesPerSample; }

int AudioDevice::AcquireChannel() {
  auto& s = S();
  if (s.state != State::Audible || !s.mixerOpen) return -1;
  // A channel must be both unowned and quiet, since a released one may still be sounding its tail.
  for (size_t i = 0; i < s.owned.size(); ++i)
    if (!s.owned[i] && !Mix_Playing(static_cast<int>(i))) {
      s.owned[i] = true;
      return static_cast<int>(i);
    }
  // When all are busy the mixer grows: with 16 channels it asks for 24 and hands out number 16.
  // Getting fewer than asked is fine as long as one was added.
  int first = static_cast<int>(s.owned.size());
  int now = Mix_AllocateChannels(first + kChannelGrowth);
  if (now <= first) return -1;
  s.owned.resize(static_cast<size_t>(now), false);
  s.owned[first] = true;
  return first;
}

void AudioDevice::ReleaseChannel(int channel) {
  auto& s = S();
  // Ignores -1 and also channels from before a Shutdown, which empties the list.
  if (channel >= 0 && static_cast<size_t>(channel) < s.owned.size()) s.owned[channel] = false;
}

}  // namespace bt
