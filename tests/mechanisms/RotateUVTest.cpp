// RotateUV: the texture angle grows with time and wraps to 0 at a full turn.
#include <gtest/gtest.h>

#include "engine/core/Time.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Template.h"
#include "mechanisms/RotateUV.h"
#include "tests/mechanisms/FlowMechanismFixture.h"

namespace bt::test {
namespace {

using RotateUVTest = FlowMechanismTest;

// Builds a single node from template JSON and lets RotateUV run on it, reading back both its own
// angle and the value written to the material. With no renderer named, the component takes the
// MeshRenderer on its own node; a name that matches none makes the whole build fail, as the second
// test shows.
TEST_F(RotateUVTest, SpinsTheOwnRenderersAngleAndWrapsAtAFullTurn) {
  auto made = Templates::InstantiateJson(
      bt::Json::parse(R"({"name":"Disc","components":[{"type":"MeshFilter"},{"type":"MeshRenderer"},
                           {"type":"RotateUV","Speed":10}]})"),
      nullptr, "disc");
  ASSERT_TRUE(made) << made.error();
  auto* spin = (*made)->GetComponent<RotateUV>();
  auto* renderer = (*made)->GetComponent<MeshRenderer>();
  engine().RunFrames(60);
  EXPECT_EQ(spin->m_Renderer, renderer);
  // Speed is in degrees per second, so 60 frames, about one second, give 10; the material receives
  // radians, here about 0.1745.
  EXPECT_NEAR(spin->m_Angle, 10, 0.2f);
  EXPECT_NEAR(renderer->material().GetFloat("_Angle"), spin->m_Angle * 0.017453292f, 1e-5f);
  // About 36 s for a turn: the frame that would pass 360 reads 0.
  float before = 0;
  // A turn shows as an angle smaller than the previous frame's. The limit of 2400 frames is about
  // 40 s, just beyond the 36 s that 360 / 10 needs.
  ASSERT_TRUE(engine().RunUntil([&] {
    bool wrapped = spin->m_Angle < before;
    before = spin->m_Angle;
    return wrapped;
  }, 60 * 40));
  EXPECT_EQ(spin->m_Angle, 0);
  EXPECT_NEAR(Time::time(), 36, 0.1f);
}

TEST_F(RotateUVTest, ATemplateNamingNoMeshRendererFails) {
  auto made = Templates::InstantiateJson(
      bt::Json::parse(R"({"name":"Disc","components":[{"type":"RotateUV","m_Renderer":"Missing"}]})"), nullptr,
      "disc");
  EXPECT_FALSE(made);
}

}  // namespace
}  // namespace bt::test
