// The game's start-up object: initialises the platform services once, loads
// the game scene and, while the application loses and regains the focus,
// schedules and clears the seven reminder notifications.
//
//   RegisterApplicationScene();              // the first scene: this object alone
//   Engine::Get().LoadScene(ApplicationScene::kSceneName);
#pragma once

#include <chrono>
#include <string>

#include "app/startup/NimbusApplication.h"

namespace bt {

class ApplicationScene : public NimbusApplication {
 public:
  /// The first scene, which holds the start-up object and nothing else.
  static constexpr const char* kSceneName = "ApplicationScene";
  /// The scene loaded once the services are up.
  static constexpr const char* kGameScene = "GameScene";
  /// The analytics application id.
  static constexpr const char* kAnalyticsAppId = "1077";
  /// Settings of the install-attribution service (outside this program).
  static constexpr const char* kAttributionKeySetting = "attribution.devKey";
  static constexpr const char* kPackageIdSetting = "app.packageId";
  /// Length of a well-formed attribution developer key.
  static constexpr size_t kAttributionKeyLength = 22;

  /// Keep the log printing after start-up (--verbose); release runs switch it off.
  static inline bool verboseLog = false;

  /// When the application last went to the background (set at construction).
  std::chrono::system_clock::time_point mEnterBackgroundTime = std::chrono::system_clock::now();
  /// Set while a play is under way; the background step clears it.
  bool mIsPlayed = false;
  /// True until the first focus change.
  bool isFrist = true;

  void OnApplicationFocus(bool hasFocus) override;
  void OnApplicationPause(bool paused) override;

  /// "yyyy-mm-dd HH:MM:SS", local time.
  static std::string FormatDateTime(std::chrono::system_clock::time_point t);

 protected:
  void SuperOnAwake() override;

 private:
  void Initialize();
};

/// Registers the first scene ("ApplicationScene") with the running engine.
void RegisterApplicationScene();

}  // namespace bt
