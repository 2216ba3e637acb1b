// The two fuzz targets. Each takes one input through the path the game
// itself uses and stops the process (abort, with "fuzz check failed: ..." on
// stderr) when a check on the outcome breaks, so a broken check is reported
// like a crash. Per input the work is bounded: at most 45 frames (fewer for a
// crowded level), and a cap on log lines so a reader that logs without end
// stops after a fixed amount of work.
#pragma once

#include <filesystem>
#include <string_view>

namespace bt::fuzz {

enum class Target { Document, Pack };

/// Once per process before the first input: registration, a private data
/// folder below workDir, the log counter.
void PrepareTarget(Target target, const std::filesystem::path& workDir);

/// A level document: played headless on the game's stage (the factory builds
/// each record, a held touch pours water, physics steps), written back by the
/// stage, and the written text read again by the editor's loader; the input
/// is also loaded as the editor loads it and played as its preview plays it.
void RunDocument(std::string_view input);

/// A level pack: read by the reader the game's catalog uses, checked, then
/// listed by `brimtide-pack list`.
void RunPack(std::string_view input);

void RunTarget(Target target, std::string_view input);

/// Stops the process with the check's name (the finding's description) and
/// a detail line.
[[noreturn]] void CheckFailed(std::string_view what, std::string_view detail = {});

}  // namespace bt::fuzz
