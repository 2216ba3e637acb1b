// The reward popup: the award's picture (coins or hint tokens) and count,
// and a close button. It only shows the award; the opener credits it
// (AwardData::AddToUser).
//
//   UIManager::OpenWindow<MultMoneyView>(AwardData{AwardType::Hint, 2, ""});
#pragma once

#include "windows/BaseView.h"

namespace bt {

class MultMoneyView : public BaseView {
 public:
  void Init(const ViewArgs& args) override;
};

}  // namespace bt
