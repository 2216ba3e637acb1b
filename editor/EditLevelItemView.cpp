/*
 * Shows one level's number and thumbnail and reports taps on it. Awake looks up the parts, Init
 * connects the tap and UpdateItem changes the level shown.
 */
#include "editor/EditLevelItemView.h"

#include "editor/EditorData.h"
#include "engine/core/Node.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Text.h"
#include "windows/UiUtils.h"

namespace bt {

void EditLevelItemView::Awake() {
  rawImage = node()->GetComponent<ui::RawImage>();
  btn = node()->GetComponent<ui::Button>();
  levelNum = Utils::Find<ui::Text>(node(), "Text");
}

// Must run after Awake, since without btn it returns with nothing connected. Each call adds
// another handler.
void EditLevelItemView::Init(int, std::function<void(const std::string&)> callBack) {
  if (!btn) return;
  btn->onClick.Add([this, callBack] {
    // The number is read at the tap, so an entry moved to another level by UpdateItem reports the
    // new one.
    if (callBack && levelNum) callBack(levelNum->text);
  });
}

void EditLevelItemView::UpdateItem(int id) {
  std::string text = std::to_string(id);
  if (rawImage) rawImage->texture = LoadTex(text);
  if (levelNum) levelNum->text = text;
}

std::shared_ptr<Texture> EditLevelItemView::LoadTex(const std::string& id) {
  // Read every time: a thumbnail saved a moment ago shows at once.
  auto image = Image::Load(EditorData::GetSaveTexturePath() + "/" + id + ".png");
  // A null texture replaces the previous level's thumbnail.
  if (!image) return nullptr;
  return std::make_shared<Texture>(std::move(*image), id + ".png");
}

}  // namespace bt
