// Interface texts by key, for the configured language (TableLanguage).
// Keys starting with "@" double as the names of window text nodes that are
// filled when the window opens; "tutorial_" keys are hint texts.
#pragma once

#include <string>

#include "content/ContentTable.h"

namespace bt {

struct StringsTemplate : ContentTable<StringsTemplate> {
  std::string key;
  std::string text;  ///< may hold "{0}", "{1}" format places and line breaks

  static void Fill(TableDictionary<StringsTemplate>& dic);
};

}  // namespace bt
