/*
 * Fills a chapter card and handles its button. Bind looks up the child elements once, UpdateItem
 * stores the chapter and paints it open or locked, and OnClick uses the stored chapter to open
 * either its level list or the hint window.
 */
#include "screens/ChapterItemView.h"

#include <string>

#include "content/ChapterTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/core/ParseNumber.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "mechanisms/hints/HinttipsView.h"
#include "profile/ChapterModel.h"
#include "screens/ChapterView.h"
#include "screens/LevelListView.h"
#include "screens/LevelThumbnail.h"
#include "windows/UIManager.h"
#include "windows/UiUtils.h"

namespace bt {

void ChapterItemView::Awake() { Bind(); }

void ChapterItemView::Bind() {
  // Awake and UpdateItem both come here; a second pass would add another click handler and run
  // OnClick twice per click.
  if (bound_) return;
  bound_ = true;
  Node* n = node();
  rawImage = Utils::Find<ui::RawImage>(n, "mask/Icon");
  chapterName = Utils::Find<ui::Text>(n, "NameDi/chapterName");
  btn = Utils::Find<ui::Button>(n, "Select");
  lockTrans = Utils::FindNode(n, "NoGarde");
  bgSprite = Utils::Find<ui::Image>(n, "sp");
  starSprite = Utils::Find<ui::Image>(n, "StarNum");
  levelCountNum = Utils::Find<ui::Text>(n, "NameDi/level");
  starNum = Utils::Find<ui::Text>(n, "StarNum/Text");
  if (btn) btn->onClick.Add([this] { OnClick(); });
  else Log::Error("<color=red>ChapterItemView: the card has no Select button</color>");
}

void ChapterItemView::Init(const ChapterTemplate* chapter) { UpdateItem(chapter); }

void ChapterItemView::UpdateItem(const ChapterTemplate* chapter) {
  Bind();  // a card may be bound before its node wakes (built inactive)
  // Only the pointer is kept, so the record must outlive its use here. Null makes clicks do
  // nothing but leaves the card's last look.
  curData = chapter;
  if (!chapter) return;
  if (rawImage) rawImage->texture = LevelThumbnail::Get(chapter->startLevel);
  if (chapterName) chapterName->text = chapter->name;
  // A startLevel of "1001" with num 20 shows "1 - 20"; text that does not parse counts as 0.
  int first = ParseNumber<int>(chapter->startLevel).value_or(0);
  if (levelCountNum)
    levelCountNum->text = std::to_string(first - 1000) + " - " + std::to_string(first + chapter->num - 1001);
  if (starNum)
    starNum->text = std::to_string(ChapterModel::AllLevelStarNum(chapter->key)) + "/" + std::to_string(chapter->num * 3);
  // Zero or less means open. OnClick repeats this test, so change both together.
  bool open = ChapterModel::ChapterIsOpen(chapter->key) <= 0;
  Color tint = open ? Color::White() : Utils::UIGrayColor;
  if (rawImage) rawImage->color = tint;
  if (bgSprite) bgSprite->color = tint;
  if (starSprite) starSprite->color = tint;
  if (lockTrans) lockTrans->SetActive(!open);
}

void ChapterItemView::OnClick() {
  if (!curData) return;
  // With this local copy, nothing after the close below reads a member of the card.
  const ChapterTemplate* chapter = curData;
  // Asked afresh, so the click follows the current state even if the card was painted earlier.
  if (ChapterModel::ChapterIsOpen(chapter->key) <= 0) {
    if (UIManager* manager = UIManager::GetInst(true)) manager->CloseOpenedWindow<ChapterView>();
    UIManager::OpenWindow<LevelListView>(chapter);
    return;
  }
  UIManager::OpenWindow<HinttipsView>(static_cast<int32_t>(chapter->lockStarNum));
}

}  // namespace bt
