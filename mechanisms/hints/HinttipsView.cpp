/*
 * Fills a notice dialog from its first argument, whose type picks the form: none hides the text, a
 * 32-bit integer swaps the plain panel for the chapter one, and a string or floating-point number
 * becomes the notice. Awake looks up the nodes and Init writes to them, so Awake has to run first.
 */
#include "mechanisms/hints/HinttipsView.h"

#include <cstdint>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "format/NumberFormat.h"

namespace bt {

void HinttipsView::Awake() {
  content = node()->Find("Content");
  contentChapter = node()->Find("ChapterContent");
  text = Find<ui::Text>("Content/Text");
  if (auto* ok = Find<ui::Button>("Btn_ok")) ok->onClick.Add([this] { Close(); });
  else Log::Error("<color=red>HinttipsView: no button at Btn_ok</color>");
}

void HinttipsView::Init(const ViewArgs& args) {
  if (args.empty()) {
    if (text) text->node()->SetActive(false);
    return;
  }
  if (const int32_t* stars = args.Get<int32_t>(0)) {
    if (content) content->SetActive(false);
    if (contentChapter) contentChapter->SetActive(true);
    if (auto* num = Find<ui::Text>("ChapterContent/Star/StarNUm")) num->text = std::to_string(*stars);
    return;
  }
  // An argument of another type is logged and leaves this empty, so the notice goes blank.
  std::string shown;
  if (const std::string* s = args.Get<std::string>(0)) shown = *s;
  else if (const float* f = args.Get<float>(0)) shown = FormatFloat(*f);
  else if (const double* d = args.Get<double>(0)) shown = FormatFloat(static_cast<float>(*d));
  else Log::Error("<color=red>HinttipsView: the notice is neither a text, a number nor a star count</color>");
  if (text) text->text = shown;
}

}  // namespace bt
