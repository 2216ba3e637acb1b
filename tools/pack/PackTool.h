// The brimtide-pack command line, as a function so tests can run it:
//   build <folder> <first-id> <last-id> <out>   pack <folder>/<id>.json over the range
//   list <pack>                                 positions, keys and sizes of the pairs
//   extract <pack> <folder> [--force]           one <key>.json per pair
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bt {

/// Runs one command (args without the program name); returns the exit code.
/// Results go to out, problems to err; the format code's own log lines go to
/// the log (the program prints them on stderr).
int RunPackTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

/// A key that can be used as a file name as it stands: letters, digits, "_"
/// and "-" only, so no key can point outside the target folder.
bool IsPlainFileKey(const std::string& key);

}  // namespace bt
