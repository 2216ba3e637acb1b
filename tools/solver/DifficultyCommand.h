// The measuring commands of brimtide-solve (docs/levels.md):
//
//   brimtide-solve difficulty [KEY...] [--tries N] [--seed S] [--max-runs M] [--jobs J]
//                             [--levels DIR] [--solutions FILE]
//   brimtide-solve kinds [KEY...] [--levels DIR] [--require-all]
#pragma once

#include <string>

namespace bt::solver {

/// argv[1] is "difficulty"; `self` is the program's path (for the workers).
int DifficultyCommand(int argc, char** argv, const std::string& self);
/// argv[1] is "kinds".
int KindsCommand(int argc, char** argv);

}  // namespace bt::solver
