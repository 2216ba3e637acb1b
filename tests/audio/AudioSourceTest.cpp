/*
 * Drives AudioSource components through the engine's frames, both added in code and built from
 * JSON templates. Playback is judged by the source's own state and, where a sound must be gone, by
 * the number of active voices in AudioSystem. Clip lengths are turned into frame counts at 60
 * frames a second, so the checks fall just before or just after a sound's end.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioComponents.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/resources/Template.h"
#include "tests/audio/AudioTestSupport.h"

using namespace bt;

namespace {

class Sources : public test::AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    RegisterAudioComponents();
  }
  // Wraps one component's JSON in a node named "Emitter" and instantiates it, handing back either
  // the node or the error.
  Result<Node*> FromTemplate(Json source) {
    return Templates::InstantiateJson(Json{{"name", "Emitter"}, {"components", Json::array({source})}}, nullptr);
  }
};

TEST_F(Sources, PlaysStopsAndRestarts) {
  auto* src = Node::Create("Duck")->AddComponent<AudioSource>();
  src->clip = Clip("Audio/ga");  // 0.32 s
  src->Play();
  EXPECT_TRUE(src->IsPlaying());
  engine().RunFrames(10);
  // Ten frames are 0.167 s in. The 19 frames that follow bring the total since the first Play to
  // 29, or 0.483 s, so a 0.32 s clip still sounds only if this call restarted it. The 20th frame
  // after the restart, at 0.333 s, ends it.
  src->Play();  // from the top again
  EXPECT_NEAR(src->Time(), 0.0f, 1e-6f);
  engine().RunFrames(FramesFor(0.32f) - 1);
  EXPECT_TRUE(src->IsPlaying());
  engine().RunFrames(1);
  EXPECT_FALSE(src->IsPlaying());
  src->Play();
  src->Stop();
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_EQ(AudioSystem::Get().ActiveVoiceCount(), 0u);
  ExpectNoWarningsOrErrors();
}

TEST_F(Sources, DisablingOrDestroyingTheNodeStopsTheSound) {
  auto* a = Node::Create("A")->AddComponent<AudioSource>();
  auto* b = Node::Create("B")->AddComponent<AudioSource>();
  for (auto* s : {a, b}) {
    s->clip = Clip("Audio/draw");
    // Looping rules out a natural end, so only the disabling or the destruction can silence these
    // sources.
    s->loop = true;
    s->Play();
  }
  a->node()->SetActive(false);
  EXPECT_FALSE(a->IsPlaying());
  Engine::Destroy(b->node());
  // A frame runs after Destroy before the count. From here b may dangle, so the voice count is
  // checked instead of the component.
  engine().Frame();
  EXPECT_EQ(AudioSystem::Get().ActiveVoiceCount(), 0u);
}

TEST_F(Sources, PlayWithoutAClipWarns) {
  auto* src = Node::Create("Silent")->AddComponent<AudioSource>();
  src->Play();
  EXPECT_FALSE(src->IsPlaying());
  EXPECT_TRUE(log().Contains("AudioSource on Silent has no clip"));
}

TEST_F(Sources, TemplateSourceWithPlayOnAwakeStartsOnCreation) {
  auto node = FromTemplate({{"type", "AudioSource"}, {"clip", "Audio/draw"}, {"loop", true}, {"volume", 0.5},
                            {"playOnAwake", true}});
  ASSERT_TRUE(node.ok()) << node.error();
  auto* src = (*node)->GetComponent<AudioSource>();
  ASSERT_NE(src, nullptr);
  EXPECT_TRUE(src->IsPlaying());
  EXPECT_TRUE(src->loop);
  EXPECT_FLOAT_EQ(src->volume, 0.5f);
  // 151 frames are about 2.52 s, past the end of the 2 s clip.
  engine().RunFrames(FramesFor(2.5f));
  EXPECT_TRUE(src->IsPlaying()) << "loops";
}

TEST_F(Sources, TemplateErrorsNameTheProblem) {
  struct Case {
    Json fields;
    const char* expected;
  };
  // Each entry has one fault. The second names a clip that does load, so the error must come from
  // the group, and the text looked for includes the quotes around the value.
  const Case cases[] = {
      {{{"type", "AudioSource"}, {"clip", "Audio/nothere"}}, "Audio/nothere"},
      {{{"type", "AudioSource"}, {"clip", "Audio/pop"}, {"group", "speech"}}, "\"speech\""},
  };
  for (const auto& c : cases) {
    auto node = FromTemplate(c.fields);
    ASSERT_FALSE(node.ok()) << c.fields.dump();
    EXPECT_NE(node.error().find(c.expected), std::string::npos) << node.error();
  }
  // "Emitter" is the name FromTemplate gives each node, so finding none covers both failed cases.
  EXPECT_EQ(engine().Find("Emitter"), nullptr) << "a failed template leaves nothing behind";
}

TEST_F(Sources, MuteAndVolumeChangesKeepTheSoundRunning) {
  auto* src = Node::Create("Fan")->AddComponent<AudioSource>();
  src->clip = Clip("Audio/draw");
  src->loop = true;
  src->Play();
  // The fields are set directly on a playing source, and the frames below give the engine time to
  // act on them. The sound must neither stop nor pause.
  src->mute = true;
  src->volume = 0.2f;
  engine().RunFrames(3);
  EXPECT_TRUE(src->IsPlaying());
  src->Pause();
  EXPECT_TRUE(src->IsPaused());
  src->UnPause();
  EXPECT_TRUE(src->IsPlaying());
}

}  // namespace
