/*
 * Builds a fixed scene of nodes under one root and returns its camera, the text areas and a list
 * of colour probes. Small helpers make the shapes, the water mesh, the rope texture and the
 * labels. BuildRenderShowcase places them with hard-coded positions, and the probes at its end
 * repeat those positions and colours, so moving or recolouring an object means changing its probe
 * too.
 */
#include "engine/render/RenderShowcase.h"

#include <cmath>

#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextMesh.h"

namespace bt {

namespace {
Color Hex(const char* h) {
  Color c;
  Color::FromHex(h, c);
  return c;
}

// Puts a sprite on its own node at z 0 and returns the renderer, so that callers can still set
// what has no parameter, such as the sorting layer.
SpriteRenderer* Shape(Node* root, const char* name, ShapeSpec shape, Vec2 at, SpriteDrawMode mode = SpriteDrawMode::Simple,
                      Vec2 size = {}, int order = 0) {
  Node* n = Node::Create(name, root);
  n->SetLocalPosition({at.x, at.y, 0});
  auto* r = n->AddComponent<SpriteRenderer>();
  r->sprite = ShapeSprite::Get(shape);
  r->drawMode = mode;
  r->size = size;
  r->sortingOrder = order;
  return r;
}

// A 64-pixel square at 100 pixels per unit is 0.64 units wide with a 0.04 unit outline. The ledge
// tile changes some of these values on the returned copy.
ShapeSpec Rounded(const char* fill, const char* outline, float radius = 16) {
  ShapeSpec s;
  s.kind = ShapeKind::RoundedRect;
  s.width = s.height = 64;
  s.radius = radius;
  s.fill = Hex(fill);
  s.outline = 4;
  s.outlineColor = Hex(outline);
  s.pixelsPerUnit = 100;
  return s;
}

// One link of rope: columns 0 to 15 are light brown and 16 to 31 dark brown, so repeating the
// texture gives alternating bands.
std::shared_ptr<Texture> RopeTexture() {
  Image img(32, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 32; ++x) img.Set(x, y, Rgba8::From(x < 16 ? Hex("#8d5a33") : Hex("#6d4426")));
  return std::make_shared<Texture>(std::move(img), "rope");
}

// The mesh is a strip of two rows with 25 vertices each, from x -3.75 to 3.75. The bottom row is
// flat at y -0.5, and the top row lies at 0.5 with a sine wave of up to 0.08 added. Vertex colours
// run from bottom to top, which gives the vertical blend.
void AddWater(Node* root, Color bottom, Color top) {
  Node* n = Node::Create("Water", root);
  n->SetLocalPosition({0, -2.75f, 0});
  Mesh& m = n->AddComponent<MeshFilter>()->mesh();
  const int N = 24;
  const float w = 7.5f, h = 1.0f;
  for (int r = 0; r < 2; ++r)
    for (int i = 0; i <= N; ++i) {
      float wave = r == 1 ? 0.08f * std::sin(i * 0.9f) : 0;
      m.vertices.push_back({i * w / N - w / 2, r * h - h / 2 + wave, 0});
      m.uv.push_back({static_cast<float>(i) / N, static_cast<float>(r)});
      m.colors.push_back(r == 0 ? bottom : top);
    }
  // Row r starts at index r * (N + 1), so column i has its lower corner at i and its upper one at
  // N + 1 + i. Quad 0 becomes the triangles 0, 25, 1 and 25, 26, 1, which share a diagonal and
  // wind the same way.
  for (int i = 0; i < N; ++i)
    for (int k : {i, N + 1 + i, i + 1, N + 1 + i, N + 2 + i, i + 1}) m.triangles.push_back(k);
  auto* mr = n->AddComponent<MeshRenderer>();
  // Water and duck are both at z 0, so depth cannot put one in front of the other; the sorting
  // layer is compared before order and depth.
  mr->sortingLayerName = "WaterUp";
}

TextMesh* Label(Node* root, const char* name, const char* text, Vec2 at, int fontSize, Color color) {
  Node* n = Node::Create(name, root);
  n->SetLocalPosition({at.x, at.y, 0});
  auto* t = n->AddComponent<TextMesh>();
  t->text = text;
  t->fontSize = fontSize;
  t->characterSize = 0.1f;
  t->color = color;
  t->sortingLayerName = "Foreground";
  return t;
}
}  // namespace

RenderShowcase BuildRenderShowcase() {
  RenderShowcase out;
  Node* root = Node::Create("RenderShowcase");

  // 1. Camera: 10 units tall, centred on the origin.
  Node* camNode = Node::Create("Main Camera", root);
  camNode->tag = "MainCamera";
  camNode->SetLocalPosition({0, 0, -10});
  out.camera = camNode->AddComponent<Camera>();
  // This is half the height of the view, so y runs from -5 to 5.
  out.camera->orthographicSize = 5;
  out.camera->backgroundColor = Hex("#202020");

  // 2. Sky: a vertical gradient behind everything, wider than any screen.
  ShapeSpec sky;
  sky.kind = ShapeKind::Rect;
  sky.width = 16;
  sky.height = 128;
  sky.fill = Hex("#bfe8ff");      // bottom
  sky.gradient = GradientDirection::Vertical;
  sky.gradientTo = Hex("#3a8fd6");  // top
  sky.pixelsPerUnit = 12.8f;        // 10 units tall
  auto* skyR = Shape(root, "Sky", sky, {0, 0});
  skyR->sortingLayerName = "Background";
  // 16 pixels at 12.8 per unit are 1.25 units, and 12 times that is 15. Stretching sideways does
  // not disturb a vertical gradient.
  skyR->node()->SetLocalScale({12, 1, 1});  // 15 units: wider than a landscape screen

  // 3. Sliced rounded frames at sizes far from their texture's: ground and a block.
  Shape(root, "Ground", Rounded("#4caf50", "#1b5e20"), {0, -4.1f}, SpriteDrawMode::Sliced, {7.2f, 1.7f});
  Shape(root, "Block", Rounded("#e53935", "#7f0000", 12), {-2, -0.9f}, SpriteDrawMode::Sliced, {2.2f, 0.9f});
  // A tiled ledge of small tiles.
  ShapeSpec tile = Rounded("#ffb74d", "#e65100", 6);
  // 32 pixels at 64 per unit make a tile of 0.5 units, so the 2.5 by 0.5 ledge holds one row of
  // five whole tiles.
  tile.width = tile.height = 32;
  tile.outline = 3;
  tile.pixelsPerUnit = 64;
  Shape(root, "Ledge", tile, {2.25f, 1.0f}, SpriteDrawMode::Tiled, {2.5f, 0.5f});

  // 4. Vector shapes: sun, duck (ellipse body, circle head, polygon beak).
  ShapeSpec sun;
  sun.kind = ShapeKind::Circle;
  sun.width = sun.height = 128;
  sun.fill = Hex("#ffd54f");
  sun.outline = 6;
  sun.outlineColor = Hex("#ffa000");
  sun.pixelsPerUnit = 80;
  Shape(root, "Sun", sun, {2.4f, 3.0f});
  ShapeSpec body;
  body.kind = ShapeKind::Ellipse;
  body.width = 160;
  body.height = 100;
  body.fill = Hex("#fbc02d");  // darker underside …
  body.gradient = GradientDirection::Vertical;
  body.gradientTo = Hex("#fff59d");  // … to a light back
  body.outline = 4;
  body.outlineColor = Hex("#795548");
  Shape(root, "DuckBody", body, {0.2f, -1.9f}, SpriteDrawMode::Simple, {}, 1);
  // Copied from the sun for its circle kind; every other field set on the sun is overwritten
  // below.
  ShapeSpec head = sun;
  head.width = head.height = 70;
  head.fill = Hex("#fbc02d");
  head.outline = 4;
  head.outlineColor = Hex("#795548");
  head.pixelsPerUnit = 100;
  Shape(root, "DuckHead", head, {0.8f, -1.2f}, SpriteDrawMode::Simple, {}, 2);
  ShapeSpec beak;
  beak.kind = ShapeKind::Polygon;
  beak.width = 40;
  beak.height = 24;
  // Points are in pixels within the 40 by 24 shape; the tip at (40, 12) is halfway up the right
  // side.
  beak.points = {{0, 2}, {40, 12}, {0, 22}};
  beak.fill = Hex("#ff7043");
  Shape(root, "DuckBeak", beak, {1.35f, -1.25f}, SpriteDrawMode::Simple, {}, 3);

  // 5. Water surface mesh in front of the duck's lower half.
  Color waterBottom = Hex("#0d47a1"), waterTop = Hex("#42a5f5");
  AddWater(root, waterBottom, waterTop);

  // 6. A rope: textured line repeating its texture once per link.
  Node* ropeNode = Node::Create("Rope", root);
  auto* rope = ropeNode->AddComponent<LineRenderer>();
  rope->SetPositions(std::vector<Vec3>{{-3.2f, 2.6f, 0}, {-2.2f, 2.0f, 0}, {-1.0f, 1.8f, 0}});
  rope->startWidth = rope->endWidth = 0.14f;
  rope->material().mainTexture = RopeTexture();
  rope->material().mainTextureScale = {8, 1};

  // 7. Text: Chinese and Latin (with a colour tag).
  Label(root, "Title", "第一关：水满鸭归", {0, 4.3f}, 50, Color::White());
  Label(root, "Subtitle", "Brimtide <color=#ffeb3b>2D</color>", {0, 3.6f}, 36, Color::White());
  // Set by hand around the labels above: the first spans x -2.6 to 2.6 and y 4.0 to 4.6 about the
  // title's centre at 4.3. Moving a label or changing its font size means adjusting its rectangle.
  out.chineseText = {-2.6f, 4.0f, 5.2f, 0.6f};
  out.latinText = {-1.4f, 3.35f, 2.8f, 0.5f};

  // 8. A splash of particles, advanced to a fixed moment.
  Node* splashNode = Node::Create("Splash", root);
  splashNode->SetLocalPosition({-2.5f, -2.3f, 0});
  auto* splash = splashNode->AddComponent<ParticleSystem>();
  // With no start on awake and no rate, the only particles are the 40 emitted by hand below.
  splash->playOnAwake = false;
  splash->rateOverTime = 0;
  splash->startSpeed = {1.5f, 3};
  splash->startSize = {0.08f, 0.18f};
  splash->startLifetime = {1.5f, 2};
  splash->gravityModifier = 0.6f;
  splash->shapeAngle = 40;
  splash->startColor = {1, 1, 1, 0.9f};
  splash->sortingLayerName = "Effect";
  // Seeding must come before Emit, because the particles draw their random values from this
  // source.
  splash->Seed(7);
  splash->Emit(40);
  // Twenty fixed steps make a third of a second, well below the shortest lifetime of 1.5 seconds,
  // so all 40 particles are still alive.
  for (int i = 0; i < 20; ++i) splash->Simulate(1.0f / 60);

  // Expected colours follow from the layout. The ground's bottom edge is at -4.1 - 0.85 = -4.95,
  // and 0.02 above it is the middle of its 0.04 unit outline. The water starts at -3.25, so -3.15
  // is a tenth of the way up, and the sky at 4.8 is 9.8 / 10 = 0.98 of its gradient. The rope's
  // colour is the mean of its two browns, with enough tolerance to accept either band.
  out.probes = {
      {"ground fill (sliced)", {0, -4.1f}, Hex("#4caf50"), 6},
      {"ground outline stays 4 px at the bottom edge", {0, -4.1f - 0.85f + 0.02f}, Hex("#1b5e20"), 24},
      {"block fill (sliced)", {-2, -0.9f}, Hex("#e53935"), 6},
      {"sun", {2.4f, 3.0f}, Hex("#ffd54f"), 6},
      {"duck head", {0.8f, -1.2f}, Hex("#fbc02d"), 6},
      {"beak", {1.35f - 0.1f, -1.25f}, Hex("#ff7043"), 10},
      {"ledge tile centre", {2.25f - 1.25f + 0.25f, 1.0f}, Hex("#ffb74d"), 8},
      {"water near its bottom", {-1.5f, -3.15f}, Color::Lerp(waterBottom, waterTop, 0.1f), 24},
      {"rope", {-2.2f, 2.0f}, Hex("#7d4f2c"), 24},
      {"sky near the top", {-3.3f, 4.8f}, Color::Lerp(Hex("#bfe8ff"), Hex("#3a8fd6"), 0.98f), 14},
  };
  return out;
}

}  // namespace bt
