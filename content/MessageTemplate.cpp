/*
 * Fills the reminder texts, with each row choosing between a Chinese and an English wording by one
 * answer from TableLanguage.
 */
#include "content/MessageTemplate.h"

#include "content/TableLanguage.h"

namespace bt {

// The rows hold finished text, so a language set after this has run does not change them.
void MessageTemplate::Fill(TableDictionary<MessageTemplate>& dic) {
  // Chosen once, when the table is first filled.
  const bool chinese = TableLanguage::IsChinese();
  dic.Add({{},
           "notify:nextday",
           chinese ? "💞你的朋友想念你啦!"
                   : "💞Time to challenge! There're still many interesting levels you didn't try, let's start now!😁|||A "
                     "brand new day with brand new challenges! What are you waiting for?"});
  // The English wording holds two alternatives around "|||", while the Chinese one has no
  // separator and so is a single message.
  dic.Add({{},
           "notify:thirdday",
           chinese ? "💖今天有特殊的礼物哟🎁, 快来领取吧！"
                   : "💖Today’s special gift🎁, come to claim it.|||😁 Brimtide Time! Come and play!😁"});
  dic.Add({{},
           "notify:fourthday",
           chinese ? "💖嗨，朋友! 快来玩儿两把啦!💖"
                   : "😁Hey mate! Come have some fun now!💖|||😁What a busy day! Come on play and relax now!"});
}

}  // namespace bt
