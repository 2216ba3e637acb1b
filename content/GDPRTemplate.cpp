/*
 * Fills the dialog's table with fixed English texts, one Add per key. TableLanguage is not asked
 * here, so the rows read the same whatever language is configured. TableDictionary enumerates rows
 * in the order they were added, so the order of these calls is the order a loop over the table
 * gives.
 */
#include "content/GDPRTemplate.h"

namespace bt {

// In each row the leading {} initialises the ContentTable base, which comes before the row's own
// members in aggregate initialisation; key and text follow. Add keeps the first row of a key, so a
// second row with a used key would be dropped without a message.
void GDPRTemplate::Fill(TableDictionary<GDPRTemplate>& dic) {
  dic.Add({{}, "@1001", "Your data, your choice"});
  dic.Add({{},
           "@1002",
           "We use some of your data to keep Brimtide free, fix problems and show ads that suit you. "
           "You can change what we use at any time."});
  dic.Add({{}, "@1003", "Awesome! I support that :)"});
  dic.Add({{}, "@1004", "Manage Data Settings"});
  dic.Add({{}, "@1005", "What your data does"});
  dic.Add({{}, "@1006", "We're here to give you a break down on what sharing your data allows us to do:"});
  dic.Add({{}, "@1007", "Find and fix crashes and problems in the game faster."});
  dic.Add({{}, "@1008", "Learn which levels are fun and which are too hard, to make better ones."});
  dic.Add({{}, "@1009", "Identify ads to show that will win your interest over."});
  dic.Add({{}, "@1010", "Next"});
  dic.Add({{}, "@1011", "Here's the controls below to adjust which data we can utilize:"});
  dic.Add({{}, "@1012", "<       Analytics & Support"});
  dic.Add({{}, "@1013", "AppsFlyer and Sextant"});
  dic.Add({{}, "@1014", "<       Advertising"});
  dic.Add({{}, "@1015", "AppLovin, AdMob, and MoPub"});
  dic.Add({{}, "@1016", "Here's a link to our partener's privacy policy:"});
  // Adjacent literals join into one string, so this is a single row whose five titles are parted
  // by " | ".
  dic.Add({{},
           "@1017",
           "AppsFlyer Privacy Policy | Sextant Privacy Policy | AppLovin Privacy Policy | "
           "AdMob Privacy Policy | MoPub Privacy Policy"});
  dic.Add({{}, "@1018", "Accept"});
  dic.Add({{}, "@1019", "Back"});
  dic.Add({{},
           "@1020",
           "If you turn data sharing off, we can no longer find problems you run into, and the ads you "
           "see will not match your interests."});
  dic.Add({{}, "@1021", "Let me fix my settings"});
  dic.Add({{}, "@1022", "I understand."});
  dic.Add({{},
           "@1023",
           "You are limiting our ability to maintain the game. If you want to fix this issue, please tap here."});
}

}  // namespace bt
