// The level list of one chapter: a tile per level in a recycling list, the
// chapter's name and stars, the player's star total, and the back button to
// the chapter window. A tile's tap starts its level (StartLevel).
//
//   UIManager::OpenWindow<LevelListView>(ChapterTemplate::Tem("1001"));
#pragma once

#include <string>
#include <vector>

#include "windows/BaseView.h"

namespace bt {

class LevelData;
class LevelItemView;
class ListScrollRect;
struct ChapterTemplate;
namespace ui {
class Button;
class Text;
}  // namespace ui

class LevelListView : public BaseView {
 public:
  static constexpr const char* kTemplate = "UI/Prefab/LevelListView";

  ListScrollRect* scrollList = nullptr;
  /// "GardeModel": the tile template, inactive.
  Node* selectItem = nullptr;
  Node* mTrans = nullptr;
  /// "Top/btn_back": back to the chapters.
  ui::Button* homeBtn = nullptr;
  Node* soonTrans = nullptr;
  int openChatperCount = 0;
  std::string curLevelKey;
  ui::Text* starNumText = nullptr;
  Node* chapterTrans = nullptr;
  ui::Text* allstarText = nullptr;
  /// The chapter's levels, in key order.
  std::vector<LevelData*> datas;
  /// "Chapter/tx_chapter" and "Chapter/tx_star".
  ui::Text* chapterName = nullptr;
  ui::Text* chapterStarNum = nullptr;
  std::vector<LevelItemView*> itemList;
  /// The chapter shown; null when opened without one.
  const ChapterTemplate* chapter = nullptr;

  void Awake() override;
  /// args[0]: the chapter's row (const ChapterTemplate*).
  void Init(const ViewArgs& args) override;
  void OnDestroy() override;

  /// Plays an open level: behind the black transition the level is built,
  /// the HUD opens over it and the list closes. A second call while the
  /// curtain falls does nothing.
  static void StartLevel(LevelData& level);

 private:
  void BackToChapters();
  bool starting_ = false;
};

}  // namespace bt
