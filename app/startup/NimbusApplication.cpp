#include "app/startup/NimbusApplication.h"

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "platform/host/NimbusUtils.h"
#include "platform/sound/NimbusSound2D.h"

namespace bt {

void NimbusApplication::Awake() {
  // A second start-up object must not take the name the host sends to.
  if (!s_instance) node()->name = kObjectName;
  SuperOnAwake();
}

void NimbusApplication::SuperOnAwake() {
  if (s_instance && s_instance != this) {
    Log::Error("<color=red>NimbusApplication: only one instance may exist; this one (" + node()->name +
               ") is ignored</color>");
    return;
  }
  Screen::SetTargetFrameRate(kTargetFrameRate);
  s_instance = this;
  if (!node()->GetComponent<NimbusSound2D>()) node()->AddComponent<NimbusSound2D>();
  if (!node()->Parent()) node()->DontDestroyOnLoad();
}

void NimbusApplication::Start() {
  if (IsTheInstance()) SuperOnStart();
}

void NimbusApplication::LateUpdate() {
  if (!IsTheInstance()) return;
  if (Input::GetKeyDown(Key::Menu)) NimbusUtils::ShowQuitDialog();
  // Reminders that fall due while the game runs are shown from here.
  NimbusUtils::Host().Update();
  SuperLateUpdate();
}

void NimbusApplication::OnDestroy() {
  if (s_instance == this) s_instance = nullptr;
}

void NimbusApplication::Native_Callback(const std::string& message) {
  Log::Info("NimbusApplication.Native_Callback: " + message);
}

}  // namespace bt
