/*
 * Turns a folder of level documents into one pack file, lists what a pack holds and writes its
 * levels out again. The entry point picks a command by the first argument and passes the whole
 * vector on, so args[0] is still the command name inside each command. Listing and extracting
 * share one reading step, which reports its own errors; building checks the id range before it
 * looks at the folder. The exit code is 2 for a bad command line and 1 when files or their
 * contents are the problem.
 */
#include "tools/pack/PackTool.h"

#include <climits>
#include <filesystem>
#include <optional>

#include "engine/core/ParseNumber.h"
#include "engine/resources/AtomicFile.h"
#include "engine/resources/Resources.h"
#include "format/LevelPack.h"
#include "format/LevelPackExport.h"

namespace bt {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUsage =
    "usage: brimtide-pack build <folder> <first-id> <last-id> <out>\n"
    "       brimtide-pack list <pack>\n"
    "       brimtide-pack extract <pack> <folder> [--force]\n";

// Ids are never negative, so once Build has checked their order, last minus first cannot overflow.
std::optional<int> ParseId(const std::string& text) { return ParseNumberIn(text, 0, INT_MAX); }

// An empty result means the reason is already on err, so callers just return 1. A count of zero
// passes as a valid pack without levels.
std::optional<LevelPackContents> ReadPack(const std::string& file, std::ostream& err) {
  auto bytes = Resources::ReadFile(file);
  if (!bytes) {
    err << "brimtide-pack: " << bytes.error() << "\n";
    return std::nullopt;
  }
  if (bytes->empty()) {
    err << "brimtide-pack: " << file << " is empty\n";
    return std::nullopt;
  }
  if (bytes->size() < 4) {
    err << "brimtide-pack: " << file << " is " << bytes->size()
        << " bytes long, too short for a level pack (it starts with a 4-byte level count)\n";
    return std::nullopt;
  }
  LevelPackContents pack = LevelPack::Read(*bytes);
  if (pack.count < 0) {
    err << "brimtide-pack: " << file << " has a negative level count (" << pack.count
        << "), so it holds no levels\n";
    return std::nullopt;
  }
  return pack;
}

int Build(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 5) {
    err << kUsage;
    return 2;
  }
  auto first = ParseId(args[2]);
  auto last = ParseId(args[3]);
  if (!first || !last) {
    err << "brimtide-pack: level ids must be whole numbers, got \"" << args[2] << "\" and \"" << args[3] << "\"\n";
    return 2;
  }
  if (*last < *first) {
    err << "brimtide-pack: the last id " << *last << " is below the first id " << *first << "\n";
    return 2;
  }
  if (auto why = LevelPackExport::CheckRange(*first, *last)) {
    err << "brimtide-pack: " << *why << "\n";
    return 2;
  }
  std::error_code ec;
  if (!fs::is_directory(args[1], ec)) {
    err << "brimtide-pack: no such folder: " << args[1] << "\n";
    return 1;
  }
  auto exported = LevelPackExport::Export(args[1], *first, *last, args[4]);
  if (!exported) {
    err << "brimtide-pack: " << exported.error() << "\n";
    return 1;
  }
  // Both ends count: 1001 to 1003 is 3 levels, even if only 2 were found and packed.
  const int count = *last - *first + 1;
  out << "packed " << exported->size() << " of " << count << " levels into " << args[4] << "\n";
  return 0;
}

// Entries are printed before the damage check, so a damaged pack still shows what could be read
// and then returns 1.
int List(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 2) {
    err << kUsage;
    return 2;
  }
  auto pack = ReadPack(args[1], err);
  if (!pack) return 1;
  for (const LevelPackEntry& e : pack->entries)
    out << e.jsonIndex << "\t" << e.key << "\t" << e.json.size() << " bytes\n";
  out << "count " << pack->count << ", levels " << pack->entries.size() << "\n";
  // Ids missing from the range are normal; bytes that make no whole pair are damage.
  if (pack->strayBytes > 0) {
    err << "brimtide-pack: " << args[1] << " is damaged: " << pack->strayBytes
        << " bytes after the last whole level\n";
    return 1;
  }
  return 0;
}

int Extract(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  // The flag is accepted only as the fourth argument; anything else there fails the size test
  // below and prints the usage.
  const bool force = args.size() == 4 && args[3] == "--force";
  if (args.size() != 3 && !force) {
    err << kUsage;
    return 2;
  }
  auto pack = ReadPack(args[1], err);
  if (!pack) return 1;
  const fs::path folder = args[2];
  std::error_code ec;
  fs::create_directories(folder, ec);
  if (ec) {
    err << "brimtide-pack: cannot create " << folder.string() << ": " << ec.message() << "\n";
    return 1;
  }
  // A refused or failed entry does not stop the rest; it is counted, and one is enough to make the
  // exit code 1.
  int problems = 0;
  for (const LevelPackEntry& e : pack->entries) {
    // Checked before the key becomes part of a path, since a key such as "../x" would lead out of
    // the folder.
    if (!IsPlainFileKey(e.key)) {
      err << "brimtide-pack: refusing key \"" << e.key << "\" at " << e.jsonIndex << ": not a plain file name\n";
      ++problems;
      continue;
    }
    const fs::path file = folder / (e.key + ".json");
    // A link at the name is refused even with --force: writing through it
    // (or creating the target of a dangling one) would write outside the folder.
    if (auto why = AtomicFile::CheckWritable(file)) {
      err << "brimtide-pack: " << *why << "\n";
      ++problems;
      continue;
    }
    // If a pack holds the same key twice, the second entry finds the first one's file and is
    // refused here; with --force the later entry replaces it.
    if (!force && fs::exists(fs::symlink_status(file, ec))) {
      err << "brimtide-pack: " << file.string() << " exists; not replaced (use --force)\n";
      ++problems;
      continue;
    }
    auto written = AtomicFile::Write(file, e.json);
    if (!written) {
      err << "brimtide-pack: " << written.error() << "\n";
      ++problems;
      continue;
    }
    out << "wrote " << file.string() << "\n";
  }
  return problems ? 1 : 0;
}

}  // namespace

// The character ranges are spelled out, so the result does not depend on the locale. An empty key
// is refused because its file would be called just ".json".
bool IsPlainFileKey(const std::string& key) {
  if (key.empty()) return false;
  for (char c : key) {
    bool ok = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == '-';
    if (!ok) return false;
  }
  return true;
}

int RunPackTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.empty()) {
    err << kUsage;
    return 2;
  }
  if (args[0] == "build") return Build(args, out, err);
  if (args[0] == "list") return List(args, out, err);
  if (args[0] == "extract") return Extract(args, out, err);
  err << "brimtide-pack: unknown command \"" << args[0] << "\"\n" << kUsage;
  return 2;
}

}  // namespace bt
