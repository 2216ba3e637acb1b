/*
 * Adds coins or hint tokens to the stored balance through setters that raise the change events; a
 * skin goes through BuyGoods, which also saves the store.
 */
#include "profile/AwardData.h"

#include "profile/UserModel.h"

namespace bt {

void AwardData::AddToUser() const {
  UserModel& user = UserModel::Inst();
  switch (awardType) {
    case AwardType::Gold:
      user.SetMoney(user.Money() + count);
      break;
    case AwardType::Hint:
      user.SetHintCount(user.HintCount() + count);
      break;
    case AwardType::Skin:
      UserModel::BuyGoods(skinId, true);
      break;
  }
}

}  // namespace bt
