/*
 * Shows one skin on the preview and reports the player's choice. Awake wires the buttons, Init
 * fills in the skin and the callback, and Use or Decline then tells UseAction and closes the
 * window.
 */
#include "screens/NewSkinView.h"

#include "content/SkinTemplate.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/sound/Common.h"
#include "profile/UserModel.h"
#include "screens/SkinRenderer.h"
#include "screens/SkinStoreView.h"
#include "water/DuckSkin.h"

namespace bt {

void NewSkinView::Awake() {
  useBtn = Find<ui::Button>("Btn/Use");
  noUseBtn = Find<ui::Button>("Btn/NoUse");
  if (useBtn) useBtn->onClick.Add([this] { Use(); });
  else Log::Error("<color=red>NewSkinView: no button at Btn/Use</color>");
  if (noUseBtn) noUseBtn->onClick.Add([this] { Decline(); });
  else Log::Error("<color=red>NewSkinView: no button at Btn/NoUse</color>");
  skinRenderer = Find<SkinRenderer>("mc");
}

void NewSkinView::Init(const ViewArgs& args) {
  if (const auto* row = args.Get<const SkinTemplate*>(0)) skin = *row;
  // Without a skin the preview and the name stay as the template has them.
  if (skin && skinRenderer) DuckSkin::ApplySkin(skinRenderer->node(), *skin);
  if (auto* name = Find<ui::Text>("Panel/Name"); name && skin) name->text = SkinStoreView::NameOf(*skin);
  if (const auto* fn = args.Get<std::function<void(bool)>>(1)) UseAction = *fn;
  Common::PlaySoundEffect("SFX:award");
}

void NewSkinView::Use() {
  // A tap that arrives after closing is dropped, so UseAction does not hear a second answer.
  if (IsClosed()) return;
  if (skin) UserModel::SetUsedSkinKey(skin->key);
  else Log::Error("<color=red>NewSkinView: no skin to put on</color>");
  // The key is stored before the callback runs, so the callback can read the new choice. Without a
  // skin it is told false.
  if (UseAction) UseAction(skin != nullptr);
  Close();
}

void NewSkinView::Decline() {
  if (IsClosed()) return;
  if (UseAction) UseAction(false);
  Close();
}

}  // namespace bt
