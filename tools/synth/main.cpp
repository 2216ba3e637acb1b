// brimtide-synth [--out DIR] [--list] [CLIP...]
// Renders the game's sound clips as WAV files (all of them, or the named
// ones) into DIR, by default the source tree's assets/Audio/.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "tools/synth/Clips.h"
#include "tools/synth/Wav.h"

// Parses the whole command line and checks each requested name against AllClips before rendering,
// so a mistyped clip stops the run with nothing written. Recipes then run in table order, whatever
// order the names came in, and each buffer goes to WriteWav. A failed write is reported and
// counted while the remaining clips still render. The exit status is 2 for bad arguments, 1 if a
// write failed, otherwise 0.
int main(int argc, char** argv) {
  std::filesystem::path out = BRIMTIDE_SYNTH_OUT;
  std::vector<std::string> wanted;
  for (int i = 1; i < argc; ++i) {
    // A trailing "--out" with no directory after it falls through to the '-' branch and ends in
    // the usage message.
    if (!std::strcmp(argv[i], "--out") && i + 1 < argc) {
      out = argv[++i];
    } else if (!std::strcmp(argv[i], "--list")) {
      for (auto& c : synth::AllClips()) std::cout << c.name << "\n";
      return 0;
    } else if (argv[i][0] == '-') {
      std::cerr << "usage: brimtide-synth [--out DIR] [--list] [CLIP...]\n";
      return 2;
    } else {
      wanted.push_back(argv[i]);
    }
  }
  for (auto& name : wanted) {
    bool known = false;
    for (auto& c : synth::AllClips()) known = known || name == c.name;
    if (!known) {
      std::cerr << "unknown clip: " << name << " (see --list)\n";
      return 2;
    }
  }

  std::error_code ec;
  std::filesystem::create_directories(out, ec);
  int failures = 0;
  for (auto& clip : synth::AllClips()) {
    // An empty list selects every clip; a name given twice still renders once.
    if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), clip.name) == wanted.end()) continue;
    synth::Buffer samples = clip.render();
    std::string error;
    auto file = out / (std::string(clip.name) + ".wav");
    if (!synth::WriteWav(file, samples, error)) {
      std::cerr << error << "\n";
      ++failures;
      continue;
    }
    std::cout << file.string() << "  " << static_cast<double>(samples.size()) / synth::kRate << " s\n";
  }
  return failures ? 1 : 0;
}
