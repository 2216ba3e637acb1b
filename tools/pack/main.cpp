#include <iostream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "tools/pack/PackTool.h"

int main(int argc, char** argv) {
  // The pack reader and writer report through the game's log; show it here.
  bt::Log::SetEnabled(true);
  bt::Log::AddTerminalSink();
  std::vector<std::string> args(argv + 1, argv + argc);
  return bt::RunPackTool(args, std::cout, std::cerr);
}
