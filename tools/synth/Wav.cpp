#include "tools/synth/Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace synth {

namespace {
void Put16(std::ofstream& out, uint16_t v) {
  char b[2] = {static_cast<char>(v & 0xFF), static_cast<char>(v >> 8)};
  out.write(b, 2);
}
void Put32(std::ofstream& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xFF));
}
}  // namespace

bool WriteWav(const std::filesystem::path& file, const Buffer& samples, std::string& error) {
  // Written beside the target and renamed, so an interrupted run never leaves a torn clip.
  std::filesystem::path tmp = file;
  tmp += ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + tmp.string();
      return false;
    }
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);            // fmt chunk size
    Put16(out, 1);             // PCM
    Put16(out, 1);             // mono
    Put32(out, kRate);         // sample rate
    Put32(out, kRate * 2);     // bytes per second
    Put16(out, 2);             // block align
    Put16(out, 16);            // bits per sample
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : samples) {
      long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
      Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
    }
    if (!out) {
      error = "write failed: " + tmp.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, file, ec);
  if (ec) {
    error = "cannot replace " + file.string() + ": " + ec.message();
    return false;
  }
  return true;
}

}  // namespace synth
