/*
 * Draws a text label placed by its anchor, and reads its fields from templates. The text is
 * measured first, because the box handed to the draw call is shifted by a share of the measured
 * size.
 */
#include "engine/render/TextMesh.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/RenderComponents.h"
#include "engine/resources/FieldTable.h"
#include "engine/resources/JsonFields.h"
#include "engine/resources/Template.h"

namespace bt {

bool ParseTextAnchor(const std::string& n, TextAnchor& out) {
  // The order must match TextAnchor's values, since the index is cast to it; Draw also relies on
  // rows of three, top row first.
  static const char* names[] = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
  for (int i = 0; i < 9; ++i)
    if (n == names[i]) {
      out = static_cast<TextAnchor>(i);
      return true;
    }
  // out keeps its earlier value here.
  return false;
}

void TextMesh::Draw(DrawContext& ctx) {
  if (text.empty() || fontSize <= 0 || characterSize <= 0) return;
  TextStyle style;
  style.size = WorldSize();
  style.richText = richText;
  style.lineSpacing = lineSpacing;
  style.hAlign = alignment;
  style.vAlign = VerticalAlign::Top;
  const Affine2& model = node()->WorldMatrix();
  // Square root of the area scale: a node scaled 2 by 8 gives 4. The absolute value keeps a
  // mirrored node, whose determinant is negative, from yielding NaN.
  float scale = std::sqrt(std::fabs(model.a * model.d - model.b * model.c));
  Vec2 size = ctx.MeasureText(text, style, 0, scale);
  int a = static_cast<int>(anchor);
  float fx = (a % 3) * 0.5f;          // 0 left, 0.5 centre, 1 right
  float fy = 1.0f - (a / 3) * 0.5f;   // 1 upper, 0.5 middle, 0 lower
  // LowerRight is 8, so fx is 1 and fy is 0: the box runs from -width to 0 and from 0 up to
  // height, with its lower-right corner on the node's origin.
  Rect box{-fx * size.x, -fy * size.y, size.x, size.y};
  ctx.DrawText(text, style, model, box, color);
}

void RegisterTextMesh() {
  ComponentRegistry::RegisterType<TextMesh>("TextMesh", [](TextMesh& t, const Json& f, TemplateContext& ctx) {
    ReadRendererFields(t, f, ctx);
    static const FieldTable<TextMesh> kFields = FieldTable<TextMesh>("TextMesh")
                                                    .Field("text", &TextMesh::text, "")
                                                    .Field("fontSize", &TextMesh::fontSize)
                                                    .Field("characterSize", &TextMesh::characterSize)
                                                    .Field("color", &TextMesh::color)
                                                    .Field("lineSpacing", &TextMesh::lineSpacing, 1.0f)
                                                    .Field("richText", &TextMesh::richText, true);
    kFields.Read(t, f, ctx);
    // An unknown anchor ends the read here, so alignment is not read and keeps its value.
    if (auto a = fields::String(f, "anchor", "MiddleCenter"); !ParseTextAnchor(a, t.anchor))
      return ctx.Fail(ctx.Source() + ": unknown text anchor \"" + a + "\"");
    std::string al = fields::String(f, "alignment", "center");
    if (al == "left") t.alignment = HorizontalAlign::Left;
    else if (al == "center") t.alignment = HorizontalAlign::Center;
    else if (al == "right") t.alignment = HorizontalAlign::Right;
    else ctx.Fail(ctx.Source() + ": alignment must be left, center or right");
  });
}

}  // namespace bt
