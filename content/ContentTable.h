// The access pattern every content table shares. A table is a row struct
// deriving from ContentTable<Row> with a static Fill(TableDictionary<Row>&)
// that adds its rows; the rows are built on the first Dic() call.
//
//   const LevelTemplate* row = LevelTemplate::Tem("1001");      // or Tem(1001)
//   for (const LevelTemplate& r : LevelTemplate::Dic()) ...      // table order
//
// Rows live until Reset(); pointers from Tem/Lis stay valid until then.
// A row is an aggregate whose first initialiser is its (empty) table base:
//   dic.Add({{}, "1001", "fennel1", ...});
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "content/TableDictionary.h"
#include "format/NumberFormat.h"

namespace bt {

/// The text form of a key part: text as it is, integers in decimal, floats as documents write them.
inline std::string TableKeyText(std::string_view text) { return std::string(text); }
inline std::string TableKeyText(const char* text) { return text ? std::string(text) : std::string(); }
inline std::string TableKeyText(const std::string& text) { return text; }
template <std::integral T>
std::string TableKeyText(T value) {
  return std::to_string(value);
}
inline std::string TableKeyText(float value) { return FormatFloat(value); }
inline std::string TableKeyText(double value) { return FormatFloat(static_cast<float>(value)); }

template <class Row>
class ContentTable {
 public:
  /// The whole table, filled on the first call.
  static const TableDictionary<Row>& Dic() {
    if (!msIsInit) {
      msIsInit = true;
      Row::Fill(msData);
    }
    return msData;
  }

  /// The row whose key is the given parts joined with ":", or null.
  template <class... Keys>
  static const Row* Tem(const Keys&... keys) {
    return Dic().Find(Join(keys...));
  }

  /// In table order, every row whose key + ":" starts with each part + ":".
  template <class... Keys>
  static std::vector<const Row*> Lis(const Keys&... keys) {
    std::string prefix;
    ((prefix += TableKeyText(keys), prefix += ':'), ...);
    std::vector<const Row*> out;
    for (const Row& row : Dic()) {
      std::string key = row.key + ":";
      if (key.starts_with(prefix)) out.push_back(&row);
    }
    return out;
  }

  /// Forgets the rows; the next Dic() fills them again (after a language change, in tests).
  static void Reset() {
    msData.Clear();
    msIsInit = false;
  }

  static inline TableDictionary<Row> msData;
  static inline bool msIsInit = false;

 private:
  template <class First, class... Rest>
  static std::string Join(const First& first, const Rest&... rest) {
    std::string key = TableKeyText(first);
    ((key += ':', key += TableKeyText(rest)), ...);
    return key;
  }
  static std::string Join() { return ""; }
};

}  // namespace bt
