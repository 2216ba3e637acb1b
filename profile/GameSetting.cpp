#include "profile/GameSetting.h"

#include "engine/store/Store.h"

namespace bt {

// Save() logs its own failures; a setting that could not be saved still
// holds for the rest of the run.
void GameSetting::SetConfig(const std::string& name, const std::string& value) {
  Store::SetString(name, value);
  Store::Save();
}

void GameSetting::SetConfig(const std::string& name, int32_t value) {
  Store::SetInt(name, value);
  Store::Save();
}

void GameSetting::SetConfig(const std::string& name, float value) {
  Store::SetFloat(name, value);
  Store::Save();
}

std::string GameSetting::GetConfig(const std::string& name, const std::string& defaultValue) {
  return Store::GetString(name, defaultValue);
}

int32_t GameSetting::GetConfig_Int(const std::string& name, int32_t defaultValue) {
  return Store::GetInt(name, defaultValue);
}

float GameSetting::GetConfig_Float(const std::string& name, float defaultValue) {
  return Store::GetFloat(name, defaultValue);
}

}  // namespace bt
