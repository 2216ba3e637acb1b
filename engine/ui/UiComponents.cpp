/*
 * Connects UI component types to the JSON fields of a template. RegisterUiComponents gives the
 * registry a name for each type and, where there are fields to read, a reader. Readers copy plain
 * fields through a FieldTable, enumerations through Choice and links to other nodes through Ref.
 * Links wait in AfterBuild callbacks because the tree is not complete while a reader runs;
 * sliders, input fields and dropdowns queue their starting value behind those links. Problems are
 * reported through ctx.Fail with the template's source and the key concerned.
 */
#include "engine/ui/UiComponents.h"

#include <functional>
#include <string>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"

namespace bt::ui {

namespace {

/// Reads an enumeration by name; an unknown name fails the template.
template <class E, size_t N>
void Choice(const Json& f, const char* key, E& out, const std::pair<const char*, E> (&names)[N], TemplateContext& ctx) {
  // An absent key leaves `out` as it was, so the component's own default stands. A null is not
  // treated as absent: it is compared as the text null and fails like a wrong name.
  auto it = f.find(key);
  if (it == f.end()) return;
  // get<std::string>() is used on strings alone; another kind of value is turned into its JSON
  // text, so a number 2 ends up in the message as "got 2".
  std::string given = it->is_string() ? it->get<std::string>() : it->dump();
  for (auto& [name, value] : names)
    if (given == name) {
      out = value;
      return;
    }
  // The message lists the accepted names in table order, for example "transition must be one of
  // none, colorTint, got fade". Choice returns nothing, so readers do not test its outcome.
  std::string list;
  for (auto& [name, value] : names) list += (list.empty() ? "" : ", ") + std::string(name);
  ctx.Fail(ctx.Source() + ": " + key + " must be one of " + list + ", got " + given);
}

/// A node of the template by path from its root, resolved once the tree exists;
/// `set` receives the component T on it. A missing node or component fails the template.
template <class T>
void Ref(const Json& f, const char* key, Component& owner, TemplateContext& ctx, std::function<void(T*)> set) {
  auto it = f.find(key);
  // Absent and null both mean "no link", and `set` is not called. For targetGraphic that leaves
  // the reference empty, which Selectable::Awake fills from its own node.
  if (it == f.end() || it->is_null()) return;
  if (!it->is_string()) return ctx.Fail(ctx.Source() + ": " + key + " must be a node path");
  std::string path = it->get<std::string>();
  // The context is held by pointer, so it has to outlive the queued callbacks. The type name is
  // copied now, so the messages below do not need the owner.
  TemplateContext* c = &ctx;
  std::string type = owner.TypeName();
  // Everything is captured by value because the reader's locals are gone when this runs. `key` is
  // just a pointer, though, so callers must pass a string literal or something that lives as long.
  ctx.AfterBuild([c, path, key, type, set] {
    Node* n = c->Resolve(path);
    if (!n) return c->Fail(c->Source() + ": " + type + "." + key + ": no node at path \"" + path + "\"");
    T* t = n->GetComponent<T>();
    if (!t) return c->Fail(c->Source() + ": " + type + "." + key + ": node \"" + path + "\" has no fitting component");
    set(t);
  });
}

// Template keys are the state names without the members' Color suffix, so "pressed" fills
// pressedColor; colorMultiplier keeps its full name.
const FieldTable<ColorBlock> kColorBlock = FieldTable<ColorBlock>("ColorBlock")
                                               .Field("normal", &ColorBlock::normalColor)
                                               .Field("highlighted", &ColorBlock::highlightedColor)
                                               .Field("pressed", &ColorBlock::pressedColor)
                                               .Field("selected", &ColorBlock::selectedColor)
                                               .Field("disabled", &ColorBlock::disabledColor)
                                               .Field("colorMultiplier", &ColorBlock::colorMultiplier);

// Shared by the controls derived from Selectable: their own readers call it first, and Button is
// registered with it directly.
void ReadSelectable(Selectable& s, const Json& f, TemplateContext& ctx) {
  s.interactable = fields::Bool(f, "interactable", s.interactable);
  static const std::pair<const char*, Transition> kTransitions[] = {{"none", Transition::None},
                                                                    {"colorTint", Transition::ColorTint}};
  Choice(f, "transition", s.transition, kTransitions, ctx);
  // The block is read into the existing colours, and a value that is not an object is passed over.
  if (auto it = f.find("colors"); it != f.end() && it->is_object()) kColorBlock.Read(s.colors, *it, ctx);
  // The callback keeps a raw pointer, so the component must still exist when the queued links are
  // resolved. The same holds for the `p` pointers in the readers below.
  Selectable* p = &s;
  Ref<Graphic>(f, "targetGraphic", s, ctx, [p](Graphic* g) { p->targetGraphic = g; });
}

// Common part of the image, raw image and text readers, called before their own fields.
void ReadGraphic(Graphic& g, const Json& f) {
  g.color = fields::ColorOf(f, "color", g.color);
  g.raycastTarget = fields::Bool(f, "raycastTarget", g.raycastTarget);
  // SetEnabled is called only when the key is given, so a template that says nothing about it does
  // not touch the enabled state.
  if (f.contains("enabled")) g.SetEnabled(fields::Bool(f, "enabled", true));
}

const FieldTable<RectTransform> kRect = FieldTable<RectTransform>("RectTransform")
                                            .Field("anchorMin", &RectTransform::anchorMin)
                                            .Field("anchorMax", &RectTransform::anchorMax)
                                            .Field("pivot", &RectTransform::pivot)
                                            .Field("anchoredPosition", &RectTransform::anchoredPosition)
                                            .Field("sizeDelta", &RectTransform::sizeDelta);

// Anchors, pivot, position and size are read in one pass through the table; the offsets are
// another way to state position and size and win when both are given.
void ReadRect(RectTransform& r, const Json& f, TemplateContext& ctx) {
  kRect.Read(r, f, ctx);
  // Offsets are applied after the rest: they rewrite position and size.
  if (f.contains("offsetMin")) r.SetOffsetMin(fields::Vector2(f, "offsetMin"));
  // Each offset is optional by itself. With both present, this one works on the rect as
  // SetOffsetMin left it.
  if (f.contains("offsetMax")) r.SetOffsetMax(fields::Vector2(f, "offsetMax"));
}

void ReadCanvas(Canvas& c, const Json& f, TemplateContext& ctx) {
  // A canvas also takes the fields shared by renderers; they are read before the canvas's own.
  ReadRendererFields(c, f, ctx);
  static const std::pair<const char*, RenderMode> kModes[] = {{"ScreenSpaceOverlay", RenderMode::ScreenSpaceOverlay},
                                                              {"ScreenSpaceCamera", RenderMode::ScreenSpaceCamera},
                                                              {"WorldSpace", RenderMode::WorldSpace}};
  Choice(f, "renderMode", c.renderMode, kModes, ctx);
  static const FieldTable<Canvas> kFields = FieldTable<Canvas>("Canvas")
                                                .Field("planeDistance", &Canvas::planeDistance)
                                                .Field("overrideSorting", &Canvas::overrideSorting);
  kFields.Read(c, f, ctx);
  Canvas* p = &c;
  // Resolved after the build, so the camera's node may come later in the template than the canvas
  // that names it.
  Ref<Camera>(f, "worldCamera", c, ctx, [p](Camera* cam) { p->worldCamera = cam; });
}

// Both modes go through Choice, so a misspelt mode fails the template instead of silently leaving
// the default scaling.
void ReadScaler(CanvasScaler& s, const Json& f, TemplateContext& ctx) {
  static const std::pair<const char*, ScaleMode> kModes[] = {{"ConstantPixelSize", ScaleMode::ConstantPixelSize},
                                                             {"ScaleWithScreenSize", ScaleMode::ScaleWithScreenSize}};
  Choice(f, "uiScaleMode", s.uiScaleMode, kModes, ctx);
  static const std::pair<const char*, ScreenMatchMode> kMatch[] = {
      {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight}, {"Expand", ScreenMatchMode::Expand}};
  Choice(f, "screenMatchMode", s.screenMatchMode, kMatch, ctx);
  static const FieldTable<CanvasScaler> kFields = FieldTable<CanvasScaler>("CanvasScaler")
                                                      .Field("referenceResolution", &CanvasScaler::referenceResolution)
                                                      .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight)
                                                      .Field("scaleFactor", &CanvasScaler::scaleFactor);
  kFields.Read(s, f, ctx);
}

void ReadImage(Image& i, const Json& f, TemplateContext& ctx) {
  ReadGraphic(i, f);
  // Absent or null means no sprite is loaded, and the image keeps the one it has.
  if (auto it = f.find("sprite"); it != f.end() && !it->is_null()) {
    // ReadSprite gets the sprite value and also the object around it. Its result holds either a
    // sprite or an error text, so it is tested before being dereferenced.
    auto s = ReadSprite(*it, f);
    // Returning here skips the type and fill fields as well, so after a sprite error they keep
    // their defaults.
    if (!s) return ctx.Fail(ctx.Source() + ": Image.sprite: " + s.error());
    i.sprite = *s;
  }
  static const std::pair<const char*, ImageType> kTypes[] = {
      {"simple", ImageType::Simple}, {"sliced", ImageType::Sliced}, {"tiled", ImageType::Tiled}, {"filled", ImageType::Filled}};
  // The template key is imageType, while the member it fills is `type`.
  Choice(f, "imageType", i.type, kTypes, ctx);
  static const std::pair<const char*, FillMethod> kFills[] = {
      {"horizontal", FillMethod::Horizontal}, {"vertical", FillMethod::Vertical}, {"radial360", FillMethod::Radial360}};
  Choice(f, "fillMethod", i.fillMethod, kFills, ctx);
  static const FieldTable<Image> kFields = FieldTable<Image>("Image")
                                               .Field("preserveAspect", &Image::preserveAspect)
                                               .Field("fillAmount", &Image::fillAmount)
                                               .Field("fillOrigin", &Image::fillOrigin)
                                               .Field("fillClockwise", &Image::fillClockwise)
                                               .Field("pixelsPerUnitMultiplier", &Image::pixelsPerUnitMultiplier);
  kFields.Read(i, f, ctx);
}

void ReadRawImage(RawImage& r, const Json& f, TemplateContext& ctx) {
  ReadGraphic(r, f);
  // With no path, no load is attempted and the texture stays as it is. A failed load ends the
  // reader, so uvRect is then not read.
  if (auto path = fields::String(f, "texture"); !path.empty()) {
    auto t = Texture::Load(path);
    if (!t) return ctx.Fail(ctx.Source() + ": RawImage.texture: " + t.error());
    r.texture = *t;
  }
  if (auto it = f.find("uvRect"); it != f.end()) {
    // The size is checked before the four elements are indexed. They are passed on in order: [0,
    // 0, 0.5, 1] means x 0, y 0, width 0.5 and height 1.
    if (!it->is_array() || it->size() != 4) return ctx.Fail(ctx.Source() + ": RawImage.uvRect must be [x, y, w, h]");
    r.uvRect = {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), (*it)[3].get<float>()};
  }
}

