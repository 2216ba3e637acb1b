// Undo and redo of the editing stage: every finished edit leaves the level
// document it produced; undo and redo step through those documents. A
// document is the whole level, so any edit (create, move, resize, rotate,
// property, copy, delete, variant) is covered the same way.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace bt {

class EditorHistory {
 public:
  /// Most documents kept; the oldest go first.
  static constexpr size_t kMaxSteps = 200;

  /// Forgets everything; `document` is the state undo comes back to.
  void Reset(std::string document);
  /// Records `document` when it differs from the current one; true when it did.
  bool Commit(const std::string& document);
  /// The document before the current one, or nullopt at the start.
  std::optional<std::string> Undo();
  /// The document undone last, or nullopt when there is none.
  std::optional<std::string> Redo();
  const std::string& Current() const { return steps_[index_]; }
  bool CanUndo() const { return index_ > 0; }
  bool CanRedo() const { return index_ + 1 < steps_.size(); }
  /// How many undo steps lead back to the start.
  size_t UndoSteps() const { return index_; }

 private:
  std::vector<std::string> steps_{std::string()};
  size_t index_ = 0;
};

}  // namespace bt
