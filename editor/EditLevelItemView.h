// One entry of the level browser: a thumbnail, its level number and a tap.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"

namespace bt {

class Texture;
namespace ui {
class Button;
class RawImage;
class Text;
}  // namespace ui

class EditLevelItemView : public Component {
 public:
  ui::RawImage* rawImage = nullptr;
  ui::Button* btn = nullptr;
  ui::Text* levelNum = nullptr;

  void Awake() override;
  /// Binds the tap: it reports the number shown.
  void Init(int id, std::function<void(const std::string&)> callBack);
  /// Shows level `id`: its number and its thumbnail, read again now.
  void UpdateItem(int id);
  /// The thumbnail of a level from the thumbnail folder, or null.
  static std::shared_ptr<Texture> LoadTex(const std::string& id);
};

}  // namespace bt
