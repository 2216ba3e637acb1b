// brimtide-level: loads a level document into a headless stage and prints
// the document that stage writes back.
//
//   brimtide-level [--edit] <level.json | ->
//
// --edit builds an editing stage (every object asleep) instead of a play
// stage. A document that does not load prints its error on stderr and exits
// with 1; bad arguments or an unreadable file exit with 2.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

#include "app/game/GameSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "level/LevelStage.h"

namespace {

int Usage() {
  std::cerr << "usage: brimtide-level [--edit] [--verbose] <level.json | ->\n";
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  bool edit = false, verbose = false;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--edit") edit = true;
    else if (arg == "--verbose") verbose = true;
    else if (arg == "--help" || arg == "-h") return Usage();
    else if (path.empty()) path = arg;
    else return Usage();
  }
  if (path.empty()) return Usage();

  std::string json;
  if (path == "-") {
    json.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
  } else {
    auto bytes = bt::Resources::ReadFile(path);
    if (!bytes) {
      std::cerr << "brimtide-level: " << bytes.error() << "\n";
      return 2;
    }
    json.assign(bytes->begin(), bytes->end());
  }

  bt::Log::SetEnabled(verbose);
  if (verbose) bt::Log::AddTerminalSink();
  bt::Engine engine(bt::EngineConfig{.headless = true});
  bt::RegisterGameComponents();
  bt::RegisterGameKinds();

  bt::LevelLoad load = edit ? bt::LevelStage::LoadAllObjToEditing(json) : bt::LevelStage::Create(json);
  if (!load.ok()) {
    std::cerr << "brimtide-level: " << load.error << "\n";
    return 1;
  }
  std::cout << load.stage->GetJson() << "\n";
  return 0;
}
