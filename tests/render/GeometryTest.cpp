// Lines and meshes: widths, colours, and textures that repeat by the
// material's texture scale (ropes, tracks, water surfaces).
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/resources/Template.h"
#include "tests/render/RenderFixture.h"

namespace bt::test {
namespace {

// Left half red, right half blue: the repeats show as alternating bands.
// (The software renderer samples at whole texels, so the texture is not tiny.)
std::shared_ptr<Texture> Halves() {
  Image img(32, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 32; ++x) img.Set(x, y, x < 16 ? kRed : kBlue);
  auto t = std::make_shared<Texture>(std::move(img), "halves");
  t->SetSmooth(false);
  return t;
}

// Colours along a row: 'r', 'b', '.' (background) for each run of pixels.
std::string Bands(const Image& img, int y) {
  std::string out;
  for (int x = 0; x < img.width(); ++x) {
    Rgba8 p = img.AtBottomUp(x, y);
    char c = Near(p, kRed, 30) ? 'r' : Near(p, kBlue, 30) ? 'b' : Near(p, kBlack, 30) ? '.' : '?';
    if (out.empty() || out.back() != c) out += c;
  }
  return out;
}

LineRenderer* Line(std::vector<Vec3> pts, float width) {
  auto* l = Node::Create("Line")->AddComponent<LineRenderer>();
  l->SetPositions(pts);
  l->startWidth = l->endWidth = width;
  return l;
}

TEST_F(RenderTest, LineTextureRepeatsByMaterialScale) {
  Camera* cam = MakeCamera(200, 40, 20);  // 10 × 2 units
  auto* l = Line({{-4, 0, 0}, {4, 0, 0}}, 1);
  l->material().mainTexture = Halves();
  EXPECT_EQ(Bands(Shoot(cam), 20), ".rb.");
  l->material().mainTextureScale = {3, 1};  // a rope of three links
  EXPECT_EQ(Bands(Shoot(cam), 20), ".rbrbrb.");
  l->textureMode = LineTextureMode::Tile;   // one repeat per width of length: 8
  l->material().mainTextureScale = {1, 1};
  EXPECT_EQ(Bands(Shoot(cam), 20), ".rbrbrbrbrbrbrbrb.");
}

TEST_F(RenderTest, LineWidthColourAndLocalSpace) {
  Camera* cam = MakeCamera(100, 100, 10);
  auto* l = Line({{-3, 0, 0}, {3, 0, 0}}, 2);
  l->startColor = l->endColor = {0, 1, 0, 1};
  Image img = Shoot(cam);
  EXPECT_PIXEL(img, 50, 50 + 8, kGreen);
  EXPECT_PIXEL(img, 50, 50 + 12, kBlack);  // 2 units wide = 10 px either side
  // Local space follows the node; world space ignores it.
  l->useWorldSpace = false;
  l->node()->SetPosition({0, 3, 0});
  img = Shoot(cam);
  EXPECT_PIXEL(img, 50, 80, kGreen);
  EXPECT_PIXEL(img, 50, 50, kBlack);
  // A bent line covers both legs.
  l->SetPositions(std::vector<Vec3>{{-3, -3, 0}, {0, 0, 0}, {3, -3, 0}});
  img = Shoot(cam);
  EXPECT_PIXEL(img, 50, 80, kGreen);
  EXPECT_PIXEL(img, 50 - 20, 80 - 20, kGreen);
  EXPECT_PIXEL(img, 50 + 20, 80 - 20, kGreen);
}

TEST_F(RenderTest, LinePositionsAreChecked) {
  LogCapture log;
  auto* l = Line({}, 1);
  l->SetPositionCount(2);
  l->SetPosition(1, {1, 2, 3});
  l->SetPosition(2, {9, 9, 9});
  EXPECT_TRUE(log.Contains("index 2 out of range"));
  EXPECT_EQ(l->GetPosition(1), (Vec3{1, 2, 3}));
  EXPECT_EQ(l->GetPosition(7), (Vec3{}));
}

// The water surface strip: 2 × (N + 1) vertices, two triangles per segment.
std::shared_ptr<Mesh> Strip(int n, float w, float h) {
  auto m = std::make_shared<Mesh>();
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i <= n; ++i) {
      m->vertices.push_back({i * w / n - w / 2, r * h - h / 2, 0});
      m->uv.push_back({static_cast<float>(i) / n, static_cast<float>(r)});
    }
  for (int i = 0; i < n; ++i)
    for (int k : {i, n + 1 + i, i + 1, n + 1 + i, n + 2 + i, i + 1}) m->triangles.push_back(k);
  return m;
}

TEST_F(RenderTest, MeshDrawsWithRepeatingMaterialTexture) {
  Camera* cam = MakeCamera(200, 40, 20);
  Node* n = Node::Create("Water");
  n->AddComponent<MeshFilter>()->sharedMesh = Strip(4, 8, 1);
  auto* r = n->AddComponent<MeshRenderer>();
  r->material().mainTexture = Halves();
  EXPECT_EQ(Bands(Shoot(cam), 20), ".rb.");
  r->material().mainTextureScale = {4, 1};  // width ÷ 2, as the pool sets it
  EXPECT_EQ(Bands(Shoot(cam), 20), ".rbrbrbrb.");
  // Moving the upper edge moves what is drawn (the surface waves).
  n->GetComponent<MeshFilter>()->mesh().vertices[5 + 2].y = -0.4f;  // middle column down
  Image img = Shoot(cam);
  EXPECT_PIXEL(img, 100, 20 + 7, kBlack);
  EXPECT_FALSE(Near(img.AtBottomUp(60, 20 + 7), kBlack, 30));
}

TEST_F(RenderTest, MeshVertexColoursWithoutTextureAndBadIndicesSkipped) {
  Camera* cam = MakeCamera(40, 40, 10);
  Node* n = Node::Create("Tri");
  Mesh& m = n->AddComponent<MeshFilter>()->mesh();
  m.vertices = {{-2, -2, 0}, {2, -2, 0}, {2, 2, 0}, {-2, 2, 0}};
  m.colors = {{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}};
  m.triangles = {0, 1, 2, 0, 2, 3, 0, 2, 99};  // the last triangle names a missing vertex
  n->AddComponent<MeshRenderer>();
  Image img = Shoot(cam);
  EXPECT_PIXEL(img, 20, 20, kRed);
  EXPECT_PIXEL(img, 12, 28, kRed);
}

TEST_F(RenderTest, LineAndMeshFromTemplates) {
  auto node = Templates::InstantiateJson(Json::parse(R"({"name":"Track","components":[
      {"type":"LineRenderer","positions":[[0,0,1],[3,4,1]],"width":0.5,"color":"#00ff00","textureMode":"tile",
       "material":{"mainTextureScale":[10,1],"keywords":["DISABLE_REFRACTION"],"floats":{"_Angle":0.5}}},
      {"type":"MeshFilter","vertices":[[0,0],[1,0],[1,1]],"triangles":[0,1,2],"uv":[[0,0],[1,0],[1,1]]},
      {"type":"MeshRenderer","sortingLayer":"WaterUp","sortingOrder":2}]})"),
                                         nullptr, "track");
  ASSERT_TRUE(node.ok()) << node.error();
  auto* l = (*node)->GetComponent<LineRenderer>();
  EXPECT_EQ(l->positionCount(), 2);
  EXPECT_EQ(l->GetPosition(1), (Vec3{3, 4, 1}));
  EXPECT_FLOAT_EQ(l->startWidth, 0.5f);
  EXPECT_EQ(l->textureMode, LineTextureMode::Tile);
  EXPECT_EQ(l->sharedMaterial()->mainTextureScale, (Vec2{10, 1}));
  EXPECT_TRUE(l->sharedMaterial()->IsKeywordEnabled("DISABLE_REFRACTION"));
  EXPECT_FLOAT_EQ(l->sharedMaterial()->GetFloat("_Angle"), 0.5f);
  auto* mr = (*node)->GetComponent<MeshRenderer>();
  EXPECT_EQ(mr->sortingLayerName, "WaterUp");
  EXPECT_EQ(mr->sortingOrder, 2);
  EXPECT_EQ((*node)->GetComponent<MeshFilter>()->sharedMesh->triangles.size(), 3u);
}

TEST_F(RenderTest, OwnMaterialCopiesTheSharedOne) {
  auto shared = std::make_shared<Material>();
  shared->mainTextureScale = {2, 1};
  auto* a = Node::Create("A")->AddComponent<LineRenderer>();
  auto* b = Node::Create("B")->AddComponent<LineRenderer>();
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  a->material().mainTextureScale = {7, 1};
  EXPECT_EQ(a->material().mainTextureScale, (Vec2{7, 1}));
  EXPECT_EQ(b->sharedMaterial()->mainTextureScale, (Vec2{2, 1}));
  EXPECT_EQ(shared->mainTextureScale, (Vec2{2, 1}));
}

}  // namespace
}  // namespace bt::test
