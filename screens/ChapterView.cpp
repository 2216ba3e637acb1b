/*
 * Fills the chapter window and leads back to the home window. Awake must come first: it looks up
 * the nodes that Init then fills, and a node it does not find stays null and is skipped. Init
 * gathers the table rows, binds them to the scroll list as cards and writes the star total.
 */
#include "screens/ChapterView.h"

#include "content/ChapterTemplate.h"
#include "content/LevelTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "profile/UserModel.h"
#include "screens/ChapterItemView.h"
#include "screens/HomeView.h"
#include "screens/ItemTemplate.h"
#include "screens/ListScrollRect.h"
#include "screens/RecyclingListBinding.h"
#include "windows/UIManager.h"

namespace bt {

void ChapterView::Awake() {
  mTrans = node();
  scrollList = Find<ListScrollRect>("Panel/Scroll View/Viewport/Content");
  selectItem = node()->Find("GardeModel");
  homeBtn = Find<ui::Button>("Top/btn_back");
  soonTrans = node()->Find("Soon");
  chapterTrans = node()->Find("Chapter");
  allstarText = Find<ui::Text>("Top/StarNum/Text");
  if (!scrollList) Log::Error("<color=red>ChapterView: no recycling list at Panel/Scroll View/Viewport/Content</color>");
  if (homeBtn) homeBtn->onClick.Add([this] { GoHome(); });
  Utils::TallScreenAdjust(node());
}

void ChapterView::GoHome() {
  UIManager::OpenWindow<HomeView>();
  Close();
}

void ChapterView::Init(const ViewArgs&) {
  // Cleared first so that a repeated Init does not list the chapters twice; the entries point at
  // table rows and own nothing.
  chapterList.clear();
  for (const ChapterTemplate& row : ChapterTemplate::Dic()) chapterList.push_back(&row);
  if (scrollList) BindRecyclingList(*scrollList, kTemplate, chapterList, itemList);
  if (allstarText) allstarText->text = StarTotalText();
}

}  // namespace bt
