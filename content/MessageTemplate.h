// Texts of the local reminder notifications, for the configured language.
// "|||" inside a text separates alternative messages.
#pragma once

#include <string>

#include "content/ContentTable.h"

namespace bt {

struct MessageTemplate : ContentTable<MessageTemplate> {
  std::string key;  ///< "notify:nextday", "notify:thirdday", "notify:fourthday"
  std::string Text;

  static void Fill(TableDictionary<MessageTemplate>& dic);
};

}  // namespace bt
