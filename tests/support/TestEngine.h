// A headless engine for one test: fixed 60 Hz frames, fixed seed, assets
// from the source tree. Derive fixtures from EngineTest.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Engine.h"

namespace bt::test {

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  Engine& engine() { return *engine_; }
  /// A fresh, empty folder for this test (removed at the end).
  const std::filesystem::path& TempDir();

 private:
  std::unique_ptr<Engine> engine_;
  std::filesystem::path temp_;
};

/// A fresh folder below the build's test data folder.
std::filesystem::path MakeTempDir(const std::string& hint);

/// A file's bytes as they are on disk; empty when it cannot be read.
std::string ReadFileBytes(const std::filesystem::path& file);

}  // namespace bt::test
