// Texts of a data-consent dialog, "@1001" to "@1023" in dialog order. No
// screen shows the dialog yet; the texts are kept for the one that will.
#pragma once

#include <string>

#include "content/ContentTable.h"

namespace bt {

struct GDPRTemplate : ContentTable<GDPRTemplate> {
  std::string key;
  std::string text;

  static void Fill(TableDictionary<GDPRTemplate>& dic);
};

}  // namespace bt
