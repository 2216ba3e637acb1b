/*
 * Fills the interface texts, which are Chinese in both variants. TableLanguage is asked once at
 * the start, and its answer decides a few wordings and whether one row exists at all. The texts
 * are stored with their format places unfilled, so the code that shows a text has to put the
 * values in.
 */
#include "content/StringsTemplate.h"

#include "content/TableLanguage.h"

namespace bt {

void StringsTemplate::Fill(TableDictionary<StringsTemplate>& dic) {
  // The two language variants differ in four rows only.
  const bool chinese = TableLanguage::IsChinese();
  dic.Add({{}, "@level", "关卡 {0}"});
  dic.Add({{}, "@NotEnoughMoney", "钱不够"});
  dic.Add({{}, "@InternetLost", "互联网连接丢失，请检查并重试."});
  dic.Add({{}, "@NotReady", "广告尚未准备就绪。请过几秒钟再试."});
  dic.Add({{}, "@levelLock", "通过上一关解锁!"});
  // With the language "Chinese" this key gets no row, so Find("@next") returns null and Contains
  // is false. Code that looks the key up must cope with both cases.
  if (!chinese) dic.Add({{}, "@next", "下一关"});
  dic.Add({{}, "@finish", "结束"});
  // Two format places: with 1 for {0} and 3 for {1} the text ends in "1/3".
  dic.Add({{}, "watchvideo", "观看视频{0}/{1}"});
  dic.Add({{}, "@TurnTable", "从转盘"});
  // The \n is a real line break within the text, so it is shown on two lines.
  dic.Add({{}, "tutorial_1", "点击屏幕释放水\n然后将鸭子溅入浴缸."});
  dic.Add({{}, "tutorial_2", "尝试溅起球."});
  dic.Add({{}, "tutorial_3", "门户可以将鸭子转移到\n另一个门户."});
  dic.Add({{}, "tutorial_4", "尝试打破跷跷板的平衡."});
  dic.Add({{}, "tutorial_5", "鸭子和水可以吹走."});
  dic.Add({{}, "tutorial_6", "这样的块会掉落."});
  dic.Add({{}, "tutorial_7", "试着刺破气球."});
  dic.Add({{}, "tutorial_8", "旋转板将围绕轴旋转."});
  dic.Add({{}, "tutorial_9", "弹性板\n可以反弹物体."});
  dic.Add({{}, "tutorial_10", "注意输送机的\n方向."});
  dic.Add({{}, "tutorial_11", "是的。这是一个弹射器."});
  dic.Add({{}, "@ChapterLock", "钱不够"});
  dic.Add({{}, "@Collect3star", "收集所有 3 颗星"});
  dic.Add({{}, "@Collect", "收集"});
  dic.Add({{}, "@NoThanks", chinese ? "不,谢谢" : "不，谢谢"});
  dic.Add({{}, "@TurntableStart", "旋转"});
  dic.Add({{}, "@MoneyNotEnough", "钱不够"});
  dic.Add({{}, "@InSpin", chinese ? "旋转中" : "在旋转中"});
  dic.Add({{}, "@Unlocked", "解锁"});
  dic.Add({{}, "@InUse", "使用中"});
  dic.Add({{}, "@GotIt", "明白了"});
  dic.Add({{}, "@UnlockChapter_1", "您应该收集"});
  dic.Add({{}, "@UnlockChapter_2", "解锁章节."});
  dic.Add({{}, "@GameQuit", "你确定要退出吗?"});
  // The variants differ in meaning here, not just in wording: "退出" says quit, the other says
  // cancel.
  dic.Add({{}, "@Cancel", chinese ? "退出" : "取消"});
  dic.Add({{}, "@Ok", "好的"});
  // The notice that the profile's file cannot be written (SaveProblemView).
  dic.Add({{}, "@SaveProblem", "无法保存进度：{0}"});
  // Follows "@SaveProblem", whose {0} leaves room for a reason; the keys with a suffix after
  // "@SaveProblem_" hold short reason texts.
  dic.Add({{}, "@SaveProblemNote", "本次游戏的进度不会被保存。\n存档文件保持原样，未被改动。"});
  dic.Add({{}, "@SaveProblem_Damaged", "存档文件已损坏"});
  dic.Add({{}, "@SaveProblem_Unwritable", "存档文件无法写入"});
  dic.Add({{}, "@SaveProblem_Folder", "无法创建存档文件夹"});
  dic.Add({{}, "@SaveProblem_NotAFile", "存档位置不是一个文件"});
  dic.Add({{}, "@SaveProblem_Foreign", "存档位置是其他程序的文件"});
  dic.Add({{}, "@SaveProblem_Other", "无法打开存档文件"});
  // The hint display's pour step: how long to hold the finger down (HintView).
  dic.Add({{}, "hintHold", "按住 {0} 秒"});
  // The duck skins' names (SkinTemplate::NameKey).
  dic.Add({{}, "skin_101", "经典"});
  dic.Add({{}, "skin_102", "薄荷"});
  dic.Add({{}, "skin_103", "午夜"});
  dic.Add({{}, "skin_104", "玫瑰"});
  dic.Add({{}, "skin_105", "雪花"});
  dic.Add({{}, "skin_106", "皇家"});
}

}  // namespace bt
