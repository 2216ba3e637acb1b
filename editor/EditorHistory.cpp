/*
 * Keeps whole documents as undo steps, with index_ marking the current one; Reset supplies the
 * first step, which Commit needs to compare against.
 */
#include "editor/EditorHistory.h"

namespace bt {

void EditorHistory::Reset(std::string document) {
  steps_.clear();
  steps_.push_back(std::move(document));  // assign(1, ...) would copy it
  index_ = 0;
}

bool EditorHistory::Commit(const std::string& document) {
  if (document == steps_[index_]) return false;
  // With steps A, B, C and index_ 0 after two undos, committing D leaves A, D.
  steps_.resize(index_ + 1);  // a new edit drops what was undone
  steps_.push_back(document);
  if (steps_.size() > kMaxSteps) steps_.erase(steps_.begin());
  index_ = steps_.size() - 1;
  return true;
}

std::optional<std::string> EditorHistory::Undo() {
  if (!CanUndo()) return std::nullopt;
  return steps_[--index_];
}

std::optional<std::string> EditorHistory::Redo() {
  if (!CanRedo()) return std::nullopt;
  return steps_[++index_];
}

}  // namespace bt
