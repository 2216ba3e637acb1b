// Text as the player reads it: Chinese glyphs, colour tags, alignment,
// wrapping, and labels that are not re-rendered every frame.
#include <gtest/gtest.h>

#include "engine/render/FontLibrary.h"
#include "engine/render/RichText.h"
#include "engine/render/TextDrawer.h"
#include "engine/render/TextMesh.h"
#include "engine/resources/Template.h"
#include "tests/render/RenderFixture.h"

namespace bt::test {
namespace {

// Starts inverted so the first ink pixel sets all four bounds. With no ink, maxX - minX is about
// minus 2^30: checks for a minimum width fail, but checks for a maximum width pass, so those need
// a check on count as well.
struct InkBox {
  int count = 0, minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
};

// Pixels that are not the background, and where they lie (bottom-up rows).
InkBox Ink(const Image& img, Rgba8 background = kBlack) {
  InkBox b;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x)
      if (!Near(img.AtBottomUp(x, y), background, 40)) {
        ++b.count;
        b.minX = std::min(b.minX, x);
        b.maxX = std::max(b.maxX, x);
        b.minY = std::min(b.minY, y);
        b.maxY = std::max(b.maxY, y);
      }
  return b;
}

TextMesh* Label(std::string text, TextAnchor anchor = TextAnchor::MiddleCenter) {
  auto* t = Node::Create("Label")->AddComponent<TextMesh>();
  t->text = std::move(text);
  t->fontSize = 40;
  t->characterSize = 0.1f;  // 0.4 world units per line
  t->anchor = anchor;
  return t;
}

TEST_F(RenderTest, ChineseTextRendersRealGlyphs) {
  ASSERT_TRUE(FontLibrary::CoversChinese()) << "font in use: " << FontLibrary::FontFile();
  Camera* cam = MakeCamera(256, 64, 100);
  auto* t = Label("中");
  Image one = Shoot(cam);
  InkBox a = Ink(one);
  // Must accompany the width check below, which an empty picture would pass.
  EXPECT_GT(a.count, 60);
  EXPECT_LT(a.maxX - a.minX, 45);  // one glyph of a 40 px font
  t->text = "文";
  Image other = Shoot(cam);
  // A missing-glyph box would look the same for every character.
  EXPECT_NE(0, std::memcmp(one.data(), other.data(), one.pitch() * one.height()));
  t->text = "中文 Brimtide";
  InkBox mixed = Ink(Shoot(cam));
  EXPECT_GT(mixed.maxX - mixed.minX, 150);
  // Centred on the node: ink is balanced about the middle of the picture.
  EXPECT_NEAR((mixed.minX + mixed.maxX) / 2.0, 128, 6);
}

TEST_F(RenderTest, ColourTagsColourTheirTextAndAreNotShown) {
  Camera* cam = MakeCamera(256, 64, 100);
  auto* t = Label("<color=red>红</color><color=#00ff00>绿</color>");
  Image img = Shoot(cam);
  int red = 0, green = 0, other = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 256; ++x) {
      Rgba8 p = img.AtBottomUp(x, y);
      // Blended glyph edges such as (150, 0, 0) fall into other, which is not asserted; only
      // strongly coloured pixels count as red or green.
      if (p.r > 200 && p.g < 60) ++red;
      else if (p.g > 200 && p.r < 60) ++green;
      else if (p.r > 60 || p.g > 60 || p.b > 60) ++other;
    }
  EXPECT_GT(red, 40);
  EXPECT_GT(green, 40);
  InkBox tagged = Ink(img);
  t->text = "红绿";
  InkBox plain = Ink(Shoot(cam));
  EXPECT_NEAR(tagged.maxX - tagged.minX, plain.maxX - plain.minX, 2);  // the tags take no room
  t->richText = false;
  t->text = "<color=red>红</color>";
  EXPECT_GT(Ink(Shoot(cam)).maxX - Ink(Shoot(cam)).minX, 200);  // shown as typed
}

TEST_F(RenderTest, RichTextParsing) {
  struct Case { const char* in; const char* stripped; size_t colours; };
  // A tag with an unreadable colour stays as text and adds no colour, yet its closing tag is still
  // removed. Size and bold tags vanish without adding a colour.
  const Case cases[] = {
      {"<color=green>成功</color>", "成功", 1},
      {"<color=#FF000080>a<color=blue>b</color>c</color>", "abc", 2},
      {"<b>bold</b> <size=20>big</size>", "bold big", 0},
      {"a < b and <unknown>", "a < b and <unknown>", 0},
      {"<color=notacolour>x</color>", "<color=notacolour>x", 0},
  };
  for (auto& c : cases) {
    EXPECT_EQ(RichText::Strip(c.in), c.stripped) << c.in;
    EXPECT_EQ(RichText::Parse(c.in, true).colors.size(), c.colours) << c.in;
  }
  auto p = RichText::Parse("<color=red>a</color>b", true);
  ASSERT_EQ(p.chars.size(), 2u);
  // Each character holds an index into colors, or -1 when no colour tag encloses it.
  EXPECT_EQ(p.chars[0].color, 0);
  EXPECT_EQ(p.chars[1].color, -1);
  EXPECT_EQ(p.colors[0], (Color{1, 0, 0, 1}));
  // The literal is split because a hex escape takes every hex digit that follows: unsplit, the a
  // would become part of the escape.
  EXPECT_EQ(RichText::Parse("\xff" "a", false).chars[0].code, U'\xFFFD');  // bad UTF-8 does not stop the text
}

