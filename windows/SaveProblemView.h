// The notice that this session's progress cannot be saved: the profile's file
// could not be opened (damaged, read-only, a folder that cannot be made, ...),
// so the game plays on a store held in memory and the file is left as it was.
// Shown once, above the first screen; "Btn_ok" closes it and play goes on.
//
//   UIManager::OpenWindow<SaveProblemView>(StoreProblem::Damaged, std::string("/home/a/profile.db"));
#pragma once

#include <string>

#include "engine/store/KeyValueStore.h"
#include "windows/BaseView.h"

namespace bt {

class SaveProblemView : public BaseView {
 public:
  void Awake() override;
  /// Args: the StoreProblem, then the file's path as text (shown small).
  void Init(const ViewArgs& args) override;

  /// The interface-text key of the reason ("@SaveProblem_Damaged", ...).
  static const char* ReasonKey(StoreProblem problem);
  /// The message as shown: "无法保存进度：存档文件已损坏".
  static std::string MessageFor(StoreProblem problem);
};

}  // namespace bt
