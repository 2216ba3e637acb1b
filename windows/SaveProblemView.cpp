/*
 * Fills the save-problem notice from its opening arguments: the problem picks a reason key, the
 * reason's text is set into a general sentence, and the file path is shown beneath it.
 */
#include "windows/SaveProblemView.h"

#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "profile/Utils.h"

namespace bt {

void SaveProblemView::Awake() {
  if (auto* ok = Find<ui::Button>("Btn_ok")) ok->onClick.Add([this] { Close(); });
  else Log::Error("SaveProblemView: no button at Btn_ok");
}

void SaveProblemView::Init(const ViewArgs& args) {
  // A missing first argument counts as Other, so the notice still has a message.
  StoreProblem problem = args.GetOr<StoreProblem>(0, StoreProblem::Other);
  if (auto* message = Find<ui::Text>("Panel/Message")) message->text = MessageFor(problem);
  else Log::Error("SaveProblemView: no text at Panel/Message");
  if (auto* path = Find<ui::Text>("Panel/Path")) path->text = args.GetOr<std::string>(1, "");
}

const char* SaveProblemView::ReasonKey(StoreProblem problem) {
  switch (problem) {
    case StoreProblem::Folder: return "@SaveProblem_Folder";
    case StoreProblem::NotAFile: return "@SaveProblem_NotAFile";
    case StoreProblem::Unwritable: return "@SaveProblem_Unwritable";
    case StoreProblem::Damaged: return "@SaveProblem_Damaged";
    case StoreProblem::Foreign: return "@SaveProblem_Foreign";
    case StoreProblem::None:
    case StoreProblem::Other: break;
  }
  // None, Other and values outside the enum share this general reason.
  return "@SaveProblem_Other";
}

std::string SaveProblemView::MessageFor(StoreProblem problem) {
  // The reason is looked up first because it is an argument of the outer sentence. If the sentence
  // has no text, the bare reason is shown.
  std::string reason = Utils::GetString(ReasonKey(problem)).value_or("");
  return Utils::GetString("@SaveProblem", reason).value_or(reason);
}

}  // namespace bt
