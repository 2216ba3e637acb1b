// The window manager: a component on the UI root ("UI/Prefab/UIRoot"), one per
// run, kept across scene loads. It owns the UI camera, the window layer, the
// black transition curtain and the full-screen touch surface; it opens
// windows by class from "UI/Prefab/" + the class name, finds and closes them
// by class, and plays the black transition that hides level changes.
//
//   auto* hud = UIManager::OpenWindow<LevelUIView>(&data, LevelUIView::StartType::Home);
//   UIManager::ShowBlackOrNow([] { /* swap the level */ }, {}, {});
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/TypeName.h"
#include "windows/BaseView.h"
#include "windows/ViewArgs.h"

namespace bt {

class Camera;
class Material;
class UGUIEvent;
namespace ui {
class Canvas;
class Image;
}  // namespace ui

class UIManager : public Component {
 public:
  /// The resource path of the UI root template.
  static constexpr const char* kRootTemplate = "UI/Prefab/UIRoot";
  /// Window templates are this folder followed by the window's class name.
  static constexpr const char* kWindowFolder = "UI/Prefab/";

  /// The instance, while one lives.
  static inline UIManager* Inst = nullptr;

  /// The UI root's camera, node "UICamera".
  Camera* m_UICamera = nullptr;
  /// "#UpLayer/WindowRoot": every window is created as its child.
  Node* windowRoot = nullptr;
  /// The open windows, in opening order.
  std::vector<WeakRef<BaseView>> viewList;
  /// The full-screen touch surface ("#UpLayer/TouchEvent"), inactive until the water emitter switches it on.
  UGUIEvent* TouchEvent = nullptr;
  /// The root canvas ("#UpLayer").
  ui::Canvas* MainCnvas = nullptr;
  /// The curtain, "#UpLayer/Transition": black, alpha 0 and inactive at rest.
  ui::Image* transitionImage = nullptr;
  /// "#UpLayer/Transition/Cue" (its text "Text"): the word a transition may
  /// show over the curtain; inactive otherwise.
  Node* transitionCue = nullptr;

  /// The instance; with isOnDestroy false, one is made from the UI root
  /// template when there is none. With isOnDestroy true it may be null.
  static UIManager* GetInst(bool isOnDestroy);

  /// Opens a new window of class T with the given arguments and returns it
  /// (null, logged, when its template cannot be built). Two calls give two windows.
  template <class T, class... A>
  static T* OpenWindow(A&&... args) {
    UIManager* m = GetInst(false);
    if (!m) return nullptr;
    Node* root = m->InstantiateWindow(ShortTypeName(typeid(T)));
    if (!root) return nullptr;
    T* view = root->GetComponent<T>();
    if (!view) {
      m->RejectWindow(root, ShortTypeName(typeid(T)));
      return nullptr;
    }
    m->viewList.push_back(WeakRef<BaseView>(view));
    view->Init(ViewArgs(std::forward<A>(args)...));
    return view;
  }

  /// The first open window of exactly class T (a subclass does not match), or null.
  template <class T>
  T* GetOpenWindow() const {
    return static_cast<T*>(FirstOfClass(typeid(T)));
  }
  /// Closes the first open window of exactly class T; false when there is none.
  template <class T>
  bool CloseOpenedWindow() {
    BaseView* v = FirstOfClass(typeid(T));
    if (!v) return false;
    v->Close();
    return true;
  }
  /// Closes every open window, the last opened first.
  void CloseAllWindow();
  /// Takes a window out of the list (BaseView::Close does).
  void RemoveView(BaseView* view);

  /// The black transition: the curtain fades in over 0.35 s of real time with
  /// the time scale at 0; then the time scale is 1 again and `call` runs (swap
  /// what is on screen here); after 0.2 s the curtain fades out over 0.25 s,
  /// `startCall` running as it begins and `transEndCall` when it has gone.
  void ShowBlack(std::function<void()> call, std::function<void()> startCall, std::function<void()> transEndCall);
  /// ShowBlack on the instance (made when there is none). When none can be
  /// made (its root failed to build, logged then) the three calls run at once,
  /// in order: the level change the player asked for still happens.
  static void ShowBlackOrNow(std::function<void()> call, std::function<void()> startCall,
                             std::function<void()> transEndCall);
  /// The same transition with a short word over the curtain ("再试一次" when a
  /// level is lost): it pops in as the curtain starts to fall, stays while the
  /// screen is black and fades out with the curtain. It adds no time: the
  /// callbacks run exactly when they would without it.
  void ShowBlack(std::function<void()> call, std::function<void()> startCall, std::function<void()> transEndCall,
                 const std::string& cue);
  /// Length of the curtain's fade-in, its wait and its fade-out, real seconds.
  static constexpr float kFadeIn = 0.35f, kBlackHold = 0.2f, kFadeOut = 0.25f;

  /// The grey material (resource "Materials/UIGray"), loaded on first use; null (logged) when missing.
  static std::shared_ptr<Material> UIGrayMat();

  void Awake() override;
  void OnDestroy() override;

 private:
  Node* InstantiateWindow(const std::string& className);
  void RejectWindow(Node* root, const std::string& className);
  void LocaliseTexts(Node* root);
  BaseView* FirstOfClass(const std::type_info& type) const;
  float CurtainAlpha() const;
  void SetCurtainAlpha(float a);
  void ShowCue(const std::string& cue);
  void SetCueAlpha(float a);
};

}  // namespace bt
