// The hint label as a player reads it: the tutorial texts of the built-in
// levels must be legible at the game's camera and sit on their plate, not
// behind it or past its edges.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

#include "content/StringsTemplate.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"
#include "mechanisms/hints/HintObj.h"
#include "tests/mechanisms/HintFixture.h"

namespace bt::test {
namespace {

// Longest line in code points and the number of lines of a text.
std::pair<size_t, size_t> Extent(const std::string& text) {
  size_t longest = 0, line = 0, lines = 1;
  for (unsigned char c : text) {
    if (c == '\n') {
      longest = std::max(longest, line);
      line = 0;
      ++lines;
    } else if ((c & 0xC0) != 0x80) {
      ++line;
    }
  }
  return {std::max(longest, line), lines};
}

class HintObjLabel : public HintStageTest {};

TEST_F(HintObjLabel, TutorialTextsAreLegibleAndFitTheirPlate) {
  // The game camera shows 30 world units across the design width.
  const float pixelsPerUnit = 768.0f / 30.0f;
  for (int i = 1; i <= 11; ++i) {
    std::string key = "tutorial_" + std::to_string(i);
    SCOPED_TRACE(key);
    LevelStage* stage = Play(Document(Record("HintObj", 1, 1, 0, 0, 0, ",\"hintStrKey\":\"" + key + "\"")));
    auto* hint = Obj<HintObj>(stage, 0);
    ASSERT_TRUE(hint && hint->textMesh);
    auto* plate = hint->node()->GetComponent<SpriteRenderer>();
    ASSERT_NE(plate, nullptr);
    const float em = hint->textMesh->WorldSize();
    EXPECT_GE(em * pixelsPerUnit, 16.0f) << "the label is too small to read";
    EXPECT_GT(hint->textMesh->sortingOrder, plate->sortingOrder) << "the label is drawn under its plate";
    auto [columns, lines] = Extent(hint->textMesh->text);
    ASSERT_GT(columns, 0u) << "no text shown";
    Vec2 size = plate->DrawnSize();
    // Chinese glyphs are one em wide; the lines are one and a bit em apart.
    EXPECT_LE(columns * em, size.x) << "the text runs past the plate";
    EXPECT_LE(lines * em * 1.2f, size.y) << "the text runs past the plate";
    LevelStage::DestroyWorld(false);
    engine().Frame();
  }
}

}  // namespace
}  // namespace bt::test
