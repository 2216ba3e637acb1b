// Writing clips as 16-bit PCM mono WAV files.
#pragma once

#include <filesystem>
#include <string>

#include "tools/synth/Dsp.h"

namespace synth {

/// Writes the buffer (samples in [-1, 1], clamped) at kRate; false with `error` set on failure.
bool WriteWav(const std::filesystem::path& file, const Buffer& samples, std::string& error);

}  // namespace synth
