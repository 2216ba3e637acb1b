/*
 * Owns the UI root: it creates it on demand, builds and tracks windows, and runs the black
 * transition between scenes of play. Instantiating the root template wakes the manager, which
 * publishes itself in Inst and looks up the nodes it needs. Windows are then built under
 * windowRoot and held in viewList through weak references, so the list does not keep them alive. A
 * transition chains two real-time fades, with the caller's callbacks placed between and after
 * them.
 */
#include "windows/UIManager.h"

#include "engine/anim/Tweens.h"
#include "engine/core/Engine.h"
#include "engine/core/Node.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/resources/Template.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "windows/UGUIEvent.h"
#include "windows/UiTextElement.h"
#include "windows/UiUtils.h"
#include "windows/WindowFit.h"

namespace bt {

// With true this only reports the present manager, which may be null, so code running during
// teardown does not create a new root. With false a missing root is built, and null means that
// failed.
UIManager* UIManager::GetInst(bool isOnDestroy) {
  if (Inst || isOnDestroy) return Inst;
  auto root = Templates::Instantiate(kRootTemplate);
  if (!root) {
    Log::Error("<color=red>UI root: " + root.error() + "</color>");
    return nullptr;
  }
  // Awake set Inst; a template without a manager is refused whole.
  if (!Inst) {
    Log::Error(std::string("<color=red>UI root: ") + kRootTemplate + " holds no UIManager</color>");
    Engine::DestroyImmediate(*root);
  }
  return Inst;
}

void UIManager::Awake() {
  // Returning before anything is set up keeps the first manager's nodes and the event system's
  // fallback target in place.
  if (Inst && Inst != this) {
    Log::Error("a second UIManager was created; the first one stays in charge");
    return;
  }
  Inst = this;
  Node* root = node();
  if (!root->Parent()) root->DontDestroyOnLoad();

  // The node paths of the UI root (docs/windows.md); a missing one is logged.
  if (Node* cam = root->FindChecked("UICamera")) m_UICamera = cam->GetComponent<Camera>();
  windowRoot = root->FindChecked("#UpLayer/WindowRoot");
  if (Node* layer = root->FindChecked("#UpLayer")) MainCnvas = layer->GetComponent<ui::Canvas>();
  if (Node* curtain = root->FindChecked("#UpLayer/Transition")) {
    transitionImage = curtain->GetComponent<ui::Image>();
    // Alpha 0 makes the first fade start from clear, whatever the template holds.
    if (transitionImage) SetCurtainAlpha(0);
    curtain->SetActive(false);
    transitionCue = curtain->Find("Cue");
    if (transitionCue) transitionCue->SetActive(false);
  }
  if (Node* touch = root->FindChecked("#UpLayer/TouchEvent")) {
    TouchEvent = touch->GetComponent<UGUIEvent>();
    if (!TouchEvent) TouchEvent = touch->AddComponent<UGUIEvent>();
    // It takes the pointer wherever no window or level object does.
    ui::EventSystem::Get().SetFallbackTarget(touch);
  }
}

void UIManager::OnDestroy() {
  // A rejected second manager also ends here and must not clear the first one's pointer.
  if (Inst == this) Inst = nullptr;
}

// ---------------------------------------------------------------------------
// Windows

Node* UIManager::InstantiateWindow(const std::string& className) {
  // The class name doubles as the template's file name in the window folder.
  std::string path = kWindowFolder + className;
  auto root = Templates::Instantiate(path, windowRoot);
  if (!root) {
    Log::Error("<color=red>OpenWindow " + className + ": " + root.error() + "</color>");
    return nullptr;
  }
  LocaliseTexts(*root);
  // Laid out for the screen before Init places anything and before the first frame draws it.
  if (auto* fit = (*root)->GetComponent<WindowFit>()) fit->Apply();
  return *root;
}

void UIManager::RejectWindow(Node* root, const std::string& className) {
  // For a template whose root lacks the expected window class; the tree is removed at once.
  Log::Error("<color=red>OpenWindow " + className + ": the root of " + kWindowFolder + className +
             " does not carry a " + className + "</color>");
  Engine::DestroyImmediate(root);
}

void UIManager::LocaliseTexts(Node* root) {
  for (ui::Text* text : root->GetComponentsInChildren<ui::Text>(true)) {
    const std::string& name = text->node()->name;
    // Only a node name that starts with @ is a text key: a node called @SaveProblem gets that
    // key's text, one called Message is left alone.
    if (name.empty() || name[0] != '@') continue;
    UiTextElement element(*text);
    StaticUtils::SetString(element, name);
  }
}

// Compares exact types, so a window of a derived class does not match its base. Windows already
// due for destruction are passed over.
BaseView* UIManager::FirstOfClass(const std::type_info& type) const {
  for (const auto& ref : viewList) {
    BaseView* v = ref.Get();
    if (v && !v->IsDestroyPending() && typeid(*v) == type) return v;
  }
  return nullptr;
}

void UIManager::RemoveView(BaseView* view) {
  // References whose window is already gone are swept out in the same pass.
  std::erase_if(viewList, [view](const WeakRef<BaseView>& r) { return !r || r.Get() == view; });
}

void UIManager::CloseAllWindow() {
  // A copy: every Close takes its window out of the list.
  std::vector<WeakRef<BaseView>> open = viewList;
  // Closes from the end of the list to its start. The copied references are weak, so a window
  // destroyed by an earlier close callback reads as null and is skipped.
  for (auto it = open.rbegin(); it != open.rend(); ++it)
    if (BaseView* v = it->Get()) v->Close();
}

// ---------------------------------------------------------------------------
// The black transition

float UIManager::CurtainAlpha() const { return transitionImage ? transitionImage->color.a : 0; }

void UIManager::SetCurtainAlpha(float a) {
  if (transitionImage) transitionImage->color.a = a;
}

void UIManager::ShowCue(const std::string& cue) {
  if (!transitionCue) {
    if (!cue.empty()) Log::Warning("ShowBlack: the UI root has no #UpLayer/Transition/Cue to show \"" + cue + "\" in");
    return;
  }
  // A transition without a word hides one an earlier transition left.
  transitionCue->SetActive(!cue.empty());
  if (cue.empty()) return;
  if (auto* text = Utils::Find<ui::Text>(transitionCue, "Text")) text->text = cue;
  // The previous transition's fade out left the word at alpha 0, so it must be made opaque again.
  SetCueAlpha(1);
  // A pop, on real time: the game is frozen while the curtain falls.
  transitionCue->SetLocalScale({0.6f, 0.6f, 1});
  // Grows from 0.6 to full size in 0.2 seconds; OutBack overshoots slightly before settling.
  DOScale(transitionCue, 1.0f, 0.2f).SetEase(Ease::OutBack).SetIgnoreTimeScale();
}

void UIManager::SetCueAlpha(float a) {
  if (!transitionCue) return;
  if (auto* group = transitionCue->GetComponent<ui::CanvasGroup>()) group->alpha = a;
}

void UIManager::ShowBlack(std::function<void()> call, std::function<void()> startCall,
                          std::function<void()> transEndCall) {
  ShowBlack(std::move(call), std::move(startCall), std::move(transEndCall), std::string());
}

// Tries to create the UI root first. If that fails, the callbacks still run, immediately and in
// transition order, so the caller's work is not lost.
void UIManager::ShowBlackOrNow(std::function<void()> call, std::function<void()> startCall,
                               std::function<void()> transEndCall) {
  if (UIManager* m = GetInst(false)) {
    m->ShowBlack(std::move(call), std::move(startCall), std::move(transEndCall));
    return;
  }
  if (call) call();
  if (startCall) startCall();
  if (transEndCall) transEndCall();
}

void UIManager::ShowBlack(std::function<void()> call, std::function<void()> startCall,
                          std::function<void()> transEndCall, const std::string& cue) {
  if (!transitionImage) {
    // No curtain to hide behind: the swap still has to happen, in the same order.
    Log::Error("ShowBlack: the UI root has no curtain at #UpLayer/Transition");
    if (call) call();
    if (startCall) startCall();
    if (transEndCall) transEndCall();
    return;
  }
  Node* curtain = transitionImage->node();
  // 1. Curtain on, game time stopped.
  curtain->SetActive(true);
  // Stays at 0 until the fade in completes, which is why both fades and the cue ignore the time
  // scale.
  Time::setTimeScale(0);
  ShowCue(cue);
  auto get = [this] { return CurtainAlpha(); };
  auto set = [this](float a) { SetCurtainAlpha(a); };
  // The word leaves with the curtain.
  auto setOut = [this](float a) {
    SetCurtainAlpha(a);
    SetCueAlpha(a);
  };
  // 2.–5. Fade in on real time; then game time again and the swap; hold; fade out.
  DOFade(curtain, get, set, 1, kFadeIn)
      .SetEase(Ease::Linear)
      .SetIgnoreTimeScale()
      .OnComplete([this, curtain, get, setOut, call = std::move(call), startCall = std::move(startCall),
                   transEndCall = std::move(transEndCall)] {
        // Restored before the swap, so a time scale set inside call remains in force. The value is
        // 1 whatever it was before the transition.
        Time::setTimeScale(1);
        if (call) call();
        // The fade out is created only after call has returned. startCall runs when it starts and
        // transEndCall when the screen is clear again.
        DOFade(curtain, get, setOut, 0, kFadeOut)
            .SetEase(Ease::Linear)
            .SetDelay(kBlackHold)
            .SetIgnoreTimeScale()
            .OnStart([startCall] {
              if (startCall) startCall();
            })
            .OnComplete([this, curtain, transEndCall] {
              // The callback runs while the curtain node is still active; the node is switched off
              // afterwards.
              if (transEndCall) transEndCall();
              if (transitionCue) transitionCue->SetActive(false);
              curtain->SetActive(false);
            });
      });
}

// Loaded on first use and then shared, so a change to the material shows on everything that uses
// it. A failed load is not remembered: the caller gets null and the next call tries again.
std::shared_ptr<Material> UIManager::UIGrayMat() {
  static std::shared_ptr<Material> mat;
  if (!mat) {
    auto loaded = Material::Load("Materials/UIGray");
    if (!loaded) {
      Log::Error("UIGrayMat: " + loaded.error());
      return nullptr;
    }
    mat = *loaded;
  }
  return mat;
}

}  // namespace bt
