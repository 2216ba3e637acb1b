// The process's one audio output, opened on first use. When there is no
// device (SDL_AUDIODRIVER=dummy or none, or opening fails) the game runs
// silent: clips still load, and voices still play out their length on the
// engine's clock, so logic that waits for a sound behaves the same.
#pragma once

#include <cstdint>

namespace bt {

class AudioDevice {
 public:
  enum class State {
    Closed,   // not opened yet (or shut down)
    Audible,  // a real device mixes our channels
    Silent,   // no output; clips decode through a dummy mixer, or are only timed
  };

  /// Opens the device on the first call; later calls return the state at once.
  static State Open();
  static State Current();
  /// True when sounds are heard; opens the device if needed.
  static bool IsAudible() { return Open() == State::Audible; }
  /// True when a mixer exists to decode clips (audible, or the silent dummy mixer).
  static bool CanDecode();
  /// Halts every channel, frees cached clips and closes the device; the next
  /// use opens it again (and reads SDL_AUDIODRIVER again).
  static void Shutdown();
  /// Counts openings, so a clip decoded for an earlier device is never fed to a later one.
  static uint32_t Generation();

  /// The mixer's output format (valid while CanDecode()).
  static int Frequency();
  static int OutputChannels();
  static int BytesPerSample();

  /// A mixer channel that no voice owns and that has finished sounding.
  /// -1 when not audible.
  static int AcquireChannel();
  /// Gives a channel back; it is reused only once it has stopped sounding.
  static void ReleaseChannel(int channel);
};

}  // namespace bt
