// One chapter card of the chapter window: the picture of the chapter's first
// level, its name, its level range, its stars and its lock. A tap opens the
// chapter's level list, or the chapter-lock notice while it is closed.
#pragma once

#include "engine/core/Component.h"

namespace bt {

struct ChapterTemplate;
namespace ui {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace ui

class ChapterItemView : public Component {
 public:
  /// "mask/Icon": the thumbnail of the chapter's startLevel.
  ui::RawImage* rawImage = nullptr;
  ui::Text* chapterName = nullptr;
  /// "Select": the whole card.
  ui::Button* btn = nullptr;
  const ChapterTemplate* curData = nullptr;
  /// "NoGarde": the lock mark.
  Node* lockTrans = nullptr;
  ui::Image* bgSprite = nullptr;
  ui::Image* starSprite = nullptr;
  /// "NameDi/level": "1 - 10".
  ui::Text* levelCountNum = nullptr;
  /// "StarNum/Text": stars earned in the chapter / stars it holds.
  ui::Text* starNum = nullptr;

  void Awake() override;
  /// Binds the card to a chapter row and refreshes it.
  void Init(const ChapterTemplate* chapter);
  /// Refreshes the card from the profile (the list rebinds cards as it scrolls).
  void UpdateItem(const ChapterTemplate* chapter);
  void OnClick();

 private:
  void Bind();
  bool bound_ = false;
};

}  // namespace bt