void ReadText(Text& t, const Json& f, TemplateContext& ctx) {
  ReadGraphic(t, f);
  // Without the key the text keeps its UpperLeft default. A name that does not parse ends the
  // reader before the table, so the text itself is not read either.
  if (auto a = fields::String(f, "alignment"); !a.empty() && !ParseTextAnchor(a, t.alignment))
    return ctx.Fail(ctx.Source() + ": Text.alignment must be UpperLeft … LowerRight, got \"" + a + "\"");
  // The keys bestFit, minSize and maxSize fill the longer resizeText members. The two sizes matter
  // only with bestFit on, as Text::FitSize otherwise returns fontSize.
  static const FieldTable<Text> kFields = FieldTable<Text>("Text")
                                              .Field("text", &Text::text)
                                              .Field("fontSize", &Text::fontSize)
                                              .Field("wrap", &Text::wrap)
                                              .Field("richText", &Text::richText)
                                              .Field("lineSpacing", &Text::lineSpacing)
                                              .Field("bestFit", &Text::resizeTextForBestFit)
                                              .Field("minSize", &Text::resizeTextMinSize)
                                              .Field("maxSize", &Text::resizeTextMaxSize);
  kFields.Read(t, f, ctx);
}

void ReadToggle(Toggle& t, const Json& f, TemplateContext& ctx) {
  ReadSelectable(t, f, ctx);
  // Set before the group is linked, so no group rule can refuse or spread it. The graphic is not
  // linked yet either, so PlayEffect has nothing to fade here; Toggle::Start applies the state to
  // it later.
  t.SetIsOnWithoutNotify(fields::Bool(f, "isOn", false));
  Toggle* p = &t;
  Ref<Graphic>(f, "graphic", t, ctx, [p](Graphic* g) { p->graphic = g; });
  // Goes through SetGroup so that an active toggle is registered. If it is on, it also switches
  // off members that joined before it; an inactive toggle registers later, in OnEnable.
  Ref<ToggleGroup>(f, "group", t, ctx, [p](ToggleGroup* g) { p->SetGroup(g); });
}

