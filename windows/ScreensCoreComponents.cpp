/*
 * Enters the window system's component types in the template registry, with readers for the three
 * that take settings. The readers leave a component's defaults alone when their key is absent, and
 * report malformed values through the template context, naming the source.
 */
#include "windows/ScreensCoreComponents.h"

#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"
#include "engine/ui/EventTrigger.h"
#include "windows/AnimationPassEvent.h"
#include "windows/ButtonSoundEffect.h"
#include "windows/QuitView.h"
#include "windows/SaveProblemView.h"
#include "windows/UGUIEvent.h"
#include "windows/UIManager.h"
#include "windows/WindowFit.h"

namespace bt {

namespace {

// Accepts the number or the exact name: 2 and "Coins" both give Coins, while 3, "coins" or true
// fall through to the failure at the end.
void ReadButtonType(ButtonSoundEffect& b, const Json& f, TemplateContext& ctx) {
  auto it = f.find("buttonType");
  if (it == f.end()) return;
  if (it->is_number_integer()) {
    int v = it->get<int>();
    // The range must be checked before the cast, which would accept any integer; 0 to 2 matches
    // the values of ButtonType.
    if (v >= 0 && v <= 2) {
      b.type = static_cast<ButtonType>(v);
      return;
    }
  } else if (it->is_string()) {
    std::string s = it->get<std::string>();
    if (s == "Nomal") return void(b.type = ButtonType::Nomal);
    if (s == "Use") return void(b.type = ButtonType::Use);
    if (s == "Coins") return void(b.type = ButtonType::Coins);
  }
  ctx.Fail(ctx.Source() + ": ButtonSoundEffect.buttonType must be Nomal, Use or Coins (0–2), got " + it->dump());
}

// The same entries as the engine's trigger: a list of event names.
void ReadRelay(UGUIEvent& t, const Json& f, TemplateContext& ctx) {
  auto it = f.find("triggers");
  if (it == f.end()) return;
  if (!it->is_array()) return ctx.Fail(ctx.Source() + ": UGUIEvent.triggers must be an array of event names");
  for (const Json& e : *it) {
    ui::EventTriggerType type;
    // Short-circuiting keeps get from running on an entry that is not a string. Events before a
    // bad entry have already been added when the read fails.
    if (!e.is_string() || !ui::ParseEventTriggerType(e.get<std::string>(), type))
      return ctx.Fail(ctx.Source() + ": unknown UGUIEvent event " + e.dump());
    t.Add(type);
  }
}

void ReadWindowFit(WindowFit& w, const Json& f, TemplateContext& ctx) {
  static const FieldTable<WindowFit> kFields =
      FieldTable<WindowFit>("WindowFit").Field("avoidBanner", &WindowFit::avoidBanner);
  kFields.Read(w, f, ctx);
}

}  // namespace

// The strings are the type names templates refer to, so they must stay in step with the templates.
void RegisterScreensCoreComponents() {
  ComponentRegistry::RegisterType<UIManager>("UIManager");
  ComponentRegistry::RegisterType<UGUIEvent>("UGUIEvent", ReadRelay);
  ComponentRegistry::RegisterType<QuitView>("QuitView");
  ComponentRegistry::RegisterType<SaveProblemView>("SaveProblemView");
  ComponentRegistry::RegisterType<ButtonSoundEffect>("ButtonSoundEffect", ReadButtonType);
  ComponentRegistry::RegisterType<AnimationPassEvent>("AnimationPassEvent");
  ComponentRegistry::RegisterType<WindowFit>("WindowFit", ReadWindowFit);
}

}  // namespace bt
