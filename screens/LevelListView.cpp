/*
 * Fills the level list of one chapter and carries a tapped level into play. Awake finds the nodes
 * and must run before Init, which binds the chapter's levels to the recycling list and writes the
 * star texts. StartLevel is static: it reaches the open list through UIManager, then builds the
 * stage, opens the HUD and closes the list, in that order.
 */
#include "screens/LevelListView.h"

#include "content/ChapterTemplate.h"
#include "content/LevelTemplate.h"
#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "hud/LevelUIView.h"
#include "level/LevelData.h"
#include "level/LevelStage.h"
#include "profile/ChapterModel.h"
#include "profile/UserModel.h"
#include "screens/ChapterView.h"
#include "screens/ItemTemplate.h"
#include "screens/LevelItemView.h"
#include "screens/ListScrollRect.h"
#include "screens/RecyclingListBinding.h"
#include "windows/UIManager.h"

namespace bt {

void LevelListView::Awake() {
  mTrans = node();
  scrollList = Find<ListScrollRect>("Panel/Scroll View/Viewport/Content");
  selectItem = node()->Find("GardeModel");
  homeBtn = Find<ui::Button>("Top/btn_back");
  soonTrans = node()->Find("Soon");
  chapterTrans = node()->Find("Chapter");
  allstarText = Find<ui::Text>("Top/StarNum/Text");
  chapterName = Find<ui::Text>("Chapter/tx_chapter");
  chapterStarNum = Find<ui::Text>("Chapter/tx_star");
  if (!scrollList) Log::Error("<color=red>LevelListView: no recycling list at Panel/Scroll View/Viewport/Content</color>");
  if (homeBtn) homeBtn->onClick.Add([this] { BackToChapters(); });
  Utils::TallScreenAdjust(node());
}

void LevelListView::BackToChapters() {
  UIManager::OpenWindow<ChapterView>();
  Close();
}

void LevelListView::Init(const ViewArgs& args) {
  // chapter is kept as a pointer, so a chapter passed by value is swapped for the row that Tem
  // gives for its key.
  if (const ChapterTemplate* const* row = args.Get<const ChapterTemplate*>(0)) chapter = *row;
  else if (const ChapterTemplate* value = args.Get<ChapterTemplate>(0)) chapter = ChapterTemplate::Tem(value->key);
  if (!chapter) {
    Log::Error("<color=red>LevelListView: opened without a chapter</color>");
    return;
  }
  datas = ChapterModel::GetChapterAllLevel(chapter->key);
  if (scrollList) BindRecyclingList(*scrollList, kTemplate, datas, itemList);
  if (allstarText) allstarText->text = StarTotalText();
  if (chapterName) chapterName->text = chapter->name;
  // With 41 stars earned and num at 20 the text reads "41/60".
  if (chapterStarNum)
    chapterStarNum->text =
        std::to_string(ChapterModel::AllLevelStarNum(chapter->key)) + "/" + std::to_string(chapter->num * 3);
}

void LevelListView::OnDestroy() {
  // The thumbnails of the list go with it.
  Texture::ClearCache();
}

void LevelListView::StartLevel(LevelData& level) {
  UIManager* manager = UIManager::GetInst(true);
  if (LevelListView* list = manager ? manager->GetOpenWindow<LevelListView>() : nullptr) {
    // The flag lives on the open list; when no list is open, no call is turned away.
    if (list->starting_) return;
    list->starting_ = true;
  }
  LevelData* data = &level;
  // The closure may run after StartLevel has returned. It therefore holds a pointer to the level,
  // which must outlive the transition, and looks the list up afresh instead of keeping a pointer
  // to a window that may have closed. A failed load is logged and the HUD still opens.
  UIManager::ShowBlackOrNow(
      [data] {
        LevelLoad load = LevelStage::Create(*data);
        if (!load.ok()) Log::Error("<color=red>level " + data->key + " did not load fully: " + load.error + "</color>");
        UIManager::OpenWindow<LevelUIView>(data, LevelUIView::StartType::LevelList);
        if (UIManager* manager = UIManager::GetInst(true))
          if (LevelListView* list = manager->GetOpenWindow<LevelListView>()) list->Close();
      },
      {}, {});
}

}  // namespace bt