void ReadSlider(Slider& s, const Json& f, TemplateContext& ctx) {
  ReadSelectable(s, f, ctx);
  static const std::pair<const char*, SliderDirection> kDirs[] = {{"LeftToRight", SliderDirection::LeftToRight},
                                                                  {"RightToLeft", SliderDirection::RightToLeft},
                                                                  {"BottomToTop", SliderDirection::BottomToTop},
                                                                  {"TopToBottom", SliderDirection::TopToBottom}};
  Choice(f, "direction", s.direction, kDirs, ctx);
  static const FieldTable<Slider> kFields = FieldTable<Slider>("Slider")
                                                .Field("minValue", &Slider::minValue)
                                                .Field("maxValue", &Slider::maxValue)
                                                .Field("wholeNumbers", &Slider::wholeNumbers);
  kFields.Read(s, f, ctx);
  // Read after the table because the fallback is the minValue just loaded: with minValue 10 and no
  // "value", the slider starts at 10, not at the 0 held by value_.
  float v = fields::Float(f, "value", s.minValue);
  Slider* p = &s;
  Ref<RectTransform>(f, "fillRect", s, ctx, [p](RectTransform* r) { p->fillRect = r; });
  Ref<RectTransform>(f, "handleRect", s, ctx, [p](RectTransform* r) { p->handleRect = r; });
  // Queued behind the two rects, so that with callbacks run in the order added, UpdateVisuals
  // finds them. With limits 0 and 10 and a value of 4, a LeftToRight fill gets anchorMax.x = 0.4.
  // Listeners are not told of this starting value.
  ctx.AfterBuild([p, v] { p->SetValueWithoutNotify(v); });
}

