#include "tests/support/TestEngine.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "engine/core/Random.h"

namespace bt::test {

std::filesystem::path MakeTempDir(const std::string& hint) {
  static std::atomic<int> counter{0};
  const char* base = std::getenv("BRIMTIDE_DATA_DIR");
  std::filesystem::path root = base && *base ? base : std::filesystem::temp_directory_path() / "brimtide-tests";
  auto dir = root / (hint + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

namespace {
// Tests run in parallel processes; anything that reaches the process-wide store
// without opening one of its own (a button's sound switch, say) gets a file of
// this process, never one shared with another test.
void IsolateDataFolder() {
  static bool done = false;
  if (done) return;
  done = true;
  static std::filesystem::path dir = MakeTempDir("data");
  setenv("BRIMTIDE_DATA_DIR", dir.c_str(), 1);
  std::atexit([] {
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  });
}
}  // namespace

void EngineTest::SetUp() {
  IsolateDataFolder();
  Random::Seed(12345);
  engine_ = std::make_unique<Engine>(EngineConfig{});
}

void EngineTest::TearDown() {
  engine_.reset();
  if (!temp_.empty()) std::filesystem::remove_all(temp_);
}

const std::filesystem::path& EngineTest::TempDir() {
  if (temp_.empty()) {
    auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    temp_ = MakeTempDir(info ? info->name() : "test");
  }
  return temp_;
}

std::string ReadFileBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace bt::test
