// Registers the audio module's component types with the template registry.
#pragma once

namespace bt {

/// Makes "AudioSource" usable in templates (docs/audio-and-net.md). Call once at start-up.
void RegisterAudioComponents();

}  // namespace bt