void ReadInputField(InputField& i, const Json& f, TemplateContext& ctx) {
  ReadSelectable(i, f, ctx);
  static const std::pair<const char*, ContentType> kTypes[] = {{"Standard", ContentType::Standard},
                                                               {"IntegerNumber", ContentType::IntegerNumber},
                                                               {"DecimalNumber", ContentType::DecimalNumber}};
  Choice(f, "contentType", i.contentType, kTypes, ctx);
  static const FieldTable<InputField> kFields = FieldTable<InputField>("InputField")
                                                    .Field("characterLimit", &InputField::characterLimit)
                                                    .Field("readOnly", &InputField::readOnly);
  kFields.Read(i, f, ctx);
  // Copied into the callback below, because the JSON object need not exist by the time it runs.
  std::string text = fields::String(f, "text", "");
  InputField* p = &i;
  Ref<Text>(f, "textComponent", i, ctx, [p](Text* t) { p->textComponent = t; });
  Ref<Graphic>(f, "placeholder", i, ctx, [p](Graphic* g) { p->placeholder = g; });
  // Comes after the text component and placeholder links and after the content type and character
  // limit, so the field is fully set up when its text arrives.
  ctx.AfterBuild([p, text] { p->SetTextWithoutNotify(text); });
}

void ReadDropdown(Dropdown& d, const Json& f, TemplateContext& ctx) {
  ReadSelectable(d, f, ctx);
  // Options are appended in template order, and "value" further down is read as an integer with 0
  // as its fallback.
  if (auto it = f.find("options"); it != f.end()) {
    if (!it->is_array()) return ctx.Fail(ctx.Source() + ": Dropdown.options must be an array");
    for (const Json& o : *it) {
      // Short form: a bare string such as "Easy" becomes an option with that text and a null
      // image.
      if (o.is_string()) {
        d.options.push_back({o.get<std::string>(), nullptr});
      } else if (o.is_object()) {
        OptionData od{fields::String(o, "text"), nullptr};
        if (auto s = o.find("image"); s != o.end()) {
          auto sp = ReadSprite(*s, o);
          // One bad image ends the whole reader: options already added stay, while the remaining
          // ones, the colours, the caption link and the value are not read.
          if (!sp) return ctx.Fail(ctx.Source() + ": Dropdown option image: " + sp.error());
          od.image = *sp;
        }
        d.options.push_back(std::move(od));
      } else {
        return ctx.Fail(ctx.Source() + ": a Dropdown option is a text or {\"text\": …}");
      }
    }
  }
  static const FieldTable<Dropdown> kFields = FieldTable<Dropdown>("Dropdown")
                                                  .Field("itemHeight", &Dropdown::itemHeight)
                                                  .Field("itemFontSize", &Dropdown::itemFontSize)
                                                  .Field("listColor", &Dropdown::listColor)
                                                  .Field("itemColor", &Dropdown::itemColor)
                                                  .Field("selectedItemColor", &Dropdown::selectedItemColor)
                                                  .Field("itemTextColor", &Dropdown::itemTextColor);
  kFields.Read(d, f, ctx);
  int v = fields::Int(f, "value", 0);
  Dropdown* p = &d;
  Ref<Text>(f, "captionText", d, ctx, [p](Text* t) { p->captionText = t; });
  // The refresh follows whether or not the value changed, so the caption does not depend on the
  // setter noticing a difference, as with a starting value of 0. Both wait for captionText to be
  // linked.
  ctx.AfterBuild([p, v] { p->SetValueWithoutNotify(v); p->RefreshShownValue(); });
}

