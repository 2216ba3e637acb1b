// The rows of one content table: looked up by key, enumerated in the order
// they were added (the order the table lists them).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace bt {

template <class Row>
class TableDictionary {
 public:
  /// Adds a row under row.key; a key already present keeps its first row.
  void Add(Row row) {
    if (index_.count(row.key)) return;
    index_.emplace(row.key, rows_.size());
    rows_.push_back(std::move(row));
  }
  /// The row of key, or null.
  const Row* Find(std::string_view key) const {
    auto it = index_.find(std::string(key));
    return it == index_.end() ? nullptr : &rows_[it->second];
  }
  bool Contains(std::string_view key) const { return Find(key) != nullptr; }
  size_t size() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  auto begin() const { return rows_.begin(); }
  auto end() const { return rows_.end(); }
  const Row& operator[](size_t i) const { return rows_[i]; }
  void Clear() {
    rows_.clear();
    index_.clear();
  }

 private:
  std::vector<Row> rows_;
  std::unordered_map<std::string, size_t> index_;
};

}  // namespace bt
