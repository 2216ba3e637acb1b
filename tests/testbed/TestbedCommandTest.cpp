// `brimtide --testbed` as one runs it: the listing, the refusals, and a
// scene drawn headless showing what it is about.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "app/testbed/Testbed.h"
#include "engine/render/Image.h"
#include "tests/app/GameProcess.h"

namespace bt::test {
namespace {

TEST(TestbedCommand, ListsEverySceneWithItsDescriptionAndExitsZero) {
  DataFolder data("testbed-list");
  GameProcess game({"--testbed"}, data);
  const std::string& out = game.ReadAll();
  EXPECT_EQ(game.ExitCode(), 0) << out;
  std::istringstream lines(out);
  std::string line;
  for (const testbed::TestbedScene& scene : testbed::Scenes()) {
    ASSERT_TRUE(std::getline(lines, line)) << scene.name << " is not listed: " << out;
    EXPECT_EQ(line.rfind(scene.name + "  ", 0), 0u) << line;
    EXPECT_NE(line.find(scene.description), std::string::npos) << line;
  }
  EXPECT_FALSE(std::getline(lines, line)) << "nothing but the list: " << line;

  GameProcess help({"--help"}, data);
  EXPECT_NE(help.ReadAll().find("\n  --testbed [NAME]   "), std::string::npos) << "--help explains it";
}

TEST(TestbedCommand, RefusesAnUnknownSceneAndOptionsThatDoNotGoWithIt) {
  DataFolder data("testbed-refused");
  struct Case {
    std::vector<std::string> args;
    std::string says;
  };
  const Case cases[] = {
      {{"--testbed", "seesaw"}, "--testbed: there is no scene 'seesaw'; the scenes are " + testbed::SceneNames()},
      {{"--testbed", "pool", "--level", "1001"}, "--testbed plays no level"},
      {{"--testbed", "pool", "--showcase"}, "--showcase is the testbed's scene \"showcase\""},
      {{"--testbed", "pool", "--editor"}, "--testbed shows one scene; leave out --editor"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    args.push_back("--headless");
    SCOPED_TRACE(c.args[1]);
    GameProcess game(args, data);
    const std::string& out = game.ReadAll();
    EXPECT_EQ(game.ExitCode(), 2) << out;
    EXPECT_NE(out.find("brimtide: " + c.says), std::string::npos) << out;
    EXPECT_EQ(out.find("wrote"), std::string::npos) << out;
  }
}

// Pixels of the box's wood (brown: far more red than blue) around a screen point.
int WoodAround(const Image& img, int cx, int cy) {
  int wood = 0;
  for (int y = cy - 8; y <= cy + 8; ++y)
    for (int x = cx - 8; x <= cx + 8; ++x) {
      Rgba8 c = img.AtBottomUp(x, y);
      wood += c.r > c.b + 50;
    }
  return wood;
}

Image Shot(const std::vector<std::string>& args, const std::filesystem::path& data, const std::string& name) {
  std::filesystem::path file = data / name;
  std::vector<std::string> all = args;
  for (const char* a : {"--headless", "--screenshot"}) all.push_back(a);
  all.push_back(file.string());
  GameProcess game(all, data);
  const std::string& out = game.ReadAll();
  EXPECT_EQ(game.ExitCode(), 0) << out;
  EXPECT_NE(out.find("brimtide: wrote " + file.string()), std::string::npos) << out;
  auto img = Image::Load(file);
  EXPECT_TRUE(img.ok()) << img.error();
  return img ? std::move(*img) : Image(1, 1);
}

// The level's view on the 768 x 1024 headless screen: 25.6 pixels a unit,
// the world's origin at the middle.
int ScreenX(float x) { return static_cast<int>(384 + x * 25.6f); }
int ScreenY(float y) { return static_cast<int>(512 + y * 25.6f); }

TEST(TestbedCommand, AHeadlessPictureShowsTheSceneAtTheFrameAsked) {
  DataFolder data("testbed-shot");
  // The rope scene's box hangs at y 1.5 until the pin is tapped at frame
  // 120, then lies on the floor (y -11): the default picture is taken once
  // the scene has shown that.
  Image hanging = Shot({"--testbed", "rope-pin", "--frames", "100"}, data, "hanging.png");
  Image fallen = Shot({"--testbed", "rope-pin"}, data, "fallen.png");
  const int x = ScreenX(0), hung = ScreenY(1.5f), floor = ScreenY(-11);
  EXPECT_GT(WoodAround(hanging, x, hung), 100);
  EXPECT_EQ(WoodAround(hanging, x, floor), 0);
  EXPECT_EQ(WoodAround(fallen, x, hung), 0);
  EXPECT_GT(WoodAround(fallen, x, floor), 100);
}

TEST(TestbedCommand, ShowcaseIsTheTestbedsSceneOfThatName) {
  DataFolder data("testbed-showcase");
  Image showcase = Shot({"--showcase"}, data, "showcase.png");
  Image scene = Shot({"--testbed", "showcase"}, data, "scene.png");
  ASSERT_EQ(showcase.width(), scene.width());
  ASSERT_EQ(showcase.height(), scene.height());
  int differ = 0;
  for (int y = 0; y < scene.height(); ++y)
    for (int x = 0; x < scene.width(); ++x) differ += !(showcase.AtBottomUp(x, y) == scene.AtBottomUp(x, y));
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace bt::test
