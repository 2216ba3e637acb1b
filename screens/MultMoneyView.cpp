/*
 * Fills the reward popup from the award in args[0] and wires its close button.
 */
#include "screens/MultMoneyView.h"

#include <string>

#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "platform/sound/Common.h"
#include "profile/AwardData.h"

namespace bt {

void MultMoneyView::Init(const ViewArgs& args) {
  if (const AwardData* award = args.Get<AwardData>(0)) {
    Common::PlaySoundEffect("SFX:award");
    // Both pictures are set each time, so an award of another type shows neither.
    if (Node* money = node()->Find("Money")) money->SetActive(award->awardType == AwardType::Gold);
    if (Node* hint = node()->Find("Hint")) hint->SetActive(award->awardType == AwardType::Hint);
    if (auto* text = Find<ui::Text>("Text")) text->text = std::to_string(award->count);
  }
  // Wired outside the award check, so a popup opened without an award can still be closed.
  if (auto* close = Find<ui::Button>("Close")) close->onClick.Add([this] { Close(); });
}

}  // namespace bt
