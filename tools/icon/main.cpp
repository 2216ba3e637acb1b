// brimtide-icon: draws the desktop icon from the game's own art — the Duck's
// template on a disc of water in the water plane's colours — through the
// engine's renderer, one PNG per size.
//
//   brimtide-icon <folder>     writes <folder>/<N>x<N>/apps/<id>.png
//
// Every vector shape is rasterised at the icon's own scale (sizes, corners,
// outlines and pixels-per-unit multiplied alike), so large sizes stay sharp
// instead of being the small in-game textures blown up. The pictures are
// committed in packaging/icons/; `cmake --build <dir> --target icons`
// draws them again.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/Node.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderComponents.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShapeSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/resources/Template.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kIconName = "io.github.brimtide.Brimtide.png";
constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256, 512};
/// World units across the icon.
constexpr float kView = 1.6f;

bt::Color Hex(const char* h) {
  bt::Color c;
  bt::Color::FromHex(h, c);
  return c;
}

// A shape drawn `k` times finer: the same size in world units.
void ScaleShape(bt::Json& sprite, float k) {
  for (const char* key : {"width", "height", "radius", "outline", "pixelsPerUnit"})
    if (sprite.contains(key) && sprite[key].is_number()) sprite[key] = sprite[key].get<float>() * k;
  if (sprite.contains("points") && sprite["points"].is_array())
    for (auto& p : sprite["points"])
      for (auto& v : p) v = v.get<float>() * k;
}

// The template with only its pictures: colliders, bodies and behaviours
// have no place in an icon.
void KeepPictures(bt::Json& node, float k) {
  if (node.contains("components")) {
    bt::Json kept = bt::Json::array();
    for (auto& c : node["components"]) {
      if (c.value("type", "") != "SpriteRenderer") continue;
      if (c.contains("sprite") && c["sprite"].is_object()) ScaleShape(c["sprite"], k);
      kept.push_back(c);
    }
    node["components"] = kept;
  }
  if (node.contains("children"))
    for (auto& child : node["children"]) KeepPictures(child, k);
}

bt::Result<bool> DrawIcon(int size, const fs::path& file) {
  using R = bt::Result<bool>;
  // Template shapes are drawn at 100 pixels per unit; match the icon's own.
  float k = static_cast<float>(size) / kView / 100.0f;
  auto tree = bt::Templates::Load("Prefabs/GameObj/Duck");
  if (!tree) return R::Fail(tree.error());
  bt::Json duck = **tree;
  KeepPictures(duck, k);

  bt::Node* root = bt::Node::Create("Icon");
  bt::Node* camNode = bt::Node::Create("Main Camera", root);
  camNode->tag = "MainCamera";
  camNode->SetLocalPosition({0, 0, -10});
  auto* cam = camNode->AddComponent<bt::Camera>();
  cam->orthographicSize = kView / 2;
  cam->backgroundColor = {0, 0, 0, 0};

  // The water: the water plane's deep and light blue, light at the top.
  bt::ShapeSpec disc;
  disc.kind = bt::ShapeKind::Circle;
  disc.width = disc.height = static_cast<int>(size * 0.96f);
  disc.fill = Hex("#0f5cb8");
  disc.gradient = bt::GradientDirection::Vertical;
  disc.gradientTo = Hex("#74ccff");
  disc.outline = size / 40.0f;
  disc.outlineColor = Hex("#0a3f80");
  disc.pixelsPerUnit = static_cast<float>(size) / kView;
  bt::Node* water = bt::Node::Create("Water", root);
  auto* r = water->AddComponent<bt::SpriteRenderer>();
  r->sprite = bt::ShapeSprite::Get(disc);
  r->sortingOrder = -10;

  auto made = bt::Templates::InstantiateJson(duck, root, "Prefabs/GameObj/Duck");
  if (!made) return R::Fail(made.error());
  (*made)->SetLocalPosition({-0.05f, -0.1f, 0});
  (*made)->SetLocalScale({0.95f, 0.95f, 1});

  auto target = bt::RenderTexture::Create(size, size);
  cam->targetTexture = target;
  cam->Render();
  auto image = target->ReadPixels();
  cam->targetTexture = nullptr;
  bt::Engine::Destroy(root);
  if (!image) return R::Fail(image.error());
  std::error_code ec;
  fs::create_directories(file.parent_path(), ec);
  if (ec) return R::Fail("cannot create " + file.parent_path().string() + ": " + ec.message());
  return image->SavePNG(file);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: brimtide-icon <folder>\n");
    return 2;
  }
  bt::Engine engine(bt::EngineConfig{});
  bt::RegisterRenderComponents();
  fs::path out = argv[1];
  for (int size : kSizes) {
    std::string dim = std::to_string(size) + "x" + std::to_string(size);
    fs::path file = out / dim / "apps" / kIconName;
    auto drawn = DrawIcon(size, file);
    if (!drawn) {
      std::fprintf(stderr, "brimtide-icon: %s: %s\n", file.c_str(), drawn.error().c_str());
      return 1;
    }
    engine.RunFrames(1);  // the destroyed scene goes
  }
  std::printf("brimtide-icon: wrote %zu sizes into %s\n", std::size(kSizes), out.c_str());
  return 0;
}
