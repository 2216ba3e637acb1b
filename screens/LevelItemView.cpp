/*
 * Fills one level tile and reacts to its tap. Bind looks up the parts once, UpdateItem draws a
 * level into them, and OnClick acts on the level given last. Since a tile can be given one level
 * after another, UpdateItem sets lock, tint and stars for both the locked and the open state
 * instead of relying on what was there.
 */
#include "screens/LevelItemView.h"

#include <string>

#include "content/LevelTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "level/LevelData.h"
#include "mechanisms/hints/HinttipsView.h"
#include "profile/Utils.h"
#include "screens/LevelListView.h"
#include "screens/LevelThumbnail.h"
#include "windows/UIManager.h"
#include "windows/UiUtils.h"

namespace bt {

void LevelItemView::Awake() { Bind(); }

void LevelItemView::Bind() {
  if (bound_) return;
  bound_ = true;
  Node* n = node();
  rawImage = Utils::Find<ui::RawImage>(n, "mask/Icon");
  levelNum = Utils::Find<ui::Text>(n, "tx_level");
  btn = Utils::Find<ui::Button>(n, "Select");
  lockTrans = Utils::FindNode(n, "NoGarde");
  starsTrans = Utils::FindNode(n, "StarControl");
  // A missing star is kept as null, so position i in the list stays star i.
  for (int i = 0; i < LevelData::MaxStarNum; ++i)
    stars.push_back(starsTrans ? starsTrans->Find("star" + std::to_string(i) + "/star") : nullptr);
  bgSprite = Utils::Find<ui::Image>(n, "sp");
  if (btn) btn->onClick.Add([this] { OnClick(); });
  else Log::Error("<color=red>LevelItemView: the tile has no Select button</color>");
}

void LevelItemView::Init(LevelData* level) { UpdateItem(level); }

void LevelItemView::UpdateItem(LevelData* level) {
  // Binds here as well, in case the tile is filled before its Awake has run; bound_ keeps the tap
  // handler from being added twice.
  Bind();
  curData = level;
  // With null the old picture stays, but OnClick then does nothing.
  if (!level) return;
  if (rawImage) rawImage->texture = LevelThumbnail::Get(level->key);
  if (levelNum) {
    int number = level->baseData ? level->baseData->index : 0;
    levelNum->text = level->baseData ? Utils::GetString("@level", number).value_or(level->key) : level->key;
  }
  bool locked = level->IsLock();
  Color tint = locked ? Utils::UIGrayColor : Color::White();
  if (lockTrans) lockTrans->SetActive(locked);
  // A locked tile shows its padlock alone, not three empty star slots.
  if (starsTrans) starsTrans->SetActive(!locked);
  if (bgSprite) bgSprite->color = tint;
  if (rawImage) rawImage->color = tint;
  // The grade works as a count: on an open level, passGrade 2 lights stars 0 and 1 and turns off
  // the rest.
  for (int i = 0; i < static_cast<int>(stars.size()); ++i)
    if (stars[i]) stars[i]->SetActive(!locked && i < level->passGrade());
}

void LevelItemView::OnClick() {
  if (!curData) return;
  if (curData->IsLock()) {
    UIManager::OpenWindow<HinttipsView>(Utils::GetString("@levelLock").value_or(""));
    return;
  }
  LevelListView::StartLevel(*curData);
}

}  // namespace bt