// Does not go through ReadSelectable, so keys such as interactable or colors have no meaning here.
void ReadScrollRect(ScrollRect& s, const Json& f, TemplateContext& ctx) {
  static const FieldTable<ScrollRect> kFields = FieldTable<ScrollRect>("ScrollRect")
                                                    .Field("horizontal", &ScrollRect::horizontal)
                                                    .Field("vertical", &ScrollRect::vertical)
                                                    .Field("elasticity", &ScrollRect::elasticity)
                                                    .Field("inertia", &ScrollRect::inertia)
                                                    .Field("decelerationRate", &ScrollRect::decelerationRate)
                                                    .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
  kFields.Read(s, f, ctx);
  static const std::pair<const char*, MovementType> kTypes[] = {{"Unrestricted", MovementType::Unrestricted},
                                                                {"Elastic", MovementType::Elastic},
                                                                {"Clamped", MovementType::Clamped}};
  Choice(f, "movementType", s.movementType, kTypes, ctx);
  ScrollRect* p = &s;
  // Content and viewport are separate optional links; leaving one out does not fail the template.
  Ref<RectTransform>(f, "content", s, ctx, [p](RectTransform* r) { p->content = r; });
  Ref<RectTransform>(f, "viewport", s, ctx, [p](RectTransform* r) { p->viewport = r; });
}

