/*
 * Checks loading of audio clips by path: the length of each listed clip, one shared clip per path,
 * the error texts, and the language folder with its fallback. The first fixture reads the real
 * asset root. The second builds a small root in a temporary folder and points the resource root
 * and the clip cache at it for the length of each test.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/resources/Resources.h"
#include "tests/audio/AudioTestSupport.h"

using namespace bt;

namespace {

class Clips : public test::AudioTest {};

TEST_F(Clips, EveryGameClipLoadsWithItsLength) {
  struct Case {
    const char* path;
    float seconds;
  };
  const Case cases[] = {
      {"Audio/button", 0.12f}, {"Audio/pop", 0.14f},       {"Audio/ga", 0.32f},   {"Audio/intowater", 0.7f},
      {"Audio/draw", 2.0f},    {"Audio/bg", 20.0f},         {"Audio/star", 1.18f}, {"Audio/win", 1.74f},
      {"Audio/portal", 0.9f},  {"Audio/newbutton", 0.42f},  {"Audio/coins", 0.62f}, {"Audio/award", 1.55f},
  };
  for (const auto& c : cases) {
    auto clip = AudioClip::Load(c.path);
    // Fatal on purpose: the lines below dereference the result, which holds no clip after a failed
    // load.
    ASSERT_TRUE(clip.ok()) << clip.error();
    EXPECT_NEAR((*clip)->Duration(), c.seconds, 0.01f) << c.path;
    EXPECT_EQ((*clip)->Path(), c.path);
    EXPECT_NE((*clip)->Chunk(), nullptr) << "decoded by the dummy mixer";
  }
  EXPECT_EQ(Clip("Audio/pop")->Name(), "pop");
  // Compares handles, not contents, so the path with and without its extension must give the very
  // same clip.
  EXPECT_EQ(Clip("Audio/pop"), Clip("Audio/pop.wav")) << "one cached clip per path";
  ExpectNoWarningsOrErrors();
}

TEST_F(Clips, MissingClipIsAnErrorNamingThePath) {
  auto clip = AudioClip::Load("Audio/nosuchclip");
  ASSERT_FALSE(clip.ok());
  EXPECT_NE(clip.error().find("Audio/nosuchclip"), std::string::npos) << clip.error();

  auto localized = AudioClip::LoadLocalized("nosuchclip", "Chinese");
  ASSERT_FALSE(localized.ok());
  // The error has to list both places tried, the language folder and then the common one.
  EXPECT_NE(localized.error().find("Audio/Chinese/nosuchclip"), std::string::npos) << localized.error();
  EXPECT_NE(localized.error().find(" or Audio/nosuchclip"), std::string::npos) << localized.error();

  // With a root folder named assets, this path leads back to a clip that loads by its plain path,
  // so a missing file would not explain the refusal.
  EXPECT_FALSE(AudioClip::Load("../assets/Audio/pop").ok()) << "paths never leave the assets root";
}

class LocalizedClips : public test::AudioTest {
 protected:
  // The order matters: the real root is saved and read from before SetRoot replaces it, and the
  // cache is cleared after the switch. Otherwise a clip cached as "Audio/pop" from the real root
  // could answer for the temporary one.
  void SetUp() override {
    AudioTest::SetUp();
    saved_ = Resources::Root();
    auto source = saved_ / "Audio";
    std::filesystem::create_directories(TempDir() / "Audio" / "Chinese");
    std::filesystem::copy_file(source / "pop.wav", TempDir() / "Audio" / "pop.wav");
    // The 20 s bg clip poses as the Chinese pop, so the duration alone tells which file was
    // loaded: 20 s or 0.14 s.
    std::filesystem::copy_file(source / "bg.wav", TempDir() / "Audio" / "Chinese" / "pop.wav");
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // test loads it.
    std::ofstream(TempDir() / "Audio" / "broken.wav") << "RIFF but not really";
    Resources::SetRoot(TempDir());
    AudioClip::ClearCache();
  }
  // Undoes the switch in the same order, root first and then cache, so clips from the temporary
  // folder do not reach later tests.
  void TearDown() override {
    Resources::SetRoot(saved_);
    AudioClip::ClearCache();
    AudioTest::TearDown();
  }
  std::filesystem::path saved_;
};

TEST_F(LocalizedClips, LanguageFolderIsTriedFirstThenTheCommonOne) {
  auto chinese = AudioClip::LoadLocalized("pop", "Chinese");
  ASSERT_TRUE(chinese.ok()) << chinese.error();
  EXPECT_EQ((*chinese)->Path(), "Audio/Chinese/pop");
  EXPECT_NEAR((*chinese)->Duration(), 20.0f, 0.01f);

  // SetUp makes no English folder, so this request has to fall back to the common file.
  auto english = AudioClip::LoadLocalized("pop", "English");
  ASSERT_TRUE(english.ok()) << english.error();
  EXPECT_EQ((*english)->Path(), "Audio/pop");
  EXPECT_NEAR((*english)->Duration(), 0.14f, 0.01f);
}

TEST_F(LocalizedClips, UndecodableFileIsAnError) {
  auto clip = AudioClip::Load("Audio/broken");
  ASSERT_FALSE(clip.ok());
  EXPECT_NE(clip.error().find("broken.wav"), std::string::npos) << clip.error();
}

}  // namespace