TEST_F(RenderTest, AnchorPlacesTheTextBlockAtTheNode) {
  Camera* cam = MakeCamera(256, 128, 100);
  // The node projects to pixel (128, 64), so a lower-left anchor puts the ink right of and above
  // that point, and an upper-right one left of and below it. The bounds leave a few pixels for the
  // space around glyphs.
  auto* t = Label("Hi", TextAnchor::LowerLeft);
  InkBox ll = Ink(Shoot(cam));
  EXPECT_GE(ll.minX, 128);
  EXPECT_LT(ll.minX, 136);
  EXPECT_GE(ll.minY, 62);
  t->anchor = TextAnchor::UpperRight;
  InkBox ur = Ink(Shoot(cam));
  EXPECT_LE(ur.maxX, 128);
  EXPECT_LE(ur.maxY, 66);
  EXPECT_GT(ur.maxX, 118);
}

TEST_F(RenderTest, WrappingBreaksLatinAtSpacesAndChineseAnywhere) {
  DrawContext ctx;
  ctx.Begin(nullptr, 100, 100, Affine2{100, 0, 0, -100, 0, 0});  // measuring only: 100 px per unit
  TextStyle style;
  style.size = 0.2f;
  style.wrap = true;
  // A limit of 10 units is far wider than the word, so this gives the size of a single line to
  // compare with.
  Vec2 one = ctx.MeasureText("word", style, 10);
  // Room for two and a half words means at most two on a line, so four words need at least two
  // lines.
  Vec2 wrapped = ctx.MeasureText("word word word word", style, one.x * 2.5f);
  EXPECT_LE(wrapped.x, one.x * 2.5f);
  EXPECT_GT(wrapped.y, one.y * 1.5f);
  // There are no spaces to break at. Ten characters of about 0.2 units each fit two to a line in
  // 0.5, giving about five lines, well over the three required.
  Vec2 cn = ctx.MeasureText("一二三四五六七八九十", style, 0.5f);
  EXPECT_LE(cn.x, 0.5f + 1e-3f);
  EXPECT_GT(cn.y, one.y * 3);
  // Newlines alone must give three lines here, as no word is long enough to matter.
  Vec2 lines = ctx.MeasureText("a\nb\nc", style, 0);
  EXPECT_GT(lines.y, one.y * 2.5f);
}

TEST_F(RenderTest, UnchangedLabelsAreNotLaidOutAgain) {
  // The cache outlives a single test, so it is emptied first to make the counts below exact.
  TextDrawer::ClearCache();
  Camera* cam = MakeCamera(128, 64, 100);
  auto* t = Label("缓存");
  for (int i = 0; i < 5; ++i) cam->Render();
  EXPECT_EQ(TextDrawer::CacheSize(), 1u);
  // New text adds a second entry while the old one stays, hence 2; the five unchanged renders
  // before it shared one.
  t->text = "变了";
  cam->Render();
  EXPECT_EQ(TextDrawer::CacheSize(), 2u);
}

TEST_F(RenderTest, TextMeshFromTemplate) {
  auto node = Templates::InstantiateJson(Json::parse(R"({"name":"Hint","components":[{"type":"TextMesh",
      "text":"提示","fontSize":60,"characterSize":0.05,"anchor":"UpperLeft","alignment":"left","color":"#ffcc00"}]})"),
                                         nullptr, "hint");
  ASSERT_TRUE(node.ok()) << node.error();
  auto* t = (*node)->GetComponent<TextMesh>();
  EXPECT_EQ(t->text, "提示");
  // 60 x 0.05 x 0.1 = 0.3.
  EXPECT_FLOAT_EQ(t->WorldSize(), 0.3f);
  EXPECT_EQ(t->anchor, TextAnchor::UpperLeft);
  EXPECT_EQ(t->alignment, HorizontalAlign::Left);
  // The hex pair cc is 204, and 204 / 255 = 0.8.
  EXPECT_EQ(t->color, (Color{1, 0.8f, 0, 1}));
}

}  // namespace
}  // namespace bt::test
