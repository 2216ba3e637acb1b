// libFuzzer entry point for one target (BRIMTIDE_LIBFUZZER=ON, clang only):
// built twice, once per target, with BRIMTIDE_FUZZ_PACK set for the pack.
// libFuzzer runs every input in this process and reports crashes itself; the
// targets' checks abort, which it reports as a crash too.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/fuzz/Mutator.h"
#include "tools/fuzz/Targets.h"

namespace {
#ifdef BRIMTIDE_FUZZ_PACK
constexpr bt::fuzz::Target kTarget = bt::fuzz::Target::Pack;
#else
constexpr bt::fuzz::Target kTarget = bt::fuzz::Target::Document;
#endif
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  auto work = std::filesystem::temp_directory_path() / ("brimtide-libfuzzer-" + std::to_string(getpid()));
  bt::fuzz::PrepareTarget(kTarget, work);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The same bound as the driver's: larger inputs only cost time.
  if (size > bt::fuzz::kMaxInputSize) return -1;
  bt::fuzz::RunTarget(kTarget, std::string_view(reinterpret_cast<const char*>(data), size));
  return 0;
}
