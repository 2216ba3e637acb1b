// One level tile of the level list: the level's thumbnail, its number, its
// best stars and its lock. A tap starts the level behind the black
// transition, or shows the lock notice while the level before is unpassed.
#pragma once

#include <vector>

#include "engine/core/Component.h"

namespace bt {

class LevelData;
namespace ui {
class Button;
class Image;
class RawImage;
class Text;
}  // namespace ui

class LevelItemView : public Component {
 public:
  /// "mask/Icon": the level's thumbnail.
  ui::RawImage* rawImage = nullptr;
  /// "tx_level": "关卡 7".
  ui::Text* levelNum = nullptr;
  /// "Select": the whole tile.
  ui::Button* btn = nullptr;
  LevelData* curData = nullptr;
  /// "NoGarde": the lock mark.
  Node* lockTrans = nullptr;
  /// "StarControl": the three stars.
  Node* starsTrans = nullptr;
  /// "StarControl/star0/star" … "StarControl/star2/star": the lit stars.
  std::vector<Node*> stars;
  ui::Image* bgSprite = nullptr;

  void Awake() override;
  void Init(LevelData* level);
  void UpdateItem(LevelData* level);
  void OnClick();

 private:
  void Bind();
  bool bound_ = false;
};

}  // namespace bt
