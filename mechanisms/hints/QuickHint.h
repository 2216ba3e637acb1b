// Quick messages: short texts that float up and fade out, a new one pushing
// the older ones up so they never overlap. One window per run, opened on
// demand by Inst().
//
//   QuickHint::Inst()->AddContent("已保存", QuickHint::PosOffset::Top);
#pragma once

#include <string>

#include "windows/BaseView.h"

namespace bt {

class QuickHintItem;

class QuickHint : public BaseView {
 public:
  /// Where the message column sits.
  enum class PosOffset { Top = 0, Middel = 1 };

  /// The open instance, or null.
  static inline QuickHint* slef = nullptr;

  /// The newest message (null once it is gone).
  QuickHintItem* last = nullptr;
  /// The message template: "content/Board" (inactive).
  Node* ccBoard = nullptr;
  /// The node "content" holding the messages.
  Node* cccontentTransform = nullptr;

  /// The instance; opens the window first when there is none.
  static QuickHint* Inst();
  /// Shows or hides the open window; nothing when there is none.
  static void SetVisible(bool able);

  void Awake() override;
  void OnDestroy() override;

  /// Shows `content` as the newest message; the same text as a newest
  /// message still alive restarts it instead. Returns the message, or null
  /// when the template is missing.
  QuickHintItem* AddContent(const std::string& content, PosOffset offse);
  /// As above with any integer as the placement; other values than 0 and 1
  /// leave the column where it is.
  QuickHintItem* AddContent(const std::string& content, int offse);
};

}  // namespace bt