void ReadTrigger(EventTrigger& t, const Json& f, TemplateContext& ctx) {
  auto it = f.find("triggers");
  // A trigger component without a list is accepted and simply has no events added here.
  if (it == f.end()) return;
  if (!it->is_array()) return ctx.Fail(ctx.Source() + ": EventTrigger.triggers must be an array of event names");
  for (const Json& e : *it) {
    EventTriggerType type;
    // The string test comes first, so get<std::string>() is not reached for other values. `type`
    // has no initial value and is used only after a successful parse; names ahead of a bad one
    // have already been added.
    if (!e.is_string() || !ParseEventTriggerType(e.get<std::string>(), type))
      return ctx.Fail(ctx.Source() + ": unknown EventTrigger event " + e.dump());
    t.Add(type);
  }
}

}  // namespace

// The string given with each type is its name in the registry, and the reader's first parameter is
// the component to fill.
void RegisterUiComponents() {
  ComponentRegistry::RegisterType<RectTransform>("RectTransform", ReadRect);
  ComponentRegistry::RegisterType<Canvas>("Canvas", ReadCanvas);
  ComponentRegistry::RegisterType<CanvasScaler>("CanvasScaler", ReadScaler);
  ComponentRegistry::RegisterType<Image>("Image", ReadImage);
  ComponentRegistry::RegisterType<RawImage>("RawImage", ReadRawImage);
  ComponentRegistry::RegisterType<Text>("Text", ReadText);
  // Button has no fields of its own here. Ref takes the name for its messages from
  // owner.TypeName(), so a bad link is reported under the component's own type even though the
  // reader is shared.
  ComponentRegistry::RegisterType<Button>("Button", ReadSelectable);
  ComponentRegistry::RegisterType<Toggle>("Toggle", ReadToggle);
  // The group does not list its members: each toggle names its group through its "group" key. The
  // table is static, so it is built once, on the first group read.
  ComponentRegistry::RegisterType<ToggleGroup>("ToggleGroup", [](ToggleGroup& g, const Json& f, TemplateContext& ctx) {
    static const FieldTable<ToggleGroup> kFields =
        FieldTable<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    kFields.Read(g, f, ctx);
  });
  ComponentRegistry::RegisterType<Slider>("Slider", ReadSlider);
  ComponentRegistry::RegisterType<InputField>("InputField", ReadInputField);
  ComponentRegistry::RegisterType<Dropdown>("Dropdown", ReadDropdown);
  ComponentRegistry::RegisterType<ScrollRect>("ScrollRect", ReadScrollRect);
  // These flags reach beyond their own node: Selectable::IsInteractable asks
  // CanvasGroup::AllowsInteraction, so interactable set to false here can disable controls below.
  ComponentRegistry::RegisterType<CanvasGroup>("CanvasGroup", [](CanvasGroup& g, const Json& f, TemplateContext& ctx) {
    static const FieldTable<CanvasGroup> kFields = FieldTable<CanvasGroup>("CanvasGroup")
                                                       .Field("alpha", &CanvasGroup::alpha)
                                                       .Field("interactable", &CanvasGroup::interactable)
                                                       .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
                                                       .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    kFields.Read(g, f, ctx);
  });
  // Registered without a reader, so no template fields are taken for it.
  ComponentRegistry::RegisterType<RectMask2D>("RectMask2D");
  ComponentRegistry::RegisterType<Mask>("Mask", [](Mask& m, const Json& f, TemplateContext& ctx) {
    static const FieldTable<Mask> kFields = FieldTable<Mask>("Mask").Field("showMaskGraphic", &Mask::showMaskGraphic);
    kFields.Read(m, f, ctx);
  });
  ComponentRegistry::RegisterType<EventTrigger>("EventTrigger", ReadTrigger);
}

}  // namespace bt::ui
