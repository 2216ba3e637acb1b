// Typed settings over the key-value store. Every SetConfig saves the store to
// disk at once: a switch the player flips must survive an immediate crash.
#pragma once

#include <cstdint>
#include <string>

namespace bt {

class GameSetting {
 public:
  /// Stores a text value and saves the store to disk.
  static void SetConfig(const std::string& name, const std::string& value);
  static void SetConfig(const std::string& name, const char* value) { SetConfig(name, std::string(value ? value : "")); }
  /// Stores an integer and saves the store to disk.
  static void SetConfig(const std::string& name, int32_t value);
  /// Stores a float and saves the store to disk.
  static void SetConfig(const std::string& name, float value);

  /// The text under `name`, or `defaultValue` when absent or stored as another type.
  static std::string GetConfig(const std::string& name, const std::string& defaultValue);
  static int32_t GetConfig_Int(const std::string& name, int32_t defaultValue);
  static float GetConfig_Float(const std::string& name, float defaultValue);
};

}  // namespace bt
